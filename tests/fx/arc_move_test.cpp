/*
 * Follows one ArcMove through its flights: MoveArc takes the first step at once, each frame adds
 * another on real time, and the object deactivates itself one frame after arriving. Because it
 * ends inactive, it has to be activated again before every new flight. The expected positions come
 * from a quadratic curve whose control point is the midpoint plus the given offset.
 */
#include "fx/arc_move.h"

#include <set>

#include "engine/core/object.h"
#include "fx_fixture.h"

using engine::Quat;
using engine::Vec3;

namespace {

class ArcMoveTest : public FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        arc = &place<ArcMove>();
        frames(1, kDt); // the first step, inside MoveArc, uses the last frame's real duration
    }
    Vec3 at() const { return arc->transform().position(); }
    bool shown() const { return arc->object().active_self(); }

    // A quarter is exact in binary, so eight steps of 0.5 x 0.25 add up to exactly 1 and the frame
    // counts below do not hang on rounding.
    static constexpr double kDt = 0.25;
    ArcMove* arc = nullptr;
};

TEST_F(ArcMoveTest, FliesTheCurveOnRealTimeAndHidesOnArrival)
{
    pause();
    // Speed 0.5 at 0.25 s per step: progress 0.125 a step, 1 after the call and 7 frames.
    arc->MoveArc({0, 0, 0}, {400, 0, 0}, 0.5f, {0, 200, 0});
    // With t = 0.125, x is 400t = 50 and y is 2t(1 - t) x 200 = 43.75.
    EXPECT_TRUE(near(at(), {50, 43.75f, 0})); // t = 0.125 on the curve through (200, 200)
    EXPECT_TRUE(near(arc->transform().rotation(), Quat::from_euler({0, 125, 0})));
    frames(3, kDt);
    EXPECT_TRUE(near(at(), {200, 100, 0})); // midpoint plus half the offset
    EXPECT_TRUE(near(arc->transform().rotation(), Quat::from_euler({0, 500, 0})));
    frames(4, kDt);
    EXPECT_TRUE(near(at(), {400, 0, 0}));
    EXPECT_TRUE(shown());
    // Arrival is shown for one frame; the object is hidden on the next.
    frames(1, kDt);
    EXPECT_FALSE(shown());
}

TEST_F(ArcMoveTest, LimitCases)
{
    struct Case {
        const char* name;
        Vec3 start;
        Vec3 end;
        float speed;
        Vec3 after_call;
        int frames_until_hidden; // -1: never
    };
    // At speed 1 a step is 0.25: one in the call, three frames to reach 1 and a fourth to hide. At
    // speed 10 the first step of 2.5 is cut off at the end point, so one frame is left.
    const Case cases[] = {
        {"same start and end spins in place", {50, 50, 0}, {50, 50, 0}, 1, {50, 50, 0}, 4},
        {"a first step past the end lands at once", {0, 0, 0}, {300, 100, 0}, 10, {300, 100, 0}, 1},
        {"zero speed never arrives", {10, 20, 0}, {300, 100, 0}, 0, {10, 20, 0}, -1},
        {"negative speed never arrives", {10, 20, 0}, {300, 100, 0}, -1, {10, 20, 0}, -1},
    };
    for (const Case& c : cases) {
        arc->object().set_active(true);
        arc->MoveArc(c.start, c.end, c.speed, {});
        EXPECT_TRUE(near(at(), c.after_call)) << c.name;
        int n = 0;
        Quat before;
        // The limit of 40 ends the loop for speeds that never arrive; those are then reported as
        // -1.
        while (shown() && n < 40) {
            before = arc->transform().rotation();
            frames(1, kDt);
            ++n;
            if (c.start == c.end) {
                EXPECT_TRUE(near(at(), c.start)) << c.name;
            }
        }
        EXPECT_EQ(shown() ? -1 : n, c.frames_until_hidden) << c.name;
        if (shown()) { // still spinning, 125 degrees a step
            EXPECT_TRUE(near(arc->transform().rotation(), before * Quat::from_euler({0, 125, 0}), 1e-3f)) << c.name;
            EXPECT_TRUE(near(at(), c.start)) << c.name;
        }
        arc->object().set_active(false);
    }
}

TEST_F(ArcMoveTest, ZeroOffsetBendsToEitherSideByAtMostHalfTheLength)
{
    std::set<float> bends;
    bool left = false;
    bool right = false;
    for (int i = 0; i < 20; ++i) {
        arc->object().set_active(true);
        arc->MoveArc({0, 0, 0}, {400, 0, 0}, 0.5f, {});
        frames(3, kDt); // t = 0.5: the midpoint plus half the side offset
        Vec3 apex = at();
        EXPECT_NEAR(apex.x, 200, 1e-3);
        // The side offset is at most half the length of 400, and the curve reaches half of it at
        // its middle, hence 100.
        EXPECT_LE(std::abs(apex.y), 100.0f);
        bends.insert(apex.y);
        left = left || apex.y > 0;
        right = right || apex.y < 0;
        // Four frames complete the flight and the fifth hides the object, so one is to spare.
        frames(6, kDt);
        ASSERT_FALSE(shown());
    }
    // Twenty flights must give more than 15 different heights, which a fixed bend merely switching
    // sides could not.
    EXPECT_GT(bends.size(), 15u);
    EXPECT_TRUE(left && right);
}

} // namespace
