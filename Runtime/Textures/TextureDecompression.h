#pragma once
// Software decoders of the compressed texture formats into RGBA32 (bytes r, g, b, a; rows of destWidth x 4
// bytes, row 0 first), for the places that need plain pixels: uploads to a device that cannot sample the
// format, and pixel reads. Every compressed format decodes: DXT1/3/5, PVRTC 2 and 4 bits per pixel, ETC1 and
// the ETC2 formats, EAC R11/RG11 (signed too), ATC and LDR ASTC. Stateless; any thread.
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

// Decodes a width x height image (the block grid follows from width and height; the source holds
// CalculateImageSize(width, height, format) bytes) into dest, writing the pixels with x < destWidth and
// y < destHeight. Callers size dest and the image to at least the format's minimum size multiple. Uncompressed
// or unknown formats and impossible sizes are refused: dest (destWidth x destHeight pixels) is zero-filled and
// the answer is false.
bool DecompressNativeTextureFormat(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                                   int32_t destWidth, int32_t destHeight, uint8_t* dest);

// The blocks covering a rectangle, decoded. buffer (label TempAlloc, freed by the caller with that label) holds
// rows of decodedWidth RGBA32 pixels; the rectangle's first pixel is at byte
// ((x mod blockWidth) + (y mod blockWidth) x decodedWidth) x 4. blockWidth is 4 for the 4x4-block formats, the
// footprint for ASTC, the larger side for PVRTC (decoded whole) and 1 for uncompressed formats (whose buffer
// is zero-filled: they are not decoded here). A rectangle outside the image gives a null buffer.
struct DecompressedImageArea {
    uint8_t* buffer = nullptr;
    int32_t blockWidth = 1;
    int32_t decodedWidth = 0;
};
DecompressedImageArea DecompressImageArea(const uint8_t* source, int32_t width, int32_t height, TextureFormat format,
                                          int32_t x, int32_t y, int32_t w, int32_t h);
