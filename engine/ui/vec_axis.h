#pragma once
// One component of a 2D vector by axis number (0: x, 1: y), for code that lays out either axis
// the same way. Internal to engine/ui.

#include "engine/core/math.h"

namespace engine {

inline float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace engine
