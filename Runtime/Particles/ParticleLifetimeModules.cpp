/*
 * Applies curves, gradients and wind to ranges of particles: colour, size, rotation, velocity,
 * force, speed limit and sheet frame. The updates take a curve time from a particle's age or speed
 * and mostly draw its random side from its seed and a salt, so the side stays the same from update
 * to update. The closed forms integrate the same curves to place a particle at a given age in one
 * step, and the bounds growth samples those integrals. Wind has to be sampled into the playback
 * state before it is applied, and the speed limit only sees the animated velocity that was added
 * before it runs.
 */
#include "Runtime/Particles/ParticleLifetimeModules.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Rendering/WindZones.h"

#include <algorithm>
#include <cmath>

namespace {

// Does not clamp t; callers pass a random side from 0 to 1, where 0 selects a.
float LifetimeLerp(float a, float b, float t) { return a + (b - a) * t; }

// 0 at birth and 1 at the end, because lifetime counts down: a start of 2 with 0.5 left gives
// 0.75. startLifetime is the divisor and must not be 0.
float LifetimeAge(const ParticleArrays& particles, size_t i)
{
    return (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
}

// Includes the animated velocity, so velocity over lifetime influences whatever is driven by
// speed.
float LifetimeSpeed(const ParticleArrays& particles, size_t i)
{
    return Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
}

bool LifetimeTwoSided(const MinMaxCurve& curve)
{
    return curve.minMaxState == kMinMaxTwoCurves || curve.minMaxState == kMinMaxTwoScalars;
}

// In the two-scalars state the constants are held as the first keys of the two curves; a curve
// without keys counts as 0.
float LifetimeFirstKey(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }

// How a whole index range evaluates one curve (or three axes): chosen once, then a tight loop.
enum class LifetimePath { kConstant, kRandomPolynomial, kPolynomial, kKeyed };

// The constant state is tested first, so a constant curve ignores isOptimized. After it, a curve
// without its polynomials falls back to the keys, whether one-sided or two-sided.
LifetimePath ChooseLifetimePath(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMinMaxScalar)
        return LifetimePath::kConstant;
    if (!curve.isOptimized)
        return LifetimePath::kKeyed;
    return LifetimeTwoSided(curve) ? LifetimePath::kRandomPolynomial : LifetimePath::kPolynomial;
}

// The three axes share one path. One axis without polynomials sends all three to the keys, and a
// constant axis beside a curved one is read through its polynomial or curve instead of its scalar,
// so those must be built for constants too.
LifetimePath ChooseAxesPath(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    bool allScalar = true, allOptimized = true, allTwoSided = true;
    for (const MinMaxCurve* axis : axes) {
        allScalar = allScalar && axis->minMaxState == kMinMaxScalar;
        allOptimized = allOptimized && axis->isOptimized;
        allTwoSided = allTwoSided && LifetimeTwoSided(*axis);
    }
    if (allScalar)
        return LifetimePath::kConstant;
    if (!allOptimized)
        return LifetimePath::kKeyed;
    return allTwoSided ? LifetimePath::kRandomPolynomial : LifetimePath::kPolynomial;
}

// The keyed path serves one-sided and two-sided curves alike, so it draws in both cases and a
// one-sided curve just ignores the number.
bool PathDrawsRandom(LifetimePath path)
{
    return path == LifetimePath::kRandomPolynomial || path == LifetimePath::kKeyed;
}

// The keyed values are multiplied by scalar here, while the polynomials are used as they stand.
// With keyed sides 1 and 3, scalar 2 and r = 0.25 the result is 2 + (6 - 2) x 0.25 = 3.
float EvaluateLifetimePath(MinMaxCurve& curve, LifetimePath path, float t, float r)
{
    switch (path) {
    case LifetimePath::kConstant:
        return curve.scalar;
    case LifetimePath::kRandomPolynomial:
        return LifetimeLerp(curve.minPolynomial.Evaluate(t), curve.maxPolynomial.Evaluate(t), r);
    case LifetimePath::kPolynomial:
        return curve.maxPolynomial.Evaluate(t);
    case LifetimePath::kKeyed:
        break;
    }
    const float high = curve.maxCurve.Evaluate(t) * curve.scalar;
    if (curve.minMaxState != kMinMaxTwoCurves)
        return high;
    return LifetimeLerp(curve.minCurve.Evaluate(t) * curve.scalar, high, r);
}

// The rule of one curve taken by itself (per-update force draws, per-axis limits, sheet frames, closed forms).
float EvaluateAxisRule(MinMaxCurve& curve, float t, float r)
{
    // Looks at this curve's own state, so axes may mix constants and curves freely. Two scalars
    // with first keys 1 and 3, scalar 2 and r = 0.5 give 4.
    switch (curve.minMaxState) {
    case kMinMaxScalar:
        return curve.scalar;
    case kMinMaxTwoScalars:
        return LifetimeLerp(LifetimeFirstKey(curve.minCurve) * curve.scalar,
                            LifetimeFirstKey(curve.maxCurve) * curve.scalar, r);
    default:
        if (curve.isOptimized)
            return LifetimeLerp(curve.minPolynomial.Evaluate(t), curve.maxPolynomial.Evaluate(t), r);
        return EvaluateLifetimePath(curve, LifetimePath::kKeyed, t, r);
    }
}

// The integrals of both sides of a curve, once or twice integrated.
struct LifetimeIntegrals {
    // Tells which pair below is filled and is read again at evaluation; the other pair stays at
    // its defaults.
    bool optimized = false;
    TwoSegmentCurve segmentMin, segmentMax;
    PolynomialCurve polyMin, polyMax;

