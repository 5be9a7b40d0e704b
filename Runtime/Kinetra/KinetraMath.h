#pragma once
// The four-lane arithmetic of the humanoid, root-motion and IK code: float4 lanes, quaternions (x, y, z, w with w
// the scalar part, Hamilton products), xform composition with unit scale, and the fast forms of the square root,
// sine, cosine, arctangent and arcsine those passes use (agreeing with exact trigonometry to about 1e-4).
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/Blob.h"

#include <cmath>
#include <cstring>

namespace kinetra::math {

// The lane-wise forms below run four lanes at a time where SSE is there; every lane takes the same operations in
// the same order as the scalar form, so both give the same bits.
#if VEXIL_SIMD_SSE2
namespace lanes {
inline __m128 Load(const float4& a) { return _mm_load_ps(&a.x); }
inline float4 Store(__m128 v)
{
    float4 r;
    _mm_store_ps(&r.x, v);
    return r;
}
inline __m128 Signs(bool x, bool y, bool z, bool w)
{
    return _mm_set_ps(w ? -0.0f : 0.0f, z ? -0.0f : 0.0f, y ? -0.0f : 0.0f, x ? -0.0f : 0.0f);
}
template <int kX, int kY, int kZ, int kW>
inline __m128 Swizzle(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kW, kZ, kY, kX));
}
// The cross product of the xyz lanes, lane w +0.
inline __m128 Cross(__m128 a, __m128 b)
{
    const __m128 r = _mm_sub_ps(_mm_mul_ps(Swizzle<1, 2, 0, 3>(a), Swizzle<2, 0, 1, 3>(b)),
                                _mm_mul_ps(Swizzle<2, 0, 1, 3>(a), Swizzle<1, 2, 0, 3>(b)));
    return _mm_and_ps(r, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
}
}  // namespace lanes
#endif

constexpr float kPi = 3.1415927f;
constexpr float kInverseTwoPi = 0.15915494f;
constexpr float kHalfPiInside = 1.5707954f;  // just inside pi / 2

