#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "fx/begin_effect.h"
#include "fx/btn_effect.h"
#include "fx/button_effect.h"
#include "fx/click_scale.h"
#include "fx_fixture.h"

using engine::Vec3;

namespace {

using PressFeedbackTest = FxTest;

float scale_of(const engine::Component& c) { return c.transform().local_scale().x; }

// 0.0625 s frames keep every pulse value exact in binary.
constexpr double kPulseDt = 0.0625;

TEST_F(PressFeedbackTest, PulseSwellsThenSettlesOnGameTime)
{
    BtnEffect& b = place<BtnEffect>();
    frames(3, kPulseDt); // idle until asked
    EXPECT_EQ(scale_of(b), 1);
    b.StartEffect();
    // 1.375 passes the 1.35 peak, and the settle step runs on that same frame.
    const float expected[] = {1, 1.125f, 1.25f, 1.3125f, 1.25f, 1.1875f, 1.125f, 1.0625f, 1, 1};
    for (float e : expected) {
        frames(1, kPulseDt);
        EXPECT_EQ(scale_of(b), e);
    }
    EXPECT_FALSE(b.canScaleUp);
}

TEST_F(PressFeedbackTest, PulseRestartedDuringTheSettleDipsBelowOneAndSwellsAgain)
{
    BtnEffect& b = place<BtnEffect>();
    b.StartEffect();
    frames(6, kPulseDt);
    ASSERT_EQ(scale_of(b), 1.1875f);
    b.StartEffect();
    const float expected[] = {0.9375f, 1.125f, 1.25f, 1.3125f};
    for (float e : expected) {
        frames(1, kPulseDt);
        EXPECT_EQ(scale_of(b), e);
    }
}

TEST_F(PressFeedbackTest, GameTimeEffectsStandStillWhilePaused)
{
    BtnEffect& pulse = place<BtnEffect>();
    beginEffect& grow = place<beginEffect>();
    buttonEffect& wobble = place<buttonEffect>([](buttonEffect& w, engine::Object&) { w.firstSize = 1; });
    pause();
    pulse.StartEffect();
    frames(30);
    EXPECT_EQ(scale_of(pulse), 1);
    EXPECT_EQ(scale_of(grow), 0.5f);
    EXPECT_EQ(scale_of(wobble), 1);
    EXPECT_TRUE(grow.enabled());
}

TEST_F(PressFeedbackTest, SpringCollapsesOvershootsAndSettlesAtOne)
{
    ClickScale& s = place<ClickScale>();
    frames(1);
    EXPECT_LT(scale_of(s), 0.1f); // collapsed almost to nothing at once
    float peak = 0;
    int n = 1;
    while (s.enabled() && n < 600) {
        frames(1);
        peak = std::max(peak, scale_of(s));
        ++n;
    }
    // At 60 fps: about 1.9 at the top, settled after about 1.4 s.
    EXPECT_NEAR(peak, 1.88f, 0.02f);
    EXPECT_NEAR(n / 60.0, 1.37, 0.05);
    EXPECT_EQ(s.transform().local_scale(), Vec3::one());

    // Each enabling plays one spring.
    s.set_enabled(true);
    frames(1);
    EXPECT_LT(scale_of(s), 0.1f);
}

TEST_F(PressFeedbackTest, SpringIgnoresEnablingWhileRunningAndRestartsAfterHiding)
{
    ClickScale& s = place<ClickScale>();
    frames(30);
    float before = scale_of(s);
    ASSERT_GT(before, 0.5f);
    s.set_enabled(true); // already running: the spring goes on
    frames(1);
    EXPECT_GT(scale_of(s), 0.5f);

    s.object().set_active(false); // hidden mid-spring: the next showing springs from the start
    s.object().set_active(true);
    frames(1);
    EXPECT_LT(scale_of(s), 0.1f);
}

TEST_F(PressFeedbackTest, WobbleRisesDipsAndComesToRest)
{
    buttonEffect& w = place<buttonEffect>([](buttonEffect& b, engine::Object&) { b.firstSize = 1; });
    float high = 1;
    float low = 1;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        high = std::max(high, scale_of(w));
        low = std::min(low, scale_of(w));
    }
    EXPECT_NEAR(high, 1.28f, 0.01f);
    EXPECT_NEAR(low, 0.96f, 0.01f);
    frames(900);
    EXPECT_EQ(w.transform().local_scale(), Vec3::one());
    EXPECT_TRUE(w.enabled()); // it runs until something disables it
}

TEST_F(PressFeedbackTest, GrowInStopsOnceItReachesItsSize)
{
    struct Case {
        float start_size;
        float size;
        int frames_growing;
    };
    const Case cases[] = {
        {0.5f, 1, 42}, // about 0.7 s at 60 fps
        {0.25f, 1, 84},
        {1, 1, 0},    // already there: off on the first frame, keeping startSize
        {1.5f, 1, 0},
    };
    for (const Case& c : cases) {
        beginEffect& g = place<beginEffect>([&](beginEffect& b, engine::Object&) {
            b.startSize = c.start_size;
            b.size = c.size;
        });
        int n = 0;
        while (g.enabled() && n < 300) {
            frames(1);
            ++n;
        }
        // The frame that finds it grown turns it off.
        EXPECT_EQ(n - 1, c.frames_growing) << c.start_size;
        float s = scale_of(g);
        if (c.frames_growing == 0) {
            EXPECT_EQ(s, c.start_size);
        } else {
            EXPECT_GE(s, c.size);
            EXPECT_LT(s, c.size * (1 + 1.0f / 60)); // the last step overshoots by one step at most
        }
        eng().destroy(g.object());
    }
}

TEST_F(PressFeedbackTest, GoToMenuRunsTheScreensActionIfAny)
{
    beginEffect& g = place<beginEffect>();
    g.goToMenu(); // none set: nothing happens
    int calls = 0;
    g.go_to_menu = [&] { ++calls; };
    g.goToMenu();
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

TEST_F(PressFeedbackTest, SpringHoldsStillOnAPausedClock)
{
    struct Case {
        double dt;
        int frames_before_pause;
    };
    // Caught on the way down, near the top and on the way back.
    const Case cases[] = {{1.0 / 60, 3}, {1.0 / 60, 20}, {1.0 / 30, 15}, {0.1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames_before_pause << " frames of " << c.dt << " s");
        ClickScale& s = place<ClickScale>();
        frames(c.frames_before_pause, c.dt);
        float held = scale_of(s);
        pause();
        frames(static_cast<int>(std::ceil(1 / c.dt)), c.dt);
        EXPECT_EQ(scale_of(s), held);
        EXPECT_TRUE(s.enabled());
        eng().clock().set_time_scale(1);
        for (int i = 0; i < 600 && s.enabled(); ++i)
            frames(1, c.dt);
        EXPECT_FALSE(s.enabled()); // the spring still settles once time runs again
        EXPECT_EQ(s.transform().local_scale(), Vec3::one());
        eng().destroy(s.object());
        frames(1);
    }
}

} // namespace
