/*
 * Checks the ready-made screen pieces, such as buttons with labels, scroll lists, input fields and
 * panels, as a player would meet them. Tests build a piece under the canvas, place it by its
 * screen rectangle, run frames, and then tap, scroll or read back rectangles and captured pixels.
 * Two tests copy pieces with instantiate and check that a copy refers to its own parts and drops
 * callbacks that hold on to something outside it. The screen is 200 x 300 throughout, which many
 * of the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/utf.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/placement.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/screen_kit.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class ScreenKitTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        eng().set_screen_size({200, 300});
    }
    // Places an object by its screen rect on the canvas.
    static void place(Object& o, Rect r)
    {
        // With both anchors and the pivot at the bottom left, the anchored position is the
        // rectangle's corner and the size delta its full size. This matches screen pixels for a
        // direct child of a canvas that is not scaled.
        RectTransform& t = o.transform();
        t.set_anchors({0, 0}, {0, 0});
        t.set_pivot({0, 0});
        t.set_anchored_position({r.x, r.y});
        t.set_size_delta(r.size());
    }
    ScrollList& list_of(std::size_t rows)
    {
        ScrollList& list = make_scroll_list(canvas_object(), "List");
        place(list.object(), {0, 0, 200, 200});
        // Both callbacks are set before set_rows, which builds the rows with them. They capture
        // nothing, which the test on copied callbacks depends on.
        list.make_row = [](Object& row) {
            // The width of 0 does not matter, because the list stretches rows across its inner
            // width. The height of 100 is kept.
            row.transform().set_size_delta({0, 100});
            row.add_component<Image>();
            add_label(fill_parent("Label", row), "", 30, Color{0.15f, 0.15f, 0.2f, 1});
        };
        list.fill_row = [](Object& row, std::size_t i) {
            row.set_name("Row" + std::to_string(i));
            // Relies on make_row having added the label as the row's first child.
            row.child(0)->get_component<Text>()->set_text_utf8("row " + std::to_string(i));
        };
        list.set_rows(rows);
        frames(1);
        return list;
    }
    std::string hit(Vec2 p)
    {
        // Names the object under a point, or gives an empty string when nothing there takes the
        // pointer.
        Graphic* g = eng().module<EventSystem>().raycast(p);
        return g ? g->object().name() : "";
    }
};

TEST_F(ScreenKitTest, ButtonWithLabelClicksThroughItsLabel)
{
    int clicks = 0;
    LabelButton b = make_button(canvas_object(), "Ok", u"OK");
    place(*b.object, {20, 20, 160, 80});
    b.button->on_click.add([&] { ++clicks; });
    frames(1);
    EXPECT_EQ(b.label->text(), u"OK");
    // The label is inset by 10 on the left and right and not at all above and below: 20 + 10 = 30
    // and 160 - 20 = 140.
    expect_rect_near(screen_rect(b.label->object()), {30, 20, 140, 80});
    // The middle of the button is covered by the label, so the click counts only if the label lets
    // the tap through.
    eng().input().tap({100, 60});
    frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenKitTest, CaptionsShrinkToFitTheirButtonDownToTheirLeast)
{
    struct Case {
        const char* caption;
        float width;
        bool shrinks;
    };
    const Case cases[] = {
        {"OK", 160, false},
        {"A caption far too long for its button", 160, true},
        {"A caption far too long for its button", 2000, false},
    };
    for (const Case& c : cases) {
        LabelButton b = make_button(canvas_object(), "B", engine::to_utf16(c.caption));
        place(*b.object, {0, 0, c.width, 60});
        frames(1);
        int fitted = b.label->fitted_font_size();
        if (c.shrinks) {
            EXPECT_LT(fitted, 32) << c.caption;
            // The least size is three fifths of 32 in whole numbers: 96 / 5 gives 19.
            EXPECT_GE(fitted, 32 * 3 / 5) << c.caption;
        } else {
            // The long caption stays at 32 when its button is 2000 wide, although the screen is
            // 200: the fit looks at the label's box, not at what is visible.
            EXPECT_EQ(fitted, 32) << c.caption;
        }
        eng().destroy(*b.object);
    }
    // A size of its own is kept: best fit only ever draws smaller.
    LabelButton fixed = make_button(canvas_object(), "Fixed", u"Long enough to overflow", {.label = {.font_size = 32, .min_size = 32}});
    place(*fixed.object, {0, 0, 80, 60});
    frames(1);
    EXPECT_EQ(fixed.label->fitted_font_size(), 32);
}

TEST_F(ScreenKitTest, ScrollListBuildsRowsFromItsTemplateAndReplacesThemAtOnce)
{
    ScrollList& list = list_of(5);
    ASSERT_EQ(list.row_count(), 5u);
    // Rows stack from the top below the padding, spanning the width inside it.
    expect_rect_near(screen_rect(*list.row(0)), {12, 200 - 12 - 100, 176, 100});
    // The second row starts one height and one gap further down, 200 - 12 - 100 - 12 - 100 = -24.
    // It is laid out in full although part of it lies below the view.
    expect_rect_near(screen_rect(*list.row(1)), {12, 200 - 12 - 212, 176, 100});
    // Two paddings of 12, five rows of 100 and four gaps of 12 make 572.
    EXPECT_NEAR(list.content->transform().rect().height, 12 + 5 * 100 + 4 * 12 + 12, 0.01f);

    list.set_rows(2);
    EXPECT_EQ(list.row_count(), 2u);
    EXPECT_EQ(list.row(1)->name(), "Row1");
    EXPECT_EQ(list.content->transform().rect().height, 12 + 2 * 100 + 12 + 12) << "laid out without waiting for the frame";
    frames(1);
    EXPECT_EQ(list.row(2), nullptr) << "rows past the count are gone";

    // Rows from a registered template, added one at a time.
    eng().register_template("Rows/Line", [](Object& o) {
        o.transform().set_size_delta({0, 40});
        o.add_component<Image>();
    });
    list.row_template = "Rows/Line";
    // The template has no label, so the earlier filler, which reaches for the row's first child,
    // cannot stay. It is replaced before set_rows runs it.
    list.fill_row = [](Object& row, std::size_t i) { row.set_name("Line" + std::to_string(i)); };
    list.set_rows(2);
    // add_row returns the index of the new row, and the name checked below shows that the filler
    // ran with that same index.
    EXPECT_EQ(list.add_row(), 2u);
    EXPECT_EQ(list.row_count(), 3u);
    Object* added = list.row(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name(), "Line2");
    // make_row is still set and would give rows of 100, so a height of 40 also shows that the
    // template takes precedence over it.
    EXPECT_NEAR(screen_rect(*added).height, 40, 0.01f) << "made from the template, not the rows before";

    // An unknown template is a logged error and no rows, not a crash.
    list.row_template = "Rows/Missing";
    list.set_rows(3);
    EXPECT_EQ(list.row(0), nullptr);
    EXPECT_TRUE(logged_containing("Rows/Missing"));
}

TEST_F(ScreenKitTest, ScrollListClipsItsRowsAndTheWheelScrollsIt)
{
    ScrollList& list = list_of(6);
    // The label covers the whole row, yet the row is what gets hit, so labels leave the pointer to
    // what lies behind them.
    EXPECT_EQ(hit({100, 150}), "Row0");
    // Towards the user: on through the list, so row 0 moves up and out of the view.
    eng().input().scroll({100, 150}, {0, -2});
    frames(1);
    // Two wheel steps move the rows by 80, so row 0 now spans 168 to 268 while the view ends at
    // 200. The points at 190 and 250 below are both on the row, one on each side of that edge.
    EXPECT_NEAR(screen_rect(*list.row(0)).y, 200 - 12 - 100 + 80, 0.01f);
    EXPECT_EQ(hit({100, 190}), "Row0");
    EXPECT_EQ(hit({100, 250}), "") << "the part of a row outside the viewport takes no taps";
    PicturePtr shot = eng().module<Renderer>().capture();
    EXPECT_EQ(shot->pixel(100, 250), Color32::from(eng().module<Renderer>().clear_color())) << "nor is it drawn";
    // Six rows make the content 12 + 600 + 60 + 12 = 684 high, so it can travel 484. A hundred
    // steps at 40 each go far beyond that, in either direction.
    eng().input().scroll({100, 150}, {0, -100});
    frames(1);
    EXPECT_NEAR(list.scroll->normalized_position().y, 0, 0.001f) << "clamped at the end";
    eng().input().scroll({100, 150}, {0, 100});
    frames(1);
    EXPECT_NEAR(list.scroll->normalized_position().y, 1, 0.001f) << "back at the top";
    // A wheel over nothing that scrolls moves nothing.
    eng().input().scroll({500, 500}, {0, -1});
    frames(1);
    EXPECT_NEAR(list.scroll->normalized_position().y, 1, 0.001f);
}

TEST_F(ScreenKitTest, InputFieldHasPlaceholderTextAndCaret)
{
    InputField& f = make_input_field(canvas_object(), "Name", u"Your name");
    place(f.object(), {0, 100, 200, 60});
    frames(1);
    // Asserts rather than expects, because the lines below use all three parts.
    ASSERT_TRUE(f.text_component && f.placeholder && f.caret);
    // An empty field without focus shows its placeholder and hides the caret; the tap further down
    // gives it the focus and turns the caret on.
    EXPECT_TRUE(f.placeholder->enabled());
    EXPECT_FALSE(f.caret->enabled());
    // The text is inset by 16 on all sides: 200 - 32 = 168 wide and 60 - 32 = 28 high.
    expect_rect_near(screen_rect(f.text_component->object()), {16, 116, 168, 28});
    eng().input().tap({100, 130});
    frames(2);
    EXPECT_TRUE(f.is_focused());
    EXPECT_TRUE(f.caret->enabled());
}

TEST_F(ScreenKitTest, PanelGrowsWithItsCornersKeptSharp)
{
    // On black, the red channel of a pixel tells how much of the light panel covers it.
    eng().module<Renderer>().set_clear_color(Color::black());
    PanelLook look;
    look.corner_radius = 20;
    Image& small = make_panel(canvas_object(), "Small", look);
    place(small.object(), {10, 10, 60, 60});
    Image& big = make_panel(canvas_object(), "Big", look);
    place(big.object(), {80, 10, 110, 280});
    frames(1);
    PicturePtr shot = eng().module<Renderer>().capture();
    ASSERT_TRUE(shot);
    for (Rect r : {Rect{10, 10, 60, 60}, Rect{80, 10, 110, 280}}) {
        auto x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        // The last column and row inside the panel lie one pixel before its far edge.
        auto x1 = static_cast<int>(r.x + r.width) - 1, y1 = static_cast<int>(r.y + r.height) - 1;
        // The very corner is outside the rounding; the middle of each edge and the centre are in.
        EXPECT_LT(shot->pixel(x0, y0).r, 40);
        EXPECT_LT(shot->pixel(x1, y1).r, 40);
        EXPECT_GT(shot->pixel((x0 + x1) / 2, y0).r, 220);
        EXPECT_GT(shot->pixel(x0, (y0 + y1) / 2).r, 220);
        EXPECT_GT(shot->pixel((x0 + x1) / 2, (y0 + y1) / 2).r, 250);
        // Where the rounding starts is the same distance from the corner in both.
        EXPECT_LT(shot->pixel(x0 + 3, y1 - 3).r, 60);
        // The rounding's centre is 20 in from both sides. A point 3 in is about 24 away from it,
        // so outside the curve, and a point 8 in is about 17 away, so inside. If the big panel's
        // corners were stretched along with it, the second point would fall outside.
        EXPECT_GT(shot->pixel(x0 + 8, y1 - 8).r, 200);
    }
}

TEST_F(ScreenKitTest, CopiesOfKitPiecesReferToTheirOwnParts)
{
    ScrollList& list = list_of(3);
    InputField& field = make_input_field(canvas_object(), "Field", u"Name");
    frames(1);
    Object* list_copy = eng().instantiate(list.object(), &canvas_object());
    Object* field_copy = eng().instantiate(field.object(), &canvas_object());
    ASSERT_TRUE(list_copy && field_copy);
    frames(1);
    auto* copied_list = list_copy->get_component<ScrollList>();
    ASSERT_NE(copied_list, nullptr);
    // References between parts have to be redirected while copying. Left as they were, the copy's
    // list would still fill and scroll the original's content.
    EXPECT_TRUE(copied_list->content->is_child_of(*list_copy));
    EXPECT_EQ(copied_list->scroll.get(), list_copy->get_component<ScrollRect>());
    ASSERT_EQ(copied_list->row_count(), 3u);
    EXPECT_TRUE(copied_list->row(2)->is_child_of(*list_copy));
    auto* copied_field = field_copy->get_component<InputField>();
    ASSERT_NE(copied_field, nullptr);
    EXPECT_TRUE(copied_field->caret->object().is_child_of(*field_copy));
    EXPECT_TRUE(copied_field->text_component->object().is_child_of(*field_copy));
}

// At namespace scope so that functions and lambdas can count without capturing anything. It
// outlives a test, which is why the test below resets it first.
int plain_clicks = 0;
void count_plain_click() { ++plain_clicks; }
void count_scene(std::string) { ++plain_clicks; }

TEST_F(ScreenKitTest, ACopyKeepsOnlyTheCallbacksThatCaptureNothing)
{
    plain_clicks = 0;
    LabelButton ok = make_button(canvas_object(), "Ok", u"OK");
    int original_clicks = 0;
    // Six callbacks go on the button. The copy should keep this one, count_scene with its text,
    // and the plain function pointer; the two that capture and the unnamed std::function fall
    // away.
    ok.button->on_click.bind([] { count_plain_click(); });
    ok.button->on_click.bind(&count_scene, "start");
    ok.button->on_click.bind([&original_clicks] { ++original_clicks; });
    // If this one were copied, clicking the copy would switch off the original, which is what the
    // check on active_self looks for.
    ok.button->on_click.add(std::function<void()>([ok_object = ok.object] { ok_object->set_active(false); }));
    ok.button->on_click.add(&count_plain_click);
    // What a std::function holds is not known: the copy goes without it.
    ok.button->on_click.add(std::function<void()>([] { count_plain_click(); }));

    InputField& field = make_input_field(canvas_object(), "Field", u"Name");
    field.display = [](const std::u16string& s) { return u"<" + s + u">"; };
    int edits = 0;
    field.on_value_changed.add([&edits](const std::u16string&) { ++edits; });

    InputField& shaped = make_input_field(canvas_object(), "Shaped", u"Name");
    const std::u16string mark = u"!";
    // The captured text makes this display function stay behind, in contrast to the one on the
    // field above, which captures nothing.
    shaped.display = [&mark](const std::u16string& s) { return s + mark; };

    ScrollList& list = list_of(2);
    frames(1);

    Object* button_copy = eng().instantiate(*ok.object, &canvas_object());
    Object* field_copy = eng().instantiate(field.object(), &canvas_object());
    Object* shaped_copy = eng().instantiate(shaped.object(), &canvas_object());
    Object* list_copy = eng().instantiate(list.object(), &canvas_object());
    ASSERT_TRUE(button_copy && field_copy && shaped_copy && list_copy);
    frames(1);

    // The two plain functions and the one bound to a text stay; the lambdas that captured the
    // counter and the original object are gone.
    auto* copied_button = button_copy->get_component<Button>();
    ASSERT_NE(copied_button, nullptr);
    EXPECT_EQ(copied_button->on_click.size(), 3u);
    copied_button->click();
    // One count for each callback that was kept. The original is clicked only after this, because
    // its own callbacks raise the same counter.
    EXPECT_EQ(plain_clicks, 3);
    EXPECT_EQ(original_clicks, 0);
    EXPECT_TRUE(ok.object->active_self());
    // The original keeps all of its own.
    ok.button->click();
    EXPECT_EQ(original_clicks, 1);
    EXPECT_FALSE(ok.object->active_self());

    auto* copied_field = field_copy->get_component<InputField>();
    ASSERT_NE(copied_field, nullptr);
    EXPECT_TRUE(copied_field->display);
    // Changing the text would have raised edits through the original's callback if the copy still
    // had it.
    copied_field->set_text(u"ab");
    EXPECT_EQ(copied_field->shown_text(), u"<ab>");
    EXPECT_EQ(edits, 0);
    EXPECT_TRUE(copied_field->on_value_changed.empty());

    auto* copied_shaped = shaped_copy->get_component<InputField>();
    ASSERT_NE(copied_shaped, nullptr);
    EXPECT_FALSE(copied_shaped->display);

    // The list's row maker and filler capture nothing: the copy makes rows of its own with them.
    auto* copied_list = list_copy->get_component<ScrollList>();
    ASSERT_NE(copied_list, nullptr);
    EXPECT_TRUE(copied_list->make_row && copied_list->fill_row);
    copied_list->set_rows(4);
    ASSERT_EQ(copied_list->row_count(), 4u);
    EXPECT_EQ(copied_list->row(3)->name(), "Row3");
    // Four rows in the copy and still two in the original show that the lists no longer share
    // content.
    EXPECT_EQ(list.row_count(), 2u);
}

TEST_F(ScreenKitTest, BubbleGrowsWithItsWrappedText)
{
    Image& bubble = make_panel(canvas_object(), "Bubble");
    place(bubble.object(), {10, 10, 180, 10});
    bubble.transform().set_pivot({0, 1}); // grows downwards from its top edge
    auto& group = bubble.object().add_component<VerticalLayoutGroup>();
    group.padding = {16, 16, 12, 12};
    // The group has to control the width so that the text gets the inner 148 to wrap in, and the
    // height so that it gets as tall as its lines.
    group.child_control_width = group.child_control_height = true;
    group.child_force_expand_width = true;
    // Takes the bubble's height from the group: the text's height plus 24 of padding. The 10 given
    // at placement is overwritten.
    bubble.object().add_component<ContentSizeFitter>().vertical_fit = FitMode::PreferredSize;
    Text& text = eng().create_object("Text", &bubble.object()).add_component<Text>();
    text.set_font_size(20);
    text.set_text(u"Hello");
    frames(1);
    float one_line = bubble.transform().rect().height;
    // More than the padding of 12 + 12 alone, so the text adds height of its own.
    EXPECT_GT(one_line, 24);
    text.set_text(u"Hello there, this message is long enough to need three or four lines here");
    // A single frame has to carry the new text through wrapping, the group and the fitter to the
    // bubble's height.
    frames(1);
    float lines = bubble.transform().rect().height;
    EXPECT_GT(lines, one_line * 2.5f);
    EXPECT_NEAR(text.transform().rect().width, 180 - 32, 0.01f);
    // The left edge is 10 + 16 = 26. The bottom is taken from the bubble itself, since that edge
    // moves as the bubble grows.
    expect_rect_near(screen_rect(text.object()), {26, screen_rect(bubble.object()).y + 12, 148, lines - 24});
}

} // namespace
