#pragma once
// The tree kit's wind, as the engine drives it: a wind state over a block of wind parameters copied from a
// tree's wind asset. The engine sets a target (a unit direction and a strength) whenever the wind it samples
// changes, and advances the state once per frame; the state eases towards the target over the block's response
// times, advances ten oscillation phases at strength-dependent speeds and leaves fifteen shader vectors.
// Plain data, no allocation; single-threaded per state.
#include <cstdint>

enum : int32_t {
    kTreeKitWindParameterCount = 333,
    kTreeKitWindOptionCount = 28,
    kTreeKitWindOscillatorCount = 10,
    kTreeKitWindOutputCount = 15,
    kTreeKitWindCurveSamples = 10,  // sample i at combined strength i / 9
};

// Where the simulation reads in the parameter block. A curve is kTreeKitWindCurveSamples floats.
enum : int32_t {
    kTreeKitWindStrengthResponse = 0,  // seconds
    kTreeKitWindDirectionResponse = 1,
    kTreeKitWindAnchorLift = 2,           // added to the direction's y before the anchor direction is normalized
    kTreeKitWindAnchorDistanceScale = 3,  //
    kTreeKitWindOscillatorCurves = 4,     // curve k at 4 + 10k
    kTreeKitWindGlobalScalarA = 104,      // shaders get its reciprocal
    kTreeKitWindGlobalScalarB = 105,
    kTreeKitWindGlobalCurveA = 106,
    kTreeKitWindGlobalCurveB = 116,
    kTreeKitWindBranch1 = 126,  // curves A, B, C, then three scalars
    kTreeKitWindBranch2 = 159,
    kTreeKitWindLeaf1 = 192,  // curves A to E, then six scalars
    kTreeKitWindLeaf2 = 248,
    kTreeKitWindFrondCurve = 304,
    kTreeKitWindFrondScalars = 314,  // two
};

// Option bytes: a non-zero byte is set.
enum : int32_t {
    kTreeKitWindOptionBranch1AnchorAdherence = 3,  // branch level 1's curve B is scaled by the anchor distance
    kTreeKitWindOptionBranch2AnchorAdherence = 9,  // branch level 2's likewise
};

// The block as wind assets store it, 1,376 bytes without padding.
struct TreeKitWindParameters {
    float params[kTreeKitWindParameterCount];
    float anchorPosition[3];
    float anchorDistance;
    uint8_t options[kTreeKitWindOptionCount];
};
static_assert(sizeof(TreeKitWindParameters) == 1376, "wind assets store the block as one run of bytes");

// The order of TreeKitWind::outputs, the order the shaders' wind vectors are named in.
enum TreeKitWindOutput : int32_t {
    kTreeKitWindVector = 0,  // direction, combined strength
    kTreeKitWindGlobal,      // phase 0, global curve A, 1 / scalar A (1 when it is 0), scalar B
    kTreeKitWindBranch,      // phase 1, branch 1 curve A, phase 2, branch 2 curve A
    kTreeKitWindBranchTwitch,
    kTreeKitWindBranchWhip,
    kTreeKitWindBranchAnchor,  // anchor direction, anchor length
    kTreeKitWindBranchAdherences,
    kTreeKitWindTurbulences,
    kTreeKitWindLeaf1Ripple,  // phase 3
    kTreeKitWindLeaf1Tumble,  // phase 4
    kTreeKitWindLeaf1Twitch,  // phase 5 in z
    kTreeKitWindLeaf2Ripple,  // phase 6
    kTreeKitWindLeaf2Tumble,  // phase 7
    kTreeKitWindLeaf2Twitch,  // phase 8 in z
    kTreeKitWindFrondRipple,  // phase 9
};

struct TreeKitWind {
    TreeKitWindParameters parameters;
    float strength;
    float direction[3];  // unit or zero
    double lastTime;     // -1: never advanced
    double elapsed;      // the time step of the last advance
    float targetStrength;
    float strengthStart;
    double strengthStartTime;
    double strengthEndTime;
    float targetDirection[3];
    float midDirection[3];
    float startDirection[3];
    double directionStartTime;
    double directionEndTime;
    float combinedStrength;  // strength clamped to 0..1
    float increments[kTreeKitWindOscillatorCount];
    float phases[kTreeKitWindOscillatorCount];
    float outputs[kTreeKitWindOutputCount][4];
};

// The initial state: strength 0, every direction (1, 0, 0), never advanced, times, phases and outputs 0. The
// parameters are left as they are.
void treeKitWindReset(TreeKitWind* wind);
// Starts easing towards a unit direction (or keeps the current easing when it is the target already) and a
// strength, from the time of the last advance.
void treeKitWindSetTarget(TreeKitWind* wind, const float direction[3], float strength);
// Steps the state to now: eases direction and strength, samples the curves at the combined strength, advances
// the phases by the elapsed time and fills the outputs. The first advance has a zero time step.
void treeKitWindAdvance(TreeKitWind* wind, double now);
// Whether direction or strength still differ from the target.
int32_t treeKitWindIsChanging(const TreeKitWind* wind);
// A curve of kTreeKitWindCurveSamples samples at combined strength c, linear between samples, clamped at both ends.
float treeKitWindSampleCurve(const float* samples, float c);
