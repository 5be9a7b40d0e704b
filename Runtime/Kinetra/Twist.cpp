/*
 * Moves twist between the two bones of a limb segment while the lower bone keeps the orientation
 * it had relative to the upper bone's parent. The steps are: check the pair, note the entry
 * rotations, give the upper bone a new rotation, swing its bone axis back to the entry direction,
 * and solve the lower bone's local rotation again. The local pose is both input and result, while
 * the scratch pose holds rotations relative to the upper bone's parent. With SSE2 four limbs go
 * through these steps together, one per lane, and the one-pair functions take over when a pair
 * does not fit.
 */
#include "Runtime/Kinetra/Twist.h"

#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleLanes.h"
#include "Runtime/Kinetra/MuscleSpace.h"

#include <cmath>

namespace kinetra {

namespace {

// Holds skeleton node indices, not human bone numbers, and is meaningful only after FindTwistPair
// has returned true. Even then parent may be negative, which means that A has no node above it.
// The axes pointers point into the skeleton's own array and must not outlive it.
struct TwistPair {
    SInt32 a = -1, b = -1;
    const Axes* axesA = nullptr;
    const Axes* axesB = nullptr;
    SInt32 parent = -1;
};

// The nodes of two human bones with their axes, B below A, inside both poses; false when any is missing.
bool FindTwistPair(const Human& human, const SkeletonPose& local, const SkeletonPose& scratch, int a, int b,
                   TwistPair& pair)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr || a < 0 || b < 0 || size_t(a) >= kHumanBoneCount || size_t(b) >= kHumanBoneCount)
        return false;
    pair.a = human.m_HumanBoneIndex[size_t(a)];
    pair.b = human.m_HumanBoneIndex[size_t(b)];
    const UInt32 count = skeleton->m_NodeCount;
    // A negative node means the human bone is not mapped. B must have the higher index, so one
    // node serving as both bones is refused, and checking B against the count covers A as well.
    // Both poses must hold a rotation for every node: with 50 nodes, a pose of 49 is refused.
    if (pair.a < 0 || pair.b <= pair.a || UInt32(pair.b) >= count || local.m_X.m_Count < count ||
        scratch.m_X.m_Count < count)
        return false;
    const SInt32 axesA = skeleton->m_Node[size_t(pair.a)].m_AxesId, axesB = skeleton->m_Node[size_t(pair.b)].m_AxesId;
    // Nodes without axes carry a negative id. Both bones need axes, because the pre and post
    // rotations of either one may be read later.
    if (axesA < 0 || axesB < 0 || UInt32(axesA) >= skeleton->m_AxesArray.m_Count ||
        UInt32(axesB) >= skeleton->m_AxesArray.m_Count)
        return false;
    pair.axesA = &skeleton->m_AxesArray[size_t(axesA)];
    pair.axesB = &skeleton->m_AxesArray[size_t(axesB)];
    pair.parent = skeleton->m_Node[size_t(pair.a)].m_ParentId;
    return true;
}

// The rotations of A and B relative to A's parent, into the scratch pose.
void TwistChainRotations(const Skeleton& skeleton, const TwistPair& pair, const SkeletonPose& local,
                         SkeletonPose& scratch)
{
    // With the identity in the parent's slot, the rotations composed below it come out relative to
    // A's parent rather than to the whole skeleton. Whatever scratch held for the parent is lost.
    if (pair.parent >= 0 && pair.parent < pair.a)
        scratch.m_X[size_t(pair.parent)].q = {0, 0, 0, 1};
    SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, pair.b, pair.a);
}

// B's local rotation such that its rotation relative to A's parent is entryB again (the chain above B only:
// B's own is entryB).
void KeepChildOrientation(const Skeleton& skeleton, const TwistPair& pair, SkeletonPose& local, SkeletonPose& scratch,
                          const float4& entryB)
{
    // This is A itself when B hangs directly below it, or a node in between. Its rotation in
    // scratch dates from before A was changed, so it has to be computed again before B can be
    // solved against it.
    const SInt32 above = skeleton.m_Node[size_t(pair.b)].m_ParentId;
    if (above >= 0 && above < pair.b)
        SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, above, pair.a);
    // B's slot must hold the wanted orientation before the next call, which reads it from scratch
    // and writes only B's local rotation.
    scratch.m_X[size_t(pair.b)].q = entryB;
    SkeletonPoseComputeLocalRotationChain(skeleton, scratch, local, pair.b, pair.b);
}

}  // namespace

