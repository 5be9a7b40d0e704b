#pragma once
// The engine's life cycle and frames as the application shell drives them: two-stage start, the first level,
// one frame, pause and focus with their script messages, shutdown and the quit path, and the few settings
// queries the shell needs while it sets up rendering. Plain functions, main thread only.
//
// A start-up stage that fails prints one console line ("   <message>\n") and ends the process with status 1;
// a script's quit request ends it with status 0 once the frame in which it was made is over. Both go through
// the platform's ExitProcess, whose exit hook tests replace: when the hook returns, the failed entry point
// returns without going on.

// Bundle: the application bundle's folder (UTF-8); its "Data" folder holds the built data and "Data/Managed"
// the script assemblies. Starts the script runtime and the engine without graphics, installs the platform
// layer's pieces into the player and applies the orientation settings.
void VexilInitEngineFromBundle(const char* bundlePath);
// Creates the graphics device, tells the shell, starts engine graphics, the motion sensors and touch input.
void VexilStartGraphics();
// The first level with its initialise-on-load methods, then the device's frame statistics begin.
void VexilLoadFirstLevel();
// One frame with drawing.
void VexilRunFrame();
// One player loop; then a pending quit request cleans up and ends the process.
void VexilRunPlayerLoopOnce(bool skipDrawing);
// Termination by the system: the player clean-up, then the process-level one; ending the process is left to
// the system.
void VexilShutdownEngine();

// Pauses (2) or resumes (0) the player, then writes the preferences to storage.
void VexilSetPaused(bool paused);
bool VexilIsPlayerPaused();
void VexilSetApplicationFocus(bool focused);
// "OnApplicationPause" with true / false to every active game object.
void VexilSendPauseMessage();
void VexilSendResumeMessage();
// Stops the full-screen movie through the shell's registered movie interface, when there is one.
void VexilFinishMovie();
// Unless the player is paused: one motion sample, the touch script's touches of this frame (TouchScript.h), then
// the touch table closes its input frame.
void VexilUpdateInput();

// Api: 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal. True when the player setting targetIOSGraphics is -1
// (automatic) or at least api.
bool VexilIsRenderingAPIAllowed(int api);
// Whether the current OpenGL ES context lists the extension.
bool VexilHasGLExtension(const char* name);
// Waits for the device's queued rendering (the shell does so before it re-orients the interface).
void VexilFinishRendering();
