// Twist along a limb: a lower arm's twist shared with its hand by the avatar's setting, and a hand's twist moved
// into the lower arm past the tolerance, the hand keeping its orientation either way.
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleSpace.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"
#include "Runtime/Kinetra/Twist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kinetra;

namespace {

float4 TwistAboutX(float degrees)
{
    const float half = degrees * 0.017453292f / 2;
    return {std::sin(half), 0, 0, std::cos(half)};
}

// root 0 -> left lower arm 1 -> left hand 2 along x, both with axes whose muscles are angles in radians.
struct Forearm {
    memory::ChainedAllocator blobs{8192};
    Human* human = nullptr;
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* scratch = nullptr;

    Forearm()
    {
        human = blobs.Construct<Human>();
        skeleton = CreateSkeleton(3, 2, blobs);
        for (SInt32 i = 1; i < 3; ++i) {
            skeleton->m_Node[size_t(i)].m_ParentId = i - 1;
            skeleton->m_Node[size_t(i)].m_AxesId = i - 1;
            Axes& axes = skeleton->m_AxesArray[size_t(i - 1)];
            axes.m_Type = 1;
            axes.m_Limit.m_Min = {-1, -1, -1, 0};
            axes.m_Limit.m_Max = {1, 1, 1, 0};
        }
        human->m_Skeleton = skeleton;
        for (size_t b = 0; b < kHumanBoneCount; ++b)
            human->m_HumanBoneIndex[b] = -1;
        human->m_HumanBoneIndex[kBoneLeftLowerArm] = 1;
        human->m_HumanBoneIndex[kBoneLeftHand] = 2;
        local = CreateSkeletonPose(*skeleton, blobs);
        scratch = CreateSkeletonPose(*skeleton, blobs);
        local->m_X[1].t = {0, 1, 0, 0};
        local->m_X[2].t = {1, 0, 0, 0};
    }
    // The rotation of a node relative to the root.
    float4 Global(int node) const
    {
        float4 q{0, 0, 0, 1};
        for (int i = 1; i <= node; ++i)
            q = math::QuatMul(q, local->m_X[size_t(i)].q);
        return q;
    }
};

void ExpectSameRotation(const float4& a, const float4& b, float tolerance)
{
    EXPECT_NEAR(std::fabs(math::Dot4(a, b)), 1, tolerance) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

float TwistDegrees(const float4& q) { return 2 * std::atan2(q.x, q.w) * 57.29578f; }

}  // namespace

TEST(KinetraTwist, TheForearmSettingHalvesTheTwistAndTheHandKeepsItsOrientation)
{
    Forearm arm;
    arm.local->m_X[1].q = TwistAboutX(40);
    arm.local->m_X[2].q = math::Normalize({0, 0.1f, 0.2f, 1});
    const float4 hand = arm.Global(2);
    DistributeTwists(*arm.human, *arm.local, *arm.scratch);  // m_ForeArmTwist 0.5
    EXPECT_NEAR(TwistDegrees(arm.local->m_X[1].q), 20, 0.05f);
    ExpectSameRotation(arm.Global(2), hand, 1e-6f);

    // A weight of 1 keeps both bones.
    Forearm kept;
    kept.local->m_X[1].q = TwistAboutX(30);
    kept.local->m_X[2].q = math::Normalize({0.1f, 0.1f, 0, 1});
    const float4 lower = kept.local->m_X[1].q, end = kept.local->m_X[2].q;
    ScaleBoneTwist(*kept.human, *kept.local, *kept.scratch, kBoneLeftLowerArm, kBoneLeftHand, {1, 0, 0, 0});
    ExpectSameRotation(kept.local->m_X[1].q, lower, 1e-6f);
    ExpectSameRotation(kept.local->m_X[2].q, end, 1e-6f);
}

TEST(KinetraTwist, AHandsTwistMovesIntoTheLowerArmPastTheTolerance)
{
    Forearm below;
    below.local->m_X[2].q = TwistAboutX(0.04f);
    const float4 entry = below.local->m_X[2].q;
    TransferLimbEndTwist(*below.human, *below.local, *below.scratch, kBoneLeftLowerArm, kBoneLeftHand, 0.05f);
    EXPECT_EQ(below.local->m_X[2].q.x, entry.x) << "under the tolerance: nothing changes";
    EXPECT_EQ(below.local->m_X[1].q.w, 1);

    for (float degrees : {0.06f, 35.0f}) {
        SCOPED_TRACE(degrees);
        Forearm arm;
        arm.local->m_X[2].q = TwistAboutX(degrees);
        const float4 hand = arm.Global(2);
        TransferLimbEndTwist(*arm.human, *arm.local, *arm.scratch, kBoneLeftLowerArm, kBoneLeftHand, 0.05f);
        EXPECT_NEAR(TwistDegrees(arm.local->m_X[1].q), degrees, 0.01f) << "the lower arm carries it";
        EXPECT_NEAR(TwistDegrees(arm.local->m_X[2].q), 0, 0.01f);
        ExpectSameRotation(arm.Global(2), hand, 1e-6f);
    }

    // A pair without axes or nodes is skipped.
    Forearm bare;
    bare.skeleton->m_Node[1].m_AxesId = -1;
    bare.local->m_X[2].q = TwistAboutX(20);
    TransferLimbEndTwist(*bare.human, *bare.local, *bare.scratch, kBoneLeftLowerArm, kBoneLeftHand, 0.05f);
    EXPECT_EQ(bare.local->m_X[1].q.w, 1);
    ScaleBoneTwist(*bare.human, *bare.local, *bare.scratch, kBoneRightLowerArm, kBoneRightHand, {0, 0, 0, 0});
}

// The whole body's twists, four limbs side by side, give the bits of one segment at a time in each limb's order
// (lower segment first): with mixed axes types and signs, and with a limb whose axes the side-by-side form does not
// take (type 3), which sends those four segments back to one at a time.
TEST(KinetraTwist, TheBodysTwistsGiveTheBitsOfOneSegmentAtATime)
{
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        KinetraTest::Humanoid body(1, true, true), single(1, true, true);
        for (KinetraTest::Humanoid* h : {&body, &single}) {
            if (variant >= 1) {
                h->skeleton->m_AxesArray[size_t(h->Node(kBoneRightLowerArm) - 1)].m_Type = 2;
                h->skeleton->m_AxesArray[size_t(h->Node(kBoneLeftUpperLeg) - 1)].m_Type = 0;
                h->skeleton->m_AxesArray[size_t(h->Node(kBoneLeftLowerArm) - 1)].m_Sgn = {-1, 1, -1, 1};
            }
            if (variant == 2)
                h->skeleton->m_AxesArray[size_t(h->Node(kBoneRightLowerLeg) - 1)].m_Type = 3;
            h->human->m_ForeArmTwist = 0.5f;
            h->human->m_ArmTwist = 0.3f;
            h->human->m_LegTwist = 0.7f;
            h->human->m_UpperLegTwist = 0.2f;
            for (UInt32 i = 0; i < h->skeleton->m_NodeCount; ++i)
                h->local->m_X[i].q = math::Normalize(
                    {0.3f * std::sin(float(i)), 0.2f * std::cos(float(3 * i)), 0.25f * std::sin(float(5 * i + 1)), 1});
        }
        SkeletonPose* bodyScratch = CreateSkeletonPose(*body.skeleton, body.blobs);
        SkeletonPose* singleScratch = CreateSkeletonPose(*single.skeleton, single.blobs);
        DistributeTwists(*body.human, *body.local, *bodyScratch);
        const Human& human = *single.human;
        const int limbs[4][3] = {{kBoneLeftUpperArm, kBoneLeftLowerArm, kBoneLeftHand},
                                 {kBoneRightUpperArm, kBoneRightLowerArm, kBoneRightHand},
                                 {kBoneLeftUpperLeg, kBoneLeftLowerLeg, kBoneLeftFoot},
                                 {kBoneRightUpperLeg, kBoneRightLowerLeg, kBoneRightFoot}};
        const float weights[4][2] = {{human.m_ArmTwist, human.m_ForeArmTwist},
                                     {human.m_ArmTwist, human.m_ForeArmTwist},
                                     {human.m_UpperLegTwist, human.m_LegTwist},
                                     {human.m_UpperLegTwist, human.m_LegTwist}};
        for (int limb = 0; limb < 4; ++limb) {
            ScaleBoneTwist(human, *single.local, *singleScratch, limbs[limb][1], limbs[limb][2],
                           {weights[limb][1], 0, 0, 0});
            ScaleBoneTwist(human, *single.local, *singleScratch, limbs[limb][0], limbs[limb][1],
                           {weights[limb][0], 0, 0, 0});
        }
        for (UInt32 i = 0; i < body.skeleton->m_NodeCount; ++i) {
            EXPECT_EQ(std::memcmp(&body.local->m_X[i].q, &single.local->m_X[i].q, sizeof(float4)), 0) << "node " << i;
            EXPECT_EQ(std::memcmp(&bodyScratch->m_X[i].q, &singleScratch->m_X[i].q, sizeof(float4)), 0)
                << "scratch node " << i;
        }
        // The twists did something: the lower arm's twist is scaled.
        EXPECT_NE(body.local->m_X[size_t(body.Node(kBoneLeftLowerArm))].q.x,
                  math::Normalize({0.3f * std::sin(float(body.Node(kBoneLeftLowerArm))), 0, 0, 1}).x);
    }
}