    // Works on copies because integration rewrites the coefficients in place, and the curve must
    // remain usable for plain values. An object built with twice set must be read through Twice,
    // otherwise through Once.
    LifetimeIntegrals(const MinMaxCurve& curve, bool twice) : optimized(curve.isOptimized)
    {
        if (optimized) {
            segmentMin = curve.minPolynomial;
            segmentMax = curve.maxPolynomial;
            if (twice) {
                segmentMin.DoubleIntegrate();
                segmentMax.DoubleIntegrate();
            } else {
                segmentMin.Integrate();
                segmentMax.Integrate();
            }
        } else {
            curve.BuildPolynomialPair(polyMin, polyMax);
            if (twice) {
                polyMin.DoubleIntegrate();
                polyMax.DoubleIntegrate();
            } else {
                polyMin.Integrate();
                polyMax.Integrate();
            }
        }
    }
    // The integral runs over normalized age, so a caller multiplies by the start lifetime to get
    // an amount over seconds, and by its square for Twice.
    float Once(float t, float r) const
    {
        return optimized ? LifetimeLerp(segmentMin.EvaluateIntegral(t), segmentMax.EvaluateIntegral(t), r)
                         : LifetimeLerp(polyMin.EvaluateIntegral(t), polyMax.EvaluateIntegral(t), r);
    }
    float Twice(float t, float r) const
    {
        return optimized ? LifetimeLerp(segmentMin.EvaluateDoubleIntegral(t), segmentMax.EvaluateDoubleIntegral(t), r)
                         : LifetimeLerp(polyMin.EvaluateDoubleIntegral(t), polyMax.EvaluateDoubleIntegral(t), r);
    }
};

// The range starts at 0, the value of the integral at birth, so it includes 0 even when the curve
// stays on one side of it. Trying r = 0 and r = 1 is enough, since other sides lie between those
// two.
std::pair<float, float> SampleIntegralRange(const MinMaxCurve& curve, bool twice, int samples)
{
    const LifetimeIntegrals integrals(curve, twice);
    std::pair<float, float> range(0.0f, 0.0f);
    for (int k = 1; k <= samples; ++k) {
        const float t = float(k) / float(samples);
        for (float r : {0.0f, 1.0f}) {
            const float value = twice ? integrals.Twice(t, r) : integrals.Once(t, r);
            range.first = std::min(range.first, value);
            range.second = std::max(range.second, value);
        }
    }
    return range;
}

// A box given by its corners, re-boxed through the upper 3 x 3 of m (the eight-corner rule).
void ReboxThroughRotation(const Matrix4x4f& m, Vector3f& low, Vector3f& high)
{
    // The new half size along a row is the sum of the absolute matrix entries times the old half
    // sizes. A quarter turn about z takes half sizes (1, 2, 0) to (2, 1, 0). No translation is
    // applied, because the box describes displacement, not a place.
    const Vector3f center = (low + high) * 0.5f;
    const Vector3f extent = (high - low) * 0.5f;
    const Vector3f c = m.MultiplyVector3(center);
    Vector3f e(0.0f, 0.0f, 0.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            e[row] += std::fabs(m.Get(row, column)) * extent[column];
    low = c - e;
    high = c + e;
}

bool SphereTouchesBox(const Vector3f& center, float radius, const Vector3f& low, const Vector3f& high)
{
    float distanceSquared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // The gap along this axis, 0 when the centre lies between the two faces. With faces at 0
        // and 1 and a centre at 3 it is 2, which a radius of 2 still touches.
        const float d = std::max({low[axis] - center[axis], 0.0f, center[axis] - high[axis]});
        distanceSquared += d * d;
    }
    return distanceSquared <= radius * radius;
}

// Whether a space-flagged curve set needs converting: local values on a world-simulated system or the reverse.
bool NeedsSpaceConversion(const ParticleSystemSettings& settings, bool inWorldSpace)
{
    // moveWithTransform means local simulation. Equal flags are therefore the mismatch: local
    // simulation with world values, or world simulation with local ones.
    return settings.moveWithTransform == inWorldSpace;
}

// k is the share of the excess removed per call: m = 10, limit 4 and k = 0.5 give 7; k = 1 gives
// the limit itself and k = 0 leaves m alone. m must be a magnitude, not a signed value.
float DampedLimit(float m, float limit, float k) { return m > limit ? limit * k + (1.0f - k) * m : m; }

// The matrix that takes a space-flagged curve set's values into the simulation space.
const Matrix4x4f& CurveSpaceToSimulation(const ParticleSystemSettings& settings, const ParticlePlaybackState& state)
{
    // Returns a matrix even when no conversion is needed, so callers check NeedsSpaceConversion
    // first. The reference points into state and lives no longer than it does.
    return settings.moveWithTransform ? state.worldToLocal : state.localToWorld;
}

// Curve times of a particle: its normalized age, or its speed mapped through a range.
struct LifetimeAgeTime {
    // Held by reference: the functor must not outlive the arrays, and it sees changes made to them
    // during the loop.
    const ParticleArrays& particles;
    float operator()(size_t i) const { return LifetimeAge(particles, i); }
};

struct LifetimeSpeedTime {
    const ParticleArrays& particles;
    SpeedRangeMapping mapping;
    float operator()(size_t i) const
    {
        // Speeds outside the mapped range stay at the curve's ends instead of running past them.
        return std::clamp(LifetimeSpeed(particles, i) * mapping.scale + mapping.offset, 0.0f, 1.0f);
    }
};

// Hands apply(i, value) each particle's value of one curve on its path at timeOf(i), drawing the particle's
// salted random side only where the path needs one.
template <class TimeOf, class Apply>
void ForEachCurveValue(MinMaxCurve& curve, LifetimePath path, const ParticleArrays& particles, size_t first, size_t end,
                       uint32_t salt, TimeOf timeOf, Apply apply)
{
    // Decided once for the range, which spares the one-sided and constant paths a generator per
    // particle. Seed and salt alone determine r, so the order of the particles does not matter.
    const bool draws = PathDrawsRandom(path);
    for (size_t i = first; i < end; ++i) {
        const float r = draws ? ParticleRandomFloat(particles.randomSeed[i], salt) : 0.0f;
        apply(i, EvaluateLifetimePath(curve, path, timeOf(i), r));
    }
}

// Scales the drawn sizes by a curve at timeOf(i), never below 0.
template <class TimeOf>
void ScaleSizesByCurve(MinMaxCurve& curve, const ParticleArrays& particles, float* sizes, size_t first, size_t end,
                       uint32_t salt, TimeOf timeOf)
{
    // Multiplies into the sizes already there, so size over lifetime and size by speed combine.
    // Negative curve values count as 0, which keeps a quad from turning inside out.
    const LifetimePath path = ChooseLifetimePath(curve);
    if (path == LifetimePath::kConstant) {
        const float v = std::max(curve.scalar, 0.0f);
        for (size_t i = first; i < end; ++i)
            sizes[i] *= v;
        return;
    }
    ForEachCurveValue(curve, path, particles, first, end, salt, timeOf,
                      [sizes](size_t i, float value) { sizes[i] *= std::max(value, 0.0f); });
}

// Hands apply(i, value) each particle's value of three axis curves over its normalized age, in the simulation
// space: all-constant axes are converted once for the range, the others per particle with three salted draws.
template <class Apply>
void ForEachAxesValue(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, bool convert, const Matrix4x4f& m,
                      const ParticleArrays& particles, size_t first, size_t end, uint32_t salt, Apply apply)
{
    const LifetimePath path = ChooseAxesPath(x, y, z);
    if (path == LifetimePath::kConstant) {
        // One constant vector serves the whole range, so the matrix is applied once here rather
        // than for each particle.
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (convert)
            v = m.MultiplyVector3(v);
        for (size_t i = first; i < end; ++i)
            apply(i, v);
        return;
    }
    const bool draws = PathDrawsRandom(path);
    for (size_t i = first; i < end; ++i) {
        float r[3] = {0.0f, 0.0f, 0.0f};
        if (draws) {
            // One generator supplies x, y and z in that order. The closed forms draw in the same
            // order from the same salt, which is what keeps a particle on the same side of its
            // curves there.
            ParticleRandom random(particles.randomSeed[i], salt);
            for (float& value : r)
                value = random.NextFloat();
        }
        const float a = LifetimeAge(particles, i);
        Vector3f v(EvaluateLifetimePath(x, path, a, r[0]), EvaluateLifetimePath(y, path, a, r[1]),
                   EvaluateLifetimePath(z, path, a, r[2]));
        // Converted only after the three axes are known, because a rotation mixes them.
        if (convert)
            v = m.MultiplyVector3(v);
        apply(i, v);
    }
}

}  // namespace

