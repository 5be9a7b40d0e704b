/*
 * Converts between a bone's three muscle values and its local rotation, and uses that conversion
 * to bend two-bone limbs towards a target. Bones with axes of type 0-2 pass through half-angle
 * tangents, type 3 through angles about z, y and x, and a bone without axes stores tangents
 * directly. The limb functions measure positions in the global pose and put their result in the
 * local pose, so the two must agree on entry, and globals further down the chain need computing
 * again afterwards. The four-lane limb versions return false before writing anything when a lane
 * does not qualify, which leaves the work to the one-limb versions.
 */
#include "Runtime/Kinetra/MuscleSpace.h"

#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleLanes.h"

#include <cmath>

namespace kinetra {

namespace {

// The bound is the smaller of the node count and the pose's length, since a pose may be shorter
// than the skeleton. The sign test comes first because the cast would turn -1 into a huge index.
bool MuscleNodeInside(const Skeleton& skeleton, const SkeletonPose& pose, SInt32 node)
{
    return node >= 0 && UInt32(node) < skeleton.m_NodeCount && UInt32(node) < pose.m_X.m_Count;
}

// Null means the bone has no usable axes, which callers treat as a case of its own. The node
// itself is not checked here, so MuscleNodeInside has to pass first.
const Axes* NodeAxes(const Skeleton& skeleton, SInt32 node)
{
    const SInt32 id = skeleton.m_Node[size_t(node)].m_AxesId;
    return id >= 0 && UInt32(id) < skeleton.m_AxesArray.m_Count ? &skeleton.m_AxesArray[size_t(id)] : nullptr;
}

// Scales each side of zero by its own limit: v = -0.5 with min = -0.8 gives 0.5 * -0.8 = -0.4. A
// limit of zero locks that side at 0, and a limit on the wrong side of zero lets v through as a
// plain angle.
float LimitAngle(float v, float min, float max)
{
    if (v < 0)
        return min < 0 ? -v * min : (min > 0 ? v : 0.0f);
    return max > 0 ? v * max : (max < 0 ? v : 0.0f);
}

// Undoes LimitAngle branch by branch: an angle of -0.4 with min = -0.8 gives 0.4 / -0.8 = -0.5.
// The zero-limit branch also keeps the division away from zero.
float LimitMuscle(float angle, float min, float max)
{
    if (angle < 0)
        return min < 0 ? -angle / min : (min > 0 ? angle : 0.0f);
    return max > 0 ? angle / max : (max < 0 ? angle : 0.0f);
}

// Tangent of half the angle, negated when sign has its sign bit set. Only that bit counts, so the
// size of sign does not scale the result and -0.0 still negates.
float HalfTangent(float angle, float sign)
{
    // A still axis (most finger axes, every muscle a bone lacks) is exactly the zero the sine below would give.
    if (angle == 0)
        return std::signbit(sign) ? -0.0f : 0.0f;
    // Wrapping picks the equivalent turn within one revolution, and the clamp stops just inside a
    // quarter turn, where the cosine below would reach zero and the tangent would blow up.
    const float h = std::fmin(std::fmax(math::WrapAngle(angle) / 2, -math::kHalfPiInside), math::kHalfPiInside);
    const float t = math::FastSin(h) / math::FastCos(h);
    return std::signbit(sign) ? -t : t;
}

// Quaternion for a turn about (x, y, z), which must have unit length for the result to be a unit
// quaternion.
float4 AxisAngle(float x, float y, float z, float angle)
{
    const float s = math::FastSin(angle / 2);
    return {x * s, y * s, z * s, math::FastCos(angle / 2)};
}

}  // namespace

// Writes only the rotation of the one node; its translation and scale stay. A null muscle pointer
// or a node outside the pose leaves everything untouched.
void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4* muscles, SInt32 node)
{
    if (muscles == nullptr || !MuscleNodeInside(skeleton, localPose, node))
        return;
    const float4& m = *muscles;
    float4& out = localPose.m_X[size_t(node)].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr) {
        // Without axes the muscles are themselves half-angle tangents. RotationToMuscles reverses
        // this by dividing by w, which cancels the normalisation.
        out = math::Normalize({m.x, m.y, m.z, 1});
        return;
    }
    float4 q;
    if (axes->m_Type == 3) {
        // Type 3 takes the muscles as angles in radians; the x turn acts first, then y, then z.
        q = math::QuatMul(math::QuatMul(AxisAngle(0, 0, 1, m.z), AxisAngle(0, 1, 0, m.y)), AxisAngle(1, 0, 0, m.x));
    } else {
        const Limit& limit = axes->m_Limit;
        const float tx = HalfTangent(LimitAngle(m.x, limit.m_Min.x, limit.m_Max.x), axes->m_Sgn.x);
        const float ty = HalfTangent(LimitAngle(m.y, limit.m_Min.y, limit.m_Max.y), axes->m_Sgn.y);
        const float tz = HalfTangent(LimitAngle(m.z, limit.m_Min.z, limit.m_Max.z), axes->m_Sgn.z);
        // Types 1 and 2 are the twist (tx, 0, 0, 1) and the swing (0, ty, tz, 1) multiplied out:
        // type 1 is swing times twist, type 2 twist times swing, hence the opposite signs of the
        // cross terms. Other types add the tangents without a cross term. RotationToMuscles has to
        // be changed together with these formulas.
        if (axes->m_Type == 1)
            q = math::Normalize({tx, ty + tx * tz, tz - tx * ty, 1});
        else if (axes->m_Type == 2)
            q = math::Normalize({tx, ty - tx * tz, tz + tx * ty, 1});
        else
            q = math::Normalize({tx, ty, tz, 1});
    }
    // Carries the rotation from the axes' frame to the bone's local frame; RotationToMuscles
    // undoes it with the conjugate of m_PreQ on the left and m_PostQ on the right.
    out = math::Normalize(math::QuatMul(math::QuatMul(axes->m_PreQ, q), math::Conjugate(axes->m_PostQ)));
}

