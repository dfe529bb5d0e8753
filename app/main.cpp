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
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_events.h"
#include "engine/services/data_folder.h"
#include "engine/services/device_id.h"
#include "engine/services/files.h"
#include "engine/services/prefs.h"
#include "fx/arc_move.h"
#include "net/server_protocol.h"

namespace {

bool display_available()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy")
        return false;
    return (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) || (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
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
    if (auto made = engine::make_folders(config.data_dir); !made) {
        std::fprintf(stderr, "storybook: %s\n", made.error().message.c_str());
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
        InstallServerProtocol();
        // The wallet's fly-in moves its pooled icons along the arcs of the motion effects.
        CoreServices::get().fly_arc = [](engine::Object& icon, engine::Vec3 start, engine::Vec3 end, float speed) {
            if (auto* arc = icon.get_component<ArcMove>())
                arc->MoveArc(start, end, speed, engine::Vec3{});
        };
        engine::Renderer& renderer = e.module<engine::Renderer>();
        renderer.set_clear_color({0.98f, 0.96f, 0.93f, 1});
        if (!opts.headless) {
            if (auto opened = renderer.open_window("Storybook"); !opened) {
                engine::log_warning("no window, running offscreen: " + opened.error().message);
                opts.headless = true;
            }
        }

        register_scenes(e);
        e.load_scene(first_scene_name());
        // The platform starts with the app and asks once for the game record, which carries the
        // lowest version the server accepts and the app's store page, and syncs once, so the
        // wallet bar shows the server's amounts from the first screen on.
        Zomiq::init();
        Zomiq::GetGameInfo();
        Zomiq::Sync();

        // Headless frames run as fast as they can on a virtual 60 Hz clock, so runs repeat exactly.
        const double headless_dt = 1.0 / 60.0;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        engine::EventPump events;
        long frames = 0;
        while (!e.quit_requested() && (!opts.frames || frames < *opts.frames)) {
            // While the window is hidden no frames run; the first frame after it counts the
            // whole absence as its real-time delta.
            if (events.pump(e, opts.headless ? engine::WhileHidden::Run : engine::WhileHidden::Wait).quit)
                break;
            double dt = headless_dt;
            if (!opts.headless) {
                Uint64 now = SDL_GetPerformanceCounter();
                dt = static_cast<double>(now - last) / freq;
                last = now;
            }
            e.step(dt);
            ++frames;
        }
        engine::log_info("storybook stopping after " + std::to_string(frames) + " frames");

        if (!opts.screenshot.empty()) {
            engine::PicturePtr shot = renderer.capture();
            std::string ext = opts.screenshot.extension().string();
            bool jpeg = ext == ".jpg" || ext == ".jpeg" || ext == ".JPG" || ext == ".JPEG";
            engine::Status saved = !shot ? engine::Status(engine::make_error("no frame to write"))
                : jpeg                    ? shot->save_jpeg(opts.screenshot)
                                          : shot->save_png(opts.screenshot);
            if (saved) {
                engine::log_info("screenshot written to " + opts.screenshot.string());
            } else {
                engine::log_error("cannot write the screenshot: " + saved.error().message);
                exit_code = 1;
            }
        }
        CoreServices::get().prefs = nullptr;
    }
    SDL_Quit();
    engine::set_log_file({});
    return exit_code;
}
