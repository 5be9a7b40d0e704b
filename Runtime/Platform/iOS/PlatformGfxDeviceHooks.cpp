#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include "Runtime/Foundation/HookTable.h"

namespace {
RenderSurfaceBase* NoSurface(RenderSurfaceBase*, bool, SInt32, SInt32, UInt32, UInt32, UInt32, const RenderSurfaceDesc&)
{
    return nullptr;
}
SInt32 NoSurfaceTexture(RenderSurfaceBase*, UInt32) { return 0; }
SInt32 NoTextureID(const RenderSurfaceBase*) { return 0; }
RenderSurfaceBase* NoPlaceholder(bool, const RenderSurfaceDesc&) { return nullptr; }
void NoReset(RenderSurfaceBase*, bool, const RenderSurfaceDesc&) {}
void NoFree(RenderSurfaceBase*) {}
void NoFramebuffer(RenderSurfaceBase*, RenderSurfaceBase*, UInt32) {}
void NoSurfaces(RenderSurfaceBase*, RenderSurfaceBase*) {}
void NoSize(const RenderSurfaceBase*, UInt32* width, UInt32* height)
{
    *width = 0;
    *height = 0;
}
SInt32 NoAllocation() { return 0; }
void NoTextureRegistration(SInt32, UInt32) {}
SInt32 NoBlitTexture(UInt32, UInt32, bool) { return 0; }
void NoClear(UInt32, const float[4], float, SInt32) {}
void NoDepthState(bool, SInt32) {}
void NoBlit(SInt32) {}
void Nothing() {}

float s_WindowRect[4] = {0, 0, 0, 0};
void KeptWindowRect(float rect[4])
{
    for (int i = 0; i < 4; ++i)
        rect[i] = s_WindowRect[i];
}
void KeepWindowRect(const float rect[4])
{
    for (int i = 0; i < 4; ++i)
        s_WindowRect[i] = rect[i];
}

const PlatformGfxDeviceHooks kDefaults = {
    .initRenderSurfaceGLES = NoSurface,
    .registerSurfaceTextureGLES = NoSurfaceTexture,
    .surfaceTextureID = NoTextureID,
    .newPlaceholderSurfaceGLES = NoPlaceholder,
    .resetToPlaceholderGLES = NoReset,
    .freeRenderSurfaceGLES = NoFree,
    .cacheFramebufferForSurfacesGLES = NoFramebuffer,
    .setBackBufferSurfacesGLES = NoSurfaces,
    .setRenderTargetsGLES = NoSurfaces,
    .surfaceSize = NoSize,
    .allocateTextureID = NoAllocation,
    .registerTextureGLES = NoTextureRegistration,
    .prepareScreenBlitTexture = NoBlitTexture,
    .clear = NoClear,
    .setDepthState = NoDepthState,
    .blitTexture = NoBlit,
    .finishRendering = Nothing,
    .getCameraWindowRect = KeptWindowRect,
    .setCameraWindowRect = KeepWindowRect,
    .detachCamerasFromSurfaces = NoSurfaces,
};
PlatformGfxDeviceHooks s_Hooks = kDefaults;

}  // namespace

const PlatformGfxDeviceHooks& GetPlatformGfxDeviceHooks() { return s_Hooks; }

void SetPlatformGfxDeviceHooks(const PlatformGfxDeviceHooks& hooks)
{
    PickHook(s_Hooks.initRenderSurfaceGLES, hooks.initRenderSurfaceGLES, kDefaults.initRenderSurfaceGLES);
    PickHook(s_Hooks.registerSurfaceTextureGLES, hooks.registerSurfaceTextureGLES,
             kDefaults.registerSurfaceTextureGLES);
    PickHook(s_Hooks.surfaceTextureID, hooks.surfaceTextureID, kDefaults.surfaceTextureID);
    PickHook(s_Hooks.newPlaceholderSurfaceGLES, hooks.newPlaceholderSurfaceGLES, kDefaults.newPlaceholderSurfaceGLES);
    PickHook(s_Hooks.resetToPlaceholderGLES, hooks.resetToPlaceholderGLES, kDefaults.resetToPlaceholderGLES);
    PickHook(s_Hooks.freeRenderSurfaceGLES, hooks.freeRenderSurfaceGLES, kDefaults.freeRenderSurfaceGLES);
    PickHook(s_Hooks.cacheFramebufferForSurfacesGLES, hooks.cacheFramebufferForSurfacesGLES,
             kDefaults.cacheFramebufferForSurfacesGLES);
    PickHook(s_Hooks.setBackBufferSurfacesGLES, hooks.setBackBufferSurfacesGLES, kDefaults.setBackBufferSurfacesGLES);
    PickHook(s_Hooks.setRenderTargetsGLES, hooks.setRenderTargetsGLES, kDefaults.setRenderTargetsGLES);
    PickHook(s_Hooks.surfaceSize, hooks.surfaceSize, kDefaults.surfaceSize);
    PickHook(s_Hooks.allocateTextureID, hooks.allocateTextureID, kDefaults.allocateTextureID);
    PickHook(s_Hooks.registerTextureGLES, hooks.registerTextureGLES, kDefaults.registerTextureGLES);
    PickHook(s_Hooks.prepareScreenBlitTexture, hooks.prepareScreenBlitTexture, kDefaults.prepareScreenBlitTexture);
    PickHook(s_Hooks.clear, hooks.clear, kDefaults.clear);
    PickHook(s_Hooks.setDepthState, hooks.setDepthState, kDefaults.setDepthState);
    PickHook(s_Hooks.blitTexture, hooks.blitTexture, kDefaults.blitTexture);
    PickHook(s_Hooks.finishRendering, hooks.finishRendering, kDefaults.finishRendering);
    PickHook(s_Hooks.getCameraWindowRect, hooks.getCameraWindowRect, kDefaults.getCameraWindowRect);
    PickHook(s_Hooks.setCameraWindowRect, hooks.setCameraWindowRect, kDefaults.setCameraWindowRect);
    PickHook(s_Hooks.detachCamerasFromSurfaces, hooks.detachCamerasFromSurfaces, kDefaults.detachCamerasFromSurfaces);
}

void ResetPlatformGfxDeviceHooks()
{
    s_Hooks = kDefaults;
    for (float& value : s_WindowRect)
        value = 0;
}
