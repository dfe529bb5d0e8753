// The app in a real window on a private X display: frames a second and the share of one core
// it uses, over ten seconds of the placeholder screen. Two runs, of 60 and of 660 frames, are
// timed whole; their difference leaves out start-up and shut-down.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "support/app_process.h"
#include "support/private_display.h"

namespace {

// Times are in seconds. A default Run counts as failed, since its status is not 0 until finish()
// supplies one.
struct Run {
    double wall = 0;
    double cpu = 0;
    int status = -1;
};

Run run_app(const std::string& display, const std::string& data_dir, const std::string& scene, int frames)
{
    // The clock starts before the process is created and is read after finish(), so wall holds
    // start-up and shut-down too; the caller subtracts them.
    const auto start = std::chrono::steady_clock::now();
    test_support::AppProcess app(STORYBOOK_APP, {"--data-dir", data_dir, "--scene", scene, "--frames", std::to_string(frames)},
        {"DISPLAY=" + display});
    Run run;
    run.status = app.finish();
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = app.cpu_seconds();
    return run;
}

void BM_WindowScreen(benchmark::State& state, std::string scene)
{
    test_support::PrivateDisplay display("1024x1024x24");
    if (!display.name()) {
        state.SkipWithError("no private X display (is Xvfb installed?)");
        return;
    }
    // mkdtemp writes the real name over the six X's in place, so it needs this writable string,
    // and folder is the actual path afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "window-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    constexpr int kShort = 60, kLong = 660;
    for (auto _ : state) {
        const Run brief = run_app(*display.name(), folder, scene, kShort);
        const Run full = run_app(*display.name(), folder, scene, kLong);
        // Leaves the loop instead of returning, so that the folder is still removed below.
        if (brief.status != 0 || full.status != 0) {
            state.SkipWithError("the app did not run to its end");
            break;
        }
        // What both runs share cancels out, leaving 600 frames. With walls of 11.5 s and 1.5 s and
        // CPU times of 2.4 s and 0.4 s, that is 10 s, 60 frames a second and 20% of a core.
        const double wall = full.wall - brief.wall;
        state.SetIterationTime(wall);
        state.counters["frames_per_second"] = (kLong - kShort) / wall;
        state.counters["core_percent"] = 100 * (full.cpu - brief.cpu) / wall;
    }
    std::filesystem::remove_all(folder);
}
// One iteration already runs the app twice. The counters are assigned, not summed, so with more
// iterations the last would stand.
BENCHMARK_CAPTURE(BM_WindowScreen, placeholder, std::string("placeholder"))
    ->Name("WindowPlaceholder")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The inner lambda copies the name pointer because it is called after this one has returned;
    // the string literals it points to outlive both.
    auto counter = [](const char* name) { return [name](const bench::Results& r) { return r.counter("WindowPlaceholder", name); }; };
    return bench::run_benchmarks(argc, argv,
        {
            {"placeholder in a window under Xvfb, frames a second", counter("frames_per_second"), 57, false, "fps"},
            {"placeholder in a window under Xvfb, frames a second", counter("frames_per_second"), 63, true, "fps"},
            {"placeholder in a window under Xvfb, share of one core", counter("core_percent"), 25, true, "%"},
        });
}
