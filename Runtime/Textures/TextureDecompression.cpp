// The front end of the software decoders: picks the block decoder of a format, walks the block grid row by row
// (blocks are stored row-major for every block format) and writes each decoded block's pixels that fall inside
// the destination. PVRTC images go to their own decoder whole.
#include "Runtime/Textures/TextureDecompression.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/Internal/TextureBlockDecoders.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "pixels are stored as words with r in the lowest byte");

namespace {

using namespace TextureDecoders;

// Larger sides are refused: their sizes would not fit CalculateImageSize's int32 for every format.
constexpr int32_t kLargestSide = 32768;
constexpr int32_t kLargestFootprint = 12;

struct BlockFormat {
    void (*decode)(const uint8_t* block, uint32_t* pixels) = nullptr;  // null: not a block format
    int32_t side = 4;                                                  // footprint side in pixels
    int32_t bytes = 8;
    int32_t astcSide = 0;  // ASTC goes through DecodeASTCBlock with this side
};

BlockFormat FindBlockFormat(TextureFormat format)
{
    switch (format) {
    case kTexFormatDXT1:
        return {&DecodeDXT1Block, 4, 8};
    case kTexFormatDXT3:
        return {&DecodeDXT3Block, 4, 16};
    case kTexFormatDXT5:
        return {&DecodeDXT5Block, 4, 16};
    case kTexFormatATC_RGB4:
        return {&DecodeATCBlock, 4, 8};
    case kTexFormatATC_RGBA8:
        return {&DecodeATCAlphaBlock, 4, 16};
    case kTexFormatETC_RGB4:
    case kTexFormatETC2_RGB:
        return {&DecodeETC2RGBBlock, 4, 8};
    case kTexFormatETC2_RGBA1:
        return {&DecodeETC2RGBA1Block, 4, 8};
    case kTexFormatETC2_RGBA8:
        return {&DecodeETC2RGBA8Block, 4, 16};
    case kTexFormatEAC_R:
        return {&DecodeEACR11Block, 4, 8};
    case kTexFormatEAC_R_SIGNED:
        return {&DecodeEACR11SignedBlock, 4, 8};
    case kTexFormatEAC_RG:
        return {&DecodeEACRG11Block, 4, 16};
    case kTexFormatEAC_RG_SIGNED:
        return {&DecodeEACRG11SignedBlock, 4, 16};
    default:
        break;
    }
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12) {
        static const int32_t kSides[6] = {4, 5, 6, 8, 10, 12};
        const int32_t side = kSides[(format - kTexFormatASTC_RGB_4x4) % 6];
        return {nullptr, side, 16, side};
    }
    return {};
}

bool IsPVRTC(TextureFormat format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }

void ZeroFill(uint8_t* dest, int32_t destWidth, int32_t destHeight)
{
    if (dest != nullptr && destWidth > 0 && destHeight > 0)
        std::memset(dest, 0, size_t(destWidth) * size_t(destHeight) * 4);
}

void DecodeBlocks(const BlockFormat& blocks, int32_t width, int32_t height, const uint8_t* source, int32_t destWidth,
                  int32_t destHeight, uint8_t* dest)
{
    const int32_t side = blocks.side;
    const int32_t columns = (width + side - 1) / side, rows = (height + side - 1) / side;
    const size_t destStride = size_t(destWidth) * 4;
    uint32_t pixels[kLargestFootprint * kLargestFootprint];
    for (int32_t by = 0; by < rows && by * side < destHeight; ++by) {
        const uint8_t* block = source + size_t(by) * size_t(columns) * size_t(blocks.bytes);
        const int32_t blockRows = destHeight - by * side < side ? destHeight - by * side : side;
        for (int32_t bx = 0; bx < columns && bx * side < destWidth; ++bx, block += blocks.bytes) {
            if (blocks.astcSide != 0)
                DecodeASTCBlock(block, blocks.astcSide, pixels);
            else
                blocks.decode(block, pixels);
            const int32_t blockColumns = destWidth - bx * side < side ? destWidth - bx * side : side;
            uint8_t* out = dest + size_t(by * side) * destStride + size_t(bx * side) * 4;
            for (int32_t y = 0; y < blockRows; ++y, out += destStride)
                std::memcpy(out, pixels + y * side, size_t(blockColumns) * 4);
        }
    }
}

