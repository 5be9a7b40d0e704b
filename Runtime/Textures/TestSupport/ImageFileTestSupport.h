#pragma once
// Small PNG and JPEG files made in the test with the libraries themselves, a plain reference JPEG decode, and a
// decode target over a buffer of the test's own.
#include "Runtime/Textures/ImageDecoding.h"

#include <cstdint>
#include <vector>

// A PNG as libpng writes it from rows given top first in the file's own packing (bits per sample, channels).
struct TestPNG {
    int width = 1;
    int height = 1;
    int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey-alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> palette;             // r, g, b per entry
    std::vector<uint8_t> paletteAlpha;        // tRNS of a palette image: one alpha per entry
    std::vector<uint16_t> transparentColour;  // tRNS of a grey (one value) or RGB (three) image
    double gamma = 0.0;                       // written as gAMA when above 0
    std::vector<uint8_t> rows;                // top row first, each ceil(width * bits per pixel / 8) bytes
};
std::vector<uint8_t> MakeTestPNG(const TestPNG& png);

// A JPEG of width x height RGB pixels given top row first.
std::vector<uint8_t> MakeTestJPEG(int width, int height, const std::vector<uint8_t>& rgbTopFirst, int quality = 90,
                                  bool progressive = false);
// The library's own decode to RGB, top row first; false when it fails. Truncated data ends as the library's
// memory source ends it.
bool DecodeTestJPEG(const std::vector<uint8_t>& jpeg, int& width, int& height, std::vector<uint8_t>& rgbTopFirst);

// A buffer sized on request; refuse makes it answer every request with an empty view.
class TestDecodeTarget : public ImageDecodeTarget {
public:
    PixelImageView Prepare(TextureFormat format, int32_t width, int32_t height) override;

    bool refuse = false;
    int prepareCalls = 0;
    TextureFormat format = TextureFormat(0);
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // bottom row first, rows packed
    const uint8_t* Pixel(int x, int y) const;
    int BytesPerPixel() const { return TextureFormatBytesPerPixel(format); }
};
