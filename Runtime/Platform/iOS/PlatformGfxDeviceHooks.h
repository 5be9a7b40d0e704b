#pragma once
// Installed by the graphics device module at start-up (RegisterGraphicsDeviceModule).
// The graphics device as the platform layer's surface and present bridges reach it; the device is built above
// the platform layer and the shell. The defaults answer "no device": no handles, nothing recorded, texture IDs
// 0. Main thread only.
#include "Runtime/Serialization/SerializationTypes.h"

struct RenderSurfaceBase;  // the device's render-surface handle; the bridges only pass it on
namespace MTL {
class CommandBuffer;
class Texture;
}  // namespace MTL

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

// What the hardware statistics report tells of the device; the texts stay valid until the capabilities change.
struct GraphicsDeviceFacts {
    const char* renderer = "";
    const char* vendor = "";
    const char* version = "";
    const char* driver = "";
    float videoMemoryMB = 0.0f;
    bool depthTextures = false;
    bool shadowSamplers = false;  // shadow-comparison samplers
};

struct PlatformGfxDeviceHooks {
    // OpenGL ES surfaces (the handle may be null: a new one is made). Dimension 2 is a 2D surface.
    RenderSurfaceBase* (*initRenderSurfaceGLES)(RenderSurfaceBase* handle, bool color, SInt32 dimension,
                                                SInt32 textureID, UInt32 renderbuffer, UInt32 glFormat, UInt32 flags,
                                                const RenderSurfaceDesc& desc) =
        [](RenderSurfaceBase*, bool, SInt32, SInt32, UInt32, UInt32, UInt32,
           const RenderSurfaceDesc&) -> RenderSurfaceBase* { return nullptr; };
    // The handle's texture ID, else a new one when glTexture is not 0; records ID -> GL texture name.
    SInt32 (*registerSurfaceTextureGLES)(RenderSurfaceBase* handle, UInt32 glTexture) = [](RenderSurfaceBase*, UInt32) {
        return SInt32(0);
    };
    // 0 for null or renderbuffer-only
    SInt32 (*surfaceTextureID)(const RenderSurfaceBase* handle) = [](const RenderSurfaceBase*) { return SInt32(0); };
    RenderSurfaceBase* (*newPlaceholderSurfaceGLES)(bool color, const RenderSurfaceDesc& desc) =
        [](bool, const RenderSurfaceDesc&) -> RenderSurfaceBase* { return nullptr; };
    // Resets an existing handle in place to a placeholder of the description.
    void (*resetToPlaceholderGLES)(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc) =
        [](RenderSurfaceBase*, bool, const RenderSurfaceDesc&) {};
    // The handle, never the storage; null ignored.
    void (*freeRenderSurfaceGLES)(RenderSurfaceBase* handle) = [](RenderSurfaceBase*) {};
    void (*cacheFramebufferForSurfacesGLES)(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                            UInt32 framebuffer) = [](RenderSurfaceBase*, RenderSurfaceBase*, UInt32) {};
    void (*setBackBufferSurfacesGLES)(RenderSurfaceBase* color, RenderSurfaceBase* depth) = [](RenderSurfaceBase*,
                                                                                               RenderSurfaceBase*) {};
    void (*setRenderTargetsGLES)(RenderSurfaceBase* color, RenderSurfaceBase* depth) = [](RenderSurfaceBase*,
                                                                                          RenderSurfaceBase*) {};
    // 0 x 0 for null (and for every handle by default).
    void (*surfaceSize)(const RenderSurfaceBase* handle, UInt32* width,
                        UInt32* height) = [](const RenderSurfaceBase*, UInt32* width, UInt32* height) {
        *width = 0;
        *height = 0;
    };

