/*
 * Feeds NaN, infinite or overflowing settings to motion components and checks that the bad value
 * is logged and the element's pose stays finite. The first test is a table: a row builds a motion
 * with good settings, lets it run, spoils one field and compares the poses taken before and after
 * further frames. The ArcMove and Anim tests give the bad value at launch instead, so there the
 * element must not leave its place. A LogCapture is opened before the bad value goes in, because
 * the number of logged errors is part of what is checked.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "fx/anim.h"
#include "fx/arc_move.h"
#include "fx/begin_effect.h"
#include "fx/button_effect.h"
#include "fx/moving_particle_inside_rect.h"
#include "fx/rect_border_particle.h"
#include "fx/motion_math.h"
#include "fx/rotator.h"
#include "fx_fixture.h"
#include "support/log_capture.h"

using engine::Vec3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The box is 200 by 100 and is handed to place for the border particle and the sweep; the other
// motions run without it.
class NonFiniteSettingsTest : public FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        box = &engine::create_object("box");
        box->transform().set_size_delta({200, 100});
        box->transform().set_anchored_position({300, 400});
    }
    engine::Object* box = nullptr;
};

struct Pose {
    Vec3 position;
    engine::Quat rotation;
    Vec3 scale;
};

// Mixes world position and rotation with local scale, and returns copies, so a pose taken earlier
// does not change as later frames run.
Pose pose_of(const engine::Component& c)
{
    return {c.transform().position(), c.transform().rotation(), c.transform().local_scale()};
}

// Covers three position, three scale and four quaternion components; a NaN or an infinity in one
// of them is enough to fail.
bool finite_pose(const Pose& p)
{
    return finite_vec(p.position) && finite_vec(p.scale) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w);
}

// A motion running with finite settings is handed a NaN or infinite one: it is refused with one
// logged error, and the element keeps its last finite pose.
TEST_F(NonFiniteSettingsTest, AMotionRefusesANonFiniteSettingAndKeepsItsPose)
{
    // The spoil function casts the component back to its concrete type without a check, so make
    // and spoil of one row must name the same type.
    struct Case {
        const char* name;
        std::function<engine::Component&()> make;
        std::function<void(engine::Component&)> spoil;
    };
    // Most rows just write a field and let the next frame find it. The Anim delay row also
    // switches the component off and on, so that it starts again with the bad delay. In the last
    // row 3e38f is itself finite, just below the float maximum of about 3.4e38, so it is the
    // wobble's arithmetic that runs off, not the setting.
    const std::vector<Case> cases = {
        {"Rotator rotation", [&]() -> engine::Component& { return place<Rotator>([](Rotator& r, engine::Object&) { r.rotation = {0, 0, 1.5f}; }); },
         [](engine::Component& c) { static_cast<Rotator&>(c).rotation = {kNaN, 0, 0}; }},
        {"border particle speed",
         [&]() -> engine::Component& { return place<RectBorderParticle>([](RectBorderParticle& p, engine::Object&) { p.speed = 60; }, box); },
         [](engine::Component& c) { static_cast<RectBorderParticle&>(c).speed = kNaN; }},
        {"sweep speed",
         [&]() -> engine::Component& { return place<MovingParticleInsideRect>([](MovingParticleInsideRect& p, engine::Object&) { p.moveSpeed = 0.3f; }, box); },
         [](engine::Component& c) { static_cast<MovingParticleInsideRect&>(c).moveSpeed = kInf; }},
        {"Anim speed",
         [&]() -> engine::Component& { return place<Anim>([](Anim& a, engine::Object&) { a.DeltaOutPos = {300, 0, 0}; a.Speed = 1; }); },
         [](engine::Component& c) { static_cast<Anim&>(c).Speed = kNaN; }},
        {"Anim delay",
         [&]() -> engine::Component& { return place<Anim>([](Anim& a, engine::Object&) { a.DeltaOutPos = {300, 0, 0}; a.Speed = 1; }); },
         [](engine::Component& c) { static_cast<Anim&>(c).delay = kNaN; c.set_enabled(false); c.set_enabled(true); }},
        {"beginEffect speed",
         [&]() -> engine::Component& { return place<beginEffect>([](beginEffect& b, engine::Object&) { b.speed = 0.1f; }); },
         [](engine::Component& c) { static_cast<beginEffect&>(c).speed = kNaN; }},
        {"buttonEffect spring rate",
         [&]() -> engine::Component& { return place<buttonEffect>([](buttonEffect& b, engine::Object&) { b.firstSize = 1; }); },
         [](engine::Component& c) { static_cast<buttonEffect&>(c).Sp = kNaN; }},
        {"buttonEffect wobble run off", [&]() -> engine::Component& { return place<buttonEffect>([](buttonEffect& b, engine::Object&) { b.firstSize = 1; }); },
         [](engine::Component& c) { static_cast<buttonEffect&>(c).Sp1 = 3e38f; }},
    };
    for (const Case& c : cases) {
        engine::Component& motion = c.make();
        // Three frames of 0.1 s get the motion going on finite settings, so the refusal is tested
        // in mid-run and not at the start.
        frames(3, 0.1);
        // Opened inside the loop, after the good frames, so the count belongs to this row's bad
        // setting.
        test_support::LogCapture log(engine::LogLevel::Error);
        c.spoil(motion);
        // The sweep still writes the step it took before the setting was refused.
        frames(1, 0.1);
        const Pose before = pose_of(motion);
        frames(5, 0.1);
        const Pose after = pose_of(motion);
        EXPECT_TRUE(finite_pose(after)) << c.name;
        EXPECT_TRUE(near(after.position, before.position)) << c.name;
        EXPECT_TRUE(near(after.rotation, before.rotation)) << c.name;
        // The wobble that runs off is stopped at its rest scale.
        if (std::string(c.name) != "buttonEffect wobble run off")
            EXPECT_TRUE(near(after.scale, before.scale)) << c.name;
        else
            EXPECT_TRUE(near(after.scale, {1, 1, 1})) << c.name;
        // Six frames have run since the setting was spoiled, so a single line also shows that the
        // error is not repeated frame after frame.
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
        eng().destroy(motion.object());
        frames(1);
    }
}

// A flight with a NaN end, start, speed or bend is refused whole: the element stays put and
// shown.
TEST_F(NonFiniteSettingsTest, AnArcFlightToNowhereIsRefused)
{
    ArcMove& arc = place<ArcMove>();
    arc.transform().set_position({10, 20, 0});
    frames(1);
    test_support::LogCapture log(engine::LogLevel::Error);
    // The four calls spoil the end, the start, the speed and the bend in turn and keep the other
    // arguments finite, so a call has one reason to be refused.
    arc.MoveArc({0, 0, 0}, {kNaN, 0, 0}, 0.5f, {0, 100, 0});
    arc.MoveArc({0, kInf, 0}, {100, 0, 0}, 0.5f, {0, 100, 0});
    arc.MoveArc({0, 0, 0}, {100, 0, 0}, kNaN, {0, 100, 0});
    arc.MoveArc({0, 0, 0}, {100, 0, 0}, 0.5f, {0, kNaN, 0});
    frames(5, 0.1);
    // The finite starts differ from (10, 20, 0), so this also catches a refused flight that had
    // already moved the element to its start.
    EXPECT_TRUE(near(arc.transform().position(), {10, 20, 0}));
    EXPECT_TRUE(arc.object().active_self());
    EXPECT_EQ(log.lines.size(), 4u);
}

// A NaN way out is refused when the slide starts: the panel stays at its laid-out place.
TEST_F(NonFiniteSettingsTest, AnimWithANonFiniteWayOutStaysIn)
{
    // Opened before the Anim is placed, because its way out is bad from the beginning and the
    // error could otherwise come before the capture.
    test_support::LogCapture log(engine::LogLevel::Error);
    Anim& a = place<Anim>([](Anim& c, engine::Object& o) {
        c.DeltaOutPos = {kNaN, 0, 0};
        o.transform().set_local_position({5, 6, 0});
    });
    frames(5, 0.1);
    EXPECT_TRUE(near(a.transform().local_position(), {5, 6, 0}));
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
