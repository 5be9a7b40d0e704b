/*
 * Pins the random generator to exact outputs and range limits, then checks float-to-half
 * conversion for single values, arrays and several threads at once. Where a draw must hit an exact
 * value, the test sets the four state words by hand instead of searching for a seed. The
 * conversion tests compare bit patterns, which tells apart signed zeros and infinities that a
 * float comparison could blur.
 */
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/HalfFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

TEST(GlobalRandom, SeedFromTimeZero)
{
    GlobalRandom random;
    random.Seed(0);
    EXPECT_EQ(random.x, 0u);
    EXPECT_EQ(random.y, 1u);
    EXPECT_EQ(random.z, 1812433254u);
    EXPECT_EQ(random.w, 1900727103u);
    // The closed forms of the seeding recurrence.
    random.Seed(12345);
    // With m = 1812433253, unrolling gives z = seed m^2 + m + 1 and w = seed m^3 + m^2 + m + 1,
    // modulo 2^32. The constant 1900727103 is thus 88293849 + 1812433253 + 1.
    EXPECT_EQ(random.y, 12345u * 1812433253u + 1u);
    EXPECT_EQ(random.z, 12345u * 88293849u + 1812433254u);
    EXPECT_EQ(random.w, 12345u * 1790253981u + 1900727103u);
}

TEST(GlobalRandom, NextIsXorshift128)
{
    // The reference generator's first outputs from its published default state.
    GlobalRandom random = {123456789u, 362436069u, 521288629u, 88675123u};
    EXPECT_EQ(random.Next(), 3701687786u);
    EXPECT_EQ(random.Next(), 458299110u);
    EXPECT_EQ(random.Next(), 2500872618u);
    EXPECT_EQ(random.Next(), 3633119408u);
}

TEST(GlobalRandom, ProcessStateIsSeededAndDraws)
{
    GlobalRandom* random = GetGlobalRandom();
    ASSERT_NE(random, nullptr);
    EXPECT_FALSE(random->x == 0 && random->y == 0 && random->z == 0 && random->w == 0);
    uint32_t first = random->Next();
    EXPECT_NE(first, random->Next());
}

