#pragma once
// The shapes an image covers, as pure functions of its rect and the part of the picture it shows:
// fills (a bar cut horizontally or vertically, a pie) and nine-slice pieces. They know nothing of
// drawing; Image paints what they return.

#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: where the pie starts.
enum class FillOrigin { Left, Right, Bottom, Top };
// Which way a pie grows, as seen on screen.
enum class FillDirection { Clockwise, CounterClockwise };

struct FillVertex {
    Vec2 position; // in the rect's space
    Vec2 uv;       // as UvRect counts
};

// Triangles (three indices each). A bar is one quad: bottom-left, top-left, top-right,
// bottom-right.
struct FillMesh {
    std::vector<FillVertex> vertices;
    std::vector<int> indices;
};

// What a fill of `amount` (0..1) shows of `rect` drawn with `uv`. Empty for nothing; a full
// amount gives the whole rect as one quad, whatever the method.
FillMesh fill_geometry(Rect rect, UvRect uv, FillMethod method, FillOrigin origin, FillDirection direction, float amount);

struct SlicePiece {
    Rect rect;
    UvRect uv;
};

// The pieces that cover `rect` (one unit per picture pixel) with a picture part of `source_size`
// pixels shown through `uv`: corners keep their size, edges stretch along one axis, the middle
// along both. Borders larger than the rect shrink in proportion, so a small bubble still has
// round corners. Pieces of no area are left out.
std::vector<SlicePiece> nine_slice(Rect rect, UvRect uv, Vec2 source_size, SpriteBorder border);

} // namespace engine
