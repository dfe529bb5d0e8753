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
    // A width that holds two of the three-letter words with their space, not three.
    int two_words() { return layout_text(chain(), u"WWW WWW", 0).width + 2; }
};

// The visual line "CCC BBB AAA" reads AAA, BBB, CCC in a right-to-left language.
TEST_F(TextDirectionTest, RightToLeftWrapKeepsTheFirstWordsOnTheFirstLine)
{
    struct Case {
        WrapFrom from;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{WrapFrom::Left, {"CCC BBB", "AAA"}}, Case{WrapFrom::Right, {"BBB AAA", "CCC"}}}) {
        TextLayout l = layout_text(chain(), u"CCC BBB AAA", two_words(), 1, c.from);
        EXPECT_EQ(lines_of(l), c.lines);
    }
}

TEST_F(TextDirectionTest, RightToLeftWrapsEachGivenLineOnItsOwnAndCutsLongWordsFromTheRight)
{
    TextLayout l = layout_text(chain(), u"DDD CCC BBB\nFFF EEE", two_words(), 1, WrapFrom::Right);
    EXPECT_EQ(lines_of(l), (std::vector<std::string>{"CCC BBB", "DDD", "FFF EEE"}));

    // A word wider than the line keeps its right end (where it starts reading) on top.
    int narrow = layout_text(chain(), u"WWW", 0).width + 1;
    TextLayout cut = layout_text(chain(), u"ABCDEF", narrow, 1, WrapFrom::Right);
    ASSERT_GE(cut.lines.size(), 2u);
    EXPECT_EQ(line_text(cut.lines.back()).front(), 'A');
    EXPECT_EQ(line_text(cut.lines.front()).back(), 'F');
}

TEST_F(TextDirectionTest, LabelModesWrapFromTheRightOrTakeTheLinesAsGiven)
{
    Text& t = make_at("Label", {0, 0, 10, 100}).add_component<Text>();
    t.set_font("DejaVuSans");
    t.set_font_size(20);
    t.transform().set_size_delta({static_cast<float>(two_words()), 100});
    t.set_text(u"CCC BBB AAA\nEEE DDD");

    t.set_direction(TextDirection::RightToLeft);
    EXPECT_EQ(lines_of(t.block(1).layout), (std::vector<std::string>{"BBB AAA", "CCC", "EEE DDD"}));

    // Lines the Persian shaper already cut are never cut again, however narrow the label.
    t.set_direction(TextDirection::RightToLeftAsGiven);
    t.transform().set_size_delta({30, 100});
    EXPECT_EQ(lines_of(t.block(1).layout), (std::vector<std::string>{"CCC BBB AAA", "EEE DDD"}));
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
    // Right to left, the caret stands at the left end of the last line, where reading ends.
    t.set_alignment(TextAnchor::UpperRight);
    t.set_direction(TextDirection::RightToLeft);
    EXPECT_NEAR(t.caret_rect(0).x, 200 - static_cast<float>(layout_text(chain(), u"cd", 0).width), 2.5f);
}

} // namespace
