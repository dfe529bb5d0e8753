#pragma once
// Shapes Persian text word by word for a renderer that draws strictly left to right, and wraps it
// at a number of characters per line: known letters get their contextual forms, lam-alef becomes
// one ligature, words are placed right to left while Latin words and numbers keep their own order.
// ArabicShaper (arabic_shaper.h) is the shaper for single-line text. Neither is a bidi algorithm;
// their output must reach a renderer that does not reorder it again.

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

    // The contextual forms of each letter row (LetterIndex gives the row).
    static constexpr std::u16string_view InitialForms =
        u"ﺍﺑﺗﺛﺟﺣﺧدذرزﺳﺷﺻﺿﻃﻇﻋﻏﻓﻗﻛﻟﻣﻧﻫﻭﻳﻳﺁﺃﺇﺅﺀﺓﺋﻻﻵﻷﻹﮔﭘﮊﭼ";
    static constexpr std::u16string_view MedialForms =
        u"ﺎﺒﺘﺜﺠﺤﺨﺪﺬﺮﺰﺴﺸﺼﻀﻄﻈﻌﻐﻔﻘﮑﻠﻤﻨﻬﻮﻴﻴﺂﺄﺈﺆﺀﺔﺌﻼﻶﻸﻺﮕﭙﮋﭽ";
    static constexpr std::u16string_view FinalForms =
        u"ﺎﺐﺖﺚﺞﺢﺦﺪﺬﺮﺰﺲﺶﺺﺾﻂﻆﻊﻎﻒﻖﮏﻞﻢﻦﻪﻮﻲﻰﺂﺄﺈﺆﺀﺔﺊﻼﻶﻸﻺﮓﭗﮋﭻ";
    // Alef, alef with madda, with hamza above, with hamza below, and the lam-alef ligature
    // (isolated form) that each makes after a lam.
    static constexpr std::u16string_view AlefLetters = u"\u0627\u0622\u0623\u0625";
    static constexpr std::u16string_view LamAlefLigatures = u"\uFEFB\uFEF5\uFEF7\uFEF9";
    // The characters that end a word.
    static constexpr std::u16string_view Separators = u" )(:;,!?\u061F\u060C.'\"";

    // Shapes, orders right to left and wraps at `charsPerLine` 16-bit units. Line breaks (LF,
    // CR LF, CR) become forced breaks. Zero or a negative width puts every word on its own line.
    static std::u16string Fix(std::u16string_view text, int charsPerLine);
    // The same into a buffer the caller reuses; `out` is replaced, its capacity kept, and `text`
    // must not view it.
    static void Fix(std::u16string_view text, int charsPerLine, std::u16string& out);
    // UTF-8 in and out, for texts as stored and sent; ill-formed input shows as U+FFFD.
    static std::string Fix(std::string_view utf8, int charsPerLine);

    // The letter row 0 to 43 of a character, or -1.
    static int LetterIndex(char16_t c);
    // True when every character has a row (so for an empty word too).
    static bool IsShapable(std::u16string_view word);
    // True for the rows that never join the following letter.
    static bool IsRightJoinOnly(char16_t c);
    // Splits at blanks and fills lines right to left; the piece "\n" (backslash, n) forces a break.
    static std::u16string WrapLines(std::u16string_view text, int charsPerLine);
    // Into a reused buffer, as Fix above.
    static void WrapLines(std::u16string_view text, int charsPerLine, std::u16string& out);
};

using PersianShaper = PersianFix::PersianShaper;
