#include <gtest/gtest.h>

#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "engine/ui/text.h"
#include "support/text_lines.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class TextDirectionTest : public UiTest {
protected:
    const FontChain& chain() { return eng().module<FontLibrary>().chain("DejaVuSans", 20); }
    // Words of letters of one shape (beh, teh, theh; jeem, hah, khah), so that they are equally
    // wide: a width that holds two of them with their space, not three.
    int two_words() { return layout_text(chain(), u"ججج ججج", 0).width + 2; }
};

// The visual line "ثثث تتت ببب" reads ببب, تتت, ثثث: a right-to-left paragraph keeps those first
// words on its first line in every mode that wraps it.
TEST_F(TextDirectionTest, RightToLeftWrapKeepsTheFirstWordsOnTheFirstLine)
{
    ASSERT_GT(layout_text(chain(), u"ببب ببب ببب", 0).width, two_words());
    struct Case {
        WrapFrom from;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{WrapFrom::Left, {"ثثث تتت", "ببب"}}, Case{WrapFrom::Right, {"تتت ببب", "ثثث"}},
                          Case{WrapFrom::ByScript, {"تتت ببب", "ثثث"}}}) {
        TextLayout l = layout_text(chain(), u"ثثث تتت ببب", two_words(), 1, c.from);
        EXPECT_EQ(lines_of(l), c.lines);
    }
    // Latin text reads from the left whatever the mode; so does a paragraph mostly Latin when the
    // label is left to right.
    for (WrapFrom from : {WrapFrom::Right, WrapFrom::ByScript})
        EXPECT_EQ(lines_of(layout_text(chain(), u"AAA BBB CCC", layout_text(chain(), u"WWW WWW", 0).width + 2, 1, from)),
                  (std::vector<std::string>{"AAA BBB", "CCC"}));
    EXPECT_EQ(lines_of(layout_text(chain(), u"Hello my ببب", layout_text(chain(), u"Hello my", 0).width + 2, 1,
                                   WrapFrom::ByScript)),
              (std::vector<std::string>{"Hello my", "ببب"}));
}

// A left-to-right run inside a right-to-left paragraph reads from its own left end.
TEST_F(TextDirectionTest, LeftToRightRunsKeepTheirOrderWhenWrapped)
{
    // Visual "Winter readers :ببب" reads ببب, ":", "Winter", "readers".
    const int width = layout_text(chain(), u"Winter :ببب", 0).width + 2;
    TextLayout l = layout_text(chain(), u"Winter readers :ببب", width, 1, WrapFrom::Right);
    EXPECT_EQ(lines_of(l), (std::vector<std::string>{"Winter :ببب", "readers"}));
}

TEST_F(TextDirectionTest, RightToLeftWrapsEachGivenLineOnItsOwnAndCutsLongWordsFromTheRight)
{
    TextLayout l = layout_text(chain(), u"ثثث تتت ببب\nخخخ ححح", two_words(), 1, WrapFrom::Right);
    EXPECT_EQ(lines_of(l), (std::vector<std::string>{"تتت ببب", "ثثث", "خخخ ححح"}));

    // A word wider than the line keeps its right end (where it starts reading) on top.
    int narrow = layout_text(chain(), u"ججج", 0).width + 1;
    TextLayout cut = layout_text(chain(), u"بتثجحخ", narrow, 1, WrapFrom::Right);
    ASSERT_GE(cut.lines.size(), 2u);
    EXPECT_EQ(line_text(cut.lines.back()).substr(0, 2), "ب");
    const std::string top = line_text(cut.lines.front());
    EXPECT_EQ(top.substr(top.size() - 2), "خ");
}

