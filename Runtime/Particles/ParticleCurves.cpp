/*
 * Turns keyframed curves into piecewise cubics that can be evaluated, integrated once or
 * integrated twice without walking the keys. TwoSegmentCurve handles up to three keys that span 0
 * to 1, while PolynomialCurve takes more segments and fills gaps at the ends with flat ones. Both
 * are built first, then integrated in place at most once, after which only the matching integral
 * evaluator gives meaningful results. MinMaxCurve and MinMaxGradient sit on top and blend between
 * a low and a high source by a given factor. The scale is baked into the cubics, so a changed
 * scalar or key needs a new build.
 */
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/Internal/ParticleConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using particles_internal::kInfinity;

// The keys sit at exactly 0 and 1, which is what TwoSegmentCurve::Build demands of a curve with
// two or more keys.
void SetFlatCurve(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    curve.SetPreInfinity(kWrapClamp);
    curve.SetPostInfinity(kWrapClamp);
}

// The terms run from the cubic one down to the constant, and x is the time since the segment's
// start, not the curve's time.
float Cubic(const float* s, float x) { return ((s[0] * x + s[1]) * x + s[2]) * x + s[3]; }

float SegmentWidth(const PolynomialCurve& curve, int i)
{
    // Only the ends are stored; a segment starts where the one before it ends, and the first
    // starts at 0.
    return curve.segmentEnd[i] - (i == 0 ? 0.0f : curve.segmentEnd[i - 1]);
}

// Fills the integral at each segment's start from the cubics as they stand, then divides each cubic's terms by
// the divisors: (4, 3, 2, 1) leaves the cubics of the integral, (20, 12, 6, 2) those of the double integral.
void IntegrateSegments(PolynomialCurve& curve, const float (&divisors)[4])
{
    curve.integralAtStart[0] = 0.0f;
    for (int i = 0; i < curve.segmentCount; ++i) {
        float* s = curve.segments[i];
        const float w = SegmentWidth(curve, i);
        // The area must be taken before the terms are divided below, as it is computed from the
        // original cubic. The check keeps the last possible segment from writing past the array.
        if (i + 1 < PolynomialCurve::kMaxSegments)
            curve.integralAtStart[i + 1] =
                curve.integralAtStart[i] + w * (s[3] + w * (s[2] / 2.0f + w * (s[1] / 3.0f + w * s[0] / 4.0f)));
        for (int term = 0; term < 4; ++term)
            s[term] /= divisors[term];
    }
}

void IncludeValue(std::pair<float, float>& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

}  // namespace

// ---- TwoSegmentCurve ----

bool TwoSegmentCurve::Build(const AnimationCurve& curve, float scale)
{
    const int count = curve.GetKeyCount();
    // Three keys make two segments, the most this form can hold. A false return leaves the
    // previous contents untouched, since nothing has been written yet.
    if (count > 3)
        return false;
    // Times outside the keys have no segment here, so the keys must reach from 0 to 1 within 1e-4.
    if (count >= 2 &&
        (std::fabs(curve.GetKey(0).time) > 1e-4f || std::fabs(curve.GetKey(count - 1).time - 1.0f) > 1e-4f))
        return false;
    splitTime = 1.0f;
    for (auto& segment : segments)
        std::fill(segment, segment + 4, 0.0f);
    if (count == 1) {
        // A single key is a constant at any time, so its own time doesn't matter. A curve without
        // keys falls through and stays 0.
        segments[0][3] = segments[1][3] = curve.GetKey(0).value * scale;
        return true;
    }
    if (count >= 2) {
        AnimationCurve::SegmentCoefficients(curve.GetKey(0), curve.GetKey(1), segments[0]);
        if (count == 3) {
            AnimationCurve::SegmentCoefficients(curve.GetKey(1), curve.GetKey(2), segments[1]);
            splitTime = curve.GetKey(1).time;
        } else {
            // With two keys the split is at 1, so the first segment covers the whole range and the
            // copy merely keeps the second one filled.
            std::copy(segments[0], segments[0] + 4, segments[1]);
        }
    }
    for (auto& segment : segments)
        for (int i = 0; i < 4; ++i)
            segment[i] *= scale;
    return true;
}

float TwoSegmentCurve::Evaluate(float t) const
{
    if (t <= splitTime)
        return Cubic(segments[0], t);
    return Cubic(segments[1], t - splitTime);
}

// Dividing by the new powers makes x * (s3 + x * (s2 + x * (s1 + x * s0))) the integral. The
// constant term needs no division. A second call would divide again, so it runs once per build.
void TwoSegmentCurve::Integrate()
{
    for (auto& s : segments) {
        s[0] /= 4.0f;
        s[1] /= 3.0f;
        s[2] /= 2.0f;
    }
}

