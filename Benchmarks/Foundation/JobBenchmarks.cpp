#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/ProcessorCount.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {
const int kParallelJobs = 1000;
const int kOverheadJobs = 1000;

void EmptyJob(void*, unsigned) {}

// Integer arithmetic the compiler cannot fold: one step of a 64-bit LCG and a xorshift per round.
uint64_t Arithmetic(uint64_t seed, uint64_t rounds)
{
    uint64_t x = seed | 1;
    for (uint64_t i = 0; i < rounds; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        x ^= x >> 29;
    }
    return x;
}

// Rounds that take about 20 microseconds on this machine, measured once on one thread.
uint64_t RoundsFor20Microseconds()
{
    static const uint64_t rounds = [] {
        const uint64_t probe = 2000000;
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Arithmetic(12345, probe));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return static_cast<uint64_t>(probe * 20e-6 / seconds) + 1;
    }();
    return rounds;
}

struct ParallelWork {
    uint64_t rounds;
    std::vector<uint64_t> results;
};

void WorkItem(void* userData, unsigned index)
{
    ParallelWork* work = static_cast<ParallelWork*>(userData);
    work->results[index] = Arithmetic(index, work->rounds);
}
}  // namespace

// Scheduler cost per empty job: a kicked group of 1000 jobs, waited for by this thread (which helps).
static void BM_JobScheduler_Overhead(benchmark::State& state)
{
    CreateJobScheduler();
    for (auto _ : state) {
        JobGroupRef ref;
        ScheduleJobForEach(ref, EmptyJob, nullptr, kOverheadJobs, nullptr, kJobFlagKick);
        WaitForJobGroup(ref);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kOverheadJobs);
    state.counters["time_per_job"] =
        benchmark::Counter(kOverheadJobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["workers"] = GetJobScheduler()->GetWorkerCount();
    DestroyJobScheduler();
}
BENCHMARK(BM_JobScheduler_Overhead)->UseRealTime();

// 1000 jobs of about 20 microseconds each over the workers and this thread.
static void BM_JobScheduler_ParallelFor(benchmark::State& state)
{
    CreateJobScheduler();
    ParallelWork work{RoundsFor20Microseconds(), std::vector<uint64_t>(kParallelJobs)};
    for (auto _ : state) {
        JobGroupRef ref;
        ScheduleJobForEach(ref, WorkItem, &work, kParallelJobs, nullptr, kJobFlagKick);
        WaitForJobGroup(ref);
        benchmark::DoNotOptimize(work.results.data());
    }
    state.counters["workers"] = GetJobScheduler()->GetWorkerCount();
    DestroyJobScheduler();
}
BENCHMARK(BM_JobScheduler_ParallelFor)->UseRealTime();

// The same work on one thread: the baseline of the speed-up.
static void BM_SerialFor(benchmark::State& state)
{
    ParallelWork work{RoundsFor20Microseconds(), std::vector<uint64_t>(kParallelJobs)};
    for (auto _ : state) {
        for (int i = 0; i < kParallelJobs; ++i)
            WorkItem(&work, static_cast<unsigned>(i));
        benchmark::DoNotOptimize(work.results.data());
    }
}
BENCHMARK(BM_SerialFor)->UseRealTime();

VEXIL_BENCHMARK_SPEEDUP("BM_JobScheduler_ParallelFor/real_time", "BM_SerialFor/real_time", 0.7 * GetProcessorCount());
