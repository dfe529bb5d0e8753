/*
 * Checks which graphic a tap reaches and what it then sets off, from the raycast through click
 * handlers and buttons to a focused text field. Input is queued on the engine and takes effect
 * while frames run, so the helpers queue, step, and leave the checks for afterwards. Rects are x,
 * y, width and height on a 200 x 100 screen, so a test point can be read straight against them.
 * The text field tests build on the event fixture to reuse its tap, which gives the field its
 * focus and takes it away.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class EventSystemTest : public UiTest {
protected:
    EventSystem& events() { return eng().module<EventSystem>(); }
    // An empty string stands for a miss, so a null graphic shows up as a failed name comparison
    // instead of being dereferenced.
    std::string hit_at(Vec2 p)
    {
        Graphic* g = events().raycast(p);
        return g ? g->object().name() : "";
    }
    void tap(Vec2 p)
    {
        // The tap is only queued here; the frames let both its press and its release be handled
        // before the caller checks anything.
        eng().input().tap(p);
        frames(2);
    }
};

// Counts clicks that reach it through the handler interface.
class ClickCounter : public Component, public PointerClickHandler {
public:
    int clicks = 0;
    void on_pointer_click(const PointerEvent&) override { ++clicks; }
};

TEST_F(EventSystemTest, TapsGoToTheTopmostRaycastTarget)
{
    // The screen is 200 x 100. Everything below overlaps at (50, 50).
    image_at("Back", {0, 0, 100, 100});
    image_at("Front", {25, 25, 50, 50});
    // Covers 40 to 60 on both axes and is made after Front, so it would win at (50, 50) if it were
    // still a raycast target.
    Image& glass = image_at("Glass", {40, 40, 20, 20});
    glass.set_raycast_target(false);
    Canvas& top = make_canvas("Overlay", 5);
    image_at("Popup", {150, 0, 50, 50}, Color::white(), &top.object());
    // Its order of -1 keeps it under Back and Front although it is made after them: canvas order
    // counts before creation order.
    Canvas& below = make_canvas("Below", -1);
    image_at("Under", {0, 0, 200, 100}, Color::white(), &below.object());
    // The mask spans 120 to 140 by 60 to 80 while its child reaches 180 by 100, so (170, 90) is
    // inside the child's rect but outside the mask.
    Object& clip = make_at("Clip", {120, 60, 20, 20});
    clip.add_component<RectMask>();
    image_at("Clipped", {0, 0, 60, 40}, Color::white(), &clip); // reaches past the mask
    frames(1);

    struct Case {
        Vec2 at;
        const char* hit;
    };
    const Case cases[] = {
        {{50, 50}, "Front"},   // later siblings lie on top; the glass lets taps through
        {{10, 10}, "Back"},    //
        {{160, 10}, "Popup"},  // a higher sort order lies on top
        {{110, 90}, "Under"},  // a lower sort order still takes what nothing else covers
        {{125, 65}, "Clipped"}, // inside the mask
        {{170, 90}, "Under"},  // the clipped part outside the mask takes no taps
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit_at(c.at), c.hit) << c.at.x << "," << c.at.y;

    // Switched off, hidden or disabled graphics take nothing.
    eng().find_object("Front")->set_active(false);
    EXPECT_EQ(hit_at({50, 50}), "Back");
    // Only the Image is switched off, not its object; that is enough for the tap to fall through
    // to the lower canvas.
    eng().find_object("Back")->get_component<Image>()->set_enabled(false);
    EXPECT_EQ(hit_at({50, 50}), "Under");
    // Disabling the canvas takes Popup out of the hit test although Popup itself stays enabled.
    top.set_enabled(false);
    EXPECT_EQ(hit_at({160, 10}), "Under");
}

TEST_F(EventSystemTest, ButtonRunsBoundActionsAndListenersGuarded)
{
    Image& img = image_at("Button", {0, 0, 100, 50});
    Button& button = img.object().add_component<Button>();
    std::vector<std::string> ran;
    // Bound actions carry their argument with them. They run before the listeners, and each group
    // runs in the order it was added.
    button.on_click.bind([&](std::string s) { ran.push_back("bound " + s); }, std::string("start"));
    button.on_click.bind([&](int n) { ran.push_back("number " + std::to_string(n)); }, 7);
    int id = button.on_click.add([&] { ran.push_back("listener"); });
    // The exception has to be caught around this one listener: the next one must still run, and
    // the message must reach the log.
    button.on_click.add([&] { throw std::runtime_error("boom"); });
    button.on_click.add([&] { ran.push_back("after the throw"); });
    frames(1);

    tap({50, 25});
    EXPECT_EQ(ran, (std::vector<std::string>{"bound start", "number 7", "listener", "after the throw"}));
    EXPECT_TRUE(logged_containing("boom"));

    ran.clear();
    button.on_click.remove(id);
    tap({50, 25});
    EXPECT_EQ(ran, (std::vector<std::string>{"bound start", "number 7", "after the throw"}));

    // remove_all drops the listeners, not what the scene bound.
    ran.clear();
    button.on_click.remove_all();
    tap({50, 25});
    EXPECT_EQ(ran, (std::vector<std::string>{"bound start", "number 7"}));

    ran.clear();
    button.set_interactable(false);
    tap({50, 25});
    tap({150, 25}); // off the button
    EXPECT_TRUE(ran.empty());
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameHandlerWithoutADrag)
{
    Image& a = image_at("A", {0, 0, 50, 50});
    Image& b = image_at("B", {100, 0, 50, 50});
    Object& label = make_at("Label", {10, 10, 20, 20}, &a.object());
    label.add_component<Image>(); // a child graphic: its taps go up to A's handler
    // The handler sits on A, but a tap at (20, 20) first meets Label, which spans 10 to 30, so the
    // click has to climb to the parent.
    auto& ca = a.object().add_component<ClickCounter>();
    auto& cb = b.object().add_component<ClickCounter>();
    frames(1);

    tap({20, 20});
    EXPECT_EQ(ca.clicks, 1);

    using K = InputEvent::Kind;
    eng().input().push({.kind = K::PointerDown, .position = {20, 20}});
    // The press lands on A and the release on B, which spans 100 to 150, so neither counter may
    // move.
    eng().input().push({.kind = K::PointerUp, .position = {120, 20}}, 1);
    frames(2);
    EXPECT_EQ(ca.clicks, 1);
    EXPECT_EQ(cb.clicks, 0) << "released on another handler";

    // A small wobble is still a tap.
    eng().input().push({.kind = K::PointerDown, .position = {20, 20}});
    // A move of (4, 2) is about 4.5 pixels long, too short to turn the press into a drag.
    eng().input().push({.kind = K::PointerMove, .position = {24, 22}}, 1);
    eng().input().push({.kind = K::PointerUp, .position = {24, 22}}, 2);
    frames(3);
    EXPECT_EQ(ca.clicks, 2);
}

class InputFieldTest : public EventSystemTest {
protected:
    void SetUp() override
    {
        EventSystemTest::SetUp();
        Image& box = image_at("Field", {0, 0, 150, 40});
        field = &box.object().add_component<InputField>();
        Object& shown = make_at("Text", {0, 0, 150, 40}, &box.object());
        display = &shown.add_component<Text>();
        // With both texts out of the raycast, a tap inside the box hits the field's own image.
        display->set_raycast_target(false);
        Object& hint = make_at("Placeholder", {0, 0, 150, 40}, &box.object());
        placeholder = &hint.add_component<Text>();
        placeholder->set_raycast_target(false);
        field->text_component = display;
        field->placeholder = placeholder;
        field->on_end_edit.add([this](const std::u16string& t) { ended.push_back(t); });
        // Gives a tap outside the field something to land on: (180, 20) falls in its span of 160
        // to 200.
        image_at("Elsewhere", {160, 0, 40, 40});
        frames(1);
    }
    void type(std::string utf8)
    {
        eng().input().type_text(std::move(utf8));
        frames(1);
    }
    InputField* field = nullptr;
    Text* display = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::u16string> ended;
};

TEST_F(InputFieldTest, TapFocusesAndTypedTextArrivesAsUtf16)
{
    type("ignored");
    EXPECT_TRUE(field->text().empty()) << "no focus, no typing";
    EXPECT_TRUE(placeholder->enabled());

    tap({20, 20});
    ASSERT_TRUE(field->is_focused());
    type("Hi ");
    type("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"); // Arabic, two bytes a letter
    type("\xF0\x9F\x98\x80");                 // outside the 16-bit plane: a surrogate pair
    EXPECT_EQ(field->text(), u"Hi \u0633\u0644\u0627\u0645\U0001F600");
    EXPECT_EQ(display->text(), field->text());
    EXPECT_FALSE(placeholder->enabled());

    // The text is now 3 + 4 + 2 = 9 UTF-16 units. Backspace must take two of them and leave 7, or
    // half a surrogate pair would stay behind.
    eng().input().press_key(Key::Backspace);
    frames(2);
    EXPECT_EQ(field->text(), u"Hi \u0633\u0644\u0627\u0645") << "Backspace removes the whole pair";
    EXPECT_EQ(field->text_utf8(), "Hi \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");

    // Focus moves off the field, which ends the edit and reports the text once.
    tap({180, 20});
    EXPECT_FALSE(field->is_focused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], field->text());
    type("more");
    EXPECT_EQ(field->text(), u"Hi \u0633\u0644\u0627\u0645");
}

TEST_F(InputFieldTest, PasswordShowsMasksAndLimitsLength)
{
    field->content_type = ContentType::Password;
    field->character_limit = 6;
    tap({20, 20});
    // Nine letters meet a limit of 6, so the first six stay. The display gets one mask for each,
    // while text() keeps the real letters.
    type("secret123");
    EXPECT_EQ(field->text(), u"secret");
    EXPECT_EQ(display->text(), u"******");
    eng().input().press_key(Key::Return);
    frames(2);
    EXPECT_FALSE(field->is_focused());
    EXPECT_EQ(ended.size(), 1u);

    // No frame runs before the check, so setting the text has to bring the placeholder back at
    // once.
    field->set_text_utf8("");
    EXPECT_TRUE(placeholder->enabled());
}

} // namespace
