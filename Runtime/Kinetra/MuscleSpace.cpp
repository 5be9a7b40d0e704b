#include "Runtime/Kinetra/MuscleSpace.h"

#include "Runtime/Kinetra/KinetraMath.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kinetra {

namespace {

bool MuscleNodeInside(const Skeleton& skeleton, const SkeletonPose& pose, SInt32 node)
{
    return node >= 0 && UInt32(node) < skeleton.m_NodeCount && UInt32(node) < pose.m_X.m_Count;
}

const Axes* NodeAxes(const Skeleton& skeleton, SInt32 node)
{
    const SInt32 id = skeleton.m_Node[size_t(node)].m_AxesId;
    return id >= 0 && UInt32(id) < skeleton.m_AxesArray.m_Count ? &skeleton.m_AxesArray[size_t(id)] : nullptr;
}

float LimitAngle(float v, float min, float max)
{
    if (v < 0)
        return min < 0 ? -v * min : (min > 0 ? v : 0.0f);
    return max > 0 ? v * max : (max < 0 ? v : 0.0f);
}

float LimitMuscle(float angle, float min, float max)
{
    if (angle < 0)
        return min < 0 ? -angle / min : (min > 0 ? angle : 0.0f);
    return max > 0 ? angle / max : (max < 0 ? angle : 0.0f);
}

float HalfTangent(float angle, float sign)
{
    // A still axis (most finger axes, every muscle a bone lacks) is exactly the zero the sine below would give.
    if (angle == 0)
        return std::signbit(sign) ? -0.0f : 0.0f;
    const float h = std::fmin(std::fmax(math::WrapAngle(angle) / 2, -math::kHalfPiInside), math::kHalfPiInside);
    const float t = math::FastSin(h) / math::FastCos(h);
    return std::signbit(sign) ? -t : t;
}

float4 AxisAngle(float x, float y, float z, float angle)
{
    const float s = math::FastSin(angle / 2);
    return {x * s, y * s, z * s, math::FastCos(angle / 2)};
}

}  // namespace

void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4* muscles, SInt32 node)
{
    if (muscles == nullptr || !MuscleNodeInside(skeleton, localPose, node))
        return;
    const float4& m = *muscles;
    float4& out = localPose.m_X[size_t(node)].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr) {
        out = math::Normalize({m.x, m.y, m.z, 1});
        return;
    }
    float4 q;
    if (axes->m_Type == 3) {
        q = math::QuatMul(math::QuatMul(AxisAngle(0, 0, 1, m.z), AxisAngle(0, 1, 0, m.y)), AxisAngle(1, 0, 0, m.x));
    } else {
        const Limit& limit = axes->m_Limit;
        const float tx = HalfTangent(LimitAngle(m.x, limit.m_Min.x, limit.m_Max.x), axes->m_Sgn.x);
        const float ty = HalfTangent(LimitAngle(m.y, limit.m_Min.y, limit.m_Max.y), axes->m_Sgn.y);
        const float tz = HalfTangent(LimitAngle(m.z, limit.m_Min.z, limit.m_Max.z), axes->m_Sgn.z);
        if (axes->m_Type == 1)
            q = math::Normalize({tx, ty + tx * tz, tz - tx * ty, 1});
        else if (axes->m_Type == 2)
            q = math::Normalize({tx, ty - tx * tz, tz + tx * ty, 1});
        else
            q = math::Normalize({tx, ty, tz, 1});
    }
    out = math::Normalize(math::QuatMul(math::QuatMul(axes->m_PreQ, q), math::Conjugate(axes->m_PostQ)));
}

