#pragma once
// Muscle space four nodes at a time, one node per lane of SSE arithmetic: the muscle and rotation steps of
// MuscleSpace.cpp for axes of type 0-2, each lane taking the scalar form's operations in the same order, so
// both give the same bits. Internal to the muscle and twist code.
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/Skeleton.h"

#include <cmath>

#if VEXIL_SIMD_SSE2
namespace kinetra::muscle4 {

inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
inline __m128 SignBits() { return _mm_set1_ps(-0.0f); }
inline __m128 Negate(__m128 v) { return _mm_xor_ps(v, SignBits()); }

inline __m128 LimitAngle(__m128 v, __m128 min, __m128 max)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 low =
        Select(_mm_cmplt_ps(min, zero), _mm_mul_ps(Negate(v), min), Select(_mm_cmpgt_ps(min, zero), v, zero));
    const __m128 high = Select(_mm_cmpgt_ps(max, zero), _mm_mul_ps(v, max), Select(_mm_cmplt_ps(max, zero), v, zero));
    return Select(_mm_cmplt_ps(v, zero), low, high);
}

inline __m128 TurnPolynomial(__m128 u)
{
    const __m128 u2 = _mm_mul_ps(u, u);
    const __m128 inner = _mm_add_ps(_mm_add_ps(_mm_set1_ps(6.2831855f), _mm_mul_ps(u2, _mm_set1_ps(-41.283184f))),
                                    _mm_mul_ps(_mm_mul_ps(u2, u2), _mm_set1_ps(76.03546f)));
    return _mm_mul_ps(u, inner);
}

inline __m128 FoldTurn(__m128 t)
{
    const __m128 big = _mm_or_ps(_mm_and_ps(t, SignBits()), _mm_set1_ps(8388608.0f));
    const __m128 rounded = _mm_sub_ps(_mm_add_ps(t, big), big);
    return _mm_sub_ps(_mm_set1_ps(0.25f), _mm_andnot_ps(SignBits(), _mm_sub_ps(t, rounded)));
}

// False when a lane's angle needs the wrap's division (a whole turn or more, or not finite): those four nodes
// take the one-node form.
inline bool HalfTangent(__m128 angle, __m128 sign, __m128& tangent)
{
    const __m128 pi = _mm_set1_ps(math::kPi);
    __m128 w = _mm_add_ps(_mm_andnot_ps(SignBits(), angle), pi);
    if (_mm_movemask_ps(_mm_cmplt_ps(w, _mm_set1_ps(2 * math::kPi))) != 0xF)
        return false;
    w = _mm_sub_ps(w, pi);
    const __m128 wrapped = Select(_mm_cmplt_ps(angle, _mm_setzero_ps()), Negate(w), w);
    // Halving by 0.5 is exact: the division's bits.
    const __m128 h = _mm_min_ps(_mm_max_ps(_mm_mul_ps(wrapped, _mm_set1_ps(0.5f)), _mm_set1_ps(-math::kHalfPiInside)),
                                _mm_set1_ps(math::kHalfPiInside));
    const __m128 turns = _mm_mul_ps(h, _mm_set1_ps(math::kInverseTwoPi));
    const __m128 sine = TurnPolynomial(FoldTurn(_mm_sub_ps(turns, _mm_set1_ps(0.25f))));
    const __m128 cosine = TurnPolynomial(FoldTurn(turns));
    const __m128 t = _mm_div_ps(sine, cosine);
    tangent = _mm_xor_ps(t, _mm_and_ps(sign, SignBits()));
    return true;
}

struct Quat4 {
    __m128 x, y, z, w;
};

inline Quat4 Mul(const Quat4& a, const Quat4& b)
{
    const auto m = [](__m128 u, __m128 v) { return _mm_mul_ps(u, v); };
    const auto add = [](__m128 u, __m128 v) { return _mm_add_ps(u, v); };
    const auto sub = [](__m128 u, __m128 v) { return _mm_sub_ps(u, v); };
    return {sub(add(add(m(a.w, b.x), m(a.x, b.w)), m(a.y, b.z)), m(a.z, b.y)),
            add(add(sub(m(a.w, b.y), m(a.x, b.z)), m(a.y, b.w)), m(a.z, b.x)),
            add(sub(add(m(a.w, b.z), m(a.x, b.y)), m(a.y, b.x)), m(a.z, b.w)),
            sub(sub(sub(m(a.w, b.w), m(a.x, b.x)), m(a.y, b.y)), m(a.z, b.z))};
}

