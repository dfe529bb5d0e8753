#pragma once
// Makes Persian and Arabic text displayable by a renderer that draws strictly left to right and
// knows no contextual letter forms: letters become presentation forms (chosen in reading order),
// lam and alef become one ligature, and then each line is put in visual order by the Unicode
// bidirectional algorithm (bidi_order.h), every haraka after its letter. One line in, one line
// out: it never wraps (PersianShaper does). Its output must reach a renderer that does not
// reorder it again.

#include <string>
#include <string_view>
#include <vector>

// A typed text as shown, with where its caret places land in it.
struct ShapedLine {
    std::u16string text;
    // For each caret place 0 to the typed text's length, the slot of the shown text where the
    // caret is drawn (slot k lies between shown units k - 1 and k).
    std::vector<std::size_t> caret_slots;
};

class ArabicShaper {
public:
    ArabicShaper() = delete;

    // Shapes every line and turns ASCII digits into Arabic-Indic ones. Lines end at CR LF, LF or
    // CR and come back joined with LF; a line end at the very end of the text is dropped.
    static std::u16string ShapeText(std::u16string_view text);
    // The same into a buffer the caller reuses; `out` is replaced, its capacity kept, and `text`
    // must not view it.
    static void ShapeText(std::u16string_view text, std::u16string& out);
    // UTF-8 in and out, for texts as stored and sent; ill-formed input shows as U+FFFD.
    static std::string ShapeText(std::string_view utf8);

    // ShapeText for a text being typed, with the caret's places: a caret after a right-to-left
    // letter stands at its left side.
    static ShapedLine ShapeTyped(std::u16string_view text);

    // One line without line terminators, shaped and in visual order; digits are left alone.
    // The paragraph reads right to left when its first letter with a direction does; a line
    // without one keeps its order.
    // Joining looks through harakat (U+064B to U+065F, U+0670) to the letters around them.
    static std::u16string ShapeLine(std::u16string_view line);

    // True exactly for U+0600 to U+06FF and U+FE70 to U+FEFF.
    static bool IsArabicScript(char16_t c);

    // The form of `current` between the neighbours given; 0 stands for no character. A character
    // the tables do not know comes back unchanged. Ligatures are ShapeLine's.
    static char16_t PresentationForm(int previous, int current, int next);
};
