// The wind state: easing timings, curve sampling and where each parameter lands in the shader vectors.
#include "Platform/TreeKit/TreeKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Only the parameter block is zeroed, because treeKitWindReset fills every other field and leaves
// the parameters alone. The advance at time 0 moves lastTime from -1 to 0, so a target set next
// starts easing at 0 and the times in the tests read directly as seconds into the easing.
TreeKitWind MakeWind(float strengthResponse, float directionResponse)
{
    TreeKitWind wind;
    std::memset(&wind.parameters, 0, sizeof(wind.parameters));
    wind.parameters.params[kTreeKitWindStrengthResponse] = strengthResponse;
    wind.parameters.params[kTreeKitWindDirectionResponse] = directionResponse;
    treeKitWindReset(&wind);
    treeKitWindAdvance(&wind, 0.0);
    return wind;
}

float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

TEST(TreeKitWind, ResetLeavesParametersAndStartsFromRest)
{
    TreeKitWind wind;
    // The fill makes every field non-zero garbage, so a field the reset forgets shows up below.
    // The parameter is written after it, to have a known value to find again.
    std::memset(&wind, 0x5a, sizeof(wind));
    wind.parameters.params[7] = 3.5f;
    treeKitWindReset(&wind);
    EXPECT_EQ(wind.parameters.params[7], 3.5f);
    EXPECT_EQ(wind.lastTime, -1.0);
    EXPECT_EQ(wind.strength, 0.0f);
    for (const float* v : {wind.direction, wind.targetDirection, wind.midDirection, wind.startDirection}) {
        EXPECT_EQ(v[0], 1.0f);
        EXPECT_EQ(v[1], 0.0f);
        EXPECT_EQ(v[2], 0.0f);
    }
    for (int k = 0; k < kTreeKitWindOscillatorCount; ++k)
        EXPECT_EQ(wind.phases[k], 0.0f);
    // Holds only if the reset makes the targets equal to the current strength and direction, not
    // just each of them valid.
    EXPECT_FALSE(treeKitWindIsChanging(&wind));
}

TEST(TreeKitWind, StrengthEasesOverItsResponseTime)
{
    // From 0, with a response of 5 s: to 1 in 5 x 1 + 2.5 x 0 = 5 s, to 0.5 in 2.5 + 2.5 x 0.5 = 3.75 s, both
    // along the smoothstep curve.
    struct Case {
        float target;
        double duration;
    };
    for (const Case& c : {Case{1.0f, 5.0}, Case{0.5f, 3.75}}) {
        TreeKitWind wind = MakeWind(5.0f, 1.0f);
        const float direction[3] = {1.0f, 0.0f, 0.0f};
        // The direction is the one the wind already has, so the strength alone decides what
        // treeKitWindIsChanging answers below.
        treeKitWindSetTarget(&wind, direction, c.target);
        EXPECT_DOUBLE_EQ(wind.strengthEndTime - wind.strengthStartTime, c.duration) << c.target;
        for (double fraction : {0.25, 0.5, 0.75}) {
            treeKitWindAdvance(&wind, c.duration * fraction);
            // For the target 0.5 at a quarter of its 3.75 s, the time is 0.9375 s and the strength
            // 0.5 x 0.15625 = 0.078125.
            EXPECT_NEAR(wind.strength, c.target * Smoothstep(float(fraction)), 1e-6f) << c.target;
            EXPECT_TRUE(treeKitWindIsChanging(&wind));
        }
        treeKitWindAdvance(&wind, c.duration);
        // Compared exactly, without a tolerance: at the end time the strength must be the target
        // itself, or the state would go on reporting a change.
        EXPECT_EQ(wind.strength, c.target);
        EXPECT_FALSE(treeKitWindIsChanging(&wind));
    }
}

