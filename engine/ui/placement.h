#pragma once
// Where a screen puts a part: a child pinned to one point of its parent (the anchor, which is
// also its pivot), moved from there by `pos` and sized `size`; or a child that fills its parent.
// The one way screens place what they build; rows of parts are laid out by a layout group instead.

#include <string>

#include "engine/core/math.h"

namespace engine {

class Object;

struct Placement {
    Vec2 anchor; // a point of the parent, (0, 0) bottom-left to (1, 1) top-right; also the pivot
    Vec2 pos;    // from the anchor, in the parent's units
    Vec2 size;
};

// A new child of `parent` at `at`.
Object& place(std::string name, Object& parent, const Placement& at);
// Puts an existing object at `at` of its parent.
void place(Object& o, const Placement& at);
// A new child stretched over its parent.
Object& fill_parent(std::string name, Object& parent);

} // namespace engine
