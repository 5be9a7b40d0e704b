#pragma once
// What the camera effects with simple math must make of a frame, computed on the CPU from their formulas, apart
// from the shaders that compute the same on the GPU. Pixels are RGBA bytes, rows from the bottom; each result
// channel is the formula's value in floating point, clamped to 0..1 and rounded to the nearest byte; alpha is kept.
#include <cstdint>
#include <string>
#include <utility>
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

// A piecewise-linear curve: its keys (time, value) in rising time, the value held before the first and after
// the last.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    double At(double time) const;
};
// (curve_r(R), curve_g(G), curve_b(B)), each value clamped to 0..1: the colour curves at saturation 1.
Image Curves(const Image& frame, const Curve& red, const Curve& green, const Curve& blue);
// A 3D table of dim^3 colours (RGB, 0..1), element r + g dim + b dim^2.
struct Table3D {
    int dim = 0;
    std::vector<float> rgb;
};
// The identity table, and the channel rotation (r, g, b) -> (g, b, r).
Table3D IdentityTable(int dim);
Table3D RotationTable(int dim);
// The frame's colours through the table with trilinear filtering between texel centres.
Image Lookup(const Image& frame, const Table3D& table);

// PNG files through libpng; false (and the reason in error) when the file cannot be read or written.
bool ReadPng(const std::string& path, Image& image, std::string& error);
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace ImageEffectReference
