/*
 * Turns plain calls about render surfaces, frames and screen size into calls on the graphics,
 * camera and rendering hooks and on the process-wide screen manager. Nothing is stored here. Where
 * both graphics APIs are possible, the choice comes either from an argument or from the selected
 * rendering API. The screen functions also work before a screen manager exists and then answer
 * with neutral values.
 */
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

namespace {
constexpr SInt32 kDimension2D = 2;

// API values other than 2, 3 and 4 match neither test, so functions that ask both do nothing for
// them.
bool IsGLESAPI(SInt32 api) { return api == 2 || api == 3; }
bool IsMetalAPI(SInt32 api) { return api == 4; }
}  // namespace

// Two steps in a fixed order: the texture is registered to get its ID, and the surface is then set
// up with that ID. Callers should go on with the returned pointer, which is the device's answer.
RenderSurfaceBase* SurfaceFromGLBuffer(RenderSurfaceBase* handle, bool color, UInt32 glTexture, UInt32 glRenderbuffer,
                                       UInt32 glFormat, const RenderSurfaceDesc& desc)
{
    const PlatformGfxDeviceHooks& device = GetPlatformGfxDeviceHooks();
    // The handle's own ID first, so that a rebuilt buffer keeps the ID materials and cameras know it by.
    SInt32 textureID = device.registerSurfaceTextureGLES(handle, glTexture);
    return device.initRenderSurfaceGLES(handle, color, kDimension2D, textureID, glRenderbuffer, glFormat, 0, desc);
}

namespace {
// Shared by the three Metal functions below. The second texture is the resolve target of a color
// surface, the stencil of a depth surface, or null. Only the first is registered and so gets the
// texture ID.
RenderSurfaceBase* MetalSurface(RenderSurfaceBase* handle, bool color, MTL::Texture* texture, MTL::Texture* second,
                                const RenderSurfaceDesc& desc)
{
    const PlatformGfxDeviceHooks& device = GetPlatformGfxDeviceHooks();
    const SInt32 textureID = device.registerSurfaceTextureMetal(handle, texture);
    return device.initRenderSurfaceMetal(handle, color, textureID, texture, second, desc);
}
}  // namespace

RenderSurfaceBase* SurfaceFromMetalTexture(RenderSurfaceBase* handle, bool color, MTL::Texture* texture,
                                           const RenderSurfaceDesc& desc)
{
    return MetalSurface(handle, color, texture, nullptr, desc);
}

RenderSurfaceBase* ColorSurfaceFromMetalTextures(RenderSurfaceBase* handle, MTL::Texture* texture,
                                                 MTL::Texture* resolveTexture, const RenderSurfaceDesc& desc)
{
    return MetalSurface(handle, true, texture, resolveTexture, desc);
}

RenderSurfaceBase* DepthSurfaceFromMetalTextures(RenderSurfaceBase* handle, MTL::Texture* depthTexture,
                                                 MTL::Texture* stencilTexture, const RenderSurfaceDesc& desc)
{
    return MetalSurface(handle, false, depthTexture, stencilTexture, desc);
}

// An existing handle is reset in place and returned, so pointers held elsewhere remain usable; a
// null handle gets a new surface. For an unknown API the handle comes back untouched, and null
// stays null.
RenderSurfaceBase* PlaceholderSurface(SInt32 api, RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc)
{
    const PlatformGfxDeviceHooks& device = GetPlatformGfxDeviceHooks();
    if (handle != nullptr) {
        if (IsGLESAPI(api))
            device.resetToPlaceholderGLES(handle, color, desc);
        else if (IsMetalAPI(api))
            device.resetToPlaceholderMetal(handle, color, desc);
        return handle;
    }
    if (IsGLESAPI(api))
        return device.newPlaceholderSurfaceGLES(color, desc);
    if (IsMetalAPI(api))
        return device.newPlaceholderSurfaceMetal(color, desc);
    return nullptr;
}

void DestroyRenderSurface(SInt32 api, RenderSurfaceBase* handle)
{
    // The null check covers Metal alone, so a null handle does reach the GLES hook. An unknown API
    // frees nothing.
    if (IsGLESAPI(api))
        GetPlatformGfxDeviceHooks().freeRenderSurfaceGLES(handle);
    else if (IsMetalAPI(api) && handle != nullptr)
        GetPlatformGfxDeviceHooks().freeRenderSurfaceMetal(handle);
}

void DetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    const PlatformGfxDeviceHooks& device = GetPlatformGfxDeviceHooks();
    const PlatformCameraHooks& cameras = GetPlatformCameraHooks();
    // Rendering is finished first, while the cameras still point at the surfaces it may be using.
    device.finishRendering();
    cameras.detachCamerasFromSurfaces(color, depth);
}

void TextureBindingChangedGLES() { GetPlatformGfxDeviceHooks().textureBindingChangedGLES(); }

void BindSurfacesToFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 framebuffer)
{
    GetPlatformGfxDeviceHooks().cacheFramebufferForSurfacesGLES(color, depth, framebuffer);
}

void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Only Metal is tested for, so any other selected API takes the GLES path, unlike the
    // placeholder functions, which ignore unknown values.
    if (IsMetalAPI(GetPlatformRenderingHooks().getSelectedRenderingAPI()))
        GetPlatformGfxDeviceHooks().setBackBufferSurfacesMetal(color, depth);
    else
        GetPlatformGfxDeviceHooks().setBackBufferSurfacesGLES(color, depth);
}

