#pragma once
// Reads a PNG file back with libpng for tests: its size and its pixels as RGBA bytes, top row first as stored.
#include <cstdint>
#include <string>
#include <vector>

struct DecodedPNG {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
    const uint8_t* Pixel(int x, int yFromTop) const { return rgba.data() + (size_t(yFromTop) * width + x) * 4; }
};

// False when the file is missing or is not a PNG.
bool DecodePNGFile(const std::string& path, DecodedPNG& out);
