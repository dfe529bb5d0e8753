// The storybook's start-up: from process start to the first drawn frame of the menu, headless,
// against a bare SDL program (bare_sdl_frame, which links nothing of the app) that starts its
// video, opens a software renderer and draws one frame. Both run as fresh processes (the app's
// side is this program started again in a child role), timed from the spawn to the child's word
// that its frame is drawn. Then the peak resident memory while the
// largest shipped book is read from its first page to "End". Prints each value next to its goal.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "book/book_manifest.h"
#include "book/book_scenes.h"
#include "book/bookpages.h"
#include "book/game_manager.h"
#include "book/slide_anim.h"
#include "core/core_services.h"
#include "core/platform_reset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/services/prefs.h"

namespace {

const std::filesystem::path kContent = STORYBOOK_CONTENT_DIR;

struct Scratch {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "storybook-bench";
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

void reset_state()
{
    ResetPlatformState();
}

// What the app does before its first menu frame: the video system, the preferences, the engine,
// every scene registered from the catalogue, the menu built and one frame drawn.
[[noreturn]] void report_drawn();

[[noreturn]] void start_to_menu(const std::filesystem::path& prefs_file)
{
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    {
        reset_state();
        engine::PrefsStore prefs(prefs_file);
        CoreServices::get().prefs = &prefs;
        CoreServices::get().content_dir = kContent;
        engine::Engine e;
        e.module<engine::Renderer>();
        register_book_scenes(e);
        e.load_scene("start");
        e.step(1.0 / 60);
        report_drawn();
    }
}

Scratch* g_scratch = nullptr;
std::string g_self;

// Tells the parent that the first frame is drawn; the child then leaves without tidying up,
// which is not part of what is measured.
[[noreturn]] void report_drawn()
{
    (void)!write(STDOUT_FILENO, "x", 1);
    _exit(0);
}

// Seconds from spawning `program` (with `role` and `arg`, when given) to its word that the frame
// is drawn.
double time_child(const std::string& program, const std::string& role, const std::string& arg)
{
    int out[2];
    if (pipe(out) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = program, r = role, a = arg;
    char* argv[] = {self.data(), role.empty() ? nullptr : r.data(), a.data(), nullptr};
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char byte = 0;
    const bool drawn = spawned == 0 && read(out[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(out[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return drawn ? std::chrono::duration<double>(end - begin).count() : 0;
}

void BM_ProcessStartToFirstMenuFrame(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        const std::string prefs = (g_scratch->dir / ("prefs" + std::to_string(run++) + ".sqlite")).string();
        state.SetIterationTime(time_child(g_self, "--child-menu", prefs));
    }
}

void BM_BareSdlProcessFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(time_child(STORYBOOK_BARE_SDL, "", ""));
}

BENCHMARK(BM_ProcessStartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_BareSdlProcessFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

long resident_kb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Reads the book with the most pages to its end, a page every 2.5 s, noting the largest
// resident size seen on the way.
long peak_while_reading(std::string& which)
{
    auto shelf = load_shelf(kContent / "books");
    auto largest = std::max_element(shelf.begin(), shelf.end(),
                                    [](const BookManifest& a, const BookManifest& b) { return a.pages.size() < b.pages.size(); });
    if (largest == shelf.end())
        return 0;
    which = largest->name;
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    long peak = 0;
    {
        reset_state();
        engine::PrefsStore prefs(g_scratch->dir / "reading.sqlite");
        CoreServices::get().prefs = &prefs;
        CoreServices::get().content_dir = kContent;
        engine::Engine e;
        e.module<engine::Renderer>();
        register_book_scenes(e);
        e.load_scene(largest->scene);
        for (int frame = 0; frame < 60 * 60 && e.active_scene_name() != "End"; ++frame) {
            e.step(1.0 / 60);
            // As the app does after its first frame.
            if (frame == 0)
                engine::map_large_blocks_alone();
            if (frame % 150 == 149 && GameManager::manager)
                GameManager::manager->GoNextPage();
            peak = std::max(peak, resident_kb());
        }
        CoreServices::get().prefs = nullptr;
    }
    reset_state();
    SDL_Quit();
    return peak;
}

void BM_ReadLargestBook(benchmark::State& state)
{
    std::string book;
    long peak = 0;
    for (auto _ : state)
        peak = peak_while_reading(book);
    state.SetLabel(book);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
}

BENCHMARK(BM_ReadLargestBook)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::set_log_to_stderr(false);
    if (argc == 3 && std::string(argv[1]) == "--child-menu")
        start_to_menu(argv[2]);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    Scratch scratch;
    g_scratch = &scratch;
    const int status = bench::run_benchmarks(argc, argv,
        {
            {"process start to first menu frame",
             [](const bench::Results& r) {
                 auto s = r.seconds("BM_ProcessStartToFirstMenuFrame");
                 return s ? std::optional(*s * 1000) : std::nullopt;
             },
             150, true, "ms"},
            bench::time_ratio_goal("process start to first menu frame / bare SDL process first frame",
                                   "BM_ProcessStartToFirstMenuFrame", "BM_BareSdlProcessFirstFrame", 4),
            {"peak resident while reading the largest book to the end",
             [](const bench::Results& r) { return r.counter("BM_ReadLargestBook", "peak_mb"); }, 80, true, "MB"},
        });
    g_scratch = nullptr;
    return status;
}
