#pragma once
// The frame callback table: optional modules (animator, physics, legacy animation, canvas, text, particles,
// wind, realtime GI) put their per-frame functions into fixed slots when they initialise, and the player loop
// calls the slots at fixed points of the frame without knowing the modules. An empty slot is skipped.
#include "Runtime/Serialization/SerializationTypes.h"

typedef void (*PlayerFrameCallback)();

enum PlayerFrameCallbackSlot {
    kFrameCallbackUpdateBeforeWind = 0,           // nobody
    kFrameCallbackAfterFirstDelayedCalls = 1,     // nobody
    kFrameCallbackPhysicsAnimatorsPass2 = 2,      // each fixed step, after physics
    kFrameCallbackAnimatorsPass2 = 3,             // update phase
    kFrameCallbackAnimatorsPass1 = 4,             // update phase
    kFrameCallbackPhysicsAnimatorsPass1 = 5,      // each fixed step, first module step
    kFrameCallbackPhysicsFixedStep = 6,           // each fixed step
    kFrameCallbackPhysicsInterpolation = 7,       // after the fixed loop
    kFrameCallbackPhysicsTimeScaleZero = 8,       // when the time scale is about 0
    kFrameCallbackPhysicsEndOfFrame = 9,          // rendering frames with a usable device
    kFrameCallbackPhysicsPosesToTransforms = 10,  // first fixed step of a frame
    kFrameCallbackPhysics2DInterpolation = 11,    // after the fixed loop
    kFrameCallbackPhysics2DFixedStep = 12,        // each fixed step
    kFrameCallbackLegacyAnimationUnused = 13,     // filled, never called
    kFrameCallbackLegacyAnimation = 14,           // each fixed step and update phase
    kFrameCallbackCanvasWorldSpace = 15,          // end phase
    kFrameCallbackCanvasScreenSpaceCamera = 16,   // end phase
    kFrameCallbackCanvasOverlay = 17,             // render step; screenshot capture
    kFrameCallbackCanvasUpdate = 18,              // start phase
    kFrameCallbackCanvasCameraSecondPass = 19,    // end phase
    kFrameCallbackCanvasWillRender = 20,          // end phase
    kFrameCallbackStartOfFrame = 21,              // nobody
    kFrameCallbackStartOfFrameFirst = 22,         // nobody
    kFrameCallbackTextRendering = 23,             // start phase
    kFrameCallbackParticlesBegin = 24,            // after the update phase
    kFrameCallbackParticlesFinish = 25,           // after LateUpdate
    kFrameCallbackLegacyParticles = 26,           // after the audio update
    kFrameCallbackWind = 27,                      // before Update
    kFrameCallbackGlobalIllumination = 28,        // after the renderer updates
    kPlayerFrameCallbackCount = 29
};

struct PlayerFrameCallbackTable {
    PlayerFrameCallback slots[kPlayerFrameCallbackCount];
};

// The one process-wide table, empty until modules fill it.
PlayerFrameCallbackTable& GetPlayerFrameCallbacks();

// Calls the slot when it is set.
inline void CallPlayerFrameCallback(PlayerFrameCallbackSlot slot)
{
    PlayerFrameCallback callback = GetPlayerFrameCallbacks().slots[slot];
    if (callback != nullptr)
        callback();
}

// Per-frame timing: sums of monotonic clock ticks around the named steps of the current frame, zeroed each time
// a frame is presented. The graphics devices copy it into the statistics they hand to the shell's present
// callback.
struct FrameTimingStats {
    UInt64 fixedBehaviourTicks;
    UInt64 fixedPhysicsTicks;
    UInt64 behaviourTicks;
    UInt64 delayedCallTicks;
    UInt64 skinningTicks;
    UInt64 animationTicks;
    UInt64 renderTicks;
    SInt32 fixedStepCount;
};

FrameTimingStats& GetFrameTimingStats();
void ResetFrameTimingStats();
