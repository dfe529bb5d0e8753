#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {

// The GL_RENDERER string of the GL renderer's context (current once the renderer is made), or
// empty when the renderer does not draw with OpenGL.
std::string gl_renderer_string(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string renderer_name(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 ? std::string(info.name) : std::string("unknown");
}

// Whether the machine has a device a GPU driver could draw with. Without one, OpenGL can only be
// a software rasteriser, and loading it just to ask costs tens of megabytes that stay resident.
bool gpu_device_present()
{
#ifdef __linux__
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidia0", error))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card"))
            return true;
    }
    return false;
#else
    return true;
#endif
}

// The GPU's renderer for the window, or nullptr with the reason to draw in software instead. A
// render driver named in SDL's hint (SDL_RENDER_DRIVER) is taken as it is.
SDL_Renderer* gpu_renderer(SDL_Window* window, std::string& why)
{
    const bool driver_chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!driver_chosen && !gpu_device_present()) {
        why = "no GPU device";
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        why = std::string("no GPU renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (const std::string gl = gl_renderer_string(renderer); !driver_chosen && is_software_rasteriser(gl)) {
        // The same frame costs several times the CPU through a software GL rasteriser as
        // through SDL's own software renderer, which the engine's drawing is tuned for.
        why = "the GPU renderer is " + gl + ", a software rasteriser";
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

} // namespace

bool is_software_rasteriser(std::string_view gl_renderer)
{
    std::string lower(gl_renderer);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Mesa's llvmpipe, softpipe and swrast, Intel's OpenSWR, and Windows' stand-ins.
    constexpr std::array<std::string_view, 6> kNames = {"llvmpipe", "softpipe", "software rasterizer", "swr", "gdi generic",
                                                        "basic render driver"};
    return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

Expected<std::unique_ptr<Window>> Window::open(const std::string& title, Vec2 size)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return make_error("cannot open a window: SDL video is not started");
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
                                  static_cast<int>(size.y), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_)
        return make_error(std::string("cannot open a window: ") + SDL_GetError());
    std::string why;
    w->renderer_ = gpu_renderer(w->window_, why);
    if (w->renderer_) {
        SDL_RendererInfo info{};
        w->vsync_ = SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        const std::string gl = gl_renderer_string(w->renderer_);
        w->description_ = renderer_name(w->renderer_) + (gl.empty() ? "" : " (" + gl + ")");
    }
    if (!w->renderer_) {
        // Without this, SDL would show the software renderer's frames through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        if (w->renderer_)
            w->description_ = renderer_name(w->renderer_) + " (" + why + ")";
    }
    if (!w->renderer_)
        return make_error(std::string("cannot draw into the window: ") + SDL_GetError());
    return w;
}

Window::~Window()
{
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

void Window::present() { SDL_RenderPresent(renderer_); }

Vec2 Window::output_size() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

} // namespace engine
