#pragma once
// The base map of a terrain's texture layers: every layer's texture, tiled over the terrain as its tile size
// and offset say, weighted by its blend-map channel and summed into one colour texture for far patches. The
// blend works on plain pixel arrays; the caller reads the textures' mips and writes the result. Any thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

namespace Vexil {

// One layer's pixels at the mip the base map samples, with its tiling.
struct SplatLayerPixels {
    const ColorRGBA32* pixels = nullptr;  // width x height, row by row; null samples white
    int width = 1;
    int height = 1;
    Vector2f tileSize = Vector2f(15, 15);
    Vector2f tileOffset = Vector2f(0, 0);
};

// The mip level at which a width x height texture tiled over the terrain gives about one texel per base-map
// texel: half the log2 of the texels per tile's share of the base map, clamped to the mips. A texture smaller
// than its share, or a tile size that is not positive, samples mip 0.
int ChooseSplatMipLevel(int width, int height, const Vector2f& terrainSize, const Vector2f& tileSize,
                        int baseMapResolution, int mipCount);

// The base map, resolution x resolution texels row by row: each texel the sum over the layers of the layer's
// texel times its weight / 255, channel by channel, rounded once and saturating at 255. weights holds layerCount
// bytes per blend-map texel (alphaResolution x alphaResolution texels). Without layers every texel is white.
// Linear: sRGB layers blended in linear space, each channel sqrt(sum of colour^2 x weight) (0..1), truncated.
void BlendSplatBaseMap(const std::vector<SplatLayerPixels>& layers, const UInt8* weights, int alphaResolution,
                       const Vector2f& terrainSize, int resolution, ColorRGBA32* out, bool linear = false);

}  // namespace Vexil