TEST(GlobalRandom, Float01ReachesBothEnds)
{
    // x = 0 makes the step w ^ (w >> 19); w = 0x7FFFF0 then yields 0x7FFFFF, the largest masked value.
    GlobalRandom top = {0, 5, 6, 0x7FFFF0u};
    // Here 0x7FFFF0 >> 19 is 0xF, which fills the low four bits. The product with the scale is 1 -
    // 2^-46, which rounds to exactly 1.
    EXPECT_EQ(top.NextFloat01(), 1.0f);
    GlobalRandom bottom = {0, 5, 6, 0};
    EXPECT_EQ(bottom.NextFloat01(), 0.0f);
    GlobalRandom random;
    random.Seed(99);
    for (int i = 0; i < 1000; ++i) {
        float f = random.NextFloat01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(GlobalRandom, Ranges)
{
    GlobalRandom random;
    random.Seed(7);
    GlobalRandom before = random;
    EXPECT_EQ(RandomRange(random, 5, 5), 5);
    EXPECT_EQ(std::memcmp(&random, &before, sizeof random), 0);  // equal bounds draw nothing

    // The remainder by a width of 1 is 0 whatever the draw.
    EXPECT_EQ(RandomRange(random, 0, 1), 0);
    EXPECT_NE(std::memcmp(&random, &before, sizeof random), 0);  // but a one-wide range still draws

    for (int i = 0; i < 200; ++i) {
        // The width is 7, so the results run from -3 to 3.
        int up = RandomRange(random, -3, 4);
        ASSERT_GE(up, -3);
        ASSERT_LT(up, 4);
        // The same width counted downwards gives 4 to -2.
        int down = RandomRange(random, 4, -3);  // counts down from min, never reaching max
        ASSERT_LE(down, 4);
        ASSERT_GT(down, -3);
    }
    // The float range weights min by f: f = 1 gives min and f = 0 gives max.
    GlobalRandom top = {0, 5, 6, 0x7FFFF0u};
    EXPECT_EQ(RandomRange(top, 2.0f, 8.0f), 2.0f);
    GlobalRandom bottom = {0, 5, 6, 0};
    EXPECT_EQ(RandomRange(bottom, 2.0f, 8.0f), 8.0f);
}

namespace {
uint16_t Half(float value)
{
    uint16_t out;
    FloatToHalf(GetHalfFloatTables(), &value, &out);
    return out;
}
}  // namespace

TEST(HalfFloat, Conversions)
{
    struct Case {
        float value;
        uint16_t half;
    };
    // The rows cover the edges of the half format: 65504 is the largest finite value, 2^-14 the
    // smallest normal and 2^-24 the smallest subnormal. Larger magnitudes become infinity and
    // smaller ones zero, with the sign kept. 1 + 2^-10 is one step above 1, while 1 + 2^-11 is
    // half a step and is dropped.
    const Case kCases[] = {
        {65504.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -25), 0x0000},
        {-0.0f, 0x8000},
        {0.0f, 0x0000},
        {std::ldexp(1.0f, -14), 0x0400},
        {std::ldexp(1.0f, -15), 0x0200},
        {1.0009765625f, 0x3C01},
        {1.00048828125f, 0x3C00},  // truncated
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {1e30f, 0x7C00},
        {-1e-30f, 0x8000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Half(c.value), c.half);
    }
}

TEST(HalfFloat, NaNKeepsOnlyTheTopMantissaBits)
{
    // Mantissa bit 22 moves down 13 places to bit 9, so 0x7C00 + 0x200 gives 0x7E00 and the value
    // stays a NaN.
    EXPECT_EQ(Half(std::bit_cast<float>(0x7FC00000u)), 0x7E00);
    // A payload only in the low 13 bits is lost: the result is an infinity.
    EXPECT_EQ(Half(std::bit_cast<float>(0x7F800001u)), 0x7C00);
}

TEST(HalfFloat, ArrayConversionAndUnbuiltTables)
{
    HalfFloatTables* unbuilt = new HalfFloatTables{};
    const float in[3] = {1.0f, -2.0f, 65504.0f};
    uint16_t out[3] = {};
    FloatsToHalf(*unbuilt, 3, in, out);  // falls back to the built tables
    EXPECT_EQ(out[0], 0x3C00);
    EXPECT_EQ(out[1], 0xC000);
    EXPECT_EQ(out[2], 0x7BFF);
    // The fallback must leave the caller's own tables unbuilt.
    EXPECT_EQ(unbuilt->built, 0);

    BuildHalfFloatTables(*unbuilt);
    EXPECT_EQ(unbuilt->built, 1);
    // A byte comparison, so a second build has to reproduce the shared tables exactly.
    EXPECT_EQ(std::memcmp(unbuilt, &GetHalfFloatTables(), sizeof(HalfFloatTables)), 0);
    delete unbuilt;
}

TEST(HalfFloat, ConcurrentFirstConversionsAgree)
{
    std::vector<float> values(1024);
    // Multipliers from -512 to 511 with exponents from -20 to 19 give both signs, zero, subnormal
    // halves and overflow to infinity.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = std::ldexp(static_cast<float>(i) - 512.0f, static_cast<int>(i % 40) - 20);
    std::vector<uint16_t> expected(values.size());
    FloatsToHalf(GetHalfFloatTables(), values.size(), values.data(), expected.data());
    std::vector<std::vector<uint16_t>> results(6, std::vector<uint16_t>(values.size()));
    std::vector<std::thread> threads;
    // The results vector has its final size before any thread starts, so the captured references
    // stay valid; each thread writes only its own element and shares the inputs read-only.
    for (auto& result : results)
        threads.emplace_back([&values, &result] {
            // Local unbuilt tables send each thread's conversions through the shared fallback.
            HalfFloatTables unbuilt{};
            for (int repeat = 0; repeat < 20; ++repeat)
                FloatsToHalf(unbuilt, values.size(), values.data(), result.data());
        });
    // All writers must finish before the results are read.
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}
