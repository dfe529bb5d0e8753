#pragma once
// Where a screen puts a part: a child pinned to one point of its parent (the anchor, which is
// also its pivot), moved from there by `pos` and sized `size`; or a child that fills its parent.
// The one way screens place what they build; rows of parts are laid out by a layout group instead.
// Also the label every screen puts on a placed part.

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Object;
class Text;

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

// A label on `o` showing `utf8` as given (right-to-left text comes shaped). Taps pass through it,
// and a text too long for its rect (a long language) shrinks to fit, down to 60% of `size` but
// never below 14.
Text& add_label(Object& o, std::string_view utf8, int size, Color color, TextAnchor align = TextAnchor::MiddleCenter);

} // namespace engine
