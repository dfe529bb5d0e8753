// The storybook's start-up: from process start to the first drawn frame of the menu, headless,
// against a bare SDL program (bare_sdl_frame, which links nothing of the app) that starts its
// video, opens a software renderer of the same size and draws one frame. Both run as fresh
// processes taking turns (the app's side is the storybook program itself), timed from the spawn
// to the child's word that its frame is drawn; the medians are compared. Then the peak resident
// memory while the largest shipped book is read from its first page to "End". Prints each value
// next to its goal.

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
#include <string_view>
#include <vector>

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

Scratch* g_scratch = nullptr;

// Seconds from spawning `argv` (its standard output and error read through one pipe) to the
// moment `marker` appears in what it writes; 0 when it never does.
double time_child(std::vector<std::string> argv, const std::string& marker)
{
    int out[2];
    if (pipe(out) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    // The child picks its sound driver as it would when started by hand: the app's probe of the
    // device is part of its start-up, wherever it falls.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.push_back(*e);
    env.push_back(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string seen;
    bool drawn = false;
    char buffer[4096];
    auto end = begin;
    while (spawned == 0 && !drawn) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
        drawn = seen.find(marker) != std::string::npos;
        end = std::chrono::steady_clock::now();
    }
    close(out[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return drawn ? std::chrono::duration<double>(end - begin).count() : 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The app itself, headless (the same 540x960 software-drawn frame as the bare program), from
// its start to its log line saying the first frame is drawn, each run with a new data folder as
// on a first run; and the bare program's run right after it. The two take turns, so that a
// machine whose speed drifts during the benchmark slows both alike, and the medians are kept:
// one run delayed by another process moves neither.
void BM_ProcessStartAgainstBareSdl(benchmark::State& state)
{
    std::vector<double> app, bare;
    for (auto _ : state) {
        const std::string data = (g_scratch->dir / ("data" + std::to_string(app.size()))).string();
        const double seconds = time_child({STORYBOOK_APP, "--headless", "--scene", "start", "--frames", "1", "--data-dir", data},
                                          "first frame drawn");
        const double baseline = time_child({STORYBOOK_BARE_SDL}, "x");
        if (seconds <= 0 || baseline <= 0) {
            state.SkipWithError(seconds <= 0 ? "the app did not draw its first frame" : "the bare program did not draw");
            return;
        }
        app.push_back(seconds * 1000);
        bare.push_back(baseline * 1000);
        state.SetIterationTime(seconds + baseline);
    }
    state.counters["app_ms"] = median(app);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = median(bare) > 0 ? median(app) / median(bare) : 0;
}

BENCHMARK(BM_ProcessStartAgainstBareSdl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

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
    Scratch scratch;
    g_scratch = &scratch;
    const int status = bench::run_benchmarks(argc, argv,
        {
            {"process start to first menu frame (median)",
             [](const bench::Results& r) { return r.counter("BM_ProcessStartAgainstBareSdl", "app_ms"); }, 150, true, "ms"},
            {"process start to first menu frame / bare SDL process first frame (medians, runs taking turns)",
             [](const bench::Results& r) { return r.counter("BM_ProcessStartAgainstBareSdl", "ratio"); }, 4},
            {"peak resident while reading the largest book to the end",
             [](const bench::Results& r) { return r.counter("BM_ReadLargestBook", "peak_mb"); }, 80, true, "MB"},
        });
    g_scratch = nullptr;
    return status;
}
