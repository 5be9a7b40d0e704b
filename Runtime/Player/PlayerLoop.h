#pragma once
// One frame of the engine, and the process-wide state around it: the pause state, the application focus
// notification and the target frame rate. The shell's display link drives PlayerLoop once per tick on the main
// thread; it advances time, runs as many fixed steps as the elapsed time asks for, the behaviour lists, the
// delayed calls and every module (named ones through the hook tables, optional ones through the frame callback
// table), then renders and presents.
#include "Runtime/Serialization/SerializationTypes.h"

// Watches one frame from inside: called twice per frame, after the GI slot (point 0) and after the UpdateManager
// pass (point 1).
class PlayerFrameObserver {
public:
    virtual ~PlayerFrameObserver() = default;
    virtual void OnFramePoint(int point) = 0;
};

// skipDrawing: no cursor update, no drawing, no presenting. renderingFrame: run the rendering-related updates and
// the end-of-frame block. The shell calls it as (false, true, null).
void PlayerLoop(bool skipDrawing, bool renderingFrame, PlayerFrameObserver* frameObserver);

// Renders every camera, the overlay canvases and the GUI repaint into the current frame and marks it pending;
// with presentNow it also ends and presents the frame.
void RenderFrame(bool presentNow);
// Presents the frame, which is then no longer pending, and zeroes the frame timing statistics.
void PresentFrame();
// Ends the device frame and presents it when the device is valid for rendering, or when nothing was presented
// yet; from then on something has been presented.
void PresentIfNeeded(bool validForRendering);

// Set while a frame runs (the recursion guard).
bool IsPlayerLoopActive();
// A frame was drawn and not yet presented.
bool IsFramePending();
bool HasPresentedOnce();

// 0 running, 2 paused; 1 is accepted as a request while not paused. Nothing changes before the build settings
// are loaded.
void SetPlayerPauseState(SInt32 state);
// After a clean-up: the loop's frame state, the pause state and the target frame rate back to their start
// values, for an engine started again in the same process (the pause setter ignores everything once the build
// settings are gone). The once-per-process focus decision stays.
void ResetPlayerLoopAfterCleanup();
SInt32 GetPlayerPauseState();

// Sends "OnApplicationFocus" to every active game object, for builds of content newer than 2.6.1f3.
void SetPlayerFocus(bool focused);

// -1: no target. The setter tells the shell, whose display link derives its interval from it.
SInt32 GetTargetFrameRate();
void SetTargetFrameRate(SInt32 rate);
