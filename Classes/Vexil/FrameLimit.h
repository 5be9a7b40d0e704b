#pragma once
// The program's run length: after a number of presented frames the player quits as a script's quit does
// (clean-up, then the process ends with status 0), and the last frame is written to a PNG file first.
// Installed once by main, after the shell's hooks: it wraps the shell's present callback.

// Frames: 1 or more. Screenshot: the PNG file of the last presented frame, or null for none.
void InstallFrameLimit(long frames, const char* screenshotPath);
