// storybook: opens a window (or runs offscreen) and runs the engine's loop.

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/app_fonts.h"
#include "app/command_line.h"
#include "app/frame_pacer.h"
#include "app/game_hooks.h"
#include "app/scenes.h"
#include "core/app_identity.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "engine/audio/audio.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/font_library.h"
#include "engine/render/picture.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_events.h"
#include "engine/render/window.h"
#include "engine/services/crypto.h"
#include "engine/services/data_folder.h"
#include "engine/services/device_id.h"
#include "engine/services/files.h"
#include "engine/services/http.h"
#include "engine/services/late_library.h"
#include "engine/services/prefs.h"
#include "fx/arc_move.h"
#include "net/server_protocol.h"
#include "text/text_shaper_hooks.h"

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

void on_stop_signal(int signal) { g_stop_signal = signal; }

// SIGINT, SIGTERM and SIGHUP all end the loop the same way, so the last frame is still captured.
// Installed after SDL starts, in place of SDL's own handlers.
void catch_stop_signals()
{
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool display_available()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy")
        return false;
    return (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) || (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
}

// SDL falls back to drawing offscreen when the display named in DISPLAY is not there.
bool video_is_offscreen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

UsageDefaults usage_defaults()
{
    auto dir = engine::resolve_data_folder(std::nullopt, engine::current_data_folder_environment(), kAppFolderName);
    return {dir ? dir->string() : std::string(), FromZomiq::get().URL};
}

std::string known_scenes()
{
    std::string list;
    for (const std::string& name : scene_names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string renderer_name(engine::Renderer& renderer, bool* vsync)
{
    *vsync = renderer.has_window() && renderer.window()->vsync();
    return renderer.has_window() ? renderer.window()->description() : "offscreen software";
}

std::string start_scene_name(const CommandLine& opts) { return opts.scene.empty() ? first_scene_name() : opts.scene; }

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the app with SDL started: the store, the engine and the loop. Gives the exit status.
int run(CommandLine opts, const engine::EngineConfig& config, bool no_display, double started)
{
    int exit_code = 0;
    // Threads and thread-local buffers made while another thread loads a library wait for that
    // load: the store's thread and the shapers' buffers come first (the decoders' came before).
    engine::PrefsStore prefs(config.data_dir / "prefs.sqlite");
    CoreServices::get().prefs = &prefs;
    install_text_shapers();
    install_game_hooks();
    // Sound and HTTP are first used while the first frame is made; their libraries load meanwhile
    // on a thread of their own instead of with the program, HTTP first (after libcrypto, which it
    // loads anyway and which a stored secret's first read needs), as the first frame's requests
    // wait for it while its sounds play unheard until the second frame anyway. After SDL's
    // start, which loads libraries of its own and would wait for these.
    engine::LateLibrary::load_in_turn({engine::crypto_load(), engine::http_load(), engine::sound_load()});

    engine::Engine e(config);
    RegisterAppIdentity(e);
    register_app_fonts(e.module<engine::FontLibrary>());
    register_scenes(e);
    const std::string start_scene = start_scene_name(opts);
    if (!e.has_scene(start_scene)) {
        std::fprintf(stderr, "storybook: no scene named '%s'; the scenes are: %s\n", start_scene.c_str(), known_scenes().c_str());
        CoreServices::get().prefs = nullptr;
        return 2;
    }
    WriteServerPreferences();
    WriteDeveloperToken();
    InstallServerProtocol();
    engine::Renderer& renderer = e.module<engine::Renderer>();
    renderer.set_clear_color({0.98f, 0.96f, 0.93f, 1});
    if (!opts.headless) {
        if (auto opened = renderer.open_window("Storybook"); !opened) {
            engine::log_warning("no window, running headless: " + opened.error().message);
            opts.headless = true;
        }
    }
    if (opts.headless && opts.frames) {
        engine::log_info("running headless for " + std::to_string(*opts.frames) + " frames");
    } else if (opts.headless) {
        // Said once, for whoever started it without a display and sees nothing happen.
        engine::log_info(std::string(no_display ? "no display: " : "") +
            "running headless until stopped (Ctrl+C, SIGTERM or SIGHUP). To see what it draws, add --screenshot "
            "FILE.png (the last frame is written when it stops), and --frames N to stop after N frames");
    }

    e.load_scene(start_scene);
    // The platform starts with the app and asks once for the game record, which carries the
    // lowest version the server accepts and the app's store page. The menu syncs when it
    // starts, so the app sends no sync of its own.
    Zomiq::init();
    Zomiq::GetGameInfo();
    // The splash picks the first language on a first run; a run that starts in another scene
    // skips the splash, so it does the same, and the scene shows texts rather than their codes.
    if (start_scene != first_scene_name() && CoreServices::get().prefs &&
        CoreServices::get().prefs->get_int("FirstTime", 0) == 0)
        Zomiq::SetLang(0);

    // A headless run of a set number of frames runs them back to back on a virtual 60 Hz
    // clock, so runs repeat exactly. Every other run keeps to real time: the display's vsync
    // paces a window when it is in effect, the frame limiter does otherwise.
    const double period = 1.0 / 60.0;
    const bool virtual_clock = opts.headless && opts.frames.has_value();
    bool vsync_reported = false;
    const std::string renderer_text = renderer_name(renderer, &vsync_reported);
    PacingChoice choice(!opts.headless && vsync_reported);
    Pacing logged = Pacing::Deciding;
    FramePacer pacer(period);
    double last = seconds_now();
    engine::EventPump events;
    long frames = 0;
    while (!e.quit_requested() && (!opts.frames || frames < *opts.frames) && g_stop_signal == 0) {
        // While the window is hidden no frames run; the first frame after it counts the
        // whole absence as its real-time delta.
        if (events.pump(e, opts.headless ? engine::WhileHidden::Run : engine::WhileHidden::Wait).quit)
            break;
        double dt = period;
        if (!virtual_clock) {
            const Pacing pacing = choice.frame(seconds_now());
            if (pacing != logged) {
                engine::log_info(pacing_description(pacing, opts.headless, false, renderer_text, vsync_reported));
                logged = pacing;
            }
            if (pacing == Pacing::Limiter) {
                if (double wait = pacer.wait(seconds_now()); wait > 0)
                    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
            const double now = seconds_now();
            dt = now - last;
            last = now;
        } else if (frames == 0) {
            engine::log_info(pacing_description(Pacing::Limiter, true, true, renderer_text, false));
        }
        e.step(dt);
        if (frames == 0) {
            engine::log_info("first frame drawn " + std::to_string(std::lround((seconds_now() - started) * 1000)) +
                             " ms after start");
            engine::map_large_blocks_alone();
            engine::merge_small_blocks_when_freed();
            // Made on a first run, after the first frame: its file is written to disk and
            // synced. A request that sends it sooner makes it then, the same way.
            if (auto id = engine::load_or_create_device_id(config.data_dir); !id)
                engine::log_warning("no device id: " + id.error().message);
            // For pictures from the server and screenshots; the first frame needs none of it.
            engine::picture_library().load_in_background();
            engine::Picture::drop_prefetched();
        }
        ++frames;
    }
    if (g_stop_signal != 0)
        engine::log_info("stopped by signal " + std::to_string(g_stop_signal));
    engine::log_info("storybook stopping after " + std::to_string(frames) + " frames");

    if (!opts.screenshot.empty()) {
        engine::PicturePtr shot = renderer.capture();
        std::string ext = opts.screenshot.extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool jpeg = ext == ".jpg" || ext == ".jpeg";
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
    // Closing the sound device waits on its thread for longer than a frame; the process's end
    // closes it at once.
    if (auto* audio = e.find_module<engine::Audio>())
        audio->leave_device_open_at_exit();
    return exit_code;
}

} // namespace

int main(int argc, char** argv)
{
    const double started = seconds_now();
    ParsedCommandLine parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "storybook: %s\n%s", parsed.error.c_str(), usage_text(usage_defaults()).c_str());
        return 2;
    }
    CommandLine opts = parsed.options;
    if (opts.help) {
        std::fputs(usage_text(usage_defaults()).c_str(), stdout);
        return 0;
    }
    const bool no_display = !opts.headless && !display_available();
    if (no_display)
        opts.headless = true;

    engine::EngineConfig config;
    auto data_dir = engine::resolve_data_folder(
        opts.data_dir.empty() ? std::nullopt : std::optional(opts.data_dir), engine::current_data_folder_environment(), kAppFolderName);
    if (!data_dir) {
        std::fprintf(stderr, "storybook: %s\n", data_dir.error().message.c_str());
        return 1;
    }
    config.data_dir = *data_dir;
    if (auto made = engine::make_folders(config.data_dir); !made) {
        std::fprintf(stderr, "storybook: %s\n", made.error().message.c_str());
        return 1;
    }
    // Before anything in the folder is opened: two apps on one store could each take the other's
    // half-made file for a damaged one.
    auto lock = engine::DataFolderLock::take(config.data_dir);
    if (!lock) {
        std::fprintf(stderr, "storybook: %s\n", lock.error().message.c_str());
        return 1;
    }
    engine::set_log_file(config.data_dir / "storybook.log");
    // Runs are told apart in the log by this line, with what decides where the app reads and talks.
    if (!opts.server.empty())
        FromZomiq::get().URL = opts.server;
    engine::log_info(std::string("storybook ") + kAppRelease + " (version " + std::to_string(FromZomiq::get().Version) +
        ") starting; data folder: " + config.data_dir.string() + "; server: " + FromZomiq::get().URL);
    std::error_code no_program;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", no_program);
    auto content = engine::find_installed_folder(program, std::filesystem::path(kAppFolderName) / "content", engine::current_data_folder_environment());
    if (!content) {
        engine::log_error("no content: " + content.error().message);
        return 1;
    }
    engine::log_info("content: " + content->string());
    CoreServices::get().content_dir = *content;
    // The first scene's background is the largest picture its first frame draws: it is read and
    // its decode begins now, on a decoding thread, while SDL, the store and the scene are made,
    // with its copy at the screen's size that the first frame draws.
    engine::start_decoding_threads();
    if (const std::filesystem::path background = background_file(start_scene_name(opts)); !background.empty())
        engine::Picture::prefetch_file(background, static_cast<int>(config.screen_size.x), static_cast<int>(config.screen_size.y));

    if (opts.headless)
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log_error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    catch_stop_signals();
    if (!opts.headless && video_is_offscreen()) {
        engine::log_warning("the display in DISPLAY cannot be reached; running headless");
        opts.headless = true;
    }

    const int exit_code = run(opts, config, no_display, started);
    for (engine::LateLibrary* library :
        {&engine::crypto_library(), &engine::http_library(), &engine::sound_library(), &engine::picture_library()})
        library->wait();
    // SDL_Quit would close a sound device left open for the process's end.
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    else
        SDL_Quit();
    engine::set_log_file({});
    return exit_code;
}
