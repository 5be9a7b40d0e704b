// The ease functions: their ends, the steps in double against float32 references, the overshooting and punch
// shapes, the bounce thresholds, and the lookup's fallback.
#include "Packages/Tween/ChainedTweens/GlideEase.h"
#include "Packages/Tween/ChainedTweens/GlideProperties.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Packages;

// These tests call the ease functions as plain (t, b, c, d) calls, either directly or through the
// pointer that the lookup returns, and compare the result with hand-written values. They share no
// state and need no engine, so they may run in any order. Where a formula's exact rounding matters
// they compare for equality, and elsewhere they allow a small tolerance.
TEST(GlideEase, EveryFunctionButPunchRunsFromStartToEnd)
{
    // The enumeration runs from Linear = 0 to BounceInOut = 31, so a new enumerator needs this
    // bound raised or it goes untested.
    for (int32_t type = 0; type < 32; ++type) {
        // Punch ignores b and returns to 0, so with b = 3 and c = 5 it would meet neither the 3
        // nor the 8 expected below.
        if (type == int32_t(GlideEaseType::Punch))
            continue;
        GlideEaseFunction ease = GlideTweenUtils::easeFunctionForType(GlideEaseType(type));
        // With b = 3, c = 5 and d = 2, t = 0 must give 3 and t = 2 must give 3 + 5 = 8.
        EXPECT_NEAR(ease(0.0f, 3.0f, 5.0f, 2.0f), 3.0f, 1e-5f) << type;
        EXPECT_NEAR(ease(2.0f, 3.0f, 5.0f, 2.0f), 8.0f, 1e-5f) << type;
    }
    // The exponential and elastic forms hit their ends exactly through their special cases.
    EXPECT_EQ(GlideEaseExponential::EaseOut(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
    EXPECT_EQ(GlideEaseElastic::EaseInOut(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
    EXPECT_EQ(GlideEaseElastic::EaseIn(0.0f, 3.0f, 5.0f, 2.0f), 3.0f);
}

TEST(GlideEase, TheStepsInDoubleMatchTheirFloat32References)
{
    // With d = 1.5 the half point is 0.75, so 0.83 takes the second half of EaseInOut and the
    // other three times take the first.
    for (float t : {0.1f, 0.37f, 0.5f, 0.83f}) {
        float u = t / 1.5f;
        // The cosine is taken in double and narrowed before the multiplication. Float sums depend
        // on grouping, so an algebraically equal rewrite can fail this exact comparison.
        EXPECT_EQ(GlideEaseSinusoidal::EaseIn(t, 1.0f, 2.0f, 1.5f),
                  2.0f - 2.0f * float(std::cos(double(u) * (3.141592653589793 / 2.0))) + 1.0f);
        EXPECT_EQ(GlideEaseSinusoidal::EaseOut(t, 1.0f, 2.0f, 1.5f),
                  2.0f * float(std::sin(double(u) * (3.141592653589793 / 2.0))) + 1.0f);
        EXPECT_EQ(GlideEaseExponential::EaseIn(t, 1.0f, 2.0f, 1.5f),
                  2.0f * float(std::pow(2.0, double(10.0f * (u - 1.0f)))) + 1.0f);
        // The exponent is -10 * t / 1.5 from left to right, not -10 * u, because the two can round
        // differently. The subtraction from 1 stays in double.
        EXPECT_EQ(GlideEaseExponential::EaseOut(t, 1.0f, 2.0f, 1.5f),
                  2.0f * float(1.0 - std::pow(2.0, double(-10.0f * t / 1.5f))) + 1.0f);
        // Single precision throughout.
        EXPECT_EQ(GlideEaseQuadratic::EaseInOut(t, 1.0f, 2.0f, 1.5f),
                  t / 0.75f < 1.0f ? 1.0f * (t / 0.75f) * (t / 0.75f) + 1.0f
                                   : -1.0f * ((t / 0.75f - 1.0f) * (t / 0.75f - 3.0f) - 1.0f) + 1.0f);
    }
}

TEST(GlideEase, BackDipsAndOvershootsPunchSwingsAndReturns)
{
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        lowest = std::fmin(lowest, GlideEaseBack::EaseIn(float(i) / 100.0f, 0.0f, 1.0f, 1.0f));
        highest = std::fmax(highest, GlideEaseBack::EaseOut(float(i) / 100.0f, 0.0f, 1.0f, 1.0f));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
    EXPECT_NEAR(highest, 1.1f, 0.005f);

    // The start value 7 proves that b is left out: had it been added, both ends would give 7.
    EXPECT_EQ(GlideEaseElastic::Punch(0.0f, 7.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(GlideEaseElastic::Punch(1.0f, 7.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_NEAR(GlideEaseElastic::Punch(0.075f, 7.0f, 1.0f, 1.0f), 0.59f, 0.01f);
    EXPECT_NEAR(GlideEaseElastic::Punch(0.06f, 0.0f, 1.0f, 1.0f), 0.63f, 0.01f);
}

TEST(GlideEase, BounceComparesTheFloatParameterInDouble)
{
    // The float nearest 1/2.75 lies above the double threshold: the second branch.
    float u = 1.0f / 2.75f;
    ASSERT_GT(double(u), 1.0 / 2.75);
    // Here w is about -0.1818, so the second branch gives 0.25 + 0.75 = 1. The first branch also
    // gives about 1 at this point, so a tolerance could not tell which one ran.
    float w = u - 0.54545456f;
    EXPECT_EQ(GlideEaseBounce::EaseOut(u, 0.0f, 1.0f, 1.0f), 1.0f * (7.5625f * w * w + 0.75f));
    EXPECT_EQ(GlideEaseBounce::EaseOut(0.2f, 0.0f, 1.0f, 1.0f), 7.5625f * 0.2f * 0.2f);
    EXPECT_EQ(GlideEaseBounce::EaseIn(0.3f, 0.0f, 1.0f, 1.0f), 1.0f - GlideEaseBounce::EaseOut(0.7f, 0.0f, 1.0f, 1.0f));
}

TEST(GlideEase, TheLookupFallsBackToLinearOutsideTheEnumeration)
{
    // 32 is one past the last enumerator and -1 one before the first, which covers both sides of
    // the range.
    EXPECT_EQ(GlideTweenUtils::easeFunctionForType(GlideEaseType(32)), &GlideEaseLinear::EaseNone);
    EXPECT_EQ(GlideTweenUtils::easeFunctionForType(GlideEaseType(-1)), &GlideEaseLinear::EaseNone);
    EXPECT_EQ(GlideTweenUtils::easeFunctionForType(GlideEaseType::BounceInOut), &GlideEaseBounce::EaseInOut);
    EXPECT_EQ(GlideTweenUtils::easeFunctionForType(GlideEaseType::Punch), &GlideEaseElastic::Punch);
}
