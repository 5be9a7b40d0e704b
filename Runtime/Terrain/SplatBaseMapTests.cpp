// The base map's blend of the texture layers: the sampled mip, the weighted sum, and what damaged inputs give.
#include "Runtime/Terrain/SplatBaseMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Vexil::BlendSplatBaseMap;
using Vexil::ChooseSplatMipLevel;
using Vexil::SplatLayerPixels;

TEST(SplatBaseMapTest, TheMipGivesAboutOneTexelPerBaseMapTexelAndDamagedTilingsSampleMipZero)
{
    struct Case {
        int width, height;
        Vector2f tile;
        int mips;
        int level;
    };
    const Vector2f terrain(1500, 1500);
    for (const Case& c : {
             Case{1024, 1024, Vector2f(15, 15), 11, 7},      // 100 tiles over a 512 map: int(0.5 log2(41943))
             Case{1024, 1024, Vector2f(1500, 1500), 11, 1},  // one tile: 4 texels per base-map texel
             Case{1024, 1024, Vector2f(15, 15), 4, 3},       // clamped to the mips there are
             Case{1, 1, Vector2f(15, 15), 1, 0},             // smaller than its share: log2 of 0 would be -infinity
             Case{1024, 1024, Vector2f(0, 15), 11, 0},       // tile size 0: infinitely many tiles
             Case{1024, 1024, Vector2f(15, -2), 11, 0},
             Case{1024, 1024, Vector2f(std::numeric_limits<float>::quiet_NaN(), 15), 11, 0},
         })
        EXPECT_EQ(ChooseSplatMipLevel(c.width, c.height, terrain, c.tile, 512, c.mips), c.level)
            << c.width << " tile " << c.tile.x << "," << c.tile.y;
}

TEST(SplatBaseMapTest, FlatLayersBlendToTheirWeightedSumAndNoLayersGiveWhite)
{
    const ColorRGBA32 colours[4] = {ColorRGBA32(200, 0, 0, 255), ColorRGBA32(0, 180, 0, 255),
                                    ColorRGBA32(0, 0, 160, 255), ColorRGBA32(100, 100, 100, 255)};
    std::vector<SplatLayerPixels> layers(4);
    std::vector<ColorRGBA32> textures[4];
    for (int s = 0; s < 4; ++s) {
        textures[s].assign(16 * 16, colours[s]);
        layers[size_t(s)].pixels = textures[s].data();
        layers[size_t(s)].width = layers[size_t(s)].height = 16;
    }
    const int alpha = 8;
    std::vector<UInt8> weights(size_t(alpha * alpha) * 4);
    const UInt8 known[4] = {64, 32, 128, 31};
    for (int p = 0; p < alpha * alpha; ++p)
        for (int s = 0; s < 4; ++s)
            weights[size_t(p) * 4 + size_t(s)] = known[s];
    std::vector<ColorRGBA32> map(32 * 32);
    BlendSplatBaseMap(layers, weights.data(), alpha, Vector2f(100, 100), 32, map.data());
    for (int channel = 0; channel < 4; ++channel) {
        double expected = 0;
        for (int s = 0; s < 4; ++s)
            expected += double((&colours[s].r)[channel]) * known[s] / 255.0;
        for (const ColorRGBA32& texel : map)
            EXPECT_NEAR(double((&texel.r)[channel]), expected, 1.0 + 1e-9) << channel;
    }
    BlendSplatBaseMap({}, nullptr, alpha, Vector2f(100, 100), 32, map.data());
    for (const ColorRGBA32& texel : map)
        EXPECT_EQ(texel, ColorRGBA32(255, 255, 255, 255));
}

// Weights summing past 255 saturate each channel on its own (no carry into the next), and a 1 x 1 layer with a
// zero tile size blends without undefined arithmetic (run under UBSan in CI).
TEST(SplatBaseMapTest, OverfullWeightsSaturateEachChannelAndDegenerateLayersStayDefined)
{
    const ColorRGBA32 full(255, 255, 10, 0);
    std::vector<SplatLayerPixels> layers(2);
    layers[0].pixels = &full;
    layers[0].tileSize = Vector2f(0, 0);
    layers[1].pixels = &full;
    layers[1].tileSize = Vector2f(std::numeric_limits<float>::infinity(), 1e-30f);
    const std::vector<UInt8> weights = {150, 150};  // one blend texel, 300 in all
    std::vector<ColorRGBA32> map(4 * 4);
    BlendSplatBaseMap(layers, weights.data(), 1, Vector2f(50, 50), 4, map.data());
    for (const ColorRGBA32& texel : map) {
        EXPECT_EQ(texel.r, 255);
        EXPECT_EQ(texel.g, 255);
        EXPECT_EQ(texel.b, (10 * 300 + 127) / 255);
        EXPECT_EQ(texel.a, 0);
    }
    // A damaged asset's size or offsets that are not numbers walk nowhere rather than into undefined casts.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    layers[0].tileOffset = Vector2f(nan, 1);
    for (const Vector2f& terrain : {Vector2f(nan, 50), Vector2f(50, std::numeric_limits<float>::infinity())}) {
        BlendSplatBaseMap(layers, weights.data(), 1, terrain, 4, map.data());
        EXPECT_EQ(map[5].r, 255);
    }
}

}  // namespace