TEST_F(TextDirectionTest, LabelModesWrapFromTheRightOrTakeTheLinesAsGiven)
{
    Text& t = make_at("Label", {0, 0, 10, 100}).add_component<Text>();
    t.set_font("DejaVuSans");
    t.set_font_size(20);
    t.transform().set_size_delta({static_cast<float>(two_words()), 100});
    t.set_text(u"ثثث تتت ببب\nججج ححح");

    // Right to left, and left to right too: shaped text handed to a left-to-right label still
    // keeps its first words on its first line.
    for (TextDirection d : {TextDirection::RightToLeft, TextDirection::LeftToRight}) {
        t.set_direction(d);
        EXPECT_EQ(lines_of(t.block(1).layout), (std::vector<std::string>{"تتت ببب", "ثثث", "ججج ححح"}));
    }

    // Lines the Persian shaper already cut are never cut again, however narrow the label.
    t.set_direction(TextDirection::RightToLeftAsGiven);
    t.transform().set_size_delta({30, 100});
    EXPECT_EQ(lines_of(t.block(1).layout), (std::vector<std::string>{"ثثث تتت ببب", "ججج ححح"}));
    EXPECT_NEAR(t.preferred_size().y, static_cast<float>(2 * t.block(1).layout.line_height), 0.5f);
}

TEST_F(TextDirectionTest, ChangingTheDirectionMakesNewGlyphs)
{
    Text& t = make_at("Label", {0, 0, 60, 100}).add_component<Text>();
    t.set_text(u"CCC BBB AAA");
    auto v = t.version();
    t.set_direction(TextDirection::RightToLeft);
    EXPECT_NE(t.version(), v);
    v = t.version();
    t.set_direction(TextDirection::RightToLeft);
    EXPECT_EQ(t.version(), v);
}

TEST_F(TextDirectionTest, CaretStandsAfterTheCharactersBeforeIt)
{
    Text& t = make_at("Label", {0, 0, 200, 100}).add_component<Text>();
    t.set_font("DejaVuSans");
    t.set_font_size(20);
    t.set_text(u"ab\ncd");
    int ab = layout_text(chain(), u"ab", 0).width, c = layout_text(chain(), u"c", 0).width;
    struct Case {
        TextAnchor align;
        std::size_t index;
        float x;    // from the rect's left edge
        int line;   // from the top
    };
    float centre = 100 - static_cast<float>(ab) / 2; // both lines are about as wide
    for (Case k : {Case{TextAnchor::UpperLeft, 0, 0, 0}, Case{TextAnchor::UpperLeft, 2, static_cast<float>(ab), 0},
                   Case{TextAnchor::UpperLeft, 3, 0, 1}, Case{TextAnchor::UpperLeft, 4, static_cast<float>(c), 1},
                   Case{TextAnchor::MiddleCenter, 2, centre + static_cast<float>(ab), 0}}) {
        t.set_alignment(k.align);
        Rect r = t.caret_rect(k.index);
        TextBlock b = t.block(1);
        float top = b.box.y + b.box.height - static_cast<float>(b.top);
        EXPECT_NEAR(r.x, k.x, 2.5f) << k.index;
        EXPECT_NEAR(r.y + r.height, top - static_cast<float>(k.line * b.layout.line_height), 0.5f) << k.index;
    }
}

// In shaped right-to-left text the caret's index is a slot of the text as drawn: slot 0 is the
// left end, the text's length the right end, whatever the direction.
TEST_F(TextDirectionTest, CaretSlotsOfRightToLeftText)
{
    Text& t = make_at("Label", {0, 0, 200, 100}).add_component<Text>();
    t.set_font("DejaVuSans");
    t.set_font_size(20);
    t.set_alignment(TextAnchor::UpperRight);
    t.set_direction(TextDirection::RightToLeft);
    t.set_text(u"\uFEE6\uFEE4\uFE8E\uFEB3"); // "سامن" as drawn
    const float width = static_cast<float>(layout_text(chain(), t.text(), 0).width);
    const float two = static_cast<float>(layout_text(chain(), u"\uFEE6\uFEE4", 0).width);
    EXPECT_NEAR(t.caret_rect(0).x, 200 - width, 2.5f);
    EXPECT_NEAR(t.caret_rect(2).x, 200 - width + two, 2.5f);
    EXPECT_NEAR(t.caret_rect(4).x, 200, 2.5f);
}

} // namespace