std::pair<float, float> GetIntegralRange(const MinMaxCurve& curve) { return SampleIntegralRange(curve, false, 100); }

// Uses 20 steps where the single integral uses 100.
std::pair<float, float> GetDoubleIntegralRange(const MinMaxCurve& curve)
{
    return SampleIntegralRange(curve, true, 20);
}

// ---- Colour ----

void ColorModule::Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    // Prepared once per call; the loop then only evaluates the prepared form.
    PreparedGradients prepared;
    gradient.PrepareGradients(prepared);
    for (size_t i = first; i < end; ++i) {
        const uint32_t q =
            RandomColorByte(ParticleRandom(particles.randomSeed[i], kParticleSaltColorOverLifetime).Next());
        const uint32_t g = gradient.EvaluatePrepared(prepared, LifetimeAge(particles, i), q);
        // Multiplies into the colour already in the array, so this module and the by-speed one can
        // run one after the other.
        colors[i].SetUInt32(ModulatePackedColor(colors[i].GetUInt32(), g));
    }
}

// Keeps the range at least 0.001 wide by lowering its start: (5, 5) and (8, 5) both become (4.999,
// 5). The speed mapping then has a width to work with.
void ColorBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

void ColorBySpeedModule::Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    const SpeedRangeMapping mapping(range);
    PreparedGradients prepared;
    gradient.PrepareGradients(prepared);
    for (size_t i = first; i < end; ++i) {
        const float t = std::clamp(LifetimeSpeed(particles, i) * mapping.scale + mapping.offset, 0.0f, 1.0f);
        const uint32_t q = RandomColorByte(ParticleRandom(particles.randomSeed[i], kParticleSaltColorBySpeed).Next());
        colors[i].SetUInt32(ModulatePackedColor(colors[i].GetUInt32(), gradient.EvaluatePrepared(prepared, t, q)));
    }
}

