#pragma once
// The arithmetic behind Thread priorities and SleepSeconds, apart from the system calls that use it.
#include <ctime>

// The OS priority for an engine priority (0 to 4) within the policy's range and the thread's default.
int SystemPriorityForThreadPriority(int priority, int minimum, int maximum, int defaultPriority);
// Whole seconds plus the fraction truncated to microseconds; nothing for zero, negative or NaN.
timespec SleepDurationForSeconds(double seconds);
