/*
 * Keeps an editable UTF-16 text with a caret and shows it through a label, a placeholder and a
 * caret graphic. While focused, update turns the frame's input into insertions, removals and caret
 * moves; a new text is stored only by change, which applies the limit, places the caret, refreshes
 * the labels and then runs the callback. Focus changes meet in set_focus, whether they come from a
 * tap, the event system or disabling. What an input method is composing is held apart from the
 * text and dropped when the focus goes. place_caret runs from late_update and relies on the slots
 * the last refresh_labels stored.
 */
#include "engine/ui/input_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/utf.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Characters, not UTF-16 units: a pair of surrogates is one character (and one mask star).
std::size_t character_count(std::u16string_view s)
{
    std::size_t n = 0;
    // The inner step skips the second half of a pair; a half without its partner counts as one
    // character.
    for (std::size_t i = 0; i < s.size(); ++i, ++n)
        if (is_high_surrogate(s[i]) && i + 1 < s.size() && is_low_surrogate(s[i + 1]))
            ++i;
    return n;
}

// The caret never stands between the two halves of a pair.
std::size_t previous_boundary(const std::u16string& s, std::size_t i)
{
    if (i == 0)
        return 0;
    return i >= 2 && is_low_surrogate(s[i - 1]) && is_high_surrogate(s[i - 2]) ? i - 2 : i - 1;
}

std::size_t next_boundary(const std::u16string& s, std::size_t i)
{
    if (i >= s.size())
        return s.size();
    return i + 1 < s.size() && is_high_surrogate(s[i]) && is_low_surrogate(s[i + 1]) ? i + 2 : i + 1;
}

// Clamps to the length first, then steps back out of a pair: in a text of a single pair, 1 becomes
// 0 and 5 becomes 2.
std::size_t snap(const std::u16string& s, std::size_t i)
{
    i = std::min(i, s.size());
    return i > 0 && i < s.size() && is_low_surrogate(s[i]) && is_high_surrogate(s[i - 1]) ? i - 1 : i;
}