// ---- Size ----

void SizeModule::Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end)
{
    ScaleSizesByCurve(curve, particles, sizes, first, end, kParticleSaltSizeOverLifetime, LifetimeAgeTime{particles});
}

void SizeBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }

void SizeBySpeedModule::Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end)
{
    ScaleSizesByCurve(curve, particles, sizes, first, end, kParticleSaltSizeBySpeed,
                      LifetimeSpeedTime{particles, SpeedRangeMapping(range)});
}

// ---- Rotation ----

void RotationModule::Update(ParticleArrays& particles, size_t first, size_t end)
{
    // Without the flag angularVelocity is left untouched.
    if (!particles.usesAngularVelocity)
        return;
    ForEachCurveValue(curve, ChooseLifetimePath(curve), particles, first, end, kParticleSaltRotationOverLifetime,
                      LifetimeAgeTime{particles},
                      [&particles](size_t i, float value) { particles.angularVelocity[i] += value; });
}

// Adds the whole turn since birth: a constant rate of 2 over a start lifetime of 4 at age 0.5 adds
// 4 x 1 = 4. A second call would add it again. The salt is the one Update uses, so the random side
// agrees.
void RotationModule::IntegrateRotation(ParticleArrays& particles) const
{
    const LifetimeIntegrals integrals(curve, false);
    for (size_t i = 0; i < particles.Count(); ++i) {
        const float r = ParticleRandomFloat(particles.randomSeed[i], kParticleSaltRotationOverLifetime);
        particles.rotation[i] += particles.startLifetime[i] * integrals.Once(LifetimeAge(particles, i), r);
    }
}