#if VEXIL_SIMD_SSE2
namespace {

// Four entries with axes of type 0-2 (padding lanes repeat the last entry).
struct MuscleGroup {
    const Axes* axes[4];
    const float4* muscles[4];
    SInt32 nodes[4];
    // Number of real entries, 1 to 4. The entry-by-entry path stops here, while the lane path
    // writes all four rows.
    int used;
};

// The groups' rotations, each step for every group before the next step: the groups' long chains of dependent
// arithmetic side by side. A group with a lane needing the wrap's division is written entry by entry, in its turn.
void MuscleGroupsToRotations(const Skeleton& skeleton, SkeletonPose& localPose, const MuscleGroup* groups, int count)
{
    constexpr int kMostGroups = 8;
    muscle4::Quat4 tangents[kMostGroups];
    bool inLanes[kMostGroups];
    for (int g = 0; g < count; ++g) {
        const MuscleGroup& group = groups[g];
        inLanes[g] = muscle4::MuscleHalfTangents(
            group.axes, muscle4::Transposed(*group.muscles[0], *group.muscles[1], *group.muscles[2], *group.muscles[3]),
            tangents[g]);
    }
    xform* pose = localPose.m_X.data();
    for (int g = 0; g < count; ++g) {
        const MuscleGroup& group = groups[g];
        if (!inLanes[g]) {
            for (int k = 0; k < group.used; ++k)
                MusclesToRotation(skeleton, localPose, group.muscles[k], group.nodes[k]);
            continue;
        }
        muscle4::Quat4 out = muscle4::TangentsToRotation(group.axes, tangents[g]);
        // Turns four lanes of x, y, z and w into one whole quaternion per node; the aligned stores
        // below need q on a 16-byte boundary.
        _MM_TRANSPOSE4_PS(out.x, out.y, out.z, out.w);
        const __m128 rows[4] = {out.x, out.y, out.z, out.w};
        for (int k = 0; k < 4; ++k)
            _mm_store_ps(&pose[group.nodes[k]].q.x, rows[k]);
    }
}

}  // namespace
#endif