void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int a, int b, const float4& weight)
{
    TwistPair pair;
    if (!FindTwistPair(human, local, scratch, a, b, pair))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    TwistChainRotations(skeleton, pair, local, scratch);
    // Both entry rotations are taken before A is written. entryA is a local rotation and gives the
    // bone direction to restore; entryB is relative to A's parent and gives the orientation B must
    // return to.
    const float4 entryA = local.m_X[size_t(pair.a)].q;
    const float4 entryB = scratch.m_X[size_t(pair.b)].q;
    float4 muscles = RotationToMuscles(skeleton, local, pair.a);
    // Only x, the twist, is scaled. With a weight of 0.25 a twist of 0.8 becomes 0.2, and the
    // other 0.6 reaches B when its orientation is restored below.
    muscles.x *= weight.x;
    MusclesToRotation(skeleton, local, &muscles, pair.a);
    // Going through muscle values and back can leave the bone axis slightly off, so A is swung
    // back onto its entry direction. This must come before B is solved, since B's local rotation
    // depends on A's final one.
    AlignRotationAxis(skeleton, entryA, local.m_X[size_t(pair.a)].q, pair.a);
    KeepChildOrientation(skeleton, pair, local, scratch, entryB);
}

namespace {

// One segment to scale, by human bone numbers. The weight is only pointed to, so the float4 behind
// it has to live as long as the step does.
struct TwistStep {
    int a, b;
    const float4* weight;
};

#if VEXIL_SIMD_SSE2
namespace twist4 {

using muscle4::Quat4;

// Four vectors stored by component: lane k of x, y and z together is the vector of pair k.
struct Vector4 {
    __m128 x, y, z;
};

Vector4 Cross(const Vector4& a, const Vector4& b)
{
    return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
            _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
            _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}

__m128 Dot(const Vector4& a, const Vector4& b)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}

// The x axis turned by q (math::Rotate's operations on (1, 0, 0)).
Vector4 RotateXAxis(const Quat4& q)
{
    // Computes x + w * c + axis × c with c = 2 * (axis × x). For a quarter turn about z, q = (0,
    // 0, 0.7071, 0.7071): c is (0, 1.414, 0), w * c is (0, 1, 0) and axis × c is (-1, 0, 0), which
    // sums to (0, 1, 0).
    const Vector4 axis{q.x, q.y, q.z};
    const Vector4 x{_mm_set1_ps(1.0f), _mm_setzero_ps(), _mm_setzero_ps()};
    Vector4 c = Cross(axis, x);
    const __m128 two = _mm_set1_ps(2.0f);
    c = {_mm_mul_ps(c.x, two), _mm_mul_ps(c.y, two), _mm_mul_ps(c.z, two)};
    const Vector4 d = Cross(axis, c);
    return {_mm_add_ps(_mm_add_ps(x.x, _mm_mul_ps(c.x, q.w)), d.x),
            _mm_add_ps(_mm_add_ps(x.y, _mm_mul_ps(c.y, q.w)), d.y),
            _mm_add_ps(_mm_add_ps(x.z, _mm_mul_ps(c.z, q.w)), d.z)};
}

// AlignRotationAxis: rotation turned so its bone axis lines up with target's again.
Quat4 AlignRotationAxis(const Quat4& target, const Quat4& rotation, const Quat4& post)
{
    // The bone axis is the x axis of the rotation after the post rotation is applied, so u is
    // where the bone points now and v is where it has to point.
    const Vector4 u = RotateXAxis(muscle4::Normalize(muscle4::Mul(rotation, post)));
    const Vector4 v = RotateXAxis(muscle4::Normalize(muscle4::Mul(target, post)));
    const Vector4 c = Cross(u, v);
    // This is the shortest turn from u to v before normalizing: the cross product has length sin θ
    // and w is 1 + cos θ. At 90 degrees both are 1, and normalizing gives 0.7071 each, the
    // quaternion of a 90 degree turn. The square root keeps w right when u or v is not quite of
    // unit length.
    const Quat4 arc{c.x, c.y, c.z, _mm_add_ps(Dot(u, v), _mm_sqrt_ps(_mm_mul_ps(Dot(u, u), Dot(v, v))))};
    // The arc is multiplied on the left, because u and v are directions in the parent's frame and
    // not in the bone's own.
    return muscle4::Normalize(muscle4::Mul(muscle4::Normalize(arc), rotation));
}

// q relative to a parent whose rotation is the identity (the chain's first step), or q itself without a parent.
Quat4 UnderIdentity(const Quat4& q, __m128 hasParent)
{
    const Quat4 identity{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_set1_ps(1.0f)};
    // The product with the identity changes no rotation, but the normalization can change the last
    // bits. It is done here so that lanes with a parent match the one-pair chain, while lanes
    // without one pass q through as it is.
    const Quat4 turned = muscle4::Normalize(muscle4::Mul(identity, q));
    return {muscle4::Select(hasParent, turned.x, q.x), muscle4::Select(hasParent, turned.y, q.y),
            muscle4::Select(hasParent, turned.z, q.z), muscle4::Select(hasParent, turned.w, q.w)};
}

void StoreRotations(SkeletonPose& pose, const SInt32 nodes[4], Quat4 q, const bool* only = nullptr)
{
    // Turns four component registers into one quaternion per node. The macro overwrites its
    // arguments, which is why q is taken by value.
    _MM_TRANSPOSE4_PS(q.x, q.y, q.z, q.w);
    const __m128 rows[4] = {q.x, q.y, q.z, q.w};
    for (int k = 0; k < 4; ++k) {
        // A null filter stores all four lanes. The store needs the pose's rotations to be 16-byte
        // aligned.
        if (only == nullptr || only[k])
            _mm_store_ps(&pose.m_X[size_t(nodes[k])].q.x, rows[k]);
    }
}

// ScaleBoneTwist for four pairs of four different limbs side by side, each child B directly below its A and each
// A's axes of type 0-2; false (nothing written) when a pair is not of that kind or a lane needs the wrap's division.
bool ScaleBoneTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch, const TwistStep steps[4])
{
    const Skeleton& skeleton = *human.m_Skeleton;
    TwistPair pairs[4];
    const Axes* axes[4];
    SInt32 a[4], b[4];
    bool hasParent[4];
    for (int k = 0; k < 4; ++k) {
        // The lane code composes a single step from A to B, so a node between them would be
        // skipped; such pairs go to the one-pair form. All checks come before the first store, so
        // a false return leaves both poses as they were.
        if (!FindTwistPair(human, local, scratch, steps[k].a, steps[k].b, pairs[k]) ||
            skeleton.m_Node[size_t(pairs[k].b)].m_ParentId != pairs[k].a || pairs[k].axesA->m_Type == 3)
            return false;
        axes[k] = pairs[k].axesA;
        a[k] = pairs[k].a;
        b[k] = pairs[k].b;
        hasParent[k] = pairs[k].parent >= 0 && pairs[k].parent < pairs[k].a;
    }
    // Negating a true flag gives -1, a lane with all bits set, which is what a select mask needs.
    // _mm_set_epi32 takes the highest lane first, hence the order 3 to 0.
    const __m128 parentMask =
        _mm_castsi128_ps(_mm_set_epi32(-int(hasParent[3]), -int(hasParent[2]), -int(hasParent[1]), -int(hasParent[0])));
    const Quat4 la = muscle4::Transposed(local.m_X[size_t(a[0])].q, local.m_X[size_t(a[1])].q,
                                         local.m_X[size_t(a[2])].q, local.m_X[size_t(a[3])].q);
    const Quat4 lb = muscle4::Transposed(local.m_X[size_t(b[0])].q, local.m_X[size_t(b[1])].q,
                                         local.m_X[size_t(b[2])].q, local.m_X[size_t(b[3])].q);
    // B relative to A's parent, from the rotations as they were on entry. It must be formed from
    // la, not from the aligned rotation computed further down.
    const Quat4 entryB = muscle4::Normalize(muscle4::Mul(UnderIdentity(la, parentMask), lb));
    Quat4 muscles = muscle4::RotationToMuscles(axes, la);
    muscles.x = _mm_mul_ps(muscles.x,
                           _mm_set_ps(steps[3].weight->x, steps[2].weight->x, steps[1].weight->x, steps[0].weight->x));
    Quat4 scaled;
    // The last point at which the function can give up, still ahead of the stores.
    if (!muscle4::MusclesToRotation(axes, muscles, scaled))
        return false;
    const Quat4 post = muscle4::Transposed(axes[0]->m_PostQ, axes[1]->m_PostQ, axes[2]->m_PostQ, axes[3]->m_PostQ);
    const Quat4 aligned = AlignRotationAxis(la, scaled, post);
    const Quat4 above = UnderIdentity(aligned, parentMask);
    // Solves above * child = entryB, so B takes up whatever twist A has given away.
    const Quat4 child = muscle4::Normalize(muscle4::Mul(muscle4::Conjugate(above), entryB));
    // The scratch pose ends as the one-pair form leaves it: A's parent the identity, A relative to it, B's entry.
    SInt32 parents[4];
    for (int k = 0; k < 4; ++k)
        parents[k] = hasParent[k] ? pairs[k].parent : a[k];
    const Quat4 identity{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_set1_ps(1.0f)};
    StoreRotations(scratch, parents, identity, hasParent);
    StoreRotations(scratch, a, above);
    StoreRotations(scratch, b, entryB);
    StoreRotations(local, a, aligned);
    StoreRotations(local, b, child);
    return true;
}

