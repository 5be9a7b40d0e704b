#include "Runtime/Foundation/ProcessorCount.h"

#include <atomic>
#include <sched.h>
#include <unistd.h>

namespace {
std::atomic<int> s_CachedCount{0};
std::atomic<int> s_OverrideCount{0};
}  // namespace

int GetProcessorCount()
{
    int overridden = s_OverrideCount.load(std::memory_order_relaxed);
    if (overridden > 0)
        return overridden;
    int count = s_CachedCount.load(std::memory_order_relaxed);
    if (count == 0) {
        long online = sysconf(_SC_NPROCESSORS_ONLN);
        count = online > 0 ? static_cast<int>(online) : 1;
        s_CachedCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

void SetProcessorCountOverride(int count) { s_OverrideCount.store(count > 0 ? count : 0, std::memory_order_relaxed); }

int GetUsableProcessorCount()
{
    const int processors = GetProcessorCount();
    if (s_OverrideCount.load(std::memory_order_relaxed) > 0)
        return processors;
    // Read each time: the mask can change while the program runs.
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof(mask), &mask) != 0)
        return processors;
    const int usable = CPU_COUNT(&mask);
    return usable > 0 && usable < processors ? usable : processors;
}
