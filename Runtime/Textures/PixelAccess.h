#pragma once
// Per-pixel reads and writes of one image (one mip level or one face) by texture format: the colour conversions,
// the addressing of pixels outside the image (clamp, or repeat), rectangles, bilinear reads, and the decode
// values shaders receive for encoded textures. Row 0 is the first row in memory. Refusals are logged as errors;
// reads that fail answer false (rectangles, their output zero-filled) or white (single pixels). Any thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

// Logged for formats a write cannot take.
extern const char* const kPixelWriteFormatMessage;
// Logged for formats a read cannot take.
extern const char* const kPixelReadFormatMessage;

// Brings a coordinate into 0..size-1: clamped, or repeated.
int32_t WrapPixelCoordinate(int32_t coordinate, int32_t size, bool clamp);

void SetImagePixel(const PixelImageView& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& colour);
ColorRGBAf GetImagePixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                         int32_t x, int32_t y);
// The per-format read of an in-range pixel of an uncompressed image; white (logged) for other formats.
ColorRGBAf GetUncompressedImagePixel(const PixelImageView& image, int32_t x, int32_t y);
// u and v in texture space (1 is the full size); no half-texel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                                 float u, float v);

// Writes a w x h rectangle from a row-major array of at least w x h colours.
bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                    int32_t h, int32_t arraySize, const ColorRGBAf* colours);
// Whether a w x h read at (x, y) lies inside a width x height image; an empty or outside rectangle logs why.
bool CheckReadRect(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h);
// Row-major w x h colours out.
bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t w, int32_t h, ColorRGBAf* colours);
bool GetImagePixels32(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t w, int32_t h, ColorRGBA32* colours);

// Float to half with the mantissa truncated.
void ConvertFloatsToHalfs(int32_t count, const float* floats, uint16_t* halves);
// (multiplier, exponent, offset, 0) for a usage value, the colour space and an intensity.
Vector4f TextureDecodeValuesForEncoding(int32_t usage, bool linearColorSpace, float intensity);
