#include "Runtime/Kinetra/Twist.h"

#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleSpace.h"

#include <cmath>

namespace kinetra {

namespace {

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
    if (pair.a < 0 || pair.b <= pair.a || UInt32(pair.b) >= count || local.m_X.m_Count < count ||
        scratch.m_X.m_Count < count)
        return false;
    const SInt32 axesA = skeleton->m_Node[size_t(pair.a)].m_AxesId, axesB = skeleton->m_Node[size_t(pair.b)].m_AxesId;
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
    if (pair.parent >= 0 && pair.parent < pair.a)
        scratch.m_X[size_t(pair.parent)].q = {0, 0, 0, 1};
    SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, pair.b, pair.a);
}

// B's local rotation such that its rotation relative to A's parent is entryB again (the chain above B only:
// B's own is entryB).
void KeepChildOrientation(const Skeleton& skeleton, const TwistPair& pair, SkeletonPose& local, SkeletonPose& scratch,
                          const float4& entryB)
{
    const SInt32 above = skeleton.m_Node[size_t(pair.b)].m_ParentId;
    if (above >= 0 && above < pair.b)
        SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, above, pair.a);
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
    const float4 entryA = local.m_X[size_t(pair.a)].q;
    const float4 entryB = scratch.m_X[size_t(pair.b)].q;
    float4 muscles = RotationToMuscles(skeleton, local, pair.a);
    muscles.x *= weight.x;
    MusclesToRotation(skeleton, local, &muscles, pair.a);
    AlignRotationAxis(skeleton, entryA, local.m_X[size_t(pair.a)].q, pair.a);
    KeepChildOrientation(skeleton, pair, local, scratch, entryB);
}

void DistributeTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    const float4 foreArm{human.m_ForeArmTwist, 0, 0, 0}, arm{human.m_ArmTwist, 0, 0, 0};
    const float4 leg{human.m_LegTwist, 0, 0, 0}, upperLeg{human.m_UpperLegTwist, 0, 0, 0};
    ScaleBoneTwist(human, local, scratch, kBoneLeftLowerArm, kBoneLeftHand, foreArm);
    ScaleBoneTwist(human, local, scratch, kBoneLeftUpperArm, kBoneLeftLowerArm, arm);
    ScaleBoneTwist(human, local, scratch, kBoneRightLowerArm, kBoneRightHand, foreArm);
    ScaleBoneTwist(human, local, scratch, kBoneRightUpperArm, kBoneRightLowerArm, arm);
    ScaleBoneTwist(human, local, scratch, kBoneLeftLowerLeg, kBoneLeftFoot, leg);
    ScaleBoneTwist(human, local, scratch, kBoneLeftUpperLeg, kBoneLeftLowerLeg, upperLeg);
    ScaleBoneTwist(human, local, scratch, kBoneRightLowerLeg, kBoneRightFoot, leg);
    ScaleBoneTwist(human, local, scratch, kBoneRightUpperLeg, kBoneRightLowerLeg, upperLeg);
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

    local.m_X[size_t(pair.a)].q =
        math::Normalize(math::QuatMul(pair.axesA->m_PreQ, math::Conjugate(pair.axesA->m_PostQ)));
    local.m_X[size_t(pair.b)].q =
        math::Normalize(math::QuatMul(pair.axesB->m_PreQ, math::Conjugate(pair.axesB->m_PostQ)));
    SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, pair.b, pair.a);
    const float4 d = math::QuatMul(entryB, math::Conjugate(scratch.m_X[size_t(pair.b)].q));
    local.m_X[size_t(pair.a)].q = math::Normalize(math::QuatMul(d, local.m_X[size_t(pair.a)].q));
    AlignRotationAxis(skeleton, entryA, local.m_X[size_t(pair.a)].q, pair.a);
    KeepChildOrientation(skeleton, pair, local, scratch, entryB);
}

}  // namespace kinetra
