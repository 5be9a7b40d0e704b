#pragma once
// The built-in time and colour-space vectors shaders read ("_Time", "_SinTime", ..., "vexil_ColorSpaceGrey",
// ...), written into the device's built-in values. Main thread.

// Writes them all for time (negative: the time manager's time since the level load). Without a device,
// nothing.
void SetBuiltinTimeAndColorSpaceParams(float time);
