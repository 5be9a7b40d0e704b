/*
 * Checks the gradient's key setters, its merged table and its two evaluators against hand-computed
 * values and each other. The tests set keys, read the stored bytes and 16-bit times back, then
 * turn the gradient into a table with Build. Random gradients have no hand-computed result, so
 * ReferenceChannel blends the same stored keys in floating point and the table must stay within a
 * tolerance of it.
 */
#include "Runtime/Foundation/Gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <random>
#include <vector>

namespace {
// Each argument must be 0..255: nothing is masked, so a larger value would spill into the next
// channel's byte. Packed(0, 0, 255, 51) gives 0x33FF0000.
uint32_t Packed(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Fills the table with 0xCD bytes first, so a word that BuildOptimizedGradient leaves alone is
// still 0xCDCDCDCD and can be told from a written zero.
OptimizedGradient Build(const Gradient& gradient)
{
    OptimizedGradient table;
    std::memset(&table, 0xCD, sizeof(table));
    gradient.BuildOptimizedGradient(table);
    return table;
}

// Float reference: channel c of the gradient at a 16-bit time, blended linearly over the first segment that
// ends at or after the (clamped) time. Tied keys at the end thus show the first of the tie.
float ReferenceChannel(const Gradient& gradient, bool alpha, int channel, uint32_t time)
{
    const int count = alpha ? gradient.m_NumAlphaKeys : gradient.m_NumColorKeys;
    const uint16_t* times = alpha ? gradient.m_AlphaTimes : gradient.m_ColorTimes;
    auto value = [&](int i) {
        const ColorRGBA32& key = gradient.m_Keys[i];
        return float(alpha ? key.a : channel == 0 ? key.r : channel == 1 ? key.g : key.b);
    };
    // Before the first key or after the last, the end key's value holds. The clamp also keeps the
    // unsigned time - times[i] from wrapping in the first segment.
    time = std::clamp<uint32_t>(time, times[0], times[count - 1]);
    for (int i = 0; i + 1 < count; ++i) {
        if (time <= times[i + 1]) {
            const float length = float(times[i + 1] - times[i]);
            // The length can be zero only when the first two keys tie, as a later segment is
            // reached only by times past its start. For such a tie s is 0, which gives the first
            // key's value and avoids dividing by zero.
            const float s = length == 0 ? 0.0f : float(time - times[i]) / length;
            return value(i) + (value(i + 1) - value(i)) * s;
        }
    }
    // With two or more keys the clamped time is at most the last key's, so the loop has returned
    // by now; this line serves a single key.
    return value(count - 1);
}
}  // namespace

TEST(Gradient, DefaultIsOpaqueWhiteFromZeroToOne)
{
    Gradient gradient;
    EXPECT_EQ(2, gradient.m_NumColorKeys);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);
    for (int i = 0; i < Gradient::kMaxKeys; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i < 2 ? 0xFFFFFFFFu : 0u, gradient.m_Keys[i].GetUInt32());
        EXPECT_EQ(i == 1 ? 65535 : 0, gradient.m_ColorTimes[i]);
        EXPECT_EQ(i == 1 ? 65535 : 0, gradient.m_AlphaTimes[i]);
    }

    const OptimizedGradient table = Build(gradient);
    EXPECT_EQ(2u, table.m_KeyCount);  // the colour and alpha keys at equal times merge
    EXPECT_EQ(0u, table.m_Times[0]);
    EXPECT_EQ(65535u, table.m_Times[1]);
    EXPECT_EQ(0xFFFFFFFFu, table.m_Colors[0]);
    EXPECT_EQ(0xFFFFFFFFu, table.m_Colors[1]);
    EXPECT_EQ(257u, table.m_RcpTimeDeltas[1]);  // 2^24 / 65535 + 1
    // Key 0 has no segment before it, so Build's fill must still be there.
    EXPECT_EQ(0xCDCDCDCDu, table.m_RcpTimeDeltas[0]);
}

