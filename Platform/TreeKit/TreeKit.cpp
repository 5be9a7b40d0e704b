/*
 * Animates wind by easing a direction and a strength towards targets and turning them into a table
 * of four-float output vectors. A caller resets the state, sets targets when the wind changes, and
 * advances it with the current time. All state lives in TreeKitWind: target changes record easing
 * start and end times, and an advance evaluates them, moves the oscillator phases and refills the
 * outputs. Response times and curves come from the parameters, which a reset preserves.
 */
#include "Platform/TreeKit/TreeKit.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kTinyDivisor = 1.1920929e-7f;  // 2^-23: oscillator speeds below it divide to 0

void Set3(float* out, float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void Set4(float* out, float x, float y, float z, float w)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

// Exact comparison with no tolerance, so a tiny change of direction counts as a new target.
bool Equal3(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// In place; a zero vector stays zero.
void Normalize3(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f)
        Set3(v, v[0] / length, v[1] / length, v[2] / length);
}

// Takes a double because the times are doubles; narrowing happens after the division, where
// precision matters less.
float Clamp01(double value) { return value < 0.0 ? 0.0f : (value > 1.0 ? 1.0f : float(value)); }

// The progress of an easing from start to end at now; `whenInstant` when both times are equal.
float Progress(double now, double start, double end, float whenInstant)
{
    // Equal times would divide by zero, so the caller chooses the result for that case.
    if (end == start)
        return whenInstant;
    return Clamp01((now - start) / (end - start));
}

// 10 x scalar / speed, 0 for a speed below 2^-23.
float RatioOverSpeed(float scalar, float speed) { return speed < kTinyDivisor ? 0.0f : 10.0f * scalar / speed; }

// Reads the direction, combined strength and phases already stored in wind, so it must run after
// they have been updated.
void FillOutputs(TreeKitWind& wind)
{
    const float* p = wind.parameters.params;
    const float c = wind.combinedStrength;
    const float* phase = wind.phases;
    // Samples the curve starting at index `first` of the parameters at the current combined
    // strength. Curves lie back to back, so b1 + 2 * B is the third curve of the first branch
    // block.
    auto curve = [&](int32_t first) { return treeKitWindSampleCurve(p + first, c); };
    auto oscillator = [&](int32_t k) { return curve(kTreeKitWindOscillatorCurves + kTreeKitWindCurveSamples * k); };
    constexpr int32_t B = kTreeKitWindCurveSamples;  // one curve further on
    const int32_t b1 = kTreeKitWindBranch1, b2 = kTreeKitWindBranch2, l1 = kTreeKitWindLeaf1, l2 = kTreeKitWindLeaf2;
    float(*out)[4] = wind.outputs;

    Set4(out[kTreeKitWindVector], wind.direction[0], wind.direction[1], wind.direction[2], c);
    const float scalarA = p[kTreeKitWindGlobalScalarA];
    // Stores a reciprocal; a zero scalar gives 1 instead of a division by zero.
    Set4(out[kTreeKitWindGlobal], phase[0], curve(kTreeKitWindGlobalCurveA), scalarA == 0.0f ? 1.0f : 1.0f / scalarA,
         p[kTreeKitWindGlobalScalarB]);
    Set4(out[kTreeKitWindBranch], phase[1], curve(b1), phase[2], curve(b2));
    // A branch block holds three curves followed by scalars: the one at 3 * B goes to the
    // turbulences below, the next two go here.
    Set4(out[kTreeKitWindBranchTwitch], p[b1 + 3 * B + 1], p[b1 + 3 * B + 2], p[b2 + 3 * B + 1], p[b2 + 3 * B + 2]);
    Set4(out[kTreeKitWindBranchWhip], curve(b1 + 2 * B), curve(b2 + 2 * B), 0.0f, 0.0f);

    // The anchor: the anchor position pushed along the lifted wind direction.
    float lifted[3] = {wind.direction[0], wind.direction[1] + p[kTreeKitWindAnchorLift], wind.direction[2]};
    float anchor[3];
    // Works on a copy, so the configured position is not moved further with each advance.
    std::memcpy(anchor, wind.parameters.anchorPosition, sizeof(anchor));
    // With direction (1, 0, 0), no lift, distance 4 and scale 0.5, the anchor moves 2 along x. A
    // zero vector gives no direction to push in.
    if (lifted[0] != 0.0f || lifted[1] != 0.0f || lifted[2] != 0.0f) {
        Normalize3(lifted);
        const float push = wind.parameters.anchorDistance * p[kTreeKitWindAnchorDistanceScale];
        for (int i = 0; i < 3; ++i)
            anchor[i] += lifted[i] * push;
    }
    // Written as a unit direction plus its length: (0, 3, 4) becomes (0, 0.6, 0.8) and 5. A zero
    // length is written as zeros to avoid dividing by it.
    const float anchorLength = std::sqrt(anchor[0] * anchor[0] + anchor[1] * anchor[1] + anchor[2] * anchor[2]);
    if (anchorLength == 0.0f)
        Set4(out[kTreeKitWindBranchAnchor], 0.0f, 0.0f, 0.0f, 0.0f);
    else
        Set4(out[kTreeKitWindBranchAnchor], anchor[0] / anchorLength, anchor[1] / anchorLength,
             anchor[2] / anchorLength, anchorLength);

    const uint8_t* options = wind.parameters.options;
    const float distance = wind.parameters.anchorDistance;
    float adherence1 = curve(b1 + B), adherence2 = curve(b2 + B);
    // The option makes adherence proportional to the anchor distance instead of using the curve
    // value as it is.
    if (options[kTreeKitWindOptionBranch1AnchorAdherence] != 0)
        adherence1 *= distance;
    if (options[kTreeKitWindOptionBranch2AnchorAdherence] != 0)
        adherence2 *= distance;
    Set4(out[kTreeKitWindBranchAdherences], curve(kTreeKitWindGlobalCurveB), adherence1, adherence2, 0.0f);
    Set4(out[kTreeKitWindTurbulences], p[b1 + 3 * B], p[b2 + 3 * B], 0.0f, 0.0f);

    Set4(out[kTreeKitWindLeaf1Ripple], phase[3], curve(l1), p[l1 + 5 * B + 5], 0.0f);
    Set4(out[kTreeKitWindLeaf1Tumble], phase[4], curve(l1 + B), curve(l1 + 2 * B), curve(l1 + 3 * B));
    // Oscillator 5 supplies both the phase and the speed in the divisor; oscillator 8 does the
    // same for the second leaf group. A scalar of 0.5 at speed 2 gives 10 * 0.5 / 2 = 2.5.
    Set4(out[kTreeKitWindLeaf1Twitch], curve(l1 + 4 * B), RatioOverSpeed(p[l1 + 5 * B], oscillator(5)), phase[5], 0.0f);
    Set4(out[kTreeKitWindLeaf2Ripple], phase[6], curve(l2), p[l2 + 5 * B + 5], 0.0f);
    Set4(out[kTreeKitWindLeaf2Tumble], phase[7], curve(l2 + B), curve(l2 + 2 * B), curve(l2 + 3 * B));
    Set4(out[kTreeKitWindLeaf2Twitch], curve(l2 + 4 * B), RatioOverSpeed(p[l2 + 5 * B], oscillator(8)), phase[8], 0.0f);
    Set4(out[kTreeKitWindFrondRipple], phase[9], curve(kTreeKitWindFrondCurve), p[kTreeKitWindFrondScalars],
         p[kTreeKitWindFrondScalars + 1]);
}

}  // namespace

