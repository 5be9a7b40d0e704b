#pragma once
// The engine's functions that only the shell's display code calls: they turn the shell's OpenGL ES
// renderbuffers and textures (and Metal textures) into the device's render-surface handles, make such handles
// the back buffer or current target, draw a resolution-scaled target over the screen, take a pending screenshot,
// request a resolution and answer a few view and orientation questions. They forward to the graphics device
// (PlatformGfxDeviceHooks.h), the camera manager (PlatformCameraHooks.h) and the screen manager; none reports
// errors: a null handle or texture is passed through. The Metal bridges reach the Metal device, which exists only
// when the shell had a Metal device (tests; never at run time here). Main thread only, except FrameCompletedMTL
// (the command buffer's completion thread). (GetLaunchStoryboardName is in PlatformServices.h.)
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/SerializationTypes.h"

struct RenderSurfaceBase;
struct RenderSurfaceDesc;
namespace MTL {
class CommandBuffer;
class Texture;
}  // namespace MTL

// A handle (made when null) for a GL texture (0: none) or renderbuffer (0: none) of the given format. The
// handle keeps its texture ID across calls; only the device's table entry changes.
RenderSurfaceBase* SurfaceFromGLBuffer(RenderSurfaceBase* handle, bool color, UInt32 glTexture, UInt32 glRenderbuffer,
                                       UInt32 glFormat, const RenderSurfaceDesc& desc);
// A handle (made when null) over a Metal texture, which the device's texture table maps the handle's texture ID
// to (an ID is allocated when the handle has none); the handle holds the texture, and the second one: the
// resolve texture of a multisampled colour texture, or the stencil texture of a depth texture.
RenderSurfaceBase* SurfaceFromMetalTexture(RenderSurfaceBase* handle, bool color, MTL::Texture* texture,
                                           const RenderSurfaceDesc& desc);
RenderSurfaceBase* ColorSurfaceFromMetalTextures(RenderSurfaceBase* handle, MTL::Texture* texture,
                                                 MTL::Texture* resolveTexture, const RenderSurfaceDesc& desc);
RenderSurfaceBase* DepthSurfaceFromMetalTextures(RenderSurfaceBase* handle, MTL::Texture* depthTexture,
                                                 MTL::Texture* stencilTexture, const RenderSurfaceDesc& desc);
// A placeholder (no storage of the engine's): an existing handle is reset in place, else the device of the
// API (2, 3: OpenGL ES; 4: Metal) makes one. Any other API: null.
RenderSurfaceBase* PlaceholderSurface(SInt32 api, RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc);
// Frees the handle through the API's device; a back buffer's storage is never freed.
void DestroyRenderSurface(SInt32 api, RenderSurfaceBase* handle);
// A display went away: after the GPU finished, every camera drawing into either handle draws into the back
// buffer again.
void DetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The shell bound or deleted textures behind the device (its render surfaces, the video texture cache): the
// device binds again whatever it binds next on each unit.
void TextureBindingChangedGLES();
// The device draws this colour/depth pair through the shell's framebuffer instead of making its own.
void BindSurfacesToFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 framebuffer);
// The pair becomes the back buffer (the target when no render texture is set), on the selected API's device.
void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The pair becomes the current render target, viewport of the colour surface's size.
void SetRenderTargetForPresent(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The Metal frame: a command buffer exists, the pair is the back buffer and the target, the frame number is kept.
void BeginFrameMTL(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 frameNumber);
// Hands the device's command buffer over (the caller owns the reference; null: none, or no Metal device).
MTL::CommandBuffer* CurrentCommandBufferMTL();
void FrameCompletedMTL(UInt32 frameNumber);
// Draws the target texture (targetW x targetH) over the whole current target (systemW x systemH), linearly
// filtered, after clearing it; the camera window is restored afterwards.
void BlitToSystemBuffersGLES(UInt32 glTexture, UInt32 targetW, UInt32 targetH, UInt32 systemW, UInt32 systemH);
// Metal: flipped vertically, linearly filtered and clamped; the render pass ends afterwards.
void BlitToSystemBuffersMTL(MTL::Texture* texture, UInt32 targetW, UInt32 targetH, UInt32 systemW, UInt32 systemH);
// IsScreenshotPending and CaptureScreenshot are the screenshot code's own (Runtime/Player/Screenshot.h).
// Prints "Requesting Resolution: WxH" and asks the screen manager for it, full screen, refresh rate -1.
void RequestRenderingResolution(UInt32 width, UInt32 height);
// Every console line passes through the hook first. The user value is not kept: the engine's hook has none.
void InstallConsoleHook(ConsoleOutputHook hook, void* userData);
// The screen manager's requested size where above 0, else the surface's (0 x 0 without a screen manager).
void GetRequestedRenderingSize(int* width, int* height);
bool IsOrientationEnabled(SInt32 orientation);  // 1-4
SInt32 GetRequestedOrientation();
bool IsAutorotating();
// The view's pixel size and content orientation; answers the orientation the screen manager keeps.
SInt32 UpdateSurfaceSizeAndOrientation(UInt32 width, UInt32 height, SInt32 orientation);
// The back buffer, then the screen manager's size and the camera window := the colour surface's size.
void SetMainBackBufferAndScreenSize(RenderSurfaceBase* color, RenderSurfaceBase* depth);
