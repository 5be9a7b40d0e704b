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
    BenchmarkRatioClock clock;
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
    std::map<std::string, std::vector<double>> cpuTimes;
    std::map<std::string, std::vector<double>> itemsPerSecond;
    std::map<std::string, double> medianTimes;  // from the median aggregate, when only aggregates are shown
    std::map<std::string, double> medianCpuTimes;
    std::map<std::string, double> medianItemsPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const auto items = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration) {
                times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
                cpuTimes[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
                if (items != run.counters.end())
                    itemsPerSecond[run.benchmark_name()].push_back(items->second.value);
            } else if (run.aggregate_name == "median") {
                medianTimes[run.run_name.str()] = run.GetAdjustedRealTime();
                medianCpuTimes[run.run_name.str()] = run.GetAdjustedCPUTime();
                if (items != run.counters.end())
                    medianItemsPerSecond[run.run_name.str()] = items->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Time(const std::string& name, double& time) const { return Figure(times, medianTimes, name, time); }
    bool CpuTime(const std::string& name, double& time) const { return Figure(cpuTimes, medianCpuTimes, name, time); }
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

int RegisterBenchmarkRatio(const char* candidate, const char* baseline, double goal, bool higherIsBetter,
                           BenchmarkRatioClock clock)
{
    Ratios().push_back({candidate, baseline, goal, higherIsBetter, clock});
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

    // Both ratios are shown; the last column names the one (or both) the goal was judged on.
    if (!Ratios().empty())
        std::printf("\n%-44s %-28s %10s %10s %10s %8s\n", "candidate", "baseline", "wall", "cpu", "goal", "on");
    for (const Ratio& r : Ratios()) {
        double candidate = 0.0, baseline = 0.0, candidateCpu = 0.0, baselineCpu = 0.0;
        if (!reporter.Time(r.candidate, candidate) || !reporter.Time(r.baseline, baseline) || baseline <= 0.0 ||
            candidate <= 0.0)
            continue;
        // ratio = candidate time / baseline time; for speed-ups (higherIsBetter) baseline / candidate.
        const auto ratioOf = [&](double c, double b) { return r.higherIsBetter ? b / c : c / b; };
        const double ratio = ratioOf(candidate, baseline);
        const bool haveCpu = reporter.CpuTime(r.candidate, candidateCpu) && reporter.CpuTime(r.baseline, baselineCpu) &&
                             candidateCpu > 0.0 && baselineCpu > 0.0;
        const double cpuRatio = haveCpu ? ratioOf(candidateCpu, baselineCpu) : 0.0;
        char cpuText[32] = "-";
        if (haveCpu)
            std::snprintf(cpuText, sizeof cpuText, "%.2fx", cpuRatio);
        if (r.goal <= 0.0) {
            std::printf("%-44s %-28s %9.2fx %10s %10s %8s\n", r.candidate.c_str(), r.baseline.c_str(), ratio, cpuText,
                        "-", "-");
            continue;
        }
        const auto meets = [&](double x) { return r.higherIsBetter ? x >= r.goal : x <= r.goal; };
        bool met = true;
        const char* on = "wall";
        if (r.clock != kRatioOnCpuTime)
            met = met && meets(ratio);
        if (r.clock != kRatioOnWallTime) {
            met = met && haveCpu && meets(cpuRatio);
            on = r.clock == kRatioOnCpuTime ? "cpu" : "wall+cpu";
        }
        std::printf("%-44s %-28s %9.2fx %10s %s%8.2fx %8s %s\n", r.candidate.c_str(), r.baseline.c_str(), ratio,
                    cpuText, r.higherIsBetter ? ">=" : "<=", r.goal, on, met ? "met" : "MISSED");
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
