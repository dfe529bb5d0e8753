#include "text/bidi_order.h"

#include <fribidi.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/core/utf.h"

namespace {

bool plain_left_to_right(std::u16string_view line)
{
    // Nothing below U+0590 but a few controls and symbols can read right to left, and ASCII
    // brackets are only mirrored on right-to-left runs; such a line is its own visual order.
    return std::all_of(line.begin(), line.end(), [](char16_t c) { return c < 0x0590; });
}

// What a unit is to the quick path: a right-to-left letter, a mark drawn on the letter before it
// (a haraka), a zero-width non-joiner (which takes no direction), a blank, or anything else.
// A punctuation mark or symbol with no direction of its own.
enum class Simple : unsigned char { Other, Letter, Mark, NonJoiner, Blank, Neutral };

constexpr Simple classify(char16_t c)
{
    if ((c >= 0x0621 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D4) || (c >= 0xFB50 && c <= 0xFD3D) ||
        (c >= 0xFD50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC) || c == 0x061B || c == 0x061F)
        return Simple::Letter;
    // Without digits the separators and terminators that count near numbers are plain neutrals.
    if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E) ||
        c == 0x060C || c == 0x2026 || c == 0x00AB || c == 0x00BB)
        return Simple::Neutral;
    if ((c >= 0x064B && c <= 0x065F) || c == 0x0670)
        return Simple::Mark;
    if (c == 0x200C)
        return Simple::NonJoiner;
    if (c == u' ')
        return Simple::Blank;
    return Simple::Other;
}

// One table read per unit: the quick path runs on every shaped label.
struct SimpleTable {
    std::array<Simple, 0x10000> of{};
};

constexpr SimpleTable build_simple_table()
{
    SimpleTable t;
    for (std::size_t c = 0; c < t.of.size(); ++c)
        t.of[c] = classify(static_cast<char16_t>(c));
    return t;
}

constexpr SimpleTable kSimple = build_simple_table();

inline Simple simple_class(char16_t c) { return kSimple.of[c]; }

// A line of right-to-left letters, marks, non-joiners, blanks and punctuation alone (no
// left-to-right letter, no digit), with at least one letter, resolves to one right-to-left level:
// its visual order is the line reversed with its mirrored characters mirrored, each letter's
// marks kept after it (and the non-joiners among them), as FriBidi orders it. Returns false for
// any other line.
bool order_right_to_left_only(std::u16string_view line, VisualLine& out)
{
    bool letter = false;
    for (char16_t c : line) {
        const Simple k = simple_class(c);
        if (k == Simple::Other)
            return false;
        letter = letter || k == Simple::Letter;
    }
    if (!letter)
        return false;
    const std::size_t n = line.size();
    // Logical groups written from the last: a group is a unit with the marks after it (and any
    // non-joiners between them), up to its last mark; it keeps its inner order.
    std::size_t end = n;
    std::size_t at = 0;
    while (end > 0) {
        std::size_t b = end - 1;
        if (simple_class(line[b]) == Simple::Mark) {
            while (b > 0 && (simple_class(line[b - 1]) == Simple::Mark || simple_class(line[b - 1]) == Simple::NonJoiner))
                --b;
            if (b > 0)
                --b; // the letter the marks are drawn on
        }
        for (std::size_t i = b; i < end; ++i) {
            FriBidiChar mirrored = line[i];
            if (simple_class(line[i]) == Simple::Neutral)
                fribidi_get_mirror_char(line[i], &mirrored);
            out.text[at] = static_cast<char16_t>(mirrored);
            out.position[i] = static_cast<std::uint32_t>(at);
            ++at;
        }
        end = b;
    }
    out.right_to_left.assign(n, true);
    out.paragraph_right_to_left = true;
    return true;
}

} // namespace

