#pragma once
// The object model and the texture objects' module (the classes registered, the texture hooks installed) over a
// recording device that keeps every texture upload (its arguments and a copy of its bytes), deletion and
// sampling-state call. Device capabilities start as a full non-power-of-two device of maximum size 16384; tests
// override them.
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct RecordedTextureUpload {
    TextureID texture;
    const UInt8* data;
    std::vector<UInt8> bytes;
    SInt32 width, height;
    TextureFormat format;
    SInt32 mipCount;
    UInt32 flags;
    SInt32 usage;
};

class TextureRecordingDevice : public RecordingGfxDevice {
public:
    std::vector<RecordedTextureUpload> uploads;
    std::vector<TextureID> deleted;
    struct Params {
        TextureID texture;
        TextureWrapMode wrap;
        SInt32 anisotropy;
        bool hasMipMaps;
    };
    std::vector<Params> params;

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const UInt8* data, SInt32 dataSize,
                         SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                         TextureUsageMode usage, TextureColorSpace colorSpace) override;
    void DeleteTexture(TextureID texture) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                          SInt32 anisotropy, bool hasMipMaps, TextureColorSpace colorSpace) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    SInt32 releasedStores = 0;
    // Read-backs: each fills its rectangle of the image, row r (from destY) with r + 1 in every byte.
    struct Readback {
        SInt32 left, bottom, width, height, destX, destY;
    };
    std::vector<Readback> readbacks;
    bool ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height, SInt32 destX,
                       SInt32 destY) override;
};

// The surface side of the device for render textures: each created surface is a real handle, recorded with
// the arguments it was made with; destroying frees it. Uploads of cube and volume textures are kept too.
class RenderSurfaceRecordingDevice : public TextureRecordingDevice {
public:
    struct Surface {
        RenderSurfaceBase* handle;
        TextureID texture;
        SInt32 width, height, samples, volumeDepth;
        TextureDimension dimension;
        SInt32 format;  // colour or depth format
        UInt32 flags;
        bool color;
    };
    std::vector<Surface> created;
    SInt32 liveSurfaces = 0;
    bool failDepthSurfaces = false;
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> resolves;
    std::vector<RenderSurfaceBase*> discarded;
    struct CubeUpload {
        TextureID texture;
        SInt32 totalSize, faceSize, size, mipCount;
        UInt32 flags;
    };
    std::vector<CubeUpload> cubeUploads;
    struct VolumeUpload {
        TextureID texture;
        SInt32 dataSize, width, height, depth, mipCount;
        UInt32 flags;
    };
    std::vector<VolumeUpload> volumeUploads;
    struct Grab {
        RenderSurfaceBase* color;
        SInt32 x, y, width, height;
    };
    std::vector<Grab> grabs;
    bool invertProjection = false;

    ~RenderSurfaceRecordingDevice() override;
    RenderSurfaceBase* CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                SInt32 volumeDepth, TextureDimension dimension,
                                                RenderTextureFormat format, UInt32 createFlags) override;
    RenderSurfaceBase* CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                TextureDimension dimension, DepthBufferFormat depthFormat,
                                                UInt32 createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    void UploadTextureCube(TextureID texture, const UInt8* data, SInt32 totalSize, SInt32 faceDataSize, SInt32 size,
                           TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                           TextureColorSpace colorSpace) override;
    void UploadTexture3D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 width, SInt32 height,
                         SInt32 depth, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y, SInt32 width,
                               SInt32 height) override;
    void SetInvertProjectionMatrix(bool invert) override;
    const Surface* Find(const RenderSurfaceBase* handle) const;
};

// A new texture object of the class as the engine makes one (with the texture label), reset, named when a name
// is given, not awakened.
template <class T>
T* MakeTextureObject(const char* name = nullptr)
{
    T* object = static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    object->Reset();
    if (name != nullptr)
        object->SetName(name);
    return object;
}

// What a case logged, against the message it expects (null or empty: nothing at all); context names the case.
void ExpectLogged(const std::string& log, const char* message, const std::string& context = std::string());

// The object model and the texture objects on the recording device, with capabilities every texture fits.
class Texture2DTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Texture2D* Make(SInt32 width, SInt32 height, TextureFormat format, UInt32 flags = 0, SInt32 images = 1);
    // Deletes every object still alive (tests that make many and keep none call it before TearDown).
    void DeleteObjectsLeft();
    GraphicsCaps& Caps() { return GetGraphicsCaps(); }

    std::unique_ptr<RenderSurfaceRecordingDevice> m_Device;
    std::unique_ptr<GraphicsCaps> m_SavedCaps;
    EngineTestScope m_Engine;
};
