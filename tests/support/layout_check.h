#pragma once
// Checks that a settled screen holds together, as drawn in its last frame:
//
// | what                  | fault when                                                                    |
// |-----------------------|-------------------------------------------------------------------------------|
// | a text's size         | its lines, laid out as drawn (after best fit), are wider or taller than its   |
// |                       | rect, or a word is wider than the rect and so broken between its letters     |
// | a button or a field   | another element drawn above it takes taps at some of the points of its rect   |
// |                       | (covered at every point, under a dimmer or a dialog, it is not on show)       |
// | a button or a field   | part of it lies outside the screen (one wholly outside is parked, not shown)  |
// | a text's colour       | its glyphs against the pixels around them, as drawn, are below 4.5:1          |
//
// Texts and targets that are clipped away by their masks, hidden behind a later panel or drawn
// clear count for nothing. A fault names the object by its path of names.

#include <string>
#include <vector>

namespace engine {
class Engine;
class Object;
} // namespace engine

namespace test_support {

struct LayoutFault {
    std::string object; // the path of names from the root
    std::string what;
};

// The faults of the screen as the engine drew it last.
std::vector<LayoutFault> check_layout(engine::Engine& e);

// "Root/Panel/Button".
std::string object_path(const engine::Object& o);

// The contrast ratio of two colours' relative luminances (1 to 21).
double contrast_ratio(double luminance_a, double luminance_b);

} // namespace test_support
