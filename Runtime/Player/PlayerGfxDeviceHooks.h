#pragma once
// Installed by the graphics device module at start-up (RegisterGraphicsDeviceModule).
// The graphics device as the player drives it. The defaults: no device (a valid state, never valid for
// rendering, nothing to present), so the player runs headless until the OpenGL ES device exists. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

struct PlayerGfxDeviceHooks {
    bool (*isGfxDevice)() = [] { return false; };
    bool (*isValidState)() = [] { return true; };
    bool (*handleInvalidState)() = [] { return true; };  // recovery; false: skip the frame
    bool (*isValidForRendering)() = [] { return false; };
    bool (*isInsideFrame)() = [] { return false; };
    void (*beginFrame)() = [] {};
    void (*endFrame)() = [] {};
    void (*presentFrame)() = [] {};
    void (*resetFrameStats)() = [] {};
    void (*insertCPUFence)() = [] {};
    void (*finishRendering)() = [] {};
    void (*invalidateState)() = [] {};
    const char* (*gpuCapabilityErrorText)() = [] { return ""; };  // empty text: supported
    // Creates the device for the shell's rendering API; false when none could be made. The default answers
    // true without making one.
    bool (*initializeGfxDevice)() = [] { return true; };
    void (*beginFrameStats)() = [] {};
    // Whether the current OpenGL ES context lists the extension (the default: no context, none listed).
    bool (*isGLExtensionSupported)(const char* name) = [](const char*) { return false; };
    // Reads width x height pixels at (x, y) of the bound target as RGBA bytes, bottom row first; false when
    // nothing could be read (the default: no device).
    bool (*captureScreenshot)(int x, int y, int width, int height, UInt8* rgba32) = [](int, int, int, int, UInt8*) {
        return false;
    };
    void (*destroyGfxDevice)() = [] {};  // at engine clean-up; nothing when there is none
};

const PlayerGfxDeviceHooks& GetPlayerGfxDeviceHooks();
// SetPlayerGfxDeviceHooks({.beginFrame = &BeginFrame, ...}): omitted and null entries keep what is installed.
void SetPlayerGfxDeviceHooks(const PlayerGfxDeviceHooks& hooks, const char* owner = __builtin_FILE());
