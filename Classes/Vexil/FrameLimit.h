#pragma once
// The program's run length and clock (the command line's --frames, --screenshot and --virtual-clock): after a
// number of presented frames the player quits as a script's quit does (clean-up, then the process ends), the
// last frame written to a PNG file first; with 0 frames it shuts down right after start-up, before any frame.
// Installed once by main; the controller reports the end of start-up and the shell's present callback each
// present to it.

#include <string>

// Frames: 0 or more. Screenshot: the PNG file of the last presented frame, or null for none (needs frames >= 1).
void InstallFrameLimit(long frames, const char* screenshotPath);
// After InstallFrameLimit, once for each earlier frame to write (--screenshot-at), in the order of the frames, each
// from 1 to the limit less one: frame n is captured as the last frame of a run of n frames is.
void AddFrameLimitScreenshot(long frame, const char* path);
// The game clock advances 1/60 s per frame the player runs instead of with real time.
void InstallVirtualFrameClock();
// After start-up (the first level loaded): with a limit of 0 frames, the engine shuts down and the process
// ends. Nothing otherwise.
void FrameLimitAfterStart();
// After the shell presented (or suppressed) a frame: requests the screenshot and then the quit when the limit
// is reached. Nothing without an installed limit.
void FrameLimitAfterPresent();
// Called after each frame the player ran (presented or suppressed), before the limit is looked at: the program's
// recording of its sound (--audio-out) takes that frame's share of the mix. Null: none.
void SetFrameLimitFrameHook(void (*hook)());
// A check of the running program made once, at the last frame before the quit: an answer other than empty is
// written to standard error and fails the run (the scene tests' check of the seams). Null: none.
void SetFrameLimitRunCheck(std::string (*check)());
// The process's exit status given the one the player ended with: 1 instead of 0 when a screenshot asked for
// was not written (the last frame's or an earlier one's) or the run check failed (said on standard error). A run that ends well says so in its last
// line on standard output: the frames presented and where the screenshot went. Once per installed limit;
// without one the status as it is.
int FrameLimitExitStatus(int status);
