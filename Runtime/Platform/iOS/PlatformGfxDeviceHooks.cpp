#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

namespace {
RenderSurfaceBase* NoSurface(RenderSurfaceBase*, bool, SInt32, SInt32, UInt32, UInt32, UInt32,
                             const RenderSurfaceDesc&)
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

template <class Function>
void Pick(Function& target, Function given, Function fallback)
{
    target = given != nullptr ? given : fallback;
}
}  // namespace

const PlatformGfxDeviceHooks& GetPlatformGfxDeviceHooks() { return s_Hooks; }

void SetPlatformGfxDeviceHooks(const PlatformGfxDeviceHooks& hooks)
{
    Pick(s_Hooks.initRenderSurfaceGLES, hooks.initRenderSurfaceGLES, kDefaults.initRenderSurfaceGLES);
    Pick(s_Hooks.registerSurfaceTextureGLES, hooks.registerSurfaceTextureGLES, kDefaults.registerSurfaceTextureGLES);
    Pick(s_Hooks.surfaceTextureID, hooks.surfaceTextureID, kDefaults.surfaceTextureID);
    Pick(s_Hooks.newPlaceholderSurfaceGLES, hooks.newPlaceholderSurfaceGLES, kDefaults.newPlaceholderSurfaceGLES);
    Pick(s_Hooks.resetToPlaceholderGLES, hooks.resetToPlaceholderGLES, kDefaults.resetToPlaceholderGLES);
    Pick(s_Hooks.freeRenderSurfaceGLES, hooks.freeRenderSurfaceGLES, kDefaults.freeRenderSurfaceGLES);
    Pick(s_Hooks.cacheFramebufferForSurfacesGLES, hooks.cacheFramebufferForSurfacesGLES,
         kDefaults.cacheFramebufferForSurfacesGLES);
    Pick(s_Hooks.setBackBufferSurfacesGLES, hooks.setBackBufferSurfacesGLES, kDefaults.setBackBufferSurfacesGLES);
    Pick(s_Hooks.setRenderTargetsGLES, hooks.setRenderTargetsGLES, kDefaults.setRenderTargetsGLES);
    Pick(s_Hooks.surfaceSize, hooks.surfaceSize, kDefaults.surfaceSize);
    Pick(s_Hooks.allocateTextureID, hooks.allocateTextureID, kDefaults.allocateTextureID);
    Pick(s_Hooks.registerTextureGLES, hooks.registerTextureGLES, kDefaults.registerTextureGLES);
    Pick(s_Hooks.prepareScreenBlitTexture, hooks.prepareScreenBlitTexture, kDefaults.prepareScreenBlitTexture);
    Pick(s_Hooks.clear, hooks.clear, kDefaults.clear);
    Pick(s_Hooks.setDepthState, hooks.setDepthState, kDefaults.setDepthState);
    Pick(s_Hooks.blitTexture, hooks.blitTexture, kDefaults.blitTexture);
    Pick(s_Hooks.finishRendering, hooks.finishRendering, kDefaults.finishRendering);
    Pick(s_Hooks.getCameraWindowRect, hooks.getCameraWindowRect, kDefaults.getCameraWindowRect);
    Pick(s_Hooks.setCameraWindowRect, hooks.setCameraWindowRect, kDefaults.setCameraWindowRect);
    Pick(s_Hooks.detachCamerasFromSurfaces, hooks.detachCamerasFromSurfaces, kDefaults.detachCamerasFromSurfaces);
}

void ResetPlatformGfxDeviceHooks()
{
    s_Hooks = kDefaults;
    for (float& value : s_WindowRect)
        value = 0;
}
