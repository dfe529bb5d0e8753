#pragma once
// A one-line or multi-line text entry. A tap gives it the focus; while focused it takes the text
// typed that frame (Input::text_typed, UTF-8) at its caret, Backspace and Delete remove the
// character before and after the caret, Left and Right move it, Ctrl+V pastes the clipboard and
// Return ends the edit (multi-line fields take a line break instead). What an input method is
// still composing shows at the caret without being part of the text yet.
//
// The field keeps the logical text; its label shows `display(text)` (or stars for a password),
// so a right-to-left language can be shown shaped and in visual order while the user types it
// in reading order. The placeholder label shows while the text is empty. The caret graphic, if
// given, blinks on real time at the caret while the field is focused.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/action_list.h"
#include "engine/ui/event_system.h"

namespace engine {

class Button;

class Graphic;
class Text;

enum class ContentType { Standard, Password };

// A text as a field shows it, with where its caret places land in it.
struct ShownText {
    std::u16string text;
    // For each caret place 0 to the length of the field's text, the slot of `text` where the
    // caret is drawn (slot k lies between shown units k - 1 and k); empty: after the text.
    std::vector<std::size_t> caret_slots;
};
enum class LineType { SingleLine, MultiLine };

class InputField : public Component, public PointerClickHandler, public SelectHandler {
public:
    // The label that shows the text, and the one shown while the text is empty.
    Ref<Text> text_component;
    Ref<Text> placeholder;
    // A thin graphic on its own object under the text label; the field places and blinks it.
    Ref<Graphic> caret;
    ContentType content_type = ContentType::Standard;
    LineType line_type = LineType::SingleLine;
    // Characters at most (UTF-16 units); 0 for no limit.
    int character_limit = 0;
    char16_t mask_character = u'*';
    // Blinks per second of real time; 0 keeps the caret on.
    float caret_blink_rate = 0.85f;
    float caret_width = 2;

    // What the label shows for a text; empty for the text itself. Not used for passwords. A
    // hook that reorders the text leaves the caret at the end the label's direction reads last.
    Callback<std::u16string(const std::u16string&)> display;
    // The same with the caret's places in what is shown, so that the caret of a right-to-left
    // text stands at its place in it. Used instead of `display` when set.
    Callback<ShownText(const std::u16string&)> display_with_caret;

    // Run after each change of the text, with the new text.
    ActionList<const std::u16string&> on_value_changed;
    // Run when the field loses the focus or Return ends the edit.
    ActionList<const std::u16string&> on_end_edit;
    // The form's main button: Return in a single-line field ends the edit and presses it.
    Ref<Button> submit;

    const std::u16string& text() const { return text_; }
    // Setting the text updates the labels and runs on_value_changed if it changed; the caret
    // goes to its end.
    void set_text(std::u16string t);
    std::string text_utf8() const;
    void set_text_utf8(std::string_view utf8);
    // What the label shows now.
    std::u16string shown_text() const;

    // The caret, in UTF-16 units from the start of the text (never inside a surrogate pair).
    std::size_t caret_position() const { return caret_; }
    void set_caret_position(std::size_t p);
    // Whether the caret graphic shows in this frame (focused and in the lit half of a blink).
    bool caret_visible() const { return caret_lit_; }

    // Inserts at the caret as typing would (line breaks dropped in a single-line field, the
    // character limit kept).
    void insert(std::u16string_view s);
    // Inserts the clipboard's text.
    void paste();

    bool interactable() const { return interactable_; }
    void set_interactable(bool on);

    bool is_focused() const { return focused_; }
    // Takes or drops the focus as a tap would.
    void activate();
    void deactivate();

    void on_pointer_click(const PointerEvent&) override { activate(); }
    void on_select() override;
    void on_deselect() override;
    void on_copied(const ObjectCopy& copy) override;

protected:
    void start() override { refresh_labels(); }
    void update() override;
    void late_update() override { place_caret(); }
    void on_disable() override;

private:
    void refresh_labels();
    // The text with what the input method composes inserted at the caret.
    std::u16string composed_text() const;
    void set_focus(bool on);
    void change(std::u16string t, std::size_t caret);
    void place_caret();
    // How far into the composition the input method's cursor stands, in characters and units.
    std::size_t composition_characters() const;
    std::size_t composition_units() const;

    std::u16string text_;
    std::size_t caret_ = 0;
    std::u16string composition_;
    // Where display_with_caret put the caret's places, as of the last refresh.
    std::vector<std::size_t> shown_slots_;
    int composition_cursor_ = 0;
    bool interactable_ = true;
    bool focused_ = false;
    bool caret_lit_ = false;
    double focus_time_ = 0;
    // The frame the focus came in: the key that brought it (Tab) is not read again.
    std::int64_t focus_frame_ = -1;
};

// Tab and Shift+Tab move the focus from `from` to the next or the previous field of its screen
// (the fields under the same root that can take it), in reading order: top to bottom, then left
// to right; the last leads back to the first.
void focus_next_field(InputField& from, bool backwards);

// Makes `button` the main button of every field under `form`: Return in any of them presses it.
void submit_form_with(Object& form, Button& button);

} // namespace engine
