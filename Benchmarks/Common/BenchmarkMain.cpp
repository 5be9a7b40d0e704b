// Shared main of the benchmark executables: runs the benchmarks, then prints each registered
// candidate/baseline ratio against its goal.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Collects per-iteration times while the console reporter prints as usual. With repetitions a benchmark's
// figure is its median, so one disturbed repetition on a shared machine does not decide a goal.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> itemsPerSecond;
    std::map<std::string, double> medianTimes;  // from the median aggregate, when only aggregates are shown
    std::map<std::string, double> medianItemsPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const auto items = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration) {
                times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
                if (items != run.counters.end())
                    itemsPerSecond[run.benchmark_name()].push_back(items->second.value);
            } else if (run.aggregate_name == "median") {
                medianTimes[run.run_name.str()] = run.GetAdjustedRealTime();
                if (items != run.counters.end())
                    medianItemsPerSecond[run.run_name.str()] = items->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Time(const std::string& name, double& time) const { return Figure(times, medianTimes, name, time); }
    bool ItemsPerSecond(const std::string& name, double& items) const
    {
        return Figure(itemsPerSecond, medianItemsPerSecond, name, items);
    }

private:
    static bool Figure(const std::map<std::string, std::vector<double>>& samples,
                       const std::map<std::string, double>& medians, const std::string& name, double& figure)
    {
        const auto found = samples.find(name);
        if (found != samples.end() && !found->second.empty()) {
            std::vector<double> sorted = found->second;
            std::sort(sorted.begin(), sorted.end());
            const size_t n = sorted.size();
            figure = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
            return true;
        }
        const auto median = medians.find(name);
        if (median == medians.end())
            return false;
        figure = median->second;
        return true;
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
    // A ratio compares two benchmarks of one run, but on a shared machine the load changes within a run: run one
    // after the other, a candidate may meet a busy minute its baseline did not. Repetitions taken in a shuffled
    // order spread both over the same minutes. Given first, so that the same flag on the command line decides.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    argc = count;
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (!Ratios().empty())
        std::printf("\n%-44s %-28s %10s %10s\n", "candidate", "baseline", "ratio", "goal");
    for (const Ratio& r : Ratios()) {
        double candidate = 0.0;
        double baseline = 0.0;
        if (!reporter.Time(r.candidate, candidate) || !reporter.Time(r.baseline, baseline) || baseline <= 0.0 ||
            candidate <= 0.0)
            continue;
        // ratio = candidate time / baseline time; for speed-ups (higherIsBetter) baseline / candidate.
        double ratio = r.higherIsBetter ? baseline / candidate : candidate / baseline;
        if (r.goal <= 0.0) {
            std::printf("%-44s %-28s %9.2fx %10s\n", r.candidate.c_str(), r.baseline.c_str(), ratio, "-");
            continue;
        }
        bool met = r.higherIsBetter ? ratio >= r.goal : ratio <= r.goal;
        std::printf("%-44s %-28s %9.2fx %s%8.2fx %s\n", r.candidate.c_str(), r.baseline.c_str(), ratio,
                    r.higherIsBetter ? ">=" : "<=", r.goal, met ? "met" : "MISSED");
    }
    if (!Throughputs().empty())
        std::printf("\n%-44s %16s %16s\n", "benchmark", "items/s", "goal");
    for (const Throughput& t : Throughputs()) {
        double items = 0.0;
        if (!reporter.ItemsPerSecond(t.benchmark, items))
            continue;
        std::printf("%-44s %16.0f >=%14.0f %s\n", t.benchmark.c_str(), items, t.goal,
                    items >= t.goal ? "met" : "MISSED");
    }
    return 0;
}
