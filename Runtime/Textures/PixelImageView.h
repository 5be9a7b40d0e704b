#pragma once
// A view of pixels in memory (format, size, row pitch, pointer; owns nothing) and the image operations on it:
// conversion and scaling, placement, clearing, flipping, sub-rectangles; plus mip chains, 4x4-block copies and
// edge padding on raw image memory. Row 0 is the first row in memory (textures keep their bottom row there).
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>

struct PixelBuffer;

class PixelImageView {
public:
    PixelImageView() = default;
    // Data is kept only for a size of at least 1x1 and an uncompressed format (1 to 8, 13 to 21).
    PixelImageView(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* data);

    static bool IsViewableFormat(TextureFormat format);

    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetData() const { return m_Data; }
    uint8_t* GetRow(int32_t y) const { return m_Data + size_t(y) * size_t(m_RowBytes); }
    bool IsEmpty() const { return m_Data == nullptr; }

    // Mode 0 copies or converts the overlapping top-left area, 1 point-scales, 2 scales bilinearly.
    void BlitImage(const PixelImageView& source, int mode = 0) const;
    // The source unscaled at (x, y), clipped to both images.
    void BlitImageAt(int32_t x, int32_t y, const PixelImageView& source) const;
    // channelMask bit 0: colour channels, bit 1: alpha.
    void ClearImage(ColorRGBA32 colour, uint32_t channelMask = 3) const;
    void FlipImageY() const;
    PixelImageView ClipRect(int32_t x, int32_t y, int32_t width, int32_t height) const;

protected:
    void ToPixelBuffer(PixelBuffer& buffer) const;

    TextureFormat m_Format = TextureFormat(0);
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Data = nullptr;
};

// Fills levels 1 and up of a mip chain whose level 0 is in data; levels lie back to back.
void CreateMipMaps(uint8_t* data, int32_t width, int32_t height, int32_t depth, TextureFormat format);
// Copies the 4x4 blocks of a block-compressed image into the top-left of a larger one; zeroFill clears the rest.
void CopyBlockRowsPadded(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                         uint8_t* dest, int32_t destWidth, int32_t destHeight, bool zeroFill);
// DXT1 blocks widened to DXT5 blocks with an opaque alpha block.
void ExpandDXT1ToDXT5(const uint8_t* source, int32_t width, int32_t height, uint8_t* dest, int32_t destWidth);
// Fills the view outside its first contentWidth x contentHeight pixels by repeating the last column and row.
void PadImageEdges(const PixelImageView& view, int32_t contentWidth, int32_t contentHeight);
