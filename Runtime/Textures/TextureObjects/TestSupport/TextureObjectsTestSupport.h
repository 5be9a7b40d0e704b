#pragma once
// A fresh object system with the texture classes registered, the texture hooks installed and a recording device
// that keeps every texture upload (its arguments and a copy of its bytes), deletion and sampling-state call.
// Device capabilities start as a full non-power-of-two device of maximum size 16384; tests override them.
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/Textures/TextureObjects/Texture2D.h"

#include <memory>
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

class Texture2DTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Texture2D* Make(SInt32 width, SInt32 height, TextureFormat format, UInt32 flags = 0, SInt32 images = 1);
    GraphicsCaps& Caps() { return GetGraphicsCaps(); }

    std::unique_ptr<TextureRecordingDevice> m_Device;
    std::unique_ptr<GraphicsCaps> m_SavedCaps;
    GfxTextureHooks m_SavedGfxHooks;
    TexEnvTextureHooks m_SavedTexEnvHooks;
};
