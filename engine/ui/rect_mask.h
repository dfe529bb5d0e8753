#pragma once
// Clips what its object's children draw (and where they take taps) to its rectangle on screen.
// The clip is the axis-aligned screen box of the rectangle; nested masks intersect.

#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {};

} // namespace engine
