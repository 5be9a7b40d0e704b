/*
 * Answers with the override if one is set, otherwise with a count read on first use and kept.
 * Later affinity changes therefore do not alter it.
 */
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
    // Zero means not read yet; threads that race here each read and store a count.
    if (count == 0) {
        count = ReadUsableProcessorCount();
        s_CachedCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

int ReadUsableProcessorCount()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) == 0 && CPU_COUNT(&usable) > 0)
        return CPU_COUNT(&usable);
    // Fallback without a usable mask; the result is at least 1.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void SetProcessorCountOverride(int count) { s_OverrideCount.store(count > 0 ? count : 0, std::memory_order_relaxed); }
