// DXT1, DXT3 and DXT5 blocks. Colour halves: two RGB565 end colours (little-endian) and sixteen 2-bit indices
// in a little-endian word, pixel i at bits 2i, rows first. The palette is built once per block.
#include "Runtime/Textures/Internal/TextureBlockDecoders.h"

namespace TextureDecoders {
namespace {

struct RGB {
    uint32_t r, g, b;
};

RGB Expand565(uint32_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// wa and wb out of 256; the thirds are 171/85 and 86/170, as GPUs weigh them, so that a software decode
// equals what the device would have shown.
uint32_t Mix(const RGB& a, const RGB& b, uint32_t wa, uint32_t wb, uint32_t rounding)
{
    return PackRGBA((a.r * wa + b.r * wb + rounding) >> 8, (a.g * wa + b.g * wb + rounding) >> 8,
                    (a.b * wa + b.b * wb + rounding) >> 8, 255);
}

// allowThreeColourMode: DXT1 blocks whose first end colour is not above the second have a mid colour and a
// transparent black; the colour halves of DXT3 and DXT5 always have four colours.
void DecodeColour(const uint8_t* block, uint32_t* pixels, bool allowThreeColourMode)
{
    const uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    const RGB e0 = Expand565(c0), e1 = Expand565(c1);
    uint32_t palette[4];
    palette[0] = PackRGBA(e0.r, e0.g, e0.b, 255);
    palette[1] = PackRGBA(e1.r, e1.g, e1.b, 255);
    if (c0 > c1 || !allowThreeColourMode) {
        palette[2] = Mix(e0, e1, 171, 85, 0);
        palette[3] = Mix(e0, e1, 86, 170, 0);
    } else {
        palette[2] = Mix(e0, e1, 128, 128, 128);  // the rounded mean
        palette[3] = 0;
    }
    const uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
        pixels[i] = palette[(indices >> (2 * i)) & 3];
}

}  // namespace

void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t* pixels)
{
    const uint32_t a0 = block[0], a1 = block[1];
    // The steps weigh the second end value floor(step x 255 / n) out of 256, as GPUs interpolate them.
    uint32_t alphas[8] = {a0, a1};
    const uint32_t steps = a0 > a1 ? 7 : 5;
    for (uint32_t i = 1; i < steps; ++i) {
        const uint32_t w = i * 255 / steps;
        alphas[i + 1] = (a0 * (256 - w) + a1 * w) >> 8;
    }
    if (steps == 5) {
        alphas[6] = 0;
        alphas[7] = 255;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | (alphas[(indices >> (3 * i)) & 7] << 24);
}

void DecodeDXT1Block(const uint8_t* block, uint32_t* pixels) { DecodeColour(block, pixels, true); }

void DecodeDXT3Block(const uint8_t* block, uint32_t* pixels)
{
    DecodeColour(block + 8, pixels, false);
    for (int i = 0; i < 16; ++i) {
        const uint32_t alpha = (block[i / 2] >> (4 * (i & 1))) & 15;
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | ((alpha * 17) << 24);
    }
}

void DecodeDXT5Block(const uint8_t* block, uint32_t* pixels)
{
    DecodeColour(block + 8, pixels, false);
    DecodeInterpolatedAlpha(block, pixels);
}

}  // namespace TextureDecoders
