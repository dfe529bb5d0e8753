// The app's list screens filled from the fake platform server with 10, 100, 1,000 and 5,000
// rows, headless, logged in as the fixture user, as the app runs them: the longest frame while
// the list arrives and is shown, the steady frame once it is shown, and the process's peak
// resident memory from the screen's load to the end of its run, each screen in a process of its
// own (the fake server runs in that process and holds its answers meanwhile; its making of them
// is left out). Then the
// picture requests a chat of 1,000 bubbles between two people sends.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "bench/bench_ratio.h"
#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/services/prefs.h"
#include "engine/services/service_modules.h"
#include "net/server_protocol.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"
#include "support/temp_dir.h"
#include "text/text_shaper_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kMaxLoadFrames = 1200;
constexpr int kSettleFrames = 60;
constexpr double kSteadyRatioGoal = 1.3;
constexpr double kLongestFrameGoalMs = 16;
constexpr double kPeakMemoryGoalMb = 100;
constexpr double kChatPictureRequestsGoal = 2;
const std::vector<int> kRowCounts{10, 100, 1000, 5000};

struct ListScreen {
    const char* scene;
    const char* label;
};
const ListScreen kScreens[] = {
    {"ZomiqFriends", "friends"},
    {"ZomiqFriendsRequests", "friend requests"},
    {"ZomiqMessages", "inbox"},
    {"ZomiqMessagesList", "message partners"},
    {"ZomiqChat", "chat"},
    {"ZomiqLeaderBoard", "top scores (3 tabs)"},
};

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The process's resident peak since the last reset, in MB (Linux: VmHWM).
double peak_resident_mb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Hands the heap's free pages back first, so what earlier screens freed does not count.
void reset_peak_resident()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// The fixture user logged in, a list endpoint answering `rows` entries, and the scene loaded.
struct FilledScreen {
    test_support::TempDir dir;
    test_support::FakeServer server;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::Engine> engine;
    double longest_ms = 0;

    FilledScreen(const char* scene, int rows)
    {
        ResetPlatformState();
        engine::set_log_to_stderr(false);
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
        test_support::serve_many_rows(server, static_cast<std::size_t>(rows));
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.sqlite");
        CoreServices::get().prefs = prefs.get();
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        install_text_shapers();
        FromZomiq::get().URL = server.url();
        engine::EngineConfig config;
        config.screen_size = {kWidth, kHeight};
        config.data_dir = dir / "data";
        engine = std::make_unique<engine::Engine>(config);
        register_app_fonts(engine->module<engine::FontLibrary>());
        register_scenes(*engine);
        WriteServerPreferences();
        InstallServerProtocol();
        Zomiq::init();
        Zomiq::SetLang(0);
        log_in();
        ZomiqCore::get().chatPartnerId = "7";
        ZomiqCore::get().chatPartnerName = "Sara";
        server.clear_requests();
        // From here on: the screen's own peak, beside the answers the server holds in memory.
        reset_peak_resident();
        engine->load_scene(scene);
        // The frames from the one after the screen is built until its list is in and shown and
        // nothing is in flight (the building frame itself is the screen's, whatever its rows).
        engine::HttpClient& client = engine->module<engine::HttpModule>().client();
        int shown = 0;
        for (int i = 0; i < kMaxLoadFrames; ++i) {
            client.wait(std::chrono::milliseconds(2));
            auto start = Clock::now();
            engine->step(1.0 / 60);
            const double frame = ms_since(start);
            if (engine->active_scene_name() != scene)
                continue;
            if (shown++ > 0)
                longest_ms = std::max(longest_ms, frame);
            if (shown > kSettleFrames && client.in_flight() == 0)
                break;
        }
    }
    ~FilledScreen()
    {
        engine.reset();
        ResetPlatformState();
    }

    // As the log-in screen does it: a full sync carries the credentials.
    void log_in()
    {
        ZomiqCore& core = ZomiqCore::get();
        core.pendingUsername = std::string(test_support::FixtureUser::username);
        core.pendingPassword = ZomiqCore::HashPassword(std::string(test_support::FixtureUser::password));
        bool done = false;
        Zomiq::Sync([&](bool) { done = true; }, true, false);
        engine::HttpClient& client = engine->module<engine::HttpModule>().client();
        for (int i = 0; i < 600 && !done; ++i) {
            engine->step(1.0 / 60);
            client.wait(std::chrono::milliseconds(5));
        }
        if (!done || !Zomiq::IsLoggedIn())
            std::fprintf(stderr, "list_bench: the log-in was not accepted\n");
    }

    std::size_t picture_requests() const
    {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            n += r.path.starts_with("/general/pic/") ? 1 : 0;
        return n;
    }
};

void BM_ListScreen(benchmark::State& state, const char* scene)
{
    const int rows = static_cast<int>(state.range(0));
    FilledScreen screen(scene, rows);
    for (auto _ : state)
        screen.engine->step(1.0 / 60);
    state.counters["longest_ms"] = screen.longest_ms;
    state.counters["pictures"] = static_cast<double>(screen.picture_requests());
}

// The peak of one screen in a process of its own: engines run one after another in one process
// keep what the heap and the libraries held for the earlier ones.
std::optional<double> peak_in_own_process(const char* scene, int rows)
{
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --peak-of " + scene + " " + std::to_string(rows);
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
    if (!out)
        return std::nullopt;
    double mb = 0;
    if (std::fscanf(out.get(), "peak_mb %lf", &mb) != 1)
        return std::nullopt;
    return mb;
}

// --peak-of SCENE ROWS: the screen shown, 120 steady frames, then its peak on standard output.
int print_peak_of(const char* scene, int rows)
{
    FilledScreen screen(scene, rows);
    for (int i = 0; i < 120; ++i)
        screen.engine->step(1.0 / 60);
    std::printf("peak_mb %.1f\n", peak_resident_mb());
    return 0;
}

std::string bench_name(const ListScreen& s, int rows) { return std::string("BM_ListScreen/") + s.scene + "/" + std::to_string(rows); }

} // namespace

int main(int argc, char** argv)
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 4 && std::string(argv[1]) == "--peak-of")
        return print_peak_of(argv[2], std::atoi(argv[3]));
    std::vector<bench::Goal> goals;
    for (const ListScreen& s : kScreens) {
        for (int rows : kRowCounts)
            benchmark::RegisterBenchmark(bench_name(s, rows).c_str(), BM_ListScreen, s.scene)
                ->Arg(rows)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.5);
        const std::string small = bench_name(s, 10), large = bench_name(s, 5000);
        goals.push_back(bench::time_ratio_goal(std::string(s.label) + ", steady frame at 5,000 rows / at 10 rows", large, small,
                                               kSteadyRatioGoal));
        goals.push_back({std::string(s.label) + ", longest frame while 5,000 rows arrive",
                         [large](const bench::Results& r) { return r.counter(large, "longest_ms"); }, kLongestFrameGoalMs,
                         true, "ms"});
        goals.push_back({std::string(s.label) + ", peak resident memory at 5,000 rows (a process of its own)",
                         [&s, large](const bench::Results& r) {
                             return r.seconds(large) ? peak_in_own_process(s.scene, 5000) : std::nullopt;
                         },
                         kPeakMemoryGoalMb,
                         true, "MB"});
    }
    const std::string chat = bench_name(kScreens[4], 1000);
    goals.push_back({"chat of 1,000 bubbles from two people, picture requests",
                     [chat](const bench::Results& r) { return r.counter(chat, "pictures"); }, kChatPictureRequestsGoal, true,
                     "requests"});
    return bench::run_benchmarks(argc, argv, goals);
}
