#include "engine/render/sdl_events.h"

namespace engine {

namespace {

Key key_from_sdl(SDL_Keycode k)
{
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
    default: return Key::Unknown;
    }
}

// Window pixels are top-left based; the engine's are bottom-left, y up.
Vec2 to_screen(int x, int y, float window_h) { return {static_cast<float>(x), window_h - static_cast<float>(y)}; }

} // namespace

bool EventPump::handle(const SDL_Event& ev, Engine& e)
{
    using K = InputEvent::Kind;
    float h = e.screen_size().y;
    switch (ev.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
        if (!ev.key.repeat)
            e.input().push({.kind = K::KeyDown, .key = key_from_sdl(ev.key.keysym.sym)});
        break;
    case SDL_KEYUP: e.input().push({.kind = K::KeyUp, .key = key_from_sdl(ev.key.keysym.sym)}); break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
            e.input().push({.kind = K::PointerDown, .position = to_screen(ev.button.x, ev.button.y, h)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT)
            e.input().push({.kind = K::PointerUp, .position = to_screen(ev.button.x, ev.button.y, h)});
        break;
    case SDL_MOUSEMOTION: e.input().push({.kind = K::PointerMove, .position = to_screen(ev.motion.x, ev.motion.y, h)}); break;
    case SDL_TEXTINPUT: e.input().push({.kind = K::Text, .text = ev.text.text}); break;
    case SDL_WINDOWEVENT:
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

PumpResult EventPump::pump(Engine& e, WhileHidden mode)
{
    PumpResult r;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        r.quit = !handle(ev, e) || r.quit;
    while (!r.quit && hidden() && mode == WhileHidden::Wait)
        if (SDL_WaitEvent(&ev))
            r.quit = !handle(ev, e);
    return r;
}

} // namespace engine