// The longest start of `s` within `room` units that does not end in half a pair.
std::u16string_view cut_to(std::u16string_view s, std::size_t room)
{
    if (s.size() <= room)
        return s;
    s = s.substr(0, room);
    // Two pairs cut to 3 units would end in the first half of the second pair, so the result is 2
    // units. With no room the view is empty, and back() must not be called on it.
    if (!s.empty() && is_high_surrogate(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

void InputField::set_text(std::u16string t)
{
    // Read before the call, because the move in the argument list may empty `t` before its size is
    // taken.
    std::size_t end = t.size();
    change(std::move(t), end);
}

void InputField::change(std::u16string t, std::size_t caret)
{
    if (character_limit > 0)
        t = std::u16string(cut_to(t, static_cast<std::size_t>(character_limit)));
    // Snapped against `t`, since text_ still holds the old text here.
    caret_ = snap(t, caret);
    // An equal text can still come with a new caret, which moves the composition in the label, so
    // the labels are refreshed but no callback runs.
    if (t == text_) {
        refresh_labels();
        return;
    }
    text_ = std::move(t);
    refresh_labels();
    on_value_changed.invoke("value changed action of input field '" + name() + "'", text_);
}

std::string InputField::text_utf8() const { return to_utf8(text_); }

void InputField::set_text_utf8(std::string_view utf8) { set_text(to_utf16(utf8)); }

void InputField::set_caret_position(std::size_t p)
{
    caret_ = snap(text_, p);
    refresh_labels();
}

void InputField::insert(std::u16string_view s)
{
    std::u16string add;
    for (char16_t c : s) {
        if (line_type == LineType::SingleLine && (c == u'\n' || c == u'\r'))
            continue;
        if (c == u'\r')
            continue; // a pasted CR LF is one line break
        add.push_back(c);
    }
    // Only the added part is cut: with limit 5, text "abcd" and the caret at 1, inserting "xy"
    // gives "axbcd". Left to change, the cut would take the "d" off the end instead. The
    // comparison keeps the unsigned subtraction from wrapping when the text is already over the
    // limit.
    if (character_limit > 0) {
        std::size_t limit = static_cast<std::size_t>(character_limit);
        add = std::u16string(cut_to(add, limit > text_.size() ? limit - text_.size() : 0));
    }
    if (add.empty())
        return;
    std::u16string t = text_;
    t.insert(caret_, add);
    change(std::move(t), caret_ + add.size());
}

void InputField::paste()
{
    // SDL's clipboard belongs to its video subsystem, so without video nothing is pasted.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return;
    char* clip = SDL_GetClipboardText();
    if (!clip)
        return;
    std::u16string s = to_utf16(clip);
    SDL_free(clip);
    insert(s);
}

std::u16string InputField::composed_text() const
{
    std::u16string s = text_;
    // Inserting past the end would throw; caret_ stays within the text because it is set through
    // snap.
    s.insert(caret_, composition_);
    return s;
}

std::u16string InputField::shown_text() const
{
    // Tested before the hooks, so a password is never handed to them.
    if (content_type == ContentType::Password)
        return std::u16string(character_count(text_) + character_count(composition_), mask_character);
    if (display_with_caret)
        return display_with_caret(composed_text()).text;
    return display ? display(composed_text()) : composed_text();
}

void InputField::set_interactable(bool on)
{
    interactable_ = on;
    if (!on)
        deactivate();
}

void InputField::refresh_labels()
{
    // Old slots must not outlive the text they were made for; place_caret takes an empty list to
    // mean the end of the label.
    shown_slots_.clear();
    if (display_with_caret && content_type != ContentType::Password) {
        // The hook is called here rather than through shown_text, which would throw its caret
        // slots away.
        ShownText shown = display_with_caret(composed_text());
        shown_slots_ = std::move(shown.caret_slots);
        if (Text* t = text_component.get())
            t->set_text(std::move(shown.text));
    } else if (Text* t = text_component.get()) {
        t->set_text(shown_text());
    }
    if (Text* p = placeholder.get())
        p->set_enabled(text_.empty() && composition_.empty());
}

void InputField::activate()
{
    if (!interactable_ || !is_active_and_enabled())
        return;
    // The focus is set before the selection, so if that leads back to on_select, set_focus finds
    // nothing to change. Without an event system the field still takes the focus.
    set_focus(true);
    if (auto* events = Engine::current().find_module<EventSystem>())
        events->set_selected(&object());
}

void InputField::deactivate()
{
    set_focus(false);
    // The selection is cleared only if it is this object, so a field that loses the focus to
    // another does not undo the other's selection.
    if (auto* events = Engine::current().find_module<EventSystem>(); events && events->selected() == &object())
        events->set_selected(nullptr);
}

void InputField::on_select()
{
    if (interactable_)
        set_focus(true);
}

void InputField::on_deselect() { set_focus(false); }

void InputField::on_disable()
{
    deactivate();
    // The focus is gone by now, so this turns the caret graphic off at once instead of leaving it
    // to late_update.
    place_caret();
}

void InputField::set_focus(bool on)
{
    // Repeated calls stop here, so on_end_edit runs once for each loss of focus and the blink is
    // not restarted.
    if (focused_ == on)
        return;
    focused_ = on;
    focus_time_ = Engine::current().clock().realtime_since_startup();
    focus_frame_ = Engine::current().clock().frame_count();
    // The platform's text entry (an on-screen keyboard on phones) follows the focus.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on) {
            // An input method shows its candidates next to the field (window pixels, y down).
            Rect r = screen_bounds(transform());
            float screen_h = Engine::current().screen_size().y;
            // Screen y counts up and window y down: a field at y 100, 40 high, on a screen 720
            // high has its top at 720 - 100 - 40 = 580.
            SDL_Rect at{static_cast<int>(r.x), static_cast<int>(screen_h - r.y - r.height), static_cast<int>(r.width), static_cast<int>(r.height)};
            SDL_SetTextInputRect(&at);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    if (!on) {
        // Cleared before the refresh and the callback, so both see the text without the unfinished
        // composition.
        composition_.clear();
        composition_cursor_ = 0;
        refresh_labels();
        on_end_edit.invoke("end edit action of input field '" + name() + "'", text_);
    }
}

void InputField::update()
{
    if (!focused_)
        return;
    Input& in = Engine::current().input();
    if (focus_frame_ == Engine::current().clock().frame_count())
        return; // the Tab or tap that brought the focus is this frame's input
    if (in.get_key_down(Key::Tab)) {
        focus_next_field(*this, in.get_key(Key::Shift));
        // The rest of this frame's input is left unread here, and a field newly focused by the Tab
        // skips the frame by its focus_frame_.
        return;
    }
    // Taken in before the typed text, because insert redraws the labels with composition_: a stale
    // one would show beside the characters it turned into.
    if (std::u16string c = to_utf16(in.composition()); c != composition_ || in.composition_cursor() != composition_cursor_) {
        composition_ = std::move(c);
        composition_cursor_ = in.composition_cursor();
        refresh_labels();
    }
    if (!in.text_typed().empty())
        insert(to_utf16(in.text_typed()));
    if (in.get_key(Key::Control) && in.get_key_down(Key::V))
        paste();
    // The keys are tested one after another, not as alternatives, so each works on the text and
    // caret the step before left. After "a" and a pair, with the caret at 3, Backspace cuts from 1
    // and removes both halves.
    if (in.get_key_down(Key::Backspace) && caret_ > 0) {
        std::size_t from = previous_boundary(text_, caret_);
        change(text_.substr(0, from) + text_.substr(caret_), from);
    }
    if (in.get_key_down(Key::Delete) && caret_ < text_.size())
        change(text_.substr(0, caret_) + text_.substr(next_boundary(text_, caret_)), caret_);
    if (in.get_key_down(Key::Left))
        set_caret_position(previous_boundary(text_, caret_));
    if (in.get_key_down(Key::Right))
        set_caret_position(next_boundary(text_, caret_));
    if (in.get_key_down(Key::Return)) {
        if (line_type == LineType::MultiLine) {
            insert(u"\n");
        } else {
            // The edit ends before the press, so on_end_edit has run when the button's action
            // starts. An inactive button is not pressed, but the edit still ends.
            deactivate();
            if (Button* b = submit.get(); b && b->is_active_and_enabled())
                b->click();
        }
    }
}

void InputField::on_copied(const ObjectCopy& copy)
{
    text_component = copy.copy_of(text_component), placeholder = copy.copy_of(placeholder), caret = copy.copy_of(caret);
    submit = copy.copy_of(submit);
    // A callback that captured something may still point at the field copied from, so captured
    // ones are dropped while the references go through copy_of.
    display.drop_if_captured();
    display_with_caret.drop_if_captured();
    on_value_changed.drop_captured();
    on_end_edit.drop_captured();
}

void focus_next_field(InputField& from, bool backwards)
{
    std::vector<InputField*> fields;
    for (InputField* f : from.object().root().get_components_in_children<InputField>())
        if (f == &from || (f->interactable() && f->is_active_and_enabled()))
            fields.push_back(f);
    // A row reads from the side the field's own text starts on: right to left in a
    // right-to-left language.
    const Text* label = from.text_component.get();
    const bool rtl = label && label->direction() != TextDirection::LeftToRight;
    auto leading_top = [rtl](const InputField* f) {
        const Rect r = screen_bounds(f->transform());
        // Negating the right edge lets one ascending sort serve both directions: right edges 300
        // and 100 become -300 and -100, so the field further right comes first.
        return Vec2{rtl ? -(r.x + r.width) : r.x, r.y + r.height};
    };
    // Fields whose tops are within a few pixels stand on one row.
    std::stable_sort(fields.begin(), fields.end(), [&](const InputField* a, const InputField* b) {
        const Vec2 pa = leading_top(a), pb = leading_top(b);
        if (std::fabs(pa.y - pb.y) > 4)
            return pa.y > pb.y;
        return pa.x < pb.x;
    });
    if (fields.size() < 2)
        return;
    const auto at = static_cast<std::ptrdiff_t>(std::find(fields.begin(), fields.end(), &from) - fields.begin());
    const auto n = static_cast<std::ptrdiff_t>(fields.size());
    // Going back adds n - 1 instead of subtracting 1, which would make the remainder negative at
    // the first field: of three, 0 leads to (0 + 2) % 3 = 2.
    fields[static_cast<std::size_t>((at + (backwards ? n - 1 : 1)) % n)]->activate();
}

void submit_form_with(Object& form, Button& button)
{
    // Inactive fields are included, so a part of the form shown later already has its button.
    for (InputField* f : form.get_components_in_children<InputField>(Inactive::Include))
        f->submit = &button;
}

std::size_t InputField::composition_characters() const
{
    // A negative cursor counts as 0 and one past the end as the end.
    return std::min(static_cast<std::size_t>(std::max(0, composition_cursor_)), character_count(composition_));
}

std::size_t InputField::composition_units() const
{
    // The input method counts its cursor in characters; a pair of surrogates is one.
    std::size_t units = 0;
    // For a pair followed by a letter, a cursor of 2 characters steps from 0 to 2 to 3 units.
    for (std::size_t n = composition_characters(); n > 0 && units < composition_.size(); --n)
        units = next_boundary(composition_, units);
    return units;
}

void InputField::place_caret()
{
    double since = Engine::current().clock().realtime_since_startup() - focus_time_;
    double period = caret_blink_rate > 0 ? 1.0 / caret_blink_rate : 0;
    // At a rate of 0.5 the period is 2 seconds, lit for the first and dark for the second. Time
    // counts from the last focus change, so a new focus starts lit.
    caret_lit_ = focused_ && interactable_ && is_active_and_enabled() && (period <= 0 || std::fmod(since, period) < period / 2);
    Graphic* g = caret.get();
    // caret_lit_ is already set, so caret_visible answers even for a field with no caret graphic.
    if (!g)
        return;
    g->set_enabled(caret_lit_);
    Text* label = text_component.get();
    if (!caret_lit_ || !label)
        return;
    // Where the caret stands in what the label shows. A display hook without caret places may
    // reorder the text, so then it stands at the end the label's direction reads last.
    std::size_t index = caret_ + composition_units();
    if (content_type == ContentType::Password) {
        // Stars stand for characters, so units must be converted: after a pair and a letter caret_
        // is 3, but the caret belongs after star 2.
        index = character_count(std::u16string_view(text_).substr(0, caret_)) + composition_characters();
    } else if (display_with_caret) {
        index = index < shown_slots_.size() ? shown_slots_[index] : label->text().size();
    } else if (display) {
        index = label->direction() == TextDirection::LeftToRight ? label->text().size() : 0;
    }
    Rect r = label->caret_rect(index);
    Rect own = label->transform().rect();
    RectTransform& t = g->transform();
    t.set_anchors({0, 0}, {0, 0});
    t.set_pivot({0.5f, 0});
    // Both anchors sit at the parent's bottom-left corner, so the label's own corner is subtracted
    // to measure from there; this needs the graphic directly under the label. The pivot centres
    // the caret's width on the slot.
    t.set_anchored_position({r.x - own.x, r.y - own.y});
    t.set_size_delta({caret_width, r.height});
}

} // namespace engine
