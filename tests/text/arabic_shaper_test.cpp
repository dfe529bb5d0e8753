#include "text/arabic_shaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/utf.h"
#include "support/code_points.h"

namespace {

struct ShapeCase {
    const char* name;
    std::u16string text;
    std::u16string expected;
};

TEST(ArabicShaper, ShapesTexts)
{
    const std::vector<ShapeCase> cases = {
        {"empty text", u"", u""},
        {"single LF", u"\n", u""},
        {"two LFs", u"\n\n", u"\n"},
        {"trailing line end dropped", u"a\nb\n", u"a\nb"},
        {"CR LF becomes LF", u"x\r\ny", u"x\ny"},
        {"lone CR becomes LF", u"x\ry", u"x\ny"},
        {"CR then CR LF", u"\r\r\n", u"\n"},
        {"no Arabic script", u"Main Menu", u"Main Menu"},
        {"ASCII digits", u"c2", units({u'c', 0x0662})},
        {"digits on every line", u"1\n2", units({0x0661, u'\n', 0x0662})},
        {"two words", u"منوی اصلی",
         units({0xFBFD, 0xFEE0, 0xFEBB, 0xFE8D, 0x0020, 0x06CC, 0xFEEE, 0xFEE8, 0xFEE3})},
        {"number left of the word, the blank between them", u"2000 تومان",
         units({0x0646, 0xFE8E, 0xFEE3, 0xFEEE, 0xFE97, 0x0020, 0x0662, 0x0660, 0x0660, 0x0660})},
        {"lam alef ligature", units({0x0644, 0x0627}), units({0xFEFB})},
        {"isolated-form keys make the ligature too", units({0xFEDD, 0xFE8D}), units({0xFEFB})},
        {"medial form in input is no key", units({0x0644, 0xFEE0}), units({0xFEE0, 0x0644})},
        {"extended digits keep their order", units({0x06F1, 0x06F2, 0x06F3}), units({0x06F1, 0x06F2, 0x06F3})},
        {"haraka at the end follows its letter", units({0x0628, 0x0628, 0x064E}), units({0xFE90, 0x064E, 0xFE91})},
        {"Forms-A key joins but travels with runs", units({0xFB56, 0x0627}), units({0xFE8E, 0xFB56})},
        {"zero-width non-joiner", units({0x0628, 0x200C, 0x0628}), units({0x0628, 0x200C, 0x0628})},
        {"Latin run left of the blank", u"ب ok", units({u'o', u'k', u' ', 0x0628})},
        {"surrogate pair keeps its order", units({0x0628, 0xD83D, 0xDE00}),
         units({0xD83D, 0xDE00, 0x0628})},
        {"unpaired surrogate passes through", units({0xDC00, 0x0628}), units({0x0628, 0xDC00})},
        {"only separators", u" .,!", u" .,!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(ArabicShaper::ShapeText(c.text)), code_points(c.expected)) << c.name;
}

// Joining looks through harakat, and each haraka comes right after its letter in visual order,
// which is where a left-to-right renderer draws it.
TEST(ArabicShaper, HarakatAreLookedThroughAndFollowTheirLetter)
{
    const std::vector<ShapeCase> cases = {
        {"letters join across a haraka", units({0x0628, 0x064E, 0x0628}), units({0xFE90, 0xFE91, 0x064E})},
        {"several harakat keep their order", units({0x0628, 0x0651, 0x064E, 0x0628}),
         units({0xFE90, 0xFE91, 0x0651, 0x064E})},
        {"superscript alef", units({0x0647, 0x0670, 0x0630, 0x0627}), units({0x0627, 0xFEAC, 0xFEEB, 0x0670})},
        {"haraka on hamza", units({0x0621, 0x064E, 0x0628}), units({0x0628, 0x0621, 0x064E})},
        {"haraka after a Latin letter stays after it", units({u'a', 0x064E}), units({u'a', 0x064E})},
        {"haraka starting the line", units({0x064E, 0x0628}), units({0x0628, 0x064E})},
        {"non-joiner still breaks the join", units({0x0628, 0x064E, 0x200C, 0x0628}),
         units({0x0628, 0x200C, 0x0628, 0x064E})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(ArabicShaper::ShapeText(c.text)), code_points(c.expected)) << c.name;
}

// Lam and a following alef become one ligature: isolated, or final after a letter that joins it.
TEST(ArabicShaper, LamAlefLigatures)
{
    const std::vector<ShapeCase> cases = {
        {"alef with madda", units({0x0644, 0x0622}), units({0xFEF5})},
        {"alef with hamza above", units({0x0644, 0x0623}), units({0xFEF7})},
        {"alef with hamza below", units({0x0644, 0x0625}), units({0xFEF9})},
        {"final after a joining letter", units({0x0628, 0x0644, 0x0627}), units({0xFEFC, 0xFE91})},
        {"final forms of the other alefs", units({0x0628, 0x0644, 0x0622, u' ', 0x0628, 0x0644, 0x0623, u' ', 0x0628, 0x0644, 0x0625}),
         units({0xFEFA, 0xFE91, u' ', 0xFEF8, 0xFE91, u' ', 0xFEF6, 0xFE91})},
        {"isolated after a right-joining letter", units({0x0648, 0x0644, 0x0627}), units({0xFEFB, 0xFEED})},
        {"the letter after it does not join it", units({0x0644, 0x0627, 0x0628}), units({0x0628, 0xFEFB})},
        {"harakat of both letters follow the ligature", units({0x0644, 0x064E, 0x0627, 0x064B}),
         units({0xFEFB, 0x064E, 0x064B})},
        {"two lams, one ligature", units({0x0644, 0x0644, 0x0627}), units({0xFEFC, 0xFEDF})},
        {"lam before a non-joiner makes none", units({0x0644, 0x200C, 0x0627}), units({0x0627, 0x200C, 0x0644})},
        {"alef before lam makes none", units({0x0627, 0x0644}), units({0x0644, 0xFE8D})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(ArabicShaper::ShapeText(c.text)), code_points(c.expected)) << c.name;
    EXPECT_EQ(code_points(ArabicShaper::ShapeLine(units({0x0644, 0x0627, u'1'}))), code_points(units({u'1', 0xFEFB})));
}

TEST(ArabicShaper, ShapeLineLeavesDigitsAlone)
{
    EXPECT_EQ(code_points(ArabicShaper::ShapeLine(u"2 ب")),
              code_points(units({0x0628, u' ', u'2'})));
}

// Lines are put in visual order by the bidirectional algorithm: a mark stays at the left of the
// word it follows, brackets are mirrored, "…" joins nothing but stays with its word, and a
// left-to-right value keeps its own order beside a right-to-left phrase.
TEST(ArabicShaper, SentencesReadInTheirOrder)
{
    const auto word = [](std::u16string_view w) { return ArabicShaper::ShapeText(w); };
    const std::vector<ShapeCase> cases = {
        {"full stop after its word", u"نشد. لطفاً", word(u"لطفاً") + u" ." + word(u"نشد")},
        {"two sentences", u"تطبيقات. لا يمكن.", u"." + word(u"يمكن") + u" " + word(u"لا") + u" ." + word(u"تطبيقات")},
        {"brackets mirrored", u"کد (اختیاری)", u"(" + word(u"اختیاری") + u") " + word(u"کد")},
        {"ellipsis at the end of its word", u"در حال بررسی…", u"…" + word(u"بررسی") + u" " + word(u"حال") + u" " + word(u"در")},
        {"Latin value after a phrase", u"لیگ: Winter readers", u"Winter readers :" + word(u"لیگ")},
        {"number after a phrase", u"الماس: 12", units({0x0661, 0x0662}) + u" :" + word(u"الماس")},
        {"Latin paragraph with a Persian name", u"Hi سارا!", u"Hi " + word(u"سارا") + u"!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(ArabicShaper::ShapeText(c.text)), code_points(c.expected)) << c.name;
    // The letters are shaped as in the words alone: "…" leaves the last letter in its final form.
    EXPECT_EQ(word(u"بررسی…").substr(0, 2), units({0x2026, 0xFBFD}));
}

// A typed text as shown, with where the caret stands after each of its characters: at the left
// side of a right-to-left letter, at the right side of a left-to-right one.
TEST(ArabicShaper, TypedTextCaretPlaces)
{
    const ShapedLine sara = ArabicShaper::ShapeTyped(u"سارا جان");
    EXPECT_EQ(sara.text, ArabicShaper::ShapeText(u"سارا جان"));
    // Reading order runs from the right end (slot 8) to the left end (slot 0).
    EXPECT_EQ(sara.caret_slots, (std::vector<std::size_t>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // A lam-alef ligature is one shown unit; a caret between its letters stands before it.
    const ShapedLine la = ArabicShaper::ShapeTyped(u"لا");
    EXPECT_EQ(la.text, units({0xFEFB}));
    EXPECT_EQ(la.caret_slots, (std::vector<std::size_t>{1, 1, 0}));
    // Latin inside right-to-left text: the caret moves rightwards through the Latin run.
    const ShapedLine mixed = ArabicShaper::ShapeTyped(u"ب ok");
    EXPECT_EQ(mixed.text, units({u'o', u'k', u' ', 0x0628}));
    EXPECT_EQ(mixed.caret_slots, (std::vector<std::size_t>{4, 3, 2, 1, 2}));
    // Lines are shown one under the other; a caret after a line end starts the next line.
    const ShapedLine two = ArabicShaper::ShapeTyped(u"ب\nب");
    EXPECT_EQ(two.caret_slots, (std::vector<std::size_t>{1, 0, 3, 2}));
    EXPECT_EQ(ArabicShaper::ShapeTyped(u"").caret_slots, std::vector<std::size_t>{0});
}

TEST(ArabicShaper, PresentationFormUsesRawNeighbours)
{
    EXPECT_EQ(ArabicShaper::PresentationForm(0, 0x0628, 0), 0x0628);
    EXPECT_EQ(ArabicShaper::PresentationForm(0x0628, 0x0628, 0), 0xFE90);
    EXPECT_EQ(ArabicShaper::PresentationForm(0, 0x0628, 0x0628), 0xFE91);
    EXPECT_EQ(ArabicShaper::PresentationForm(0x0628, 0x0628, 0x0628), 0xFE92);
    // A right-joining neighbour before the letter does not join it.
    EXPECT_EQ(ArabicShaper::PresentationForm(0x0627, 0x0628, 0), 0x0628);
    // Codes outside the 16-bit range are no keys and never crash the lookup.
    EXPECT_EQ(ArabicShaper::PresentationForm(-1, 0x0628, 0x10000), 0x0628);
    EXPECT_EQ(ArabicShaper::PresentationForm(0x0628, u'a', 0x0628), u'a');
}

// The tables have 82 keys: 41 letters, each under its base letter and its isolated form; 28 of
// the letters join the following letter too.
TEST(ArabicShaper, TablesHaveEightyTwoKeys)
{
    int joins_preceding = 0;
    int joins_following = 0;
    int shaped = 0;
    for (int c = 0; c <= 0xFFFF; ++c) {
        if (ArabicShaper::PresentationForm(0, 0x0628, c) == 0xFE91)
            ++joins_preceding;
        if (ArabicShaper::PresentationForm(c, 0x0628, 0) == 0xFE90)
            ++joins_following;
        if (ArabicShaper::PresentationForm(0x0628, c, 0) != c)
            ++shaped;
    }
    EXPECT_EQ(joins_preceding, 82);
    EXPECT_EQ(joins_following, 56);
    EXPECT_EQ(shaped, 82);
}

TEST(ArabicShaper, ArabicScriptRanges)
{
    for (char16_t c : {0x0600, 0x0621, 0x06FF, 0xFE70, 0xFEFF})
        EXPECT_TRUE(ArabicShaper::IsArabicScript(c)) << static_cast<int>(c);
    for (char16_t c : {0x05FF, 0x0700, 0xFB56, 0xFE6F, 0xFF00, 0x200C})
        EXPECT_FALSE(ArabicShaper::IsArabicScript(c)) << static_cast<int>(c);
}

TEST(ArabicShaper, Utf8TextsInAndOut)
{
    EXPECT_EQ(ArabicShaper::ShapeText(std::string("منوی اصلی")),
              engine::to_utf8(units({0xFBFD, 0xFEE0, 0xFEBB, 0xFE8D, 0x0020, 0x06CC, 0xFEEE, 0xFEE8, 0xFEE3})));
    EXPECT_EQ(ArabicShaper::ShapeText(std::string("\xFF" "2")), "\xEF\xBF\xBD\xD9\xA2");
}

TEST(ArabicShaper, LongLineAndBufferReuse)
{
    std::u16string line(100000, u'\u0628');
    std::u16string out = u"stale content";
    ArabicShaper::ShapeText(line, out);
    ASSERT_EQ(out.size(), line.size());
    EXPECT_EQ(out.front(), 0xFE90);
    EXPECT_EQ(out[1], 0xFE92);
    EXPECT_EQ(out.back(), 0xFE91);
    EXPECT_EQ(ArabicShaper::ShapeText(std::u16string(100000, u'\n')).size(), 100000u - 1);
}

// Shaping a paragraph must be shaping its lines one by one: no letter joins across a line end,
// no run moves to another line, and no line gains or loses units.
TEST(ArabicShaper, ParagraphShapesAsItsLinesAlone)
{
    const std::u16string pool = u"\u0628\u0627\u0644\u0645\u06CC\u0648\u0621\u064E\u200C\uFB56\uFEDD\uFEE0"
                                u"\u06F1ab 12.\xD83D\xDE00";
    engine::Random random(7);
    const auto line = [&] {
        std::u16string s;
        const int n = random.range(1, 12);
        for (int i = 0; i < n; ++i)
            s.push_back(pool[static_cast<std::size_t>(random.range(0, static_cast<int>(pool.size())))]);
        return s;
    };
    for (int round = 0; round < 500; ++round) {
        const std::u16string a = line();
        const std::u16string b = line();
        const std::u16string first = ArabicShaper::ShapeText(a);
        const std::u16string second = ArabicShaper::ShapeText(b);
        ASSERT_LE(first.size(), a.size()) << code_points(a);
        ASSERT_EQ(code_points(ArabicShaper::ShapeText(a + u"\n" + b)), code_points(first + u"\n" + second))
            << code_points(a) << " / " << code_points(b);
        ASSERT_EQ(ArabicShaper::ShapeText(a + u"\r\n" + b), first + u"\n" + second);
    }
}

} // namespace