#if defined(__SSE2__)
namespace {

// Four nodes' muscles to rotations side by side, one node per lane: every lane takes the operations of
// MusclesToRotation for an axes of type 0-2 in the same order, so the rotations have the same bits.
namespace muscle4 {

__m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
__m128 SignBits() { return _mm_set1_ps(-0.0f); }
__m128 Negate(__m128 v) { return _mm_xor_ps(v, SignBits()); }

__m128 LimitAngle(__m128 v, __m128 min, __m128 max)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 low = Select(_mm_cmplt_ps(min, zero), _mm_mul_ps(Negate(v), min),
                              Select(_mm_cmpgt_ps(min, zero), v, zero));
    const __m128 high = Select(_mm_cmpgt_ps(max, zero), _mm_mul_ps(v, max),
                               Select(_mm_cmplt_ps(max, zero), v, zero));
    return Select(_mm_cmplt_ps(v, zero), low, high);
}

__m128 TurnPolynomial(__m128 u)
{
    const __m128 u2 = _mm_mul_ps(u, u);
    const __m128 inner = _mm_add_ps(_mm_add_ps(_mm_set1_ps(6.2831855f), _mm_mul_ps(u2, _mm_set1_ps(-41.283184f))),
                                    _mm_mul_ps(_mm_mul_ps(u2, u2), _mm_set1_ps(76.03546f)));
    return _mm_mul_ps(u, inner);
}

__m128 FoldTurn(__m128 t)
{
    const __m128 big = _mm_or_ps(_mm_and_ps(t, SignBits()), _mm_set1_ps(8388608.0f));
    const __m128 rounded = _mm_sub_ps(_mm_add_ps(t, big), big);
    return _mm_sub_ps(_mm_set1_ps(0.25f), _mm_andnot_ps(SignBits(), _mm_sub_ps(t, rounded)));
}

// False when a lane's angle needs the wrap's division (a whole turn or more, or not finite): those four nodes
// take the one-node form.
bool HalfTangent(__m128 angle, __m128 sign, __m128& tangent)
{
    const __m128 pi = _mm_set1_ps(math::kPi);
    __m128 w = _mm_add_ps(_mm_andnot_ps(SignBits(), angle), pi);
    if (_mm_movemask_ps(_mm_cmplt_ps(w, _mm_set1_ps(2 * math::kPi))) != 0xF)
        return false;
    w = _mm_sub_ps(w, pi);
    const __m128 wrapped = Select(_mm_cmplt_ps(angle, _mm_setzero_ps()), Negate(w), w);
    const __m128 h = _mm_min_ps(_mm_max_ps(_mm_div_ps(wrapped, _mm_set1_ps(2.0f)), _mm_set1_ps(-math::kHalfPiInside)),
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

Quat4 Mul(const Quat4& a, const Quat4& b)
{
    const auto m = _mm_mul_ps;
    const auto add = _mm_add_ps;
    const auto sub = _mm_sub_ps;
    return {sub(add(add(m(a.w, b.x), m(a.x, b.w)), m(a.y, b.z)), m(a.z, b.y)),
            add(add(sub(m(a.w, b.y), m(a.x, b.z)), m(a.y, b.w)), m(a.z, b.x)),
            add(sub(add(m(a.w, b.z), m(a.x, b.y)), m(a.y, b.x)), m(a.z, b.w)),
            sub(sub(sub(m(a.w, b.w), m(a.x, b.x)), m(a.y, b.y)), m(a.z, b.z))};
}

// math::Normalize lane by lane: the identity for a zero, denormal or not finite quaternion.
Quat4 Normalize(const Quat4& q)
{
    const __m128 d = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q.x, q.x), _mm_mul_ps(q.y, q.y)), _mm_mul_ps(q.z, q.z)),
                                _mm_mul_ps(q.w, q.w));
    const __m128 good = _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(1e-30f)), _mm_cmple_ps(d, _mm_set1_ps(3.40282347e38f)));
    __m128 r = _mm_rsqrt_ps(d);
    const __m128 half = _mm_set1_ps(0.5f), threeHalves = _mm_set1_ps(1.5f);
    for (int step = 0; step < 2; ++step)
        r = _mm_mul_ps(r, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(half, d), r), r)));
    const __m128 zero = _mm_setzero_ps();
    return {Select(good, _mm_mul_ps(q.x, r), zero), Select(good, _mm_mul_ps(q.y, r), zero),
            Select(good, _mm_mul_ps(q.z, r), zero), Select(good, _mm_mul_ps(q.w, r), _mm_set1_ps(1.0f))};
}

Quat4 Transposed(const float4& a, const float4& b, const float4& c, const float4& d)
{
    __m128 r0 = _mm_load_ps(&a.x), r1 = _mm_load_ps(&b.x), r2 = _mm_load_ps(&c.x), r3 = _mm_load_ps(&d.x);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    return {r0, r1, r2, r3};
}