void treeKitWindReset(TreeKitWind* wind)
{
    TreeKitWindParameters parameters;
    // Saved around the memset, which clears the whole structure, parameters included.
    std::memcpy(&parameters, &wind->parameters, sizeof(parameters));
    std::memset(wind, 0, sizeof(*wind));
    std::memcpy(&wind->parameters, &parameters, sizeof(parameters));
    // The directions need a nonzero start, because normalizing a zero vector leaves it zero.
    Set3(wind->direction, 1.0f, 0.0f, 0.0f);
    Set3(wind->targetDirection, 1.0f, 0.0f, 0.0f);
    Set3(wind->midDirection, 1.0f, 0.0f, 0.0f);
    Set3(wind->startDirection, 1.0f, 0.0f, 0.0f);
    // Marks that no advance has happened yet; treeKitWindAdvance tests for exactly this value.
    wind->lastTime = -1.0;
}

void treeKitWindSetTarget(TreeKitWind* wind, const float direction[3], float strength)
{
    const float* p = wind->parameters.params;
    // Repeating the current target changes nothing, so calling this each frame does not restart an
    // easing in progress. Direction and strength are tested and timed separately.
    if (!Equal3(direction, wind->targetDirection)) {
        std::memcpy(wind->targetDirection, direction, sizeof(wind->targetDirection));
        wind->directionStartTime = wind->lastTime;
        const float* d = wind->direction;
        // 0 for the same direction, 1 for the opposite one.
        const float turn = 1.0f - (d[0] * direction[0] + d[1] * direction[1] + d[2] * direction[2] + 1.0f) * 0.5f;
        const float response = p[kTreeKitWindDirectionResponse];
        // The duration runs from half the response for no turn to the full response for a
        // reversal. A right angle has turn 0.5, so a response of 2 takes 1 + 0.5 = 1.5. This
        // assumes unit vectors.
        wind->directionEndTime = wind->lastTime + response * turn + response * 0.5f * (1.0f - turn);
        // Starts from the current eased direction, so a new target during a turn continues without
        // a jump.
        std::memcpy(wind->startDirection, d, sizeof(wind->startDirection));
        // A normalized halfway direction splits the turn into two shorter blends, which follow the
        // arc more closely than one straight blend.
        Set3(wind->midDirection, (d[0] + direction[0]) * 0.5f, (d[1] + direction[1]) * 0.5f,
             (d[2] + direction[2]) * 0.5f);
        Normalize3(wind->midDirection);
    }
    if (strength != wind->targetStrength) {
        wind->strengthStartTime = wind->lastTime;
        const float change = std::fabs(strength - wind->strength);
        const float response = p[kTreeKitWindStrengthResponse];
        // The same rule as for direction: a change of 0.6 with response 2 takes 1.2 + 0.4 = 1.6.
        wind->strengthEndTime = wind->lastTime + response * change + response * 0.5f * (1.0f - change);
        wind->strengthStart = wind->strength;
        wind->targetStrength = strength;
    }
}

