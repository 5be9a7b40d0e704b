// PVRTC at 2 and 4 bits per pixel. A block is 8 bytes: a little-endian modulation word, then a little-endian
// colour word holding the mode bit (bit 0), colour A (bits 1-15) and colour B (bits 16-31), each opaque when
// its top bit is set. A pixel's two colours are A and B interpolated bilinearly over the four blocks whose
// centres surround it (the grid wraps at its edges); its own block's modulation then mixes them. Blocks are
// stored in Morton order: block coordinates interleaved, y in the lower bit, over the square part of the grid,
// with the longer side's remaining bits above.
#include "Runtime/Textures/Internal/TextureBlockDecoders.h"

namespace TextureDecoders {
namespace {

// A colour widened to 5 bits per colour channel and 4 bits of alpha.
struct Colour5554 {
    int32_t r, g, b, a;
};

Colour5554 UnpackColourA(uint32_t word)
{
    const uint32_t c = word & 0xFFFF;
    if (c & 0x8000) {
        const uint32_t b4 = (c >> 1) & 15;
        return {int32_t((c >> 10) & 31), int32_t((c >> 5) & 31), int32_t((b4 << 1) | (b4 >> 3)), 15};
    }
    const uint32_t r4 = (c >> 8) & 15, g4 = (c >> 4) & 15, b3 = (c >> 1) & 7;
    return {int32_t((r4 << 1) | (r4 >> 3)), int32_t((g4 << 1) | (g4 >> 3)), int32_t((b3 << 2) | (b3 >> 1)),
            int32_t(((c >> 12) & 7) << 1)};
}

Colour5554 UnpackColourB(uint32_t word)
{
    const uint32_t c = word >> 16;
    if (c & 0x8000)
        return {int32_t((c >> 10) & 31), int32_t((c >> 5) & 31), int32_t(c & 31), 15};
    const uint32_t r4 = (c >> 8) & 15, g4 = (c >> 4) & 15, b4 = c & 15;
    return {int32_t((r4 << 1) | (r4 >> 3)), int32_t((g4 << 1) | (g4 >> 3)), int32_t((b4 << 1) | (b4 >> 3)),
            int32_t(((c >> 12) & 7) << 1)};
}

struct Grid {
    const uint8_t* source;
    int32_t blocksX, blocksY;
    int32_t blockWidth;  // 8 at 2 bits per pixel, 4 at 4
    int32_t interleavedBits;
    uint32_t count;

    Grid(const uint8_t* data, int32_t width, int32_t height, bool twoBit) : source(data)
    {
        blockWidth = twoBit ? 8 : 4;
        blocksX = width / blockWidth > 2 ? width / blockWidth : 2;
        blocksY = height / 4 > 2 ? height / 4 : 2;
        const int32_t smaller = blocksX < blocksY ? blocksX : blocksY;
        interleavedBits = 0;
        while ((1 << interleavedBits) < smaller)
            ++interleavedBits;
        count = uint32_t(blocksX) * uint32_t(blocksY);
    }

    uint32_t Index(int32_t bx, int32_t by) const
    {
        uint32_t index = 0;
        for (int32_t bit = 0; bit < interleavedBits; ++bit) {
            index |= ((uint32_t(by) >> bit) & 1) << (2 * bit);
            index |= ((uint32_t(bx) >> bit) & 1) << (2 * bit + 1);
        }
        const uint32_t rest = uint32_t(blocksX > blocksY ? bx : by) >> interleavedBits;
        index |= rest << (2 * interleavedBits);
        // Sides that are no power of two have gaps in the order: keep every index inside the data.
        return index < count ? index : index % count;
    }

