// The animated values: which curves take the two-segment and the general polynomial forms, what those forms and
// their integrals evaluate to, the per-particle random rule's ends, the value ranges bounds use, and the packed
// colour arithmetic with the gradient's direct and fixed-point evaluation agreeing.
#include "Runtime/Particles/ParticleCurves.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

AnimationCurve CurveOf(std::vector<std::pair<float, float>> keys)
{
    AnimationCurve curve;
    std::vector<Keyframe> frames;
    for (auto [time, value] : keys)
        frames.emplace_back(time, value);
    curve.Assign(frames.data(), frames.data() + frames.size());
    return curve;
}

TEST(MinMaxCurve, FreshCurveIsOneAndNotYetOptimized)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.isOptimized);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, 0.5f), 1.0f);
    curve.minMaxState = kMinMaxCurve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, 0.5f), 1.0f);
    EXPECT_TRUE(curve.BuildCurves());
    curve.isOptimized = true;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7f, 0.0f), 1.0f);
}

TEST(MinMaxCurve, StatesPickTheirSides)
{
    MinMaxCurve curve;
    curve.scalar = 2.0f;
    curve.maxCurve = CurveOf({{0.0f, 4.0f}, {1.0f, 4.0f}});
    curve.minCurve = CurveOf({{0.0f, 1.0f}, {1.0f, 1.0f}});
    curve.minMaxState = kMinMaxTwoScalars;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 1.0f), 8.0f);
    curve.minMaxState = kMinMaxTwoCurves;
    curve.isOptimized = curve.BuildCurves();
    ASSERT_TRUE(curve.isOptimized);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.5f), 5.0f);
    const std::pair<float, float> range = curve.GetScalarRange();
    EXPECT_FLOAT_EQ(range.first, 2.0f);
    EXPECT_FLOAT_EQ(range.second, 8.0f);
}

TEST(TwoSegmentCurve, QualifiesByKeyCountAndEnds)
{
    struct Case {
        std::vector<std::pair<float, float>> keys;
        bool fits;
    };
    const Case cases[] = {
        {{}, true},
        {{{0.5f, 3.0f}}, true},
        {{{0.0f, 0.0f}, {1.0f, 1.0f}}, true},
        {{{0.00005f, 0.0f}, {0.5f, 2.0f}, {0.99995f, 1.0f}}, true},
        {{{0.1f, 0.0f}, {1.0f, 1.0f}}, false},
        {{{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}}, false},
    };
    for (const Case& c : cases) {
        TwoSegmentCurve curve;
        curve.segments[0][3] = 42.0f;
        EXPECT_EQ(curve.Build(CurveOf(c.keys), 1.0f), c.fits) << c.keys.size() << " keys";
        if (!c.fits) {
            EXPECT_EQ(curve.segments[0][3], 42.0f) << "a failed build leaves the curve";
        }
    }
}

TEST(TwoSegmentCurve, SplitsAtTheMiddleKeyAndScales)
{
    TwoSegmentCurve two;
    ASSERT_TRUE(two.Build(CurveOf({{0.0f, 0.0f}, {1.0f, 1.0f}}), 2.0f));
    EXPECT_EQ(two.splitTime, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(two.segments[1][i], two.segments[0][i]);
    EXPECT_FLOAT_EQ(two.Evaluate(1.0f), 2.0f);

    TwoSegmentCurve three;
    ASSERT_TRUE(three.Build(CurveOf({{0.0f, 0.0f}, {0.25f, 1.0f}, {1.0f, 3.0f}}), 1.0f));
    EXPECT_EQ(three.splitTime, 0.25f);
    EXPECT_FLOAT_EQ(three.Evaluate(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(three.Evaluate(1.0f), 3.0f);
}

TEST(TwoSegmentCurve, IntegralsOfAConstant)
{
    TwoSegmentCurve single;
    ASSERT_TRUE(single.Build(CurveOf({{0.0f, 2.0f}, {1.0f, 2.0f}}), 1.0f));
    TwoSegmentCurve twice = single;
    single.Integrate();
    EXPECT_FLOAT_EQ(single.EvaluateIntegral(0.5f), 1.0f);  // 2t
    twice.DoubleIntegrate();
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(0.5f), 0.25f);  // t^2
}

TEST(PolynomialCurve, SegmentsAndFit)
{
    PolynomialCurve curve;
    const AnimationCurve inner = CurveOf({{0.2f, 1.0f}, {0.7f, 3.0f}});
    ASSERT_TRUE(PolynomialCurve::IsRepresentable(inner));
    curve.Build(inner, 1.0f);
    EXPECT_EQ(curve.segmentCount, 3);
    EXPECT_FLOAT_EQ(curve.segmentEnd[0], 0.2f);
    EXPECT_FLOAT_EQ(curve.segmentEnd[1], 0.7f);
    EXPECT_FLOAT_EQ(curve.segmentEnd[2], 1.01f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.9f), 3.0f);

    std::vector<std::pair<float, float>> nine, late;
    for (int i = 0; i < 9; ++i) {
        nine.emplace_back(float(i) / 8.0f, float(i));
        late.emplace_back(0.1f + float(i) * 0.1f, float(i));
    }
    EXPECT_TRUE(PolynomialCurve::IsRepresentable(CurveOf(nine)));
    EXPECT_FALSE(PolynomialCurve::IsRepresentable(CurveOf(late)));
}

TEST(PolynomialCurve, IntegralsAcrossSegments)
{
    PolynomialCurve curve;
    curve.Build(CurveOf({{0.5f, 2.0f}}), 1.0f);  // one key: constant 2
    PolynomialCurve twice = curve;
    curve.Integrate();
    EXPECT_FLOAT_EQ(curve.EvaluateIntegral(0.75f), 1.5f);
    twice.DoubleIntegrate();
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(0.5f), 0.25f);

    PolynomialCurve steps;
    steps.Build(CurveOf({{0.5f, 2.0f}, {1.0f, 2.0f}}), 1.0f);  // constant to 0.5, then flat Hermite
    steps.Integrate();
    EXPECT_FLOAT_EQ(steps.EvaluateIntegral(1.0f), 2.0f);
    EXPECT_EQ(steps.EvaluateIntegral(5.0f), 1.0f) << "beyond every end";
}

