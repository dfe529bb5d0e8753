#include "book/slide_anim.h"

#include "book_fixture.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace {

class SlideAnimTest : public BookTest {
protected:
    SlideAnim& make()
    {
        engine::Object& o = engine::create_object("slide");
        o.set_active(false);
        o.add_component<engine::Image>();
        SlideAnim& s = o.add_component<SlideAnim>();
        return s;
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    static engine::Vec3 at(const SlideAnim& s) { return s.transform().local_position(); }
};

TEST_F(SlideAnimTest, WaitsItsDelayThenFadesInOverTwoSecondsWhileGliding)
{
    SlideAnim& s = make();
    s.delayTime = 0.5f;
    s.comeIn({100, 0}, {0, 50});
    seconds(0.48);
    EXPECT_FLOAT_EQ(s.alpha(), 0);
    EXPECT_NEAR(at(s).x, 100, 1e-3);
    seconds(1.0);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.03f);
    EXPECT_LT(at(s).x, 60);
    EXPECT_GT(at(s).y, 20);
    seconds(1.1);
    EXPECT_FLOAT_EQ(s.alpha(), 1);
    EXPECT_TRUE(s.object().active_self());
}

TEST_F(SlideAnimTest, AZeroTargetNeverMovesButStillFades)
{
    SlideAnim& s = make();
    s.comeIn({30, 40}, {0, 0});
    seconds(1);
    EXPECT_NEAR(at(s).x, 30, 1e-3);
    EXPECT_NEAR(at(s).y, 40, 1e-3);
    EXPECT_GT(s.alpha(), 0.4f);
}

TEST_F(SlideAnimTest, LeavingSetsIsAtOutAndSwitchesOffAsSoonAsTheFirstSlideIsOut)
{
    struct Case {
        const char* what;
        float delay_left;
        double in_seconds;
        double out_seconds_until_off;
    } cases[] = {
        {"fully in", 0, 2.5, 1.12},
        {"half in leaves sooner", 0, 1.0, 0.57},
        {"still waiting: out in the frame its delay ends", 0.3f, 0, 0.32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlideAnim& s = make();
        s.delayTime = c.delay_left;
        s.comeIn({0, 0}, {10, 10});
        seconds(c.in_seconds);
        EXPECT_FALSE(SlideAnim::IsAtOut);
        s.getOut({50, 50});
        seconds(c.out_seconds_until_off - 0.05);
        EXPECT_TRUE(s.object().active_self());
        seconds(0.06);
        EXPECT_FALSE(s.object().active_self());
        EXPECT_TRUE(SlideAnim::IsAtOut);
    }
}

TEST_F(SlideAnimTest, TwoLeavingSlidesFlagOutWhenTheFirstIsDone)
{
    SlideAnim& quick = make();
    SlideAnim& slow = make();
    quick.comeIn({0, 0}, {1, 1});
    slow.comeIn({0, 0}, {1, 1});
    seconds(2.5);
    slow.fadeOutSp = 0.2f;
    quick.getOut({0, 0});
    slow.getOut({0, 0});
    seconds(1.2);
    EXPECT_TRUE(SlideAnim::IsAtOut);
    EXPECT_TRUE(slow.object().active_self());
    slow.comeIn({0, 0}, {1, 1});
    EXPECT_FALSE(SlideAnim::IsAtOut);
}

TEST_F(SlideAnimTest, NothingMovesWhileTheGameIsPaused)
{
    SlideAnim& s = make();
    s.delayTime = 0.2f;
    s.comeIn({100, 0}, {0, 0.5f});
    eng().clock().set_time_scale(0);
    seconds(1);
    EXPECT_FLOAT_EQ(s.delayTime, 0.2f);
    EXPECT_FLOAT_EQ(s.alpha(), 0);
    EXPECT_NEAR(at(s).x, 100, 1e-3);
}

} // namespace
