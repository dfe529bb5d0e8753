#include "engine/ui/input_field.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/core/utf.h"

namespace engine {

namespace {

// Characters, not UTF-16 units: a pair of surrogates is one character (and one mask star).
std::size_t character_count(const std::u16string& s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i, ++n)
        if (is_high_surrogate(s[i]) && i + 1 < s.size() && is_low_surrogate(s[i + 1]))
            ++i;
    return n;
}

void pop_back_character(std::u16string& s)
{
    if (s.empty())
        return;
    bool pair = s.size() >= 2 && is_low_surrogate(s.back()) && is_high_surrogate(s[s.size() - 2]);
    s.resize(s.size() - (pair ? 2 : 1));
}

} // namespace

void InputField::set_text(std::u16string t)
{
    if (character_limit > 0 && t.size() > static_cast<std::size_t>(character_limit)) {
        t.resize(static_cast<std::size_t>(character_limit));
        // Never leave half of a surrogate pair at the end.
        if (!t.empty() && is_high_surrogate(t.back()))
            t.pop_back();
    }
    if (t == text_)
        return;
    text_ = std::move(t);
    refresh_labels();
    on_value_changed.invoke("value changed action of input field '" + name() + "'", text_);
}

std::string InputField::text_utf8() const { return to_utf8(text_); }

void InputField::set_text_utf8(std::string_view utf8) { set_text(to_utf16(utf8)); }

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
        t += to_utf16(in.text_typed());
    if (in.get_key_down(Key::Backspace))
        pop_back_character(t);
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