void TwoSegmentCurve::DoubleIntegrate()
{
    const float S = splitTime;
    const float* s0 = segments[0];
    // The first segment's whole area has to be taken from the undivided cubic, so this comes
    // before the loop. It is the slope with which the double integral goes on after the split.
    integralAtSplit = S * (s0[3] + S * (s0[2] / 2.0f + S * (s0[1] / 3.0f + S * s0[0] / 4.0f)));
    for (auto& s : segments) {
        s[0] /= 20.0f;
        s[1] /= 12.0f;
        s[2] /= 6.0f;
        s[3] /= 2.0f;
    }
}

float TwoSegmentCurve::EvaluateIntegral(float t) const
{
    // Splitting t into the time spent in each segment avoids a branch: before the split v is 0,
    // and after it u stays at the full first segment.
    const float u = std::min(t, splitTime);
    const float v = std::max(t - splitTime, 0.0f);
    const float* a = segments[0];
    const float* b = segments[1];
    return u * (a[3] + u * (a[2] + u * (a[1] + u * a[0]))) + v * (b[3] + v * (b[2] + v * (b[1] + v * b[0])));
}

float TwoSegmentCurve::EvaluateDoubleIntegral(float t) const
{
    const float u = std::min(t, splitTime);
    const float v = std::max(t - splitTime, 0.0f);
    const float* a = segments[0];
    const float* b = segments[1];
    // A constant 2 split at 0.5 has integralAtSplit 1 and a constant term of 1 after the division.
    // At t = 1 the sum is 0.5 * 1 + 0.25 * 1 + 0.25 * 1 = 1, which equals 2 * t * t / 2.
    return std::max(t - splitTime, 0.0f) * integralAtSplit + u * u * (a[3] + u * (a[2] + u * (a[1] + u * a[0]))) +
           v * v * (b[3] + v * (b[2] + v * (b[1] + v * b[0])));
}

// ---- PolynomialCurve ----

bool PolynomialCurve::IsRepresentable(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    // Count keys give count - 1 cubics, plus a flat segment before a first key not at 0 and one
    // after a last key not at 1. Keys at 0.2 and 0.8 need 2 + 1 - 0 = 3.
    const int needed = count + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0) - (curve.GetKey(0).time == 0.0f ? 1 : 0);
    return needed <= kMaxSegments;
}

void PolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    *this = PolynomialCurve();
    segmentCount = 1;
    // The last end lies a little past 1, so that a time rounded slightly above 1 still finds a
    // segment.
    segmentEnd[0] = 1.01f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    if (count == 1) {
        segments[0][3] = curve.GetKey(0).value * scale;
        return;
    }
    int n = 0;
    if (curve.GetKey(0).time != 0.0f) {
        // A flat segment sets only its constant term and relies on the reset above for the others.
        // It holds the first key's value until that key's time.
        segments[0][3] = curve.GetKey(0).value;
        segmentEnd[0] = curve.GetKey(0).time;
        n = 1;
    }
    // The bound on n keeps a curve with too many keys inside the array by dropping the later ones;
    // IsRepresentable tells beforehand whether everything fits.
    for (int k = 0; k + 1 < count && n < kMaxSegments; ++k, ++n) {
        AnimationCurve::SegmentCoefficients(curve.GetKey(k), curve.GetKey(k + 1), segments[n]);
        segmentEnd[n] = curve.GetKey(k + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f && n < kMaxSegments) {
        segments[n][3] = curve.GetKey(count - 1).value;
        ++n;
    }
    segmentCount = n;
    // Whichever segment came last is stretched to 1.01, replacing its key's time or giving the
    // trailing flat segment its end.
    segmentEnd[n - 1] = 1.01f;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 4; ++j)
            segments[i][j] *= scale;
}

// Returns the first segment whose end is not before t, so a time exactly on a boundary belongs to
// the earlier one. x receives the time since that segment's start and is left unchanged when -1 is
// returned.
int PolynomialCurve::FindSegment(float t, float& x) const
{
    for (int i = 0; i < segmentCount; ++i) {
        if (segmentEnd[i] >= t) {
            x = t - (i == 0 ? 0.0f : segmentEnd[i - 1]);
            return i;
        }
    }
    return -1;
}

float PolynomialCurve::Evaluate(float t) const
{
    float x = 0.0f;
    const int i = FindSegment(t, x);
    if (i < 0)
        return segmentCount > 0
                   ? Cubic(segments[segmentCount - 1], t - (segmentCount > 1 ? segmentEnd[segmentCount - 2] : 0.0f))
                   : 0.0f;
    return Cubic(segments[i], x);
}

