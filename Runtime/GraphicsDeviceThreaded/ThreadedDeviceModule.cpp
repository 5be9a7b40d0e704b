/*
 * Installs one hook through which device creation can build the threaded client.
 */
#include "Runtime/GraphicsDeviceThreaded/ThreadedDeviceModule.h"

#include "Runtime/GraphicsDevice/GfxDeviceFrontHooks.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceClient.h"

void RegisterThreadedDeviceModule()
{
    // The lambda drops the optional third argument, the real device's maker.
    SetGfxDeviceFrontHooks(
        {.createClientGfxDevice = [](SInt32 type, UInt32 flags) { return CreateClientGfxDevice(type, flags); }});
}