// The four limb ends' twist transfers side by side give the bits of one limb at a time: two ends past the
// tolerance, one under it, one without a twist at all.
TEST(KinetraTwist, FourLimbEndsMoveTheirTwistsWithTheOneLimbBits)
{
    KinetraTest::Humanoid body(1, true, true), single(1, true, true);
    const int middle[4] = {kBoneLeftLowerLeg, kBoneRightLowerLeg, kBoneLeftLowerArm, kBoneRightLowerArm};
    const int end[4] = {kBoneLeftFoot, kBoneRightFoot, kBoneLeftHand, kBoneRightHand};
    const float twists[4] = {35, 0.01f, 0, -50};
    for (KinetraTest::Humanoid* h : {&body, &single}) {
        for (UInt32 i = 0; i < h->skeleton->m_NodeCount; ++i)
            h->local->m_X[i].q = math::Normalize({0.2f * std::sin(float(2 * i)), 0.3f * std::cos(float(i)), 0.1f, 1});
        // Each end's twist in its own axes frame is the given angle.
        for (int k = 0; k < 4; ++k) {
            const SInt32 node = h->Node(end[k]);
            const Axes& axes = h->skeleton->m_AxesArray[size_t(h->skeleton->m_Node[size_t(node)].m_AxesId)];
            h->local->m_X[size_t(node)].q =
                math::QuatMul(math::QuatMul(axes.m_PreQ, TwistAboutX(twists[k])), math::Conjugate(axes.m_PostQ));
        }
    }
    SkeletonPose* bodyScratch = CreateSkeletonPose(*body.skeleton, body.blobs);
    SkeletonPose* singleScratch = CreateSkeletonPose(*single.skeleton, single.blobs);
    TransferLimbEndTwists(*body.human, *body.local, *bodyScratch, middle, end, 0.05f);
    for (int k = 0; k < 4; ++k)
        TransferLimbEndTwist(*single.human, *single.local, *singleScratch, middle[k], end[k], 0.05f);
    for (UInt32 i = 0; i < body.skeleton->m_NodeCount; ++i) {
        EXPECT_EQ(std::memcmp(&body.local->m_X[i].q, &single.local->m_X[i].q, sizeof(float4)), 0) << "node " << i;
        EXPECT_EQ(std::memcmp(&bodyScratch->m_X[i].q, &singleScratch->m_X[i].q, sizeof(float4)), 0)
            << "scratch node " << i;
    }
}

