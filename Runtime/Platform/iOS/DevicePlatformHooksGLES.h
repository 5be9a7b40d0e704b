#pragma once
// What the OpenGL ES device leaves to the platform: which context is current, whether the device is still
// usable, and how a finished frame is presented. The context is the one of the main display's surface; the
// shell never loses it (tests may: GLESContextCheckHooks.h); a present hands the frame's statistics to the
// shell's present callback, which presents through its display manager. Main thread only (the device runs on
// the main thread).
#include "Runtime/Serialization/SerializationTypes.h"

namespace iOS {
class GLESContext;
}

// The frame's statistics, as the shell's present callback receives them (natural C layout, in this order).
// The device's draw statistics are zeros while the device keeps none.
struct VexilFrameStats {
    // The frame timing record's tick sums.
    UInt64 fixedBehaviourTicks;
    UInt64 fixedPhysicsTicks;
    UInt64 behaviourTicks;
    UInt64 delayedCallTicks;
    UInt64 skinningTicks;
    UInt64 animationTicks;
    UInt64 renderTicks;
    // The device's draw statistics.
    UInt64 triangles;
    UInt64 vertices;
    SInt32 fixedStepCount;  // the frame timing record's
    SInt32 drawCalls;
    UInt64 usedTextureBytes;
    SInt32 usedTextureCount;
    SInt32 renderTextureCount;
    SInt32 renderTextureChanges;
    UInt64 vertexBufferBytes;
    SInt32 staticBatching[4];   // draw calls, batches, triangles, vertices
    SInt32 dynamicBatching[4];  // the same
};

// Remembers the start-up context, starts the main display's rendering, makes its context current and sets the
// camera window to its size. Answers whether a start-up context exists. The API level is not used.
bool InitDeviceContextGLES(int apiLevel);
// Makes the main display's context current (fetched once); always true.
bool AcquireContextGLES();
void ReleaseContextGLES();      // no context current
bool IsDeviceStateValidGLES();  // always true
// Whether the context is usable, and in reloadNeeded whether it was lost since the last check (its objects are
// gone: the device reloads its resources), as GLESContextCheckHooks answer: by default true and false.
bool QueryDeviceReloadGLES(bool* reloadNeeded);
void DestroyDeviceHookGLES();  // forgets the two contexts
// Fills a statistics record and hands it to the shell's present callback (read only during the call).
void PresentFrameGLES();
// The context made when OpenGL ES was selected, as remembered by InitDeviceContextGLES; null when none.
iOS::GLESContext* GetStartupContextGLES();

// Forgets both remembered contexts (tests; a new device start).
void ResetDevicePlatformHooksGLES();