TEST(TreeKitWind, StrengthAboveOneIsKeptButCombinedIsClamped)
{
    TreeKitWind wind = MakeWind(0.0f, 0.0f);
    const float direction[3] = {1.0f, 0.0f, 0.0f};
    treeKitWindSetTarget(&wind, direction, 3.0f);
    // A strength response of 0 ends at the start time: the strength never leaves its start value.
    treeKitWindAdvance(&wind, 10.0);
    EXPECT_EQ(wind.strength, 0.0f);

    TreeKitWind strong = MakeWind(1.0f, 0.0f);
    treeKitWindSetTarget(&strong, direction, 3.0f);
    // Far beyond the end of the easing, so the strength is the full target of 3 while the value
    // the curves are sampled at stops at 1.
    treeKitWindAdvance(&strong, 100.0);
    EXPECT_EQ(strong.strength, 3.0f);
    EXPECT_EQ(strong.combinedStrength, 1.0f);
}

TEST(TreeKitWind, DirectionTurnTakesTimeByAngleAndPassesTheMidpoint)
{
    const float response = 4.0f;
    // Opposite: the whole response time; a quarter turn: 0.75 of it; the current direction itself: half.
    struct Case {
        float to[3];
        double duration;
    };
    for (const Case& c : {Case{{-1.0f, 0.0f, 0.0f}, 4.0}, Case{{0.0f, 0.0f, 1.0f}, 3.0}}) {
        TreeKitWind wind = MakeWind(1.0f, response);
        treeKitWindSetTarget(&wind, c.to, 0.0f);
        EXPECT_DOUBLE_EQ(wind.directionEndTime - wind.directionStartTime, c.duration);
    }
    TreeKitWind same = MakeWind(1.0f, response);
    // The stored target is altered by hand, since setting a target equal to the stored one keeps
    // the current easing and would leave both times at 0. The direction itself is still (1, 0, 0),
    // so the turn has no angle and takes half of 4 s.
    same.targetDirection[0] = 0.0f;
    same.targetDirection[1] = 1.0f;
    const float current[3] = {1.0f, 0.0f, 0.0f};
    treeKitWindSetTarget(&same, current, 0.0f);
    EXPECT_DOUBLE_EQ(same.directionEndTime - same.directionStartTime, 2.0);

    TreeKitWind turning = MakeWind(1.0f, response);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    treeKitWindSetTarget(&turning, up, 0.0f);
    // Half of the 3 s a quarter turn takes, where the direction is the normalized midpoint of (1,
    // 0, 0) and (0, 0, 1).
    treeKitWindAdvance(&turning, 1.5);
    EXPECT_NEAR(turning.direction[0], std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(turning.direction[1], 0.0f);
    EXPECT_NEAR(turning.direction[2], std::sqrt(0.5f), 1e-6f);
    // The clock steps back from 1.5 to 0.75, which works because the direction follows from the
    // stored start, middle and target and the time, not from the direction of the last advance.
    treeKitWindAdvance(&turning, 0.75);  // before the midpoint: between the start and the midpoint
    EXPECT_GT(turning.direction[0], turning.direction[2]);
    // The interpolated direction has to be brought back to unit length; a plain blend of two unit
    // vectors would be shorter.
    EXPECT_NEAR(turning.direction[0] * turning.direction[0] + turning.direction[2] * turning.direction[2], 1.0f, 1e-6f);
    treeKitWindAdvance(&turning, 3.0);
    EXPECT_EQ(turning.direction[0], 0.0f);
    EXPECT_EQ(turning.direction[2], 1.0f);

    // A direction response of 0 jumps.
    TreeKitWind instant = MakeWind(1.0f, 0.0f);
    // Start and end time are both 0, so an advance at 0 is already at the end. A strength response
    // of 0 behaves the other way round and keeps the start value.
    treeKitWindSetTarget(&instant, up, 0.0f);
    treeKitWindAdvance(&instant, 0.0);
    EXPECT_EQ(instant.direction[2], 1.0f);
}

TEST(TreeKitWind, CurveSamplingInterpolatesAndClamps)
{
    // Sample i is 10i, so inside the range the answer is 90c: 0.5 falls at position 4.5, halfway
    // between 40 and 50. The inputs 2 and -1 must give the end samples, not extrapolate.
    const float samples[10] = {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f};
    struct Case {
        float c;
        float expected;
    };
    for (const Case& c : {Case{1.0f, 90.0f}, Case{0.5f, 45.0f}, Case{0.0f, 0.0f}, Case{2.0f, 90.0f}, Case{-1.0f, 0.0f},
                          Case{1.0f / 9.0f, 10.0f}})
        EXPECT_NEAR(treeKitWindSampleCurve(samples, c.c), c.expected, 1e-4f) << c.c;
}

TEST(TreeKitWind, OscillatorsAdvanceByElapsedTimesCurveSpeed)
{
    TreeKitWind wind = MakeWind(0.0f, 0.0f);
    // Each curve is flat, so oscillator k runs at speed k + 1 whatever the strength, which is 0
    // here.
    for (int k = 0; k < kTreeKitWindOscillatorCount; ++k)
        for (int i = 0; i < kTreeKitWindCurveSamples; ++i)
            wind.parameters.params[kTreeKitWindOscillatorCurves + 10 * k + i] = float(k + 1);
    EXPECT_EQ(wind.elapsed, 0.0);  // the first advance has no time step
    treeKitWindAdvance(&wind, 0.5);
    treeKitWindAdvance(&wind, 2.0);
    EXPECT_EQ(wind.elapsed, 1.5);
    for (int k = 0; k < kTreeKitWindOscillatorCount; ++k) {
        // The increment covers the last step alone, 1.5 s, while the phase sums both: oscillator 2
        // gains 0.5 x 3 and then 1.5 x 3, which is 6.
        EXPECT_FLOAT_EQ(wind.increments[k], 1.5f * float(k + 1)) << k;
        EXPECT_FLOAT_EQ(wind.phases[k], 2.0f * float(k + 1)) << k;
    }
    EXPECT_EQ(wind.outputs[kTreeKitWindGlobal][0], wind.phases[0]);
    EXPECT_EQ(wind.outputs[kTreeKitWindBranch][2], wind.phases[2]);
    EXPECT_EQ(wind.outputs[kTreeKitWindLeaf2Twitch][2], wind.phases[8]);
    EXPECT_EQ(wind.outputs[kTreeKitWindFrondRipple][0], wind.phases[9]);
}

TEST(TreeKitWind, OutputsTakeEachParameterFromItsPlace)
{
    // Every parameter is its own index; at full strength each curve answers its last sample (first + 9).
    TreeKitWind wind = MakeWind(0.0f, 0.0f);
    // An expected value thus names the parameter it came from: 201 is leaf 1's curve A at 192 + 9,
    // and 247 the last of its six scalars at 192 + 50 + 5.
    for (int i = 0; i < kTreeKitWindParameterCount; ++i)
        wind.parameters.params[i] = float(i);
    // The lift would otherwise be its index, 2, and tilt the anchor direction out of the
    // horizontal.
    wind.parameters.params[kTreeKitWindAnchorLift] = 0.0f;
    wind.parameters.anchorPosition[0] = 0.0f;
    wind.parameters.anchorPosition[1] = 3.0f;
    wind.parameters.anchorPosition[2] = 0.0f;
    wind.parameters.anchorDistance = 2.0f;
    // Set for branch level 2 alone, so its curve B doubles to 356 with the anchor distance of 2
    // while level 1's stays at 145.
    wind.parameters.options[kTreeKitWindOptionBranch2AnchorAdherence] = 1;
    // Current, target and start strength are set together, so that no easing can pull the strength
    // away from 1 in the advance.
    wind.strength = wind.targetStrength = wind.strengthStart = 1.0f;
    treeKitWindAdvance(&wind, 0.0);

    struct Case {
        int output, component;
        float expected;
    };
    // The twitch quotients divide by an oscillator's speed: 63 is the last sample of curve 5 (4 +
    // 50 + 9) and 93 that of curve 8 (4 + 80 + 9). Phases are left out, as the time step is 0.
    const Case cases[] = {
        {kTreeKitWindVector, 0, 1.0f},
        {kTreeKitWindVector, 3, 1.0f},
        {kTreeKitWindGlobal, 1, 115.0f},
        {kTreeKitWindGlobal, 2, 1.0f / 104.0f},
        {kTreeKitWindGlobal, 3, 105.0f},
        {kTreeKitWindBranch, 1, 135.0f},
        {kTreeKitWindBranch, 3, 168.0f},
        {kTreeKitWindBranchTwitch, 0, 157.0f},
        {kTreeKitWindBranchTwitch, 1, 158.0f},
        {kTreeKitWindBranchTwitch, 2, 190.0f},
        {kTreeKitWindBranchTwitch, 3, 191.0f},
        {kTreeKitWindBranchWhip, 0, 155.0f},
        {kTreeKitWindBranchWhip, 1, 188.0f},
        {kTreeKitWindBranchAdherences, 0, 125.0f},
        {kTreeKitWindBranchAdherences, 1, 145.0f},
        {kTreeKitWindBranchAdherences, 2, 178.0f * 2.0f},
        {kTreeKitWindTurbulences, 0, 156.0f},
        {kTreeKitWindTurbulences, 1, 189.0f},
        {kTreeKitWindLeaf1Ripple, 1, 201.0f},
        {kTreeKitWindLeaf1Ripple, 2, 247.0f},
        {kTreeKitWindLeaf1Tumble, 1, 211.0f},
        {kTreeKitWindLeaf1Tumble, 3, 231.0f},
        {kTreeKitWindLeaf1Twitch, 0, 241.0f},
        {kTreeKitWindLeaf1Twitch, 1, 10.0f * 242.0f / 63.0f},
        {kTreeKitWindLeaf2Ripple, 2, 303.0f},
        {kTreeKitWindLeaf2Tumble, 2, 277.0f},
        {kTreeKitWindLeaf2Twitch, 0, 297.0f},
        {kTreeKitWindLeaf2Twitch, 1, 10.0f * 298.0f / 93.0f},
        {kTreeKitWindFrondRipple, 1, 313.0f},
        {kTreeKitWindFrondRipple, 2, 314.0f},
        {kTreeKitWindFrondRipple, 3, 315.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(wind.outputs[c.output][c.component], c.expected) << c.output << "." << c.component;

    // The anchor: (0, 3, 0) pushed 2 x 3 along the direction (1, 0, 0).
    const float* anchor = wind.outputs[kTreeKitWindBranchAnchor];
    // The factor 3 is the distance scale, parameter 3, so the anchor is (6, 3, 0) and its length
    // the root of 36 + 9.
    EXPECT_FLOAT_EQ(anchor[3], std::sqrt(45.0f));
    EXPECT_FLOAT_EQ(anchor[0], 6.0f / std::sqrt(45.0f));
    EXPECT_FLOAT_EQ(anchor[1], 3.0f / std::sqrt(45.0f));

    // Scalar A of 0 gives 1; an oscillator speed below 2^-23 divides to 0; a zero anchor gives zeros.
    wind.parameters.params[kTreeKitWindGlobalScalarA] = 0.0f;
    // This is parameter 63, the divisor in leaf 1's twitch, made too small to divide by.
    wind.parameters.params[kTreeKitWindOscillatorCurves + 50 + 9] = 1e-8f;
    // Position and distance both go to 0, because either alone would still leave an anchor with a
    // length to normalize by.
    wind.parameters.anchorPosition[1] = 0.0f;
    wind.parameters.anchorDistance = 0.0f;
    treeKitWindAdvance(&wind, 0.0);
    EXPECT_EQ(wind.outputs[kTreeKitWindGlobal][2], 1.0f);
    EXPECT_EQ(wind.outputs[kTreeKitWindLeaf1Twitch][1], 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wind.outputs[kTreeKitWindBranchAnchor][i], 0.0f);
}