void order_line(std::u16string_view line, ParagraphDirection direction, VisualLine& out)
{
    const std::size_t units = line.size();
    out.text.assign(line);
    out.position.resize(units);
    if (units > 0 && order_right_to_left_only(line, out))
        return;
    std::iota(out.position.begin(), out.position.end(), 0u);
    out.right_to_left.assign(units, false);
    out.paragraph_right_to_left = direction == ParagraphDirection::RightToLeft;
    if (units == 0 || (direction == ParagraphDirection::FirstStrong && plain_left_to_right(line)))
        return;

    // FriBidi reads code points; each remembers the unit it starts at.
    std::vector<FriBidiChar> chars;
    std::vector<std::uint32_t> first_unit;
    chars.reserve(units);
    first_unit.reserve(units);
    std::vector<bool> lone_surrogate;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = line[i];
        first_unit.push_back(static_cast<std::uint32_t>(i));
        if (engine::is_high_surrogate(u) && i + 1 < units && engine::is_low_surrogate(line[i + 1])) {
            chars.push_back(0x10000 + ((static_cast<FriBidiChar>(u) - 0xD800) << 10) +
                            (static_cast<FriBidiChar>(line[i + 1]) - 0xDC00));
            lone_surrogate.push_back(false);
            ++i;
        } else {
            chars.push_back(u);
            lone_surrogate.push_back(engine::is_surrogate(u));
        }
    }
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    // Half a surrogate pair has no direction of its own; it goes with what surrounds it.
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (lone_surrogate[i])
            types[i] = FRIBIDI_TYPE_ON;
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = direction == ParagraphDirection::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        return; // FriBidi could not allocate: the line stays as typed rather than half ordered
    out.paragraph_right_to_left = FRIBIDI_IS_RTL(base);

    std::vector<FriBidiChar> visual = chars;
    fribidi_shape_mirroring(levels.data(), n, visual.data());
    std::vector<FriBidiStrIndex> map(chars.size());
    std::iota(map.begin(), map.end(), 0);
    if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), visual.data(),
                             map.data()) == 0)
        return;

    out.text.clear();
    for (std::size_t v = 0; v < visual.size(); ++v) {
        const auto logical = static_cast<std::size_t>(map[v]);
        const std::uint32_t unit = first_unit[logical];
        const auto at = static_cast<std::uint32_t>(out.text.size());
        const bool rtl = FRIBIDI_LEVEL_IS_RTL(levels[logical]);
        out.position[unit] = at;
        out.right_to_left[unit] = rtl;
        const FriBidiChar c = visual[v];
        if (c >= 0x10000 && !lone_surrogate[logical]) {
            out.text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            out.position[unit + 1] = at + 1;
            out.right_to_left[unit + 1] = rtl;
        } else {
            out.text.push_back(static_cast<char16_t>(c));
        }
    }
}

std::u16string visual_order(std::u16string_view line, ParagraphDirection direction)
{
    VisualLine out;
    order_line(line, direction, out);
    return std::move(out.text);
}

std::size_t caret_slot(const VisualLine& line, std::size_t caret)
{
    const std::size_t n = line.position.size();
    if (n == 0)
        return 0;
    if (caret == 0) {
        // Before the first character: at its reading start.
        const std::size_t width = n > 1 && engine::is_high_surrogate(line.text[line.position[0]]) ? 2 : 1;
        return line.right_to_left[0] ? line.position[0] + width : line.position[0];
    }
    caret = std::min(caret, n);
    std::size_t after = caret - 1;
    // A surrogate pair is one character: its left side is where its first unit stands.
    if (after > 0 && line.position[after] == line.position[after - 1] + 1 && engine::is_low_surrogate(line.text[line.position[after]]))
        --after;
    const std::size_t width = line.position[after] + 1 < line.text.size() &&
                                      engine::is_high_surrogate(line.text[line.position[after]])
                                  ? 2
                                  : 1;
    return line.right_to_left[after] ? line.position[after] : line.position[after] + width;
}
