/*
 * Checks the idle and press-driven motions by placing a component, stepping fixed frames and
 * comparing its world position with values worked out by hand. The particles take their rectangle
 * from the parent box built in the fixture, while the other effects stand alone or aim at marker
 * objects. Several tests also stop game time and expect the motion to hold.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "fx/follow_path_effect.h"
#include "fx/jump_effect.h"
#include "fx/moving_particle_inside_rect.h"
#include "fx/rect_border_particle.h"
#include "fx/rotator.h"
#include "fx_fixture.h"

using engine::Quat;
using engine::Vec3;

namespace {

class AmbientMotionTest : public FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        // World corners (200, 350), (200, 450), (400, 450), (400, 350).
        box = &engine::create_object("box");
        box->transform().set_size_delta({200, 100});
        box->transform().set_anchored_position({300, 400});
    }
    template <class T, class Setup>
    T& particle(Setup&& setup)
    {
        // The box is the parent because the particles travel along its edges; the setup still runs
        // before the component wakes.
        return place<T>(std::forward<Setup>(setup), box);
    }
    Vec3 at(const engine::Component& c) const { return c.transform().position(); }

    engine::Object* box = nullptr;
};

TEST_F(AmbientMotionTest, RotatorSpinsTwentyDegreesPerUnitOfGameTime)
{
    Rotator& r = place<Rotator>([](Rotator& c, engine::Object&) { c.rotation = {0, 0, 1.5f}; });
    frames(4, 0.5);
    // Four frames of 0.5 make 2 units of time, and 1.5 x 20 x 2 = 60 degrees.
    EXPECT_TRUE(near(r.transform().rotation(), Quat::from_euler({0, 0, 60})));
    pause();
    frames(10, 0.5);
    EXPECT_TRUE(near(r.transform().rotation(), Quat::from_euler({0, 0, 60})));
}

TEST_F(AmbientMotionTest, SweepPingPongsBetweenTheParentsEdges)
{
    struct Case {
        MoveDirection direction;
        std::vector<float> along; // x for LeftToRight, y for UpAndDown, frame by frame
    };
    // 0.3 of a sweep per 0.6 s frame. The sweep's last frame writes the progress before it
    // passed 1 (0.9); the far edge comes as the next sweep's start.
    const Case cases[] = {
        {MoveDirection::LeftToRight, {200, 260, 320, 380, 400, 340}},
        {MoveDirection::UpAndDown, {450, 420, 390, 360, 350, 380}},
    };
    for (const Case& c : cases) {
        auto& p = particle<MovingParticleInsideRect>([&](MovingParticleInsideRect& m, engine::Object& o) {
            m.moveDirection = c.direction;
            o.transform().set_local_position({10, 20, 5});
        });
        // The first frame shows the starting edge itself. From there 0.3 of the width of 200 is 60
        // a frame, giving 260, 320 and 380; upright it is 30 a frame, downwards from 450.
        for (float expected : c.along) {
            frames(1, 0.6);
            Vec3 pos = at(p);
            bool sideways = c.direction == MoveDirection::LeftToRight;
            EXPECT_NEAR(sideways ? pos.x : pos.y, expected, 1e-3) << static_cast<int>(c.direction);
            // The box centre is (300, 400), so the local position (10, 20) is (310, 420) in the
            // world. Only the axis across the motion keeps it; z is set from 5 to 0.
            EXPECT_NEAR(sideways ? pos.y : pos.x, sideways ? 420 : 310, 1e-3); // the other axis stays
            EXPECT_EQ(pos.z, 0);
        }
        eng().destroy(p.object());
        frames(1, 0);
    }
}

TEST_F(AmbientMotionTest, ParticlesReadTheRectangleOnce)
{
    auto& p = particle<MovingParticleInsideRect>([](MovingParticleInsideRect&, engine::Object&) {});
    frames(1, 0.5);
    // The wider box would have its right edge at 800, so ending at 400 proves that the corners
    // were kept from the first read.
    box->transform().set_size_delta({1000, 1000});
    frames(4, 0.5); // 0.25 a frame: the far edge of the rectangle as it was
    EXPECT_NEAR(at(p).x, 400, 1e-3);
}

TEST_F(AmbientMotionTest, BorderRunVisitsTheCornersClockwise)
{
    auto& p = particle<RectBorderParticle>([](RectBorderParticle& r, engine::Object&) {
        r.speed = 120; // 2 units a frame at 60 fps
        r.cornerIndex = 2;
    });
    frames(1);
    EXPECT_TRUE(near(at(p), {400, 450, 0})); // on its starting corner, heading for the next
    // The index names the corner being headed for, so it moves on as soon as the starting corner
    // is reached.
    EXPECT_EQ(p.cornerIndex, 3);
    // 25 frames of 2 units are 50, half of the side of 100.
    frames(25);
    EXPECT_TRUE(near(at(p), {400, 400, 0})); // halfway down the right side

    std::vector<int> visited;
    // A lap is 600 units or 300 frames, so two laps leave room for the five corners compared
    // below, which need 325 frames. A change of index marks the old value as reached.
    for (int i = 0; i < 600; ++i) {
        int before = p.cornerIndex;
        frames(1);
        if (p.cornerIndex != before)
            visited.push_back(before);
    }
    const std::vector<int> clockwise = {3, 0, 1, 2, 3};
    ASSERT_GE(visited.size(), clockwise.size());
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), clockwise);
    pause();
    Vec3 held = at(p);
    frames(10);
    EXPECT_EQ(at(p), held);
}

TEST_F(AmbientMotionTest, BorderStepsLongerThanThreeUnitsCanStickAtACorner)
{
    // 7 units a step: 98 units up the left side, then back and forth across the corner at 100.
    auto& p = particle<RectBorderParticle>([](RectBorderParticle& r, engine::Object&) { r.speed = 420; });
    // Free travel would be 300 x 7 = 2100 units, three and a half laps, yet the index must still
    // be 1 and the particle within one step of that corner.
    frames(300);
    EXPECT_EQ(p.cornerIndex, 1);
    EXPECT_LT((at(p) - Vec3{200, 450, 0}).length(), 7.0f);
}

TEST_F(AmbientMotionTest, ParticleWithoutAParentStopsWithAWarning)
{
    auto& p = place<RectBorderParticle>([](RectBorderParticle& r, engine::Object& o) {
        r.speed = 100;
        o.transform().set_local_position({5, 5, 0});
    });
    frames(10);
    // The component switches itself off and leaves the position as it was placed.
    EXPECT_FALSE(p.enabled());
    EXPECT_EQ(at(p), (Vec3{5, 5, 0}));
    EXPECT_TRUE(logged_containing("no parent rectangle"));
}

TEST_F(AmbientMotionTest, EveryPressJumpsToTheTargetInHops)
{
    engine::Object& goal = engine::create_object("goal");
    goal.transform().set_local_position({300, 100, 0});
    JumpEffect& j = place<JumpEffect>([&](JumpEffect& e, engine::Object&) {
        e.target = &goal;
        e.jumpPower = 50;
        e.numberOfJumps = 2;
        e.duration = 1;
    });
    frames(5);
    EXPECT_EQ(at(j), Vec3{});
    eng().input().tap({10, 10}); // anywhere on the screen
    float highest_above_line = 0;
    // The jump lasts 1 s, 60 frames; the extra one makes sure that it has ended.
    for (int i = 0; i < 61; ++i) {
        frames(1);
        Vec3 p = at(j);
        // Positions are rounded to whole units during the flight, not just on landing.
        EXPECT_EQ(p.x, std::round(p.x));
        // The straight way to (300, 100) is y = x / 3, so subtracting it leaves the height of the
        // hop. Its peak should be jumpPower, give or take rounding and the frame the peak falls
        // between.
        highest_above_line = std::max(highest_above_line, p.y - p.x / 3);
    }
    EXPECT_NEAR(highest_above_line, 50, 2);
    EXPECT_EQ(at(j), (Vec3{300, 100, 0}));

    // A second press while a jump is under way adds a second jump.
    goal.transform().set_local_position({0, 0, 0});
    eng().input().tap({10, 10});
    frames(10);
    eng().input().tap({10, 10});
    frames(2);
    EXPECT_EQ(engine::tweens().count(), 2u);
}

TEST_F(AmbientMotionTest, JumpSetsTheTargetAndEnablesTheComponent)
{
    JumpEffect& j = place<JumpEffect>([](JumpEffect& e, engine::Object&) {
        e.duration = 0.5f;
        e.set_enabled(false);
    });
    eng().input().tap({10, 10});
    // 40 frames are about 0.67 s, longer than the duration of 0.5, so a jump started by the tap
    // would have ended by now.
    frames(40);
    EXPECT_EQ(at(j), Vec3{}); // no target, and disabled besides
    EXPECT_EQ(engine::tweens().count(), 0u);

    engine::Object& goal = engine::create_object("goal");
    goal.transform().set_local_position({-40, 60, 0});
    // The call starts the jump by itself; no press follows it.
    j.Jump(&goal);
    EXPECT_TRUE(j.enabled());
    frames(40);
    EXPECT_EQ(at(j), (Vec3{-40, 60, 0}));
}

TEST_F(AmbientMotionTest, PathGlidesOnceThroughTheMarkersAsTheyWere)
{
    std::vector<engine::Object*> markers;
    for (Vec3 p : {Vec3{100, 0, 0}, Vec3{100, 100, 0}, Vec3{0, 100, 0}}) {
        markers.push_back(&engine::create_object("marker"));
        markers.back()->transform().set_local_position(p);
    }
    FollowPathEffect& f = place<FollowPathEffect>([&](FollowPathEffect& e, engine::Object&) {
        for (auto* m : markers)
            e.targets.emplace_back(m);
    });
    frames(1);
    markers[2]->transform().set_local_position({500, 500, 0}); // too late to change the path
    frames(300);
    Vec3 mid = at(f);
    // About 5 s in, the object must be well away from both the start and the last marker, so that
    // holding still during the pause means something.
    EXPECT_GT((mid - Vec3{}).length(), 50);
    EXPECT_GT((mid - Vec3{0, 100, 0}).length(), 50);
    pause();
    frames(300);
    EXPECT_EQ(at(f), mid); // game time
    // The 300 paused frames do not count: with these 301 the path has had 602 frames of game time,
    // about 10 s.
    eng().clock().set_time_scale(1);
    frames(301);
    EXPECT_TRUE(near(at(f), {0, 100, 0}));
    frames(120);
    EXPECT_TRUE(near(at(f), {0, 100, 0})); // once only
}

} // namespace
