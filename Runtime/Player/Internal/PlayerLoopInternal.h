#pragma once
// What the player library's own tests reach beyond PlayerLoop.h.
class PlayerFrameObserver;

// The frame with the play-mode flag given; PlayerLoop passes IsInPlayMode.
void PlayerLoopInMode(bool skipDrawing, bool renderingFrame, PlayerFrameObserver* frameObserver, bool playMode);
// The loop state as at process start: no frame running or pending, nothing presented, running, no target frame
// rate, and the focus-message decision not yet taken.
void ResetPlayerLoopState();