// Four entries with axes of type 0-2; false (nothing written) when one needs the wrap's division.
bool MusclesToRotationsOfFour(const Skeleton& skeleton, SkeletonPose& localPose, const float4* const muscles[4],
                              const SInt32 nodes[4])
{
    const Axes* axes[4];
    for (int k = 0; k < 4; ++k)
        axes[k] = &skeleton.m_AxesArray[size_t(skeleton.m_Node[size_t(nodes[k])].m_AxesId)];
    const Quat4 m = Transposed(*muscles[0], *muscles[1], *muscles[2], *muscles[3]);
    const Quat4 min = Transposed(axes[0]->m_Limit.m_Min, axes[1]->m_Limit.m_Min, axes[2]->m_Limit.m_Min,
                                 axes[3]->m_Limit.m_Min);
    const Quat4 max = Transposed(axes[0]->m_Limit.m_Max, axes[1]->m_Limit.m_Max, axes[2]->m_Limit.m_Max,
                                 axes[3]->m_Limit.m_Max);
    const Quat4 sign = Transposed(axes[0]->m_Sgn, axes[1]->m_Sgn, axes[2]->m_Sgn, axes[3]->m_Sgn);
    __m128 tx, ty, tz;
    if (!HalfTangent(LimitAngle(m.x, min.x, max.x), sign.x, tx) ||
        !HalfTangent(LimitAngle(m.y, min.y, max.y), sign.y, ty) ||
        !HalfTangent(LimitAngle(m.z, min.z, max.z), sign.z, tz))
        return false;
    const __m128 type1 = _mm_castsi128_ps(_mm_cmpeq_epi32(
        _mm_set_epi32(int(axes[3]->m_Type), int(axes[2]->m_Type), int(axes[1]->m_Type), int(axes[0]->m_Type)),
        _mm_set1_epi32(1)));
    const __m128 type2 = _mm_castsi128_ps(_mm_cmpeq_epi32(
        _mm_set_epi32(int(axes[3]->m_Type), int(axes[2]->m_Type), int(axes[1]->m_Type), int(axes[0]->m_Type)),
        _mm_set1_epi32(2)));
    const __m128 xz = _mm_mul_ps(tx, tz), xy = _mm_mul_ps(tx, ty);
    Quat4 q;
    q.x = tx;
    q.y = Select(type1, _mm_add_ps(ty, xz), Select(type2, _mm_sub_ps(ty, xz), ty));
    q.z = Select(type1, _mm_sub_ps(tz, xy), Select(type2, _mm_add_ps(tz, xy), tz));
    q.w = _mm_set1_ps(1.0f);
    q = Normalize(q);
    const Quat4 pre = Transposed(axes[0]->m_PreQ, axes[1]->m_PreQ, axes[2]->m_PreQ, axes[3]->m_PreQ);
    Quat4 post = Transposed(axes[0]->m_PostQ, axes[1]->m_PostQ, axes[2]->m_PostQ, axes[3]->m_PostQ);
    post.x = Negate(post.x);
    post.y = Negate(post.y);
    post.z = Negate(post.z);
    Quat4 out = Normalize(Mul(Mul(pre, q), post));
    _MM_TRANSPOSE4_PS(out.x, out.y, out.z, out.w);
    const __m128 rows[4] = {out.x, out.y, out.z, out.w};
    for (int k = 0; k < 4; ++k)
        _mm_store_ps(&localPose.m_X[size_t(nodes[k])].q.x, rows[k]);
    return true;
}

}  // namespace muscle4

}  // namespace
#endif

void MusclesToRotations(const Skeleton& skeleton, SkeletonPose& localPose, const float4* muscles, const SInt32* nodes,
                        size_t count)
{
    if (muscles == nullptr || nodes == nullptr)
        return;
#if defined(__SSE2__)
    // Entries with axes of type 0-2 gather in fours; any other is written in its turn, after the pending ones.
    const float4* pendingMuscles[4];
    SInt32 pendingNodes[4];
    int pending = 0;
    const auto flush = [&] {
        if (pending == 0)
            return;
        const int used = pending;
        // Padding lanes repeat the last entry: they write its node again, with the same value, after it.
        for (int k = used; k < 4; ++k) {
            pendingMuscles[k] = pendingMuscles[used - 1];
            pendingNodes[k] = pendingNodes[used - 1];
        }
        pending = 0;
        if (muscle4::MusclesToRotationsOfFour(skeleton, localPose, pendingMuscles, pendingNodes))
            return;
        for (int k = 0; k < used; ++k)
            MusclesToRotation(skeleton, localPose, pendingMuscles[k], pendingNodes[k]);
    };
    for (size_t k = 0; k < count; ++k) {
        const SInt32 node = nodes[k];
        const Axes* axes = MuscleNodeInside(skeleton, localPose, node) ? NodeAxes(skeleton, node) : nullptr;
        if (axes == nullptr || axes->m_Type == 3) {
            flush();
            MusclesToRotation(skeleton, localPose, &muscles[k], node);
            continue;
        }
        pendingMuscles[pending] = &muscles[k];
        pendingNodes[pending] = node;
        if (++pending == 4)
            flush();
    }
    flush();
#else
    for (size_t k = 0; k < count; ++k)
        MusclesToRotation(skeleton, localPose, &muscles[k], nodes[k]);
#endif
}

