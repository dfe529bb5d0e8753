#pragma once
// Shapes Persian text for a renderer that draws strictly left to right, and wraps it at a number
// of characters per line: known letters get their contextual forms, lam-alef becomes one
// ligature, lines are cut in reading order (first words on the first line), and each line is then
// put in visual order by the bidirectional algorithm (bidi_order.h) as a right-to-left paragraph:
// punctuation stays with the word it follows, brackets are mirrored, Latin words and numbers
// keep their own order. ArabicShaper (arabic_shaper.h) is the shaper for single-line text. The
// output must reach a renderer that does not reorder it again.

#include <string>
#include <string_view>

#include "engine/core/component.h"

// A component with no fields and no behaviour; it only holds the shaper.
class PersianFix : public engine::Component {
public:
    class PersianShaper;
};

class PersianFix::PersianShaper {
public:
    PersianShaper() = delete;

    // The contextual forms of each letter row (LetterIndex gives the row). The last two rows,
    // Arabic kaf and alef maksura, let Arabic words be shaped as well as Persian ones.
    static constexpr std::u16string_view InitialForms =
        u"ﺍﺑﺗﺛﺟﺣﺧدذرزﺳﺷﺻﺿﻃﻇﻋﻏﻓﻗﻛﻟﻣﻧﻫﻭﻳﻳﺁﺃﺇﺅﺀﺓﺋﻻﻵﻷﻹﮔﭘﮊﭼ\uFEDB\uFEEF";
    static constexpr std::u16string_view MedialForms =
        u"ﺎﺒﺘﺜﺠﺤﺨﺪﺬﺮﺰﺴﺸﺼﻀﻄﻈﻌﻐﻔﻘﮑﻠﻤﻨﻬﻮﻴﻴﺂﺄﺈﺆﺀﺔﺌﻼﻶﻸﻺﮕﭙﮋﭽ\uFEDC\uFEF0";
    static constexpr std::u16string_view FinalForms =
        u"ﺎﺐﺖﺚﺞﺢﺦﺪﺬﺮﺰﺲﺶﺺﺾﻂﻆﻊﻎﻒﻖﮏﻞﻢﻦﻪﻮﻲﻰﺂﺄﺈﺆﺀﺔﺊﻼﻶﻸﻺﮓﭗﮋﭻ\uFEDA\uFEF0";
    // Alef, alef with madda, with hamza above, with hamza below, and the lam-alef ligature
    // (isolated form) that each makes after a lam.
    static constexpr std::u16string_view AlefLetters = u"\u0627\u0622\u0623\u0625";
    static constexpr std::u16string_view LamAlefLigatures = u"\uFEFB\uFEF5\uFEF7\uFEF9";
    // The characters that end a word.
    static constexpr std::u16string_view Separators = u" )(:;,!?\u061F\u060C.'\"";

    // Shapes, wraps at `charsPerLine` 16-bit units and orders each line. Line breaks (LF, CR LF,
    // CR) become forced breaks. Zero or a negative width puts every word on its own line; a word
    // of punctuation marks alone stays on the line of the word before it. Every run of letters
    // with rows is shaped, whatever else its word holds ("…", digits); a zero-width non-joiner
    // only stops the letters around it joining, and harakat (U+064B to U+065F, U+0670) are looked
    // through for joining and follow their letter. Each line keeps a blank at its reading end,
    // and at its reading start when it was not started by a break.
    static std::u16string Fix(std::u16string_view text, int charsPerLine);
    // The same into a buffer the caller reuses; `out` is replaced, its capacity kept, and `text`
    // must not view it.
    static void Fix(std::u16string_view text, int charsPerLine, std::u16string& out);
    // UTF-8 in and out, for texts as stored and sent; ill-formed input shows as U+FFFD.
    static std::string Fix(std::string_view utf8, int charsPerLine);

    // The letter row 0 to 45 of a character, or -1.
    static int LetterIndex(char16_t c);
    // True when every character has a row or is a zero-width non-joiner or a haraka (so for an
    // empty word too).
    static bool IsShapable(std::u16string_view word);
    // True for the rows that never join the following letter.
    static bool IsRightJoinOnly(char16_t c);
    // Splits a text of shaped pieces at blanks and fills lines right to left; the piece "\n"
    // (backslash, n) forces a break. No bidi ordering: every piece is taken as one right-to-left
    // word.
    // A word as long as the width fits on a line of its own, without the blank after it.
    static std::u16string WrapLines(std::u16string_view text, int charsPerLine);
    // Into a reused buffer, as Fix above.
    static void WrapLines(std::u16string_view text, int charsPerLine, std::u16string& out);
};

using PersianShaper = PersianFix::PersianShaper;