inline Quat4 Conjugate(const Quat4& q) { return {Negate(q.x), Negate(q.y), Negate(q.z), q.w}; }

// math::Normalize lane by lane: the identity for a zero, denormal or not finite quaternion.
inline Quat4 Normalize(const Quat4& q)
{
    const __m128 d = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(q.x, q.x), _mm_mul_ps(q.y, q.y)), _mm_mul_ps(q.z, q.z)), _mm_mul_ps(q.w, q.w));
    const __m128 good = _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(1e-30f)), _mm_cmple_ps(d, _mm_set1_ps(3.40282347e38f)));
    __m128 r = _mm_rsqrt_ps(d);
    const __m128 half = _mm_set1_ps(0.5f), threeHalves = _mm_set1_ps(1.5f);
    for (int step = 0; step < 2; ++step)
        r = _mm_mul_ps(r, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(half, d), r), r)));
    const __m128 zero = _mm_setzero_ps();
    return {Select(good, _mm_mul_ps(q.x, r), zero), Select(good, _mm_mul_ps(q.y, r), zero),
            Select(good, _mm_mul_ps(q.z, r), zero), Select(good, _mm_mul_ps(q.w, r), _mm_set1_ps(1.0f))};
}

inline Quat4 Transposed(const float4& a, const float4& b, const float4& c, const float4& d)
{
    __m128 r0 = _mm_load_ps(&a.x), r1 = _mm_load_ps(&b.x), r2 = _mm_load_ps(&c.x), r3 = _mm_load_ps(&d.x);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    return {r0, r1, r2, r3};
}

// The half tangents of the limited angles muscles give through axes of type 0-2 (the first step of
// MusclesToRotation's form, in t's x, y and z); false when a lane needs the wrap's division (t is then not all
// written). An axis whose four muscles are all zero is exactly the signed zero the tangent gives a still angle.
inline bool MuscleHalfTangents(const Axes* const axes[4], const Quat4& m, Quat4& t)
{
    const Quat4 min =
        Transposed(axes[0]->m_Limit.m_Min, axes[1]->m_Limit.m_Min, axes[2]->m_Limit.m_Min, axes[3]->m_Limit.m_Min);
    const Quat4 max =
        Transposed(axes[0]->m_Limit.m_Max, axes[1]->m_Limit.m_Max, axes[2]->m_Limit.m_Max, axes[3]->m_Limit.m_Max);
    const Quat4 sign = Transposed(axes[0]->m_Sgn, axes[1]->m_Sgn, axes[2]->m_Sgn, axes[3]->m_Sgn);
    const __m128 zero = _mm_setzero_ps();
    const auto axis = [&](__m128 muscle, __m128 lo, __m128 hi, __m128 sgn, __m128& tangent) {
        if (_mm_movemask_ps(_mm_cmpeq_ps(muscle, zero)) == 0xF) {
            tangent = _mm_and_ps(sgn, SignBits());
            return true;
        }
        return HalfTangent(LimitAngle(muscle, lo, hi), sgn, tangent);
    };
    t.w = zero;
    return axis(m.x, min.x, max.x, sign.x, t.x) && axis(m.y, min.y, max.y, sign.y, t.y) &&
           axis(m.z, min.z, max.z, sign.z, t.z);
}