// Widens the range by raising its end, where the colour and size modules lower the start: (5, 3)
// becomes (5, 5.001).
void RotationBySpeedModule::CheckConsistency() { range.y = std::max(range.y, range.x + 0.001f); }

void RotationBySpeedModule::Update(ParticleArrays& particles, size_t first, size_t end)
{
    if (!particles.usesAngularVelocity)
        return;
    ForEachCurveValue(curve, ChooseLifetimePath(curve), particles, first, end, kParticleSaltRotationBySpeed,
                      LifetimeSpeedTime{particles, SpeedRangeMapping(range)},
                      [&particles](size_t i, float value) { particles.angularVelocity[i] += value; });
}

// ---- Velocity over lifetime ----

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                            ParticleArrays& particles, size_t first, size_t end)
{
    // Goes into animatedVelocity, apart from the velocity that forces accumulate, so the curve's
    // present value does not build up inside velocity.
    ForEachAxesValue(x, y, z, NeedsSpaceConversion(settings, inWorldSpace), CurveSpaceToSimulation(settings, state),
                     particles, first, end, kParticleSaltVelocityOverLifetime,
                     [&particles](size_t i, const Vector3f& v) { particles.animatedVelocity[i] += v; });
}

void VelocityModule::IntegrateMotion(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                                     ParticleArrays& particles)
{
    const bool convert = NeedsSpaceConversion(settings, inWorldSpace);
    const Matrix4x4f& m = CurveSpaceToSimulation(settings, state);
    MinMaxCurve* axes[3] = {&x, &y, &z};
    // Built before the loop because they depend on the curves only; age and random side come in at
    // evaluation.
    const LifetimeIntegrals integrals[3] = {LifetimeIntegrals(x, false), LifetimeIntegrals(y, false),
                                            LifetimeIntegrals(z, false)};
    for (size_t i = 0; i < particles.Count(); ++i) {
        ParticleRandom random(particles.randomSeed[i], kParticleSaltVelocityOverLifetime);
        const float L = particles.startLifetime[i];
        const float a = LifetimeAge(particles, i);
        Vector3f dp, v;
        for (int axis = 0; axis < 3; ++axis) {
            // A single draw per axis feeds both the displacement and the present velocity, so the
            // two belong to the same curve between the sides.
            const float r = random.NextFloat();
            dp[axis] = L * integrals[axis].Once(a, r);
            v[axis] = EvaluateAxisRule(*axes[axis], a, r);
        }
        if (convert) {
            dp = m.MultiplyVector3(dp);
            v = m.MultiplyVector3(v);
        }
        particles.position[i] += dp;
        particles.animatedVelocity[i] += v;
    }
}

// Scales the extremes of the integral by span: a range of -0.5 to 2 over a span of 3 gives -1.5 to
// 6. The result is in local space, so world-space curves are re-boxed through worldToLocal.
void VelocityModule::GetBoundsGrowth(const ParticlePlaybackState& state, float span, Vector3f& low,
                                     Vector3f& high) const
{
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis) {
        const std::pair<float, float> range = GetIntegralRange(*axes[axis]);
        low[axis] = range.first * span;
        high[axis] = range.second * span;
    }
    if (inWorldSpace)
        ReboxThroughRotation(state.worldToLocal, low, high);
}

// ---- Force over lifetime ----

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                         ParticleArrays& particles, size_t first, size_t end, float dt)
{
    const bool convert = NeedsSpaceConversion(settings, inWorldSpace);
    const Matrix4x4f& m = CurveSpaceToSimulation(settings, state);
    // This branch takes its numbers from the module's own running generator, not the seed, so a
    // particle gets a new side at each update and the outcome depends on how many particles were
    // handled before it.
    if (randomizePerFrame) {
        for (size_t i = first; i < end; ++i) {
            const float a = LifetimeAge(particles, i);
            // Drawn into named values first, because C++ leaves the order of constructor arguments
            // open and the sequence must stay x, y, z.
            const float rx = forceRandom.NextFloat01();
            const float ry = forceRandom.NextFloat01();
            const float rz = forceRandom.NextFloat01();
            Vector3f f(EvaluateAxisRule(x, a, rx), EvaluateAxisRule(y, a, ry), EvaluateAxisRule(z, a, rz));
            if (convert)
                f = m.MultiplyVector3(f);
            // The force acts as an acceleration; no mass enters.
            particles.velocity[i] += f * dt;
        }
        return;
    }
    ForEachAxesValue(x, y, z, convert, m, particles, first, end, kParticleSaltForceOverLifetime,
                     [&particles, dt](size_t i, const Vector3f& f) { particles.velocity[i] += f * dt; });
}