// Gives the same order of writes as calling MusclesToRotation for each entry. With ten entries of
// type 0-2 the groups hold 4, 4 and 2, and the last two lanes of the third repeat the tenth entry.
void MusclesToRotations(const Skeleton& skeleton, SkeletonPose& localPose, const float4* muscles, const SInt32* nodes,
                        size_t count)
{
    if (muscles == nullptr || nodes == nullptr)
        return;
#if VEXIL_SIMD_SSE2
    // Entries with axes of type 0-2 gather in fours, up to eight fours at a time; any other is written in its turn,
    // after the pending ones.
    const UInt32 inside = skeleton.m_NodeCount < localPose.m_X.m_Count ? skeleton.m_NodeCount : localPose.m_X.m_Count;
    const Node* skeletonNodes = skeleton.m_Node.Get();
    const Axes* axesArray = skeleton.m_AxesArray.data();
    const UInt32 axesCount = skeleton.m_AxesArray.m_Count;
    constexpr int kMostGroups = 8;
    MuscleGroup groups[kMostGroups];
    int full = 0;
    int pending = 0;
    // Completes the group being filled, if it has any entries. It advances full, so groups[full]
    // is again the one to fill.
    const auto close = [&] {
        if (pending == 0)
            return;
        MuscleGroup& group = groups[full++];
        // Padding lanes repeat the last entry: they write its node again, with the same value, after it.
        for (int k = pending; k < 4; ++k) {
            group.muscles[k] = group.muscles[pending - 1];
            group.axes[k] = group.axes[pending - 1];
            group.nodes[k] = group.nodes[pending - 1];
        }
        group.used = pending;
        pending = 0;
    };
    // Writes everything gathered so far and starts over; with nothing gathered it has no effect.
    const auto flush = [&] {
        close();
        MuscleGroupsToRotations(skeleton, localPose, groups, full);
        full = 0;
    };
    for (size_t k = 0; k < count; ++k) {
        const SInt32 node = nodes[k];
        const SInt32 id = node >= 0 && UInt32(node) < inside ? skeletonNodes[node].m_AxesId : -1;
        const Axes* axes = id >= 0 && UInt32(id) < axesCount ? &axesArray[id] : nullptr;
        // Pending groups go out first, so that a node listed both before and after this entry ends
        // with its last value. Nodes out of range also come this way, and MusclesToRotation
        // ignores them.
        if (axes == nullptr || axes->m_Type == 3) {
            flush();
            MusclesToRotation(skeleton, localPose, &muscles[k], node);
            continue;
        }
        MuscleGroup& group = groups[full];
        group.muscles[pending] = &muscles[k];
        group.axes[pending] = axes;
        group.nodes[pending] = node;
        // Flushing as soon as the eighth group closes keeps groups[full] inside the array for the
        // next entry.
        if (++pending == 4) {
            close();
            if (full == kMostGroups)
                flush();
        }
    }
    // Writes the last, possibly partial, group.
    flush();
#else
    for (size_t k = 0; k < count; ++k)
        MusclesToRotation(skeleton, localPose, &muscles[k], nodes[k]);
#endif
}

