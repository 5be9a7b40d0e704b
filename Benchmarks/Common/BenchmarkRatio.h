#pragma once
// Registers a ratio the shared benchmark main prints after the run, of wall times and of CPU times (the
// benchmark thread's), each the median over repetitions.
// Time goal: candidate time <= goal x baseline time. Speed-up goal (higherIsBetter):
// baseline time / candidate time >= goal. A goal of 0 only prints the ratios. The goal is judged on the wall-time
// ratio unless the clock says otherwise; the report names the clock it used.
#include "Runtime/Foundation/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

enum BenchmarkRatioClock { kRatioOnWallTime, kRatioOnCpuTime, kRatioOnWallAndCpuTime };
int RegisterBenchmarkRatio(const char* candidate, const char* baseline, double goal, bool higherIsBetter = false,
                           BenchmarkRatioClock clock = kRatioOnWallTime);
// Throughput goal: the benchmark's items_per_second must reach the goal.
int RegisterBenchmarkThroughput(const char* benchmark, double minimumItemsPerSecond);

// The registrations' variables are numbered by __COUNTER__, not by line: the batched build compiles several files
// in one translation unit, where two goals on the same line of two files would clash.
#define VEXIL_BENCHMARK_CONCAT2(a, b) a##b
#define VEXIL_BENCHMARK_CONCAT(a, b) VEXIL_BENCHMARK_CONCAT2(a, b)
#define VEXIL_BENCHMARK_RATIO(candidate, baseline, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __COUNTER__) = RegisterBenchmarkRatio(candidate, baseline, goal)
#define VEXIL_BENCHMARK_SPEEDUP(candidate, baseline, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __COUNTER__) = RegisterBenchmarkRatio(candidate, baseline, goal, true)
// A time goal that both the wall-time and the CPU-time ratio must meet: for work that waits on other threads.
#define VEXIL_BENCHMARK_RATIO_WALL_AND_CPU(candidate, baseline, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __COUNTER__) =         \
        RegisterBenchmarkRatio(candidate, baseline, goal, false, kRatioOnWallAndCpuTime)
#define VEXIL_BENCHMARK_RATIO_ONLY(candidate, baseline) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __COUNTER__) = RegisterBenchmarkRatio(candidate, baseline, 0.0)
#define VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND(benchmark, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Throughput, __COUNTER__) = RegisterBenchmarkThroughput(benchmark, goal)

// Parallel efficiency of a jobs benchmark, measured in one run: a wall time per iteration of the same work with 0
// workers is recorded under a key, and the benchmark with workers reports the counter
// "Efficiency" = (serial time / its own time) / threads used (workers plus the main thread); 0 when nothing was
// recorded under the key. The main runs the repetitions shuffled, so a separate 0-worker benchmark may run after
// the jobs one, or under other load: the jobs benchmark times the serial work itself with
// RecordBenchmarkSerialTimeOf just before its own loop. Time the loop with a BenchmarkWallClock made just before it.
class BenchmarkWallClock {
public:
    BenchmarkWallClock() : m_Start(std::chrono::steady_clock::now()) {}
    double SecondsPerIteration(const benchmark::State& state) const
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        return state.iterations() > 0 ? seconds / double(state.iterations()) : 0.0;
    }

private:
    std::chrono::steady_clock::time_point m_Start;
};

inline std::map<std::string, double>& BenchmarkSerialTimes()
{
    static std::map<std::string, double> times;
    return times;
}
inline void RecordBenchmarkSerialTime(const char* key, double secondsPerIteration)
{
    BenchmarkSerialTimes()[key] = secondsPerIteration;
}
// The serial reference of a jobs benchmark, timed in place: the job scheduler is made anew with 0 workers, work()
// is called once to warm up and then `runs` times on the clock, and the wall time per call is recorded under key
// (and answered). The scheduler is destroyed after; the caller makes its own with workers for its loop.
template <class Work>
double RecordBenchmarkSerialTimeOf(const char* key, int runs, Work&& work)
{
    DestroyJobScheduler();
    CreateJobScheduler(0);
    work();
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run)
        work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DestroyJobScheduler();
    const double perRun = runs > 0 ? seconds / double(runs) : 0.0;
    RecordBenchmarkSerialTime(key, perRun);
    return perRun;
}
inline void ReportBenchmarkEfficiency(benchmark::State& state, const char* key, double secondsPerIteration, int threads)
{
    const auto it = BenchmarkSerialTimes().find(key);
    const bool measured = it != BenchmarkSerialTimes().end() && secondsPerIteration > 0.0 && threads > 0;
    state.counters["Efficiency"] = measured ? it->second / secondsPerIteration / double(threads) : 0.0;
}
