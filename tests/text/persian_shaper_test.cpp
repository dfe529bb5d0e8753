#include "text/persian_shaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/utf.h"
#include "support/code_points.h"

namespace {

struct FixCase {
    const char* name;
    std::u16string text;
    int width;
    std::u16string expected;
};

// "بسته" and "اول" as shaped words.
const std::u16string kBaste = units({0xFEEA, 0xFE98, 0xFEB4, 0xFE91});
const std::u16string kAval = units({0x0644, 0xFEED, 0xFE8D});
const std::u16string kMenuyeh = units({0x06CC, 0xFEEE, 0xFEE8, 0xFEE3});
const std::u16string kAsli = units({0xFEF0, 0xFEE0, 0xFEBB, 0xFE8D});

TEST(PersianShaper, FixesTexts)
{
    const std::vector<FixCase> cases = {
        {"two words", u"منوی اصلی", 100, u" " + kAsli + u" " + kMenuyeh + u" "},
        {"width 0: a word per line", u"منوی اصلی", 0, u"\n" + kMenuyeh + u"\n" + kAsli + u"\n"},
        {"negative width as 0", u"منوی اصلی", -7, u"\n" + kMenuyeh + u"\n" + kAsli + u"\n"},
        {"wrapped at 12", u"خطا در بروزرسانی امتیازات", 12,
         units({0x0631, 0x062F, 0x0020, 0xFE8E, 0xFEC4, 0xFEA7, 0x0020, u'\n',
                0xFEF0, 0xFEE7, 0xFE8E, 0xFEB3, 0x0631, 0x0632, 0xFEED, 0xFEAE, 0xFE91, u'\n',
                0x0020, 0x062A, 0xFE8D, 0x0632, 0xFE8E, 0xFEF4, 0xFE98, 0xFEE3, 0xFE8D})},
        {"word as long as the width", u"بسته", 4, kBaste + u"\n"},
        {"word one shorter than the width", u"بسته", 5, kBaste + u" \n"},
        {"number keeps ASCII digits in reading order", u"2000 تومان", 100,
         units({0x0020, 0x0646, 0xFE8E, 0xFEE3, 0xFEEE, 0xFE97, 0x0020, u'2', u'0', u'0', u'0', 0x0020})},
        {"Latin words keep their order", u"Main Menu", 100, u" Main Menu "},
        {"lam alef ligature", units({0x0644, 0x0627}), 100, units({0x0020, 0xFEFB, 0x0020})},
        {"lam after waw unjoined", u"بسته اول", 100, u" " + kAval + u" " + kBaste + u" "},
        {"word with Arabic kaf", units({0x0643, 0x062A, 0x0628}), 100,
         units({0x0020, 0xFE90, 0xFE98, 0xFEDB, 0x0020})},
        {"full stop between two letters", u"ه.ش", 100, units({0x0020, 0x0634, 0x002E, 0x0647, 0x0020})},
        {"Arabic comma after word one", u"بسته، اول", 100, u" " + kAval + u" \u060C" + kBaste + u" "},
        {"LF between phrases", u"Main Menu\nبسته اول", 100, u"Main Menu \n " + kAval + u" " + kBaste + u" "},
        {"backslash n inside a word is text", u"a\\nb c", 100, u" a\\nb c "},
        {"backslash n between blanks breaks", u"a \\n b", 100, u"a \n b "},
        {"empty text, width 2", u"", 2, u"  "},
        {"empty text, width 9", u"", 9, u"  "},
        {"empty text, width 1", u"", 1, u" \n"},
        {"empty text, width 0", u"", 0, u"\n\n"},
        {"empty text, negative width", u"", INT_MIN, u"\n\n"},
        {"only newlines", u"\n\n", 10, u" \n \n  "},
        {"only separators", u"...", 100, u" ... "},
        {"lam alef before a digit", u"لا1", 100, units({0x0020, u'1', 0xFEFB, 0x0020})},
        {"surrogate pair kept whole", units({u'x', 0xD83D, 0xDE00, u' ', 0x0628}), 100,
         units({0x0020, 0x0628, 0x0020, 0xD83D, 0xDE00, u'x', 0x0020})},
        {"unpaired surrogate passes through", units({0xDC00}), 100, units({0x0020, 0xDC00, 0x0020})},
        {"huge width", u"منوی اصلی", INT_MAX, u" " + kAsli + u" " + kMenuyeh + u" "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(PersianShaper::Fix(c.text, c.width)), code_points(c.expected)) << c.name;
}

// Hamza joins on neither side, so the letter before it takes the form it has at a word's end
// (final yeh here), not a medial form reaching towards the hamza.
TEST(PersianShaper, LetterBeforeHamzaDoesNotJoinIt)
{
    EXPECT_EQ(code_points(PersianShaper::Fix(u"شیء", 100)),
              code_points(units({0x0020, 0xFE80, 0xFEF0, 0xFEB7, 0x0020})));
    // Between two dual-joining letters the hamza leaves both unjoined.
    EXPECT_EQ(code_points(PersianShaper::Fix(u"بءب", 100)),
              code_points(units({0x0020, 0x0628, 0xFE80, 0x0628, 0x0020})));
}

// CR LF and lone CR are line breaks like LF, so the word before them is still shaped.
TEST(PersianShaper, CarriageReturnsBreakLikeLineFeeds)
{
    const std::u16string expected = PersianShaper::Fix(u"بسته\nاول", 100);
    EXPECT_EQ(code_points(PersianShaper::Fix(u"بسته\r\nاول", 100)), code_points(expected));
    EXPECT_EQ(code_points(PersianShaper::Fix(u"بسته\rاول", 100)), code_points(expected));
    EXPECT_EQ(code_points(expected), code_points(kBaste + u" \n " + kAval + u" "));
}

// Inside a shaped word a non-joiner only stops the letters around it joining and harakat are
// looked through; each haraka follows its letter in visual order.
TEST(PersianShaper, NonJoinersAndHarakatInsideWords)
{
    const std::vector<FixCase> cases = {
        {"non-joiner between two letters", units({0x0628, 0x200C, 0x0628}), 100,
         units({u' ', 0x0628, 0x200C, 0x0628, u' '})},
        {"non-joiner after a joined pair", units({0x0628, 0x0628, 0x200C, 0x0628, 0x0628}), 100,
         units({u' ', 0xFE90, 0xFE91, 0x200C, 0xFE90, 0xFE91, u' '})},
        {"non-joiner starting a word", units({0x200C, 0x0628, 0x0628}), 100,
         units({u' ', 0xFE90, 0xFE91, 0x200C, u' '})},
        {"letters join across a haraka", units({0x0628, 0x064E, 0x0628}), 100,
         units({u' ', 0xFE90, 0xFE91, 0x064E, u' '})},
        {"several harakat keep their order", units({0x0628, 0x0651, 0x064E, 0x0628}), 100,
         units({u' ', 0xFE90, 0xFE91, 0x0651, 0x064E, u' '})},
        {"letter and haraka alone", units({0x0628, 0x064E}), 100, units({u' ', 0x0628, 0x064E, u' '})},
        {"haraka between lam and alef", units({0x0644, 0x064E, 0x0627}), 100, units({u' ', 0xFEFB, 0x064E, u' '})},
        {"ligature after a joining letter", units({0x0628, 0x0644, 0x064E, 0x0627, 0x064B}), 100,
         units({u' ', 0xFEFC, 0x064E, 0x064B, 0xFE91, u' '})},
        {"haraka starting a word stays with the blank before it", units({0x064E, 0x0628, 0x0628}), 100,
         units({u' ', 0xFE90, 0xFE91, u' ', 0x064E})},
        {"hamza still joins on neither side", units({0x0628, 0x0621, 0x064E, 0x0628}), 100,
         units({u' ', 0x0628, 0xFE80, 0x064E, 0x0628, u' '})},
        {"Latin letter before a letter", units({u'a', 0x200C, 0x0628}), 100,
         units({u' ', 0x0628, u'a', 0x200C, u' '})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(PersianShaper::Fix(c.text, c.width)), code_points(c.expected)) << c.name;
}

// A word exactly as long as the width fills its line without the blank after it, and no empty
// line is put before it; a longer word still stands alone on its own line.
TEST(PersianShaper, WordAsLongAsTheWidthFitsItsLine)
{
    const std::u16string ketabha = units({0xFE8E, 0xFEEB, 0x200C, 0x0628, 0xFE8E, 0xFE98, 0xFEDB});
    const std::vector<FixCase> cases = {
        {"word with a non-joiner", u"کتاب\u200Cها", 7, ketabha + u"\n"},
        {"vowelled word", u"كَتَبَ", 6, units({0xFE90, 0x064E, 0xFE98, 0x064E, 0xFEDB, 0x064E, u'\n'})},
        {"after a forced break", u"اول\nبسته", 4, kAval + u" \n" + kBaste + u"\n"},
        {"second word of a paragraph", u"اول بسته", 4, kAval + u" \n" + kBaste + u"\n"},
        {"one unit wider than the width", u"بسته", 3, u"\n" + kBaste + u"\n"},
        {"single letter, width 1", u"ب", 1, u"\u0628\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(PersianShaper::Fix(c.text, c.width)), code_points(c.expected)) << c.name;
}

// Each line is put in visual order by the bidirectional algorithm once it is cut: punctuation
// stays at the left of the word it follows, brackets are mirrored, "…" stays with its word and
// leaves its letters shaped, and Latin names and numbers keep their own order.
TEST(PersianShaper, SentencesReadInTheirOrder)
{
    // A word as the shaper writes it alone, without the blanks at its ends.
    const auto word = [](std::u16string_view w) {
        const std::u16string s = PersianShaper::Fix(w, 100);
        return s.substr(1, s.size() - 2);
    };
    const std::vector<FixCase> cases = {
        {"full stop and exclamation mark", u"سلام. پرنده!", 100, u" !" + word(u"پرنده") + u" ." + word(u"سلام") + u" "},
        {"brackets mirrored", u"کد معرف (اختیاری)", 100,
         u" (" + word(u"اختیاری") + u") " + word(u"معرف") + u" " + word(u"کد") + u" "},
        {"ellipsis", u"در حال بررسی…", 100, u" …" + word(u"بررسی") + u" " + word(u"حال") + u" " + word(u"در") + u" "},
        {"Latin name after a phrase", u"لیگ: Winter readers", 100, u" Winter readers :" + word(u"لیگ") + u" "},
        {"mark stays on its line", u"ممنون! کتاب", 8, u"!" + word(u"ممنون") + u" \n " + word(u"کتاب")},
        {"first words on the first line", u"دوباره تلاش کن", 12,
         word(u"تلاش") + u" " + word(u"دوباره") + u" \n " + word(u"کن")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_points(PersianShaper::Fix(c.text, c.width)), code_points(c.expected)) << c.name;
    // The letters before "…" are shaped: the final yeh of the word, then seen after a reh.
    EXPECT_EQ(word(u"بررسی…").substr(0, 3), units({0x2026, 0xFEF0, 0xFEB3}));
    // A lone mark never starts a line, even when it does not fit beside its word.
    EXPECT_EQ(code_points(PersianShaper::Fix(u"کتاب !", 5)), code_points(u"! " + word(u"کتاب") + u" \n"));
}

TEST(PersianShaper, LetterRows)
{
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u0627'), 0);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u06A9'), 21);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u0621'), 33);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\uFEF9'), 39);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u0686'), 43);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u0629'), 34);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u0643'), 44);
    EXPECT_EQ(PersianShaper::LetterIndex(u'\u0649'), 45);
    for (char16_t c : {0x064E, 0x200C, 0xFEFC, 0x0030, 0x0061})
        EXPECT_EQ(PersianShaper::LetterIndex(c), -1) << static_cast<int>(c);