// Reads the pose without changing it. A node outside the pose gives all zeros, and w of the result
// is 0.
float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, SInt32 node)
{
    if (!MuscleNodeInside(skeleton, localPose, node))
        return {};
    const float4& e = localPose.m_X[size_t(node)].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr) {
        // A half turn has w = 0; the tiny divisor gives very large tangents in place of a division
        // by zero.
        const float d = e.w != 0 ? e.w : 0.000001f;
        return {e.x / d, e.y / d, e.z / d, 0};
    }
    const float4 q = math::Normalize(math::QuatMul(math::QuatMul(math::Conjugate(axes->m_PreQ), e), axes->m_PostQ));
    float4 angles;
    if (axes->m_Type == 3) {
        // For a unit quaternion s is minus half the sine of the y angle, so it runs from -0.5 to
        // 0.5. Near either end the x and z turns share one axis and cannot be told apart, so the
        // first two branches set z to 0 and give the whole remaining turn to x.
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
        // Solves the type 1 and 2 products for the swing. Type 1 with tx = 1, ty = 0.5, tz = 0 is
        // stored as y = 0.5, z = -0.5; here k = 2, so ty = (0.5 + 0.5) / 2 = 0.5 and tz = (-0.5 +
        // 0.5) / 2 = 0.
        const float k = 1 + tx * tx;
        float4 t{tx, ty, tz, 0};
        if (axes->m_Type == 1)
            t = {tx, (ty - tx * tz) / k, (tz + tx * ty) / k, 0};
        else if (axes->m_Type == 2)
            t = {tx, (ty + tx * tz) / k, (tz - tx * ty) / k, 0};
        // The signs come off before the limits are applied, the reverse of the order in
        // MusclesToRotation.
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

// The limb functions index both poses without further checks, so all three nodes must lie inside
// each of them.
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
    // A weight of 1 or more leaves no remainder; a NaN also ends here, before the logarithm. Below
    // that, w = 0.5 gives log2(0.5) * 4 = -4 and so 1/16.
    if (!(r > 0))
        return 0;
    const float exponent = std::fmax(4.0f * std::log2(r), -127.0f);
    return std::exp2(exponent);
}

}  // namespace

// Lengthens both bones when the target nears or passes the limb's reach, and returns true only if
// it did. It scales local translations alone: the global pose still holds the old positions
// afterwards.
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
    // Distance to the target as a fraction of the limb's full length, where 1 is just reachable
    // when straight.
    const float r = math::Length3(math::Sub(*target, pu)) / length;
    if (r <= 1 - h)
        return false;
    // g climbs from 0 at r = 1 - h to 1 at r = 1 + h, and squaring it makes the stretch set in
    // gently. With h = 0.1 and r = 1, g is 0.5 and k is 1 + 0.1 * 0.25 = 1.025; k never exceeds 1
    // + h.
    const float g = std::fmin(std::fmax((r - (1 - h)) / (2 * h), 0.0f), 1.0f);
    const float k = 1 + h * g * g;
    localPose.m_X[size_t(middle)].t = math::Scale(localPose.m_X[size_t(middle)].t, k);
    localPose.m_X[size_t(end)].t = math::Scale(localPose.m_X[size_t(end)].t, k);
    return true;
}

