/*
 * Checks the arithmetic of RectTransform: how anchors, pivot, size delta and anchored position
 * give a rectangle and a local position, and how these carry over to world space and to a new
 * parent. The tests share a 400 x 200 parent centred on the origin and hang fresh children under
 * it. Expected values are worked out by hand in the parent's space, which equals world space until
 * a test moves, turns or scales the parent.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Compares z as well, so a flat placement that picked up depth would fail.
void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expect_rect(Rect a, Rect b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

class RectTransformTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines after it already use the engine.
        EngineTest::SetUp();
        // A root at the origin whose rect is (-200, -100) .. (200, 100).
        parent_ = &eng().create_object("Parent");
        parent_->transform().set_size_delta({400, 200});
    }
    // Makes a new child on each call, so no case inherits anchors or sizes from another.
    Object& child() { return eng().create_object("Child", parent_); }
    // Set in SetUp and not deleted here; the object is made through the engine.
    Object* parent_ = nullptr;
};

struct PlacementCase {
    const char* what;
    Vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    Rect rect;          // expected, local to the pivot
    Vec3 local;         // expected local position (the pivot in the parent's space)
    Vec2 offset_min, offset_max;
};

TEST_F(RectTransformTest, RectAndPositionFollowAnchorsPivotAndOffsets)
{
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}, {-50, -25}, {50, 25}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 20}, {0, 0, 30, 40}, {-190, -80}, {10, 20}, {40, 60}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {-50, -50, 50, 50}, {190, 90}, {-60, -60}, {-10, -10}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}, {10, 5}, {-10, -5}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, -5}, {-200, -50, 400, 50}, {0, 95}, {0, -55}, {0, -5}},
        {"left column, pivot off-centre", {0, 0}, {0, 1}, {0.25f, 0.5f}, {80, 0}, {0, 0}, {-20, -100, 80, 200}, {-200, 0}, {-20, 0}, {60, 0}},
    };
    // In the bottom-left case the anchor is the parent's corner (-200, -100), so the pivot lands
    // at (-190, -80). The offsets run from the anchors to the child's edges: the lower one is
    // position - pivot * size = (10, 20), the upper one adds the size, (40, 60). When stretched,
    // the size delta is added to the anchors' span: 400 - 20 = 380 wide.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto check = [&](RectTransform& t) {
            expect_rect(t.rect(), c.rect);
            expect_near(t.local_position(), Vec3(c.local));
        };
        RectTransform& t = child().transform();
        t.set_anchors(c.anchor_min, c.anchor_max);
        t.set_pivot(c.pivot);
        t.set_size_delta(c.size_delta);
        t.set_anchored_position(c.anchored);
        check(t);
        // Offsets are compared exactly, unlike the rectangle and position, which have a tolerance.
        EXPECT_EQ(t.offset_min(), c.offset_min);
        EXPECT_EQ(t.offset_max(), c.offset_max);

        // Setting the offsets instead gives the same placement.
        RectTransform& u = child().transform();
        u.set_anchors(c.anchor_min, c.anchor_max);
        u.set_pivot(c.pivot);
        u.set_offset_min(c.offset_min);
        u.set_offset_max(c.offset_max);
        // This child never had its size delta or anchored position set, so both must follow from
        // the two offsets.
        check(u);
    }
}

TEST_F(RectTransformTest, InsetAndSizeFromEachEdge)
{
    struct Case {
        Edge edge;
        float inset, size;
        // The near and far edges of the child along that axis, in the parent's space.
        float near_edge, far_edge;
    };
    // The near edge is the one beside the named side of the parent: for Right, 200 - 10 = 190,
    // with the far edge a size further in at 140.
    const Case cases[] = {
        {Edge::Left, 10, 50, -190, -140},
        {Edge::Right, 10, 50, 190, 140},
        {Edge::Bottom, 20, 30, -80, -50},
        {Edge::Top, 20, 30, 80, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        RectTransform& t = child().transform();
        t.set_pivot({0.3f, 0.7f}); // any pivot gives the same edges
        t.set_inset_and_size_from_parent_edge(c.edge, c.inset, c.size);
        // The parent is neither moved, turned nor scaled here, so world corners are also positions
        // in its space.
        auto corners = t.world_corners(); // bottom-left, top-left, top-right, bottom-right
        bool vertical = c.edge == Edge::Top || c.edge == Edge::Bottom;
        float lo = vertical ? corners[0].y : corners[0].x;
        float hi = vertical ? corners[1].y : corners[3].x;
        bool far = c.edge == Edge::Right || c.edge == Edge::Top;
        // For Right and Top the near edge is the higher coordinate, so the two roles swap.
        EXPECT_NEAR(far ? hi : lo, c.near_edge, 1e-3f);
        EXPECT_NEAR(far ? lo : hi, c.far_edge, 1e-3f);
    }
}

TEST_F(RectTransformTest, WorldCornersUnderARotatedScaledParent)
{
    parent_->transform().set_local_position({100, 100, 0});
    parent_->transform().set_local_euler_angles({0, 0, 90});
    parent_->transform().set_local_scale({2, 2, 1});
    RectTransform& t = child().transform();
    t.set_size_delta({100, 50});
    t.set_anchored_position({10, 0});
    // A local point p lands at (100, 100) + turn90(2 p), where turn90(x, y) = (-y, x).
    auto world = [](Vec2 p) { return Vec3{100 - 2 * p.y, 100 + 2 * p.x, 0}; };
    auto c = t.world_corners();
    // The child is 100 x 50 around (10, 0), so it spans x -40 to 60 and y -25 to 25 in the parent.
    // Its corner (60, 25) lands at (100 - 50, 100 + 120) = (50, 220).
    expect_near(c[0], world({-40, -25}));
    expect_near(c[1], world({-40, 25}));
    expect_near(c[2], world({60, 25}));
    expect_near(c[3], world({60, -25}));
    expect_near(t.position(), world({10, 0}));
    EXPECT_NEAR(t.lossy_scale().x, 2, 1e-5f);

    // And back: a world point goes to the child's own space.
    Vec3 local = t.inverse_transform_point(world({60, 25}));
    // The child's space starts at its pivot, so the parent's x of 60 comes back as 60 - 10 = 50.
    expect_near(local, {50, 25, 0});
}

TEST_F(RectTransformTest, SetParentKeepsWorldPlacementOrLocalValues)
{
    Object& other = eng().create_object("Other");
    other.transform().set_local_position({-30, 40, 0});
    other.transform().set_local_euler_angles({0, 0, 30});
    other.transform().set_local_scale({0.5f, 0.5f, 1});

    Object& a = child();
    a.transform().set_size_delta({60, 20});
    a.transform().set_anchored_position({15, -5});
    a.transform().set_local_euler_angles({0, 0, 10});
    auto before = a.transform().world_corners();
    // To look the same under a parent turned by 30 and scaled by 0.5, the child needs a local turn
    // of 10 - 30 = -20 degrees and a local scale of 2. The looser tolerance below leaves room for
    // rounding on the way there and back.
    a.set_parent(&other, Reparent::KeepWorld);
    auto after = a.transform().world_corners();
    for (int i = 0; i < 4; ++i)
        expect_near(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)], 1e-2f);

    Object& b = child();
    b.transform().set_anchored_position({15, -5});
    Vec3 local = b.transform().local_position();
    b.set_parent(&other, Reparent::KeepLocal);
    // Only the local position is checked: the object may well appear elsewhere, since the new
    // parent is moved, turned and scaled.
    expect_near(b.transform().local_position(), local);
}

} // namespace