// TransferLimbEndTwist for four pairs of four different limbs side by side (each B directly below its A); false
// (nothing written) when a pair is not of that kind.
bool TransferLimbEndTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch, const int middle[4],
                           const int end[4], float toleranceDegrees)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    TwistPair pairs[4];
    const Axes* axesA[4];
    const Axes* axesB[4];
    SInt32 a[4], b[4], parents[4];
    bool hasParent[4];
    for (int k = 0; k < 4; ++k) {
        if (!FindTwistPair(human, local, scratch, middle[k], end[k], pairs[k]) ||
            skeleton.m_Node[size_t(pairs[k].b)].m_ParentId != pairs[k].a)
            return false;
        axesA[k] = pairs[k].axesA;
        axesB[k] = pairs[k].axesB;
        a[k] = pairs[k].a;
        b[k] = pairs[k].b;
        hasParent[k] = pairs[k].parent >= 0 && pairs[k].parent < pairs[k].a;
        parents[k] = hasParent[k] ? pairs[k].parent : a[k];
    }
    const __m128 parentMask =
        _mm_castsi128_ps(_mm_set_epi32(-int(hasParent[3]), -int(hasParent[2]), -int(hasParent[1]), -int(hasParent[0])));
    const Quat4 la = muscle4::Transposed(local.m_X[size_t(a[0])].q, local.m_X[size_t(a[1])].q,
                                         local.m_X[size_t(a[2])].q, local.m_X[size_t(a[3])].q);
    const Quat4 lb = muscle4::Transposed(local.m_X[size_t(b[0])].q, local.m_X[size_t(b[1])].q,
                                         local.m_X[size_t(b[2])].q, local.m_X[size_t(b[3])].q);
    const Quat4 aboveA = UnderIdentity(la, parentMask);
    const Quat4 entryB = muscle4::Normalize(muscle4::Mul(aboveA, lb));
    const Quat4 preA = muscle4::Transposed(axesA[0]->m_PreQ, axesA[1]->m_PreQ, axesA[2]->m_PreQ, axesA[3]->m_PreQ);
    const Quat4 postA = muscle4::Transposed(axesA[0]->m_PostQ, axesA[1]->m_PostQ, axesA[2]->m_PostQ, axesA[3]->m_PostQ);
    const Quat4 preB = muscle4::Transposed(axesB[0]->m_PreQ, axesB[1]->m_PreQ, axesB[2]->m_PreQ, axesB[3]->m_PreQ);
    const Quat4 postB = muscle4::Transposed(axesB[0]->m_PostQ, axesB[1]->m_PostQ, axesB[2]->m_PostQ, axesB[3]->m_PostQ);
    // The end bone's twist in degrees, lane by lane as the one-pair form measures it.
    const Quat4 qb = muscle4::Normalize(muscle4::Mul(muscle4::Mul(muscle4::Conjugate(preB), lb), postB));
    alignas(16) float x[4], w[4];
    _mm_store_ps(x, qb.x);
    _mm_store_ps(w, qb.w);
    bool moves[4];
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        // x / w is the tangent of half the twist, and it is the same for q and -q. For a 20 degree
        // twist x is 0.1736 and w is 0.9848, so t is 0.1763 and 2 * atan(t) * 57.29578 gives 20. A
        // zero w is replaced by a tiny number, so a half turn reads as almost 180 instead of
        // dividing by zero.
        const float t = x[k] / (w[k] != 0 ? w[k] : 0.000001f);
        // Written as a negated comparison so that a NaN counts as moving, just as it gets past the
        // early return of the one-pair form.
        moves[k] = !(std::fabs(2 * std::atan(t)) * 57.29578f < toleranceDegrees);
        any = any || moves[k];
    }
    const Quat4 identity{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_set1_ps(1.0f)};
    StoreRotations(scratch, parents, identity, hasParent);
    if (!any) {
        // Even when nothing moves, scratch receives the entry rotations, since the one-pair form
        // also fills it before it tests the tolerance.
        StoreRotations(scratch, a, aboveA);
        StoreRotations(scratch, b, entryB);
        return true;
    }
    // pre * conj(post) is the rotation at which conj(pre) * q * post becomes the identity, that
    // is, the bone with no twist and no swing.
    const Quat4 restA = muscle4::Normalize(muscle4::Mul(preA, muscle4::Conjugate(postA)));
    const Quat4 restB = muscle4::Normalize(muscle4::Mul(preB, muscle4::Conjugate(postB)));
    const Quat4 restAboveA = UnderIdentity(restA, parentMask);
    const Quat4 restAboveB = muscle4::Normalize(muscle4::Mul(restAboveA, restB));
    // The turn that takes the end bone from its rest orientation to its present one. Applying it
    // to A's rest rotation gives A the whole turn, and aligning the axis afterwards removes the
    // swing, so that only the twist remains.
    const Quat4 d = muscle4::Mul(entryB, muscle4::Conjugate(restAboveB));
    const Quat4 turned = muscle4::Normalize(muscle4::Mul(d, restA));
    const Quat4 aligned = AlignRotationAxis(la, turned, postA);
    const Quat4 above = UnderIdentity(aligned, parentMask);
    const Quat4 child = muscle4::Normalize(muscle4::Mul(muscle4::Conjugate(above), entryB));
    bool stays[4];
    // The two filtered stores of A into scratch are exact complements: a lane gets either its
    // entry rotation or its new one. The local pose is written only for lanes that move.
    for (int k = 0; k < 4; ++k)
        stays[k] = !moves[k];
    StoreRotations(scratch, a, aboveA, stays);
    StoreRotations(scratch, a, above, moves);
    StoreRotations(scratch, b, entryB);
    StoreRotations(local, a, aligned, moves);
    StoreRotations(local, b, child, moves);
    return true;
}

}  // namespace twist4

