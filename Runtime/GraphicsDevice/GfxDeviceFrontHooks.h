#pragma once
// Installed by the threaded front's module (RegisterThreadedDeviceModule) at start-up. How device creation
// reaches the threaded front, which sits above this library. The default builds no front: creation then fails
// for the flags that ask for one (this system's creation always asks for the real device directly).
#include "Runtime/Serialization/SerializationTypes.h"

class GfxDevice;

struct GfxDeviceFrontHooks {
    // A front for the renderer type with the creation flags (1 threaded, 2 for the factory, 8 no worker, 16 no
    // thread), or null.
    GfxDevice* (*createClientGfxDevice)(SInt32 type, UInt32 flags) = [](SInt32, UInt32) -> GfxDevice* {
        return nullptr;
    };
};

void SetGfxDeviceFrontHooks(const GfxDeviceFrontHooks& hooks, const char* owner = __builtin_FILE());
const GfxDeviceFrontHooks& GetGfxDeviceFrontHooks();