void PolynomialCurve::Integrate() { IntegrateSegments(*this, {4.0f, 3.0f, 2.0f, 1.0f}); }

void PolynomialCurve::DoubleIntegrate()
{
    // This must come first: it fills integralAtStart and leaves the divided terms that the loop
    // below reads.
    IntegrateSegments(*this, {20.0f, 12.0f, 6.0f, 2.0f});
    doubleIntegralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i) {
        const float* s = segments[i];
        const float w = std::max(SegmentWidth(*this, i), 0.0f);
        doubleIntegralAtStart[i + 1] =
            doubleIntegralAtStart[i] + w * integralAtStart[i] + w * w * (s[3] + w * (s[2] + w * (s[1] + w * s[0])));
    }
}

float PolynomialCurve::EvaluateIntegral(float t) const
{
    float x = 0.0f;
    const int i = FindSegment(t, x);
    if (i < 0)
        return 1.0f;
    const float* s = segments[i];
    // The stored area up to the segment's start is added to the part inside it, so the result is
    // continuous across segments. This needs a preceding Integrate.
    return integralAtStart[i] + x * (s[3] + x * (s[2] + x * (s[1] + x * s[0])));
}

float PolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    float x = 0.0f;
    const int i = FindSegment(t, x);
    if (i < 0)
        return 1.0f;
    const float* s = segments[i];
    return doubleIntegralAtStart[i] + x * integralAtStart[i] + x * x * (s[3] + x * (s[2] + x * (s[1] + x * s[0])));
}

// ---- Ranges ----

std::pair<float, float> GetCurveValueRange(const AnimationCurve& curve)
{
    // The reversed range lets the first value set both ends. A curve without keys returns it as it
    // is, and callers can tell by first being greater than second.
    std::pair<float, float> range(kInfinity, -kInfinity);
    const int count = curve.GetKeyCount();
    if (count == 0)
        return range;
    IncludeValue(range, curve.GetKey(0).value);
    for (int k = 0; k + 1 < count; ++k) {
        const Keyframe& left = curve.GetKey(k);
        const Keyframe& right = curve.GetKey(k + 1);
        float c[4];
        AnimationCurve::SegmentCoefficients(left, right, c);
        IncludeValue(range, right.value);
        // Extremes inside the segment, where the derivative 3a x^2 + 2b x + c vanishes.
        const float a3 = 3.0f * c[0], b2 = 2.0f * c[1];
        float roots[2];
        int rootCount = 0;
        // A nearly vanishing cubic term would make the quadratic formula divide by almost zero, so
        // the derivative is solved as a line. For 4x - 4x^2 between two keys of value 0, x = -4 /
        // -8 = 0.5 and the peak of 1 is found.
        if (std::fabs(a3) < 1e-5f) {
            if (std::fabs(b2) > 1e-5f)
                roots[rootCount++] = -c[2] / b2;
        } else {
            const float discriminant = b2 * b2 - 4.0f * a3 * c[2];
            if (discriminant >= 0.0f) {
                const float root = std::sqrt(discriminant);
                roots[rootCount++] = (-b2 + root) / (2.0f * a3);
                roots[rootCount++] = (-b2 - root) / (2.0f * a3);
            }
        }
        for (int r = 0; r < rootCount; ++r) {
            const float x = roots[r];
            // Roots outside the segment belong to the cubic's continuation, which the curve never
            // shows. The right key itself has been included already.
            if (x >= 0.0f && left.time + x < right.time)
                IncludeValue(range, Cubic(c, x));
        }
    }
    return range;
}

// ---- MinMaxCurve ----

MinMaxCurve::MinMaxCurve()
{
    SetFlatCurve(maxCurve, 1.0f);
    SetFlatCurve(minCurve, 0.0f);
    maxPolynomial.Build(maxCurve, scalar);
    // Uses the max curve for both, as BuildCurves does whenever the state has no separate low
    // curve.
    minPolynomial.Build(maxCurve, scalar);
}

bool MinMaxCurve::BuildCurves()
{
    // False means that a needed curve doesn't fit the polynomial form. The min curve counts only
    // in the two-sided states; otherwise the max curve stands in for it.
    if (!maxPolynomial.Build(maxCurve, scalar))
        return false;
    const bool twoCurves = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars;
    return minPolynomial.Build(twoCurves ? minCurve : maxCurve, scalar);
}

