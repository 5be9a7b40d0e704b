#pragma once
// The device's processor count, read once from the system and cached.

int GetProcessorCount();
// Tests pretend to run on a device with this many processors; 0 goes back to the system's count.
void SetProcessorCountOverride(int count);