// The four limbs' two-bone solves side by side give the bits of one limb at a time: a reachable target at full
// weight, one beyond reach at half weight, one at the upper bone itself (nothing to aim at) and one at weight 0.
// A middle bone whose axes the side-by-side form does not take (type 3) leaves both poses as they were.
TEST(KinetraLimbs, FourTwoBoneSolvesGiveTheOneLimbBits)
{
    const int limbs[4][3] = {{kBoneLeftUpperLeg, kBoneLeftLowerLeg, kBoneLeftFoot},
                             {kBoneRightUpperLeg, kBoneRightLowerLeg, kBoneRightFoot},
                             {kBoneLeftUpperArm, kBoneLeftLowerArm, kBoneLeftHand},
                             {kBoneRightUpperArm, kBoneRightLowerArm, kBoneRightHand}};
    const float weights[4] = {1, 0.5f, 1, 0};
    for (bool typeThree : {false, true}) {
        SCOPED_TRACE(typeThree);
        KinetraTest::Humanoid body(1.1f, true, true), single(1.1f, true, true);
        SInt32 upper[4], middle[4], end[4];
        float4 targets[4];
        for (KinetraTest::Humanoid* h : {&body, &single}) {
            SkeletonPoseCopy(*h->human->m_SkeletonPose, *h->local);
            for (UInt32 i = 1; i < h->skeleton->m_NodeCount; ++i)
                h->local->m_X[i].q =
                    math::Normalize({0.2f * std::sin(float(3 * i)), 0.25f * std::cos(float(i)), 0.15f, 1});
            if (typeThree)
                h->skeleton->m_AxesArray[size_t(h->skeleton->m_Node[size_t(h->Node(kBoneRightLowerArm))].m_AxesId)]
                    .m_Type = 3;
            SkeletonPoseComputeGlobal(*h->skeleton, *h->local, *h->global);
        }
        for (int k = 0; k < 4; ++k) {
            upper[k] = body.Node(limbs[k][0]);
            middle[k] = body.Node(limbs[k][1]);
            end[k] = body.Node(limbs[k][2]);
        }
        const float4 pu0 = body.global->m_X[size_t(upper[0])].t, pu1 = body.global->m_X[size_t(upper[1])].t;
        targets[0] = math::Add(pu0, {0.1f, -0.5f, 0.2f, 0});
        targets[1] = math::Add(pu1, {0, -5, 0, 0});
        targets[2] = body.global->m_X[size_t(upper[2])].t;
        targets[3] = {0.5f, 1, 0.5f, 0};
        const float4* const targetOf[4] = {&targets[0], &targets[1], &targets[2], &targets[3]};
        const bool solved =
            LimbSolveTwoBones(*body.skeleton, upper, middle, end, targetOf, *body.local, *body.global, weights);
        // Without vector lanes the side-by-side form refuses every call and its callers solve one limb at a time.
        EXPECT_EQ(solved, VEXIL_SIMD_SSE2 && !typeThree);
        if (solved) {
            for (int k = 0; k < 4; ++k)
                LimbSolveTwoBone(*single.skeleton, upper[k], middle[k], end[k], &targets[k], *single.local,
                                 *single.global, {weights[k], 0, 0, 0});
        }
        for (UInt32 i = 0; i < body.skeleton->m_NodeCount; ++i) {
            EXPECT_EQ(std::memcmp(&body.local->m_X[i], &single.local->m_X[i], sizeof(xform)), 0) << "node " << i;
            EXPECT_EQ(std::memcmp(&body.global->m_X[i], &single.global->m_X[i], sizeof(xform)), 0)
                << "global node " << i;
        }
        // The solves did something: the reachable foot is on its target (the globals below the turned upper
        // bones are left to the caller to refresh).
        if (solved) {
            SkeletonPoseComputeGlobal(*body.skeleton, *body.local, *single.global);
            const float4 foot = single.global->m_X[size_t(end[0])].t;
            EXPECT_NEAR(math::Length3(math::Sub(foot, targets[0])), 0, 1e-3f);
        }
    }
}

