#include "engine/ui/input_field.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/text_encoding.h"

namespace engine {

namespace {

std::size_t character_count(const std::u16string& s) { return text_encoding::utf16_to_code_points(s).size(); }

} // namespace

void InputField::set_text(std::u16string t)
{
    if (character_limit > 0 && t.size() > static_cast<std::size_t>(character_limit)) {
        t.resize(static_cast<std::size_t>(character_limit));
        // Never leave half of a surrogate pair at the end.
        if (!t.empty() && t.back() >= 0xD800 && t.back() <= 0xDBFF)
            t.pop_back();
    }
    if (t == text_)
        return;
    text_ = std::move(t);
    refresh_labels();
    on_value_changed.invoke("value changed action of input field '" + name() + "'", text_);
}

std::string InputField::text_utf8() const { return text_encoding::utf16_to_utf8(text_); }

void InputField::set_text_utf8(std::string_view utf8) { set_text(text_encoding::utf8_to_utf16(utf8)); }

void InputField::set_interactable(bool on)
{
    interactable_ = on;
    if (!on)
        deactivate();
}

void InputField::refresh_labels()
{
    if (Text* t = text_component.get())
        t->set_text(content_type == ContentType::Password ? std::u16string(character_count(text_), mask_character) : text_);
    if (Text* p = placeholder.get())
        p->set_enabled(text_.empty());
}

void InputField::activate()
{
    if (!interactable_ || !is_active_and_enabled())
        return;
    set_focus(true);
    if (auto* events = Engine::current().find_module<EventSystem>())
        events->set_selected(&object());
}

void InputField::deactivate()
{
    set_focus(false);
    if (auto* events = Engine::current().find_module<EventSystem>(); events && events->selected() == &object())
        events->set_selected(nullptr);
}

void InputField::on_select()
{
    if (interactable_)
        set_focus(true);
}

void InputField::on_deselect() { set_focus(false); }

void InputField::on_disable() { deactivate(); }

void InputField::set_focus(bool on)
{
    if (focused_ == on)
        return;
    focused_ = on;
    // The platform's text entry (an on-screen keyboard on phones) follows the focus.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (!on)
        on_end_edit.invoke("end edit action of input field '" + name() + "'", text_);
}

void InputField::update()
{
    if (!focused_)
        return;
    Input& in = Engine::current().input();
    std::u16string t = text_;
    if (!in.text_typed().empty())
        t += text_encoding::utf8_to_utf16(in.text_typed());
    if (in.get_key_down(Key::Backspace))
        text_encoding::pop_back_character(t);
    bool end = false;
    if (in.get_key_down(Key::Return)) {
        if (line_type == LineType::MultiLine)
            t += u'\n';
        else
            end = true;
    }
    set_text(std::move(t));
    if (end)
        deactivate();
}

} // namespace engine