void ForceModule::IntegrateMotion(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                                  ParticleArrays& particles)
{
    const bool convert = NeedsSpaceConversion(settings, inWorldSpace);
    const Matrix4x4f& m = CurveSpaceToSimulation(settings, state);
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    // All three axes take the two-segment forms only when each of them fits.
    const bool allOptimized = x.isOptimized && y.isOptimized && z.isOptimized;
    // Copies, so that the flag can be changed without touching the module's curves. Clearing it
    // makes LifetimeIntegrals build polynomials from the keys even for an axis that has the
    // two-segment form.
    MinMaxCurve copies[3];
    for (int axis = 0; axis < 3; ++axis) {
        copies[axis] = *axes[axis];
        copies[axis].isOptimized = allOptimized;
    }
    const LifetimeIntegrals once[3] = {LifetimeIntegrals(copies[0], false), LifetimeIntegrals(copies[1], false),
                                       LifetimeIntegrals(copies[2], false)};
    const LifetimeIntegrals twice[3] = {LifetimeIntegrals(copies[0], true), LifetimeIntegrals(copies[1], true),
                                        LifetimeIntegrals(copies[2], true)};
    for (size_t i = 0; i < particles.Count(); ++i) {
        ParticleRandom random(particles.randomSeed[i], kParticleSaltForceOverLifetime);
        const float L = particles.startLifetime[i];
        const float a = LifetimeAge(particles, i);
        Vector3f dv, dp;
        for (int axis = 0; axis < 3; ++axis) {
            const float r = random.NextFloat();
            // A constant force of 3 over a start lifetime of 2 at age 1 gives a velocity of 2 x 3
            // = 6 and, on the next line, a displacement of 4 x 1.5 = 6.
            dv[axis] = L * once[axis].Once(a, r);
            dp[axis] = L * L * twice[axis].Twice(a, r);
        }
        if (convert) {
            dv = m.MultiplyVector3(dv);
            dp = m.MultiplyVector3(dp);
        }
        // Only the displacement caused by the force; the path due to the velocity the particle
        // already had is not part of it.
        particles.position[i] += dp;
        particles.velocity[i] += dv;
    }
}

void ForceModule::GetBoundsGrowth(const ParticlePlaybackState& state, float span, Vector3f& low, Vector3f& high) const
{
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis) {
        // The double integral grows with the square of time, hence span twice in the two lines
        // below.
        const std::pair<float, float> range = GetDoubleIntegralRange(*axes[axis]);
        low[axis] = range.first * span * span;
        high[axis] = range.second * span * span;
    }
    if (inWorldSpace)
        ReboxThroughRotation(state.worldToLocal, low, high);
}

// ---- External forces ----

