// A human pose written to skeletons: muscles come back from the written rotations, the body's mass-centre frame
// lands on the pose's root, two humanoids of different proportions take the same rotations, missing bones pass
// their muscles on, and the feet goals move back along the foot.
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/HumanSkeleton.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleSpace.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kinetra;
using KinetraTest::Humanoid;

namespace {

HumanPose MusclePose()
{
    HumanPose pose;
    for (int k = 0; k < 52; ++k)
        pose.m_DoFArray[size_t(k)] = 0.6f * std::sin(1.7f * float(k) + 0.3f);
    pose.m_RootX.t = {1, 0.9f, 2, 0};
    pose.m_RootX.q = {0, 0.25881904f, 0, 0.9659258f};  // 30 degrees about y
    return pose;
}

void ExpectXNear(const xform& a, const xform& b, float tolerance)
{
    EXPECT_NEAR(a.t.x, b.t.x, tolerance);
    EXPECT_NEAR(a.t.y, b.t.y, tolerance);
    EXPECT_NEAR(a.t.z, b.t.z, tolerance);
    EXPECT_NEAR(std::fabs(math::Dot4(a.q, b.q)), 1, tolerance);
}

}  // namespace

TEST(KinetraHumanSkeleton, MusclesComeBackAndTheBodyLandsOnTheRoot)
{
    Humanoid humanoid;
    const HumanPose pose = MusclePose();
    HumanPose work;
    HumanPoseToSkeletonPose(*humanoid.human, pose, nullptr, xform(), work, *humanoid.local, *humanoid.global);
    for (int bone = 1; bone < kHumanBoneNameCount; ++bone) {
        const SInt32 node = humanoid.Node(bone);
        if (node < 0)
            continue;
        const float4 m = RotationToMuscles(*humanoid.skeleton, *humanoid.local, node);
        const float lanes[3] = {m.x, m.y, m.z};
        for (int axis = 0; axis < 3; ++axis) {
            const SInt32 muscle = HumanBoneMuscle(bone, axis);
            // The polynomial tangent there, the standard arctangent back.
            EXPECT_NEAR(lanes[axis], muscle >= 0 ? pose.m_DoFArray[size_t(muscle)] : 0.0f, 5e-4f)
                << HumanBoneName(bone) << " axis " << axis;
        }
    }
    // The skeleton's root node carries the placed root, and the posed body's frame is that root.
    ExpectXNear(humanoid.local->m_X[0], pose.m_RootX, 1e-6f);
    SkeletonPoseComputeGlobal(*humanoid.skeleton, *humanoid.local, *humanoid.global);
    ExpectXNear(ComputeBodyX(*humanoid.human, *humanoid.global), pose.m_RootX, 1e-4f);

    // Placed by a transform and with a scaled human, the root scales and moves with it.
    xform placement;
    placement.t = {0, 0, -3, 0};
    humanoid.human->m_Scale = 2;
    HumanPoseToSkeletonPose(*humanoid.human, pose, nullptr, placement, work, *humanoid.local, *humanoid.global);
    EXPECT_NEAR(work.m_RootX.t.x, 2, 1e-6f);
    EXPECT_NEAR(work.m_RootX.t.z, 1, 1e-6f);
}

// The same muscles on a humanoid half as large again: the same local rotations, the body on the same root.
TEST(KinetraHumanSkeleton, AnotherHumanoidTakesTheSameMuscles)
{
    Humanoid small, large(1.5f);
    const HumanPose pose = MusclePose();
    HumanPose work;
    HumanPoseToSkeletonPose(*small.human, pose, nullptr, xform(), work, *small.local, *small.global);
    HumanPoseToSkeletonPose(*large.human, pose, nullptr, xform(), work, *large.local, *large.global);
    for (int bone = 1; bone < kHumanBoneNameCount; ++bone) {
        const SInt32 node = small.Node(bone);
        if (node < 0 || bone == kBoneHips)
            continue;
        EXPECT_NEAR(std::fabs(math::Dot4(small.local->m_X[size_t(node)].q, large.local->m_X[size_t(node)].q)), 1, 1e-6f)
            << HumanBoneName(bone);
    }
    SkeletonPoseComputeGlobal(*large.skeleton, *large.local, *large.global);
    ExpectXNear(ComputeBodyX(*large.human, *large.global), pose.m_RootX, 1e-4f);
    // A second pose gives its muscles; the hips stay where the first pose's placed them.
    HumanPose second;
    HumanPoseToSkeletonPose(*small.human, pose, &second, xform(), work, *small.local, *small.global);
    EXPECT_NEAR(small.local->m_X[size_t(small.Node(kBoneHead))].q.w, 1, 1e-6f);
}

