#include <vector>

#include "engine/core/object.h"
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
        return place<T>(std::forward<Setup>(setup), box);
    }
    Vec3 at(const engine::Component& c) const { return c.transform().position(); }

    engine::Object* box = nullptr;
};

TEST_F(AmbientMotionTest, RotatorSpinsTwentyDegreesPerUnitOfGameTime)
{
    Rotator& r = place<Rotator>([](Rotator& c, engine::Object&) { c.rotation = {0, 0, 1.5f}; });
    frames(4, 0.5);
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
        for (float expected : c.along) {
            frames(1, 0.6);
            Vec3 pos = at(p);
            bool sideways = c.direction == MoveDirection::LeftToRight;
            EXPECT_NEAR(sideways ? pos.x : pos.y, expected, 1e-3) << static_cast<int>(c.direction);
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
    EXPECT_EQ(p.cornerIndex, 3);
    frames(25);
    EXPECT_TRUE(near(at(p), {400, 400, 0})); // halfway down the right side

    std::vector<int> visited;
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
    EXPECT_FALSE(p.enabled());
    EXPECT_EQ(at(p), (Vec3{5, 5, 0}));
    EXPECT_TRUE(logged_containing("no parent rectangle"));
}

} // namespace
