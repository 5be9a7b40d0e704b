#pragma once
// PNG and JPEG files in memory decoded into pixels. A decoder reads the file's header, asks its target for the
// pixel memory of the image's size, and fills it bottom-up: the file's first (top) row lands in the target's
// last row. Also the 8x8 image loaded in place of data that does not decode.
#include "Runtime/Textures/PixelImageView.h"

#include <cstddef>
#include <cstdint>

struct jpeg_decompress_struct;

// The most bytes a decode target may take. A file of a few dozen bytes can declare 16384 x 16384 pixels (1 GiB of
// RGBA); above this the image counts as undecodable (an error is logged) instead of exhausting memory.
constexpr uint64_t kMaxDecodedImageBytes = uint64_t(256) << 20;
// The longest side a decoded image may have: the largest a texture takes. A JPEG decoder checks the sides its
// header declares before it starts (a progressive file has the library hold every coefficient of the image before
// the first row comes out, a few hundred bytes can ask for hundreds of MiB).
constexpr int32_t kMaxDecodedImageSide = 16384;
// False, with an error logged, when a decode target of the given size exceeds kMaxDecodedImageBytes.
bool CheckDecodeTargetSize(uint64_t bytes, int32_t width, int32_t height);

// Where a decoder writes, asked once per decode after the header is read.
class ImageDecodeTarget {
public:
    virtual ~ImageDecodeTarget() = default;
    // The view to fill, of exactly width x height in the given format; an empty view refuses the image (a failed
    // allocation, say) and the decode fails. Called only for sizes within kMaxDecodedImageBytes in that format.
    virtual PixelImageView Prepare(TextureFormat format, int32_t width, int32_t height) = 0;
};

// PNG: every colour type and depth decodes to 8-bit ARGB32 (RGBA32 with rgbaOrder): palettes and low-depth
// greys expanded, 16-bit channels stripped, grey copied to r, g and b, a tRNS colour made transparent, alpha 255
// where the file has none; a file gamma is corrected for a display gamma of 2.0. False when the data is not a
// whole PNG: a bad signature, a library error, data ending early, or a refused target.
bool DecodePNGImage(const void* bytes, size_t length, bool rgbaOrder, ImageDecodeTarget& target);

// JPEG: decodes to RGB24 (RGBA32 with rgbaOrder). Data that ends early decodes as if an end marker followed it;
// the rows past the data are what the decoder makes of nothing. False on a library error, a refused target, or
// a header whose side exceeds kMaxDecodedImageSide or whose pixels exceed kMaxDecodedImageBytes (logged, before
// the library allocates anything for the image).
bool DecodeJPEGImage(const void* bytes, size_t length, bool rgbaOrder, ImageDecodeTarget& target);

// The in-memory source of the JPEG decoder: reads from [bytes, bytes + length), which must outlive the decode.
void SetJPEGMemorySource(jpeg_decompress_struct* decompressor, const void* bytes, size_t length);

// Picks the decoder by the first byte (0xFF JPEG, 0x89 PNG); false for anything else and for empty data.
bool DecodeImageData(const void* bytes, size_t length, bool rgbaOrder, ImageDecodeTarget& target);

// The image shown for data that does not decode: a red question mark on white, 8x8 RGB24, bottom row first.
constexpr int32_t kImagePlaceholderSize = 8;
const uint8_t* GetImagePlaceholderPixels();  // 192 bytes