// The rotation half tangents of MuscleHalfTangents give through axes of type 0-2 (the rest of MusclesToRotation's
// form).
inline Quat4 TangentsToRotation(const Axes* const axes[4], const Quat4& t)
{
    const __m128i types =
        _mm_set_epi32(int(axes[3]->m_Type), int(axes[2]->m_Type), int(axes[1]->m_Type), int(axes[0]->m_Type));
    const __m128 type1 = _mm_castsi128_ps(_mm_cmpeq_epi32(types, _mm_set1_epi32(1)));
    const __m128 type2 = _mm_castsi128_ps(_mm_cmpeq_epi32(types, _mm_set1_epi32(2)));
    const __m128 xz = _mm_mul_ps(t.x, t.z), xy = _mm_mul_ps(t.x, t.y);
    Quat4 q;
    q.x = t.x;
    q.y = Select(type1, _mm_add_ps(t.y, xz), Select(type2, _mm_sub_ps(t.y, xz), t.y));
    q.z = Select(type1, _mm_sub_ps(t.z, xy), Select(type2, _mm_add_ps(t.z, xy), t.z));
    q.w = _mm_set1_ps(1.0f);
    q = Normalize(q);
    const Quat4 pre = Transposed(axes[0]->m_PreQ, axes[1]->m_PreQ, axes[2]->m_PreQ, axes[3]->m_PreQ);
    const Quat4 post = Conjugate(Transposed(axes[0]->m_PostQ, axes[1]->m_PostQ, axes[2]->m_PostQ, axes[3]->m_PostQ));
    return Normalize(Mul(Mul(pre, q), post));
}

// The rotation muscles give through axes of type 0-2 (MusclesToRotation's form); false when a lane needs the
// wrap's division (out is then not written).
inline bool MusclesToRotation(const Axes* const axes[4], const Quat4& m, Quat4& out)
{
    Quat4 t;
    if (!MuscleHalfTangents(axes, m, t))
        return false;
    out = TangentsToRotation(axes, t);
    return true;
}

// RotationToMuscles' form for axes of type 0-2 (the arctangents one lane at a time, as the scalar form).
inline Quat4 RotationToMuscles(const Axes* const axes[4], const Quat4& e)
{
    const Quat4 pre = Conjugate(Transposed(axes[0]->m_PreQ, axes[1]->m_PreQ, axes[2]->m_PreQ, axes[3]->m_PreQ));
    const Quat4 post = Transposed(axes[0]->m_PostQ, axes[1]->m_PostQ, axes[2]->m_PostQ, axes[3]->m_PostQ);
    const Quat4 q = Normalize(Mul(Mul(pre, e), post));
    const __m128 zero = _mm_setzero_ps();
    const __m128 d = Select(_mm_cmpneq_ps(q.w, zero), q.w, _mm_set1_ps(0.000001f));
    const __m128 tx = _mm_div_ps(q.x, d), ty = _mm_div_ps(q.y, d), tz = _mm_div_ps(q.z, d);
    const __m128 k = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(tx, tx));
    const __m128i types =
        _mm_set_epi32(int(axes[3]->m_Type), int(axes[2]->m_Type), int(axes[1]->m_Type), int(axes[0]->m_Type));
    const __m128 type1 = _mm_castsi128_ps(_mm_cmpeq_epi32(types, _mm_set1_epi32(1)));
    const __m128 type2 = _mm_castsi128_ps(_mm_cmpeq_epi32(types, _mm_set1_epi32(2)));
    const __m128 xz = _mm_mul_ps(tx, tz), xy = _mm_mul_ps(tx, ty);
    const Quat4 sgn = Transposed(axes[0]->m_Sgn, axes[1]->m_Sgn, axes[2]->m_Sgn, axes[3]->m_Sgn);
    __m128 t[3];
    t[0] = _mm_xor_ps(tx, _mm_and_ps(sgn.x, SignBits()));
    t[1] = _mm_xor_ps(
        Select(type1, _mm_div_ps(_mm_sub_ps(ty, xz), k), Select(type2, _mm_div_ps(_mm_add_ps(ty, xz), k), ty)),
        _mm_and_ps(sgn.y, SignBits()));
    t[2] = _mm_xor_ps(
        Select(type1, _mm_div_ps(_mm_add_ps(tz, xy), k), Select(type2, _mm_div_ps(_mm_sub_ps(tz, xy), k), tz)),
        _mm_and_ps(sgn.z, SignBits()));
    const Quat4 min =
        Transposed(axes[0]->m_Limit.m_Min, axes[1]->m_Limit.m_Min, axes[2]->m_Limit.m_Min, axes[3]->m_Limit.m_Min);
    const Quat4 max =
        Transposed(axes[0]->m_Limit.m_Max, axes[1]->m_Limit.m_Max, axes[2]->m_Limit.m_Max, axes[3]->m_Limit.m_Max);
    const __m128 mins[3] = {min.x, min.y, min.z}, maxs[3] = {max.x, max.y, max.z};
    __m128 muscles[3];
    for (int axis = 0; axis < 3; ++axis) {
        alignas(16) float lane[4];
        _mm_store_ps(lane, t[axis]);
        for (float& v : lane)
            v = 2 * std::atan(v);
        const __m128 angle = _mm_load_ps(lane);
        // LimitMuscle: below 0 by -min, above by max; a limit of the other sign passes the angle, 0 zeroes it.
        const __m128 low = Select(_mm_cmplt_ps(mins[axis], zero), _mm_div_ps(Negate(angle), mins[axis]),
                                  Select(_mm_cmpgt_ps(mins[axis], zero), angle, zero));
        const __m128 high = Select(_mm_cmpgt_ps(maxs[axis], zero), _mm_div_ps(angle, maxs[axis]),
                                   Select(_mm_cmplt_ps(maxs[axis], zero), angle, zero));
        muscles[axis] = Select(_mm_cmplt_ps(angle, zero), low, high);
    }
    return {muscles[0], muscles[1], muscles[2], zero};
}

