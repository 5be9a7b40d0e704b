#pragma once
// The seam through which the platform layer's surface and present bridges reach the graphics device, which is
// built above the platform layer and the shell. The device installs its table when it is created; until then
// every entry answers "no device": no handles, nothing recorded, texture IDs 0, capture fails. The camera
// manager's window rectangle and its cameras' targets belong to the camera code; until it exists they are
// entries of this table too, answering "no cameras". SetPlatformGfxDeviceHooks copies the table; null entries
// keep the defaults. Main thread only.
#include "Runtime/Serialization/SerializationTypes.h"

struct RenderSurfaceBase;  // the device's render-surface handle; the bridges only pass it on

// What the shell knows of a buffer it hands to the engine. A back-buffer surface's storage belongs to the shell:
// the device never frees it.
struct RenderSurfaceDesc {
    SInt32 width;
    SInt32 height;
    SInt32 samples;
    SInt32 backBuffer;
};

enum RenderSurfaceFlags : UInt32 {
    kRenderSurfacePlaceholder = 0x40,  // stands for a buffer without storage of the engine's
};

enum GfxClearFlags : UInt32 {
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
};

struct PlatformGfxDeviceHooks {
    // OpenGL ES surfaces (the handle may be null: a new one is made). Dimension 2 is a 2D surface.
    RenderSurfaceBase* (*initRenderSurfaceGLES)(RenderSurfaceBase* handle, bool color, SInt32 dimension,
                                                SInt32 textureID, UInt32 renderbuffer, UInt32 glFormat, UInt32 flags,
                                                const RenderSurfaceDesc& desc);
    // The handle's texture ID, else a new one when glTexture is not 0; records ID -> GL texture name.
    SInt32 (*registerSurfaceTextureGLES)(RenderSurfaceBase* handle, UInt32 glTexture);
    SInt32 (*surfaceTextureID)(const RenderSurfaceBase* handle);  // 0 for null or renderbuffer-only
    RenderSurfaceBase* (*newPlaceholderSurfaceGLES)(bool color, const RenderSurfaceDesc& desc);
    // Resets an existing handle in place to a placeholder of the description.
    void (*resetToPlaceholderGLES)(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc);
    void (*freeRenderSurfaceGLES)(RenderSurfaceBase* handle);  // the handle, never the storage; null ignored
    void (*cacheFramebufferForSurfacesGLES)(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 framebuffer);
    void (*setBackBufferSurfacesGLES)(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    void (*setRenderTargetsGLES)(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    void (*surfaceSize)(const RenderSurfaceBase* handle, UInt32* width, UInt32* height);  // 0 x 0 for null

    // Drawing the scaled target over the screen.
    SInt32 (*allocateTextureID)();
    void (*registerTextureGLES)(SInt32 textureID, UInt32 glTexture);
    // The screen manager's blit texture, made on first use, sized width x height (texel size 1/w, 1/h, or
    // -1/h when flipped); answers its texture ID.
    SInt32 (*prepareScreenBlitTexture)(UInt32 width, UInt32 height, bool flipped);
    void (*clear)(UInt32 flags, const float color[4], float depth, SInt32 stencil);
    void (*setDepthState)(bool write, SInt32 compare);  // interned; (false, 0): no depth test, no writes
    // Draws the texture over the whole current target with the default blit material.
    void (*blitTexture)(SInt32 textureID);
    void (*finishRendering)();  // waits until the GPU has finished everything queued

    // The camera manager.
    void (*getCameraWindowRect)(float rect[4]);        // x, y, width, height
    void (*setCameraWindowRect)(const float rect[4]);  // also stores its pixel-rounded form
    // Every camera drawing into the colour or the depth handle draws into the back buffer again.
    void (*detachCamerasFromSurfaces)(RenderSurfaceBase* color, RenderSurfaceBase* depth);
};

const PlatformGfxDeviceHooks& GetPlatformGfxDeviceHooks();
void SetPlatformGfxDeviceHooks(const PlatformGfxDeviceHooks& hooks);
void ResetPlatformGfxDeviceHooks();