// First bends the middle joint until the limb spans the target's distance, then swings the upper
// bone so that the end points at the target. The end's own local rotation is not changed. The
// blended result is in the local pose: the upper's global rotation is the full solve, and the
// middle and end globals date from before the swing.
void LimbSolveTwoBone(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* target,
                      SkeletonPose& localPose, SkeletonPose& globalPose, const float4& weight)
{
    if (target == nullptr || !LimbInside(skeleton, localPose, globalPose, upper, middle, end))
        return;
    const float w = weight.x;
    // Saved before the relaxing step overwrites the middle, because the weight blends from these
    // at the end.
    const float4 entryUpper = localPose.m_X[size_t(upper)].q;
    const float4 entryMiddle = localPose.m_X[size_t(middle)].q;

    const float4 relaxed = RotationToMuscles(skeleton, localPose, middle);
    const float4 muscles{relaxed.x, 0, 0.9f * relaxed.z, 0};
    MusclesToRotation(skeleton, localPose, &muscles, middle);
    // The bend axis and lengths below must come from the relaxed pose, so the globals from the
    // middle to the end are refreshed first.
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
        // Law of cosines for the inner angle at the middle joint, now and as needed. With both
        // bones 1 long, a span of 1.414 gives 90 degrees and a target at distance 1 gives 60, so
        // alpha is 30 degrees of extra bend. The clamp makes a target out of reach straighten the
        // limb instead of feeding the arc cosine a value beyond 1.
        const float cos0 = std::fmin(std::fmax((jl * jl + ll * ll - math::Dot3(c, c)) / (2 * jl * ll), -1.0f), 1.0f);
        const float cos1 = std::fmin(std::fmax((jl * jl + ll * ll - math::Dot3(t, t)) / (2 * jl * ll), -1.0f), 1.0f);
        const float alpha = math::FastAcos(cos0) - math::FastAcos(cos1);
        // Parallel bones give no bend axis, so the joint then keeps its relaxed rotation.
        if (axisLength > 0) {
            const float4 u = math::Scale(axis, 1.0f / axisLength);
            const float s = math::FastSin(alpha / 2);
            const float4 turn{u.x * s, u.y * s, u.z * s, math::FastCos(alpha / 2)};
            xform& middleGlobal = globalPose.m_X[size_t(middle)];
            // The turn is in global space, so it multiplies from the left. It pivots on the middle
            // joint, whose own position stays valid; the end's position is refreshed after the
            // blend.
            middleGlobal.q = math::Normalize(math::QuatMul(turn, middleGlobal.q));
        }
    }
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, middle, middle);
    {
        float4& q = localPose.m_X[size_t(middle)].q;
        // q and -q are the same rotation; taking the sign nearer the entry keeps the blend on the
        // short way round.
        const float4 solved = math::SignAligned(entryMiddle, q);
        q = math::Normalize(math::Add(entryMiddle, math::Scale(math::Sub(solved, entryMiddle), w)));
    }
    SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, end, middle);

    // Measured after the weighted bend, so the swing aims the end where it really is now. A zero
    // length on either side has no direction, and the upper bone then keeps its rotation.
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
    // The upper bone follows the weight much faster than the middle: at w = 0.5 the middle is
    // halfway, while only 1/16 of the upper's entry rotation remains. At w = 0 the entry is
    // restored, at w = 1 none of it is left.
    q = math::Normalize(math::Add(solved, math::Scale(math::Sub(entry, solved), FourthPowerOfRemainder(w))));
}