// A failed allocation is the caller's null buffer, not an out-of-memory report: a damaged image may ask for
// a very large one.
uint8_t* Allocate(size_t bytes)
{
    return static_cast<uint8_t*>(
        MallocWithLabel(bytes, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

}  // namespace

bool DecompressNativeTextureFormat(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                                   int32_t destWidth, int32_t destHeight, uint8_t* dest)
{
    const BlockFormat blocks = FindBlockFormat(format);
    const bool known = blocks.decode != nullptr || blocks.astcSide != 0 || IsPVRTC(format);
    if (!known || source == nullptr || dest == nullptr || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide || destWidth <= 0 || destHeight <= 0 || destWidth > kLargestSide ||
        destHeight > kLargestSide) {
        ZeroFill(dest, destWidth, destHeight);
        return false;
    }
    // Destination pixels beyond the image stay defined: the image's blocks do not reach them.
    const int32_t covered = IsPVRTC(format) ? width : (width + blocks.side - 1) / blocks.side * blocks.side;
    const int32_t coveredRows = IsPVRTC(format) ? height : (height + blocks.side - 1) / blocks.side * blocks.side;
    if (destWidth > covered || destHeight > coveredRows)
        ZeroFill(dest, destWidth, destHeight);
    if (IsPVRTC(format)) {
        DecodePVRTCImage(source, width, height, format <= kTexFormatPVRTC_RGBA2, reinterpret_cast<uint32_t*>(dest),
                         destWidth, destHeight);
        return true;
    }
    DecodeBlocks(blocks, width, height, source, destWidth, destHeight, dest);
    return true;
}

DecompressedImageArea DecompressImageArea(const uint8_t* source, int32_t width, int32_t height, TextureFormat format,
                                          int32_t x, int32_t y, int32_t w, int32_t h)
{
    DecompressedImageArea area;
    if (source == nullptr || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide || x < 0 ||
        y < 0 || w <= 0 || h <= 0 || w > width - x || h > height - y)
        return area;

    if (IsPVRTC(format)) {
        // No independent blocks: the whole image. The larger side as block width keeps the caller's
        // (x mod s, y mod s) at (x, y) for images taller than wide.
        area.buffer = Allocate(size_t(width) * size_t(height) * 4);
        if (area.buffer == nullptr)
            return area;
        DecompressNativeTextureFormat(format, width, height, source, width, height, area.buffer);
        area.blockWidth = width > height ? width : height;
        area.decodedWidth = width;
        return area;
    }

    const BlockFormat blocks = FindBlockFormat(format);
    const int32_t s = blocks.decode != nullptr || blocks.astcSide != 0 ? blocks.side : 1;
    const int32_t x0 = x / s * s, y0 = y / s * s;
    const int32_t decodedWidth = (x + w - x0 + s - 1) / s * s, decodedHeight = (y + h - y0 + s - 1) / s * s;
    area.buffer = Allocate(size_t(decodedWidth) * size_t(decodedHeight) * 4);
    if (area.buffer == nullptr)
        return area;
    area.blockWidth = s;
    area.decodedWidth = decodedWidth;
    if (s == 1) {
        // Not a compressed format: nothing to decode, and never uninitialised bytes to hand out.
        ZeroFill(area.buffer, decodedWidth, decodedHeight);
        return area;
    }
    // Each block row of the rectangle is a strip of whole blocks, decoded as an image of its own.
    const size_t blocksPerRow = size_t((width + s - 1) / s);
    const uint8_t* columnStart = source + size_t(x0 / s) * size_t(blocks.bytes);
    for (int32_t yb = y0; yb < y0 + decodedHeight; yb += s) {
        const uint8_t* strip = columnStart + size_t(yb / s) * blocksPerRow * size_t(blocks.bytes);
        uint8_t* out = area.buffer + size_t(yb - y0) * size_t(decodedWidth) * 4;
        DecodeBlocks(blocks, decodedWidth, s, strip, decodedWidth, s, out);
    }
    return area;
}
