#pragma once
// Texture3D: a volume texture of width x height x depth texels of one uncompressed format, optionally with a mip
// chain, kept in a plain CPU buffer (levels one after another, slices of a level row by row) and uploaded whole.
// Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>

class Texture3D : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(Texture3D, Texture)
public:
    static constexpr int32_t kMaxSide = 1024;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    // Object operations.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return m_DataSize; }

    // Texture operations.
    TextureDimension GetDimension() const override { return kTexDim3D; }
    // Level 0's first slice, scaled bilinearly into the destination; false without pixels.
    bool ExtractImage(PixelImageView& destination, int imageIndex) const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int32_t CountMipmaps() const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // False (logged) for sides that are no powers of two or out of 0..1024, or a format that is not one of the
    // uncompressed formats up to 9; the new buffer is filled with 0xCD.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipMap);
    // The level as one image of its width and height x depth rows.
    void SetPixels(int32_t colourCount, const ColorRGBAf* colours, int32_t mipLevel);
    void Apply(bool updateMipmaps);
    void UploadTexture(bool forceFullUpload);
    void RebuildMipMap();

    int32_t GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return m_Format; }
    const uint8_t* GetData() const { return m_Data; }
    // For code that fills the volume itself before uploading it; null without pixels.
    uint8_t* GetWritableData() { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

private:
    void FreeData();
    // The byte offset of a level; the caller checks the level.
    size_t LevelOffset(int32_t level) const;
    template <class TransferFunction>
    void ReadStoredImage(TransferFunction& transfer, int32_t width, int32_t height, int32_t depth, int32_t format,
                         bool mipMap, uint32_t dataSize);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