    std::vector<int> right_join_only;
    for (int c = 0; c <= 0xFFFF; ++c) {
        if (PersianShaper::IsRightJoinOnly(static_cast<char16_t>(c)))
            right_join_only.push_back(PersianShaper::LetterIndex(static_cast<char16_t>(c)));
    }
    std::sort(right_join_only.begin(), right_join_only.end());
    EXPECT_EQ(right_join_only, (std::vector<int>{0, 7, 8, 9, 10, 26, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39, 42, 45}));

    EXPECT_TRUE(PersianShaper::IsShapable(u""));
    EXPECT_TRUE(PersianShaper::IsShapable(u"بسته"));
    EXPECT_FALSE(PersianShaper::IsShapable(u"بسته1"));
    EXPECT_TRUE(PersianShaper::IsShapable(u"کتاب\u200Cها"));
    EXPECT_TRUE(PersianShaper::IsShapable(u"كَتَبَ"));
    EXPECT_FALSE(PersianShaper::IsShapable(u"a\u200Cب"));
}

TEST(PersianShaper, Utf8TextsInAndOut)
{
    EXPECT_EQ(PersianShaper::Fix(std::string("منوی اصلی"), 100),
              engine::to_utf8(u" " + kAsli + u" " + kMenuyeh + u" "));
    EXPECT_EQ(PersianShaper::Fix(std::string("\xFF"), 100), " \xEF\xBF\xBD ");
}

