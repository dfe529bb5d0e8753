#pragma once
// Puts one line of text from logical (reading) order into the visual left-to-right order a
// renderer draws, with the Unicode bidirectional algorithm as FriBidi implements it: levels are
// resolved over the line, runs are reordered by them, brackets and other mirrored characters
// are mirrored on right-to-left runs, and marks stay after their letter. It shapes nothing: the
// shapers hand it letters already in their contextual forms, and cut lines before it runs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ParagraphDirection {
    // The first letter with a direction decides; a line without one reads left to right.
    FirstStrong,
    RightToLeft,
};

struct VisualLine {
    std::u16string text; // in visual order
    // For each 16-bit unit of the logical line, the index of that unit in `text` (a surrogate
    // pair keeps its two units together and in order).
    std::vector<std::uint32_t> position;
    // For each logical unit, whether it reads right to left (its resolved level is odd).
    std::vector<bool> right_to_left;
    bool paragraph_right_to_left = false;
};

// `line` must hold no line break.
void order_line(std::u16string_view line, ParagraphDirection direction, VisualLine& out);
// The text alone.
std::u16string visual_order(std::u16string_view line, ParagraphDirection direction);

// Where a caret after the first `caret` units of the logical line stands in the visual text, as
// a slot: slot k lies between visual units k - 1 and k. After a right-to-left character the caret
// stands at its left side, after a left-to-right one at its right side.
std::size_t caret_slot(const VisualLine& line, std::size_t caret);
