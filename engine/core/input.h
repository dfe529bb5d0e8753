#pragma once
// Input as the frame sees it: keys and pointer buttons down, held or up this frame, the pointer
// position and touches with their phase. Backends (SDL events, a test script) push events between
// frames; begin_frame() applies them. The mouse also reads as touch 0, as a finger would.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key {
    Unknown,
    Escape, // also the device's Back key
    Space,
    Return,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Control, // either Ctrl key
    Shift,   // either Shift key
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, Text, TouchDown, TouchMove, TouchUp, Scroll, Composition };
    Kind kind = Kind::KeyDown;
    Key key = Key::Unknown;
    Vec2 position;
    int touch_id = 0;
    // UTF-8: typed for Kind::Text; for Kind::Composition, what an input method is composing
    // (empty when it is done).
    std::string text;
    int cursor = 0; // Kind::Composition: the input method's cursor, in characters of `text`
    Vec2 scroll;    // wheel steps for Kind::Scroll: y up (away from the user), x right
};

class Input {
public:
    bool get_key_down(Key k) const { return state(k).down; }
    bool get_key(Key k) const { return state(k).held; }
    bool get_key_up(Key k) const { return state(k).up; }
    bool any_key_down() const { return any_key_down_; }

    // Pointer button 0 (left mouse or the first finger).
    bool get_pointer_down() const { return pointer_.down; }
    bool get_pointer() const { return pointer_.held; }
    bool get_pointer_up() const { return pointer_.up; }
    Vec2 pointer_position() const { return pointer_position_; }

    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Text typed during this frame, UTF-8.
    const std::string& text_typed() const { return text_; }
    // What an input method is composing and has not typed yet (UTF-8), until it types or drops it.
    const std::string& composition() const { return composition_; }
    // Where the input method's cursor stands in the composition, in characters.
    int composition_cursor() const { return composition_cursor_; }
    // Wheel steps turned during this frame (y up, away from the user).
    Vec2 scroll_delta() const { return scroll_; }

    // Events wait in a queue until the next begin_frame(). `frames_later` holds an event back
    // for that many more frames, so a script can press in one frame and release in the next.
    void push(InputEvent e, int frames_later = 0);
    void begin_frame();
    void clear();

    // Test script helpers: a tap is down in the next frame and up in the one after.
    void tap(Vec2 position);
    void press_key(Key k);
    void type_text(std::string utf8);
    void scroll(Vec2 position, Vec2 steps);
    void compose(std::string utf8, int cursor = -1); // -1: at its end

private:
    struct ButtonState {
        bool down = false;
        bool held = false;
        bool up = false;
    };
    const ButtonState& state(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    void apply(const InputEvent& e);
    void touch_event(int id, Vec2 pos, TouchPhase phase);

    ButtonState keys_[static_cast<std::size_t>(Key::Count)] = {};
    bool any_key_down_ = false;
    ButtonState pointer_;
    Vec2 pointer_position_;
    std::vector<Touch> touches_;
    std::string text_;
    std::string composition_;
    int composition_cursor_ = 0;
    Vec2 scroll_;
    bool had_events_ = false;
    struct Pending {
        InputEvent event;
        int frames_left = 0;
    };
    std::deque<Pending> queue_;
};

} // namespace engine
