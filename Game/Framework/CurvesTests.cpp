// The easing table's edge values, the colour conversions round the hue circle and the hue interpolation.
#include "Game/Framework/Curves.h"

#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cmath>

using Game::Curves;
using Game::HSBColor;
using Game::Mathfx;
using VexilEngine::Color;
using VexilEngine::Vector3;

namespace {

// One row of the table. It fits any function taking three floats, so the two-argument punch is
// tested on its own further down.
struct CurveCase {
    const char* name;
    float (*curve)(float, float, float);
    float start;
    float end;
    float value;
    float expected;
};

}  // namespace

TEST(Curves, EdgeValuesOfTheTable)
{
    // Expected values are worked by hand. Unclamped easeInQuad at 1.5 gives 10 x 1.5 x 1.5 = 22.5.
    // From 10 to 350 the short way is 20 degrees down, so halfway is 0. easeOutExpo stops 80 /
    // 1024 = 0.078125 short of its end, and easeInExpo starts at 1024 / 1024 = 1 instead of 0.
    const CurveCase cases[] = {
        {"linear clamps", &Curves::linear, 0, 10, 1.5f, 10},
        {"easeInQuad does not", &Curves::easeInQuad, 0, 10, 1.5f, 22.5f},
        {"clerp goes through 0/360", &Curves::clerp, 350, 10, 0.5f, 360},
        {"clerp the other way", &Curves::clerp, 10, 350, 0.5f, 0},
        {"clerp near", &Curves::clerp, 10, 50, 0.5f, 30},
        {"easeOutExpo misses its end", &Curves::easeOutExpo, -80, 0, 1, -0.078125f},
        {"easeInExpo at 0", &Curves::easeInExpo, 0, 1024, 0, 1},
        {"easeInOutQuad halfway", &Curves::easeInOutQuad, 0, 10, 0.5f, 5},
        {"easeInOutCubic at 0.75", &Curves::easeInOutCubic, 0, 2, 0.75f, 1.875f},
        {"easeOutQuart at 0.5", &Curves::easeOutQuart, 0, 16, 0.5f, 15},
        {"easeInOutQuint at 0.25", &Curves::easeInOutQuint, 0, 32, 0.25f, 0.5f},
        {"easeInSine at 1", &Curves::easeInSine, 2, 6, 1, 6},
        {"easeOutSine at 0.5", &Curves::easeOutSine, 0, 1, 0.5f, 0.70710677f},
        {"easeInOutSine at 0.5", &Curves::easeInOutSine, 0, 1, 0.5f, 0.5f},
        {"easeInCirc at 1", &Curves::easeInCirc, 0, 3, 1, 3},
        {"easeOutCirc at 0", &Curves::easeOutCirc, 0, 3, 0, 0},
        {"easeInOutCirc at 1", &Curves::easeInOutCirc, 0, 3, 1, 3},
        {"easeOutBounce first arc", &Curves::easeOutBounce, 0, 1, 0.2f, 7.5625f * 0.04f},
        {"easeOutBounce at 1", &Curves::easeOutBounce, 0, 1, 1, 1},
        {"easeInBounce at 0", &Curves::easeInBounce, 0, 1, 0, 0},
        {"easeInOutBounce halfway", &Curves::easeInOutBounce, 0, 2, 0.5f, 1},
        {"easeInBack dips below", &Curves::easeInBack, 0, 1, 0.5f, -0.0876975f},
        {"easeOutBack overshoots", &Curves::easeOutBack, 0, 1, 0.5f, 1.0876975f},
        {"easeInOutBack at 1", &Curves::easeInOutBack, 0, 1, 1, 1},
        {"easeInElastic at 0", &Curves::easeInElastic, 3, 7, 0, 3},
        {"easeOutElastic at 1", &Curves::easeOutElastic, 3, 7, 1, 7},
        {"easeInOutElastic at 1", &Curves::easeInOutElastic, 3, 7, 1, 7},
        {"easeInOutElastic at 0", &Curves::easeInOutElastic, 3, 7, 0, 3},
        {"spring ends on its end", &Curves::spring, 0, 5, 2, 5},
        {"Hermite is smooth", &Mathfx::Hermite, 0, 1, 0.25f, 0.15625f},
        {"Sinerp at 1", &Mathfx::Sinerp, 0, 4, 1, 4},
        {"Coserp at 0", &Mathfx::Coserp, 0, 4, 0, 0},
        {"Lerp does not clamp", &Mathfx::Lerp, 0, 10, 2, 20},
    };
    // The tolerance is absolute. Single-precision numbers near 360 lie about 0.00003 apart, so
    // that row has to come out at exactly 360, while the small values may differ in their last
    // digits. The row's name is printed on failure, since the line number is the same for all
    // rows.
    for (const auto& entry : cases)
        EXPECT_NEAR(entry.curve(entry.start, entry.end, entry.value), entry.expected, 1e-5f) << entry.name;
}