    const uint8_t* Block(int32_t bx, int32_t by) const { return source + size_t(Index(bx, by)) * 8; }
};

uint32_t Word(const uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
}

// The modulation weight (0..8, out of 8) of pixel (x, y) in grid pixels, wrapped into the grid; -1 marks the
// punch-through index (weight 4, alpha 0).
int32_t ModulationWeight(const Grid& grid, int32_t x, int32_t y, bool twoBit, int depth = 0)
{
    const int32_t widthPixels = grid.blocksX * grid.blockWidth, heightPixels = grid.blocksY * 4;
    x = (x % widthPixels + widthPixels) % widthPixels;
    y = (y % heightPixels + heightPixels) % heightPixels;
    const uint8_t* block = grid.Block(x / grid.blockWidth, y / 4);
    uint32_t modulation = Word(block);
    const bool mode = (Word(block + 4) & 1) != 0;
    const int32_t px = x % grid.blockWidth, py = y % 4;
    static const int32_t kWeights[4] = {0, 3, 5, 8};
    if (!twoBit) {
        const uint32_t index = (modulation >> (2 * (py * 4 + px))) & 3;
        if (mode)
            return index == 0 ? 0 : (index == 3 ? 8 : (index == 1 ? 4 : -1));
        return kWeights[index];
    }
    if (!mode)
        return ((modulation >> (py * 8 + px)) & 1) ? 8 : 0;
    // Interpolated modes: 2-bit values on the checkerboard; bits 0 and 20 are the mode flags, their values
    // repeat the bit above them.
    const bool horizontalOrVertical = (modulation & 1) != 0, vertical = (modulation & (1u << 20)) != 0;
    modulation = (modulation & ~1u) | ((modulation >> 1) & 1);
    modulation = (modulation & ~(1u << 20)) | (((modulation >> 21) & 1) << 20);
    if (((px ^ py) & 1) == 0)
        return kWeights[(modulation >> (2 * ((py * 8 + px) >> 1))) & 3];
    if (depth > 0)
        return 0;  // unreachable: the neighbours of an off-checkerboard pixel lie on it
    if (horizontalOrVertical && !vertical)
        return (ModulationWeight(grid, x - 1, y, true, 1) + ModulationWeight(grid, x + 1, y, true, 1) + 1) >> 1;
    if (horizontalOrVertical)
        return (ModulationWeight(grid, x, y - 1, true, 1) + ModulationWeight(grid, x, y + 1, true, 1) + 1) >> 1;
    return (ModulationWeight(grid, x - 1, y, true, 1) + ModulationWeight(grid, x + 1, y, true, 1) +
            ModulationWeight(grid, x, y - 1, true, 1) + ModulationWeight(grid, x, y + 1, true, 1) + 2) >>
           2;
}

}  // namespace

void DecodePVRTCImage(const uint8_t* source, int32_t width, int32_t height, bool twoBitsPerPixel, uint32_t* dest,
                      int32_t destWidth, int32_t destHeight)
{
    const Grid grid(source, width, height, twoBitsPerPixel);
    const int32_t bw = grid.blockWidth, half = bw / 2;
    const int32_t widthPixels = grid.blocksX * bw, heightPixels = grid.blocksY * 4;
    const int32_t columns = destWidth < width ? destWidth : width, rows = destHeight < height ? destHeight : height;

    // The unpacked colours of the last 2x2 block neighbourhood: P, Q above, R, S below.
    const uint8_t* cached[4] = {nullptr, nullptr, nullptr, nullptr};
    Colour5554 colourA[4] = {}, colourB[4] = {};
    for (int32_t y = 0; y < rows; ++y) {
        const int32_t gy = ((y - 2) % heightPixels + heightPixels) % heightPixels;
        const int32_t by0 = gy / 4, by1 = (by0 + 1) % grid.blocksY, fy = gy % 4;
        for (int32_t x = 0; x < columns; ++x) {
            const int32_t gx = ((x - half) % widthPixels + widthPixels) % widthPixels;
            const int32_t bx0 = gx / bw, bx1 = (bx0 + 1) % grid.blocksX, fx = gx % bw;
            const uint8_t* blocks[4] = {grid.Block(bx0, by0), grid.Block(bx1, by0), grid.Block(bx0, by1),
                                        grid.Block(bx1, by1)};
            for (int i = 0; i < 4; ++i) {
                if (blocks[i] != cached[i]) {
                    cached[i] = blocks[i];
                    const uint32_t colourWord = Word(blocks[i] + 4);
                    colourA[i] = UnpackColourA(colourWord);
                    colourB[i] = UnpackColourB(colourWord);
                }
            }
            // Bilinear weights out of bw x 4; 2 bits per pixel halves them to the same 16.
            const int32_t w[4] = {(bw - fx) * (4 - fy), fx * (4 - fy), (bw - fx) * fy, fx * fy};
            const int32_t shift = twoBitsPerPixel ? 1 : 0;
            auto interpolate = [&](const Colour5554* c, int32_t out[4]) {
                int32_t r = 0, g = 0, b = 0, a = 0;
                for (int i = 0; i < 4; ++i) {
                    r += c[i].r * w[i];
                    g += c[i].g * w[i];
                    b += c[i].b * w[i];
                    a += c[i].a * w[i];
                }
                r >>= shift, g >>= shift, b >>= shift, a >>= shift;
                // 5 bits x 16 to 8 bits, and 4 bits x 16 to 8 bits, as bit replication would widen them.
                out[0] = (r >> 1) + (r >> 6);
                out[1] = (g >> 1) + (g >> 6);
                out[2] = (b >> 1) + (b >> 6);
                out[3] = a + (a >> 4);
            };
            int32_t a[4], b[4];
            interpolate(colourA, a);
            interpolate(colourB, b);
            const int32_t weight = ModulationWeight(grid, x, y, twoBitsPerPixel);
            const int32_t mix = weight < 0 ? 4 : weight;
            uint32_t out[4];
            for (int c = 0; c < 4; ++c)
                out[c] = uint32_t((a[c] * 8 + (b[c] - a[c]) * mix) >> 3);
            if (weight < 0)
                out[3] = 0;
            dest[size_t(y) * size_t(destWidth) + size_t(x)] = PackRGBA(out[0], out[1], out[2], out[3]);
        }
    }
}

}  // namespace TextureDecoders