// Runs LimbSolveTwoBone for four limbs in lanes. All input is gathered before the results are
// scattered, so the limbs must not depend on one another's nodes. False means neither pose was
// written, and the caller still has the four limbs to solve.
bool LimbSolveTwoBones(const Skeleton& skeleton, const SInt32 upper[4], const SInt32 middle[4], const SInt32 end[4],
                       const float4* const targets[4], SkeletonPose& localPose, SkeletonPose& globalPose,
                       const float weights[4])
{
#if VEXIL_SIMD_SSE2
    using namespace muscle4;
    const Axes* axes[4];
    SInt32 above[4];
    for (int k = 0; k < 4; ++k) {
        // Composing upper, middle and end directly is only right when each is the parent of the
        // next, so limbs with nodes in between are refused.
        if (targets[k] == nullptr || !LimbInside(skeleton, localPose, globalPose, upper[k], middle[k], end[k]) ||
            skeleton.m_Node[size_t(end[k])].m_ParentId != middle[k] ||
            skeleton.m_Node[size_t(middle[k])].m_ParentId != upper[k])
            return false;
        above[k] = skeleton.m_Node[size_t(upper[k])].m_ParentId;
        axes[k] = NodeAxes(skeleton, middle[k]);
        // The upper bone needs a parent to be expressed in, and type 3 axes have no tangent form
        // for the lanes.
        if (above[k] < 0 || above[k] >= upper[k] || axes[k] == nullptr || axes[k]->m_Type == 3)
            return false;
    }
    const __m128 zero = _mm_setzero_ps();
    const __m128 w = _mm_loadu_ps(weights);
    const Quat4 entryUpper = Gathered(localPose, upper, &xform::q);
    const Quat4 entryMiddle = Gathered(localPose, middle, &xform::q);

    // The middle bone relaxed: its twist kept, its bend at 0.9 and its other muscle 0.
    const Quat4 relaxed = RotationToMuscles(axes, entryMiddle);
    const Quat4 muscles{relaxed.x, zero, _mm_mul_ps(_mm_set1_ps(0.9f), relaxed.z), zero};
    Quat4 middleQ;
    // When the lanes cannot take these muscles, each middle bone goes through the one-bone version
    // and is read back. That writes the local pose early, which does no harm: entryMiddle is
    // already saved and the final scatter replaces the value.
    if (!muscle4::MusclesToRotation(axes, muscles, middleQ)) {
        Quat4 lanes = muscles;
        _MM_TRANSPOSE4_PS(lanes.x, lanes.y, lanes.z, lanes.w);
        const __m128 rows[4] = {lanes.x, lanes.y, lanes.z, lanes.w};
        for (int k = 0; k < 4; ++k) {
            alignas(16) float4 m;
            _mm_store_ps(&m.x, rows[k]);
            kinetra::MusclesToRotation(skeleton, localPose, &m, middle[k]);
        }
        middleQ = Gathered(localPose, middle, &xform::q);
    }
    const Xform4 upperGlobal = Gathered(globalPose, upper);
    Xform4 middleLocal = Gathered(localPose, middle);
    middleLocal.q = middleQ;
    const Xform4 endLocal = Gathered(localPose, end);
    Xform4 middleGlobal = Compose(upperGlobal, middleLocal);
    Xform4 endGlobal = Compose(middleGlobal, endLocal);

    const Quat4 pu = upperGlobal.t;
    const Quat4 target = Transposed(*targets[0], *targets[1], *targets[2], *targets[3]);
    const Quat4 j = Sub(middleGlobal.t, pu);
    const Quat4 l = Sub(endGlobal.t, middleGlobal.t);
    const Quat4 c = Sub(endGlobal.t, pu);
    const Quat4 t = Sub(target, pu);
    const __m128 jl = Length3(j), ll = Length3(l);
    const Quat4 axis = Cross(j, l);
    const __m128 axisLength = Length3(axis);
    {
        const __m128 one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
        const __m128 sides = _mm_add_ps(_mm_mul_ps(jl, jl), _mm_mul_ps(ll, ll));
        const __m128 twice = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(2.0f), jl), ll);
        // Divisions by a zero length can occur in some lanes; they are computed all the same, and
        // the mask below discards what they produce.
        const __m128 cos0 = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(sides, Dot3(c, c)), twice), minusOne), one);
        const __m128 cos1 = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(sides, Dot3(t, t)), twice), minusOne), one);
        const __m128 half = _mm_div_ps(_mm_sub_ps(FastAcos(cos0), FastAcos(cos1)), _mm_set1_ps(2.0f));
        const Quat4 u = Scale(axis, _mm_div_ps(one, axisLength));
        const __m128 sine = FastSin(half);
        const Quat4 turn{_mm_mul_ps(u.x, sine), _mm_mul_ps(u.y, sine), _mm_mul_ps(u.z, sine), FastCos(half)};
        const __m128 turns =
            _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(jl, zero), _mm_cmpgt_ps(ll, zero)), _mm_cmpgt_ps(axisLength, zero));
        // Lanes with a zero-length bone or parallel bones keep the relaxed rotation, the same
        // conditions as the branches in LimbSolveTwoBone.
        middleGlobal.q = Select(turns, Normalize(Mul(turn, middleGlobal.q)), middleGlobal.q);
    }
    middleLocal = InverseCompose(upperGlobal, middleGlobal);
    const Quat4 solvedMiddle = SignAligned(entryMiddle, middleLocal.q);
    middleLocal.q = Normalize(Add(entryMiddle, Scale(Sub(solvedMiddle, entryMiddle), w)));
    middleGlobal = Compose(upperGlobal, middleLocal);
    endGlobal = Compose(middleGlobal, endLocal);

    const Quat4 y = Sub(endGlobal.t, pu);
    Xform4 upperTurned = upperGlobal;
    {
        const __m128 yl = Length3(y), tl = Length3(t);
        const Quat4 cross = Cross(y, t);
        // Cross product with dot plus the product of lengths is the half-angle quaternion from y
        // to t: perpendicular unit vectors give w = 1 and a cross of length 1, a 90-degree turn
        // after normalising.
        const Quat4 arc = Normalize({cross.x, cross.y, cross.z, _mm_add_ps(Dot3(y, t), _mm_mul_ps(yl, tl))});
        const __m128 turns = _mm_and_ps(_mm_cmpgt_ps(yl, zero), _mm_cmpgt_ps(tl, zero));
        upperTurned.q = Select(turns, Normalize(Mul(arc, upperGlobal.q)), upperGlobal.q);
    }
    // The parent's global transform is taken from the pose as it stands, so it must be up to date
    // on entry.
    Xform4 upperLocal = InverseCompose(Gathered(globalPose, above), upperTurned);
    alignas(16) float remainder[4];
    for (int k = 0; k < 4; ++k)
        remainder[k] = FourthPowerOfRemainder(weights[k]);
    const Quat4 solvedUpper = upperLocal.q;
    const Quat4 entry = SignAligned(solvedUpper, entryUpper);
    upperLocal.q = Normalize(Add(solvedUpper, Scale(Sub(entry, solvedUpper), _mm_load_ps(remainder))));

    Scatter(localPose, middle, middleLocal);
    Scatter(localPose, upper, upperLocal);
    // Only the rotation is written, since the upper bone turns about its own position.
    Scatter(globalPose, upper, &xform::q, upperTurned.q);
    Scatter(globalPose, middle, middleGlobal);
    Scatter(globalPose, end, endGlobal);
    return true;
