#pragma once
// The engine's render-target surface handle and the render-target set-up built from such handles.
#include "Runtime/Serialization/SerializationTypes.h"

enum RenderSurfaceCreationFlags : UInt32 {
    kSurfaceCreateMipmap = 0x02,
    kSurfaceCreateSRGB = 0x04,
    kSurfaceCreateShadowmap = 0x08,
    kSurfaceCreateNeverUsed = 0x40,  // a placeholder that stands for a buffer and owns no storage
    kSurfaceCreateAutoGenMips = 0x80,
};

// A colour or depth surface. Made by the device, owned by the caller until freed. A back-buffer surface
// describes storage that belongs to the shell: the device never frees it.
struct RenderSurfaceBase {
    SInt32 textureID = 0;  // 0 for a renderbuffer-only surface
    SInt32 width = 0;
    SInt32 height = 0;
    SInt32 samples = 1;    // never above the device's maximum
    UInt32 flags = 0;      // RenderSurfaceCreationFlags
    UInt8 loadAction = 0;  // one-shot requests consumed when the surface is made a target
    UInt8 storeAction = 0;
    UInt8 colorSurface = 0;  // 1 colour, 0 depth
    UInt8 backBuffer = 0;
    // OpenGL ES storage.
    UInt32 renderbuffer = 0;  // GL renderbuffer name, 0 when none
    UInt32 glFormat = 0;      // GL internal format of the storage
    SInt32 dimension = 2;     // 2 2D, 3 3D, 4 cube

    bool IsPlaceholder() const { return (flags & kSurfaceCreateNeverUsed) != 0; }
};

constexpr int kMaxSupportedRenderTargets = 8;

struct RenderTargetSetup {
    RenderSurfaceBase* color[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* depth = nullptr;
    SInt32 colorCount = 0;
    SInt32 mipLevel = 0;
    SInt32 cubeFace = -1;
    SInt32 reserved = 0;
    SInt32 flags = 0;
    UInt8 colorLoadAction[kMaxSupportedRenderTargets] = {};
    UInt8 colorStoreAction[kMaxSupportedRenderTargets] = {};
    UInt8 depthLoadAction = 0;
    UInt8 depthStoreAction = 0;
};

// {colour 0, depth, count 1 with a colour surface (else 0), mip 0, face -1}; the surfaces' one-shot load and
// store requests move into the set-up and are cleared on the surfaces.
void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth);
