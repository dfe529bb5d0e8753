#pragma once
// The app's window and the renderer that draws into it: the GPU's, or SDL's software renderer
// when there is no GPU renderer or the GPU renderer is itself a software rasteriser (Mesa's
// llvmpipe under Xvfb or on a machine without a GPU), which costs several times the CPU of the
// software renderer for the same frame. Only the Renderer draws into it; the event pump
// (sdl_events.h) reads its events.

#include <memory>
#include <string>
#include <string_view>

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
    // Which renderer draws and why, for the log: "opengl (Mesa Intel(R) UHD Graphics)", or
    // "software (the GPU renderer is llvmpipe ..., a software rasteriser)".
    const std::string& description() const { return description_; }
    // Whether presenting waits for the display's vblank, as far as the driver says. SDL's
    // software renderer reports vsync but does not wait, so it never counts.
    bool vsync() const { return vsync_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string description_;
    bool vsync_ = false;
};

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool is_software_rasteriser(std::string_view gl_renderer);

} // namespace engine