float MinMaxCurve::Evaluate(float t, float r)
{
    switch (minMaxState) {
    case kMinMaxScalar:
        return scalar;
    case kMinMaxCurve:
        // The polynomials already contain the scalar, while the raw curves are multiplied by it
        // here, so both paths give the same scale.
        if (isOptimized)
            return maxPolynomial.Evaluate(t);
        return maxCurve.Evaluate(t) * scalar;
    case kMinMaxTwoCurves:
        if (isOptimized) {
            const float low = minPolynomial.Evaluate(t), high = maxPolynomial.Evaluate(t);
            // r is the blend factor, with 0 giving the low curve and 1 the high one: low 1 and
            // high 3 at r 0.25 give 0.75 + 0.75 = 1.5.
            return low * (1.0f - r) + high * r;
        } else {
            const float low = minCurve.Evaluate(t) * scalar, high = maxCurve.Evaluate(t) * scalar;
            return low * (1.0f - r) + high * r;
        }
    case kMinMaxTwoScalars: {
        // Each constant is read from its curve's first key, so t has no influence; a curve without
        // keys counts as 0.
        const float low = (minCurve.GetKeyCount() > 0 ? minCurve.GetKey(0).value : 0.0f) * scalar;
        const float high = (maxCurve.GetKeyCount() > 0 ? maxCurve.GetKey(0).value : 0.0f) * scalar;
        return low * (1.0f - r) + high * r;
    }
    default:
        return scalar;
    }
}

std::pair<float, float> MinMaxCurve::GetScalarRange() const
{
    std::pair<float, float> range = GetCurveValueRange(maxCurve);
    // The min curve widens the range only in states that use it. If it has no keys, its reversed
    // range changes nothing.
    if (minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars) {
        const std::pair<float, float> low = GetCurveValueRange(minCurve);
        range.first = std::min(range.first, low.first);
        range.second = std::max(range.second, low.second);
    }
    // A curve without keys has no values: it counts as 0 rather than spreading infinities into bounds.
    if (!(range.first <= range.second))
        range = {0.0f, 0.0f};
    return {range.first * scalar, range.second * scalar};
}

bool MinMaxCurve::IsPolynomialRepresentable() const
{
    if (!PolynomialCurve::IsRepresentable(maxCurve))
        return false;
    if (minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars)
        return PolynomialCurve::IsRepresentable(minCurve);
    return true;
}

// Has no way to report a curve that doesn't fit, so IsPolynomialRepresentable is the check to make
// first.
void MinMaxCurve::BuildPolynomialPair(PolynomialCurve& minCurveOut, PolynomialCurve& maxCurveOut) const
{
    maxCurveOut.Build(maxCurve, scalar);
    const bool twoCurves = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars;
    minCurveOut.Build(twoCurves ? minCurve : maxCurve, scalar);
}

// ---- MinMaxGradient ----

MinMaxGradient::MinMaxGradient() = default;

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t q) const
{
    ColorRGBA32 color;
    switch (minMaxState) {
    case kMinMaxSingleGradient:
        return maxGradient.Evaluate(t);
    case kMinMaxTwoColors:
        // Both colors are blended in packed form with q as the weight; t plays no part for two
        // fixed colors.
        color.SetUInt32(LerpPackedColor(minColor.GetUInt32(), maxColor.GetUInt32(), q));
        return color;
    case kMinMaxTwoGradients:
        color.SetUInt32(LerpPackedColor(minGradient.Evaluate(t).GetUInt32(), maxGradient.Evaluate(t).GetUInt32(), q));
        return color;
    default:
        return maxColor;
    }
}

void MinMaxGradient::PrepareGradients(PreparedGradients& out) const
{
    maxGradient.BuildOptimizedGradient(out.maxGradient);
    // The min gradient is prepared only in the state that reads it, so EvaluatePrepared has to run
    // with the same minMaxState as this call.
    if (minMaxState == kMinMaxTwoGradients)
        minGradient.BuildOptimizedGradient(out.minGradient);
}

uint32_t MinMaxGradient::EvaluatePrepared(const PreparedGradients& prepared, float t, uint32_t q) const
{
    switch (minMaxState) {
    case kMinMaxSingleGradient:
        return EvaluateOptimizedGradient(prepared.maxGradient, t);
    case kMinMaxTwoGradients:
        return LerpPackedColor(EvaluateOptimizedGradient(prepared.minGradient, t),
                               EvaluateOptimizedGradient(prepared.maxGradient, t), q);
    default:
        // The plain color states have nothing to prepare and go through the ordinary evaluation,
        // so every state can be asked here.
        return Evaluate(t, q).GetUInt32();
    }
}