// True when the twelve limb bones map to twelve different nodes: the four limbs' twists are then independent.
bool LimbsApart(const Human& human)
{
    static const int kLimbBones[12] = {kBoneLeftUpperArm,  kBoneLeftLowerArm,  kBoneLeftHand,      kBoneRightUpperArm,
                                       kBoneRightLowerArm, kBoneRightHand,     kBoneLeftUpperLeg,  kBoneLeftLowerLeg,
                                       kBoneLeftFoot,      kBoneRightUpperLeg, kBoneRightLowerLeg, kBoneRightFoot};
    SInt32 nodes[12];
    for (int i = 0; i < 12; ++i) {
        nodes[i] = human.m_HumanBoneIndex[size_t(kLimbBones[i])];
        // An unmapped limb bone rules out the side-by-side path, and the one-pair functions then
        // skip just the pairs that lack a node.
        if (nodes[i] < 0)
            return false;
        for (int j = 0; j < i; ++j) {
            if (nodes[j] == nodes[i])
                return false;
        }
    }
    return true;
}
#endif

}  // namespace

void DistributeTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    // Only x is used as the twist weight; the other components are there because ScaleBoneTwist
    // takes a float4.
    const float4 foreArm{human.m_ForeArmTwist, 0, 0, 0}, arm{human.m_ArmTwist, 0, 0, 0};
    const float4 leg{human.m_LegTwist, 0, 0, 0}, upperLeg{human.m_UpperLegTwist, 0, 0, 0};
    // Each limb's lower segment, then its upper one (which reads what the lower one wrote).
    const TwistStep lower[4] = {{kBoneLeftLowerArm, kBoneLeftHand, &foreArm},
                                {kBoneRightLowerArm, kBoneRightHand, &foreArm},
                                {kBoneLeftLowerLeg, kBoneLeftFoot, &leg},
                                {kBoneRightLowerLeg, kBoneRightFoot, &leg}};
    const TwistStep upper[4] = {{kBoneLeftUpperArm, kBoneLeftLowerArm, &arm},
                                {kBoneRightUpperArm, kBoneRightLowerArm, &arm},
                                {kBoneLeftUpperLeg, kBoneLeftLowerLeg, &upperLeg},
                                {kBoneRightUpperLeg, kBoneRightLowerLeg, &upperLeg}};