    // Drawing the scaled target over the screen.
    SInt32 (*allocateTextureID)() = [] { return SInt32(0); };
    void (*registerTextureGLES)(SInt32 textureID, UInt32 glTexture) = [](SInt32, UInt32) {};
    // The screen manager's blit texture, made on first use, sized width x height (texel size 1/w, 1/h, or
    // -1/h when flipped); answers its texture ID.
    SInt32 (*prepareScreenBlitTexture)(UInt32 width, UInt32 height, bool flipped) = [](UInt32, UInt32, bool) {
        return SInt32(0);
    };
    void (*clear)(UInt32 flags, const float color[4], float depth, SInt32 stencil) = [](UInt32, const float[4], float,
                                                                                        SInt32) {};
    // Interned; (false, 0): no depth test, no writes.
    void (*setDepthState)(bool write, SInt32 compare) = [](bool, SInt32) {};
    // Draws the texture over the whole current target with the default blit material.
    void (*blitTexture)(SInt32 textureID) = [](SInt32) {};
    void (*finishRendering)() = [] {};  // waits until the GPU has finished everything queued
    // The shell bound or deleted textures with GL calls of its own (or through the video texture cache): the
    // device forgets what its texture units hold, so that its next bind on each reaches GL.
    void (*textureBindingChangedGLES)() = [] {};

    // Metal surfaces over the shell's textures (the handle may be null: a new one is made). The handle's own
    // texture ID, else a new one when a texture is given, registered for the texture.
    SInt32 (*registerSurfaceTextureMetal)(RenderSurfaceBase* handle, MTL::Texture* texture) =
        [](RenderSurfaceBase*, MTL::Texture*) { return SInt32(0); };
    // The handle filled from the description (samples 1..4) with the two textures, held strongly.
    RenderSurfaceBase* (*initRenderSurfaceMetal)(RenderSurfaceBase* handle, bool color, SInt32 textureID,
                                                 MTL::Texture* texture, MTL::Texture* second,
                                                 const RenderSurfaceDesc& desc) =
        [](RenderSurfaceBase* handle, bool, SInt32, MTL::Texture*, MTL::Texture*, const RenderSurfaceDesc&) {
            return handle;
        };
    RenderSurfaceBase* (*newPlaceholderSurfaceMetal)(bool color, const RenderSurfaceDesc& desc) =
        [](bool, const RenderSurfaceDesc&) -> RenderSurfaceBase* { return nullptr; };
    void (*resetToPlaceholderMetal)(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc) =
        [](RenderSurfaceBase*, bool, const RenderSurfaceDesc&) {};
    void (*freeRenderSurfaceMetal)(RenderSurfaceBase* handle) = [](RenderSurfaceBase*) {};
    void (*setBackBufferSurfacesMetal)(RenderSurfaceBase* color, RenderSurfaceBase* depth) = [](RenderSurfaceBase*,
                                                                                                RenderSurfaceBase*) {};
    // Ends the current render pass, then the pair becomes the target.
    void (*setRenderTargetMetal)(RenderSurfaceBase* color, RenderSurfaceBase* depth) = [](RenderSurfaceBase*,
                                                                                          RenderSurfaceBase*) {};
    void (*beginFrameMetal)(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                            UInt32 frameNumber) = [](RenderSurfaceBase*, RenderSurfaceBase*, UInt32) {};
    // The device's command buffer: handed over (the caller owns the reference), or only looked at.
    MTL::CommandBuffer* (*takeCommandBufferMetal)() = []() -> MTL::CommandBuffer* { return nullptr; };
    MTL::CommandBuffer* (*currentCommandBufferMetal)() = []() -> MTL::CommandBuffer* { return nullptr; };
    // From the command buffer's completion thread.
    void (*frameCompletedMetal)(UInt32 frameNumber) = [](UInt32) {};
    void (*registerTextureMetal)(SInt32 textureID, MTL::Texture* texture) = [](SInt32, MTL::Texture*) {};
    void (*setTextureParams)(SInt32 textureID, SInt32 filter, SInt32 wrap, SInt32 anisotropy) = [](SInt32, SInt32,
                                                                                                   SInt32, SInt32) {};
    void (*endRenderPassMetal)() = [] {};

    // The device's capabilities as the hardware report sends them (the default: empty texts, nothing supported).
    GraphicsDeviceFacts (*graphicsDeviceFacts)() = [] { return GraphicsDeviceFacts(); };
};

const PlatformGfxDeviceHooks& GetPlatformGfxDeviceHooks();
// SetPlatformGfxDeviceHooks({.clear = &Clear, ...}): omitted and null entries keep what is installed.
void SetPlatformGfxDeviceHooks(const PlatformGfxDeviceHooks& hooks, const char* owner = __builtin_FILE());
// This table and PlatformCameraHooks back to their defaults, the kept camera window rect to zero (tests).
void ResetPlatformGfxDeviceHooks();
