#pragma once
// Installed by a threaded graphics client at start-up, to bracket on the real device; none is built yet, so
// the defaults run.
// The device operations around a native plug-in's render event (InvokePluginRenderEvents). The defaults: the
// player's graphics-device hooks say whether a device exists and invalidate its state after the plug-in code;
// nothing to do before it. Main thread.
#include "Runtime/Player/PlayerGfxDeviceHooks.h"

struct NativePluginDeviceHooks {
    bool (*isGfxDevice)() = [] { return GetPlayerGfxDeviceHooks().isGfxDevice(); };
    void (*beforePluginRendering)() = [] {};
    // Ends foreign rendering and invalidates the device's cached state.
    void (*afterPluginRendering)() = [] { GetPlayerGfxDeviceHooks().invalidateState(); };
};

// SetNativePluginDeviceHooks({.beforePluginRendering = &Before, ...}): omitted and null entries keep their
// defaults.
void SetNativePluginDeviceHooks(const NativePluginDeviceHooks& hooks, const char* owner = __builtin_FILE());
void ResetNativePluginDeviceHooks();
