// The 2D noise: zero on the lattice, mirrored about both axes, repeating every 256 cells, bounded and not flat.
#include "Runtime/Foundation/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PerlinNoise, LatticeMirrorAndPeriod)
{
    for (float lattice : {0.0f, 1.0f, 17.0f, 255.0f, 300.0f})
        EXPECT_EQ(PerlinNoise2D(lattice, 3.0f), 0.0f) << lattice;
    EXPECT_EQ(PerlinNoise2D(-3.7f, 2.2f), PerlinNoise2D(3.7f, 2.2f));
    EXPECT_EQ(PerlinNoise2D(3.7f, -2.2f), PerlinNoise2D(3.7f, 2.2f));
    EXPECT_EQ(PerlinNoise2D(3.25f, 1.5f), PerlinNoise2D(259.25f, 1.5f));
    EXPECT_NE(PerlinNoise2D(3.25f, 1.5f), PerlinNoise2D(4.25f, 1.5f));
}

TEST(PerlinNoise, BoundedContinuousAndNotFlat)
{
    float previous = PerlinNoise2D(0.0f, 0.5f), largest = 0.0f;
    for (int i = 1; i <= 2000; ++i) {
        float x = i * 0.01f;
        float value = PerlinNoise2D(x, 0.5f + x * 0.3f);
        EXPECT_LE(std::fabs(value), 1.0f) << x;
        EXPECT_LT(std::fabs(value - previous), 0.05f) << x;  // small steps give small changes
        largest = std::fmax(largest, std::fabs(value));
        previous = value;
    }
    EXPECT_GT(largest, 0.2f);
    // Out-of-range input never reads outside the table.
    EXPECT_TRUE(std::isfinite(PerlinNoise2D(3e9f, -7e12f)));
}
