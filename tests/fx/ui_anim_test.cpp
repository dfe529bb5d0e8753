#include "fx/ui_anim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "fx_fixture.h"

using engine::Quat;
using engine::Vec3;

namespace {

const Vec3 kLayout{100, 50, 0};
const Vec3 kWaiting{100, -400, 0};

class UIAnimTest : public FxTest {
protected:
    UIAnim& make(float anim_speed, bool animate_scale = false, bool at_start = true, Vec3 offset = kWaiting)
    {
        return place<UIAnim>([&](UIAnim& a, engine::Object& o) {
            o.transform().set_local_position(kLayout);
            o.transform().set_local_euler_angles({0, 0, 30});
            a.positionOffset = offset;
            a.rotationOffset = {0, 0, 90};
            a.animSpeed = anim_speed;
            a.AnimateScale = animate_scale;
            a.AnimateAtStart = at_start;
        });
    }
    // Steps 60 fps frames until `done` holds, at most `limit` frames; returns the frames run.
    template <class F>
    int run_until(F done, int limit = 600)
    {
        int n = 0;
        while (!done() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    Quat rest() const { return Quat::from_euler({0, 0, 30}); }
};

TEST_F(UIAnimTest, EntranceFollowsItsRealTimeCurveWhilePaused)
{
    pause(); // the run uses real time; the smoothed game time that brakes it is then 0
    UIAnim& a = make(1, /*animate_scale=*/true);
    auto& t = a.transform();
    EXPECT_TRUE(near(t.local_position(), kWaiting));
    EXPECT_TRUE(near(t.local_scale(), {}));
    int calls = 0;
    frames(1, 0.25); // start: the run waits its zero delay until the next frame
    a.AnimateUI([&] { ++calls; }); // busy: ignored, and its callback never runs

    // Speed 1 + 0.25 per step; progress 0.3125, 0.6875, 1.125. The position lags one step.
    struct Frame {
        float y;
        float scale;
        float spin; // degrees about z from the rest rotation
    };
    const Frame expected[] = {
        {-400, 0.3125f, -28.125f},
        {-400 + 450 * 0.3125f, 0.6875f, -61.875f},
        {-400 + 450 * 0.6875f, 1, 0}, // the last step jumped past 1.1: short of the layout place
    };
    for (const Frame& f : expected) {
        frames(1, 0.25);
        EXPECT_TRUE(near(t.local_position(), {100, f.y, 0})) << f.y;
        EXPECT_TRUE(near(t.local_scale(), {f.scale, f.scale, f.scale})) << f.y;
        EXPECT_TRUE(near(t.rotation(), rest() * Quat::from_euler({0, 0, f.spin}))) << f.y;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(a.object().active_self());
}

TEST_F(UIAnimTest, RunsAlternateBetweenEntranceAndExit)
{
    UIAnim& a = make(2);
    auto& t = a.transform();
    int entered = 0;
    int left = 0;
    frames(1);
    a.AnimateUI([&] { ++entered; }); // the run started by itself holds the element: ignored
    frames(1);
    // The entrance spins against the sense of rotationOffset.
    float first_step = 1.0f / 60 * (2 + 1.0f / 60) * 90;
    EXPECT_TRUE(near(t.rotation(), rest() * Quat::from_euler({0, 0, -first_step})));
    run_until([&] { return t.local_position() == kLayout; });
    frames(2);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(near(t.rotation(), rest()));

    frames(60); // past the closing punch
    a.AnimateUI([&] { ++left; });
    frames(1);
    EXPECT_TRUE(near(t.rotation(), rest() * Quat::from_euler({0, 0, first_step})));
    int n = run_until([&] { return left > 0; });
    EXPECT_LT(n, 120);
    EXPECT_TRUE(near(t.local_position(), kWaiting));
    EXPECT_TRUE(near(t.rotation(), rest()));
    EXPECT_FALSE(a.object().active_self()); // hidden at its waiting place

    a.AnimateUI([&] { ++entered; }); // shows it again and enters
    EXPECT_TRUE(a.object().active_self());
    run_until([&] { return entered > 0; });
    EXPECT_TRUE(near(t.local_position(), kLayout));
}

TEST_F(UIAnimTest, ZeroWaitingPlaceNeverHidesTheElement)
{
    UIAnim& a = make(2, /*animate_scale=*/true, true, Vec3{});
    auto& t = a.transform();
    EXPECT_TRUE(near(t.local_position(), {}));
    int runs = 0;
    run_until([&] { return runs == 1; });
    frames(60);
    a.AnimateUI([&] { ++runs; });
    run_until([&] { return runs == 2; });
    EXPECT_TRUE(a.object().active_self());
    EXPECT_TRUE(near(t.local_position(), {}));
    EXPECT_TRUE(near(t.local_scale(), {}));
}

TEST_F(UIAnimTest, ExitCutShortByALongFrameEndsLikeAnEntrance)
{
    pause();
    UIAnim& a = make(1);
    auto& t = a.transform();
    frames(240); // enter at 60 fps and let any punch end
    ASSERT_TRUE(near(t.local_position(), kLayout));

    int done = 0;
    a.AnimateUI([&] { ++done; });
    frames(5, 0.25); // wait, then progress 0.3125, 0.6875, 1.125, then the end step
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(near(t.local_position(), {100, 50 - 450 * 0.6875f, 0}));
    EXPECT_TRUE(a.object().active_self()); // too far from the waiting place to count as an exit

    // The ends were swapped all the same: the next run starts from the waiting place.
    frames(60);
    a.AnimateUI(UIAnim::NoCallback);
    frames(1);
    EXPECT_TRUE(near(t.local_position(), kWaiting));
}

TEST_F(UIAnimTest, OnlyAnElementAboveScaleEightTenthsWaitsForItsPunch)
{
    struct Case {
        float scale;
        bool chained_run_accepted; // a run asked for in the entrance's own callback
    };
    const Case cases[] = {{0.5f, true}, {0.8f, true}, {0.81f, false}, {1, false}};
    for (const Case& c : cases) {
        UIAnim& a = place<UIAnim>([&](UIAnim& u, engine::Object& o) {
            o.transform().set_local_scale({c.scale, c.scale, c.scale});
            u.positionOffset = kWaiting;
            u.animSpeed = 2;
            u.AnimateAtStart = false;
        });
        bool entered = false;
        bool chained = false;
        a.AnimateUI([&] {
            entered = true;
            a.AnimateUI([&] { chained = true; });
        });
        run_until([&] { return entered; });
        frames(120);
        EXPECT_EQ(chained, c.chained_run_accepted) << c.scale;
        EXPECT_EQ(!a.object().active_self(), c.chained_run_accepted) << c.scale; // that run was the exit
        eng().destroy(a.object());
        frames(1);
    }
}

TEST_F(UIAnimTest, ClosingPunchSwingsTheScaleAndHoldsRunsForHalfASecond)
{
    pause(); // the punch is on real time, like the run
    UIAnim& a = make(2, false, /*at_start=*/false);
    auto& t = a.transform();
    bool entered = false;
    a.AnimateUI([&] { entered = true; });
    run_until([&] { return entered; });
    float high = 1;
    bool ignored_ran = false;
    for (int i = 0; i < 27; ++i) { // 0.45 s
        frames(1);
        high = std::max(high, t.local_scale().x);
        a.AnimateUI([&] { ignored_ran = true; });
    }
    EXPECT_GT(high, 1.1f);
    EXPECT_LE(high, 1.15f);
    frames(5);
    EXPECT_EQ(t.local_scale(), Vec3::one()); // back where it was
    frames(120);
    EXPECT_FALSE(ignored_ran);
    EXPECT_TRUE(a.object().active_self());

    bool left = false;
    a.AnimateUI([&] { left = true; });
    run_until([&] { return left; });
    EXPECT_FALSE(a.object().active_self());
}

TEST_F(UIAnimTest, HidingDuringThePunchEndsItAtItsRestScale)
{
    UIAnim& a = make(2);
    auto& t = a.transform();
    run_until([&] { return t.local_scale() != Vec3::one(); });
    a.object().set_active(false);
    EXPECT_EQ(t.local_scale(), Vec3::one());
    a.object().set_active(true);
    bool left = false;
    a.AnimateUI([&] { left = true; }); // ready again at once
    run_until([&] { return left; });
    EXPECT_TRUE(left);
}

TEST_F(UIAnimTest, ZeroStartingSpeedStillEnds)
{
    UIAnim& a = make(0);
    // Progress grows as t^2 / 2: past 1.1 after about 1.48 s.
    int n = run_until([&] { return a.transform().local_position() == kLayout; });
    EXPECT_GT(n, 80);
    EXPECT_LT(n, 100);
}

TEST_F(UIAnimTest, DelayIsRealTime)
{
    pause();
    UIAnim& a = place<UIAnim>([](UIAnim& u, engine::Object& o) {
        o.transform().set_local_position(kLayout);
        u.positionOffset = kWaiting;
        u.animSpeed = 1;
        u.delay = 0.5f;
    });
    auto& t = a.transform();
    frames(1, 0.1); // start, at real time 0.1: the motion is due at 0.6
    frames(5, 0.1);
    EXPECT_TRUE(near(t.local_position(), kWaiting));
    frames(2, 0.1);
    EXPECT_GT(t.local_position().y, kWaiting.y);
}

TEST_F(UIAnimTest, SpaceKeyTogglesAShownElementOnly)
{
    UIAnim& shown = make(3);
    UIAnim& hidden = make(3, false, /*at_start=*/false);
    EXPECT_FALSE(hidden.object().active_self());
    frames(120);
    ASSERT_TRUE(near(shown.transform().local_position(), kLayout));
    eng().input().press_key(engine::Key::Space);
    frames(120);
    EXPECT_FALSE(shown.object().active_self());
    EXPECT_TRUE(near(shown.transform().local_position(), kWaiting));
    EXPECT_FALSE(hidden.object().active_self());
    EXPECT_TRUE(near(hidden.transform().local_position(), kWaiting));
}

TEST_F(UIAnimTest, HiddenMidRunReplaysThatRunNextTime)
{
    UIAnim& a = make(1);
    auto& t = a.transform();
    frames(20);
    Vec3 stopped_at = t.local_position();
    ASSERT_GT(stopped_at.y, kWaiting.y);
    a.object().set_active(false);
    a.object().set_active(true);
    frames(10);
    EXPECT_EQ(t.local_position(), stopped_at); // the run stopped with its element

    int done = 0;
    a.AnimateUI([&] { ++done; });
    frames(1);
    EXPECT_TRUE(near(t.local_position(), kWaiting)); // from the start of the entrance again
    run_until([&] { return done > 0; });
    EXPECT_TRUE(near(t.local_position(), kLayout));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(UIAnimTest, NonFiniteDelayOrSpeedNeverBlocksLaterRuns)
{
    struct Case {
        float delay;
        float speed;
        double dt;
    };
    const Case cases[] = {
        {kNaN, 2, 1.0 / 60}, {kInf, 2, 1.0 / 30}, {-kInf, 2, 1.0 / 60},
        {0, kNaN, 1.0 / 60}, {0, kInf, 1.0 / 30}, {0, -kInf, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s, speed " << c.speed << ", frames of " << c.dt << " s");
        logged_.clear();
        UIAnim& a = make(2, false, /*at_start=*/false);
        a.delay = c.delay;
        a.animSpeed = c.speed;
        int runs = 0;
        for (int run = 1; run <= 2; ++run) {
            a.AnimateUI([&] { ++runs; });
            for (int i = 0; i < 600 && runs < run; ++i)
                frames(1, c.dt);
            EXPECT_EQ(runs, run);
            frames(static_cast<int>(std::ceil(1 / c.dt)), c.dt); // past the closing punch
        }
        EXPECT_FALSE(a.object().active_self()); // the second run was the exit
        EXPECT_TRUE(near(a.transform().local_position(), kWaiting));
        EXPECT_TRUE(logged_containing("non-finite"));
        eng().destroy(a.object());
        frames(1);
    }
}

TEST_F(UIAnimTest, RunEndsExactlyAtRestWhateverItsSpin)
{
    struct Case {
        Vec3 spin;
        double dt;
    };
    const Case cases[] = {
        {{kNaN, 0, 90}, 1.0 / 60}, {{0, 0, kInf}, 1.0 / 30}, {{0, kNaN, 0}, 0.1}, {{0, 0, 720}, 1.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spin.x << ", " << c.spin.y << ", " << c.spin.z << " at " << c.dt << " s");
        UIAnim& a = make(2, false, /*at_start=*/false);
        a.rotationOffset = c.spin;
        bool entered = false;
        a.AnimateUI([&] { entered = true; });
        for (int i = 0; i < 600 && !entered; ++i)
            frames(1, c.dt);
        ASSERT_TRUE(entered);
        Quat q = a.transform().rotation();
        Quat r = rest();
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        EXPECT_TRUE(near(q, r, 1e-6f));
        eng().destroy(a.object());
        frames(1);
    }
}

TEST_F(UIAnimTest, SpinSenseSurvivesAHide)
{
    struct Case {
        double dt;
        int frames_before_hide;
    };
    const Case cases[] = {{1.0 / 60, 10}, {1.0 / 30, 6}, {0.1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames_before_hide << " frames of " << c.dt << " s");
        UIAnim& a = make(1, false, /*at_start=*/false);
        auto turn = [&] {
            float before = a.transform().local_euler_angles().z;
            frames(1, c.dt);
            return std::remainder(a.transform().local_euler_angles().z - before, 360.0f);
        };
        auto finish = [&](bool& flag) {
            for (int i = 0; i < 600 && !flag; ++i)
                frames(1, c.dt);
            frames(static_cast<int>(std::ceil(1 / c.dt)), c.dt); // past the closing punch
        };
        // rotationOffset spins +z; the entrance turns against it, the exit with it.
        a.AnimateUI(UIAnim::NoCallback);
        EXPECT_LT(turn(), 0);
        frames(c.frames_before_hide - 1, c.dt);
        a.object().set_active(false);
        a.object().set_active(true);

        bool entered = false;
        a.AnimateUI([&] { entered = true; }); // replays the entrance
        EXPECT_LT(turn(), 0);
        finish(entered);
        bool left = false;
        a.AnimateUI([&] { left = true; });
        EXPECT_GT(turn(), 0);
        finish(left);
        entered = false;
        a.AnimateUI([&] { entered = true; });
        EXPECT_LT(turn(), 0);
        finish(entered);
        eng().destroy(a.object());
        frames(1);
    }
}

} // namespace
