/*
 * Reads the monotonic clock as whole nanoseconds, so converting ticks to nanoseconds returns them
 * unchanged.
 */
#include "Runtime/Foundation/ProcessorTicks.h"

#include <time.h>

uint64_t GetProcessorTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t TicksToNanoseconds(uint64_t ticks) { return ticks; }
