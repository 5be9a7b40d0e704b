#pragma once
// Registers a ratio the shared benchmark main prints after the run, of wall times and of CPU times (the
// benchmark thread's), each the median over repetitions.
// Time goal: candidate time <= goal x baseline time. Speed-up goal (higherIsBetter):
// baseline time / candidate time >= goal. A goal of 0 only prints the ratios. The goal is judged on the wall-time
// ratio unless the clock says otherwise; the report names the clock it used.
enum BenchmarkRatioClock { kRatioOnWallTime, kRatioOnCpuTime, kRatioOnWallAndCpuTime };
int RegisterBenchmarkRatio(const char* candidate, const char* baseline, double goal, bool higherIsBetter = false,
                           BenchmarkRatioClock clock = kRatioOnWallTime);
// Throughput goal: the benchmark's items_per_second must reach the goal.
int RegisterBenchmarkThroughput(const char* benchmark, double minimumItemsPerSecond);

#define VEXIL_BENCHMARK_CONCAT2(a, b) a##b
#define VEXIL_BENCHMARK_CONCAT(a, b) VEXIL_BENCHMARK_CONCAT2(a, b)
#define VEXIL_BENCHMARK_RATIO(candidate, baseline, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __LINE__) = RegisterBenchmarkRatio(candidate, baseline, goal)
#define VEXIL_BENCHMARK_SPEEDUP(candidate, baseline, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __LINE__) = RegisterBenchmarkRatio(candidate, baseline, goal, true)
// A time goal that both the wall-time and the CPU-time ratio must meet: for work that waits on other threads.
#define VEXIL_BENCHMARK_RATIO_WALL_AND_CPU(candidate, baseline, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __LINE__) =            \
        RegisterBenchmarkRatio(candidate, baseline, goal, false, kRatioOnWallAndCpuTime)
#define VEXIL_BENCHMARK_RATIO_ONLY(candidate, baseline) \
    static int VEXIL_BENCHMARK_CONCAT(s_Ratio, __LINE__) = RegisterBenchmarkRatio(candidate, baseline, 0.0)
#define VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND(benchmark, goal) \
    static int VEXIL_BENCHMARK_CONCAT(s_Throughput, __LINE__) = RegisterBenchmarkThroughput(benchmark, goal)
