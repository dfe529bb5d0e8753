// The engine's own cost per frame: 1,000 objects with one updating component each, and 10,000
// routines waiting on game time, each against a plain loop doing the same work.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

struct Counter : engine::Component {
    long* total = nullptr;
    void update() override { ++*total; }
};

// The baseline makes the same virtual calls on the same components, laid out in memory as the
// engine lays them out, so the difference is the engine's own bookkeeping.
void BM_PlainLoop1000(benchmark::State& state)
{
    engine::Engine e;
    long total = 0;
    std::vector<Counter*> items;
    for (int i = 0; i < 1000; ++i) {
        auto& c = engine::create_object("o").add_component<Counter>();
        c.total = &total;
        items.push_back(&c);
    }
    for (auto _ : state) {
        for (Counter* c : items)
            c->update();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainLoop1000);

void BM_EngineFrame1000Objects(benchmark::State& state)
{
    engine::Engine e;
    long total = 0;
    for (int i = 0; i < 1000; ++i)
        engine::create_object("o").add_component<Counter>().total = &total;
    e.step(1.0 / 60);
    for (auto _ : state) {
        e.step(1.0 / 60);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_EngineFrame1000Objects);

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
            bench::time_ratio_goal("frame with 1,000 updating objects / plain loop", "BM_EngineFrame1000Objects", "BM_PlainLoop1000", 2),
            bench::time_ratio_goal("frame with 10,000 waiting routines / plain deadlines", "BM_EngineFrame10000Routines", "BM_PlainDeadlines10000", 3),
        });
}
