#pragma once
// The device's processor count, read once from the system and cached.

int GetProcessorCount();
// The processors the calling thread may run on (its affinity mask, e.g. under taskset or a container's CPU set):
// what a pool of threads should be sized by. The override when one is set; never more than GetProcessorCount.
int GetUsableProcessorCount();
// Tests pretend to run on a device with this many processors; 0 goes back to the system's count.
void SetProcessorCountOverride(int count);
