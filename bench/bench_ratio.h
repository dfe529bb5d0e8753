#pragma once
// Every benchmark program reports through this: Google Benchmark's table (coloured only on a
// terminal), then one line per goal with the measured figure next to it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// What the runs measured, by benchmark name without its arguments or options (with
// --benchmark_repetitions, the median).
class Results {
public:
    // Real time per iteration, in seconds.
    std::optional<double> seconds(const std::string& name) const { return find(seconds_, name); }
    std::optional<double> counter(const std::string& name, const std::string& counter) const
    {
        return find(counters_, name + "\n" + counter);
    }
    // a / b of two benchmarks' times.
    std::optional<double> time_ratio(const std::string& a, const std::string& b) const
    {
        auto ta = seconds(a), tb = seconds(b);
        if (!ta || !tb || *tb <= 0)
            return std::nullopt;
        return *ta / *tb;
    }

    void add(const benchmark::BenchmarkReporter::Run& r)
    {
        if (r.error_occurred)
            return;
        const bool median = r.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate && r.aggregate_name == "median";
        if (r.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration && !median)
            return;
        const std::string name = r.run_name.function_name;
        seconds_[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        for (const auto& [key, value] : r.counters)
            counters_[name + "\n" + key] = value.value;
    }

private:
    static std::optional<double> find(const std::map<std::string, double>& in, const std::string& key)
    {
        auto it = in.find(key);
        return it == in.end() ? std::nullopt : std::optional(it->second);
    }
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;
};

// One goal: a figure worked out from the results, and the limit it must keep to.
struct Goal {
    std::string label;
    std::function<std::optional<double>(const Results&)> measure;
    double limit;
    bool at_most = true;
    std::string unit = "x";
};

class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter()
        : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            results.add(r);
        ConsoleReporter::ReportRuns(runs);
    }
    Results results;
};

// "label: 1.234 x (goal: at most 2 x) met"; returns whether every goal was met.
inline bool print_goals(const Results& results, const std::vector<Goal>& goals)
{
    bool all = true;
    std::printf("\n");
    for (const Goal& g : goals) {
        const auto value = g.measure(results);
        if (!value) {
            std::printf("%s: not measured (goal: %s %.4g %s)\n", g.label.c_str(), g.at_most ? "at most" : "at least",
                g.limit, g.unit.c_str());
            continue;
        }
        const bool met = g.at_most ? *value <= g.limit : *value >= g.limit;
        all = all && met;
        std::printf("%s: %.4g %s (goal: %s %.4g %s) %s\n", g.label.c_str(), *value, g.unit.c_str(),
            g.at_most ? "at most" : "at least", g.limit, g.unit.c_str(), met ? "met" : "MISSED");
    }
    std::fflush(stdout);
    return all;
}

// The whole of a benchmark program's main: runs what the command line selects, then prints the
// goals. Exits 0 even when a goal is missed: the figures are for reading, not for gating.
inline int run_benchmarks(int argc, char** argv, const std::vector<Goal>& goals)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_goals(reporter.results, goals);
    benchmark::Shutdown();
    return 0;
}

// A goal on a / b of two benchmarks' times.
inline Goal time_ratio_goal(std::string label, std::string a, std::string b, double limit)
{
    return {std::move(label), [a, b](const Results& r) { return r.time_ratio(a, b); }, limit};
}

// A goal on b / a: how many times faster benchmark a is than b.
inline Goal speedup_goal(std::string label, std::string a, std::string b, double limit)
{
    return {std::move(label), [a, b](const Results& r) { return r.time_ratio(b, a); }, limit, false, "x faster"};
}

} // namespace bench
