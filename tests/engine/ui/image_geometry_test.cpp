/*
 * Checks the meshes and pieces that partly filled and nine-sliced images are built from, as plain
 * geometry without an engine or a screen. Positions grow upwards from the bottom-left corner while
 * the picture's v grows downwards, so the bottom of a rect goes with the largest v. The fill tests
 * measure a mesh through its area and its bounds, which leaves the way a pie is cut into triangles
 * open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image_geometry.h"

using namespace engine;

namespace {

// Twice the signed area of a mesh's triangles (positive counter-clockwise).
float area(const FillMesh& m)
{
    float a = 0;
    // Comparing i + 2 with the size, rather than subtracting from it, keeps an empty index list
    // from wrapping the unsigned arithmetic.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[static_cast<std::size_t>(m.indices[i])].position;
        Vec2 q = m.vertices[static_cast<std::size_t>(m.indices[i + 1])].position;
        Vec2 r = m.vertices[static_cast<std::size_t>(m.indices[i + 2])].position;
        // Half the cross product of two edges, made positive, so the winding of a triangle does
        // not affect the sum. Overlapping triangles would count twice.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

Rect bounds(const FillMesh& m)
{
    // Starts from the first vertex, so the mesh must not be empty.
    Vec2 lo = m.vertices[0].position, hi = lo;
    for (auto& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Spans 10 to 110 by 20 to 70, with its middle at (60, 45). The offset from zero shows up code
// that forgets the rect's origin.
const Rect kRect{10, 20, 100, 50};
const UvRect kUv{0, 0, 1, 1};

TEST(FillGeometryTest, BarsCutTheRectAndTheirPictureFromTheOrigin)
{
    struct Case {
        FillMethod method;
        FillOrigin origin;
        Rect rect;
        UvRect uv;
    };
    // A quarter of the width is 25, so a bar from the right starts at 110 - 25 = 85 and shows u
    // from 0.75 to 1. A quarter of the height is 12.5, so a bar from the top starts at 70 - 12.5 =
    // 57.5 and shows v from 0 to 0.25.
    for (const Case& c : {Case{FillMethod::Horizontal, FillOrigin::Left, {10, 20, 25, 50}, {0, 0, 0.25f, 1}},
                          Case{FillMethod::Horizontal, FillOrigin::Right, {85, 20, 25, 50}, {0.75f, 0, 1, 1}},
                          Case{FillMethod::Vertical, FillOrigin::Bottom, {10, 20, 100, 12.5f}, {0, 0.75f, 1, 1}},
                          Case{FillMethod::Vertical, FillOrigin::Top, {10, 57.5f, 100, 12.5f}, {0, 0, 1, 0.25f}}}) {
        FillMesh m = fill_geometry(kRect, kUv, c.method, c.origin, FillDirection::Clockwise, 0.25f);
        ASSERT_EQ(m.vertices.size(), 4u);
        Rect b = bounds(m);
        EXPECT_NEAR(b.x, c.rect.x, 1e-4f);
        EXPECT_NEAR(b.y, c.rect.y, 1e-4f);
        EXPECT_NEAR(b.width, c.rect.width, 1e-4f);
        EXPECT_NEAR(b.height, c.rect.height, 1e-4f);
        // Bottom-left vertex shows (u0, v1), top-right (u1, v0).
        EXPECT_NEAR(m.vertices[0].uv.x, c.uv.u0, 1e-4f);
        EXPECT_NEAR(m.vertices[0].uv.y, c.uv.v1, 1e-4f);
        EXPECT_NEAR(m.vertices[2].uv.x, c.uv.u1, 1e-4f);
        EXPECT_NEAR(m.vertices[2].uv.y, c.uv.v0, 1e-4f);
    }
}

TEST(FillGeometryTest, PieCoversItsShareOfTheRectOnTheRightSide)
{
    // The sweep is an angle (the corners at 45 degrees), so whole quarters cover exact shares.
    for (float f : {0.25f, 0.5f, 0.75f}) {
        FillMesh m = fill_geometry(kRect, kUv, FillMethod::Radial360, FillOrigin::Bottom, FillDirection::Clockwise, f);
        // The whole rect is 100 x 50 = 5000, so the three shares are 1250, 2500 and 3750.
        EXPECT_NEAR(area(m), kRect.width * kRect.height * f, 0.5f) << f;
    }
    // A quarter from the bottom, clockwise on screen, is the lower-left quarter; the other way,
    // the lower-right.
    Rect cw = bounds(fill_geometry(kRect, kUv, FillMethod::Radial360, FillOrigin::Bottom, FillDirection::Clockwise, 0.25f));
    Rect ccw = bounds(fill_geometry(kRect, kUv, FillMethod::Radial360, FillOrigin::Bottom, FillDirection::CounterClockwise, 0.25f));
    EXPECT_NEAR(cw.x, 10, 1e-3f);
    EXPECT_NEAR(cw.x + cw.width, 60, 1e-3f);
    EXPECT_NEAR(ccw.x, 60, 1e-3f);
    EXPECT_NEAR(ccw.x + ccw.width, 110, 1e-3f);
    EXPECT_NEAR(cw.y + cw.height, 45, 1e-3f);
}

TEST(FillGeometryTest, NothingFullAndBadAmounts)
{
    // NaN compares false with everything, so it needs its own care to end up as nothing, like zero
    // and negative amounts.
    for (float f : {0.0f, -1.0f, NAN})
        EXPECT_TRUE(fill_geometry(kRect, kUv, FillMethod::Radial360, FillOrigin::Top, FillDirection::Clockwise, f).vertices.empty()) << f;
    FillMesh full = fill_geometry(kRect, kUv, FillMethod::Radial360, FillOrigin::Top, FillDirection::Clockwise, 1.0f);
    // A full pie comes back as a plain quad of four corners, not as a fan around the middle.
    EXPECT_EQ(full.vertices.size(), 4u);
    EXPECT_NEAR(area(full), kRect.width * kRect.height, 1e-3f);
}

TEST(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches)
{
    // A 30 x 30 picture with 10-pixel borders over a 200 x 100 rect.
    auto pieces = nine_slice({0, 0, 200, 100}, kUv, {30, 30}, {10, 10, 10, 10});
    // Pieces run row by row from the bottom left: 0 is the bottom-left corner, 4 the middle and 8
    // the top-right corner.
    ASSERT_EQ(pieces.size(), 9u);
    const SlicePiece& bottom_left = pieces[0];
    EXPECT_EQ(bottom_left.rect, (Rect{0, 0, 10, 10}));
    EXPECT_NEAR(bottom_left.uv.u1, 1.0f / 3, 1e-5f);
    EXPECT_NEAR(bottom_left.uv.v0, 2.0f / 3, 1e-5f) << "the bottom row comes from the picture's bottom";
    const SlicePiece& middle = pieces[4];
    // The middle takes what the borders leave: 200 - 20 = 180 by 100 - 20 = 80.
    EXPECT_EQ(middle.rect, (Rect{10, 10, 180, 80}));
    EXPECT_NEAR(middle.uv.u0, 1.0f / 3, 1e-5f);
    EXPECT_NEAR(middle.uv.u1, 2.0f / 3, 1e-5f);
    EXPECT_EQ(pieces[8].rect, (Rect{190, 90, 10, 10}));

    // Smaller than its borders, the rect shrinks them in proportion and loses the middle.
    auto small = nine_slice({0, 0, 10, 40}, kUv, {30, 30}, {10, 10, 10, 10});
    // The borders need 20 across but have 10, so each shrinks to 5 and the middle column vanishes.
    // Upwards 40 is enough and they stay 10, which leaves two columns of three rows.
    ASSERT_EQ(small.size(), 6u);
    EXPECT_EQ(small[0].rect, (Rect{0, 0, 5, 10}));
    // No border: one piece, the whole picture.
    auto plain = nine_slice({0, 0, 50, 50}, kUv, {30, 30}, {});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].uv, kUv);
}

} // namespace
