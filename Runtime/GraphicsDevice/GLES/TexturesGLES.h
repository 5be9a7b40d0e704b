#pragma once
// Engine texture, render-texture and depth formats as OpenGL ES formats, for the device's uploads and surfaces.
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Textures/TextureFormat.h"

// The GL target of a texture dimension (2D, 3D, cube); 0 for every other dimension.
UInt32 TextureTargetGLES(SInt32 dimension);

// The GL internal format of a texture format (its sRGB form when asked and available); 0 when there is none.
UInt32 TextureInternalFormatGLES(TextureFormat format, bool srgb);
UInt32 RenderTextureInternalFormatGLES(RenderTextureFormat format);
UInt32 DepthInternalFormatGLES(DepthBufferFormat format);

// The format and type that go with an uncompressed internal format in uploads and storage.
struct GLTransferFormatGLES {
    UInt32 format;
    UInt32 type;
};
GLTransferFormatGLES TransferFormatGLES(UInt32 internal);