// Four float4 vectors or quaternions one per lane, and four xforms: the lane forms of KinetraMath's and
// ComposeXform's arithmetic, each lane taking the same operations in the same order.
inline Quat4 Add(const Quat4& a, const Quat4& b)
{
    return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z), _mm_add_ps(a.w, b.w)};
}
inline Quat4 Sub(const Quat4& a, const Quat4& b)
{
    return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z), _mm_sub_ps(a.w, b.w)};
}
inline Quat4 Product(const Quat4& a, const Quat4& b)
{
    return {_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y), _mm_mul_ps(a.z, b.z), _mm_mul_ps(a.w, b.w)};
}
inline Quat4 Scale(const Quat4& a, __m128 s)
{
    return {_mm_mul_ps(a.x, s), _mm_mul_ps(a.y, s), _mm_mul_ps(a.z, s), _mm_mul_ps(a.w, s)};
}
inline Quat4 Select(__m128 mask, const Quat4& a, const Quat4& b)
{
    return {Select(mask, a.x, b.x), Select(mask, a.y, b.y), Select(mask, a.z, b.z), Select(mask, a.w, b.w)};
}
// The cross product of the xyz lanes, w +0.
inline Quat4 Cross(const Quat4& a, const Quat4& b)
{
    return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
            _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
            _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x)), _mm_setzero_ps()};
}
inline __m128 Dot3(const Quat4& a, const Quat4& b)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
inline __m128 Dot4(const Quat4& a, const Quat4& b) { return _mm_add_ps(Dot3(a, b), _mm_mul_ps(a.w, b.w)); }
inline __m128 Length3(const Quat4& a)
{
    const __m128 d = Dot3(a, a);
    return Select(_mm_cmpgt_ps(d, _mm_setzero_ps()), _mm_sqrt_ps(d), _mm_setzero_ps());
}
// v turned by the unit quaternion q, v's w kept.
inline Quat4 Rotate(const Quat4& q, const Quat4& v)
{
    const __m128 two = _mm_set1_ps(2.0f);
    Quat4 c = Cross(q, v);
    c = {_mm_mul_ps(c.x, two), _mm_mul_ps(c.y, two), _mm_mul_ps(c.z, two), _mm_setzero_ps()};
    const Quat4 d = Cross(q, c);
    return {_mm_add_ps(_mm_add_ps(v.x, _mm_mul_ps(c.x, q.w)), d.x),
            _mm_add_ps(_mm_add_ps(v.y, _mm_mul_ps(c.y, q.w)), d.y),
            _mm_add_ps(_mm_add_ps(v.z, _mm_mul_ps(c.z, q.w)), d.z), v.w};
}
// q negated where its dot product with p is negative.
inline Quat4 SignAligned(const Quat4& p, const Quat4& q)
{
    const __m128 negative = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(Dot4(p, q)), 31));
    return Select(negative, Scale(q, _mm_set1_ps(-1.0f)), q);
}

struct Xform4 {
    Quat4 t, q, s;
};