TEST(Gradient, SettersQuantiseAndClampChannelsAndTimes)
{
    struct Case {
        float value;
        uint8_t channel;
        uint16_t time;
    };
    // Scaled values round to nearest: 0.5 x 255 + 0.5 = 128, and 0.25 x 65535 + 0.5 = 16384.25 is
    // stored as 16384. Out-of-range input goes to the nearer end and NaN to 0.
    const Case kCases[] = {{0.5f, 128, 32768}, {1.2f, 255, 65535},    {-0.3f, 0, 0},
                           {1.0f, 255, 65535}, {std::nanf(""), 0, 0}, {0.25f, 64, 16384}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        Gradient gradient;
        // Time 2 clamps to 65535, so the key under test must stay in slot 0 even for 1.2 and 1.0,
        // whose times end at 65535 as well.
        const GradientColorKey colors[2] = {{ColorRGBAf(c.value, c.value, c.value, 0.0f), c.value},
                                            {ColorRGBAf(0, 0, 0), 2.0f}};
        const GradientAlphaKey alphas[2] = {{c.value, c.value}, {0.0f, 2.0f}};
        gradient.SetKeys(colors, 2, alphas, 2);
        EXPECT_EQ(c.channel, gradient.m_Keys[0].r);
        EXPECT_EQ(c.channel, gradient.m_Keys[0].b);
        EXPECT_EQ(c.channel, gradient.m_Keys[0].a);  // from the alpha key, not the colour's alpha
        EXPECT_EQ(c.time, gradient.m_ColorTimes[0]);
        EXPECT_EQ(c.time, gradient.m_AlphaTimes[0]);
    }
}

TEST(Gradient, KeysAreSortedByTimeAndAlphaBytesStayInTheirSlots)
{
    Gradient gradient;
    const GradientAlphaKey alphas[2] = {{0.2f, 0.0f}, {0.6f, 1.0f}};
    // The alphas go in first so that sorting the colours afterwards could disturb them: blue at
    // 0.25 moves to slot 0, yet slot 0 must keep alpha 0.2 x 255 = 51.
    gradient.SetAlphaKeys(alphas, 2);
    const GradientColorKey colors[2] = {{ColorRGBAf(1, 0, 0), 0.75f}, {ColorRGBAf(0, 0, 1), 0.25f}};
    gradient.SetColorKeys(colors, 2);
    EXPECT_EQ(Packed(0, 0, 255, 51), gradient.m_Keys[0].GetUInt32());
    EXPECT_EQ(Packed(255, 0, 0, 153), gradient.m_Keys[1].GetUInt32());
    EXPECT_EQ(16384, gradient.m_ColorTimes[0]);
    EXPECT_EQ(49151, gradient.m_ColorTimes[1]);
    EXPECT_EQ(0, gradient.m_AlphaTimes[0]);
    EXPECT_EQ(65535, gradient.m_AlphaTimes[1]);

    // Eight alpha keys, mostly in reverse order, with ties: sorted by time, ties in the order given, each
    // alpha with its own time.
    const float kTimes[8] = {0.9f, 0.8f, 0.8f, 0.5f, 0.3f, 0.8f, 0.1f, 0.0f};
    std::vector<GradientAlphaKey> given;
    std::vector<std::pair<uint16_t, uint8_t>> expected;
    for (int i = 0; i < 8; ++i) {
        given.push_back({i / 7.0f, kTimes[i]});
        expected.push_back(
            {static_cast<uint16_t>(kTimes[i] * 65535.0f + 0.5f), static_cast<uint8_t>(i / 7.0f * 255.0f + 0.5f)});
    }
    // Compares times alone. The three keys at 0.8 land in slots 4 to 6 and must show alphas 36, 73
    // and 182, their order in the input.
    std::stable_sort(expected.begin(), expected.end(), [](auto& x, auto& y) { return x.first < y.first; });
    gradient.SetAlphaKeys(given.data(), 8);
    ASSERT_EQ(8, gradient.m_NumAlphaKeys);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].first, gradient.m_AlphaTimes[i]);
        EXPECT_EQ(expected[i].second, gradient.m_Keys[i].a);
    }
    EXPECT_EQ(16384, gradient.m_ColorTimes[0]);  // colour keys untouched
    EXPECT_EQ(255, gradient.m_Keys[0].b);
}

