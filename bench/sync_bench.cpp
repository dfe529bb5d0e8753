// The main-thread cost of one sync of N game values and 200 counted events: building the form,
// then every frame until the loopback server's answer (which returns all N values) has been
// applied, in CPU time of the main thread (a busy machine inflates wall time; waiting on the
// network and the store's own thread are not the main thread's). Beside it the floor: the least
// the work needs, done plainly in the same run (parse the answer's JSON, write the request's
// JSON, upsert N rows into raw SQLite in one transaction). Goals: at most 3 times the floor in
// all, and no frame over 4 ms.
//
// Also the cost of saving one game value with 10,000 values waiting for the sync, against the
// store's own set_int: at most 2 times.
//
//     sync_bench [--values=1000,10000,50000] [Google Benchmark's options]
//
// With SYNC_BENCH_FRAMES set, every frame's time goes to standard error.

#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench_ratio.h"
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
#include "engine/services/http.h"
#include "engine/services/late_library.h"
#include "engine/services/prefs.h"
#include "engine/services/service_modules.h"
#include "net/server_protocol.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"
#include "support/temp_dir.h"

namespace {

using json = nlohmann::ordered_json;

constexpr int kEvents = 200;
constexpr double kGoalFloorRatio = 3;
constexpr double kGoalFrameMs = 4;
constexpr int kWaitingValues = 10000;
constexpr double kGoalSaveRatio = 2;

// CPU time of the calling thread, in milliseconds.
double thread_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleep_for(std::chrono::steady_clock::duration d)
{
    const auto ns = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
    timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&t, nullptr);
}

std::string value_key(int i) { return "value" + std::to_string(i); }

struct Platform {
    test_support::TempDir dir;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Engine> engine;

    explicit Platform(const std::string& url)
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
        FromZomiq::get().URL = url;
        ZomiqCore::get().copy_settings(FromZomiq::get());
        Zomiq::init();
        SafeVar::SetString(RequestNames::UserUsername, test_support::FixtureUser::username);
        // As a log-in leaves it: the sync reads it, it does not migrate it.
        StorePasswordHash("hash");
    }
    ~Platform()
    {
        engine.reset();
        ResetPlatformState();
    }
};

struct SyncBench {
    test_support::FakeServer server;
    Platform platform{server.url()};
    int values;
    int round = 0;
    std::string answer;

    explicit SyncBench(int n) : values(n)
    {
        platform.store->batch([&] {
            for (int i = 0; i < values; ++i)
                Zomiq::SetInt(value_key(i), i);
        });
        answer_with_values(0);
    }

    // The server's answer returns every value as i + shift.
    void answer_with_values(int shift)
    {
        json data = json::parse(test_support::fixture_sync_envelope())["data"];
        json list = json::array();
        for (int i = 0; i < values; ++i)
            list.push_back(json{{"key", value_key(i) + "i"}, {"value", std::to_string(i + shift)}});
        data["game_data"] = list;
        answer = test_support::tagged_sync_answer(test_support::ok_envelope(data), BuiltInKeys::get().SecretKey);
        server.on("/auth/Sync", {200, answer});
    }

    void change_values()
    {
        ++round;
        platform.store->batch([&] {
            for (int i = 0; i < values; ++i)
                Zomiq::SetInt(value_key(i), i + round);
        });
    }

    void count_events()
    {
        for (int i = 0; i < kEvents; ++i)
            Zomiq::countEvent("event" + std::to_string(i), 1);
    }

    // One sync; its main-thread time and its longest frame.
    void run(bool full, double& mainMs, double& longestFrameMs)
    {
        std::optional<bool> verdict;
        double start = thread_ms();
        Zomiq::Sync([&](bool ok) { verdict = ok; }, full, false);
        double main = thread_ms() - start;
        longestFrameMs = std::max(longestFrameMs, main);
        const bool printFrames = std::getenv("SYNC_BENCH_FRAMES") != nullptr;
        // Frames come at the display's pace, as in the app: while the answer is awaited, or
        // committed on the store's thread, the app runs a few idle frames, not the thousands a
        // loop that never waits would run (each one a microsecond of the main thread's time).
        constexpr auto kFrame = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        while (!verdict) {
            next = std::max(next + kFrame, std::chrono::steady_clock::now());
            sleep_for(next - std::chrono::steady_clock::now());
            start = thread_ms();
            platform.engine->step(1.0 / 60.0);
            const double frame = thread_ms() - start;
            if (printFrames)
                std::fprintf(stderr, "frame %.2f ms\n", frame);
            main += frame;
            longestFrameMs = std::max(longestFrameMs, frame);
        }
        if (!*verdict)
            std::fprintf(stderr, "the sync failed\n");
        mainMs = main;
    }
};

// The least the sync's work needs, done plainly: parse the answer, write the request's values,
// upsert N rows into a raw SQLite file in one transaction.
double floor_ms(const std::string& answer, int values, const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                     " WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO prefs (key, kind, value) VALUES (?1, 2, ?2)"
        " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, &put, nullptr);

    const double start = thread_ms();
    const json parsed = json::parse(answer.substr(10));
    benchmark::DoNotOptimize(parsed);
    json data = json::object();
    json& list = data["game_data"] = json::array();
    for (int i = 0; i < values; ++i)
        list.push_back(json{{"id", ""}, {"key", value_key(i) + "i"}, {"value", std::to_string(i)}, {"date", ""}});
    const std::string text = data.dump();
    benchmark::DoNotOptimize(text);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < values; ++i) {
        const std::string key = value_key(i) + "i";
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, "true", 4, SQLITE_STATIC);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = thread_ms() - start;
    sqlite3_finalize(put);
    sqlite3_close(db);
    return ms;
}

