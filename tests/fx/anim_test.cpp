#include "fx/anim.h"

#include "engine/core/object.h"
#include "fx_fixture.h"

using engine::Vec3;

namespace {

const Vec3 kIn{20, 0, 0};
const Vec3 kDelta{0, -500, 0};
const Vec3 kOut = kIn + kDelta;

class AnimTest : public FxTest {
protected:
    Anim& make(bool begin_at_out = true, bool end_at_out = false, float delay = 0)
    {
        return place<Anim>([&](Anim& a, engine::Object& o) {
            o.transform().set_local_position(kIn);
            a.DeltaOutPos = kDelta;
            a.BeginAtOut = begin_at_out;
            a.EndAtOut = end_at_out;
            a.delay = delay;
        });
    }
    float y(const Anim& a) const { return a.transform().local_position().y; }
};

// At 0.05 s per frame and Speed 5 each frame covers a quarter of what remains.
TEST_F(AnimTest, EasesAQuarterOfTheRemainingWayPerFrame)
{
    Anim& a = make();
    const float expected[] = {-375, -281.25f, -210.9375f};
    for (float e : expected) {
        frames(1, 0.05);
        EXPECT_FLOAT_EQ(y(a), e);
        EXPECT_FLOAT_EQ(a.transform().local_position().x, kIn.x);
    }
    frames(60, 0.05);
    EXPECT_TRUE(near(a.transform().local_position(), kIn, 0.01f));
    EXPECT_NE(a.transform().local_position(), kIn); // approached, never set
}

TEST_F(AnimTest, EachEnablingStartsFromItsConfiguredEnd)
{
    struct Case {
        bool begin_at_out;
        bool end_at_out;
        Vec3 first;
        Vec3 rest;
    };
    const Case cases[] = {
        {true, false, kOut, kIn},
        {false, true, kIn, kOut},
        {true, true, kOut, kOut}, // shown out, and it stays there until ComeIn
        {false, false, kIn, kIn},
    };
    for (const Case& c : cases) {
        Anim& a = make(c.begin_at_out, c.end_at_out);
        frames(1, 1e-4);
        EXPECT_TRUE(near(a.transform().local_position(), c.first, 0.5f)) << c.begin_at_out << c.end_at_out;
        frames(120);
        EXPECT_TRUE(near(a.transform().local_position(), c.rest, 0.1f)) << c.begin_at_out << c.end_at_out;
        // Re-enabling jumps back to the starting end.
        a.set_enabled(false);
        a.set_enabled(true);
        frames(1, 1e-4);
        EXPECT_TRUE(near(a.transform().local_position(), c.first, 0.5f)) << c.begin_at_out << c.end_at_out;
        eng().destroy(a.object());
        frames(1);
    }
}

TEST_F(AnimTest, SlidesOnRealTimeWhilePausedAfterItsDelay)
{
    pause();
    Anim& a = make(true, false, 0.25f);
    frames(2, 0.1); // real time 0.2: not yet past the start time
    EXPECT_FLOAT_EQ(y(a), kOut.y);
    a.ComeIn(); // heading already in; the delay still holds
    frames(1, 0.1);
    EXPECT_FLOAT_EQ(y(a), kOut.y + 500 * 0.5f);
}

TEST_F(AnimTest, LongGameFramesHoldTheSlideButStillWriteThePosition)
{
    Anim& a = make();
    frames(1, 0.05);
    a.transform().set_local_position({0, 0, 0}); // other code cannot move it while it runs
    frames(1, 0.1);
    EXPECT_TRUE(near(a.transform().local_position(), {kIn.x, -375, 0}));
    eng().clock().set_time_scale(0.5); // 0.15 s real is 0.075 s of game time: it moves again
    frames(1, 0.15);
    EXPECT_FLOAT_EQ(y(a), -375 + 375 * 0.75f);
}

TEST_F(AnimTest, ComeInAndGoOutTurnItMidSlide)
{
    Anim& a = make();
    frames(10);
    float mid = y(a);
    a.GoOut();
    frames(1);
    EXPECT_LT(y(a), mid);
    frames(120);
    EXPECT_TRUE(near(a.transform().local_position(), kOut, 0.1f));

    // On a disabled component GoOut runs the enabling step first: it jumps to the out end and
    // stays there, then ComeIn brings it in.
    a.set_enabled(false);
    a.GoOut();
    frames(60);
    EXPECT_TRUE(near(a.transform().local_position(), kOut, 0.01f));
    a.ComeIn();
    frames(120);
    EXPECT_TRUE(near(a.transform().local_position(), kIn, 0.1f));
}

TEST_F(AnimTest, ZeroDisplacementNeverMoves)
{
    Anim& a = place<Anim>([](Anim&, engine::Object& o) { o.transform().set_local_position(kIn); });
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_EQ(a.transform().local_position(), kIn);
    }
}

} // namespace
