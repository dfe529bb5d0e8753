#pragma once
// Where content sits inside a rectangle: texts in their rect, children in a layout group.

#include "engine/core/math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The anchor as fractions: x from the left edge (0, 0.5, 1), y from the top edge (0, 0.5, 1).
constexpr Vec2 anchor_fraction(TextAnchor a)
{
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
