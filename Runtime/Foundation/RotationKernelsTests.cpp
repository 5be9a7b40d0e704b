/*
 * Checks the rotation kernels against plain scalar sums, first on chosen edge cases and then on
 * 20000 random inputs each. The comparison kernel must give the same answer as PlainDiffers, and
 * the normalizing kernel the same bits as a division written out here. Fixed seeds repeat the same
 * inputs from run to run with the same library, so a failing index can be looked up again.
 */
#include "Runtime/Foundation/RotationKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace RotationKernelsTestsFile {

// A squared distance: it stands for a move of 1e-5.
constexpr float kEpsilonSquared = 1e-10f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The answers written out plainly, summed left to right as a caller would expect.
bool PlainDiffers(const Quaternionf& a, const Quaternionf& b, float epsilonSquared)
{
    // The order of the sums matters, since float addition rounds at each step and another grouping
    // could tip a value lying close to the limit.
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    const float sx = a.x + b.x, sy = a.y + b.y, sz = a.z + b.z, sw = a.w + b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw > epsilonSquared &&
           sx * sx + sy * sy + sz * sz + sw * sw > epsilonSquared;
}

// Stricter than comparing floats: 0.0f and -0.0f count as different.
bool SameBits(const Quaternionf& a, const Quaternionf& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST(RotationKernels, DiffersOnlyFromBothSignsOfARotation)
{
    const Quaternionf q = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    // Moving x by 5e-6 gives a squared distance of 2.5e-11, below 1e-10; 2e-5 gives 4e-10, above
    // it. A NaN spoils both sums, and comparing NaN is false, so it counts as no change.
    const struct {
        const char* name;
        Quaternionf value;
        bool differs;
    } cases[] = {
        {"the same", q, false},
        {"negated: the same rotation", Quaternionf(-q.x, -q.y, -q.z, -q.w), false},
        {"moved below the distance", Quaternionf(q.x + 5e-6f, q.y, q.z, q.w), false},
        {"moved above the distance", Quaternionf(q.x + 2e-5f, q.y, q.z, q.w), true},
        {"negated and moved above it", Quaternionf(-q.x, -q.y, -q.z + 1e-3f, -q.w), true},
        {"another rotation", Quaternionf::identity(), true},
        {"not a number", Quaternionf(kNaN, q.y, q.z, q.w), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RotationDiffers(q, c.value, kEpsilonSquared), c.differs) << c.name;
}

TEST(RotationKernels, DiffersAnswersAsThePlainSumsNearTheDistance)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Four nudges of up to 8e-6 give a squared distance of at most 2.56e-10 and about 8.5e-11 on
    // average, close to the limit of 1e-10.
    std::uniform_real_distribution<float> nudge(-8e-6f, 8e-6f);
    int changed = 0;
    for (int i = 0; i < 20000; ++i) {
        const Quaternionf a(unit(random), unit(random), unit(random), unit(random));
        // Odd rounds put b near a and test the difference; even rounds put it near -a and test the
        // sum.
        const float sign = (i & 1) ? 1.0f : -1.0f;
        const Quaternionf b(sign * a.x + nudge(random), sign * a.y + nudge(random), sign * a.z + nudge(random),
                            sign * a.w + nudge(random));
        const bool differs = RotationDiffers(a, b, kEpsilonSquared);
        ASSERT_EQ(differs, PlainDiffers(a, b, kEpsilonSquared)) << i;
        changed += differs;
    }
    // The nudges straddle the distance: both answers are taken.
    EXPECT_GT(changed, 1000);
    EXPECT_LT(changed, 19000);
}

TEST(RotationKernels, NormalizeRefusesWhatHasNoDirection)
{
    // The last row is finite, but its squares overflow, so the length comes out infinite. The NaN
    // row fails because no comparison with NaN is true.
    const struct {
        const char* name;
        float xyzw[4];
    } refused[] = {
        {"zero", {0.0f, 0.0f, 0.0f, 0.0f}},
        {"shorter than 1e-12", {1e-13f, 0.0f, 0.0f, 0.0f}},
        {"infinite", {kInfinity, 0.0f, 0.0f, 1.0f}},
        {"not a number", {0.0f, kNaN, 0.0f, 1.0f}},
        {"too long to measure", {3e38f, 3e38f, 0.0f, 0.0f}},
    };
    for (const auto& c : refused) {
        Quaternionf out(1.0f, 2.0f, 3.0f, 4.0f);
        EXPECT_FALSE(NormalizeRotation(c.xyzw, out)) << c.name;
        EXPECT_TRUE(SameBits(out, Quaternionf(1.0f, 2.0f, 3.0f, 4.0f))) << c.name << ": left untouched";
    }
}

TEST(RotationKernels, NormalizeGivesThePlainDivisionsBits)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // The exponent of a power of two, so lengths are scaled by 1/64 up to 64.
    std::uniform_real_distribution<float> scale(-6.0f, 6.0f);
    for (int i = 0; i < 20000; ++i) {
        const float s = std::exp2(scale(random));
        const float xyzw[4] = {s * unit(random), s * unit(random), s * unit(random), s * unit(random)};
        const float length = std::sqrt(xyzw[0] * xyzw[0] + xyzw[1] * xyzw[1] + xyzw[2] * xyzw[2] + xyzw[3] * xyzw[3]);
        // Each part is divided by the length; multiplying by a reciprocal would round twice and
        // could change the last bit.
        const Quaternionf plain(xyzw[0] / length, xyzw[1] / length, xyzw[2] / length, xyzw[3] / length);
        Quaternionf out;
        ASSERT_TRUE(NormalizeRotation(xyzw, out)) << i;
        ASSERT_TRUE(SameBits(out, plain)) << i;
    }
}

}  // namespace RotationKernelsTestsFile
