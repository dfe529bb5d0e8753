// The main-thread cost of one sync of 1,000 game values and 200 counted events: building the
// form, then every frame until the loopback server's answer (which returns all 1,000 values)
// has been applied. Time spent waiting on the network is not the main thread's and is left
// out. Goals: under 20 ms in all, and no single frame over 4 ms. "building" is the part inside
// the Sync call (the first slice of values); the rest of the build runs in the next frames.
// With SYNC_BENCH_FRAMES set, every frame's time goes to standard error.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/session.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/prefs.h"
#include "engine/services/service_modules.h"
#include "net/server_protocol.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::ordered_json;

constexpr int kValues = 1000;
constexpr int kEvents = 200;
constexpr double kGoalTotalMs = 20;
constexpr double kGoalFrameMs = 4;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct SyncBench {
    test_support::TempDir dir;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Engine> engine;
    test_support::FakeServer server;

    SyncBench()
    {
        ResetPlatformState();
        engine::set_log_to_stderr(false);
        store = std::make_unique<engine::PrefsStore>(dir / "prefs.db");
        CoreServices::get().prefs = store.get();
        engine::EngineConfig config;
        config.data_dir = dir / "data";
        (void)engine::make_folders(config.data_dir);
        engine = std::make_unique<engine::Engine>(config);
        InstallServerProtocol();
        FromZomiq::get().URL = server.url();
        ZomiqCore::get().copy_settings(FromZomiq::get());
        Zomiq::init();
        SafeVar::SetString(RequestNames::UserUsername, test_support::FixtureUser::username);
        // As a log-in leaves it: the sync reads it, it does not migrate it.
        StorePasswordHash("hash");

        for (int i = 0; i < kValues; ++i)
            Zomiq::SetInt("value" + std::to_string(i), i);
        answer_with_values(0);
    }

    // The server's answer returns every value as i + shift.
    void answer_with_values(int shift)
    {
        json data = json::parse(test_support::fixture_sync_envelope())["data"];
        json values = json::array();
        for (int i = 0; i < kValues; ++i)
            values.push_back(json{{"key", "value" + std::to_string(i) + "i"}, {"value", std::to_string(i + shift)}});
        data["game_data"] = values;
        server.on("/auth/Sync", {200, test_support::tagged_sync_answer(test_support::ok_envelope(data),
                                          BuiltInKeys::get().SecretKey)});
    }
    ~SyncBench()
    {
        engine.reset();
        ResetPlatformState();
    }

    void change_values()
    {
        ++round;
        for (int i = 0; i < kValues; ++i)
            Zomiq::SetInt("value" + std::to_string(i), i + round);
    }
    int round = 0;

    void count_events()
    {
        for (int i = 0; i < kEvents; ++i)
            Zomiq::countEvent("event" + std::to_string(i), 1);
    }

    // One sync; adds its main-thread time, the time of building it and its longest frame.
    void run(bool full, double& totalMs, double& buildMs, double& longestFrameMs)
    {
        std::optional<bool> verdict;
        auto start = Clock::now();
        Zomiq::Sync([&](bool ok) { verdict = ok; }, full, false);
        double main = ms_since(start);
        buildMs += main;
        longestFrameMs = std::max(longestFrameMs, main);
        engine::HttpClient& client = engine->module<engine::HttpModule>().client();
        while (!verdict) {
            client.wait(std::chrono::milliseconds(20));
            start = Clock::now();
            engine->step(1.0 / 60.0);
            const double frame = ms_since(start);
            if (std::getenv("SYNC_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %.2f ms\n", frame);
            main += frame;
            longestFrameMs = std::max(longestFrameMs, frame);
        }
        if (!*verdict)
            std::fprintf(stderr, "the sync failed\n");
        totalMs += main;
    }
};

enum Kind { kPlain = 0, kFull = 1, kAgreed = 2 };
const char* const kKindNames[] = {"plain", "full", "agreed plain"};

// Argument 1: a full sync (every listed value goes up, the server's values are taken; the first
// one marks every value synced); 0: a plain one after the game changed every value, the server
// holding other values; 2: the same, the server holding the new values, so that the answer marks
// all 1,000 values synced (its write is the largest).
void BM_SyncOfThousandValues(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const bool full = kind == kFull;
    SyncBench bench;
    double total = 0;
    double build = 0;
    double longest = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.count_events();
        if (!full)
            bench.change_values();
        if (kind == kAgreed)
            bench.answer_with_values(bench.round);
        state.ResumeTiming();
        double one = 0;
        bench.run(full, one, build, longest);
        state.SetIterationTime(one / 1000);
        total += one;
        ++runs;
    }
    const double mean = total / runs;
    state.counters["main_ms"] = mean;
    state.counters["build_ms"] = build / runs;
    state.counters["longest_frame_ms"] = longest;
    std::printf("%s sync of %d values and %d events: %.2f ms on the main thread, %.2f ms of it building "
                "(goal: under %.0f ms, %s); "
                "longest frame %.2f ms (goal: at most %.0f ms, %s)\n",
        kKindNames[kind], kValues, kEvents, mean, build / runs, kGoalTotalMs, mean < kGoalTotalMs ? "met" : "MISSED", longest, kGoalFrameMs,
        longest <= kGoalFrameMs ? "met" : "MISSED");
}

BENCHMARK(BM_SyncOfThousandValues)->Arg(kFull)->Arg(kPlain)->Arg(kAgreed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
