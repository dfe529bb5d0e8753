/*
 * Checks that a right-to-left label breaks already shaped text into lines in reading order, and
 * that text cut beforehand by PersianShaper keeps exactly its own line breaks.
 */
#include <gtest/gtest.h>

#include "engine/core/utf.h"
#include "engine/render/text_layout.h"
#include "engine/ui/text.h"
#include "support/text_lines.h"
#include "support/ui_fixture.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

using namespace engine;

namespace {

class ShapedLabelTest : public UiTest {
protected:
    Text& label(float width)
    {
        Text& t = make_at("Label", {0, 0, width, 100}).add_component<Text>();
        t.set_font("NotoNaskhArabic");
        t.set_font_size(24);
        return t;
    }
};

// Three Persian words: "ketab" (book), "khub" (good), "ast" (is), in reading order.
const std::u16string kWords = u"\u06A9\u062A\u0627\u0628 \u062E\u0648\u0628 \u0627\u0633\u062A";

TEST_F(ShapedLabelTest, AWrappedShapedLineKeepsItsFirstWordOnTop)
{
    // Shaping leaves the line in visual order, so the last word read stands first in the string; a
    // wrap filling lines from the front would put it on top.
    std::u16string shaped = ArabicShaper::ShapeText(kWords);
    // Spaces stop joining, so a word shaped alone equals its part of the shaped line: units 0-3,
    // 5-7 and 9-11 are the three words.
    std::u16string first_word = ArabicShaper::ShapeText(kWords.substr(0, 4));
    std::u16string last_word = ArabicShaper::ShapeText(kWords.substr(9));
    Text& t = label(1000);
    t.set_direction(TextDirection::RightToLeft);
    t.set_text(shaped);
    // Narrow enough for one word a line.
    int widest = 0;
    for (std::u16string w : {first_word, last_word, ArabicShaper::ShapeText(kWords.substr(5, 3))})
        widest = std::max(widest, layout_text(*t.block(1).chain, w, 0).width);
    // The widest word fits with 4 to spare, while two words and their space should not.
    t.transform().set_size_delta({static_cast<float>(widest + 4), 100});
    TextLayout l = t.block(1).layout;
    // Fatal, because front() and back() below need a non-empty list.
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(to_utf16(line_text(l.lines.front())), first_word) << "the first word read is on the first line";
    EXPECT_EQ(to_utf16(line_text(l.lines.back())), last_word);
}

TEST_F(ShapedLabelTest, LinesThePersianShaperCutAreShownAsGiven)
{
    std::u16string fixed = PersianShaper::Fix(kWords, 9);
    ASSERT_NE(fixed.find(u'\n'), std::u16string::npos) << "the shaper cut the text";
    Text& t = label(40); // far narrower than a line
    t.set_direction(TextDirection::RightToLeftAsGiven);
    t.set_text(fixed);
    TextLayout l = t.block(1).layout;
    std::u16string shown;
    for (const TextLine& line : l.lines) {
        // Breaks are put back only between lines, so an added wrap would show as an extra one.
        if (!shown.empty())
            shown += u'\n';
        shown += to_utf16(line_text(line));
    }
    EXPECT_EQ(shown, fixed);
}

} // namespace