void SetRenderTargetForPresent(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (IsMetalAPI(GetPlatformRenderingHooks().getSelectedRenderingAPI()))
        GetPlatformGfxDeviceHooks().setRenderTargetMetal(color, depth);
    else
        GetPlatformGfxDeviceHooks().setRenderTargetsGLES(color, depth);
}

void BeginFrameMTL(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 frameNumber)
{
    GetPlatformGfxDeviceHooks().beginFrameMetal(color, depth, frameNumber);
}

MTL::CommandBuffer* CurrentCommandBufferMTL() { return GetPlatformGfxDeviceHooks().takeCommandBufferMetal(); }

void FrameCompletedMTL(UInt32 frameNumber) { GetPlatformGfxDeviceHooks().frameCompletedMetal(frameNumber); }

namespace {
// The target texture drawn over the whole current target with the blit texture of the screen manager, under the
// camera window of the system size. Metal's first texture row is the top one: its blit texture is flipped,
// filtered linearly and clamped, and the pass ends after the blit.
void DrawTargetOverSystem(UInt32 glTexture, MTL::Texture* texture, bool metal, UInt32 targetW, UInt32 targetH,
                          UInt32 systemW, UInt32 systemH)
{
    const PlatformGfxDeviceHooks& device = GetPlatformGfxDeviceHooks();
    const PlatformCameraHooks& cameras = GetPlatformCameraHooks();
    float kept[4];
    // The camera window is shared state that the blit has to change, so it is saved here and put
    // back at the end.
    cameras.getCameraWindowRect(kept);
    const float system[4] = {0, 0, float(systemW), float(systemH)};
    cameras.setCameraWindowRect(system);

    // The blit texture has the size of the target, while the window has that of the system. A
    // 568x320 target under a 1136x640 window is thus drawn at twice its size.
    SInt32 textureID = device.prepareScreenBlitTexture(targetW, targetH, metal);
    if (metal) {
        device.registerTextureMetal(textureID, texture);
        device.setTextureParams(textureID, 2, 1, 1);
    } else {
        device.registerTextureGLES(textureID, glTexture);
    }
    const float transparent[4] = {0, 0, 0, 0};
    // Clears color only, and before the blit, which it would otherwise erase.
    device.clear(kGfxClearColor, transparent, 1.0f, 0);
    device.setDepthState(false, 0);
    device.blitTexture(textureID);
    if (metal)
        device.endRenderPassMetal();

    cameras.setCameraWindowRect(kept);
}
}  // namespace

// The unused texture argument is null here and 0 in the Metal version; the flag decides which of
// them is read.
void BlitToSystemBuffersGLES(UInt32 glTexture, UInt32 targetW, UInt32 targetH, UInt32 systemW, UInt32 systemH)
{
    DrawTargetOverSystem(glTexture, nullptr, false, targetW, targetH, systemW, systemH);
}

void BlitToSystemBuffersMTL(MTL::Texture* texture, UInt32 targetW, UInt32 targetH, UInt32 systemW, UInt32 systemH)
{
    DrawTargetOverSystem(0, texture, true, targetW, targetH, systemW, systemH);
}

void RequestRenderingResolution(UInt32 width, UInt32 height)
{
    // Printed even when there is no screen manager, in which case the request itself goes nowhere.
    ConsolePrintf("Requesting Resolution: %ux%u\n", width, height);
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(SInt32(width), SInt32(height), 1, -1);
}

void InstallConsoleHook(ConsoleOutputHook hook, void* userData) { SetConsoleOutputHook(hook); }

void GetRequestedRenderingSize(int* width, int* height)
{
    // The zeros are the answer when there is no iOS screen manager, so both outputs are written in
    // either case.
    SInt32 w = 0, h = 0;
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->GetRequestedRenderingSize(&w, &h);
    *width = w;
    *height = h;
}

bool IsOrientationEnabled(SInt32 orientation)
{
    // Asks through the base pointer, so it answers for any kind of screen manager, while the
    // functions after it need the iOS one.
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsOrientationEnabled(orientation);
}

SInt32 GetRequestedOrientation()
{
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    return screen != nullptr ? screen->GetRequestedOrientation() : 0;
}

bool IsAutorotating()
{
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    return screen != nullptr && screen->IsAutorotating();
}

// The caller must go on with the returned orientation, which may differ from the one passed in:
// 1136x640 reported as portrait comes back as landscape left. Without a screen manager the report
// is returned unchanged.
SInt32 UpdateSurfaceSizeAndOrientation(UInt32 width, UInt32 height, SInt32 orientation)
{
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    if (screen == nullptr)
        return orientation;
    return screen->SetSurfaceSizeAndOrientation(SInt32(width), SInt32(height), orientation);
}

void SetMainBackBufferAndScreenSize(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    SetBackBufferSurfaces(color, depth);
    const PlatformGfxDeviceHooks& device = GetPlatformGfxDeviceHooks();
    const PlatformCameraHooks& cameras = GetPlatformCameraHooks();
    UInt32 width = 0, height = 0;
    // The screen takes its size from the color surface itself, not from the last surface report,
    // so it matches what is really rendered to.
    device.surfaceSize(color, &width, &height);
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->SetScreenSize(SInt32(width), SInt32(height));
    // SetScreenSize sets the same window, but only when a screen manager exists. Setting it here
    // covers the other case.
    const float window[4] = {0, 0, float(width), float(height)};
    cameras.setCameraWindowRect(window);
}
