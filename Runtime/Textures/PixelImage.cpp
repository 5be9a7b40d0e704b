/*
 * Manages the pixel buffer behind an image, while the drawing itself is inherited from
 * PixelImageView. Buffers come from Allocate and go back through Free under the same memory label.
 * Copies go through CopyFrom, which sizes the image and then blits; moves hand the pointer over
 * and reset the source view, so one image owns a buffer at a time.
 */
#include "Runtime/Textures/PixelImage.h"

#include "Runtime/Foundation/MemoryLabel.h"

#include <cstring>

uint8_t* PixelImage::Allocate(int32_t width, int32_t height, TextureFormat format)
{
    if (width < 1 || height < 1 || !IsViewableFormat(format))
        return nullptr;
    // Widening to size_t before multiplying keeps large images from overflowing 32 bits.
    const size_t bytes = size_t(width) * TextureFormatBytesPerPixel(format) * size_t(height);
    auto* data = static_cast<uint8_t*>(
        MallocWithLabel(bytes + size_t(ImageAllocationSlack()), 16, kMemNewDelete, 0, __FILE__, __LINE__));
    if (data != nullptr)
        memset(data, 0, bytes + size_t(ImageAllocationSlack()));
    return data;
}

void PixelImage::Free()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemNewDelete);
    m_Data = nullptr;
}

PixelImage::PixelImage(int32_t width, int32_t height, TextureFormat format)
{
    m_Data = Allocate(width, height, format);
    // Leaving here keeps the size fields at their defaults, so a rejected image reports width 0.
    if (m_Data == nullptr)
        return;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = width * TextureFormatBytesPerPixel(format);
}

PixelImage::~PixelImage() { Free(); }

PixelImage::PixelImage(const PixelImage& other) : PixelImageView() { CopyFrom(other, true); }

PixelImage::PixelImage(PixelImage&& other) noexcept : PixelImageView(other)
{
    // Resetting the source stops its destructor from freeing the buffer that now belongs here.
    static_cast<PixelImageView&>(other) = PixelImageView();
}

PixelImage& PixelImage::operator=(const PixelImage& other)
{
    CopyFrom(other, true);
    return *this;
}

PixelImage& PixelImage::operator=(PixelImage&& other) noexcept
{
    // Without this check a self-move would free the buffer and then keep pointing at it.
    if (this != &other) {
        Free();
        static_cast<PixelImageView&>(*this) = other;
        static_cast<PixelImageView&>(other) = PixelImageView();
    }
    return *this;
}

void PixelImage::SetImageSize(int32_t width, int32_t height, TextureFormat format, bool exactFit)
{
    // Capacity is worked out from the current size plus one pixel, not from the original
    // allocation. A 4x4 RGBA32 image counts as 4 * 16 + 4 = 68 bytes; after shrinking to 2x2 it
    // counts as 20, so growing back to 4x4 allocates again.
    const int64_t oldCapacity = int64_t(m_Data != nullptr ? m_Height : 0) * m_RowBytes +
                                (m_Data != nullptr ? TextureFormatBytesPerPixel(m_Format) : 0);
    const int32_t rowBytes = width * TextureFormatBytesPerPixel(format);
    const int64_t needed = int64_t(rowBytes) * height + TextureFormatBytesPerPixel(format);
    const bool keep = m_Data != nullptr && (exactFit ? oldCapacity == needed : oldCapacity >= needed) && width >= 1 &&
                      height >= 1 && IsViewableFormat(format);
    if (!keep) {
        Free();
        m_Data = Allocate(width, height, format);
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
}

void PixelImage::CopyFrom(const PixelImageView& source, bool exactFit)
{
    if (&source == this)
        return;
    SetImageSize(source.GetWidth(), source.GetHeight(), source.GetFormat(), exactFit);
    BlitImage(source, 0);
}

void PixelImage::ReformatFrom(const PixelImageView& source, int32_t width, int32_t height, TextureFormat format,
                              int mode)
{
    uint8_t* data = Allocate(width, height, format);
    const PixelImageView target(width, height, width * TextureFormatBytesPerPixel(format), format, data);
    // The blit must finish before Free, because source may be reading the old buffer.
    target.BlitImage(source, mode);
    Free();
    static_cast<PixelImageView&>(*this) = target;
    m_Data = data;
}

void PixelImage::Reformat(int32_t width, int32_t height, TextureFormat format, int mode)
{
    // With nothing to change the pixels stay as they are and mode has no effect.
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatFrom(*this, width, height, format, mode);
}

PixelImage PixelImage::ConvertTo(TextureFormat format) const
{
    PixelImage result(m_Width, m_Height, format);
    result.BlitImage(*this, 0);
    return result;
}