#else
    (void)skeleton, (void)upper, (void)middle, (void)end, (void)targets, (void)localPose, (void)globalPose,
        (void)weights;
    // Without SSE2 no lanes are available, so callers always fall back to solving limbs one at a
    // time.
    return false;
#endif
}

// Turns the upper bone about the line from upper to end, so that the middle joint leans towards
// the hint while the end stays in place. Returns true if it turned the bone. Only the upper bone
// is written; the global transforms below it are then out of date.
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
    // What remains of the middle's offset after removing its part along the limb's line. If this
    // or the hint's counterpart is zero there is no side to turn from or to, and the function
    // gives up.
    const float4 e = math::Sub(m, math::Scale(u, math::Dot3(m, u)));
    const float el = math::Length3(e);
    if (!(el > 0))
        return false;
    const float4 hv = math::Sub(*hint, pu);
    const float4 h = math::Sub(hv, math::Scale(u, math::Dot3(hv, u)));
    const float hl = math::Length3(h);
    if (!(hl > 0))
        return false;
    // A nearly straight limb has an unsteady bend direction, so the offset must exceed this
    // fraction of the limb's length before the hint acts.
    const float limit = threshold * (math::Length3(m) + math::Length3(math::Sub(pe, pm)));
    if (!(el > limit))
        return false;
    // Fades the hint in between limit and 2 * limit: with limit = 0.1 and el = 0.15 the factor is
    // 1 - 0.05 / 0.1 = 0.5. A limit of 0 takes the first branch, so it is never divided by.
    const float k = weight * (el > 2 * limit ? 1.0f : 1.0f - (2 * limit - el) / limit);
    // Scaling only the vector part shortens the turn without changing its axis. It is not linear
    // in the angle: for e and h at right angles, k = 0.5 gives about 53 degrees, not 45.
    const float4 c = math::Scale(math::Cross(e, h), k);
    const float4 arc = math::Normalize({c.x, c.y, c.z, math::Dot3(e, h) + el * hl});
    xform& upperGlobal = globalPose.m_X[size_t(upper)];
    upperGlobal.q = math::Normalize(math::QuatMul(arc, upperGlobal.q));
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, upper, upper);
    return true;
}

