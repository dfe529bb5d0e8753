#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::push(InputEvent e, int frames_later)
{
    queue_.push_back({std::move(e), std::max(0, frames_later)});
}

void Input::clear()
{
    *this = Input();
}

void Input::begin_frame()
{
    // Most frames have no input at all; they only clear what the last frame set.
    if (had_events_) {
        for (auto& k : keys_)
            k.down = k.up = false;
        any_key_down_ = false;
        pointer_.down = pointer_.up = false;
        text_.clear();
        scroll_ = {};
        had_events_ = false;
    }
    if (!touches_.empty()) {
        // Ended touches are gone; the rest stand still until an event moves them.
        std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (auto& t : touches_)
            t.phase = TouchPhase::Stationary;
    }
    if (queue_.empty())
        return;

    // Apply what is due. A press and its release must not land in one frame, or the frame would
    // see neither as held; a release waits for the next frame when its press came in this one.
    std::deque<Pending> later;
    bool pointer_pressed_now = false;
    std::vector<Key> keys_pressed_now;
    while (!queue_.empty()) {
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        if (p.frames_left > 0) {
            --p.frames_left;
            later.push_back(std::move(p));
            continue;
        }
        const InputEvent& e = p.event;
        bool deferred = (e.kind == InputEvent::Kind::PointerUp && pointer_pressed_now)
            || (e.kind == InputEvent::Kind::KeyUp
                && std::find(keys_pressed_now.begin(), keys_pressed_now.end(), e.key) != keys_pressed_now.end());
        if (deferred) {
            later.push_back(std::move(p));
            continue;
        }
        if (e.kind == InputEvent::Kind::PointerDown)
            pointer_pressed_now = true;
        if (e.kind == InputEvent::Kind::KeyDown)
            keys_pressed_now.push_back(e.key);
        apply(e);
    }
    queue_ = std::move(later);
}

void Input::touch_event(int id, Vec2 pos, TouchPhase phase)
{
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    if (phase == TouchPhase::Began) {
        if (it == touches_.end())
            touches_.push_back({id, pos, phase});
        else
            *it = {id, pos, phase};
        return;
    }
    if (it == touches_.end())
        return;
    it->position = pos;
    // A touch that began this frame keeps Began even if it moved in the same frame.
    if (phase == TouchPhase::Moved && it->phase == TouchPhase::Began)
        return;
    it->phase = phase;
}

void Input::apply(const InputEvent& e)
{
    had_events_ = true;
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KeyDown: {
        auto& s = keys_[static_cast<std::size_t>(e.key)];
        if (!s.held) {
            s.down = true;
            any_key_down_ = true;
        }
        s.held = true;
        break;
    }
    case K::KeyUp: {
        auto& s = keys_[static_cast<std::size_t>(e.key)];
        if (s.held)
            s.up = true;
        s.held = false;
        break;
    }
    case K::PointerDown:
        pointer_position_ = e.position;
        if (!pointer_.held)
            pointer_.down = true;
        pointer_.held = true;
        touch_event(0, e.position, TouchPhase::Began);
        break;
    case K::PointerUp:
        pointer_position_ = e.position;
        if (pointer_.held)
            pointer_.up = true;
        pointer_.held = false;
        touch_event(0, e.position, TouchPhase::Ended);
        break;
    case K::PointerMove:
        pointer_position_ = e.position;
        if (pointer_.held)
            touch_event(0, e.position, TouchPhase::Moved);
        break;
    case K::Text:
        // Typed text ends what an input method was composing.
        text_ += e.text;
        composition_.clear();
        composition_cursor_ = 0;
        break;
    case K::TouchDown:
        touch_event(e.touch_id, e.position, TouchPhase::Began);
        break;
    case K::TouchMove:
        touch_event(e.touch_id, e.position, TouchPhase::Moved);
        break;
    case K::TouchUp:
        touch_event(e.touch_id, e.position, TouchPhase::Ended);
        break;
    case K::Scroll:
        pointer_position_ = e.position;
        scroll_ += e.scroll;
        break;
    case K::Composition:
        composition_ = e.text;
        composition_cursor_ = e.cursor;
        break;
    }
}

void Input::tap(Vec2 position)
{
    push({.kind = InputEvent::Kind::PointerDown, .position = position});
    push({.kind = InputEvent::Kind::PointerUp, .position = position}, 1);
}

void Input::press_key(Key k)
{
    push({.kind = InputEvent::Kind::KeyDown, .key = k});
    push({.kind = InputEvent::Kind::KeyUp, .key = k}, 1);
}

void Input::type_text(std::string utf8)
{
    push({.kind = InputEvent::Kind::Text, .text = std::move(utf8)});
}

} // namespace engine

namespace engine {

void Input::scroll(Vec2 position, Vec2 steps) { push({.kind = InputEvent::Kind::Scroll, .position = position, .scroll = steps}); }

void Input::compose(std::string utf8, int cursor)
{
    if (cursor < 0) // at the end: one character per byte that does not continue a sequence
        cursor = static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    push({.kind = InputEvent::Kind::Composition, .text = std::move(utf8), .cursor = cursor});
}

} // namespace engine
