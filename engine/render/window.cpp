#include "engine/render/window.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

Expected<std::unique_ptr<Window>> Window::open(const std::string& title, Vec2 size)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return make_error("cannot open a window: SDL video is not started");
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
                                  static_cast<int>(size.y), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_)
        return make_error(std::string("cannot open a window: ") + SDL_GetError());
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) {
        log_info(std::string("no GPU renderer (") + SDL_GetError() + "); drawing in software");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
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
