#include <gtest/gtest.h>

#include "engine/core/utf.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"
#include "text/arabic_shaper.h"
#include "text/typed_text.h"

using namespace engine;

namespace {

class TypedTextTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        eng().set_screen_size({400, 100});
        field = &make_input_field(canvas_object(), "Field", u"");
        RectTransform& t = field->object().transform();
        t.set_anchors({0, 0}, {0, 0});
        t.set_pivot({0, 0});
        t.set_size_delta({400, 60});
        field->text_component->set_font("NotoNaskhArabic");
        field->caret_blink_rate = 0;
        show_typed_by_script(*field);
        frames(1);
        field->activate();
        frames(1);
    }
    void key(Key k)
    {
        eng().input().press_key(k);
        frames(2);
    }
    void type(std::string s)
    {
        eng().input().type_text(std::move(s));
        frames(2);
    }
    const std::u16string& shown() { return field->text_component->text(); }
    // Where the caret stands from the left end of what the label shows.
    float caret_from_shown_left()
    {
        const Text& label = *field->text_component;
        const float left = screen_rect(label.object()).x + label.caret_rect(0).x - label.transform().rect().x;
        return screen_rect(field->caret->object()).x + field->caret_width / 2 - left;
    }
    float width_of(std::u16string_view s)
    {
        const Text& label = *field->text_component;
        return static_cast<float>(layout_text(*label.block(1).chain, s, 0).width);
    }
    InputField* field = nullptr;
};

// Persian typed while the interface is in any language shows shaped, in visual order.
TEST_F(TypedTextTest, PersianShowsShapedAndLatinAsTyped)
{
    type("سلام دوست");
    EXPECT_EQ(field->text(), u"سلام دوست");
    EXPECT_EQ(shown(), ArabicShaper::ShapeText(u"سلام دوست"));
    field->set_text(u"hello 12");
    frames(1);
    EXPECT_EQ(shown(), u"hello 12");
}

// The caret of a right-to-left text stands at its place in it: typing at the caret after moving
// it left puts the letter there, and the caret is drawn just left of it.
TEST_F(TypedTextTest, CaretStandsAtItsPlaceInRightToLeftText)
{
    type("سارا جان");
    // At the end of the text: the left end of what is shown.
    EXPECT_NEAR(caret_from_shown_left(), 0, 2.5f);
    key(Key::Left);
    key(Key::Left);
    // Before "ان": the two letters stand left of the caret.
    const std::u16string an = ArabicShaper::ShapeText(u"سارا جان").substr(0, 2);
    EXPECT_NEAR(caret_from_shown_left(), width_of(an), 2.5f);
    type("ب");
    EXPECT_EQ(field->text(), u"سارا جبان");
    EXPECT_EQ(shown(), ArabicShaper::ShapeText(u"سارا جبان"));
    // After the new beh: the shown text left of the caret is "ان" as shaped now.
    const std::u16string now = ArabicShaper::ShapeText(u"سارا جبان").substr(0, 2);
    EXPECT_NEAR(caret_from_shown_left(), width_of(now), 2.5f);
    // At the start: the right end.
    field->set_caret_position(0);
    frames(1);
    EXPECT_NEAR(caret_from_shown_left(), width_of(shown()), 2.5f);
}

} // namespace
