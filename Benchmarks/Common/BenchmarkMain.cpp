// Shared main of the benchmark executables: runs the benchmarks, then prints each registered
// candidate/baseline ratio against its goal.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
struct Ratio {
    std::string candidate, baseline;
    double goal;
    bool higherIsBetter;
};
std::vector<Ratio>& Ratios()
{
    static std::vector<Ratio> ratios;
    return ratios;
}

struct Throughput {
    std::string benchmark;
    double goal;
};
std::vector<Throughput>& Throughputs()
{
    static std::vector<Throughput> throughputs;
    return throughputs;
}

// Collects per-iteration times while the console reporter prints as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    std::map<std::string, double> itemsPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end())
                itemsPerSecond[run.benchmark_name()] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int RegisterBenchmarkRatio(const char* candidate, const char* baseline, double goal, bool higherIsBetter)
{
    Ratios().push_back({candidate, baseline, goal, higherIsBetter});
    return 0;
}

int RegisterBenchmarkThroughput(const char* benchmark, double minimumItemsPerSecond)
{
    Throughputs().push_back({benchmark, minimumItemsPerSecond});
    return 0;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (!Ratios().empty())
        std::printf("\n%-44s %-28s %10s %10s\n", "candidate", "baseline", "ratio", "goal");
    for (const Ratio& r : Ratios()) {
        auto c = reporter.times.find(r.candidate);
        auto b = reporter.times.find(r.baseline);
        if (c == reporter.times.end() || b == reporter.times.end() || b->second <= 0.0)
            continue;
        // ratio = candidate time / baseline time; for speed-ups (higherIsBetter) baseline / candidate.
        double ratio = r.higherIsBetter ? b->second / c->second : c->second / b->second;
        bool met = r.higherIsBetter ? ratio >= r.goal : ratio <= r.goal;
        std::printf("%-44s %-28s %9.2fx %s%8.2fx %s\n", r.candidate.c_str(), r.baseline.c_str(), ratio,
                    r.higherIsBetter ? ">=" : "<=", r.goal, met ? "met" : "MISSED");
    }
    if (!Throughputs().empty())
        std::printf("\n%-44s %16s %16s\n", "benchmark", "items/s", "goal");
    for (const Throughput& t : Throughputs()) {
        auto found = reporter.itemsPerSecond.find(t.benchmark);
        if (found == reporter.itemsPerSecond.end())
            continue;
        std::printf("%-44s %16.0f >=%14.0f %s\n", t.benchmark.c_str(), found->second, t.goal,
                    found->second >= t.goal ? "met" : "MISSED");
    }
    return 0;
}
