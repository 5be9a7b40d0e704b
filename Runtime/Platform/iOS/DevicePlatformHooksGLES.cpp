/*
 * Connects the OpenGL ES device to the shell through the platform hook tables, with two borrowed
 * context pointers as its shared state. Device start fills both; later acquires read the main one
 * through a lazy getter that asks the display hook only while the pointer is null. A reset clears
 * both, so the next acquire or start fetches afresh. Presenting uses neither pointer: it copies
 * the frame timing into a record for the shell.
 */
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/Platform/iOS/GLESContextCheckHooks.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"

namespace {
iOS::GLESContext* s_StartupContext = nullptr;
iOS::GLESContext* s_MainContext = nullptr;

iOS::GLESContext* MainContext()
{
    // A null answer is not kept as final: the next call asks the hook again.
    if (s_MainContext == nullptr)
        s_MainContext = GetPlatformDisplayHooks().getMainDisplayContextGLES();
    return s_MainContext;
}
}  // namespace

bool InitDeviceContextGLES(int apiLevel)
{
    s_StartupContext = GetPlatformRenderingHooks().getStartupEAGLContext();
    SInt32 width = 0, height = 0;
    GetPlatformRenderingHooks().initMainDisplayRendering(&width, &height);
    s_MainContext = GetPlatformDisplayHooks().getMainDisplayContextGLES();
    // The first ask may still find no context. If the second does too, the pointer stays null and
    // MainContext() retries at the next acquire.
    if (s_MainContext == nullptr)
        s_MainContext = GetPlatformDisplayHooks().getMainDisplayContextGLES();
    iOS::GLESContext::SetCurrent(s_MainContext);
    const float window[4] = {0, 0, float(width), float(height)};
    GetPlatformCameraHooks().setCameraWindowRect(window);
    return s_StartupContext != nullptr;
}

bool AcquireContextGLES()
{
    iOS::GLESContext::SetCurrent(MainContext());
    return true;
}

void ReleaseContextGLES() { iOS::GLESContext::SetCurrent(nullptr); }

bool IsDeviceStateValidGLES() { return true; }

bool QueryDeviceReloadGLES(bool* reloadNeeded)
{
    *reloadNeeded = false;
    // The false written above stands unless the hook overwrites it.
    return GetGLESContextCheckHooks().checkContext(reloadNeeded);
}

// The two contexts are the device's references: a later device (the engine restarted in this process)
// fetches them anew instead of using a context that may be gone.
void DestroyDeviceHookGLES() { ResetDevicePlatformHooksGLES(); }

void PresentFrameGLES()
{
    const FrameTimingStats& timing = GetFrameTimingStats();
    // Zeroed first, because the draw statistics are not assigned below.
    VexilFrameStats stats{};
    stats.fixedBehaviourTicks = timing.fixedBehaviourTicks;
    stats.fixedPhysicsTicks = timing.fixedPhysicsTicks;
    stats.behaviourTicks = timing.behaviourTicks;
    stats.delayedCallTicks = timing.delayedCallTicks;
    stats.skinningTicks = timing.skinningTicks;
    stats.animationTicks = timing.animationTicks;
    stats.renderTicks = timing.renderTicks;
    stats.fixedStepCount = timing.fixedStepCount;
    GetPlatformRenderingHooks().callbackPresent(&stats);
}

iOS::GLESContext* GetStartupContextGLES() { return s_StartupContext; }

void ResetDevicePlatformHooksGLES()
{
    s_StartupContext = nullptr;
    s_MainContext = nullptr;
}
