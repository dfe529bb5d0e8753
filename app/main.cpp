// storybook: opens a window (or runs offscreen) and runs the engine's loop.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scenes.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/startup_preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/data_folder.h"
#include "engine/services/device_id.h"
#include "engine/services/prefs.h"

namespace {

bool display_available()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy")
        return false;
    return (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) || (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
}

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

engine::Key key_from_sdl(SDL_Keycode k)
{
    using engine::Key;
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
engine::Vec2 to_screen(int x, int y, int window_h) { return {static_cast<float>(x), static_cast<float>(window_h - y)}; }

// Feeds one SDL event to the engine. Returns false when the app should stop.
bool handle_event(const SDL_Event& ev, engine::Engine& e, bool& hidden)
{
    using K = engine::InputEvent::Kind;
    int h = static_cast<int>(e.screen_size().y);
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
            hidden = true;
        else if (ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            hidden = false;
        else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            e.set_screen_size({static_cast<float>(ev.window.data1), static_cast<float>(ev.window.data2)});
        break;
    default: break;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ParsedCommandLine parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "storybook: %s\n%s", parsed.error.c_str(), usage_text());
        return 2;
    }
    CommandLine opts = parsed.options;
    if (opts.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (!opts.headless && !display_available())
        opts.headless = true;

    engine::EngineConfig config;
    auto data_dir = engine::resolve_data_folder(
        opts.data_dir.empty() ? std::nullopt : std::optional(opts.data_dir), engine::current_data_folder_environment());
    if (!data_dir) {
        std::fprintf(stderr, "storybook: %s\n", data_dir.error().message.c_str());
        return 1;
    }
    config.data_dir = *data_dir;
    std::error_code ec;
    std::filesystem::create_directories(config.data_dir, ec);
    if (ec) {
        std::fprintf(stderr, "storybook: cannot create data folder %s: %s\n", config.data_dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    engine::set_log_file(config.data_dir / "storybook.log");
    engine::log_info("storybook starting" + std::string(opts.headless ? " (headless)" : ""));

    if (opts.headless)
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log_error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }

    int exit_code = 0;
    {
        engine::PrefsStore prefs(config.data_dir / "prefs.sqlite");
        CoreServices::get().prefs = &prefs;
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        if (!opts.server.empty())
            FromZomiq::get().URL = opts.server;

        engine::Engine e(config);
        if (auto id = engine::load_or_create_device_id(config.data_dir); !id)
            engine::log_warning("no device id: " + id.error().message);
        WriteServerPreferences();
        WriteDeveloperToken();
        std::unique_ptr<SDL_Window, SdlDeleter> window;
        std::unique_ptr<SDL_Renderer, SdlDeleter> renderer;
        if (!opts.headless) {
            window.reset(SDL_CreateWindow("Storybook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                static_cast<int>(e.screen_size().x), static_cast<int>(e.screen_size().y), SDL_WINDOW_RESIZABLE));
            if (window)
                renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_PRESENTVSYNC));
            if (!window || !renderer) {
                engine::log_warning(std::string("no window, running offscreen: ") + SDL_GetError());
                renderer.reset();
                window.reset();
                opts.headless = true;
            }
        }

        register_scenes(e);
        e.load_scene(first_scene_name());

        // Headless frames run as fast as they can on a virtual 60 Hz clock, so runs repeat exactly.
        const double headless_dt = 1.0 / 60.0;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool hidden = false;
        long frames = 0;
        bool running = true;
        while (running && !e.quit_requested() && (!opts.frames || frames < *opts.frames)) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev))
                running = handle_event(ev, e, hidden) && running;
            // While the window is hidden no frames run; the first frame after it counts the
            // whole absence as its real-time delta.
            while (running && hidden && !opts.headless) {
                if (SDL_WaitEvent(&ev))
                    running = handle_event(ev, e, hidden) && running;
            }
            if (!running)
                break;
            double dt = headless_dt;
            if (!opts.headless) {
                Uint64 now = SDL_GetPerformanceCounter();
                dt = static_cast<double>(now - last) / freq;
                last = now;
            }
            e.step(dt);
            if (renderer) {
                SDL_SetRenderDrawColor(renderer.get(), 250, 246, 236, 255);
                SDL_RenderClear(renderer.get());
                SDL_RenderPresent(renderer.get());
            }
            ++frames;
        }
        engine::log_info("storybook stopping after " + std::to_string(frames) + " frames");
        CoreServices::get().prefs = nullptr;
    }
    SDL_Quit();
    engine::set_log_file({});
    return exit_code;
}
