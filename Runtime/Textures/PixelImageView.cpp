/*
 * Implements drawing on pixel memory that a view points at but does not own, plus helpers for mip
 * chains, block-compressed data and edge padding. View methods return early when empty, describe
 * themselves as a PixelBuffer through ToPixelBuffer and leave the pixel work to the blitter.
 * CreateMipMaps and PadImageEdges build on views, whereas the block helpers copy raw 4x4 blocks
 * without decoding them.
 */
#include "Runtime/Textures/PixelImageView.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/PixelBlitter.h"

#include <algorithm>
#include <cstring>

PixelImageView::PixelImageView(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // The size and format are stored even when the pointer is refused; m_Data is what tells a
    // usable view apart.
    if (data != nullptr && width >= 1 && height >= 1 && IsViewableFormat(format))
        m_Data = static_cast<uint8_t*>(data);
}

bool PixelImageView::IsViewableFormat(TextureFormat format)
{
    return (format >= 1 && format <= 8) || (format >= 13 && format <= 21);
}

void PixelImageView::ToPixelBuffer(PixelBuffer& buffer) const
{
    // Negative values are clamped first, since casting -1 to size_t would give an enormous size.
    buffer.Init(size_t(std::max(m_Width, 0)), size_t(std::max(m_Height, 0)), size_t(std::max(m_RowBytes, 0)),
                GetPixelFormatDesc(m_Format), m_Data);
}

void PixelImageView::BlitImage(const PixelImageView& source, int mode) const
{
    if (IsEmpty() || source.IsEmpty())
        return;
    PixelBuffer d, s;
    ToPixelBuffer(d);
    source.ToPixelBuffer(s);
    BlitPixels(d, s, mode);
}

void PixelImageView::BlitImageAt(int32_t x, int32_t y, const PixelImageView& source) const
{
    if (IsEmpty() || source.IsEmpty())
        return;
    PixelBuffer d, s;
    ToPixelBuffer(d);
    source.ToPixelBuffer(s);
    BlitPixelsAt(d, x, y, s);
}

void PixelImageView::ClearImage(ColorRGBA32 colour, uint32_t channelMask) const
{
    if (IsEmpty())
        return;
    PixelBuffer buffer;
    ToPixelBuffer(buffer);
    // Blue sits in the low byte and alpha in the high one: r 1, g 2, b 3, a 4 packs to 0x04010203.
    const uint32_t word =
        uint32_t(colour.b) | uint32_t(colour.g) << 8 | uint32_t(colour.r) << 16 | uint32_t(colour.a) << 24;
    ClearPixels(buffer, word, channelMask);
}

void PixelImageView::FlipImageY() const
{
    if (IsEmpty())
        return;
    PixelBuffer buffer;
    ToPixelBuffer(buffer);
    FlipPixelsVertically(buffer);
}

PixelImageView PixelImageView::ClipRect(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (IsEmpty())
        return PixelImageView(0, 0, 0, m_Format, nullptr);
    const int32_t x0 = x < 0 ? 0 : std::min(x, m_Width);
    const int32_t y0 = y < 0 ? 0 : std::min(y, m_Height);
    // The 64-bit sum keeps a huge width from overflowing. In a view 10 wide, x 8 with width 5
    // gives min(13, 10) - 8 = 2.
    const int32_t w = int32_t(std::min<int64_t>(int64_t(x0) + width, m_Width) - x0);
    const int32_t h = int32_t(std::min<int64_t>(int64_t(y0) + height, m_Height) - y0);
    // The clip shares the parent's pixels, so it keeps the parent's row stride. A clip outside the
    // image ends up with size 0 and therefore no data.
    return PixelImageView(std::max(w, 0), std::max(h, 0), m_RowBytes, m_Format,
                          m_Data + size_t(y0) * size_t(m_RowBytes) + size_t(x0) * TextureFormatBytesPerPixel(m_Format));
}