#if VEXIL_SIMD_SSE2
    // The four limbs share no node: all lower segments side by side, then all upper ones.
    if (!human.m_Skeleton.IsNull() && LimbsApart(human)) {
        // Lower segments come first because the upper step rewrites the local rotation of the
        // lower bone. A failed batch has written nothing, so its four pairs can be redone one at a
        // time, and the next batch still gets its own try.
        for (const TwistStep* steps : {lower, upper}) {
            if (!twist4::ScaleBoneTwists(human, local, scratch, steps)) {
                for (int k = 0; k < 4; ++k)
                    ScaleBoneTwist(human, local, scratch, steps[k].a, steps[k].b, *steps[k].weight);
            }
        }
        return;
    }
#endif
    // Also reached with a null skeleton, in which case FindTwistPair turns all the calls into
    // no-ops.
    for (int k = 0; k < 4; ++k) {
        ScaleBoneTwist(human, local, scratch, lower[k].a, lower[k].b, *lower[k].weight);
        ScaleBoneTwist(human, local, scratch, upper[k].a, upper[k].b, *upper[k].weight);
    }
}

void TransferLimbEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int middle, int end,
                          float toleranceDegrees)
{
    TwistPair pair;
    if (!FindTwistPair(human, local, scratch, middle, end, pair))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    TwistChainRotations(skeleton, pair, local, scratch);
    const float4 entryA = local.m_X[size_t(pair.a)].q;
    const float4 entryB = scratch.m_X[size_t(pair.b)].q;

    const float4 qb = math::Normalize(math::QuatMul(
        math::QuatMul(math::Conjugate(pair.axesB->m_PreQ), local.m_X[size_t(pair.b)].q), pair.axesB->m_PostQ));
    const float t = qb.x / (qb.w != 0 ? qb.w : 0.000001f);
    const float error = std::fabs(2 * std::atan(t)) * 57.29578f;
    if (error < toleranceDegrees)
        return;

    // A and B are put at rest in the local pose for a moment, to measure where B would then point;
    // nodes between them keep their current rotations. Both slots get their final values below, so
    // no return may be placed between here and the end.
    local.m_X[size_t(pair.a)].q =
        math::Normalize(math::QuatMul(pair.axesA->m_PreQ, math::Conjugate(pair.axesA->m_PostQ)));
    local.m_X[size_t(pair.b)].q =
        math::Normalize(math::QuatMul(pair.axesB->m_PreQ, math::Conjugate(pair.axesB->m_PostQ)));
    // The parent's slot in scratch still holds the identity from TwistChainRotations, so this
    // result can be compared directly with entryB.
    SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, pair.b, pair.a);
    const float4 d = math::QuatMul(entryB, math::Conjugate(scratch.m_X[size_t(pair.b)].q));
    local.m_X[size_t(pair.a)].q = math::Normalize(math::QuatMul(d, local.m_X[size_t(pair.a)].q));
    // Takes the swing out of A's new rotation by returning its bone axis to the entry direction,
    // which leaves the twist.
    AlignRotationAxis(skeleton, entryA, local.m_X[size_t(pair.a)].q, pair.a);
    KeepChildOrientation(skeleton, pair, local, scratch, entryB);
}

void TransferLimbEndTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch, const int middle[4],
                           const int end[4], float toleranceDegrees)
{
#if VEXIL_SIMD_SSE2
    // The batch either handles all four pairs or writes nothing, so falling through to the loop
    // never applies a transfer twice.
    if (!human.m_Skeleton.IsNull() && LimbsApart(human) &&
        twist4::TransferLimbEndTwists(human, local, scratch, middle, end, toleranceDegrees))
        return;
#endif
    for (int k = 0; k < 4; ++k)
        TransferLimbEndTwist(human, local, scratch, middle[k], end[k], toleranceDegrees);
}

}  // namespace kinetra