TEST(KinetraHumanSkeleton, WithoutANeckTheHeadTakesItsMuscles)
{
    Humanoid humanoid(1, /*withNeck*/ false);
    const HumanPose pose = MusclePose();
    HumanPose work;
    HumanPoseToSkeletonPose(*humanoid.human, pose, nullptr, xform(), work, *humanoid.local, *humanoid.global);
    const float4 m = RotationToMuscles(*humanoid.skeleton, *humanoid.local, humanoid.Node(kBoneHead));
    EXPECT_NEAR(m.x, pose.m_DoFArray[11] + pose.m_DoFArray[8], 5e-4f);
    EXPECT_NEAR(m.y, pose.m_DoFArray[10] + pose.m_DoFArray[7], 5e-4f);
    EXPECT_NEAR(m.z, pose.m_DoFArray[9] + pose.m_DoFArray[6], 5e-4f);
    EXPECT_EQ(work.m_DoFArray[6], 0);
    // The unmapped neck node keeps its default rotation.
    EXPECT_EQ(humanoid.local->m_X[10].q.w, 1);
}

TEST(KinetraHumanSkeleton, FeetGoalsMoveBackAlongTheFootHandsDoNot)
{
    Humanoid humanoid;
    HumanPose pose;
    for (int g = 0; g < 4; ++g) {
        pose.m_GoalArray[size_t(g)].m_X.t = {1, 2, 3, 0};
        pose.m_GoalArray[size_t(g)].m_X.s = {2, 1, 1, 1};
    }
    pose.m_GoalArray[1].m_X.q = {0, 0.70710677f, 0, 0.70710677f};  // its x axis turned to -z
    HumanPose work;
    HumanPoseToSkeletonPose(*humanoid.human, pose, nullptr, xform(), work, *humanoid.local, *humanoid.global);
    EXPECT_NEAR(work.m_GoalArray[0].m_X.t.x, 1 - 2 * 0.1f, 1e-6f);
    EXPECT_NEAR(work.m_GoalArray[1].m_X.t.x, 1, 1e-6f);
    EXPECT_NEAR(work.m_GoalArray[1].m_X.t.z, 3 + 2 * 0.1f, 1e-6f);
    EXPECT_EQ(work.m_GoalArray[2].m_X.t.x, 1);
    EXPECT_EQ(work.m_GoalArray[3].m_X.t.z, 3);

    EXPECT_EQ(GoalAxisRotation(0).y, -0.5f);
    EXPECT_NEAR(GoalAxisRotation(3).w, 0.707107f, 1e-7f);
    SkeletonPoseComputeGlobal(*humanoid.skeleton, *humanoid.local, *humanoid.global);
    const float4 knee = GoalMiddleBonePosition(*humanoid.human, *humanoid.global, 0);
    EXPECT_EQ(knee.x, humanoid.global->m_X[size_t(humanoid.Node(kBoneLeftLowerLeg))].t.x);
}

// Bad indices in a human map (past the skeleton) read as unmapped bones: nothing is written out of bounds.
TEST(KinetraHumanSkeleton, MapEntriesPastTheSkeletonAreUnmapped)
{
    Humanoid humanoid;
    humanoid.human->m_HumanBoneIndex[kBoneHead] = 500;
    humanoid.human->m_HumanBoneIndex[kBoneChest] = -7;
    EXPECT_EQ(HumanBoneNode(*humanoid.human, kBoneHead), -1);
    HumanPose work;
    HumanPoseToSkeletonPose(*humanoid.human, MusclePose(), nullptr, xform(), work, *humanoid.local, *humanoid.global);
    EXPECT_TRUE(std::isfinite(humanoid.local->m_X[1].t.y));
    EXPECT_EQ(HumanBoneMuscle(kBoneHips, 0), -1);
    EXPECT_EQ(HumanBoneMuscle(99, 0), -1);
}

