/*
 * Turns SDL's event queue into input events, and keeps track of whether the app is in the
 * background. pump() drains the queue through handle(), which passes finger events on to finger()
 * and lets window events set the two background flags. Once the queue is empty, tell_audio()
 * reports a change of background state, and in Wait mode pump() then blocks, still handling
 * events, until the app is back or has quit. The finger map and the flags live on between calls,
 * so one EventPump must see the whole stream.
 */
#include "engine/render/sdl_events.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio.h"

namespace engine {

namespace {

Key key_from_sdl(SDL_Keycode k)
{
    // Letters and digits are mapped by offset, so Key must list A to Z and Num0 to Num9 in
    // unbroken order: SDLK_c is 2 past SDLK_a and gives Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LCTRL: return Key::Control;
    case SDLK_RCTRL: return Key::Control;
    case SDLK_LSHIFT: return Key::Shift;
    case SDLK_RSHIFT: return Key::Shift;
    default: return Key::Unknown;
    }
}

// Window pixels are top-left based; the engine's are bottom-left, y up.
Vec2 to_screen(int x, int y, float window_h) { return {static_cast<float>(x), window_h - static_cast<float>(y)}; }

} // namespace

// Gives a finger its touch number when it goes down and keeps it until it lifts. With two fingers
// held as 0 and 1, lifting the first frees the pointer, so the next finger down becomes 0 while
// the other stays 1.
void EventPump::finger(const SDL_Event& ev, Engine& e)
{
    using K = InputEvent::Kind;
    // On an 800 by 600 screen a finger at (0.25, 0.1) lands at (200, 540).
    Vec2 screen = e.screen_size();
    // Finger positions are fractions of the window, y down.
    Vec2 at{ev.tfinger.x * screen.x, (1 - ev.tfinger.y) * screen.y};
    auto id = static_cast<std::int64_t>(ev.tfinger.fingerId);
    auto it = fingers_.find(id);
    if (ev.type == SDL_FINGERDOWN) {
        bool pointer_free = std::none_of(fingers_.begin(), fingers_.end(), [](auto& kv) { return kv.second == 0; });
        int touch = pointer_free ? 0 : next_touch_++;
        fingers_[id] = touch;
        e.input().push(touch == 0 ? InputEvent{.kind = K::PointerDown, .position = at}
                                  : InputEvent{.kind = K::TouchDown, .position = at, .touch_id = touch});
        return;
    }
    // A move or lift with no recorded press is dropped, so no touch ends or moves without having
    // begun.
    if (it == fingers_.end())
        return;
    int touch = it->second;
    bool up = ev.type == SDL_FINGERUP;
    if (touch == 0)
        e.input().push({.kind = up ? K::PointerUp : K::PointerMove, .position = at});
    else
        e.input().push({.kind = up ? K::TouchUp : K::TouchMove, .position = at, .touch_id = touch});
    if (up) {
        // Numbers restart at 1 only when no finger is left; restarting sooner could give a new
        // finger the number of one still held.
        fingers_.erase(it);
        if (fingers_.empty())
            next_touch_ = 1;
    }
}

// Returns false only for SDL_QUIT, which pump() turns into its quit result; events it has no use
// for count as handled.
bool EventPump::handle(const SDL_Event& ev, Engine& e)
{
    using K = InputEvent::Kind;
    // Read afresh for each event, so positions that follow a resize in the queue are flipped with
    // the new height.
    float h = e.screen_size().y;
    switch (ev.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
        // A held key gives one KeyDown, since SDL's repeats are skipped.
        if (!ev.key.repeat)
            e.input().push({.kind = K::KeyDown, .key = key_from_sdl(ev.key.keysym.sym)});
        break;
    case SDL_KEYUP: e.input().push({.kind = K::KeyUp, .key = key_from_sdl(ev.key.keysym.sym)}); break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
            e.input().push({.kind = K::PointerDown, .position = to_screen(ev.button.x, ev.button.y, h)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
            e.input().push({.kind = K::PointerUp, .position = to_screen(ev.button.x, ev.button.y, h)});
        break;
    case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
            e.input().push({.kind = K::PointerMove, .position = to_screen(ev.motion.x, ev.motion.y, h)});
        break;
    case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        // A flipped wheel reports reversed amounts; the sign undoes that, so a preciseY of 1 is
        // pushed as -1.
        float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        e.input().push({.kind = K::Scroll, .position = to_screen(mx, my, h), .scroll = {sign * ev.wheel.preciseX, sign * ev.wheel.preciseY}});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(ev, e); break;
    case SDL_TEXTINPUT: e.input().push({.kind = K::Text, .text = ev.text.text}); break;
    case SDL_TEXTEDITING: e.input().push({.kind = K::Composition, .text = ev.edit.text, .cursor = ev.edit.start}); break;
    case SDL_WINDOWEVENT:
        // Visibility and focus are separate flags because their events come separately: a window
        // restored without focus still counts as hidden().
        if (ev.window.event == SDL_WINDOWEVENT_HIDDEN || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
            hidden_ = true;
        else if (ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            hidden_ = false;
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            unfocused_ = true;
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            unfocused_ = false;
        else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            e.set_screen_size({static_cast<float>(ev.window.data1), static_cast<float>(ev.window.data2)});
        break;
    default: break;
    }
    return true;
}

void EventPump::tell_audio(Engine& e)
{
    // Audio hears only of changes, not of every frame.
    if (hidden() == audio_told_hidden_)
        return;
    audio_told_hidden_ = hidden();
    if (auto* audio = e.find_module<Audio>())
        audio->set_in_background(audio_told_hidden_);
}

PumpResult EventPump::pump(Engine& e, WhileHidden mode)
{
    PumpResult r;
    SDL_Event ev;
    // handle() stands first so that it runs for events queued after a quit too; a quit once seen
    // is kept.
    while (SDL_PollEvent(&ev))
        r.quit = !handle(ev, e) || r.quit;
    tell_audio(e);
    if (!r.quit && hidden() && mode == WhileHidden::Wait) {
        const Uint64 from = SDL_GetPerformanceCounter();
        // Blocks in SDL_WaitEvent rather than polling, so waiting costs next to no processor time;
        // a quit ends it as well.
        while (!r.quit && hidden())
            if (SDL_WaitEvent(&ev))
                r.quit = !handle(ev, e);
        // Sound was paused all along: the sources leave the wait out of the next frame's delta.
        const double away = static_cast<double>(SDL_GetPerformanceCounter() - from) / static_cast<double>(SDL_GetPerformanceFrequency());
        tell_audio(e);
        if (auto* audio = e.find_module<Audio>())
            audio->skip_time_away(away);
    }
    return r;
}

} // namespace engine
