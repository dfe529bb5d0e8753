/*
 * Checks tweens by stepping the engine in fixed time steps and comparing the animated values with
 * numbers worked out by hand or by separate formulas. Tests create their tweens first, then
 * usually call start(), because a tween reads its start value in its first frame and progress
 * counts from the frame after. Sample times therefore add up from the frames() calls that follow
 * start(). Tests that end in a count of running tweens also check that finished ones are removed.
 * The last test feeds NaN and infinity through the same calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

constexpr double kDt = 0.1;

class TweenTest : public EngineTest {
protected:
    // Makes a new object on each call. Expected values below count on it resting at x 0 and scale
    // 1 until a test moves it.
    Object& thing()
    {
        Object& o = eng().create_object("Thing");
        o.transform().set_size_delta({10, 10});
        return o;
    }
    // Steps past the frame in which tweens take their start values.
    void start() { frames(1, kDt); }
};

// The curves, written out independently of the engine's code.
float out_back(float t)
{
    // The curve overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.088,
    // which takes a 10 to 30 tween to about 31.75.
    float s = 1.70158f, u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
float out_elastic(float t)
{
    // The ends are pinned because the formula misses 1 slightly: at t = 1 it gives about 1.0005,
    // which over a range of 20 is an error near 0.01, well beyond the test's tolerance of 1e-3.
    if (t <= 0 || t >= 1)
        return t;
    return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1;
}

TEST_F(TweenTest, ValuesFollowTheirEaseAtSampleTimes)
{
    struct Case {
        Ease ease;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        float (*curve)(float);
    };
    const Case cases[] = {
        {Ease::Linear, [](float t) { return t; }},
        {Ease::OutQuad, [](float t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InQuad, [](float t) { return t * t; }},
        {Ease::InOutSine, [](float t) { return (1 - std::cos(kPi * t)) / 2; }},
        {Ease::OutSine, [](float t) { return std::sin(t * kPi / 2); }},
        {Ease::OutBack, out_back},
        {Ease::OutElastic, out_elastic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Starts outside the 10 to 30 range, so the first check proves that the callback ran in
        // the starting frame.
        float value = -1;
        tween_value(10.0f, 30.0f, 1.0f, [&](float v) { value = v; }).set_ease(c.ease);
        start();
        EXPECT_FLOAT_EQ(value, 10) << "the frame it starts in";
        for (int k = 1; k <= 10; ++k) {
            frames(1, kDt);
            float t = static_cast<float>(k) * static_cast<float>(kDt);
            // For OutQuad at t = 0.3 the curve gives 1 - 0.7 * 0.7 = 0.51, so the value is 10 + 20
            // * 0.51 = 20.2.
            EXPECT_NEAR(value, 10 + 20 * c.curve(t), 1e-3f) << "at " << t;
        }
    }
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, OutQuadIsTheDefaultAndDelaysCount)
{
    Object& o = thing();
    bool done = false;
    // No ease is set here, so the halfway check shows the default: OutQuad at 0.5 is 0.75, giving
    // x = 75 where a linear tween would give 50.
    tween_position(o.transform(), {100, 0, 0}, 1.0f).set_delay(0.5f).on_complete([&] { done = true; });
    start();
    frames(5, kDt); // the delay
    EXPECT_NEAR(o.transform().position().x, 0, 1e-4f);
    frames(5, kDt);
    EXPECT_NEAR(o.transform().position().x, 100 * (1 - 0.25f), 1e-3f);
    EXPECT_FALSE(done);
    frames(5, kDt);
    EXPECT_NEAR(o.transform().position().x, 100, 1e-4f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, PropertiesReachTheirEndValues)
{
    Object& o = thing();
    o.transform().set_local_position({5, 5, 0});
    Image& img = o.add_component<Image>();
    img.set_color({1, 1, 1, 1});
    tween_local_position_y(o.transform(), 50, 0.5f);
    // The delay holds this tween back until the local position tween has ended, so the two do not
    // move the object at the same time.
    tween_anchored_position(o.transform(), {7, 9}, 0.5f).set_delay(0.5f);
    tween_scale(o.transform(), 3, 0.5f);
    tween_local_rotation(o.transform(), {0, 0, 90}, 0.5f);
    tween_color(img, {1, 0, 0, 1}, 0.5f);
    // Runs over the same half second as the colour tween, whose target alpha is 1; the result
    // still has to be 0.25.
    tween_alpha(img, 0.25f, 0.5f);
    start();
    frames(5, kDt);
    EXPECT_NEAR(o.transform().local_position().y, 50, 1e-4f);
    EXPECT_NEAR(o.transform().local_scale().y, 3, 1e-4f);
    EXPECT_NEAR(o.transform().local_euler_angles().z, 90, 1e-2f);
    EXPECT_NEAR(img.color().g, 0, 1e-4f);
    EXPECT_NEAR(img.alpha(), 0.25f, 1e-4f) << "a second tween on the colour runs beside the first";
    frames(5, kDt);
    EXPECT_NEAR(o.transform().anchored_position().x, 7, 1e-4f);
    EXPECT_NEAR(o.transform().anchored_position().y, 9, 1e-4f);
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroRealTimeOnesRun)
{
    float game = 0, real = 0;
    tween_value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; }).set_ease(Ease::Linear);
    tween_value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).set_ease(Ease::Linear).set_time_mode(TimeMode::Real);
    start();
    // Changing the scale midway must affect only the game-time tween. Five frames at scale 0 add
    // nothing to it but 0.5 to the real-time one; two frames at scale 2 then add 0.4 and 0.2.
    eng().clock().set_time_scale(0);
    frames(5, kDt);
    EXPECT_FLOAT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    eng().clock().set_time_scale(2);
    frames(2, kDt);
    EXPECT_NEAR(game, 0.4f, 1e-4f);
    EXPECT_NEAR(real, 0.7f, 1e-4f);
}

TEST_F(TweenTest, KillSnappingLoopsAndDestroyedTargets)
{
    Object& o = thing();
    int completions = 0;
    auto h = tween_position_x(o.transform(), 10, 1.0f).set_ease(Ease::Linear).on_complete([&] { ++completions; });
    start();
    frames(3, kDt);
    // Three linear steps of 0.1 towards 10 have reached x = 3. A plain kill leaves the value there
    // and does not call on_complete.
    h.kill();
    frames(3, kDt);
    EXPECT_NEAR(o.transform().position().x, 3, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.is_active());

    auto k = tween_position_x(o.transform(), 20, 1.0f).on_complete([&] { ++completions; });
    // Killed before any frame has run, so the end value and the callback must both come from the
    // kill call itself.
    k.kill(Completion::Complete);
    EXPECT_NEAR(o.transform().position().x, 20, 1e-4f);
    EXPECT_EQ(completions, 1);

    tween_position_x(o.transform(), 21.5f, 1.0f).set_ease(Ease::Linear).set_snapping(Snapping::On);
    start();
    frames(1, kDt);
    EXPECT_EQ(o.transform().position().x, 20) << "20.15 snaps to 20";
    frames(9, kDt);
    EXPECT_EQ(o.transform().position().x, 22) << "21.5 snaps to 22";

    float v = 0;
    // Each run lasts 0.5 s. After 0.7 s the second run is 0.2 s into its way back, at 1 - 0.4 =
    // 0.6; the third goes forward again and ends at 1 after 1.5 s.
    tween_value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).set_ease(Ease::Linear).set_loops(3, LoopType::Yoyo);
    start();
    frames(7, kDt);
    EXPECT_NEAR(v, 0.6f, 1e-4f) << "on its way back";
    frames(8, kDt);
    EXPECT_NEAR(v, 1, 1e-4f) << "three runs end at the far end";

    // A tween on a destroyed object ends quietly.
    Object& gone = thing();
    Image& img = gone.add_component<Image>();
    tween_scale(gone.transform(), 2, 1.0f).on_complete([&] { ++completions; });
    tween_alpha(img, 0, 1.0f).on_complete([&] { ++completions; });
    start();
    eng().destroy(gone);
    frames(20, kDt);
    // Still the 1 from the completed kill above: neither tween on the destroyed object may call
    // its callback.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kill_tweens(o), 0);
}

TEST_F(TweenTest, PunchesSwingAndComeBackToRest)
{
    Object& o = thing();
    o.transform().set_local_scale({1, 1, 1});
    // Strength 0.4 over 1 s with 5 swings a second: the closed form from motion_tweens.h.
    punch_scale(o.transform(), {0.4f, 0.4f, 0.4f}, 1.0f, 5, 0.5f);
    start();
    // `peak` holds the scale itself, while `trough` holds the offset from the resting scale of 1.
    float peak = 0, trough = 0;
    for (int k = 1; k < 100; ++k) {
        frames(1, 0.01);
        float u = static_cast<float>(k) * 0.01f;
        float w = std::sin(2 * kPi * 5 * u);
        // The swing fades linearly, and its negative half is multiplied by the elasticity of 0.5.
        // At u = 0.05 the sine is 1 and the scale 1.38; at u = 0.15 it is -1 and the scale 0.83.
        // The peak and trough limits below follow from these.
        float want = 1 + 0.4f * (1 - u) * (w < 0 ? 0.5f * w : w);
        EXPECT_NEAR(o.transform().local_scale().x, want, 2e-3f) << "at " << u;
        peak = std::max(peak, o.transform().local_scale().x);
        trough = std::min(trough, o.transform().local_scale().x - 1);
    }
    EXPECT_GT(peak, 1.3f);
    EXPECT_LT(trough, -0.1f);
    // The loop stops at 0.99 s. Two more frames pass the end even if the summed steps round
    // slightly low, and the rest value must then be restored exactly.
    frames(2, 0.01);
    EXPECT_EQ(o.transform().local_scale(), (Vec3{1, 1, 1}));

    o.transform().set_local_position({3, 4, 0});
    punch_position(o.transform(), {20, 0, 0}, 0.5f, 4, 1);
    start();
    frames(6, kDt);
    EXPECT_EQ(o.transform().local_position(), (Vec3{3, 4, 0}));
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthRepeatWithTheSeedAndEndAtRest)
{
    // Plays one shake on a new object and returns its sampled positions. Reseeding the shared
    // generator first makes a run depend on its seed and not on the runs before it.
    auto run = [&](std::uint64_t seed) {
        shared_random().seed(seed);
        Object& o = thing();
        o.transform().set_local_position({100, 100, 0});
        shake_position(o.transform(), 1.0f, {8, 8, 0}, 10, 90, Snapping::On);
        shake_rotation(o.transform(), 1.0f, {0, 0, 15}, 10);
        start();
        std::vector<Vec3> path;
        float furthest = 0;
        for (int k = 0; k < 9; ++k) {
            frames(1, kDt);
            Vec3 p = o.transform().local_position();
            path.push_back(p);
            furthest = std::max(furthest, (p - Vec3{100, 100, 0}).length());
            EXPECT_EQ(p.x, std::round(p.x)) << "snapped";
            // Strength 8 plus up to half a unit from snapping to whole numbers.
            EXPECT_LE(std::fabs(p.x - 100), 8.5f);
            EXPECT_LE(std::fabs(p.y - 100), 8.5f);
        }
        // Guards against a shake that never moves, which would pass the limits above.
        EXPECT_GT(furthest, 1.0f);
        frames(2, kDt);
        EXPECT_EQ(o.transform().local_position(), (Vec3{100, 100, 0}));
        EXPECT_NEAR(angle_between(o.transform().local_rotation(), Quat::identity()), 0, 1e-3f);
        eng().destroy(o);
        frames(1);
        return path;
    };
    auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);
    // One differing sample is enough, since snapped positions from two seeds can coincide at some
    // points.
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i)
        differs = differs || !(a[i] == c[i]);
    EXPECT_TRUE(differs);
}

TEST_F(TweenTest, JumpsHopAndPathsPassThroughTheirPoints)
{
    Object& o = thing();
    jump_to(o.transform(), {100, 0, 0}, 30, 2, 1.0f).set_ease(Ease::Linear);
    start();
    frames(1, kDt);
    // p = 0.1: f = 0.2, height 30 * 4 * 0.2 * 0.8.
    EXPECT_NEAR(o.transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 30 * 4 * 0.2f * 0.8f, 1e-3f);
    // Now p = 0.25, so f = 0.5 and the height is 30 * 4 * 0.5 * 0.5 = 30. The next step reaches p
    // = 0.5, where f wraps to 0 and the object touches down.
    frames(1, 0.15);
    EXPECT_NEAR(o.transform().position().y, 30, 1e-3f) << "the top of the first hop";
    frames(1, 0.25);
    EXPECT_NEAR(o.transform().position().y, 0, 1e-3f) << "half way: between hops";
    frames(6, kDt);
    EXPECT_EQ(o.transform().position(), (Vec3{100, 0, 0}));

    Object& p = thing();
    std::vector<Vec3> points{{100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    path_to(p.transform(), points, 1.0f, 20).set_ease(Ease::Linear);
    start();
    // Large starting distances, so the first sample replaces them.
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    for (int k = 0; k < 100; ++k) {
        // The path is at least 300 units long, so a frame covers about 3 units on average and may
        // step over a waypoint. The limit of 2.5 allows for that gap.
        frames(1, 0.01);
        for (int i = 0; i < 3; ++i)
            nearest[i] = std::min(nearest[i], (p.transform().position() - points[static_cast<std::size_t>(i)]).length());
    }
    for (float d : nearest)
        EXPECT_LT(d, 2.5f);
    // A spare frame, in case a hundred steps of 0.01 sum to slightly under the full second.
    frames(1, 0.01);
    EXPECT_NEAR((p.transform().position() - Vec3{0, 100, 0}).length(), 0, 1e-3f);
    EXPECT_FALSE(tweens().count());
    // Between two points alone the curve is the straight line.
    EXPECT_NEAR(catmull_rom({{0, 0, 0}, {10, 0, 0}}, 0, 0.5f).x, 5, 1e-4f);
}

} // namespace

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Also fails on NaN, which compares unequal to everything.
testing::AssertionResult near_vec(Vec3 a, Vec3 b)
{
    // Written as "within the limit" so that a NaN length makes the comparison false and reaches
    // the failure below.
    if ((a - b).length() <= 1e-4f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

TEST_F(TweenTest, NonFiniteTimesEndAtOnceAndNonFiniteValuesAreRefused)
{
    struct Case {
        const char* name;
        // Starts a tween on `t`, which rests at x 0 and scale 1.
        TweenHandle (*make)(RectTransform& t);
        Vec3 position; // where it is on the frame after
        Vec3 scale;
    };
    // Two outcomes are expected. A non-finite duration or delay takes the tween straight to its
    // end value, which for punches and shakes is the rest pose. A non-finite target, strength or
    // other shape value leaves the object untouched.
    const Case cases[] = {
        {"NaN duration", [](RectTransform& t) { return tween_position_x(t, 10, kNaN); }, {10, 0, 0}, Vec3::one()},
        {"infinite duration", [](RectTransform& t) { return tween_scale(t, 2, kInf); }, {}, {2, 2, 2}},
        {"NaN delay", [](RectTransform& t) { return tween_position_x(t, 10, 1).set_delay(kNaN); }, {10, 0, 0}, Vec3::one()},
        {"infinite delay", [](RectTransform& t) { return tween_scale(t, 2, 1).set_delay(kInf); }, {}, {2, 2, 2}},
        {"NaN punch length", [](RectTransform& t) { return punch_scale(t, {0.5f, 0.5f, 0.5f}, kNaN, 5, 1); }, {}, Vec3::one()},
        {"infinite shake length",
         [](RectTransform& t) { return shake_position(t, kInf, {9, 9, 0}); }, {}, Vec3::one()},
        {"NaN end position", [](RectTransform& t) { return tween_position(t, {kNaN, 1, 0}, 1); }, {}, Vec3::one()},
        {"infinite end scale", [](RectTransform& t) { return tween_scale(t, kInf, 1); }, {}, Vec3::one()},
        {"NaN punch strength", [](RectTransform& t) { return punch_scale(t, {kNaN, 0, 0}, 1, 5, 1); }, {}, Vec3::one()},
        {"NaN elasticity", [](RectTransform& t) { return punch_scale(t, {0.2f, 0.2f, 0.2f}, 1, 5, kNaN); }, {}, Vec3::one()},
        {"infinite shake strength", [](RectTransform& t) { return shake_scale(t, 1, {kInf, 0, 0}); }, {}, Vec3::one()},
        {"NaN shake randomness", [](RectTransform& t) { return shake_position(t, 1, {5, 5, 0}, 10, kNaN); }, {}, Vec3::one()},
        {"NaN jump height", [](RectTransform& t) { return jump_to(t, {10, 0, 0}, kNaN, 2, 1); }, {}, Vec3::one()},
        {"NaN waypoint", [](RectTransform& t) { return path_to(t, {{5, 0, 0}, {kNaN, 0, 0}}, 1); }, {}, Vec3::one()},
        {"NaN rotation", [](RectTransform& t) { return tween_rotation(t, {0, 0, kNaN}, 1); }, {}, Vec3::one()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the log check below cannot pass on a message from an earlier
        // one.
        logged_.clear();
        Object& o = thing();
        bool completed = false;
        // The callback is attached after the tween is made, so completion has to come later than
        // the making call, by the next frame.
        TweenHandle h = c.make(o.transform()).on_complete([&] { completed = true; });
        frames(1, kDt);
        EXPECT_FALSE(h.is_active());
        EXPECT_TRUE(completed) << "code waiting on the tween goes on";
        EXPECT_TRUE(near_vec(o.transform().position(), c.position));
        EXPECT_TRUE(near_vec(o.transform().local_scale(), c.scale));
        // Applies to each row: none of them may turn the object, including the one with a NaN
        // rotation target.
        EXPECT_NEAR(angle_between(o.transform().rotation(), Quat::identity()), 0, 1e-3f);
        EXPECT_FALSE(logged_.empty());
        eng().destroy(o);
        frames(1, kDt);
    }
    EXPECT_EQ(tweens().count(), 0u);

    // A plain value tween is refused the same way, and a refused tween killed with completion
    // writes nothing either.
    float v = 7;
    bool done = false;
    tween_value(0.0f, kNaN, 1, [&](float x) { v = x; }).on_complete([&] { done = true; }).kill(Completion::Complete);
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(done);
}

} // namespace
