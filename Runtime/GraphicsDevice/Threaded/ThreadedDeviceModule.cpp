/*
 * Routes client device creation through the front hooks, so registration must run before a caller
 * needs that hook.
 */
#include "Runtime/GraphicsDevice/Threaded/ThreadedDeviceModule.h"

#include "Runtime/GraphicsDevice/GfxDeviceFrontHooks.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

void RegisterThreadedDeviceModule()
{
    SetGfxDeviceFrontHooks(
        {.createClientGfxDevice = [](SInt32 type, UInt32 flags) { return CreateClientGfxDevice(type, flags); }});
}
