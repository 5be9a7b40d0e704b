/*
 * Allocates, copies and addresses the pixel buffers that textures share. Create sizes the buffer
 * from the image size and count, and Clone goes through it before copying the bytes. GetImageData
 * turns an image and level into an address, which GetImageReference wraps in a view.
 */
#include "Runtime/TextureObjects/SharedTextureData.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/PixelImageView.h"

#include <algorithm>
#include <cstring>
#include <new>

SharedTextureData* SharedTextureData::Create(int32_t width, int32_t height, TextureFormat format, int32_t imageSize,
                                             int32_t imageCount, bool hasMipMap, bool initialise)
{
    void* memory = MallocWithLabel(sizeof(SharedTextureData), alignof(SharedTextureData), kMemTexture);
    if (memory == nullptr)
        return nullptr;
    SharedTextureData* store = new (memory) SharedTextureData();
    store->m_Width = width;
    store->m_Height = height;
    store->m_Format = format;
    store->m_ImageSize = std::max(imageSize, 0);
    store->m_ImageCount = std::max(imageCount, 0);
    store->m_HasMipMap = hasMipMap;
    // Two images of 64 bytes in a format of 4 bytes per pixel need 132 bytes.
    const size_t bytes = store->GetDataSize() + size_t(UncompressedBytesPerPixel(format));
    if (bytes != 0) {
        if (!store->m_Data.resize_uninitialized(bytes)) {
            // The object is already constructed, so dropping its single reference destroys it.
            store->Release();
            return nullptr;
        }
        if (initialise)
            std::memset(store->m_Data.data(), 0xCD, bytes);
    }
    return store;
}

SharedTextureData* SharedTextureData::Clone() const
{
    // Filling is skipped because the copy overwrites the bytes.
    SharedTextureData* copy = Create(m_Width, m_Height, m_Format, m_ImageSize, m_ImageCount, m_HasMipMap, false);
    if (copy != nullptr && !m_Data.empty())
        std::memcpy(copy->m_Data.data(), m_Data.data(), std::min(m_Data.size(), copy->m_Data.size()));
    return copy;
}

uint8_t* SharedTextureData::GetImageData(int32_t image, int32_t mipLevel)
{
    // Widened before multiplying, so large stores don't overflow 32 bits.
    return m_Data.data() + size_t(image) * size_t(m_ImageSize) +
           size_t(CalculateMipMapOffset(m_Width, m_Height, m_Format, mipLevel));
}

const uint8_t* SharedTextureData::GetImageData(int32_t image, int32_t mipLevel) const
{
    return const_cast<SharedTextureData*>(this)->GetImageData(image, mipLevel);
}

bool SharedTextureData::GetImageReference(PixelImageView& out, int32_t image, int32_t mipLevel)
{
    if (m_Data.empty() || IsCompressedTextureFormat(m_Format))
        return false;
    // Sides stop at 1: level 2 of 8 by 2 is 2 by 1.
    const int32_t width = std::max(m_Width >> mipLevel, 1);
    const int32_t height = std::max(m_Height >> mipLevel, 1);
    out =
        PixelImageView(width, height, TextureFormatRowBytes(width, m_Format), m_Format, GetImageData(image, mipLevel));
    return true;
}
