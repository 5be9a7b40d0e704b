#pragma once
// The animated values of particle systems: MinMaxCurve (a constant, a curve, or a random pick between two of
// either) and MinMaxGradient (a colour, a gradient, or a random pick between two), with the fast forms the
// per-particle loops evaluate (two-segment and general polynomial curves, their integrals) and the range queries
// that bounds and prewarm use. The keyframed curves and gradients are Foundation's.
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/Gradient.h"

#include <cstdint>
#include <utility>

// Per-particle random values: a fresh xorshift128 seeded with the particle's seed plus the user's salt.
struct ParticleRandom {
    GlobalRandom state;
    ParticleRandom(uint32_t seed, uint32_t salt) { state.Seed(seed + salt); }
    uint32_t Next() { return state.Next(); }
    float NextFloat() { return state.NextFloat01(); }  // 0 and 1 both reachable
};
inline float ParticleRandomFloat(uint32_t seed, uint32_t salt) { return ParticleRandom(seed, salt).NextFloat(); }
// The byte of a draw the colour picks use: the top 8 of its 23 float bits.
inline uint32_t RandomColorByte(uint32_t output) { return (output >> 15) & 0xFFu; }

enum : uint32_t {
    kParticleSaltStartSpeed = 0x96AA4DE3u,
    kParticleSaltColorOverLifetime = 0x591BC05Cu,
    kParticleSaltColorBySpeed = 0x40EB95E4u,
    kParticleSaltRotationOverLifetime = 0x6AED452Eu,
    kParticleSaltRotationBySpeed = 0xDEC4AEA1u,
    kParticleSaltForceOverLifetime = 0x12460F3Bu,
    kParticleSaltVelocityLimit = 0x13371337u,
    kParticleSaltMeshChoice = 0xBC524E5Fu,
};

// A cubic in two pieces over 0..1: segment 0 up to splitTime, segment 1 in x = t - splitTime after it.
struct TwoSegmentCurve {
    float segments[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};  // a, b, c, d
    float splitTime = 1.0f;
    float integralAtSplit = 0.0f;

    // At most 3 keys, and for 2 or more the first within 1e-4 of 0 and the last within 1e-4 of 1; false (and
    // nothing changed) otherwise. Coefficients are multiplied by scale.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    // In place: the coefficients become those of the integral (or the double integral, which also fills
    // integralAtSplit); evaluate them with EvaluateIntegral or EvaluateDoubleIntegral.
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
};

// Up to 8 cubic segments, each relative to its start; the last ends at 1.01.
struct PolynomialCurve {
    static constexpr int kMaxSegments = 8;
    float segments[kMaxSegments][4] = {};
    float integralAtStart[kMaxSegments] = {};
    float doubleIntegralAtStart[kMaxSegments] = {};
    float segmentEnd[kMaxSegments] = {};
    int32_t segmentCount = 0;

    static bool IsRepresentable(const AnimationCurve& curve);
    // The caller checks IsRepresentable first; a curve that does not fit keeps its first 8 segments.
    void Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;

private:
    int FindSegment(float t, float& x) const;  // -1 beyond every end
};

enum MinMaxCurveState : int16_t {
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

// (min, max); an empty curve leaves (+infinity, -infinity).
std::pair<float, float> GetCurveValueRange(const AnimationCurve& curve);

class MinMaxCurve {
public:
    // Scalar 1; max curve two keys of value 1, min curve two keys of value 0 (times 0 and 1, flat, clamped).
    MinMaxCurve();

    // Builds both two-segment forms (the min one from the min curve in states 2 and 3, else the max curve),
    // scalar included; true when both fit. Reads store the result in isOptimized.
    bool BuildCurves();
    // The state's value at normalized time t with random r (0: the min side, 1: the max side).
    float Evaluate(float t, float r);
    float EvaluateMax(float t) { return Evaluate(t, 1.0f); }
    // (scalar x minimum, scalar x maximum) over the max curve's values, and the min curve's in states 2 and 3.
    std::pair<float, float> GetScalarRange() const;
    bool IsPolynomialRepresentable() const;
    void BuildPolynomialPair(PolynomialCurve& minCurveOut, PolynomialCurve& maxCurveOut) const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TwoSegmentCurve maxPolynomial;
    TwoSegmentCurve minPolynomial;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxScalar;
    bool isOptimized = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.AlignTo4();
    if constexpr (TransferFunction::kIsReading)
        isOptimized = BuildCurves();
}

enum MinMaxGradientState : int16_t {
    kMinMaxSingleColor = 0,
    kMinMaxSingleGradient = 1,
    kMinMaxTwoColors = 2,
    kMinMaxTwoGradients = 3,
};

// The fixed-point tables of one pass over particles (PrepareGradients).
struct PreparedGradients {
    OptimizedGradient maxGradient;
    OptimizedGradient minGradient;
};

class MinMaxGradient {
public:
    MinMaxGradient();

    // Direct evaluation from the keys at normalized time t with random byte q (0..255).
    ColorRGBA32 Evaluate(float t, uint32_t q) const;
    void PrepareGradients(PreparedGradients& out) const;
    // The fixed-point form for the gradient states, the direct one for the colour states.
    uint32_t EvaluatePrepared(const PreparedGradients& prepared, float t, uint32_t q) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = kMinMaxSingleColor;
};

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.AlignTo4();
}