float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, SInt32 node)
{
    if (!MuscleNodeInside(skeleton, localPose, node))
        return {};
    const float4& e = localPose.m_X[size_t(node)].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr) {
        const float d = e.w != 0 ? e.w : 0.000001f;
        return {e.x / d, e.y / d, e.z / d, 0};
    }
    const float4 q = math::Normalize(math::QuatMul(math::QuatMul(math::Conjugate(axes->m_PreQ), e), axes->m_PostQ));
    float4 angles;
    if (axes->m_Type == 3) {
        const float s = q.x * q.z - q.y * q.w;
        const float w2 = q.w * q.w - 0.5f;
        if (s >= 0.499999f)
            angles = {math::FastAtan2(q.x * q.w - q.y * q.z, -q.x * q.z - q.y * q.w), -1.5707964f, 0, 0};
        else if (s <= -0.499999f)
            angles = {math::FastAtan2(q.x * q.y - q.w * q.z, w2 + q.y * q.y), 1.5707964f, 0, 0};
        else
            angles = {math::FastAtan2(q.x * q.w + q.y * q.z, w2 + q.z * q.z), -math::FastAsin(2 * s),
                      math::FastAtan2(q.w * q.z + q.x * q.y, w2 + q.x * q.x), 0};
    } else {
        const float d = q.w != 0 ? q.w : 0.000001f;
        const float tx = q.x / d, ty = q.y / d, tz = q.z / d;
        const float k = 1 + tx * tx;
        float4 t{tx, ty, tz, 0};
        if (axes->m_Type == 1)
            t = {tx, (ty - tx * tz) / k, (tz + tx * ty) / k, 0};
        else if (axes->m_Type == 2)
            t = {tx, (ty + tx * tz) / k, (tz - tx * ty) / k, 0};
        if (std::signbit(axes->m_Sgn.x))
            t.x = -t.x;
        if (std::signbit(axes->m_Sgn.y))
            t.y = -t.y;
        if (std::signbit(axes->m_Sgn.z))
            t.z = -t.z;
        angles = {2 * std::atan(t.x), 2 * std::atan(t.y), 2 * std::atan(t.z), 0};
    }
    const Limit& limit = axes->m_Limit;
    return {LimitMuscle(angles.x, limit.m_Min.x, limit.m_Max.x), LimitMuscle(angles.y, limit.m_Min.y, limit.m_Max.y),
            LimitMuscle(angles.z, limit.m_Min.z, limit.m_Max.z), 0};
}

namespace {

bool LimbInside(const Skeleton& skeleton, const SkeletonPose& local, const SkeletonPose& global, SInt32 upper,
                SInt32 middle, SInt32 end)
{
    return MuscleNodeInside(skeleton, local, upper) && MuscleNodeInside(skeleton, local, middle) &&
           MuscleNodeInside(skeleton, local, end) && MuscleNodeInside(skeleton, global, upper) &&
           MuscleNodeInside(skeleton, global, middle) && MuscleNodeInside(skeleton, global, end);
}

float4 Position(const SkeletonPose& pose, SInt32 node) { return pose.m_X[size_t(node)].t; }

// (1 - w)^4 by base-2 logarithm and exponential (the exponent kept above -127).
float FourthPowerOfRemainder(float w)
{
    const float r = 1.0f - w;
    if (!(r > 0))
        return 0;
    const float exponent = std::fmax(4.0f * std::log2(r), -127.0f);
    return std::exp2(exponent);
}

}  // namespace

bool LimbStretch(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* target,
                 const float4* stretch, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    if (target == nullptr || stretch == nullptr || !LimbInside(skeleton, localPose, globalPose, upper, middle, end))
        return false;
    const float h = stretch->x;
    const float4 pu = Position(globalPose, upper), pm = Position(globalPose, middle), pe = Position(globalPose, end);
    const float length = math::Length3(math::Sub(pm, pu)) + math::Length3(math::Sub(pe, pm));
    if (!(length > 0) || !(h > 0))
        return false;  // a zero-length limb stays as it is
    const float r = math::Length3(math::Sub(*target, pu)) / length;
    if (r <= 1 - h)
        return false;
    const float g = std::fmin(std::fmax((r - (1 - h)) / (2 * h), 0.0f), 1.0f);
    const float k = 1 + h * g * g;
    localPose.m_X[size_t(middle)].t = math::Scale(localPose.m_X[size_t(middle)].t, k);
    localPose.m_X[size_t(end)].t = math::Scale(localPose.m_X[size_t(end)].t, k);
    return true;
}

