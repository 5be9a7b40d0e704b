// libFuzzer entry: each input is a format, image and destination sizes, a rectangle and block data, decoded
// through both entries of the software texture decoders. They must decode or refuse without a crash, a read
// past the image's blocks, a write past the destination or undefined behaviour; a refusal leaves the
// destination zero-filled.
//   byte 0: the format value (modulo 64); bytes 1-8: width, height, destination width and destination height,
//   16-bit little-endian each, 1 to 300 (the top 16 values give -8 to 7, so zero and negative sides too);
//   bytes 9-16: the rectangle x, y, w, h as signed 16-bit values; then the blocks, repeated to fill the image.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int32_t Side(const uint8_t* bytes)
{
    const uint16_t value = uint16_t(bytes[0] | (bytes[1] << 8));
    if (value >= 0xFFF0)
        return int32_t(value) - 0xFFF8;  // a few zero and negative sides
    return int32_t(value % 300) + 1;
}

int32_t Signed16(const uint8_t* bytes) { return int16_t(uint16_t(bytes[0] | (bytes[1] << 8))); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHeader = 17;
    if (size < kHeader)
        return 0;
    const TextureFormat format = TextureFormat(data[0] % 64);
    const int32_t width = Side(data + 1), height = Side(data + 3);
    const int32_t destWidth = Side(data + 5), destHeight = Side(data + 7);
    const int32_t x = Signed16(data + 9), y = Signed16(data + 11), w = Signed16(data + 13), h = Signed16(data + 15);

    // The image's blocks, exactly as large as the format says: reading past them is the fault looked for.
    const int32_t imageSize = width > 0 && height > 0 ? CalculateImageSize(width, height, format) : 0;
    std::vector<uint8_t> source(size_t(imageSize > 0 ? imageSize : 1));
    const size_t blockBytes = size - kHeader;
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = blockBytes > 0 ? data[kHeader + i % blockBytes] : 0;

    if (destWidth > 0 && destHeight > 0) {
        std::vector<uint8_t> dest(size_t(destWidth) * size_t(destHeight) * 4, 0xCD);
        const bool decoded =
            DecompressNativeTextureFormat(format, width, height, source.data(), destWidth, destHeight, dest.data());
        if (!decoded) {
            for (uint8_t byte : dest)
                if (byte != 0)
                    __builtin_trap();  // a refusal must zero-fill
        }
    }

    const DecompressedImageArea area = DecompressImageArea(source.data(), width, height, format, x, y, w, h);
    if (area.buffer != nullptr) {
        // The rectangle's last pixel lies inside the buffer.
        const int32_t s = area.blockWidth;
        const size_t last = (size_t((x % s) + w - 1) + size_t((y % s) + h - 1) * size_t(area.decodedWidth)) * 4;
        volatile uint8_t sink = area.buffer[last + 3];
        (void)sink;
        FreeWithLabel(area.buffer, kMemTempAlloc);
    }
    return 0;
}
