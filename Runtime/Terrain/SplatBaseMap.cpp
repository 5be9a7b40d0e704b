#include "Runtime/Terrain/SplatBaseMap.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

// A tile size the blend can divide by: a size that is not positive covers the whole terrain once.
float UsableTile(float tile, float terrain) { return std::isfinite(tile) && tile > 0.0f ? tile : terrain; }

// 16.16 fixed-point walk over one layer's pixels.
struct SplatWalk {
    const ColorRGBA32* pixels;
    SInt64 width, height;  // in 16.16
    SInt64 xStart, xStep;
    SInt64 y, yStep;
    int rowWidth;
};

SInt64 WrapFixed(SInt64 value, SInt64 size) { return ((value % size) + size) % size; }

// A coordinate within 0..size stepped by a step within 0..size, wrapped.
inline SInt64 StepFixed(SInt64 value, SInt64 step, SInt64 size)
{
    value += step;
    return value >= size ? value - size : value;
}

SInt64 ToFixed(double value)
{
    // Steps beyond any texture are as good as any other wrap: keep the conversion defined (not a number: 0).
    if (std::isnan(value))
        return 0;
    return SInt64(std::clamp(value, -9.0e15, 9.0e15));
}

// One texel of the linear blend; the walks' x coordinates step on.
ColorRGBA32 BlendTexelLinear(const std::vector<SplatWalk>& walks, SInt64* xs, const UInt8* weights, size_t count)
{
    float sum[4] = {0, 0, 0, 0};
    for (size_t s = 0; s < count; ++s) {
        const SplatWalk& walk = walks[s];
        const ColorRGBA32& c = walk.pixels[size_t((walk.y >> 16) * walk.rowWidth + (xs[s] >> 16))];
        const float weight = float(weights[s]) / 255.0f;
        const UInt8 channels[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k) {
            const float value = float(channels[k]) / 255.0f;
            sum[k] += value * value * weight;
        }
        xs[s] = StepFixed(xs[s], walk.xStep, walk.width);
    }
    auto channel = [](float total) { return UInt8(std::min(std::sqrt(total), 1.0f) * 255.0f); };
    return ColorRGBA32(channel(sum[0]), channel(sum[1]), channel(sum[2]), channel(sum[3]));
}

}  // namespace

int ChooseSplatMipLevel(int width, int height, const Vector2f& terrainSize, const Vector2f& tileSize,
                        int baseMapResolution, int mipCount)
{
    if (!(tileSize.x > 0.0f) || !(tileSize.y > 0.0f) || !(terrainSize.x > 0.0f) || !(terrainSize.y > 0.0f) ||
        mipCount <= 1 || baseMapResolution <= 0)
        return 0;
    const double repeatX = double(terrainSize.x) / double(tileSize.x);
    const double repeatZ = double(terrainSize.y) / double(tileSize.y);
    const double perTileX = std::max(1.0, std::floor(double(baseMapResolution) / repeatX));
    const double perTileZ = std::max(1.0, std::floor(double(baseMapResolution) / repeatZ));
    const double share = std::floor(double(width) * double(height) / (perTileX * perTileZ));
    if (!(share >= 1.0))
        return 0;
    const int level = int(0.5 * std::log2(share));
    return std::clamp(level, 0, mipCount - 1);
}

