#pragma once
// PNG and JPEG data in memory loaded into a Texture2D: the texture is re-created at the image's size and filled
// bottom row first, then its mipmaps are rebuilt and it is uploaded. Data that does not decode loads an 8x8
// placeholder instead. Main thread.
#include "Runtime/Textures/PixelImageView.h"

#include <cstddef>
#include <cstdint>

class Texture2D;

// A PNG loads as ARGB32, a JPEG as RGB24. compress (honoured only where the device takes S3TC textures) asks for
// the RGBA order a block compressor reads; no compressor exists, so the texture keeps those pixels uncompressed
// as RGBA32. markNonReadable drops the CPU copy after upload, as Apply does. False only when the texture cannot
// be re-created; undecodable, truncated or empty data loads the placeholder and answers true.
bool LoadImageIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress, bool markNonReadable);

// One decoder into the texture; false when the data does not decode (the texture may be re-created by then).
bool DecodeJPEGIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress);
bool DecodePNGIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress);

// The texture's image 0, level 0 as a view of width x height in format; the texture is re-created, keeping its
// mipmap flag, when its size or format differ, its new pixels left unfilled. False (view empty) when the store
// would exceed the decode cap or cannot be had; both log an error.
bool PrepareDecodeTarget(Texture2D& texture, TextureFormat format, int32_t width, int32_t height, PixelImageView& view);