// The four limbs' hints side by side give the bits of one limb at a time, and turn the same limbs: a bent limb at
// full and at half weight, one at weight 0 and one too straight to turn (its rotations left at the identity).
TEST(KinetraLimbs, FourHintsGiveTheOneLimbBits)
{
    const int limbs[4][3] = {{kBoneLeftUpperLeg, kBoneLeftLowerLeg, kBoneLeftFoot},
                             {kBoneRightUpperLeg, kBoneRightLowerLeg, kBoneRightFoot},
                             {kBoneLeftUpperArm, kBoneLeftLowerArm, kBoneLeftHand},
                             {kBoneRightUpperArm, kBoneRightLowerArm, kBoneRightHand}};
    const float weights[4] = {1, 0.5f, 0, 1};
    KinetraTest::Humanoid body(1.1f, true, true), single(1.1f, true, true);
    SInt32 upper[4], middle[4], end[4];
    for (int k = 0; k < 4; ++k) {
        upper[k] = body.Node(limbs[k][0]);
        middle[k] = body.Node(limbs[k][1]);
        end[k] = body.Node(limbs[k][2]);
    }
    for (KinetraTest::Humanoid* h : {&body, &single}) {
        SkeletonPoseCopy(*h->human->m_SkeletonPose, *h->local);
        for (UInt32 i = 1; i < h->skeleton->m_NodeCount; ++i) {
            if (SInt32(i) != upper[3] && SInt32(i) != middle[3] && SInt32(i) != end[3])
                h->local->m_X[i].q =
                    math::Normalize({0.2f * std::sin(float(3 * i)), 0.25f * std::cos(float(i)), 0.15f, 1});
        }
        SkeletonPoseComputeGlobal(*h->skeleton, *h->local, *h->global);
    }
    float4 hints[4];
    const float4* hintOf[4];
    for (int k = 0; k < 4; ++k) {
        hints[k] = math::Add(body.global->m_X[size_t(middle[k])].t, {0.3f, 0.1f, k % 2 == 0 ? 0.4f : -0.4f, 0});
        hintOf[k] = &hints[k];
    }
    bool applied[4];
    const bool sideBySide =
        LimbApplyHints(*body.skeleton, upper, middle, end, hintOf, *body.local, *body.global, weights, 0.05f, applied);
    // Without vector lanes the side-by-side form refuses every call and its callers take one limb at a time.
    ASSERT_EQ(sideBySide, bool(VEXIL_SIMD_SSE2));
    if (!sideBySide)
        return;
    const bool expected[4] = {true, true, false, false};
    for (int k = 0; k < 4; ++k) {
        const bool alone = weights[k] > 0 && LimbApplyHint(*single.skeleton, upper[k], middle[k], end[k], &hints[k],
                                                           *single.local, *single.global, weights[k], 0.05f);
        EXPECT_EQ(applied[k], alone) << "limb " << k;
        EXPECT_EQ(applied[k], expected[k]) << "limb " << k;
    }
    for (UInt32 i = 0; i < body.skeleton->m_NodeCount; ++i) {
        EXPECT_EQ(std::memcmp(&body.local->m_X[i], &single.local->m_X[i], sizeof(xform)), 0) << "node " << i;
        EXPECT_EQ(std::memcmp(&body.global->m_X[i], &single.global->m_X[i], sizeof(xform)), 0) << "global node " << i;
    }
}