TEST(Gradient, FewerThanTwoKeysKeepADefaultSecondKeyAndMoreThanEightAreCut)
{
    Gradient gradient;
    const GradientColorKey one = {ColorRGBAf(0.2f, 0.4f, 0.6f), 0.5f};
    // The key's own time of 0.5 is not kept: a lone key is spread over the whole range, at times 0
    // and 65535.
    gradient.SetColorKeys(&one, 1);
    EXPECT_EQ(2, gradient.m_NumColorKeys);
    EXPECT_EQ(0, gradient.m_ColorTimes[0]);
    EXPECT_EQ(65535, gradient.m_ColorTimes[1]);
    EXPECT_EQ(Packed(51, 102, 153, 255), gradient.m_Keys[0].GetUInt32());
    EXPECT_EQ(Packed(51, 102, 153, 255), gradient.m_Keys[1].GetUInt32());

    const GradientAlphaKey noAlpha = {0.0f, 0.0f};
    // Written straight into the slot so that the copy can be seen: with no keys given, slot 1 must
    // take its alpha from slot 0.
    gradient.m_Keys[0].a = 10;
    gradient.SetAlphaKeys(&noAlpha, 0);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);
    EXPECT_EQ(10, gradient.m_Keys[1].a);
    // A null array counts as no keys, whatever the count says.
    gradient.SetAlphaKeys(nullptr, 5);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);

    std::vector<GradientColorKey> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({ColorRGBAf(i / 11.0f, 0, 0), i / 11.0f});
    gradient.SetColorKeys(many.data(), int(many.size()));
    EXPECT_EQ(8, gradient.m_NumColorKeys);
    // The first eight keys stay, so the last time is that of 7/11 (41704) and not the 65535 of the
    // twelfth key.
    EXPECT_EQ(static_cast<uint16_t>(7 / 11.0f * 65535.0f + 0.5f), gradient.m_ColorTimes[7]);
}

TEST(Gradient, OptimizedTableMergesKeysAndInterpolatesInFixedPoint)
{
    // Colour black -> (255, 128, 51) over 0..1; alpha 255 -> 0 -> 255 with a key at 0.5.
    Gradient gradient;
    const GradientColorKey colors[2] = {{ColorRGBAf(0, 0, 0), 0.0f}, {ColorRGBAf(1.0f, 0.5f, 0.2f), 1.0f}};
    const GradientAlphaKey alphas[3] = {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 3);
    const OptimizedGradient table = Build(gradient);
    // Five keys share three distinct times, so the table has three entries.
    ASSERT_EQ(3u, table.m_KeyCount);
    EXPECT_EQ(0u, table.m_Times[0]);
    EXPECT_EQ(32768u, table.m_Times[1]);
    EXPECT_EQ(65535u, table.m_Times[2]);
    EXPECT_EQ(Packed(0, 0, 0, 255), table.m_Colors[0]);
    // frac = ((32768 << 16) / 65535) >> 8 = 128: each channel (c x 128) >> 8; the alpha key is hit exactly.
    EXPECT_EQ(Packed(127, 64, 25, 0), table.m_Colors[1]);
    EXPECT_EQ(Packed(255, 128, 51, 255), table.m_Colors[2]);
    EXPECT_EQ(16777216u / 32768u + 1u, table.m_RcpTimeDeltas[1]);
    EXPECT_EQ(16777216u / 32767u + 1u, table.m_RcpTimeDeltas[2]);
}

