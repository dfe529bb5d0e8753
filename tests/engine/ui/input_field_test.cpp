/*
 * Drives text fields by keys, typed text, input method compositions and the clipboard, then
 * compares what a field holds with what it shows. The first fixture focuses a single field
 * directly, without a tap. The second lays out a small form and checks how Tab, Shift+Tab and
 * Return move the focus and press the form's button. Keys and text are queued and need frames to
 * arrive, so each helper steps the engine before it returns. Caret positions and limits count
 * UTF-16 units, so a character outside the 16-bit plane counts as two.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_kit.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class InputFieldEditTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        eng().set_screen_size({300, 100});
        field = &make_input_field(canvas_object(), "Field", u"Type here");
        RectTransform& t = field->object().transform();
        t.set_anchors({0, 0}, {0, 0});
        t.set_pivot({0, 0});
        t.set_size_delta({300, 60});
        field->on_value_changed.add([this](const std::u16string& s) { changes.push_back(s); });
        frames(1);
        // Takes the focus that typing and keys need; the frame after it lets the field settle
        // before a test begins.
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
        frames(1);
    }
    // What is on screen, which differs from field->text() under a display hook, a password mask or
    // a running composition.
    const std::u16string& shown() { return field->text_component->text(); }
    InputField* field = nullptr;
    std::vector<std::u16string> changes;
};

TEST_F(InputFieldEditTest, TypingAndDeletingHappenAtTheCaret)
{
    type("held");
    key(Key::Left);
    key(Key::Left);
    // The caret stands at 2 after two steps left from 4, and the two units of the pair carry it to
    // 4.
    type("\xF0\x9F\x98\x80"); // a surrogate pair in the middle
    EXPECT_EQ(field->text(), u"he\U0001F600ld");
    EXPECT_EQ(field->caret_position(), 4u);
    key(Key::Left);
    EXPECT_EQ(field->caret_position(), 2u) << "Left steps over the whole pair";
    key(Key::Delete);
    EXPECT_EQ(field->text(), u"held") << "Delete removes the whole pair after the caret";
    // Delete left the caret at 2, so Backspace takes the "e" before it and moves it to 1. Of the
    // three steps right that follow, the last has nowhere to go.
    key(Key::Backspace);
    EXPECT_EQ(field->text(), u"hld");
    key(Key::Right);
    key(Key::Right);
    key(Key::Right);
    EXPECT_EQ(field->caret_position(), 3u) << "the caret stops at the end";
    key(Key::Backspace);
    EXPECT_EQ(field->text(), u"hl");
    EXPECT_EQ(changes.back(), u"hl");
    field->set_caret_position(0);
    key(Key::Backspace);
    EXPECT_EQ(field->text(), u"hl") << "nothing before the start";
}

TEST_F(InputFieldEditTest, DisplayHookShowsTheTextWhileTheFieldKeepsItsOrder)
{
    // A stand-in for the shapers: reversed, as a right-to-left line is shown.
    field->display = [](const std::u16string& s) { return std::u16string(s.rbegin(), s.rend()); };
    field->text_component->set_direction(TextDirection::RightToLeft);
    type("abc");
    EXPECT_EQ(field->text(), u"abc");
    EXPECT_EQ(shown(), u"cba");
    // Removes "c", the last letter typed, though it is shown first: editing follows the stored
    // order and the hook runs again on the result.
    key(Key::Backspace);
    EXPECT_EQ(field->text(), u"ab");
    EXPECT_EQ(shown(), u"ba");
    // Reordered text puts the caret where a right-to-left line reads last: its left end.
    field->caret_blink_rate = 0;
    frames(1);
    EXPECT_NEAR(screen_rect(field->caret->object()).x + 1, screen_rect(field->text_component->object()).x, 1.5f);

    // Passwords never go through the hook.
    field->content_type = ContentType::Password;
    type("c");
    EXPECT_EQ(shown(), u"***");
}

TEST_F(InputFieldEditTest, CompositionShowsAtTheCaretUntilTheInputMethodTypesIt)
{
    type("ab");
    key(Key::Left);
    // The caret stands between "a" and "b", so the composition appears there on screen while the
    // stored text stays as it is.
    eng().input().compose("x");
    frames(1);
    EXPECT_EQ(field->text(), u"ab") << "composing is not typing";
    EXPECT_EQ(shown(), u"axb");
    EXPECT_FALSE(field->placeholder->enabled());
    // The caret follows the input method's cursor inside the composition.
    field->caret_blink_rate = 0;
    frames(1);
    float after_x = screen_rect(field->caret->object()).x;
    // Puts the input method's cursor before the "x" instead of after it, so the caret must move
    // left by about the width of that letter.
    eng().input().compose("x", 0);
    frames(1);
    EXPECT_LT(screen_rect(field->caret->object()).x, after_x - 5);
    eng().input().compose("x");
    frames(1);
    EXPECT_NEAR(screen_rect(field->caret->object()).x, after_x, 0.01f);
    // Three UTF-8 bytes become one UTF-16 unit, stored at the caret between "a" and "b" in place
    // of the composed "x".
    type("\xE4\xB8\xAD"); // the input method types its result, which ends the composition
    EXPECT_EQ(field->text(), u"a\u4E2Db");
    EXPECT_EQ(shown(), field->text());

    // A composition in an empty field hides the placeholder; dropping it shows it again.
    field->set_text(u"");
    // The text stays empty throughout, so the placeholder has to follow the composition as well as
    // the text.
    eng().input().compose("k");
    frames(1);
    EXPECT_FALSE(field->placeholder->enabled());
    eng().input().compose("");
    frames(1);
    EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldEditTest, PasteInsertsTheClipboardWithinTheFieldsRules)
{
    // SDL's clipboard belongs to its video subsystem, which therefore has to be up before the
    // clipboard is set; the matching quit is at the end of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case {
        const char* clipboard;
        int limit;
        std::u16string want;
    };
    // A limit of 0 means no limit, and the line break is dropped from the pasted text. With a
    // limit of 5, the brackets use 2 units and the first pair 2 more; the single unit left cannot
    // hold the second pair, which is left out whole rather than split.
    for (const Case& c : {Case{"one\ntwo", 0, u"[onetwo]"}, Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 5, u"[\U0001F600]"}, Case{"", 0, u"[]"}}) {
        field->character_limit = c.limit;
        field->set_text(u"[]");
        // Between the brackets, so the result shows that the paste goes in at the caret and not at
        // the end.
        field->set_caret_position(1);
        SDL_SetClipboardText(c.clipboard);
        // Control stays down while V is pressed and is let go only afterwards. The frame after its
        // release keeps it from leaking into the next round or into the lone V below.
        eng().input().push({.kind = InputEvent::Kind::KeyDown, .key = Key::Control});
        key(Key::V);
        eng().input().push({.kind = InputEvent::Kind::KeyUp, .key = Key::Control});
        frames(1);
        EXPECT_EQ(field->text(), c.want) << c.clipboard;
    }
    // V alone types nothing by itself (typed text comes as text).
    field->set_text(u"");
    key(Key::V);
    EXPECT_EQ(field->text(), u"");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(InputFieldEditTest, CaretBlinksOnRealTimeAtTheEndOfTheText)
{
    type("Hello");
    eng().clock().set_time_scale(0); // game time stopped: the caret still blinks
    std::vector<bool> lit;
    double period = 1.0 / field->caret_blink_rate;
    // Eight steps of a quarter period cover two whole periods, so a blinking caret must be seen
    // both on and off.
    for (int i = 0; i < 8; ++i) {
        eng().step(period / 4);
        lit.push_back(field->caret->enabled());
    }
    EXPECT_NE(std::count(lit.begin(), lit.end(), true), 0);
    EXPECT_NE(std::count(lit.begin(), lit.end(), false), 0);

    // Steps on until the caret is lit, for two periods at most, so that a caret that never lights
    // fails the check below instead of looping forever.
    for (int i = 0; i < 16 && !field->caret->enabled(); ++i)
        eng().step(period / 8);
    ASSERT_TRUE(field->caret->enabled());
    Rect caret = screen_rect(field->caret->object());
    Rect text = screen_rect(field->text_component->object());
    float ink = field->text_component->preferred_size().x;
    EXPECT_NEAR(caret.x + caret.width / 2, text.x + ink, 1.5f) << "after the last letter of a left-aligned line";
    EXPECT_GT(caret.height, 20);

    field->deactivate();
    // A whole period would bring a blinking caret back to the phase it was lit in, so finding it
    // off is due to the lost focus.
    eng().step(period);
    EXPECT_FALSE(field->caret->enabled());
}

} // namespace

namespace {

// A form of three fields, two on a row at the top and one below, and its main button.
class FormKeysTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        eng().set_screen_size({400, 300});
        auto field_at = [&](const char* name, Vec2 at) {
            InputField& f = make_input_field(canvas_object(), name, u"");
            RectTransform& t = f.object().transform();
            t.set_anchors({0, 0}, {0, 0});
            t.set_pivot({0, 0});
            t.set_anchored_position(at);
            t.set_size_delta({180, 60});
            return &f;
        };
        // Made out of reading order, so the order comes from where they stand.
        below = field_at("Below", {10, 100});
        right = field_at("Right", {210, 200});
        left = field_at("Left", {10, 200});
        LabelButton ok = make_button(canvas_object(), "Ok", u"OK");
        ok.button->on_click.add([this] { ++submitted; });
        // Ties Return in the fields under this canvas to the button, whose clicks are counted in
        // submitted.
        submit_form_with(canvas_object(), *ok.button);
        frames(1);
    }
    void press(Key k, bool shift = false)
    {
        Input& in = eng().input();
        if (shift)
            in.push({InputEvent::Kind::KeyDown, Key::Shift});
        // Shift goes down before the key and up at offset 2, so it is held for the whole key
        // press. Three frames see it released before the next call.
        in.press_key(k);
        if (shift)
            in.push({InputEvent::Kind::KeyUp, Key::Shift}, 2);
        frames(3);
    }
    InputField *left = nullptr, *right = nullptr, *below = nullptr;
    int submitted = 0;
};

TEST_F(FormKeysTest, TabAndShiftTabWalkTheFieldsInReadingOrderAndWrap)
{
    left->activate();
    frames(1);
    // From Left, Tab goes to Right, Below and back to Left. Shift+Tab then wraps the other way to
    // Below and returns through Right.
    const std::vector<std::pair<bool, InputField*>> steps = {
        {false, right}, {false, below}, {false, left}, {true, below}, {true, right}, {true, left}};
    for (const auto& [shift, expected] : steps) {
        press(Key::Tab, shift);
        EXPECT_TRUE(expected->is_focused()) << expected->name() << (shift ? " after Shift+Tab" : " after Tab");
        // Moving the focus must also take it from the field that had it, so exactly one of the
        // three may be focused.
        EXPECT_EQ(static_cast<int>(left->is_focused()) + right->is_focused() + below->is_focused(), 1);
    }
    eng().input().type_text("pw");
    frames(1);
    EXPECT_EQ(left->text(), u"pw") << "typing goes to the field Tab moved to";
    EXPECT_TRUE(right->text().empty());
}

TEST_F(FormKeysTest, InARightToLeftFormTabWalksEachRowFromItsRightEnd)
{
    for (InputField* f : {left, right, below})
        f->text_component->set_direction(TextDirection::RightToLeft);
    right->activate();
    frames(1);
    // The top row is now read from Right to Left before Below, so both the forward and the
    // backward walk swap the two upper fields.
    const std::vector<std::pair<bool, InputField*>> steps = {
        {false, left}, {false, below}, {false, right}, {true, below}, {true, left}, {true, right}};
    for (const auto& [shift, expected] : steps) {
        press(Key::Tab, shift);
        EXPECT_TRUE(expected->is_focused()) << expected->name() << (shift ? " after Shift+Tab" : " after Tab");
    }
}

TEST_F(FormKeysTest, ReturnEndsTheEditAndPressesTheFormsButtonOnce)
{
    below->activate();
    frames(1);
    // Return is down and up again within these frames, and the count of 1 shows that the button is
    // pressed once for it.
    press(Key::Return);
    EXPECT_EQ(submitted, 1);
    EXPECT_FALSE(below->is_focused());
    // Without the focus, Return presses nothing.
    press(Key::Return);
    EXPECT_EQ(submitted, 1);
}

} // namespace