inline Quat4 Gathered(const SkeletonPose& pose, const SInt32 nodes[4], float4 xform::*part)
{
    return Transposed(pose.m_X[size_t(nodes[0])].*part, pose.m_X[size_t(nodes[1])].*part,
                      pose.m_X[size_t(nodes[2])].*part, pose.m_X[size_t(nodes[3])].*part);
}
inline Xform4 Gathered(const SkeletonPose& pose, const SInt32 nodes[4])
{
    return {Gathered(pose, nodes, &xform::t), Gathered(pose, nodes, &xform::q), Gathered(pose, nodes, &xform::s)};
}
inline void Scatter(SkeletonPose& pose, const SInt32 nodes[4], float4 xform::*part, Quat4 v)
{
    _MM_TRANSPOSE4_PS(v.x, v.y, v.z, v.w);
    const __m128 rows[4] = {v.x, v.y, v.z, v.w};
    for (int k = 0; k < 4; ++k)
        _mm_store_ps(&(pose.m_X[size_t(nodes[k])].*part).x, rows[k]);
}
// Lane k into out[k].
inline void Store(const Xform4& x, xform out[4])
{
    const auto put = [&](float4 xform::*part, Quat4 v) {
        _MM_TRANSPOSE4_PS(v.x, v.y, v.z, v.w);
        const __m128 rows[4] = {v.x, v.y, v.z, v.w};
        for (int k = 0; k < 4; ++k)
            _mm_store_ps(&(out[k].*part).x, rows[k]);
    };
    put(&xform::t, x.t);
    put(&xform::q, x.q);
    put(&xform::s, x.s);
}
inline void Scatter(SkeletonPose& pose, const SInt32 nodes[4], const Xform4& x)
{
    Scatter(pose, nodes, &xform::t, x.t);
    Scatter(pose, nodes, &xform::q, x.q);
    Scatter(pose, nodes, &xform::s, x.s);
}

// ComposeXform lane by lane.
inline Xform4 Compose(const Xform4& parent, const Xform4& local)
{
    Quat4 offset = Rotate(parent.q, Product(parent.s, local.t));
    offset.w = _mm_setzero_ps();
    return {Add(parent.t, offset), Normalize(Mul(parent.q, local.q)), Product(parent.s, local.s)};
}
// InverseComposeXform lane by lane.
inline Xform4 InverseCompose(const Xform4& parent, const Xform4& global)
{
    const Quat4 inverse = Conjugate(parent.q);
    Quat4 t = Rotate(inverse, Sub(global.t, parent.t));
    const auto divide = [](const Quat4& a, const Quat4& b) {
        return Quat4{_mm_div_ps(a.x, b.x), _mm_div_ps(a.y, b.y), _mm_div_ps(a.z, b.z), _mm_div_ps(a.w, b.w)};
    };
    t.w = _mm_setzero_ps();
    t = divide(t, parent.s);
    t.w = _mm_setzero_ps();
    return {t, Normalize(Mul(inverse, global.q)), divide(global.s, parent.s)};
}

// math::FastSin, FastCos and FastAcos lane by lane.
inline __m128 FastSin(__m128 a)
{
    return TurnPolynomial(FoldTurn(_mm_sub_ps(_mm_mul_ps(a, _mm_set1_ps(math::kInverseTwoPi)), _mm_set1_ps(0.25f))));
}
inline __m128 FastCos(__m128 a) { return TurnPolynomial(FoldTurn(_mm_mul_ps(a, _mm_set1_ps(math::kInverseTwoPi)))); }
inline __m128 FastAcos(__m128 v)
{
    const __m128 av = _mm_min_ps(_mm_andnot_ps(SignBits(), v), _mm_set1_ps(1.0f));
    const __m128 inner = _mm_sub_ps(_mm_add_ps(_mm_set1_ps(-1.57046f), _mm_mul_ps(_mm_set1_ps(0.202755f), av)),
                                    _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.0472596f), av), av));
    const __m128 a =
        _mm_add_ps(_mm_set1_ps(1.57046f), _mm_mul_ps(_mm_sqrt_ps(_mm_sub_ps(_mm_set1_ps(1.0f), av)), inner));
    const __m128 asin = _mm_or_ps(_mm_andnot_ps(SignBits(), a), _mm_and_ps(SignBits(), v));
    return _mm_sub_ps(_mm_set1_ps(1.5707964f), asin);
}

}  // namespace kinetra::muscle4
#endif
