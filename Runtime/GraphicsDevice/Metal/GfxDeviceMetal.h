#pragma once
// The Metal device's creation and the entry points the platform layer calls on the main thread to frame each
// frame's command buffer. The device itself is Internal/DeviceMetal.h. Metal objects cross this header as
// pointers of the framework stand-in's classes (Platform/Metal), forward-declared.
#include "Runtime/Serialization/SerializationTypes.h"

class GfxDevice;
struct RenderSurfaceBase;
namespace MTL {
class CommandBuffer;
class Texture;
}  // namespace MTL

// Null when the shell has no Metal device (always at run time on this machine): the caller keeps OpenGL ES.
GfxDevice* CreateGfxDeviceMetal();
// The installed device when it is the Metal one, else null.
class GfxDeviceMetal;
GfxDeviceMetal* GetGfxDeviceMetal();

// The frame protocol: a frame begins with the drawable's surfaces and the shell's frame number; before the
// present the pair becomes the target; the shell takes the command buffer (the device forgets it), adds a
// completion handler that reports the frame number back and commits it. Each does nothing without the device.
void MetalStartFrameRendering(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 frameNumber);
void MetalSetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void MetalSetActiveColorDepth(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The caller owns the returned reference (null without a command buffer).
MTL::CommandBuffer* MetalTakeCommandBuffer();
MTL::CommandBuffer* MetalCurrentCommandBuffer();
// Safe from the completion handler's thread.
void MetalSetCompletedFrame(SInt32 frameNumber);
// The last completed frame the device was told of (0 without the device).
SInt32 MetalCompletedFrame();
// Ends the open render pass (and generates the mips of a target that asks for them).
void MetalEndRenderPass();

// Surfaces over textures the platform layer owns. The size record is {width, height, samples, back buffer}.
RenderSurfaceBase* MetalCreatePlaceholderSurface(bool color, const SInt32 size[4]);
RenderSurfaceBase* MetalInitSurface(RenderSurfaceBase* surface, bool color, SInt32 textureID, UInt32 pixelFormat,
                                    UInt32 flags, const SInt32 size[4]);
// The surface's texture ID (allocated when it has none), with the texture registered for it.
SInt32 MetalSurfaceTextureID(RenderSurfaceBase* surface, MTL::Texture* texture);
// Sets the surface's two textures (strong references; null clears).
void MetalSetSurfaceTextures(RenderSurfaceBase* surface, MTL::Texture* texture, MTL::Texture* second);
void MetalFreeSurface(RenderSurfaceBase* surface);
