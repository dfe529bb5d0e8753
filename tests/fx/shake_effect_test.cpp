/*
 * Steps ShakeEffect and ShakeScaleEffect through game time and checks when the element is off its
 * rest place or scale. The position tests collect the times of displaced frames and compare them
 * with windows in which shakes are due, so both a missing shake and a stray one fail. The
 * comparison with rest is exact, which means that a shake has to end precisely where it began. The
 * last two tests look instead at the spacing of random intervals and at how many tweens are alive.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "fx/shake_effect.h"
#include "fx/shake_scale_effect.h"
#include "fx_fixture.h"

using engine::Quat;
using engine::Vec3;

namespace {

// Whole numbers, so that the whole-unit check in shaken_times also holds while the element is at
// rest.
const Vec3 kHome{100, 200, 0};

class ShakeEffectTest : public FxTest {
protected:
    // Shakes last 0.2 s and repeat every 1 s, which leaves a clear stretch at rest between them.
    // With forever off no schedule runs and a test calls Shake() itself.
    ShakeEffect& make(bool forever = true)
    {
        return place<ShakeEffect>([&](ShakeEffect& s, engine::Object& o) {
            o.transform().set_local_position(kHome);
            s.duration = 0.2f;
            s.shakePower = 10;
            s.vibratePower = 10;
            s.randomness = 90;
            s.repeatRate = 1;
            s.canSHakeForever = forever;
        });
    }
    bool displaced(const engine::Component& c) const
    {
        return c.transform().position() != kHome || c.transform().rotation() != Quat{};
    }
    // Steps 0.05 s frames until game time `until` and lists the times at which the element was
    // off its rest place; checks on the way that shaken positions stay on whole units.
    std::vector<double> shaken_times(const engine::Component& c, double until)
    {
        std::vector<double> out;
        // The end is an absolute game time, not a length. The small tolerance prevents an extra
        // frame when the sum of 0.05 s steps falls just short of it.
        while (engine::frame_clock().time() < until - 1e-9) {
            frames(1, 0.05);
            Vec3 p = c.transform().position();
            EXPECT_EQ(p.x, std::round(p.x));
            EXPECT_EQ(p.y, std::round(p.y));
            if (displaced(c))
                out.push_back(engine::frame_clock().time());
        }
        return out;
    }
    // True when every time lies in one of the windows and each window has one.
    static bool within(const std::vector<double>& times, const std::vector<std::pair<double, double>>& windows)
    {
        // Remembers which windows were met, so an empty list of times fails as soon as one window
        // is expected. Window ends are exclusive.
        std::vector<bool> hit(windows.size(), false);
        for (double t : times) {
            bool inside = false;
            for (std::size_t i = 0; i < windows.size(); ++i)
                if (t > windows[i].first && t < windows[i].second)
                    inside = hit[i] = true;
            if (!inside)
                return false;
        }
        return std::find(hit.begin(), hit.end(), false) == hit.end();
    }
};

TEST_F(ShakeEffectTest, ShakesPositionAndRotationHalfASecondInThenEveryInterval)
{
    ShakeEffect& s = make();
    bool turned = false;
    std::vector<double> times;
    // Has its own loop because it must also note whether the rotation ever changed, which
    // shaken_times does not report.
    while (engine::frame_clock().time() < 2.9) {
        frames(1, 0.05);
        turned = turned || s.transform().rotation() != Quat{};
        if (displaced(s))
            times.push_back(engine::frame_clock().time());
    }
    // Start at 0.05 s; shakes from 0.55, 1.55 and 2.55, each 0.2 s, ending back at rest.
    EXPECT_TRUE(within(times, {{0.55, 0.8}, {1.55, 1.8}, {2.55, 2.8}})) << times.size();
    EXPECT_TRUE(turned);
    EXPECT_EQ(s.transform().position(), kHome);
}

TEST_F(ShakeEffectTest, ShakePositionsSnapToWholeUnits)
{
    ShakeEffect& s = make(false);
    s.Shake();
    // The whole-unit checks are made inside shaken_times; the window adds that the 0.2 s shake
    // starts at once and is over by 0.3 s.
    EXPECT_TRUE(within(shaken_times(s, 0.4), {{0.0, 0.3}}));
}

TEST_F(ShakeEffectTest, WithoutForeverItShakesOnlyWhenAsked)
{
    ShakeEffect& s = make(false);
    EXPECT_TRUE(shaken_times(s, 3).empty());
    s.Shake();
    // Game time is already 3 s here, so this watches the next 0.3 s.
    EXPECT_FALSE(shaken_times(s, 3.3).empty());
}

TEST_F(ShakeEffectTest, ScheduleWaitsOutPausesAndHiding)
{
    ShakeEffect& s = make();
    frames(15, 0.05); // 0.75 s: the first shake is over
    pause();
    frames(100, 0.05);
    EXPECT_FALSE(displaced(s));
    eng().clock().set_time_scale(1);
    s.object().set_active(false);
    // Two seconds hidden, during which shakes would have been due at 1.55 and 2.55 s. They are not
    // made up for: after the showing at 2.75 s the next shake is at 3.75 s.
    frames(40, 0.05);
    s.object().set_active(true); // at 2.75 s: the schedule goes on one interval later
    EXPECT_TRUE(within(shaken_times(s, 4.1), {{3.75, 4.0}}));
}

TEST_F(ShakeEffectTest, RandomIntervalsAreDrawnPerElementAndKept)
{
    auto make_scale_shaker = [&] {
        return &place<ShakeScaleEffect>([](ShakeScaleEffect& s, engine::Object&) {
            s.duration = 0.1f;
            s.shakePower = 0.3f;
            s.vibratePower = 10;
            s.randomness = 90;
            s.randomRepeatRate = true;
            s.minRand = 0.5f;
            s.maxRand = 2;
        });
    };
    ShakeScaleEffect* shakers[] = {make_scale_shaker(), make_scale_shaker()};
    // The frames on which each element's shakes begin.
    std::vector<int> starts[2];
    bool was_shaking[2] = {false, false};
    // Ten seconds are enough for four starts even at the longest interval: 0.5, 2.5, 4.5 and 6.5
    // s.
    for (int f = 1; f <= 600; ++f) {
        frames(1);
        for (int i = 0; i < 2; ++i) {
            bool shaking = shakers[i]->transform().local_scale() != Vec3::one();
            // A start is a change from rest to shaking. The 0.1 s shakes are shorter than the
            // smallest interval of 0.5 s, so the element comes to rest in between.
            if (shaking && !was_shaking[i])
                starts[i].push_back(f);
            was_shaking[i] = shaking;
        }
    }
    int interval[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_GE(starts[i].size(), 4u);
        EXPECT_NEAR(starts[i][0], 32, 1); // 0.5 s after the first frame
        interval[i] = starts[i][1] - starts[i][0];
        // Intervals of 0.5 to 2 s are 30 to 120 frames, with one frame of slack at both ends for
        // rounding to whole frames.
        EXPECT_GE(interval[i], 29);
        EXPECT_LE(interval[i], 121);
        // Later gaps must match the first one, so the interval is drawn once and not again for
        // each shake.
        for (std::size_t k = 2; k < starts[i].size(); ++k)
            EXPECT_NEAR(starts[i][k] - starts[i][k - 1], interval[i], 1);
    }
    // Frame rounding can shift either interval by one, so a difference of up to 2 would not prove
    // separate draws.
    EXPECT_GT(std::abs(interval[0] - interval[1]), 2);
}

TEST_F(ShakeEffectTest, ScheduledShakesOfNonFiniteLengthEndAtOnceInsteadOfPilingUp)
{
    struct Case {
        float duration;
        double dt;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.05},
        {std::numeric_limits<float>::infinity(), 1.0 / 60},
        {std::numeric_limits<float>::quiet_NaN(), 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s shakes, frames of " << c.dt << " s");
        ShakeEffect& s = make();
        // Set before the first frame runs, so the first scheduled shake already has the non-finite
        // length.
        s.duration = c.duration;
        std::size_t most = 0;
        // 8.5 s holds about eight scheduled shakes; if none of them ended, their tweens would
        // mount up to about sixteen.
        for (int i = 0; i < static_cast<int>(std::ceil(8.5 / c.dt)); ++i) {
            frames(1, c.dt);
            most = std::max(most, engine::tweens().count());
        }
        EXPECT_LE(most, 2u); // the two tweens of one shake, gone the frame after
        EXPECT_EQ(s.transform().position(), kHome);
        eng().destroy(s.object());
        frames(1);
    }
}

} // namespace
