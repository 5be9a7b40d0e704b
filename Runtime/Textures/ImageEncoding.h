#pragma once
// Pixel views encoded as PNG or JPEG files into a byte array. Views keep their bottom row at row 0, files their
// top row first: the encoders start from the view's last row.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Textures/PixelImageView.h"

#include <cstddef>
#include <cstdint>

// Appends count bytes; a full array grows to max(size + count, capacity * 1.5). False, array unchanged, when
// memory ran out.
bool AppendBytesToArray(dynamic_array<uint8_t>& array, const void* bytes, size_t count);

// The array is emptied first and holds the whole file on success. A view with alpha is written as 8-bit RGBA,
// any other as 8-bit RGB; formats other than RGBA32 and RGB24 are converted first. False (logged, array empty)
// for an empty view or when the encoder fails.
bool EncodeImageToPNG(const PixelImageView& view, dynamic_array<uint8_t>& output);
// The same as a JPEG of the view's colour at the quality (1 to 100, clamped); a view that is not RGB24 is
// converted first.
bool EncodeImageToJPG(const PixelImageView& view, dynamic_array<uint8_t>& output, int quality);

// EncodeImageToPNG, then the file at path is created or replaced with the bytes. False (logged) when either fails.
bool StoreImageAsPNGFile(const PixelImageView& view, const char* path);