void ExternalForcesModule::SampleWindZones(ParticlePlaybackState& state, double gameTime)
{
    // Frees the previous samples first, so the early returns below leave a null array and a count
    // of 0, which Update treats as no wind.
    ReleaseWindZones(state);
    WindZoneList* list = GetWindZoneList();
    if (list == nullptr)
        return;
    int32_t count = 0;
    // The list is circular and its head is no zone: reaching the head again ends the walk, and an
    // empty list gives a count of 0 at once.
    for (WindZoneList* node = list->next; node != list; node = node->next)
        ++count;
    if (count == 0)
        return;
    state.windZones =
        static_cast<WindZoneSample*>(MallocWithLabel(sizeof(WindZoneSample) * size_t(count), 16, kMemParticles));
    if (state.windZones == nullptr)
        return;
    int32_t k = 0;
    // A second walk fills the array that the first one sized; the bound on k keeps the writes
    // inside it.
    for (WindZoneList* node = list->next; node != list && k < count; node = node->next, ++k) {
        const WindZone& zone = *node->owner;
        const float theta = float(gameTime) * 3.1415927f * zone.pulseFrequency;
        WindZoneSample& sample = state.windZones[k];
        sample.position = zone.position;
        sample.direction = zone.forward;
        sample.mode = zone.mode;
        sample.radius = zone.radius;
        // Three cosines of different speed average to a pulse between about -1 and 1 around the
        // base strength. At time 0 the average is 0.999, so strength 10 with magnitude 0.5 gives
        // 10 x 1.4995 = 14.995; magnitude 0 leaves the strength steady.
        sample.strength =
            zone.strength *
            (zone.pulseMagnitude * ((std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * 0.333f) +
             1.0f);
    }
    state.windZoneCount = k;
}

void ExternalForcesModule::ReleaseWindZones(ParticlePlaybackState& state)
{
    // The label has to match the one used for the allocation. Clearing pointer and count
    // afterwards allows repeated calls.
    if (state.windZones != nullptr)
        FreeWithLabel(state.windZones, kMemParticles);
    state.windZones = nullptr;
    state.windZoneCount = 0;
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                                  ParticleArrays& particles, size_t first, size_t end, float dt) const
{
    const bool local = settings.moveWithTransform;
    for (int32_t k = 0; k < state.windZoneCount; ++k) {
        const WindZoneSample& sample = state.windZones[k];
        const float c = sample.strength * multiplier;
        if (sample.mode == kWindZoneDirectional) {
            const Vector3f direction = local ? state.worldToLocal.MultiplyVector3(sample.direction) : sample.direction;
            // The same for each particle, so it is computed once per zone.
            const Vector3f dv = direction * (c * dt);
            for (size_t i = first; i < end; ++i)
                particles.velocity[i] += dv;
        } else if (sample.mode == kWindZoneSpherical) {
            const Vector3f center = local ? state.worldToLocal.MultiplyPoint3(sample.position) : sample.position;
            // Skips the particle loop for a zone out of reach. The bounds must be in simulation
            // space, like the centre, and must enclose the particles, or some of them would miss
            // their wind.
            if (!SphereTouchesBox(center, sample.radius, state.boundsMin, state.boundsMax))
                continue;
            for (size_t i = first; i < end; ++i) {
                const Vector3f toCenter = center - particles.position[i];
                const float d = Magnitude(toCenter);
                // At the centre the direction is undefined and d would divide by almost 0, so such
                // a particle gets nothing from this zone.
                if (d <= 1e-5f)
                    continue;
                // The fraction of the radius gives a falloff of 1 - f x f: 0.75 halfway out and 0
                // from the edge on. A positive strength pulls towards the centre.
                const float f = std::clamp(d / sample.radius, 0.0f, 1.0f);
                particles.velocity[i] += toCenter / d * (c * (1.0f - f * f) * dt);
            }
        }
    }
}

// ---- Velocity limit ----

void ClampVelocityModule::CheckConsistency()
{
    dampen = std::clamp(dampen, 0.0f, 1.0f);
    // NaN passes through std::clamp because its comparisons are false, so it is caught here by not
    // being equal to itself and becomes full damping.
    if (!(dampen == dampen))
        dampen = 1.0f;
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude}) {
        // Limits are compared with magnitudes, so a negative one has no meaning. BuildCurves comes
        // after the clamp so that it works from the corrected scalar.
        curve->scalar = std::max(curve->scalar, 0.0f);
        curve->BuildCurves();
    }
}