// Four hints in lanes. True means all four were dealt with and applied tells which limbs turned,
// possibly none; false means neither the poses nor applied were written.
bool LimbApplyHints(const Skeleton& skeleton, const SInt32 upper[4], const SInt32 middle[4], const SInt32 end[4],
                    const float4* const hints[4], SkeletonPose& localPose, SkeletonPose& globalPose,
                    const float weights[4], float threshold, bool applied[4])
{
#if VEXIL_SIMD_SSE2
    using namespace muscle4;
    SInt32 above[4];
    for (int k = 0; k < 4; ++k) {
        if (hints[k] == nullptr || !LimbInside(skeleton, localPose, globalPose, upper[k], middle[k], end[k]))
            return false;
        above[k] = skeleton.m_Node[size_t(upper[k])].m_ParentId;
        if (above[k] < 0 || above[k] >= upper[k])
            return false;
    }
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const Quat4 pu = Gathered(globalPose, upper, &xform::t), pm = Gathered(globalPose, middle, &xform::t);
    const Quat4 pe = Gathered(globalPose, end, &xform::t);
    const auto along = [](const Quat4& v, const Quat4& u) { return Sub(v, Scale(u, Dot3(v, u))); };
    const Quat4 a = Sub(pe, pu);
    const __m128 al = Length3(a);
    const Quat4 u = Scale(a, _mm_div_ps(one, al));
    const Quat4 m = Sub(pm, pu);
    const Quat4 e = along(m, u);
    const __m128 el = Length3(e);
    const Quat4 h = along(Sub(Transposed(*hints[0], *hints[1], *hints[2], *hints[3]), pu), u);
    const __m128 hl = Length3(h);
    const __m128 limit = _mm_mul_ps(_mm_set1_ps(threshold), _mm_add_ps(Length3(m), Length3(Sub(pe, pm))));
    const __m128 twice = _mm_mul_ps(_mm_set1_ps(2.0f), limit);
    const __m128 w = _mm_loadu_ps(weights);
    // Comparisons with NaN are false, so a lane spoiled by dividing by a zero length drops out
    // here, as does one with a weight of 0 or less.
    const __m128 turns = _mm_and_ps(_mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(w, zero), _mm_cmpgt_ps(al, zero)),
                                               _mm_and_ps(_mm_cmpgt_ps(el, zero), _mm_cmpgt_ps(hl, zero))),
                                    _mm_cmpgt_ps(el, limit));
    const int mask = _mm_movemask_ps(turns);
    for (int k = 0; k < 4; ++k)
        applied[k] = (mask >> k & 1) != 0;
    if (mask == 0)
        return true;
    // Both sides of the fade are computed for each lane and the selection keeps the right one, so
    // a zero limit does not leak its division into the result.
    const __m128 k =
        _mm_mul_ps(w, Select(_mm_cmpgt_ps(el, twice), one, _mm_sub_ps(one, _mm_div_ps(_mm_sub_ps(twice, el), limit))));
    const Quat4 c = Scale(Cross(e, h), k);
    const Quat4 arc = Normalize({c.x, c.y, c.z, _mm_add_ps(Dot3(e, h), _mm_mul_ps(el, hl))});
    Xform4 upperGlobal = Gathered(globalPose, upper);
    upperGlobal.q = Normalize(Mul(arc, upperGlobal.q));
    const Xform4 upperLocal = InverseCompose(Gathered(globalPose, above), upperGlobal);
    xform globals[4], locals[4];
    Store(upperGlobal, globals);
    Store(upperLocal, locals);
    // Lanes that did not turn may hold meaningless numbers, so results go through temporaries and
    // only the applied limbs are written back.
    for (int j = 0; j < 4; ++j) {
        if (!applied[j])
            continue;
        globalPose.m_X[size_t(upper[j])].q = globals[j].q;
        localPose.m_X[size_t(upper[j])] = locals[j];
    }
    return true;
#else
    (void)skeleton, (void)upper, (void)middle, (void)end, (void)hints, (void)localPose, (void)globalPose, (void)weights,
        (void)threshold, (void)applied;
    return false;
#endif
}

}  // namespace kinetra
