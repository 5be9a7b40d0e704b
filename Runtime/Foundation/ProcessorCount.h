#pragma once
// The device's processor count, read once from the system and cached: the processors the process may run on
// (a process pinned to 2 of 15 cores counts 2, and the job scheduler starts 1 worker, not 14).

int GetProcessorCount();
// The processors the calling thread may run on (its affinity mask; the online processors when it can not be read),
// read now.
int ReadUsableProcessorCount();
// Tests pretend to run on a device with this many processors; 0 goes back to the system's count.
void SetProcessorCountOverride(int count);