TEST(ParticleRandom, FloatsReachBothEnds)
{
    EXPECT_EQ(float(0u) * std::bit_cast<float>(0x34000001u), 0.0f);
    EXPECT_EQ(float(0x7FFFFFu) * std::bit_cast<float>(0x34000001u), 1.0f);
    ParticleRandom a(10, kParticleSaltStartSpeed), b(10, kParticleSaltStartSpeed), c(11, kParticleSaltStartSpeed);
    const uint32_t first = a.Next();
    EXPECT_EQ(first, b.Next());
    EXPECT_NE(first, c.Next());
}

TEST(CurveValueRange, FindsTheBumpInsideASegment)
{
    AnimationCurve curve;
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)};
    keys[0].outSlope = 4.0f;
    keys[1].inSlope = -4.0f;
    curve.Assign(keys, keys + 2);
    const std::pair<float, float> range = GetCurveValueRange(curve);
    EXPECT_FLOAT_EQ(range.first, 0.0f);
    EXPECT_FLOAT_EQ(range.second, 1.0f);  // 4x - 4x^2 peaks at 0.5
    EXPECT_GT(GetCurveValueRange(AnimationCurve()).first, GetCurveValueRange(AnimationCurve()).second);
}

TEST(PackedColor, LerpAndModulate)
{
    const uint32_t a = ColorRGBA32(10, 20, 30, 40).GetUInt32();
    const uint32_t b = ColorRGBA32(250, 240, 230, 220).GetUInt32();
    EXPECT_EQ(LerpPackedColor(a, b, 0), a);
    ColorRGBA32 nearly;
    nearly.SetUInt32(LerpPackedColor(a, b, 255));
    EXPECT_EQ(nearly.r, 249);  // 255 of 256 of the way
    EXPECT_EQ(nearly.a, 219);
    EXPECT_EQ(ModulatePackedColor(a, 0xFFFFFFFFu), a);
    EXPECT_EQ(ModulatePackedColor(a, 0u), 0u);
}

TEST(MinMaxGradient, DirectAndFixedPointAgree)
{
    MinMaxGradient gradient;
    const GradientColorKey colors[2] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    gradient.maxGradient.SetKeys(colors, 2, alphas, 2);
    gradient.minMaxState = kMinMaxSingleGradient;
    PreparedGradients prepared;
    gradient.PrepareGradients(prepared);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const ColorRGBA32 direct = gradient.Evaluate(t, 0);
        ColorRGBA32 fixed;
        fixed.SetUInt32(gradient.EvaluatePrepared(prepared, t, 0));
        EXPECT_NEAR(direct.r, fixed.r, 1) << t;
        EXPECT_NEAR(direct.b, fixed.b, 1) << t;
        EXPECT_NEAR(direct.a, fixed.a, 1) << t;
    }
    EXPECT_EQ(gradient.Evaluate(0.0f, 0).r, 255);
    EXPECT_EQ(gradient.Evaluate(1.0f, 0).b, 255);

    gradient.minMaxState = kMinMaxTwoColors;
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    EXPECT_EQ(gradient.Evaluate(0.5f, 0).GetUInt32(), 0u) << "q 0 is the min colour exactly";
}

}  // namespace