TEST(Gradient, OptimizedTableOfRandomGradientsStaysWithinTwoStepsOfLinearBlending)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> keyCount(1, 8);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<GradientColorKey> colors(size_t(keyCount(random)));
        std::vector<GradientAlphaKey> alphas(size_t(keyCount(random)));
        // Every fourth round puts all colour keys at one time, 0.5, so that ties have to collapse
        // into a single entry.
        for (GradientColorKey& key : colors)
            key = {ColorRGBAf(unit(random), unit(random), unit(random)), round % 4 == 0 ? 0.5f : unit(random)};
        for (GradientAlphaKey& key : alphas)
            key = {unit(random), unit(random)};
        Gradient gradient;
        gradient.SetKeys(colors.data(), int(colors.size()), alphas.data(), int(alphas.size()));
        const OptimizedGradient table = Build(gradient);

        ASSERT_LE(table.m_KeyCount, 16u);
        ASSERT_GE(table.m_KeyCount, 2u);
        for (uint32_t k = 0; k < table.m_KeyCount; ++k) {
            if (k > 0) {
                // Has to end the test on failure: equal times would make the next check divide by
                // zero.
                ASSERT_LT(table.m_Times[k - 1], table.m_Times[k]);  // sorted, no duplicates
                EXPECT_EQ(16777216u / (table.m_Times[k] - table.m_Times[k - 1]) + 1, table.m_RcpTimeDeltas[k]);
            }
            const uint32_t word = table.m_Colors[k];
            for (int channel = 0; channel < 4; ++channel) {
                // Channels 0 to 2 follow the colour keys and channel 3 the alpha keys, though the
                // entry's time may come from either set.
                const float expected = ReferenceChannel(gradient, channel == 3, channel, table.m_Times[k]);
                const float actual = float((word >> (8 * channel)) & 0xFF);
                // An 8-bit fraction and truncating shifts: up to two steps below the exact blend.
                EXPECT_NEAR(expected, actual, 2.01f) << "key " << k << " channel " << channel;
            }
        }
        // Every key time of either set appears in the table.
        for (int i = 0; i < gradient.m_NumColorKeys + gradient.m_NumAlphaKeys; ++i) {
            const uint16_t time = i < gradient.m_NumColorKeys ? gradient.m_ColorTimes[i]
                                                              : gradient.m_AlphaTimes[i - gradient.m_NumColorKeys];
            bool found = false;
            for (uint32_t k = 0; k < table.m_KeyCount; ++k)
                found = found || table.m_Times[k] == time;
            EXPECT_TRUE(found) << time;
        }
    }
}

TEST(Gradient, DirectEvaluationMatchesTheTableAtItsKeysAndClampsTime)
{
    Gradient gradient;
    const GradientColorKey colors[2] = {{ColorRGBAf(0, 0, 0), 0.0f}, {ColorRGBAf(1.0f, 0.5f, 0.2f), 1.0f}};
    const GradientAlphaKey alphas[3] = {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 3);
    const OptimizedGradient table = Build(gradient);
    // 32768 / 65535 is the middle entry's time as a fraction of 1, so the direct result must equal
    // that entry.
    EXPECT_EQ(table.m_Colors[1], gradient.Evaluate(32768.0f / 65535.0f).GetUInt32());
    EXPECT_EQ(Packed(0, 0, 0, 255), gradient.Evaluate(-3.0f).GetUInt32());
    EXPECT_EQ(Packed(255, 128, 51, 255), gradient.Evaluate(7.0f).GetUInt32());
    // Between keys the fixed-point table and the keys agree within one step per channel.
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
        const uint32_t direct = gradient.Evaluate(t).GetUInt32();
        const uint32_t fixed = EvaluateOptimizedGradient(table, t);
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((direct >> shift) & 0xFF), int((fixed >> shift) & 0xFF), 1) << t << " byte " << shift / 8;
    }
    OptimizedGradient empty{};
    EXPECT_EQ(0xFFFFFFFFu, EvaluateOptimizedGradient(empty, 0.5f)) << "fewer than two keys: opaque white";
}
