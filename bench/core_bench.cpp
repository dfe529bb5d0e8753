// The engine's own cost per frame: 1,000 objects with one updating component each, and 10,000
// routines waiting on game time, each against a plain loop doing the same work; and the longest
// frame of a big scene load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/asset_cache.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"

namespace {

struct Counter : engine::Component {
    long* total = nullptr;
    void update() override { ++*total; }
};

// The baseline makes the same virtual calls on the same components, in the order the engine
// keeps them, so the difference is the engine's own bookkeeping. This file is built without
// devirtualisation (bench/CMakeLists.txt): the compiler sees that Counter has no subclass and
// would otherwise inline its body into the loop, which then makes no call at all. That loop's
// time is shown as inlined_us beside the goal's figures. The loops run in each iteration, in
// turns of 50, timed apart, so a busy machine slows them alike; the ratio is engine over plain.
void BM_EngineFrame1000Objects(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kTurn = 50;
    engine::Engine e;
    long total = 0;
    std::vector<Counter*> items;
    for (int i = 0; i < 1000; ++i) {
        auto& c = engine::create_object("o").add_component<Counter>();
        c.total = &total;
        items.push_back(&c);
    }
    e.step(1.0 / 60);
    double engine_s = 0;
    double plain_s = 0;
    double inlined_s = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int k = 0; k < kTurn; ++k)
            e.step(1.0 / 60);
        auto t1 = Clock::now();
        for (int k = 0; k < kTurn; ++k) {
            for (Counter* c : items)
                c->update();
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        for (int k = 0; k < kTurn; ++k) {
            for (Counter* c : items)
                c->Counter::update();
            benchmark::ClobberMemory();
        }
        auto t3 = Clock::now();
        engine_s += std::chrono::duration<double>(t1 - t0).count();
        plain_s += std::chrono::duration<double>(t2 - t1).count();
        inlined_s += std::chrono::duration<double>(t3 - t2).count();
        benchmark::DoNotOptimize(total);
    }
    const double frames = static_cast<double>(state.iterations()) * kTurn;
    state.counters["engine_us"] = engine_s / frames * 1e6;
    state.counters["plain_us"] = plain_s / frames * 1e6;
    state.counters["inlined_us"] = inlined_s / frames * 1e6;
    state.counters["ratio"] = engine_s / plain_s;
}
BENCHMARK(BM_EngineFrame1000Objects);

// A book's load: 40 full-screen pictures decoded through the scene load, then the scene built
// with them. Reports the longest frame of the load against the 30 ms a frame may take.
void BM_BookLoadLongestFrame(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "core_bench_book";
    std::filesystem::create_directories(dir);
    std::vector<std::filesystem::path> files;
    {
        engine::Engine maker;
        for (int i = 0; i < 40; ++i) {
            // Painted pages: smooth colour with a few hard-edged shapes, as the rendered art is.
            auto p = engine::Picture::create(540, 960);
            for (int y = 0; y < 960; ++y)
                for (int x = 0; x < 540; ++x)
                    p->set_pixel(x, y, {static_cast<std::uint8_t>(x / 3 + i), static_cast<std::uint8_t>(y / 4), 120, 255});
            for (int k = 0; k < 12; ++k)
                p->fill_rect((k * 97 + i * 31) % 480, (k * 151 + i * 17) % 900, 60, 60, {255, 255, static_cast<std::uint8_t>(k * 20), 255});
            files.push_back(dir / ("page" + std::to_string(i) + ".png"));
            if (!p->save_png(files.back()))
                state.SkipWithError("cannot write the pictures");
        }
    }
    double longest = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::Engine e;
        e.register_scene(
            "book",
            [&](engine::Scene&) {
                for (auto& f : files)
                    benchmark::DoNotOptimize(engine::asset_cache().get<engine::Picture>(f));
            },
            [&] {
                std::vector<engine::AssetRequest> list;
                for (auto& f : files)
                    list.push_back(engine::AssetCache::request<engine::Picture>(f));
                return list;
            });
        auto load = e.load_scene("book");
        frames = 0;
        while (!load->is_done()) {
            auto t0 = Clock::now();
            e.step(1.0 / 60);
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
            ++frames;
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["frames"] = frames;
    state.counters["longest_ms"] = longest * 1e3;
}
BENCHMARK(BM_BookLoadLongestFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

struct Waiter : engine::Component {};

engine::Routine wait_long()
{
    co_await engine::WaitSeconds{1e9};
}

// The plain equivalent of a routine waiting on game time: a deadline checked once per frame.
void BM_PlainDeadlines10000(benchmark::State& state)
{
    std::vector<double> deadlines(10000, 1e9);
    double now = 0;
    long due = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        for (double d : deadlines)
            due += d <= now;
        benchmark::DoNotOptimize(due);
    }
}
BENCHMARK(BM_PlainDeadlines10000);

void BM_EngineFrame10000Routines(benchmark::State& state)
{
    engine::Engine e;
    auto& host = engine::create_object("host").add_component<Waiter>();
    for (int i = 0; i < 10000; ++i)
        host.start_routine(wait_long());
    e.step(1.0 / 60);
    for (auto _ : state)
        e.step(1.0 / 60);
}
BENCHMARK(BM_EngineFrame10000Routines);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_benchmarks(argc, argv,
        {
            {"frame with 1,000 updating objects / plain loop, timed in turns",
                [](const bench::Results& r) { return r.counter("BM_EngineFrame1000Objects", "ratio"); }, 2},
            {"longest frame of a load of 40 full-screen pictures",
                [](const bench::Results& r) { return r.counter("BM_BookLoadLongestFrame", "longest_ms"); }, 30, true, "ms"},
            bench::time_ratio_goal("frame with 10,000 waiting routines / plain deadlines", "BM_EngineFrame10000Routines", "BM_PlainDeadlines10000", 3),
        });
}
