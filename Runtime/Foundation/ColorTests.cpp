#include "Runtime/Foundation/Color.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ColorRGBAf, ToColorRGBA32ClampsEachChannelAndRoundsHalfUp)
{
    struct Case {
        ColorRGBAf color;
        ColorRGBA32 bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case kCases[] = {
        {ColorRGBAf(2, -1, 0.5f, 1), ColorRGBA32(255, 0, 128, 255)},
        {ColorRGBAf(0.001f, 0.998f, 1.0f / 255.0f, 0), ColorRGBA32(0, 254, 1, 0)},
        {ColorRGBAf(nan, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0.25f),
         ColorRGBA32(0, 255, 0, 64)},
    };
    for (const Case& c : kCases) {
        const ColorRGBA32 bytes = c.color.ToColorRGBA32();
        EXPECT_EQ(bytes.GetUInt32(), c.bytes.GetUInt32()) << c.color.r << " " << c.color.g << " " << c.color.b;
    }
}
