#pragma once
// What the camera effects with simple math must make of a frame, computed on the CPU from their formulas, apart
// from the shaders that compute the same on the GPU. Pixels are RGBA bytes, rows from the bottom; each result
// channel is the formula's value in floating point, clamped to 0..1 and rounded to the nearest byte; alpha is kept.
#include <cstdint>
#include <string>
#include <vector>

namespace ImageEffectReference {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// (0.393R + 0.769G + 0.189B, 0.349R + 0.686G + 0.168B, 0.272R + 0.534G + 0.131B).
Image Sepia(const Image& frame);
// The ramp's colour at Y + offset, Y = 0.299R + 0.587G + 0.114B; the ramp (width x 1) point-sampled, clamped.
Image Grayscale(const Image& frame, const Image& ramp, float rampOffset);
// (ramp(R).r, ramp(G).g, ramp(B).b), the ramp point-sampled.
Image ColorRamp(const Image& frame, const Image& ramp);
// v = 2 uv - 1 at the pixel's centre, colour x clamp(1 - intensity dot(v, v), 0, 1).
Image Vignette(const Image& frame, float intensity);

// PNG files through libpng; false (and the reason in error) when the file cannot be read or written.
bool ReadPng(const std::string& path, Image& image, std::string& error);
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace ImageEffectReference
