// ATC blocks. The colour half: the first end colour is RGB555 with its top bit choosing the palette, the
// second RGB565, then sixteen 2-bit indices as in DXT (little-endian word, pixel i at bits 2i, rows first).
// The plain palette runs from the first colour to the second in steps of 3/8; the alternative one is black,
// first - second / 4, first, second. The alpha half of ATC_RGBA8 is an interpolated alpha block.
#include "Runtime/Textures/Internal/TextureBlockDecoders.h"

namespace TextureDecoders {

void DecodeATCBlock(const uint8_t* block, uint32_t* pixels)
{
    const uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    const uint32_t r0 = (c0 >> 10) & 31, g0 = (c0 >> 5) & 31, b0 = c0 & 31;
    const uint32_t r1 = (c1 >> 11) & 31, g1 = (c1 >> 5) & 63, b1 = c1 & 31;
    const int32_t first[3] = {int32_t((r0 << 3) | (r0 >> 2)), int32_t((g0 << 3) | (g0 >> 2)),
                              int32_t((b0 << 3) | (b0 >> 2))};
    const int32_t second[3] = {int32_t((r1 << 3) | (r1 >> 2)), int32_t((g1 << 2) | (g1 >> 4)),
                               int32_t((b1 << 3) | (b1 >> 2))};
    int32_t palette[4][3];
    for (int c = 0; c < 3; ++c) {
        if ((c0 & 0x8000) == 0) {
            palette[0][c] = first[c];
            palette[1][c] = (5 * first[c] + 3 * second[c]) / 8;
            palette[2][c] = (3 * first[c] + 5 * second[c]) / 8;
            palette[3][c] = second[c];
        } else {
            palette[0][c] = 0;
            palette[1][c] = first[c] - second[c] / 4 > 0 ? first[c] - second[c] / 4 : 0;
            palette[2][c] = first[c];
            palette[3][c] = second[c];
        }
    }
    uint32_t colours[4];
    for (int i = 0; i < 4; ++i)
        colours[i] = PackRGBA(uint32_t(palette[i][0]), uint32_t(palette[i][1]), uint32_t(palette[i][2]), 255);
    const uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
        pixels[i] = colours[(indices >> (2 * i)) & 3];
}

void DecodeATCAlphaBlock(const uint8_t* block, uint32_t* pixels)
{
    DecodeATCBlock(block + 8, pixels);
    DecodeInterpolatedAlpha(block, pixels);
}

}  // namespace TextureDecoders
