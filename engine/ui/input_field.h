#pragma once
// A one-line or multi-line text entry. A tap gives it the focus; while focused it takes the text
// typed that frame (Input::text_typed, UTF-8), Backspace removes the last character and Return
// ends the edit (multi-line fields take a line break instead). It shows its text (or stars for a
// password) in its text label, and its placeholder label while empty.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/action_list.h"
#include "engine/ui/event_system.h"

namespace engine {

class Text;

enum class ContentType { Standard, Password };
enum class LineType { SingleLine, MultiLine };

class InputField : public Component, public PointerClickHandler, public SelectHandler {
public:
    // The label that shows the text, and the one shown while the text is empty.
    Ref<Text> text_component;
    Ref<Text> placeholder;
    ContentType content_type = ContentType::Standard;
    LineType line_type = LineType::SingleLine;
    // Characters at most (UTF-16 units); 0 for no limit.
    int character_limit = 0;
    char16_t mask_character = u'*';

    // Run after each change of the text, with the new text.
    ActionList<const std::u16string&> on_value_changed;
    // Run when the field loses the focus or Return ends the edit.
    ActionList<const std::u16string&> on_end_edit;

    const std::u16string& text() const { return text_; }
    // Setting the text updates the labels and runs on_value_changed if it changed.
    void set_text(std::u16string t);
    std::string text_utf8() const;
    void set_text_utf8(std::string_view utf8);

    bool interactable() const { return interactable_; }
    void set_interactable(bool on);

    bool is_focused() const { return focused_; }
    // Takes or drops the focus as a tap would.
    void activate();
    void deactivate();

    void on_pointer_click(const PointerEvent&) override { activate(); }
    void on_select() override;
    void on_deselect() override;
    void on_copied(const ObjectCopy& copy) override
    {
        text_component = copy.copy_of(text_component), placeholder = copy.copy_of(placeholder);
    }

protected:
    void start() override { refresh_labels(); }
    void update() override;
    void on_disable() override;

private:
    void refresh_labels();
    void set_focus(bool on);

    std::u16string text_;
    bool interactable_ = true;
    bool focused_ = false;
};

} // namespace engine