TEST(Curves, PunchIsStillAtItsEndsAndTheBounceThresholdIsDoublePrecision)
{
    // Compared exactly, not within a tolerance: an animation that ends on punch must leave no
    // offset behind.
    EXPECT_EQ(Curves::punch(1, 0), 0.0f);
    EXPECT_EQ(Curves::punch(1, 1), 0.0f);
    // The expected value is the bare decay, 2 x 2^-0.75 or about 1.19, so the oscillation has to
    // be at its full height of 1 at 0.075.
    EXPECT_NEAR(Curves::punch(2, 0.075f), 2 * std::exp2(-0.75f), 1e-5f);
    // Just below 2.5/2.75 in double but equal to it in single precision: the third arc, not the fourth.
    const float nearThreshold = std::nextafter(static_cast<float>(2.5 / 2.75), 0.0f);
    // The distance from the middle of the third arc, 2.25 / 2.75. It is about 0.25 / 2.75 = 0.091
    // here, and the arc's own offset is 0.9375.
    const float u = nearThreshold - 2.25f / 2.75f;
    EXPECT_FLOAT_EQ(Curves::easeOutBounce(0, 1, nearThreshold), 7.5625f * u * u + 0.9375f);
}

TEST(Curves, SmoothStepNearestPointsAndApprox)
{
    // 5 is the middle of 0 to 10 and gives half. Values outside the range are held at 0 and 1,
    // unlike in most of the easing functions.
    EXPECT_FLOAT_EQ(Mathfx::SmoothStep(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(Mathfx::SmoothStep(-3, 0, 10), 0.0f);
    EXPECT_FLOAT_EQ(Mathfx::SmoothStep(30, 0, 10), 1.0f);
    const Vector3 a{0, 0, 0};
    const Vector3 b{2, 0, 0};
    // The line runs along the x axis, so the foot of the perpendicular from (5, 3, 0) is (5, 0,
    // 0), beyond b. The strict version stops at b, or at a for a point on the other side.
    const Vector3 beyond = Mathfx::NearestPoint(a, b, Vector3{5, 3, 0});
    EXPECT_FLOAT_EQ(beyond.x, 5);
    EXPECT_FLOAT_EQ(beyond.y, 0);
    EXPECT_FLOAT_EQ(Mathfx::NearestPointStrict(a, b, Vector3{5, 3, 0}).x, 2);
    EXPECT_FLOAT_EQ(Mathfx::NearestPointStrict(a, b, Vector3{-5, 3, 0}).x, 0);
    EXPECT_TRUE(Mathfx::Approx(1.0f, 1.05f, 0.1f));
    // In single precision 1.1 - 1 comes out slightly above 0.1, so this is just outside the range.
    EXPECT_FALSE(Mathfx::Approx(1.0f, 1.1f, 0.1f));
    // Sides of 0.3 and 0.4 make a distance of 0.5. A range of 0.51 takes it in, and a range of 0.5
    // is expected to refuse it, so the limit itself does not count as near.
    EXPECT_TRUE(Mathfx::Approx(Vector3{0, 0, 0}, Vector3{0.3f, 0.4f, 0}, 0.51f));
    EXPECT_FALSE(Mathfx::Approx(Vector3{0, 0, 0}, Vector3{0.3f, 0.4f, 0}, 0.5f));
    EXPECT_FLOAT_EQ(Mathfx::Bounce(1), 0.0f);
}

TEST(HSBColorTest, ConversionsRoundTheCircle)
{
    // Black has no spread between its channels and so no hue. The conversion must give plain zeros
    // here, not the result of a division by zero.
    const HSBColor black = HSBColor::FromColor(Color{0, 0, 0, 1});
    EXPECT_EQ(black.h, 0.0f);
    EXPECT_EQ(black.s, 0.0f);
    EXPECT_EQ(black.b, 0.0f);
    EXPECT_EQ(black.a, 1.0f);
    EXPECT_FLOAT_EQ(HSBColor::FromColor(Color{1, 1, 0, 1}).h, 60.0f / 360.0f);
    EXPECT_FLOAT_EQ(HSBColor::FromColor(Color{0, 0, 1, 1}).h, 240.0f / 360.0f);
    // Red with some blue: the hue wraps below 360.
    EXPECT_FLOAT_EQ(HSBColor::FromColor(Color{1, 0, 0.5f, 1}).h, 330.0f / 360.0f);

    struct Sector {
        Color colour;
    };
    // One colour for each sixth of the circle, with hues of 30, 90, 150, 210, 270 and 330 degrees,
    // so each branch of the way back is taken once. The fourth has an alpha of 0.5 to show that
    // alpha travels along.
    const Sector sectors[] = {{{1, 0.5f, 0, 1}},    {{0.5f, 1, 0, 1}}, {{0, 1, 0.5f, 1}},
                              {{0, 0.5f, 1, 0.5f}}, {{0.5f, 0, 1, 1}}, {{1, 0, 0.5f, 1}}};
    for (const auto& sector : sectors) {
        const Color back = HSBColor::ToColor(HSBColor::FromColor(sector.colour));
        EXPECT_NEAR(back.r, sector.colour.r, 1e-5f);
        EXPECT_NEAR(back.g, sector.colour.g, 1e-5f);
        EXPECT_NEAR(back.b, sector.colour.b, 1e-5f);
        // Alpha takes no part in the conversion, so it must come back exactly.
        EXPECT_EQ(back.a, sector.colour.a);
    }
    // 360 degrees: the red end of the last sector; past it, black.
    const Color full = HSBColor::ToColor(HSBColor{1, 1, 0.8f, 1});
    EXPECT_FLOAT_EQ(full.r, 0.8f);
    EXPECT_NEAR(full.g, 0.0f, 1e-6f);
    EXPECT_NEAR(full.b, 0.0f, 1e-6f);
    const Color past = HSBColor::ToColor(HSBColor{1.5f, 1, 1, 1});
    EXPECT_EQ(past.r + past.g + past.b, 0.0f);
    // Without saturation all channels equal the brightness, whatever the hue says.
    const Color grey = HSBColor::ToColor(HSBColor{0.3f, 0, 0.25f, 1});
    EXPECT_EQ(grey.r, 0.25f);
    EXPECT_EQ(grey.g, 0.25f);
}

TEST(HSBColorTest, LerpTravelsTheHueCircleAndBlackOrGreyEndsBorrowTheOther)
{
    // Green to red halfway is yellow, not brown.
    const Color yellow = HSBColor::Slerp(Color{0, 1, 0, 1}, Color{1, 0, 0, 1}, 0.5f);
    // Green lies at 120 degrees and red at 0, so halfway is 60 with both channels full. Blending
    // the channels themselves would give 0.5 and 0.5.
    EXPECT_FLOAT_EQ(yellow.r, 1.0f);
    EXPECT_FLOAT_EQ(yellow.g, 1.0f);
    EXPECT_NEAR(yellow.b, 0.0f, 1e-6f);
    // 350 to 10 degrees halfway: through 0, brought back into [0, 360].
    const HSBColor wrap = HSBColor::Lerp(HSBColor{350.0f / 360, 1, 1, 1}, HSBColor{10.0f / 360, 1, 1, 1}, 0.5f);
    // 0 and 1 are the same point of the circle, and rounding decides which of the two comes out.
    EXPECT_TRUE(std::fabs(wrap.h) < 1e-5f || std::fabs(wrap.h - 1) < 1e-5f) << wrap.h;
    // A black start takes the end's hue and saturation; a grey one its hue.
    const HSBColor fromBlack = HSBColor::Lerp(HSBColor{0.9f, 0.1f, 0, 1}, HSBColor{0.25f, 0.75f, 1, 0}, 0.5f);
    EXPECT_FLOAT_EQ(fromBlack.h, 0.25f);
    EXPECT_FLOAT_EQ(fromBlack.s, 0.75f);
    // Only hue and saturation are borrowed. Brightness still runs from 0 to 1 and alpha from 1 to
    // 0, so both are at 0.5.
    EXPECT_FLOAT_EQ(fromBlack.b, 0.5f);
    EXPECT_FLOAT_EQ(fromBlack.a, 0.5f);
    const HSBColor fromGrey = HSBColor::Lerp(HSBColor{0.9f, 0, 1, 1}, HSBColor{0.25f, 0.5f, 1, 1}, 0.5f);
    EXPECT_FLOAT_EQ(fromGrey.h, 0.25f);
    // A grey start keeps its own saturation of 0, so halfway to 0.5 is 0.25.
    EXPECT_FLOAT_EQ(fromGrey.s, 0.25f);
}

using HSBColorTextTest = TransilTest::TransilEngineTest;

TEST_F(HSBColorTextTest, ToStringLeavesAlphaOut)
{
    // All values are binary fractions and print without rounding digits. An alpha other than 1
    // would show if it were written.
    HSBColor colour{0.5f, 0.25f, 1, 0.125f};
    EXPECT_EQ(Transil::String::ToUtf8(colour.ToString()), "H:0.5 S:0.25 B:1");
}
