/*
 * Covers PunchEffect, the StartEffect bounce that hands over to it, and the ClickEffect ripple.
 * Punches are observed in two ways: by the number of running tweens, which shows at once whether a
 * press was accepted, and by the range of the scale over a stretch of frames. Tests that press
 * usually run the opening punch out first, since an enabled PunchEffect plays one by itself. Frame
 * lengths such as 0.25 s and 0.05 s are chosen so that waits can be counted in frames.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "fx/click_effect.h"
#include "fx/punch_effect.h"
#include "fx/start_effect.h"
#include "fx_fixture.h"

using engine::Vec3;

namespace {

class PunchEffectTest : public FxTest {
protected:
    // Counts the tweens of the whole engine, not of one element, so a test that relies on the
    // number must have nothing else running.
    std::size_t running_tweens() { return engine::tweens().count(); }
    // Whether the press started a punch.
    bool press(PunchEffect& p)
    {
        // No frame runs between the two counts, so an older tween cannot end in between and hide
        // the new one.
        std::size_t before = running_tweens();
        p.ClickEffect(1, 0.4f, 5);
        return running_tweens() > before;
    }
    PunchEffect& make_punch(bool enabled = true)
    {
        return place<PunchEffect>([&](PunchEffect& p, engine::Object&) {
            p.duration = 0.3f;
            p.shakePower = 0.5f;
            p.vibratePower = 3;
            p.elasticity = 0.5f;
            p.set_enabled(enabled);
        });
    }
    // Runs `seconds` of 60 fps frames and returns the scale's range over them.
    std::pair<float, float> scale_range(const engine::Component& c, double seconds)
    {
        float lo = c.transform().local_scale().x;
        float hi = lo;
        // Adding 0.5 rounds to the nearest frame, so 0.35 s gives 21 frames even if the product
        // falls just below 21.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            frames(1);
            lo = std::min(lo, c.transform().local_scale().x);
            hi = std::max(hi, c.transform().local_scale().x);
        }
        return {lo, hi};
    }
};

TEST_F(PunchEffectTest, FirstRunPunchesWithItsOwnSettingsAndReturns)
{
    PunchEffect& p = make_punch();
    auto [lo, hi] = scale_range(p, 0.35);
    EXPECT_GT(hi, 1.3f);
    EXPECT_LT(hi, 1.5f);
    EXPECT_LT(lo, 1.0f); // the elastic swing back past the start
    EXPECT_EQ(p.transform().local_scale(), Vec3::one());
}

TEST_F(PunchEffectTest, PressesPunchAtMostOncePerDurationOfGameTime)
{
    PunchEffect& p = make_punch();
    // Half a second, enough for the opening 0.3 s punch to end.
    frames(30);
    struct Step {
        int frames_before; // 0.25 s each
        bool punches;
    };
    // The presses fall at 0, 0.5, 1, 1.25 and 2 s, and those at 0, 1 and 2 s punch. The wait is
    // thus the 1 s passed to ClickEffect, not the component's own 0.3 s, and a refused press does
    // not extend it: the one at 0.5 s leaves the one at 1 s accepted.
    const Step steps[] = {{0, true}, {2, false}, {2, true}, {1, false}, {3, true}};
    for (const Step& s : steps) {
        frames(s.frames_before, 0.25);
        EXPECT_EQ(press(p), s.punches) << s.frames_before;
    }
}

TEST_F(PunchEffectTest, PauseHoldsTheNextPress)
{
    PunchEffect& p = make_punch();
    frames(30);
    ASSERT_TRUE(press(p));
    pause();
    // Over three seconds of frames pass, but no game time, so the wait of the first press has not
    // moved on.
    frames(200);
    EXPECT_FALSE(press(p));
    eng().clock().set_time_scale(1);
    frames(4, 0.25);
    EXPECT_TRUE(press(p));
}

TEST_F(PunchEffectTest, ReEnablingReArmsAndADisabledOneIgnoresPresses)
{
    PunchEffect& p = make_punch();
    frames(30);
    ASSERT_TRUE(press(p));
    p.set_enabled(false);
    EXPECT_FALSE(press(p));
    // No frame has run since the first press, so it is enabling, not elapsed time, that clears the
    // wait.
    p.set_enabled(true);
    EXPECT_TRUE(press(p));
}

TEST_F(PunchEffectTest, EachContinuesShakingAddsASchedule)
{
    PunchEffect& p = make_punch();
    p.duration = 0.1f;
    p.repeatRate = 1;
    frames(30);
    ASSERT_EQ(running_tweens(), 0u);
    p.ContinuesShaking();
    p.ContinuesShaking();
    frames(2, 0.05);
    EXPECT_EQ(running_tweens(), 0u);
    frames(1, 0.05); // 0.15 s: both schedules shake
    EXPECT_EQ(running_tweens(), 2u);
    // These 19 frames reach 1.10 s, when the 0.1 s shakes are long over; the next frame is at 1.15
    // s, one repeatRate after the first shakes. Two tweens again show that the second call did not
    // replace the first schedule.
    frames(19, 0.05);
    EXPECT_EQ(running_tweens(), 0u);
    frames(1, 0.05); // and again a second later
    EXPECT_EQ(running_tweens(), 2u);
}

TEST_F(PunchEffectTest, BounceShrinksShowsAndHandsOverToTheFirstPunch)
{
    StartEffect* bounce = nullptr;
    PunchEffect* punch = nullptr;
    engine::Object& o = place<StartEffect>([&](StartEffect& b, engine::Object& obj) {
        bounce = &b;
        punch = &obj.add_component<PunchEffect>();
        punch->duration = 0.3f;
        punch->shakePower = 0.5f;
        punch->vibratePower = 3;
        punch->set_enabled(false);
    }).object();
    // Hidden before Bounce() is called, so the bounce has to show the element itself.
    o.set_active(false);
    bounce->Bounce();
    EXPECT_TRUE(o.active_self()); // shown at once
    // 13 frames are about 0.22 s, by which time the shrink to 0.9 has ended and enabled the punch.
    frames(13);
    EXPECT_NEAR(o.transform().local_scale().x, 0.9f, 1e-4);
    EXPECT_TRUE(punch->enabled());
    EXPECT_GT(scale_range(*bounce, 0.4).second, 1.2f);
    EXPECT_NEAR(o.transform().local_scale().x, 0.9f, 1e-4); // the punch ends where the shrink left it
}

TEST_F(PunchEffectTest, BounceAfterTheFirstPunchOnlyShrinks)
{
    StartEffect* bounce = nullptr;
    place<PunchEffect>([&](PunchEffect& p, engine::Object& obj) {
        p.duration = 0.3f;
        p.shakePower = 0.5f;
        p.vibratePower = 3;
        bounce = &obj.add_component<StartEffect>();
    });
    // One second lets the opening punch play out before the bounce.
    frames(60);
    bounce->Bounce();
    frames(13);
    auto [lo, hi] = scale_range(*bounce, 0.5);
    // Lowest and highest are both 0.9, so the scale never left it; a second punch would have
    // raised the upper end.
    EXPECT_NEAR(lo, 0.9f, 1e-4);
    EXPECT_NEAR(hi, 0.9f, 1e-4);
}

TEST_F(PunchEffectTest, RippleGrowsFadesPerFrameAndDestroysItself)
{
    ClickEffect& r = place<ClickEffect>([](ClickEffect& c, engine::Object& o) {
        o.add_component<engine::Image>();
        c.decay = 0.5f;
        c.size = 2;
    });
    // The Ref turns false once the object is destroyed, so it can be tested when r and image may
    // no longer be used.
    engine::Ref<engine::Object> ripple(&r.object());
    auto* image = r.get_component<engine::Image>();
    // The fade leads the growth by one frame: at k = 3 the alpha is 0.7 and the scale 1.2. The
    // growth of 0.1 a frame is the size of 2 times 0.05 s.
    for (int k = 1; k <= 9; ++k) {
        frames(1, 0.05);
        EXPECT_NEAR(image->alpha(), 1 - 0.1f * static_cast<float>(k), 1e-5) << k;
        EXPECT_NEAR(r.transform().local_scale().x, 1 + 0.1f * static_cast<float>(k - 1), 1e-5) << k;
    }
    // The tenth frame brings alpha to 0, yet the object is still there; it goes within the next
    // two frames.
    frames(1, 0.05);
    EXPECT_NEAR(image->alpha(), 0, 1e-5);
    EXPECT_TRUE(ripple);
    frames(2, 0.05);
    EXPECT_FALSE(ripple);
}

TEST_F(PunchEffectTest, PausedRippleStillFadesButNeitherGrowsNorGoes)
{
    // Paused before the ripple is placed, so it never sees game time pass. That alpha still
    // reaches 0 shows the fade goes by frames.
    pause();
    ClickEffect& r = place<ClickEffect>([](ClickEffect&, engine::Object& o) { o.add_component<engine::Image>(); });
    engine::Ref<engine::Object> ripple(&r.object());
    frames(100);
    EXPECT_EQ(r.get_component<engine::Image>()->alpha(), 0);
    EXPECT_EQ(r.transform().local_scale(), Vec3::one());
    EXPECT_TRUE(ripple);
}

} // namespace

namespace {

TEST_F(PunchEffectTest, PressDuringTheFirstPunchEndsAtTheRestScale)
{
    struct Case {
        float rest;
        double dt;
        int frames_into_punch;
    };
    // The press lands 0.07 to 0.2 s into the 0.3 s punch. The rows resting at 0.9 make sure that
    // the scale returns to where the element began and not simply to 1.
    const Case cases[] = {{1, 1.0 / 60, 4}, {1, 1.0 / 30, 3}, {0.9f, 0.1, 2}, {0.9f, 1.0 / 60, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rest " << c.rest << ", " << c.frames_into_punch << " frames of " << c.dt << " s");
        PunchEffect& p = place<PunchEffect>([&](PunchEffect& e, engine::Object& o) {
            o.transform().set_local_scale({c.rest, c.rest, c.rest});
            e.duration = 0.3f;
            e.shakePower = 0.5f;
            e.vibratePower = 3;
            e.elasticity = 0.5f;
        });
        frames(c.frames_into_punch, c.dt);
        ASSERT_NE(p.transform().local_scale().x, c.rest); // the first punch is under way
        ASSERT_TRUE(press(p));
        // At least 1.5 s, longer than the 1 s punch that the press starts.
        frames(static_cast<int>(std::ceil(1.5 / c.dt)), c.dt);
        // The second punch starts from a scale already displaced by the first, and must still end
        // exactly at the original rest.
        EXPECT_EQ(p.transform().local_scale(), (Vec3{c.rest, c.rest, c.rest}));
        eng().destroy(p.object());
        frames(1);
    }
}

} // namespace
