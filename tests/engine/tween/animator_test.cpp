#include "engine/tween/animator.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/tween/property_tweens.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

constexpr double kDt = 0.1;

class AnimatorTest : public EngineTest {
protected:
    // A tile with an appearing clip (grows from nothing) and a "Scale" pop (up and back), made
    // from a template as screens make them, so it wakes once built.
    Animator& tile(Object*& made)
    {
        eng().register_template("Tiles/Tile", [](Object& o) { setup(o.add_component<Animator>()); });
        made = eng().instantiate("Tiles/Tile");
        return *made->get_component<Animator>();
    }
    static void setup(Animator& a)
    {
        a.add_clip("Appear", [](Object& obj) {
            obj.transform().set_local_scale({0, 0, 1});
            return std::vector<TweenHandle>{tween_scale(obj.transform(), 1.0f, 0.5f).set_ease(Ease::Linear)};
        });
        a.add_clip("Scale", [](Object& obj) {
            return std::vector<TweenHandle>{
                tween_scale(obj.transform(), 1.5f, 0.2f).set_ease(Ease::Linear).set_loops(2, LoopType::Yoyo)};
        });
        a.entry_clip = "Appear";
    }
    float scale(Object& o) { return o.transform().local_scale().x; }
};

TEST_F(AnimatorTest, EnablingPlaysTheEntryClip)
{
    Object& o = create_object("Tile");
    Animator& a = o.add_component<Animator>();
    a.set_enabled(false);
    setup(a);
    frames(3, kDt);
    EXPECT_FLOAT_EQ(scale(o), 1); // nothing played while disabled
    EXPECT_EQ(a.playing(), "");

    a.set_enabled(true); // the icon arrived
    EXPECT_EQ(a.playing(), "Appear");
    frames(1, kDt); // the tween takes its start
    frames(3, kDt);
    EXPECT_NEAR(scale(o), 0.6f, 1e-4);
    frames(3, kDt);
    EXPECT_FLOAT_EQ(scale(o), 1);
    EXPECT_EQ(a.playing(), "");
}

TEST_F(AnimatorTest, ATriggerReplacesTheRunningClip)
{
    Object* made = nullptr;
    Animator& a = tile(made);
    Object& o = *made;
    frames(3, kDt); // "Appear" is under way
    ASSERT_EQ(a.playing(), "Appear");
    float mid = scale(o);

    a.set_trigger("Scale");
    EXPECT_EQ(a.playing(), "Scale");
    frames(1, kDt);
    frames(2, kDt);
    EXPECT_NEAR(scale(o), 1.5f, 1e-4); // at the top, and "Appear" no longer pulls
    frames(3, kDt);
    EXPECT_NEAR(scale(o), mid, 1e-4); // back where the pop started
    EXPECT_EQ(a.playing(), "");

    a.set_trigger("Spin");
    EXPECT_TRUE(logged_containing("no clip 'Spin'"));
}

TEST_F(AnimatorTest, StoppingOrDisablingEndsTheClipWhereItIs)
{
    Object* made = nullptr;
    Animator& a = tile(made);
    Object& o = *made;
    frames(3, kDt);
    float at = scale(o);
    o.set_active(false);
    EXPECT_EQ(a.playing(), "");
    frames(5, kDt);
    EXPECT_FLOAT_EQ(scale(o), at);

    // A trigger given while it does not run waits for it.
    a.set_trigger("Scale");
    o.set_active(true);
    EXPECT_EQ(a.playing(), "Scale");
}

} // namespace
