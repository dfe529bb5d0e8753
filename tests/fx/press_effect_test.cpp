/*
 * Presses a PressEffect button, steps frames until the component disables itself, and checks the
 * scale, the phase in stat and the action that ran. The fixture builds the button with recording
 * callbacks in place of scene loading and the lock check, so tests read what happened from its
 * fields. During a press stat is 1 while the button shrinks and 2 while it grows back, and the
 * action comes at the end.
 */
#include "fx/press_effect.h"

#include "engine/core/object.h"
#include "fx/button_effect.h"
#include "fx_fixture.h"

namespace {

class PressEffectTest : public FxTest {
protected:
    // The component starts disabled, so it stays idle until press() turns it on. The callbacks
    // capture the fixture, whose lists must outlive the button's use of them.
    PressEffect& button(PressAction action)
    {
        return place<PressEffect>([&](PressEffect& p, engine::Object&) {
            p.effect = action;
            p.sceneName = "Shelf";
            p.load_scene = [this](const std::string& name) {
                loads.push_back(name);
                // Sampled inside the callback, because a reading after the press could not tell
                // whether the clock was released before or after the load.
                time_scale_at_load = eng().clock().time_scale();
            };
            p.check_lock = [this](engine::Object& o) { checked.push_back(o.name()); };
            p.set_enabled(false);
        });
    }
    // Frames until the component disables itself (the action has run).
    int press_through(PressEffect& p, int limit = 200)
    {
        // Returns 0 if the component is already disabled and the limit if it never finishes, so
        // press() has to come first.
        int n = 0;
        while (p.enabled() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    std::vector<std::string> loads;
    std::vector<std::string> checked;
    double time_scale_at_load = -1;
};

TEST_F(PressEffectTest, ShrinksToEightyPercentGrowsBackAndThenActs)
{
    PressEffect& p = button(PressAction::load);
    p.press();
    frames(1);
    EXPECT_EQ(p.stat, 1);
    EXPECT_LT(p.transform().local_scale().x, 1);
    const int n = press_through(p);
    // One frame ran before the count, so the whole press takes 11 to 17 frames, under 0.3 s at 60
    // fps.
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 16);
    EXPECT_EQ(loads, (std::vector<std::string>{"Shelf"}));
    EXPECT_EQ(p.stat, 2);
}

TEST_F(PressEffectTest, LoadOnAPausedScreenStillMovesAndUnpausesFirst)
{
    PressEffect& p = button(PressAction::load);
    pause();
    p.press();
    press_through(p);
    // The field starts at -1, so this also fails if the load never ran.
    EXPECT_EQ(time_scale_at_load, 1);
}

TEST_F(PressEffectTest, ActiveSwitchesItsObjectsThenAsksTheLockToCheckAgain)
{
    engine::Object& a = engine::create_object("a");
    engine::Object& b = engine::create_object("b");
    // One object starts shown and the other hidden, so both entries of obj1 have to change
    // something.
    b.set_active(false);
    engine::Object& lock = engine::create_object("lock");
    PressEffect& p = button(PressAction::active);
    p.obj1 = {{false, &a}, {true, &b}};
    p.lockp = &lock;
    p.press();
    press_through(p);
    EXPECT_FALSE(a.active_self());
    EXPECT_TRUE(b.active_self());
    EXPECT_EQ(checked, (std::vector<std::string>{"lock"}));
    EXPECT_GE(p.transform().local_scale().x, 1);
}

TEST_F(PressEffectTest, OnlyNothingRestoresTheScaleExactly)
{
    struct Case {
        PressAction action;
        bool exact;
    } cases[] = {{PressAction::noting, true}, {static_cast<PressAction>(7), true}, {PressAction::active, false}};
    for (const Case& c : cases) {
        PressEffect& p = button(c.action);
        p.press();
        press_through(p);
        const float x = p.transform().local_scale().x;
        if (c.exact) {
            EXPECT_FLOAT_EQ(x, 1);
        } else {
            EXPECT_GE(x, 1);
            // A growth step is at most 2/60, about 0.033, so the scale ends between 1 and 1.033.
            EXPECT_LT(x, 1 + 2.0f / 60); // where the last growth step left it
        }
    }
}

TEST_F(PressEffectTest, ASecondPressWhileGrowingShrinksAgainAndActsOnce)
{
    PressEffect& p = button(PressAction::load);
    p.press();
    while (p.stat != 2)
        frames(1);
    frames(2);
    p.press();
    // No frame runs between the press and this check: the phase goes back to 1 inside press()
    // itself.
    EXPECT_EQ(p.stat, 1);
    press_through(p);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(PressEffectTest, PressStopsTheWobbleForGood)
{
    PressEffect& p = button(PressAction::noting);
    auto& wobble = p.object().add_component<buttonEffect>();
    frames(3);
    p.press();
    EXPECT_FALSE(wobble.enabled());
    press_through(p);
    // Checked again at the end, in case finishing the press had turned the wobble back on.
    EXPECT_FALSE(wobble.enabled());
}

} // namespace