void LimbSolveTwoBone(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* target,
                      SkeletonPose& localPose, SkeletonPose& globalPose, const float4& weight)
{
    if (target == nullptr || !LimbInside(skeleton, localPose, globalPose, upper, middle, end))
        return;
    const float w = weight.x;
    const float4 entryUpper = localPose.m_X[size_t(upper)].q;
    const float4 entryMiddle = localPose.m_X[size_t(middle)].q;

    const float4 relaxed = RotationToMuscles(skeleton, localPose, middle);
    const float4 muscles{relaxed.x, 0, 0.9f * relaxed.z, 0};
    MusclesToRotation(skeleton, localPose, &muscles, middle);
    SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, end, middle);

    const float4 pu = Position(globalPose, upper);
    const float4 j = math::Sub(Position(globalPose, middle), pu);
    const float4 l = math::Sub(Position(globalPose, end), Position(globalPose, middle));
    const float4 c = math::Sub(Position(globalPose, end), pu);
    const float4 t = math::Sub(*target, pu);
    const float jl = math::Length3(j), ll = math::Length3(l);
    const float4 axis = math::Cross(j, l);
    const float axisLength = math::Length3(axis);
    if (jl > 0 && ll > 0) {
        const float cos0 = std::fmin(std::fmax((jl * jl + ll * ll - math::Dot3(c, c)) / (2 * jl * ll), -1.0f), 1.0f);
        const float cos1 = std::fmin(std::fmax((jl * jl + ll * ll - math::Dot3(t, t)) / (2 * jl * ll), -1.0f), 1.0f);
        const float alpha = math::FastAcos(cos0) - math::FastAcos(cos1);
        if (axisLength > 0) {
            const float4 u = math::Scale(axis, 1.0f / axisLength);
            const float s = math::FastSin(alpha / 2);
            const float4 turn{u.x * s, u.y * s, u.z * s, math::FastCos(alpha / 2)};
            xform& middleGlobal = globalPose.m_X[size_t(middle)];
            middleGlobal.q = math::Normalize(math::QuatMul(turn, middleGlobal.q));
        }
    }
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, middle, middle);
    {
        float4& q = localPose.m_X[size_t(middle)].q;
        const float4 solved = math::SignAligned(entryMiddle, q);
        q = math::Normalize(math::Add(entryMiddle, math::Scale(math::Sub(solved, entryMiddle), w)));
    }
    SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, end, middle);

    const float4 y = math::Sub(Position(globalPose, end), pu);
    if (math::Length3(y) > 0 && math::Length3(t) > 0) {
        const float4 arc = math::ShortestArc(y, t);
        xform& upperGlobal = globalPose.m_X[size_t(upper)];
        upperGlobal.q = math::Normalize(math::QuatMul(arc, upperGlobal.q));
    }
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, upper, upper);
    float4& q = localPose.m_X[size_t(upper)].q;
    const float4 solved = q;
    const float4 entry = math::SignAligned(solved, entryUpper);
    q = math::Normalize(math::Add(solved, math::Scale(math::Sub(entry, solved), FourthPowerOfRemainder(w))));
}

bool LimbApplyHint(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* hint,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float threshold)
{
    if (hint == nullptr || !LimbInside(skeleton, localPose, globalPose, upper, middle, end))
        return false;
    const float4 pu = Position(globalPose, upper), pm = Position(globalPose, middle), pe = Position(globalPose, end);
    const float4 a = math::Sub(pe, pu);
    const float al = math::Length3(a);
    if (!(al > 0))
        return false;
    const float4 u = math::Scale(a, 1.0f / al);
    const float4 m = math::Sub(pm, pu);
    const float4 e = math::Sub(m, math::Scale(u, math::Dot3(m, u)));
    const float el = math::Length3(e);
    if (!(el > 0))
        return false;
    const float4 hv = math::Sub(*hint, pu);
    const float4 h = math::Sub(hv, math::Scale(u, math::Dot3(hv, u)));
    const float hl = math::Length3(h);
    if (!(hl > 0))
        return false;
    const float limit = threshold * (math::Length3(m) + math::Length3(math::Sub(pe, pm)));
    if (!(el > limit))
        return false;
    const float k = weight * (el > 2 * limit ? 1.0f : 1.0f - (2 * limit - el) / limit);
    const float4 c = math::Scale(math::Cross(e, h), k);
    const float4 arc = math::Normalize({c.x, c.y, c.z, math::Dot3(e, h) + el * hl});
    xform& upperGlobal = globalPose.m_X[size_t(upper)];
    upperGlobal.q = math::Normalize(math::QuatMul(arc, upperGlobal.q));
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, upper, upper);
    return true;
}

}  // namespace kinetra
