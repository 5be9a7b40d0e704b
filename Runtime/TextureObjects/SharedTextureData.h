#pragma once
// The pixel store of 2D textures and cube maps: imageCount images of imageSize bytes (each with its mip chain
// when mipmapped) back to back, then one pixel of slack. Reference-counted: the device holds a store while it
// uploads from it, and a texture copies a shared store before it changes it. Stores and their buffers carry the
// texture memory label.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>

class PixelImageView;

class SharedTextureData : public ThreadSharedObject {
public:
    // A new store with one reference; initialise fills every byte with 0xCD, else the contents are undefined
    // until written. Null (nothing allocated) when the buffer cannot be had.
    static SharedTextureData* Create(int32_t width, int32_t height, TextureFormat format, int32_t imageSize,
                                     int32_t imageCount, bool hasMipMap, bool initialise);
    // A store of its own with the same fields and bytes; null when the buffer cannot be had.
    SharedTextureData* Clone() const;
    void AddReference() { AddRef(); }
    void Release() { ThreadSharedObject::Release(kMemTexture); }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    bool HasMipMap() const { return m_HasMipMap; }
    // The images' bytes, without the slack.
    size_t GetDataSize() const { return size_t(m_ImageSize) * size_t(m_ImageCount); }
    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    // Image `image`, level `mipLevel`; the caller keeps both in range.
    uint8_t* GetImageData(int32_t image, int32_t mipLevel);
    const uint8_t* GetImageData(int32_t image, int32_t mipLevel) const;
    int32_t GetMipCount() const { return m_HasMipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1; }

    // A view of one level: false for an empty buffer or a compressed format.
    bool GetImageReference(PixelImageView& out, int32_t image, int32_t mipLevel);

private:
    SharedTextureData() = default;
    ~SharedTextureData() override = default;

    dynamic_array<uint8_t> m_Data{kMemTexture};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    int32_t m_ImageSize = 0;
    int32_t m_ImageCount = 0;
    bool m_HasMipMap = false;
};