// Writes the smaller levels straight after level 0, each shrunk from the one before, so data must
// have room for the whole chain. For 8x4 RGBA32, level 1 starts at byte 128 and level 2 at 128 +
// 32 = 160.
void CreateMipMaps(uint8_t* data, int32_t width, int32_t height, int32_t depth, TextureFormat format)
{
    if (data == nullptr || !PixelImageView::IsViewableFormat(format) || width < 1 || height < 1)
        return;
    depth = std::max(depth, 1);
    const int32_t bpp = TextureFormatBytesPerPixel(format);
    const int32_t levels = CalculateMipMapCount(width, height, depth);
    uint8_t* scratch = nullptr;
    uint8_t* level = data;
    int32_t w = width, h = height, d = depth;
    for (int32_t i = 1; i < levels; ++i) {
        const int32_t nw = std::max(w / 2, 1), nh = std::max(h / 2, 1), nd = std::max(d / 2, 1);
        const size_t levelBytes = size_t(bpp) * w * h * d;
        uint8_t* next = level + levelBytes;
        if (d < 2) {
            PixelImageView(nw, nh, nw * bpp, format, next).BlitImage(PixelImageView(w, h, w * bpp, format, level), 2);
        } else {
            const size_t sliceBytes = size_t(bpp) * w * h, nextSliceBytes = size_t(bpp) * nw * nh;
            // Allocated once, at the first level with depth; later slices are no larger, so the
            // buffer is reused until the end.
            if (scratch == nullptr)
                scratch = static_cast<uint8_t*>(
                    MallocWithLabel(size_t(bpp) * (1 + size_t(nw) * nh), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
            for (int32_t j = 0; j < nd; ++j) {
                uint8_t* slice = next + j * nextSliceBytes;
                const PixelImageView target(nw, nh, nw * bpp, format, slice);
                // Target slice j combines source slices 2j and 2j + 1. With depth 5 there are two
                // targets, fed by slices 0 to 3, and slice 4 is not read.
                target.BlitImage(PixelImageView(w, h, w * bpp, format, level + 2 * j * sliceBytes), 2);
                if (2 * j + 1 < d) {
                    PixelImageView(nw, nh, nw * bpp, format, scratch)
                        .BlitImage(PixelImageView(w, h, w * bpp, format, level + (2 * j + 1) * sliceBytes), 2);
                    for (size_t k = 0; k < nextSliceBytes; ++k)
                        slice[k] = uint8_t((slice[k] + scratch[k]) >> 1);
                }
            }
        }
        level = next;
        w = nw;
        h = nh;
        d = nd;
    }
    if (scratch != nullptr)
        FreeWithLabel(scratch, kMemTempAlloc);
}

namespace {

int32_t BlockBytes(TextureFormat format)
{
    switch (format) {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        // Formats not listed above count as 16 bytes per block, so a new 8-byte format has to be
        // added to the list.
        return 16;
    }
}

}  // namespace

void CopyBlockRowsPadded(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                         uint8_t* dest, int32_t destWidth, int32_t destHeight, bool zeroFill)
{
    const size_t block = size_t(BlockBytes(format));
    // Sizes round up to whole 4x4 blocks. A DXT1 source 6 wide has 2 blocks, 16 bytes; a
    // destination 16 wide has 32, so 16 are copied and 16 are left to zeroFill. A smaller
    // destination crops instead.
    const size_t sourceRow = size_t((sourceWidth + 3) / 4) * block, destRow = size_t((destWidth + 3) / 4) * block;
    const int32_t sourceRows = (sourceHeight + 3) / 4, destRows = (destHeight + 3) / 4;
    for (int32_t y = 0; y < sourceRows && y < destRows; ++y) {
        const size_t copied = std::min(sourceRow, destRow);
        memcpy(dest + y * destRow, source + y * sourceRow, copied);
        if (zeroFill)
            memset(dest + y * destRow + copied, 0, destRow - copied);
    }
    if (zeroFill)
        for (int32_t y = sourceRows; y < destRows; ++y)
            memset(dest + y * destRow, 0, destRow);
}

void ExpandDXT1ToDXT5(const uint8_t* source, int32_t width, int32_t height, uint8_t* dest, int32_t destWidth)
{
    const int32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    // Destination rows follow destWidth while the source is read as tightly packed, so destWidth
    // must cover at least as many blocks as width. Blocks beyond the source width are not written.
    const size_t destRow = size_t((destWidth + 3) / 4) * 16;
    for (int32_t y = 0; y < blocksY; ++y) {
        uint8_t* d = dest + y * destRow;
        for (int32_t x = 0; x < blocksX; ++x, d += 16, source += 8) {
            // A DXT5 block is 8 bytes of alpha followed by 8 of colour. All ones means both alpha
            // endpoints are 255 and each index is 7, which decodes to 255, fully opaque.
            memset(d, 0xFF, 8);
            memcpy(d + 8, source, 8);
        }
    }
}

void PadImageEdges(const PixelImageView& view, int32_t contentWidth, int32_t contentHeight)
{
    // Content needs at least one pixel each way, because the last column and row are what get
    // repeated.
    if (view.IsEmpty() || contentWidth < 1 || contentHeight < 1)
        return;
    const int32_t cw = std::min(contentWidth, view.GetWidth()), ch = std::min(contentHeight, view.GetHeight());
    const size_t bpp = size_t(TextureFormatBytesPerPixel(view.GetFormat()));
    // Columns are padded before rows, so the row copied below already carries its right-hand
    // padding and the corner is filled too. With 3x3 content in a 4x4 view, pixel (3,3) ends up
    // equal to (2,2).
    for (int32_t y = 0; y < ch; ++y) {
        uint8_t* row = view.GetRow(y);
        for (int32_t x = cw; x < view.GetWidth(); ++x)
            memcpy(row + x * bpp, row + (cw - 1) * bpp, bpp);
    }
    const uint8_t* last = view.GetRow(ch - 1);
    for (int32_t y = ch; y < view.GetHeight(); ++y)
        memcpy(view.GetRow(y), last, view.GetWidth() * bpp);  // row ch-1 is already padded to the end
}
