#pragma once
// Counts the bytes allocated on the script runtime's collected heap from its construction; Report sets the
// benchmark's bytes_allocated counter, per iteration. The benchmarks that need the script runtime link
// PlatformTransil already.
#include "Platform/Transil/Heap.h"

#include <benchmark/benchmark.h>

#include <cstdint>

class AllocationCounter {
public:
    AllocationCounter() : m_Start(Transil::Heap::TotalBytesAllocated()) {}
    void Report(benchmark::State& state) const
    {
        const double bytes = double(Transil::Heap::TotalBytesAllocated() - m_Start);
        state.counters["bytes_allocated"] = benchmark::Counter(bytes / double(state.iterations()));
    }

private:
    uint64_t m_Start;
};
