#pragma once
// The program's run length: after a number of presented frames the player quits as a script's quit does
// (clean-up, then the process ends with status 0), and the last frame is written to a PNG file first.
// Installed once by main; the shell's present callback reports each present to it.

// Frames: 1 or more. Screenshot: the PNG file of the last presented frame, or null for none.
void InstallFrameLimit(long frames, const char* screenshotPath);
// After the shell presented (or suppressed) a frame: requests the screenshot and then the quit when the limit
// is reached. Nothing without an installed limit.
void FrameLimitAfterPresent();