void BlendSplatBaseMap(const std::vector<SplatLayerPixels>& layers, const UInt8* weights, int alphaResolution,
                       const Vector2f& terrainSize, int resolution, ColorRGBA32* out, bool linear)
{
    if (resolution <= 0)
        return;
    const size_t texels = size_t(resolution) * size_t(resolution);
    if (layers.empty() || weights == nullptr || alphaResolution <= 0) {
        std::fill(out, out + texels, ColorRGBA32(255, 255, 255, 255));
        return;
    }
    static const ColorRGBA32 kWhite(255, 255, 255, 255);
    std::vector<SplatWalk> walks;
    for (const SplatLayerPixels& layer : layers) {
        SplatWalk walk;
        const bool usable = layer.pixels != nullptr && layer.width > 0 && layer.height > 0;
        walk.pixels = usable ? layer.pixels : &kWhite;
        const int w = usable ? layer.width : 1, h = usable ? layer.height : 1;
        walk.rowWidth = w;
        walk.width = SInt64(w) << 16;
        walk.height = SInt64(h) << 16;
        const double sx = std::max(double(terrainSize.x), 1e-6), sz = std::max(double(terrainSize.y), 1e-6);
        const double repeatX = sx / UsableTile(layer.tileSize.x, float(sx));
        const double repeatZ = sz / UsableTile(layer.tileSize.y, float(sz));
        // Whole turns of a step change nothing: each step is kept below the texture's size, so that one
        // subtraction wraps a coordinate.
        const SInt64 xStep = ToFixed(repeatX * w / resolution * 65536.0);
        const SInt64 yStep = ToFixed(repeatZ * h / resolution * 65536.0);
        walk.xStart = WrapFixed(ToFixed(repeatX * layer.tileOffset.x / sx * w * 65536.0) + xStep / 2, walk.width);
        walk.y = WrapFixed(ToFixed(repeatZ * layer.tileOffset.y / sz * h * 65536.0) + yStep / 2, walk.height);
        walk.xStep = WrapFixed(xStep, walk.width);
        walk.yStep = WrapFixed(yStep, walk.height);
        walks.push_back(walk);
    }
    const size_t layerCount = layers.size();
    const SInt64 alphaStep = (SInt64(alphaResolution) << 16) / resolution;
    SInt64 alphaY = 0;
    // The walks' x coordinates and each layer's current row, apart from the rest for the texel loop.
    std::vector<SInt64> xs(layerCount), xSteps(layerCount), widths(layerCount);
    std::vector<const ColorRGBA32*> rows(layerCount);
    for (size_t s = 0; s < layerCount; ++s) {
        xSteps[s] = walks[s].xStep;
        widths[s] = walks[s].width;
    }
    for (int row = 0; row < resolution; ++row, alphaY += alphaStep) {
        const SInt64 ay = std::min<SInt64>(alphaY >> 16, alphaResolution - 1);
        for (size_t s = 0; s < layerCount; ++s) {
            xs[s] = walks[s].xStart;
            rows[s] = walks[s].pixels + size_t((walks[s].y >> 16) * walks[s].rowWidth);
        }
        const UInt8* rowWeights = weights + size_t(ay) * size_t(alphaResolution) * layerCount;
        ColorRGBA32* rowOut = out + size_t(row) * size_t(resolution);
        SInt64 alphaX = 0;
        for (int column = 0; column < resolution; ++column, alphaX += alphaStep) {
            const SInt64 ax = std::min<SInt64>(alphaX >> 16, alphaResolution - 1);
            const UInt8* texelWeights = rowWeights + size_t(ax) * layerCount;
            if (linear) {
                rowOut[column] = BlendTexelLinear(walks, xs.data(), texelWeights, layerCount);
                continue;
            }
            UInt32 sum[4] = {0, 0, 0, 0};
            for (size_t s = 0; s < layerCount; ++s) {
                const ColorRGBA32& c = rows[s][size_t(xs[s] >> 16)];
                const UInt32 weight = texelWeights[s];
                sum[0] += UInt32(c.r) * weight;
                sum[1] += UInt32(c.g) * weight;
                sum[2] += UInt32(c.b) * weight;
                sum[3] += UInt32(c.a) * weight;
                xs[s] = StepFixed(xs[s], xSteps[s], widths[s]);
            }
            // One rounding of the whole sum per channel, which saturates on its own: weights summing past 255
            // never carry into the next channel.
            auto channel = [](UInt32 total) { return UInt8(std::min<UInt32>((total + 127) / 255, 255)); };
            rowOut[column] = ColorRGBA32(channel(sum[0]), channel(sum[1]), channel(sum[2]), channel(sum[3]));
        }
        for (SplatWalk& walk : walks)
            walk.y = StepFixed(walk.y, walk.yStep, walk.height);
    }
}

}  // namespace Vexil
