// ETC1, ETC2 and EAC blocks. Every 8-byte half is a big-endian 64-bit word; pixels are indexed column-major
// inside the 4x4 block (index i is pixel (i / 4, i % 4)), and the front end wants rows, hence the transposed
// stores. ETC1 blocks are ETC2 blocks that never overflow their differential colours, so they decode here too.
#include "Runtime/Textures/Internal/TextureBlockDecoders.h"

namespace TextureDecoders {
namespace {

uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | bytes[i];
    return word;
}

uint32_t Bits(uint64_t word, int low, int count) { return uint32_t(word >> low) & ((1u << count) - 1); }

int32_t Clamp255(int32_t value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

uint32_t Extend4(uint32_t c) { return (c << 4) | c; }
uint32_t Extend5(uint32_t c) { return (c << 3) | (c >> 2); }
uint32_t Extend6(uint32_t c) { return (c << 2) | (c >> 4); }
uint32_t Extend7(uint32_t c) { return (c << 1) | (c >> 6); }

// Pixel i of the column-major index order stored at its row-major place.
void Store(uint32_t* pixels, int i, uint32_t rgba) { pixels[(i & 3) * 4 + (i >> 2)] = rgba; }

const int32_t kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int32_t kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

uint32_t Colour(int32_t r, int32_t g, int32_t b)
{
    return PackRGBA(uint32_t(Clamp255(r)), uint32_t(Clamp255(g)), uint32_t(Clamp255(b)), 255);
}

// Pixel i's 2-bit index: its high bit from the upper half-word of indices, its low bit from the lower.
uint32_t PixelIndex(uint32_t msbs, uint32_t lsbs, int i) { return (((msbs >> i) & 1) << 1) | ((lsbs >> i) & 1); }

// The individual and differential modes: two sub-blocks, side by side (one above the other when flipped), each
// its base colour moved by its table's modifiers. transparentIndex: index 2 is transparent black and the small
// modifiers are 0.
void StoreSubBlocks(uint64_t word, const int32_t base[2][3], uint32_t msbs, uint32_t lsbs, bool transparentIndex,
                    uint32_t* pixels)
{
    const bool flip = Bits(word, 32, 1) != 0;
    const uint32_t tables[2] = {Bits(word, 37, 3), Bits(word, 34, 3)};
    for (int i = 0; i < 16; ++i) {
        const int x = i >> 2, y = i & 3;
        const int sub = flip ? (y >= 2) : (x >= 2);
        const uint32_t index = PixelIndex(msbs, lsbs, i);
        if (transparentIndex && index == 2) {
            Store(pixels, i, 0);
            continue;
        }
        int32_t magnitude = kModifiers[tables[sub]][index & 1];
        if (transparentIndex && (index & 1) == 0)
            magnitude = 0;
        const int32_t modifier = (index & 2) ? -magnitude : magnitude;
        Store(pixels, i, Colour(base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier));
    }
}

// The T and H modes: each pixel one of four paint colours. transparentIndex: index 2 is transparent black.
void StorePainted(const uint32_t paint[4], uint32_t msbs, uint32_t lsbs, bool transparentIndex, uint32_t* pixels)
{
    for (int i = 0; i < 16; ++i) {
        const uint32_t index = PixelIndex(msbs, lsbs, i);
        Store(pixels, i, transparentIndex && index == 2 ? 0 : paint[index]);
    }
}

// punchThrough: the ETC2_RGBA1 reading, where the differential bit is the opaque flag; without it the pixel
// index 2 of the individual/differential, T and H modes is transparent black, and the differential modes' small
// modifiers are 0.
void DecodeColourWord(uint64_t word, uint32_t* pixels, bool punchThrough)
{
    const bool differential = Bits(word, 33, 1) != 0;
    const bool transparentIndex = punchThrough && !differential;
    const uint32_t msbs = Bits(word, 16, 16), lsbs = Bits(word, 0, 16);

    if (!differential && !punchThrough) {
        // Individual: two RGB444 base colours.
        const int32_t base[2][3] = {{int32_t(Extend4(Bits(word, 60, 4))), int32_t(Extend4(Bits(word, 52, 4))),
                                     int32_t(Extend4(Bits(word, 44, 4)))},
                                    {int32_t(Extend4(Bits(word, 56, 4))), int32_t(Extend4(Bits(word, 48, 4))),
                                     int32_t(Extend4(Bits(word, 40, 4)))}};
        StoreSubBlocks(word, base, msbs, lsbs, false, pixels);
        return;
    }

    const int32_t r = int32_t(Bits(word, 59, 5)), g = int32_t(Bits(word, 51, 5)), b = int32_t(Bits(word, 43, 5));
    // The differences are 3-bit two's complement values.
    const int32_t dr = int32_t(Bits(word, 56, 3) ^ 4) - 4, dg = int32_t(Bits(word, 48, 3) ^ 4) - 4,
                  db = int32_t(Bits(word, 40, 3) ^ 4) - 4;

    if (r + dr < 0 || r + dr > 31) {
        // T mode: one colour, and a second one with a distance either way.
        const uint32_t r1 = (Bits(word, 59, 2) << 2) | Bits(word, 56, 2);
        const int32_t c1[3] = {int32_t(Extend4(r1)), int32_t(Extend4(Bits(word, 52, 4))),
                               int32_t(Extend4(Bits(word, 48, 4)))};
        const int32_t c2[3] = {int32_t(Extend4(Bits(word, 44, 4))), int32_t(Extend4(Bits(word, 40, 4))),
                               int32_t(Extend4(Bits(word, 36, 4)))};
        const int32_t d = kDistances[(Bits(word, 34, 2) << 1) | Bits(word, 32, 1)];
        const uint32_t paint[4] = {Colour(c1[0], c1[1], c1[2]), Colour(c2[0] + d, c2[1] + d, c2[2] + d),
                                   Colour(c2[0], c2[1], c2[2]), Colour(c2[0] - d, c2[1] - d, c2[2] - d)};
        StorePainted(paint, msbs, lsbs, transparentIndex, pixels);
        return;
    }
    if (g + dg < 0 || g + dg > 31) {
        // H mode: two colours, each with a distance either way; the distance's lowest bit is the order of the
        // two colours.
        const uint32_t r1 = Bits(word, 59, 4);
        const uint32_t g1 = (Bits(word, 56, 3) << 1) | Bits(word, 52, 1);
        const uint32_t b1 = (Bits(word, 51, 1) << 3) | Bits(word, 47, 3);
        const uint32_t r2 = Bits(word, 43, 4), g2 = Bits(word, 39, 4), b2 = Bits(word, 35, 4);
        const uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
        const int32_t d = kDistances[(Bits(word, 34, 1) << 2) | (Bits(word, 32, 1) << 1) | order];
        const int32_t c1[3] = {int32_t(Extend4(r1)), int32_t(Extend4(g1)), int32_t(Extend4(b1))};
        const int32_t c2[3] = {int32_t(Extend4(r2)), int32_t(Extend4(g2)), int32_t(Extend4(b2))};
        const uint32_t paint[4] = {Colour(c1[0] + d, c1[1] + d, c1[2] + d), Colour(c1[0] - d, c1[1] - d, c1[2] - d),
                                   Colour(c2[0] + d, c2[1] + d, c2[2] + d), Colour(c2[0] - d, c2[1] - d, c2[2] - d)};
        StorePainted(paint, msbs, lsbs, transparentIndex, pixels);
        return;
    }
    if (b + db < 0 || b + db > 31) {
        // Planar: a colour at the origin and at the far ends of x and y, interpolated; always opaque.
        const int32_t ro = int32_t(Extend6(Bits(word, 57, 6)));
        const int32_t go = int32_t(Extend7((Bits(word, 56, 1) << 6) | Bits(word, 49, 6)));
        const int32_t bo = int32_t(Extend6((Bits(word, 48, 1) << 5) | (Bits(word, 43, 2) << 3) | Bits(word, 39, 3)));
        const int32_t rh = int32_t(Extend6((Bits(word, 34, 5) << 1) | Bits(word, 32, 1)));
        const int32_t gh = int32_t(Extend7(Bits(word, 25, 7)));
        const int32_t bh = int32_t(Extend6(Bits(word, 19, 6)));
        const int32_t rv = int32_t(Extend6(Bits(word, 13, 6)));
        const int32_t gv = int32_t(Extend7(Bits(word, 6, 7)));
        const int32_t bv = int32_t(Extend6(Bits(word, 0, 6)));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels[y * 4 + x] = Colour((x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                                           (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                                           (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
        return;
    }

    // Differential: an RGB555 base colour and a second one by 3-bit differences.
    const int32_t base[2][3] = {
        {int32_t(Extend5(uint32_t(r))), int32_t(Extend5(uint32_t(g))), int32_t(Extend5(uint32_t(b)))},
        {int32_t(Extend5(uint32_t(r + dr))), int32_t(Extend5(uint32_t(g + dg))), int32_t(Extend5(uint32_t(b + db)))}};
    StoreSubBlocks(word, base, msbs, lsbs, transparentIndex, pixels);
}

const int32_t kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// The 8-bit EAC alpha of the 16 pixels, row-major: base + modifier x multiplier, clamped.
void DecodeEACAlpha(const uint8_t* block, uint8_t* alphas)
{
    const uint64_t word = ReadBigEndian64(block);
    const int32_t base = block[0], multiplier = block[1] >> 4;
    const int32_t* table = kEACModifiers[block[1] & 15];
    for (int i = 0; i < 16; ++i)
        alphas[(i & 3) * 4 + (i >> 2)] = uint8_t(Clamp255(base + table[Bits(word, 45 - 3 * i, 3)] * multiplier));
}

// The 11-bit EAC channel of the 16 pixels, row-major, as 8 bits: unsigned values 0..2047 and signed values
// -1023..1023 (read as 0 below zero) scaled to 0..255 with rounding.
void DecodeEAC11(const uint8_t* block, bool isSigned, uint8_t* values)
{
    const uint64_t word = ReadBigEndian64(block);
    const int32_t multiplier = block[1] >> 4;
    const int32_t* table = kEACModifiers[block[1] & 15];
    for (int i = 0; i < 16; ++i) {
        const int32_t modifier = table[Bits(word, 45 - 3 * i, 3)];
        int32_t value;
        if (isSigned) {
            int32_t base = int8_t(block[0]);
            if (base == -128)
                base = -127;
            value = base * 8 + (multiplier != 0 ? modifier * multiplier * 8 : modifier);
            value = value < 0 ? 0 : (value > 1023 ? 1023 : value);
            value = (value * 255 + 511) / 1023;
        } else {
            value = block[0] * 8 + 4 + (multiplier != 0 ? modifier * multiplier * 8 : modifier);
            value = value < 0 ? 0 : (value > 2047 ? 2047 : value);
            value = (value * 255 + 1023) / 2047;
        }
        values[(i & 3) * 4 + (i >> 2)] = uint8_t(value);
    }
}

void DecodeEACR(const uint8_t* block, uint32_t* pixels, bool isSigned)
{
    uint8_t red[16];
    DecodeEAC11(block, isSigned, red);
    for (int i = 0; i < 16; ++i)
        pixels[i] = PackRGBA(red[i], 0, 0, 255);
}

void DecodeEACRG(const uint8_t* block, uint32_t* pixels, bool isSigned)
{
    uint8_t red[16], green[16];
    DecodeEAC11(block, isSigned, red);
    DecodeEAC11(block + 8, isSigned, green);
    for (int i = 0; i < 16; ++i)
        pixels[i] = PackRGBA(red[i], green[i], 0, 255);
}

}  // namespace

void DecodeETC2RGBBlock(const uint8_t* block, uint32_t* pixels)
{
    DecodeColourWord(ReadBigEndian64(block), pixels, false);
}

void DecodeETC2RGBA1Block(const uint8_t* block, uint32_t* pixels)
{
    DecodeColourWord(ReadBigEndian64(block), pixels, true);
}

void DecodeETC2RGBA8Block(const uint8_t* block, uint32_t* pixels)
{
    DecodeColourWord(ReadBigEndian64(block + 8), pixels, false);
    uint8_t alphas[16];
    DecodeEACAlpha(block, alphas);
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFFu) | (uint32_t(alphas[i]) << 24);
}

void DecodeEACR11Block(const uint8_t* block, uint32_t* pixels) { DecodeEACR(block, pixels, false); }
void DecodeEACR11SignedBlock(const uint8_t* block, uint32_t* pixels) { DecodeEACR(block, pixels, true); }
void DecodeEACRG11Block(const uint8_t* block, uint32_t* pixels) { DecodeEACRG(block, pixels, false); }
void DecodeEACRG11SignedBlock(const uint8_t* block, uint32_t* pixels) { DecodeEACRG(block, pixels, true); }

}  // namespace TextureDecoders