void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                                 ParticleArrays& particles, size_t first, size_t end)
{
    const float k = dampen;
    if (!separateAxis) {
        const LifetimePath path = ChooseLifetimePath(magnitude);
        const bool draws = PathDrawsRandom(path);
        for (size_t i = first; i < end; ++i) {
            const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            const float s = Magnitude(v);
            // Below this speed there is no reliable direction; the zero vector makes the total
            // velocity exactly 0.
            const Vector3f u = s > 1e-5f ? v / s : Vector3f(0.0f, 0.0f, 0.0f);
            const float r = draws ? ParticleRandomFloat(particles.randomSeed[i], kParticleSaltVelocityLimit) : 0.0f;
            const float limit = EvaluateLifetimePath(magnitude, path, LifetimeAge(particles, i), r);
            // The limit applies to the sum, but only velocity is rewritten. With velocity 6,
            // animated velocity 4, limit 4 and k = 0.5 the total 10 becomes 7, so velocity becomes
            // 3.
            particles.velocity[i] = u * DampedLimit(s, limit, k) - particles.animatedVelocity[i];
        }
        return;
    }
    const bool convert = NeedsSpaceConversion(settings, inWorldSpace);
    // Simulation space into the limits' space and back.
    const Matrix4x4f& forward = settings.moveWithTransform ? state.localToWorld : state.worldToLocal;
    // The reverse of forward, needed because the limited vector has to return to simulation space
    // before the animated velocity is subtracted.
    const Matrix4x4f& back = settings.moveWithTransform ? state.worldToLocal : state.localToWorld;
    static const float kSigns[2] = {1.0f, -1.0f};
    MinMaxCurve* axes[3] = {&x, &y, &z};
    for (size_t i = first; i < end; ++i) {
        Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        if (convert)
            v = forward.MultiplyVector3(v);
        // Three numbers are drawn per particle even if an axis is constant, so changing one axis
        // to a constant does not shift the random sides of the others.
        ParticleRandom random(particles.randomSeed[i], kParticleSaltVelocityLimit);
        const float a = LifetimeAge(particles, i);
        for (int axis = 0; axis < 3; ++axis) {
            const float limit = EvaluateAxisRule(*axes[axis], a, random.NextFloat());
            // Limits the magnitude and puts the sign back: -10 with limit 4 and k = 0.5 becomes
            // -7.
            v[axis] = DampedLimit(std::fabs(v[axis]), limit, k) * kSigns[v[axis] < 0.0f ? 1 : 0];
        }
        if (convert)
            v = back.MultiplyVector3(v);
        particles.velocity[i] = v - particles.animatedVelocity[i];
    }
}

// ---- Texture sheet ----

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, int32_t(kWholeGrid), int32_t(kOneRow));
    // Anything below 2, negative counts included, becomes a single tile, so the divisions in
    // Update never meet 0.
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    // A non-finite count of cycles has no whole part: one cycle.
    const float whole = std::isfinite(cycles) ? std::trunc(cycles) : 0.0f;
    // Whole cycles only, at least one: 3.7 becomes 3, and 1.9 or an infinite count becomes 1.
    cycles = whole < 2.0f ? 1.0f : whole;
    // Has to follow the correction of tilesY, which sets the last valid row.
    rowIndex = std::clamp(rowIndex, 0, std::max(tilesY - 1, 0));
    frameOverTime.scalar = std::clamp(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.BuildCurves();
}

void UVModule::Update(const ParticleArrays& particles, float* frames, size_t first, size_t end)
{
    // One row's share of the frame range, 1 / tilesY: a 4 x 2 sheet gives 1/8 x 4 = 0.5. The
    // product is taken in 64 bits because two large tile counts could overflow an int32.
    const float s = (1.0f / float(int64_t(tilesX) * int64_t(tilesY))) * float(tilesX);
    // The frame value at which the chosen row starts; row 1 of a 4 x 2 sheet gives 0.5 x floor(2 x
    // 0.5) = 0.5.
    const float fixedRow = s * std::floor(float(tilesY) * (s * float(rowIndex)));
    for (size_t i = first; i < end; ++i) {
        const float r = ParticleRandomFloat(particles.randomSeed[i], kParticleSaltSheetFrame);
        const float f = EvaluateAxisRule(frameOverTime, LifetimeAge(particles, i), r);
        const float cf = cycles * f;
        // Keeps the fraction only, so the animation repeats: 3 cycles at f = 0.5 give 1.5 and u =
        // 0.5, and a whole number wraps to 0.
        const float u = cf - std::floor(cf);
        if (animationType == kWholeGrid) {
            frames[i] = u;
        } else if (!randomRow) {
            // Moves from the row's start to its end with u: in a 4 x 2 sheet, row 1 and u = 0.25
            // give 0.625, which is cell 5 of 8, the second cell of that row.
            frames[i] = (s + fixedRow) * u + fixedRow * (1.0f - u);
        } else {
            // A salt of its own keeps the row independent of the frame curve's draw, and the seed
            // keeps it fixed for the particle's life. With two rows q = 0.7 gives floor(1.4) = 1,
            // so b = 0.5.
            const float q = ParticleRandomFloat(particles.randomSeed[i], kParticleSaltSheetRow);
            const float b = s * std::floor(float(tilesY) * q);
            frames[i] = (1.0f - u) * b + u * (s + b);
        }
    }
}
