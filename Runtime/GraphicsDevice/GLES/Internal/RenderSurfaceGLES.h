#pragma once
// The OpenGL ES device's surface handles for buffers and textures that the shell made: made, filled, reset
// and freed here; the storage behind them stays the shell's.
#include "Runtime/Serialization/SerializationTypes.h"

struct RenderSurfaceBase;
struct RenderSurfaceDesc;

// Fills the handle (allocated when null): flags with the placeholder bit make a placeholder of the
// description; otherwise size, kind, dimension, flags, samples (cut to the device's maximum), back-buffer flag,
// renderbuffer and format. A texture-backed surface always ends with a GL texture name for its ID.
RenderSurfaceBase* InitRenderSurfaceGLES(RenderSurfaceBase* handle, bool color, SInt32 dimension, SInt32 textureID,
                                         UInt32 renderbuffer, UInt32 glFormat, UInt32 flags,
                                         const RenderSurfaceDesc& desc);
// The handle's texture ID, else a new one when a GL texture is given (0 without); the ID then maps to it.
SInt32 RegisterSurfaceTextureGLES(RenderSurfaceBase* handle, UInt32 glTexture);
RenderSurfaceBase* NewPlaceholderSurfaceGLES(bool color, const RenderSurfaceDesc& desc);
void ResetToPlaceholderSurfaceGLES(RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc);
// Frees the handle, never the storage; null is ignored.
void FreeRenderSurfaceGLES(RenderSurfaceBase* handle);