#if VEXIL_SIMD_SSE2
inline float4 Add(const float4& a, const float4& b) { return lanes::Store(_mm_add_ps(lanes::Load(a), lanes::Load(b))); }
inline float4 Sub(const float4& a, const float4& b) { return lanes::Store(_mm_sub_ps(lanes::Load(a), lanes::Load(b))); }
inline float4 Mul(const float4& a, const float4& b) { return lanes::Store(_mm_mul_ps(lanes::Load(a), lanes::Load(b))); }
inline float4 Scale(const float4& a, float s) { return lanes::Store(_mm_mul_ps(lanes::Load(a), _mm_set1_ps(s))); }
inline float4 Cross(const float4& a, const float4& b)
{
    return lanes::Store(lanes::Cross(lanes::Load(a), lanes::Load(b)));
}
#else
inline float4 Add(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 Sub(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 Mul(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline float4 Scale(const float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float4 Cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
#endif
inline float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Dot4(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Euclidean length of the xyz lanes; 0 for a zero vector.
inline float Length3(const float4& a)
{
    const float d = Dot3(a, a);
    return d > 0 ? std::sqrt(d) : 0.0f;
}

// A reciprocal square root estimate (the processor's 12-bit one, or a bit-pattern guess refined once more where
// there is none) refined by two Newton steps.
inline float RsqrtEstimate(float d)
{
#if VEXIL_SIMD_SSE2
    float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(d)));
#else
    UInt32 bits;
    std::memcpy(&bits, &d, sizeof bits);
    bits = 0x5F375A86u - (bits >> 1);
    float r;
    std::memcpy(&r, &bits, sizeof r);
    r = r * (1.5f - 0.5f * d * r * r);
#endif
    r = r * (1.5f - 0.5f * d * r * r);
    r = r * (1.5f - 0.5f * d * r * r);
    return r;
}

inline float4 Conjugate(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }
inline float4 QuatMul(const float4& a, const float4& b)
{
#if VEXIL_SIMD_SSE2
    // Per lane the four products of the scalar form below, signed and summed left to right.
    using namespace lanes;
    const __m128 va = Load(a), vb = Load(b);
    const __m128 t1 = _mm_mul_ps(Swizzle<3, 3, 3, 3>(va), vb);
    const __m128 t2 =
        _mm_xor_ps(_mm_mul_ps(Swizzle<0, 0, 0, 0>(va), Swizzle<3, 2, 1, 0>(vb)), Signs(false, true, false, true));
    const __m128 t3 =
        _mm_xor_ps(_mm_mul_ps(Swizzle<1, 1, 1, 1>(va), Swizzle<2, 3, 0, 1>(vb)), Signs(false, false, true, true));
    const __m128 t4 =
        _mm_xor_ps(_mm_mul_ps(Swizzle<2, 2, 2, 2>(va), Swizzle<1, 0, 3, 2>(vb)), Signs(true, false, false, true));
    return Store(_mm_add_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
#else
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
#endif
}
// Unit length; a zero, denormal or not finite quaternion gives the identity, never NaN.
inline float4 Normalize(const float4& q)
{
    const float d = Dot4(q, q);
    if (!(d > 1e-30f) || !std::isfinite(d))
        return {0, 0, 0, 1};
    return Scale(q, RsqrtEstimate(d));
}
// q negated when its dot product with p is negative: the same rotation on p's side.
inline float4 SignAligned(const float4& p, const float4& q) { return std::signbit(Dot4(p, q)) ? Scale(q, -1) : q; }
// v rotated by the unit quaternion q.
inline float4 Rotate(const float4& q, const float4& v)
{
#if VEXIL_SIMD_SSE2
    using namespace lanes;
    const __m128 vq = Load(q), vv = Load(v);
    const __m128 c = _mm_mul_ps(lanes::Cross(vq, vv), _mm_set1_ps(2.0f));
    const __m128 r = _mm_add_ps(_mm_add_ps(vv, _mm_mul_ps(c, Swizzle<3, 3, 3, 3>(vq))), lanes::Cross(vq, c));
    float4 out = Store(r);
    out.w = v.w;
    return out;
#else
    const float4 c = Scale(Cross(q, v), 2);
    const float4 r = Add(Add(v, Scale(c, q.w)), Cross(q, c));
    return {r.x, r.y, r.z, v.w};
#endif
}
// The rotation about the vertical axis a rotation holds; a half turn about a horizontal axis (y and w both 0)
// has none and gives the identity.
inline float4 YawOnly(const float4& q) { return Normalize({0, q.y, 0, q.w}); }
// The shortest arc taking the direction of a to that of b (identity when either is zero).
inline float4 ShortestArc(const float4& a, const float4& b)
{
    const float4 c = Cross(a, b);
    return Normalize({c.x, c.y, c.z, Dot3(a, b) + Length3(a) * Length3(b)});
}

// Composition with scale taken as 1: A then B in A's frame.
inline xform Compose(const xform& a, const xform& b)
{
    xform r;
    r.t = Add(a.t, Rotate(a.q, b.t));
    r.t.w = 0;
    r.q = Normalize(QuatMul(a.q, b.q));
    return r;
}
inline xform Inverse(const xform& a)
{
    xform r;
    r.q = Conjugate(a.q);
    r.t = Scale(Rotate(r.q, a.t), -1);
    r.t.w = 0;
    return r;
}
// A^-1 . B.
inline xform Relative(const xform& a, const xform& b)
{
    xform r;
    r.t = Rotate(Conjugate(a.q), Sub(b.t, a.t));
    r.t.w = 0;
    r.q = Normalize(QuatMul(Conjugate(a.q), b.q));
    return r;
}

// sin(2 pi u) for u in [-0.25, 0.25].
inline float TurnPolynomial(float u)
{
    const float u2 = u * u;
    return u * (6.2831855f + u2 * -41.283184f + u2 * u2 * 76.03546f);
}
// 0.25 - |t - round(t)|, the nearest whole number found by adding and subtracting 2^23 with t's sign.
inline float FoldTurn(float t)
{
    const float big = std::copysign(8388608.0f, t);
    const float rounded = (t + big) - big;
    return 0.25f - std::fabs(t - rounded);
}
inline float FastCos(float a) { return TurnPolynomial(FoldTurn(a * kInverseTwoPi)); }
inline float FastSin(float a) { return TurnPolynomial(FoldTurn(a * kInverseTwoPi - 0.25f)); }
// atan2 by a polynomial on the smaller over the larger magnitude, reflected by octant.
inline float FastAtan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float big = std::fmax(std::fmax(ax, ay), 1.1754944e-38f);
    const float r = std::fmin(ax, ay) / big;
    float a = r * (0.97056276f - 0.18951416f * r * r);
    if (ay > ax)
        a = 1.5707964f - a;
    if (x < 0)
        a = kPi - a;
    return std::copysign(a, y);
}
inline float FastAsin(float v)
{
    const float av = std::fmin(std::fabs(v), 1.0f);
    const float a = 1.57046f + std::sqrt(1.0f - av) * (-1.57046f + 0.202755f * av - 0.0472596f * av * av);
    return std::copysign(a, v);
}
inline float FastAcos(float v) { return 1.5707964f - FastAsin(v); }

// An angle wrapped into [-pi, pi] keeping its sign rule: ((|a| + pi) mod 2 pi) - pi, negated for a negative a.
inline float WrapAngle(float a)
{
    const float twoPi = 2 * kPi;
    float w = std::fabs(a) + kPi;
    // Below a whole turn the quotient truncates to 0 and the subtraction leaves w as it is.
    if (!(w < twoPi))
        w = w - std::trunc(w / twoPi) * twoPi;
    w = w - kPi;
    return a < 0 ? -w : w;
}

}  // namespace kinetra::math