// A human with hands: each finger bone takes its muscles (the proximal one spread and first stretch, the others
// their own stretch), the left hand's from the left hand pose only.
TEST(KinetraHumanSkeleton, FingersTakeTheirHandsMuscles)
{
    Humanoid humanoid(1, true, /*full*/ true);
    ASSERT_EQ(humanoid.skeleton->m_NodeCount, 55u);
    HumanPose pose;
    for (int k = 0; k < 20; ++k)
        pose.m_LeftHandPose.m_DoFArray[size_t(k)] = 0.05f * float(k + 1);
    HumanPose work;
    HumanPoseToSkeletonPose(*humanoid.human, pose, nullptr, xform(), work, *humanoid.local, *humanoid.global);
    const Hand& left = *humanoid.human->m_LeftHand;
    for (int finger = 0; finger < 5; ++finger) {
        const float* m = &pose.m_LeftHandPose.m_DoFArray[size_t(4 * finger)];
        const float4 proximal =
            RotationToMuscles(*humanoid.skeleton, *humanoid.local, left.m_HandBoneIndex[size_t(3 * finger)]);
        EXPECT_NEAR(proximal.y, m[1], 5e-4f) << finger;
        EXPECT_NEAR(proximal.z, m[0], 5e-4f) << finger;
        EXPECT_NEAR(proximal.x, 0, 5e-4f) << finger;
        const float4 distal =
            RotationToMuscles(*humanoid.skeleton, *humanoid.local, left.m_HandBoneIndex[size_t(3 * finger + 2)]);
        EXPECT_NEAR(distal.z, m[3], 5e-4f) << finger;
        EXPECT_NEAR(distal.y, 0, 5e-4f) << finger;
    }
    const SInt32 rightThumb = humanoid.human->m_RightHand->m_HandBoneIndex[0];
    EXPECT_NEAR(humanoid.local->m_X[size_t(rightThumb)].q.w, 1, 1e-6f);
}

// Every bone and finger bone takes, bit for bit, the rotation its own muscles give it one node at a time, whatever
// order the pass writes them in; a human mapping the left foot onto the spine's node gives that node the spine's
// muscles, the later bone's.
TEST(KinetraHumanSkeleton, EachBoneTakesItsOwnMusclesBits)
{
    for (bool footOnSpine : {false, true}) {
        SCOPED_TRACE(footOnSpine);
        Humanoid humanoid(1, true, /*full*/ true);
        if (footOnSpine)
            humanoid.human->m_HumanBoneIndex[size_t(kBoneLeftFoot)] = humanoid.Node(kBoneSpine);
        HumanPose pose = MusclePose();
        for (int k = 0; k < 20; ++k) {
            pose.m_LeftHandPose.m_DoFArray[size_t(k)] = 0.04f * float(k + 1);
            pose.m_RightHandPose.m_DoFArray[size_t(k)] = -0.03f * float(k + 2);
        }
        SkeletonPose* alone = CreateSkeletonPose(*humanoid.skeleton, humanoid.blobs);
        SkeletonPoseCopy(*humanoid.human->m_SkeletonPose, *alone);
        SkeletonPoseCopy(*humanoid.human->m_SkeletonPose, *humanoid.local);
        HumanPoseApplyMuscles(*humanoid.human, pose, *humanoid.local);
        for (int bone = 1; bone < kHumanBoneNameCount; ++bone) {
            float lanes[3];
            for (int axis = 0; axis < 3; ++axis) {
                const SInt32 muscle = HumanBoneMuscle(bone, axis);
                lanes[axis] = muscle >= 0 ? pose.m_DoFArray[size_t(muscle)] : 0.0f;
            }
            const float4 m{lanes[0], lanes[1], lanes[2], 0};
            MusclesToRotation(*humanoid.skeleton, *alone, &m, humanoid.Node(bone));
        }
        for (int side = 0; side < 2; ++side) {
            const Hand& hand = side == 0 ? *humanoid.human->m_LeftHand : *humanoid.human->m_RightHand;
            const HandPose& handPose = side == 0 ? pose.m_LeftHandPose : pose.m_RightHandPose;
            for (int i = 0; i < 15; ++i) {
                const float* m = &handPose.m_DoFArray[size_t(4 * (i / 3))];
                const float4 muscles = i % 3 == 0 ? float4{0, m[1], m[0], 0} : float4{0, 0, m[i % 3 + 1], 0};
                MusclesToRotation(*humanoid.skeleton, *alone, &muscles, hand.m_HandBoneIndex[size_t(i)]);
            }
        }
        for (UInt32 i = 0; i < humanoid.skeleton->m_NodeCount; ++i)
            EXPECT_EQ(std::memcmp(&humanoid.local->m_X[i].q, &alone->m_X[i].q, sizeof(float4)), 0) << "node " << i;
        const float4 spine = RotationToMuscles(*humanoid.skeleton, *humanoid.local, humanoid.Node(kBoneSpine));
        EXPECT_NEAR(spine.z, pose.m_DoFArray[size_t(HumanBoneMuscle(kBoneSpine, 2))], 5e-4f);
    }
}