void treeKitWindAdvance(TreeKitWind* wind, double now)
{
    // The first advance after a reset has no earlier time to measure from, so it counts as zero
    // elapsed and leaves the phases in place.
    wind->elapsed = wind->lastTime != -1.0 ? now - wind->lastTime : 0.0;
    wind->lastTime = now;

    // After a reset both times are 0: the 1 here selects the target direction, while the 0 passed
    // for strength keeps its starting value.
    const float f = Progress(now, wind->directionStartTime, wind->directionEndTime, 1.0f);
    // Averages linear progress with a smoothstep: f = 0.25 gives 0.125 + 0.078125 = 0.203125.
    // Below 0.5 the blend runs from start to middle, above it from middle to target, and s
    // rescales that half to 0..1.
    const float q = 0.5f * f + 0.5f * f * f * (3.0f - 2.0f * f);
    const float* from = q < 0.5f ? wind->startDirection : wind->midDirection;
    const float* to = q < 0.5f ? wind->midDirection : wind->targetDirection;
    const float s = q < 0.5f ? 2.0f * q : 2.0f * (q - 0.5f);
    for (int i = 0; i < 3; ++i)
        wind->direction[i] = from[i] + (to[i] - from[i]) * s;
    // A straight blend between unit vectors is shorter than one, so the length is restored.
    Normalize3(wind->direction);

    const float t = Progress(now, wind->strengthStartTime, wind->strengthEndTime, 0.0f);
    const float m = t * t * (3.0f - 2.0f * t);
    wind->strength = wind->targetStrength * m + wind->strengthStart * (1.0f - m);
    // Clamped separately because the curves are defined over 0..1, while strength itself keeps the
    // eased value.
    wind->combinedStrength = wind->strength < 0.0f ? 0.0f : (wind->strength > 1.0f ? 1.0f : wind->strength);

    for (int k = 0; k < kTreeKitWindOscillatorCount; ++k) {
        const float speed = treeKitWindSampleCurve(
            wind->parameters.params + kTreeKitWindOscillatorCurves + kTreeKitWindCurveSamples * k,
            wind->combinedStrength);
        wind->increments[k] = float(wind->elapsed * speed);
        // Adds speed times elapsed time, so a change of speed alters the rate without a jump in
        // phase, as multiplying the absolute time would cause.
        wind->phases[k] += wind->increments[k];
    }
    FillOutputs(*wind);
}

int32_t treeKitWindIsChanging(const TreeKitWind* wind)
{
    // Compares the current eased values, which treeKitWindSetTarget leaves untouched, so a new
    // target shows as changing before the next advance.
    return !Equal3(wind->direction, wind->targetDirection) || wind->strength != wind->targetStrength;
}

// Interpolates linearly between ten samples spread evenly over 0..1: c = 0.5 scales to 4.5,
// halfway between samples 4 and 5.
float treeKitWindSampleCurve(const float* samples, float c)
{
    const float scaled = 9.0f * c;
    const int32_t i = int32_t(std::trunc(scaled));
    // At c = 1 the index is 9, and interpolating there would read past the last sample.
    if (i >= 9)
        return samples[9];
    if (i < 0)
        return samples[0];
    return samples[i] + (samples[i + 1] - samples[i]) * (scaled - float(i));
}