TEST(PersianShaper, LongInputs)
{
    std::u16string words;
    for (int i = 0; i < 20000; ++i)
        words += u"بسته ";
    ASSERT_EQ(words.size(), 100000u);
    for (int width : {INT_MIN, 0, 30, INT_MAX}) {
        const std::u16string out = PersianShaper::Fix(words, width);
        EXPECT_EQ(std::count(out.begin(), out.end(), u'\uFE91'), 20000) << width;
    }
    const std::u16string one_word(100000, u'\u0628');
    const std::u16string out = PersianShaper::Fix(one_word, 40);
    ASSERT_EQ(out.size(), 100000u + 2);
    EXPECT_EQ(out.substr(0, 3), units({u'\n', 0xFE90, 0xFE92}));
    EXPECT_EQ(out.substr(out.size() - 2), units({0xFE91, u'\n'}));
    EXPECT_EQ(PersianShaper::Fix(std::u16string(100000, u'\n'), 10).size(), 200002u);
}

// Wrapping only moves line ends: whatever the width, no word is lost or doubled, and a line is
// longer than the width only when it is one piece that cannot be broken.
TEST(PersianShaper, WrappingKeepsEveryWordAndRespectsTheWidth)
{
    const std::vector<std::u16string> pool = {
        u"بسته", u"اول", u"منوی", u"اصلی", u"لا", u"خطا", u"2000", u"Main", u"شیء", u"ب",
        u"\n", u".", u"،", u"بروزرسانی", u"امتیازات", u"(x)", u"a\\nb", u"\u200Cمی"};
    engine::Random random(11);
    const auto non_blank = [](std::u16string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\n'; }), s.end());
        std::sort(s.begin(), s.end());
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int n = random.range(0, 15);
        for (int i = 0; i < n; ++i) {
            if (i > 0 && random.range(0, 3) > 0)
                text += u' ';
            text += pool[static_cast<std::size_t>(random.range(0, static_cast<int>(pool.size())))];
        }
        const std::u16string unwrapped = non_blank(PersianShaper::Fix(text, INT_MAX));
        for (int width = -1; width <= 30; ++width) {
            const std::u16string out = PersianShaper::Fix(text, width);
            ASSERT_EQ(non_blank(out), unwrapped) << code_points(text) << " width " << width;
            std::size_t begin = 0;
            while (begin <= out.size()) {
                std::size_t end = out.find(u'\n', begin);
                if (end == std::u16string::npos)
                    end = out.size();
                const std::u16string_view line(out.data() + begin, end - begin);
                if (static_cast<long long>(line.size()) > width) {
                    // Lone marks stay with the word before them; without them, the line fits
                    // or is one piece that cannot be broken.
                    std::size_t words = 0;
                    std::size_t marks = 0;
                    for (std::size_t p = 0; p <= line.size();) {
                        std::size_t q = line.find(u' ', p);
                        if (q == std::u16string_view::npos)
                            q = line.size();
                        const std::u16string_view piece = line.substr(p, q - p);
                        const bool only_marks = !piece.empty() && piece.find_first_not_of(u".،") == std::u16string_view::npos;
                        marks += only_marks ? piece.size() + 1 : 0;
                        words += !piece.empty() && !only_marks;
                        p = q + 1;
                    }
                    if (marks == 0) {
                        ASSERT_EQ(line.find(u' '), std::u16string_view::npos)
                            << code_points(text) << " width " << width << " line " << code_points(line);
                    } else if (words > 1) {
                        ASSERT_LE(static_cast<long long>(line.size() - marks), width)
                            << code_points(text) << " width " << width << " line " << code_points(line);
                    }
                }
                begin = end + 1;
            }
        }
    }
}

} // namespace
