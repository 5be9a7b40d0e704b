// The one device: its global pointers, its creation for the shell's rendering API and its destruction.
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceFrontHooks.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"

#include <pthread.h>

namespace {

GfxDevice* s_Device = nullptr;
GfxDevice* s_RealDevice = nullptr;
pthread_t s_RenderThread{};
SInt32 s_RequestedThreadingMode = 0;  // 0 automatic, 1 threaded, 2 not threaded
SInt32 s_ThreadingMode = 0;           // 0 no front, 1 threaded front, 2 front without a worker thread

enum : UInt32 { kCreateThreaded = 1, kCreateDirectly = 4 };

// The renderer types that may run behind the threaded front; none of them is created by this system.
bool MayRunBehindFront(SInt32 type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool IsGfxDevice() { return s_Device != nullptr; }
GfxDevice& GetGfxDevice() { return *s_Device; }
GfxDevice* GetUncheckedGfxDevice() { return s_Device; }
GfxDevice& GetRealGfxDevice() { return s_RealDevice != nullptr ? *s_RealDevice : *s_Device; }
void SetGfxDevice(GfxDevice* device)
{
    // The interned layouts keep the declarations the installed device made: another device makes its own.
    if (device != s_Device)
        ForgetVertexLayoutDeclarations();
    s_Device = device;
}

void SetRealGfxDevice(GfxDevice* device)
{
    s_RealDevice = device;
    SetGfxRenderThread();
}

void SetGfxRenderThread() { s_RenderThread = pthread_self(); }

void DestroyRealGfxDevice()
{
    delete s_RealDevice;
    s_RealDevice = nullptr;
}

void SetGfxThreadingMode(SInt32 mode) { s_ThreadingMode = mode; }
SInt32 GetGfxThreadingMode() { return s_ThreadingMode; }

GfxDevice* CreateRealGfxDevice(SInt32 type, bool)
{
    switch (type) {
    case kGfxRendererOpenGLES20:
        return CreateGfxDeviceGLES20();
    case kGfxRendererOpenGLES30:
        return CreateGfxDeviceGLES30();
    case kGfxRendererMetal:
        return CreateGfxDeviceMetal();  // null without the shell's Metal device: none at run time here
    default:
        return nullptr;
    }
}

bool CreateGfxDevice()
{
    s_RequestedThreadingMode = 0;
    const bool threaded =
        s_RequestedThreadingMode == 1 || (GetProcessorCount() > 1 && IsInteractive() && s_RequestedThreadingMode != 2);
    SInt32 type = kGfxRendererNone;
    switch (VexilGetRenderingAPI()) {
    case 2:
        type = kGfxRendererOpenGLES20;
        break;
    case 3:
        type = kGfxRendererOpenGLES30;
        break;
    case 4:
        type = kGfxRendererMetal;
        break;
    default:
        break;
    }
    UInt32 flags = threaded ? UInt32(kCreateThreaded) : 0u;
    if (type == kGfxRendererMetal || s_RequestedThreadingMode == 0 || !MayRunBehindFront(type))
        flags |= kCreateDirectly;
    // With the automatic mode every device is created directly: the threaded front is never built here.
    GfxDevice* device = (flags & kCreateDirectly) != 0 ? CreateRealGfxDevice(type, (flags & 2) != 0)
                                                       : GetGfxDeviceFrontHooks().createClientGfxDevice(type, flags);
    if (device != nullptr && (flags & kCreateDirectly) != 0)
        SetGfxRenderThread();
    SetGfxDevice(device);
    if (device != nullptr)
        FinishGraphicsCaps(GetGraphicsCaps());
    return IsGfxDevice();
}

bool InitializeGfxDevice()
{
    if (IsGfxDevice())
        return true;
    return CreateGfxDevice();
}

void DestroyGfxDevice()
{
    GfxDevice* device = s_Device;
    if (device == nullptr)
        return;
    delete device;  // its destructor still sees itself installed, then it is gone
    SetGfxDevice(nullptr);
}