enum Kind { kPlain = 0, kFull = 1, kAgreed = 2 };
const char* const kKindNames[] = {"plain", "full", "agreed"};

// kFull: every listed value goes up and the server's values are taken (the first one marks
// every value synced); kPlain: the game changed every value and the server holds others; kAgreed:
// the same, the server holding the new values, so that the answer marks every value synced.
void BM_Sync(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const int values = static_cast<int>(state.range(1));
    SyncBench bench(values);
    double total = 0;
    double floor = 0;
    double longest = 0;
    int runs = 0;
    for (auto _ : state) {
        bench.count_events();
        if (kind != kFull)
            bench.change_values();
        if (kind == kAgreed)
            bench.answer_with_values(bench.round);
        double one = 0;
        bench.run(kind == kFull, one, longest);
        state.SetIterationTime(one / 1000);
        total += one;
        const auto file = bench.platform.dir / ("floor" + std::to_string(runs) + ".db");
        floor += floor_ms(bench.answer, values, file);
        ++runs;
    }
    state.counters["main_ms"] = total / runs;
    state.counters["floor_ms"] = floor / runs;
    state.counters["vs_floor"] = total / floor;
    state.counters["longest_frame_ms"] = longest;
}

// Argument 0: Zomiq::SetInt of a listed game value; 1: the store's own set_int of the same key.
void BM_SaveWithValuesWaiting(benchmark::State& state)
{
    const bool own = state.range(0) == 1;
    test_support::FakeServer server;
    Platform platform(server.url());
    engine::PrefsStore& store = *platform.store;
    store.batch([&] {
        for (int i = 0; i < kWaitingValues; ++i)
            Zomiq::SetInt(value_key(i), i);
    });
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        const std::string key = value_key(i % kWaitingValues);
        // A value the key does not hold yet: SQLite skips a write that changes no byte, which
        // would leave set_int nothing to do, while SetInt always changes its factor and tag.
        const int value = i + 1;
        const double start = thread_ms();
        if (own)
            store.set_int(key + "i", value);
        else
            Zomiq::SetInt(key, value);
        const double ms = thread_ms() - start;
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++i;
    }
    state.counters["us_per_call"] = total * 1000 / i;
}

std::vector<int> sizes_from(int& argc, char** argv)
{
    std::vector<int> sizes;
    constexpr const char* kOption = "--values=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, std::strlen(kOption)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string list = argv[i] + std::strlen(kOption);
        for (std::size_t at = 0; at <= list.size();) {
            const auto comma = std::min(list.find(',', at), list.size());
            if (comma > at)
                sizes.push_back(std::atoi(list.substr(at, comma - at).c_str()));
            at = comma + 1;
        }
    }
    argc = kept;
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](int n) { return n <= 0; }), sizes.end());
    if (sizes.empty())
        sizes = {1000, 10000, 50000};
    return sizes;
}

std::string run_name(Kind kind, int values)
{
    return "BM_Sync/" + std::string(kKindNames[kind]) + "/" + std::to_string(values);
}

std::optional<double> per_call_ratio(const bench::Results& r)
{
    const auto ours = r.counter("BM_SaveWithValuesWaiting/SetInt", "us_per_call");
    const auto own = r.counter("BM_SaveWithValuesWaiting/set_int", "us_per_call");
    if (!ours || !own || *own <= 0)
        return std::nullopt;
    return *ours / *own;
}

} // namespace

int main(int argc, char** argv)
{
    // As the app does: HTTP's library loads on a thread from the start, and small blocks are
    // merged when freed from its first frame on.
    engine::load_http_in_background();
    engine::merge_small_blocks_when_freed();
    const std::vector<int> sizes = sizes_from(argc, argv);
    std::vector<bench::Goal> goals;
    for (int values : sizes) {
        // Enough runs for a steady figure without making the largest size take minutes.
        const int iterations = std::clamp(20000 / values, 2, 20);
        for (Kind kind : {kFull, kPlain, kAgreed}) {
            const std::string name = run_name(kind, values);
            benchmark::RegisterBenchmark(name.c_str(), BM_Sync)
                ->Args({kind, values})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
            const std::string label = std::string(kKindNames[kind]) + " sync of " + std::to_string(values) + " values";
            goals.push_back({label + ", main-thread time against the floor",
                [name](const bench::Results& r) { return r.counter(name, "vs_floor"); }, kGoalFloorRatio});
            goals.push_back({label + ", longest frame",
                [name](const bench::Results& r) { return r.counter(name, "longest_frame_ms"); }, kGoalFrameMs, true,
                "ms"});
        }
    }
    for (int own : {0, 1})
        benchmark::RegisterBenchmark(own ? "BM_SaveWithValuesWaiting/set_int" : "BM_SaveWithValuesWaiting/SetInt",
            BM_SaveWithValuesWaiting)
            ->Arg(own)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(5000);
    goals.push_back({"Zomiq::SetInt with " + std::to_string(kWaitingValues)
            + " values waiting, against the store's own set_int",
        per_call_ratio, kGoalSaveRatio});
    return bench::run_benchmarks(argc, argv, goals);
}
