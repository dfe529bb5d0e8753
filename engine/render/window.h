#pragma once
// The app's window and the GPU (or, failing that, software) renderer that draws into it.
// Only the Renderer draws into it; the event pump (sdl_events.h) reads its events.

#include <memory>
#include <string>

#include "engine/core/expected.h"
#include "engine/core/math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Window {
public:
    // A resizable window of `size` pixels. Needs SDL's video subsystem and a display.
    static Expected<std::unique_ptr<Window>> open(const std::string& title, Vec2 size);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl_window() const { return window_; }
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    // The drawable size in pixels (larger than the window's size on high-density screens).
    Vec2 output_size() const;
    void present();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace engine
