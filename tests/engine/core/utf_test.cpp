/*
 * Checks conversion between UTF-8 and UTF-16 with a table of cases for each direction, a round
 * trip over all scalar values, and appending to a filled buffer. Ill-formed input is not an error:
 * the broken part becomes U+FFFD and the text around it is kept.
 */
#include "engine/core/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::to_utf16;
using engine::to_utf8;

// One direction takes utf8 as input and the other utf16, with the remaining field as the expected
// result.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Ill-formed input loses only its broken bytes: one U+FFFD per maximal ill-formed subpart.
TEST(Utf, DecodesUtf8AndReplacesEachIllFormedPart)
{
    // E2 82 begins a valid sequence, so the pair gives one U+FFFD; 80 can't follow E0, so E0 80 AF
    // gives three. Some literals are split because a hex escape would swallow a following letter
    // such as b.
    const std::vector<Utf8Case> cases = {
        {"empty", "", u""},
        {"ascii", "Main Menu", u"Main Menu"},
        {"persian", "\xD9\x85\xD9\x86\xD9\x88\xDB\x8C", u"\u0645\u0646\u0648\u06CC"},
        {"three bytes", "\xEF\xBB\xBB", u"\uFEFB"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"lead at end", "a\xD9", u"a\uFFFD"},
        {"truncated three bytes then ascii", "\xE2\x82x", u"\uFFFDx"},
        {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "a", u"\uFFFDa"},
        {"truncated four bytes before valid", "\xF0\x9F\x98\xD9\x85", u"\uFFFD\u0645"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_utf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf, EncodesUtf16AndReplacesUnpairedSurrogates)
{
    const std::vector<Utf8Case> cases = {
        {"empty", "", u""},
        {"mixed widths", "a\xC3\xA9\xEF\xBB\xBB\xF0\x9F\x98\x80", u"a\u00E9\uFEFB\U0001F600"},
        {"lone high", "\xEF\xBF\xBD" "a", std::u16string{0xD83D, u'a'}},
        {"lone high at end", "a\xEF\xBF\xBD", std::u16string{u'a', 0xD83D}},
        {"lone low", "\xEF\xBF\xBD", std::u16string{0xDE00}},
        {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", std::u16string{0xDE00, 0xD83D}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_utf8(c.utf16), c.utf8) << c.name;
}

// Every code point, including the edges of each encoding length, survives both directions.
TEST(Utf, RoundTripsEveryScalarValue)
{
    std::u16string all;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values and would come back as U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (cp < 0x10000) {
            all.push_back(static_cast<char16_t>(cp));
        } else {
            // For U+1F600 the offset is F600: its upper bits give D800 + 3D = D83D and its low ten
            // bits DC00 + 200 = DE00.
            all.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    EXPECT_EQ(to_utf16(to_utf8(all)), all);
}

TEST(Utf, AppendsToExistingBuffers)
{
    std::u16string wide = u"x";
    engine::append_utf16("y", wide);
    EXPECT_EQ(wide, u"xy");
    std::string narrow = "x";
    engine::append_utf8(u"y", narrow);
    EXPECT_EQ(narrow, "xy");
}

} // namespace
