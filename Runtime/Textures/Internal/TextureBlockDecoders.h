#pragma once
// The per-family block decoders behind DecompressNativeTextureFormat. Each block decoder turns one block into
// its footprint of RGBA32 pixels, row-major (pixel (x, y) at pixels[y * footprintWidth + x], r in the lowest
// byte); the front end walks the grid and clips. PVRTC has no independent blocks and decodes whole images.
#include <cstddef>
#include <cstdint>

namespace TextureDecoders {

// One RGBA32 pixel as a word: r in bits 0-7, a in bits 24-31 (the byte order r, g, b, a in memory).
inline uint32_t PackRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Replaces the alpha of 16 pixels with an 8-byte interpolated alpha block (two end values, 3-bit indices), the
// alpha half of DXT5 and ATC blocks.
void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t* pixels);

// 4x4 blocks, 16 pixels out.
void DecodeDXT1Block(const uint8_t* block, uint32_t* pixels);  // 8 bytes; the 3-colour mode's index 3 is (0, 0, 0, 0)
void DecodeDXT3Block(const uint8_t* block, uint32_t* pixels);  // 16 bytes: explicit 4-bit alpha, then colour
void DecodeDXT5Block(const uint8_t* block, uint32_t* pixels);  // 16 bytes: interpolated alpha, then colour
void DecodeATCBlock(const uint8_t* block, uint32_t* pixels);   // 8 bytes, opaque
void DecodeATCAlphaBlock(const uint8_t* block, uint32_t* pixels);  // 16 bytes: interpolated alpha, then colour
void DecodeETC2RGBBlock(const uint8_t* block, uint32_t* pixels);   // ETC1 blocks decode alike
void DecodeETC2RGBA1Block(const uint8_t* block, uint32_t* pixels);
void DecodeETC2RGBA8Block(const uint8_t* block, uint32_t* pixels);     // 16 bytes: EAC alpha, then colour
void DecodeEACR11Block(const uint8_t* block, uint32_t* pixels);        // (r, 0, 0, 255)
void DecodeEACR11SignedBlock(const uint8_t* block, uint32_t* pixels);  // negative values read as 0
void DecodeEACRG11Block(const uint8_t* block, uint32_t* pixels);       // 16 bytes: red block, then green
void DecodeEACRG11SignedBlock(const uint8_t* block, uint32_t* pixels);

// ASTC (LDR profile) blocks of 16 bytes with a square footprint of side 4, 5, 6, 8, 10 or 12: side x side
// pixels out. Blocks the LDR profile cannot decode (reserved encodings, HDR endpoints, weights outside the
// footprint) give the error colour, magenta (255, 0, 255, 255).
void DecodeASTCBlock(const uint8_t* block, int32_t side, uint32_t* pixels);

// A whole PVRTC image of width x height pixels (the block grid is at least 2 x 2 blocks) into dest, writing
// the pixels with x < destWidth and y < destHeight.
void DecodePVRTCImage(const uint8_t* source, int32_t width, int32_t height, bool twoBitsPerPixel, uint32_t* dest,
                      int32_t destWidth, int32_t destHeight);

}  // namespace TextureDecoders
