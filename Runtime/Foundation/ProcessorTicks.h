#pragma once
// The processor-tick clock the engine measures short durations with: monotonic, one tick per nanosecond here.
#include <cstdint>

uint64_t GetProcessorTicks();
uint64_t TicksToNanoseconds(uint64_t ticks);
