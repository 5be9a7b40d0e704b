// A generic avatar made human: zero muscles give its default pose, a twist muscle turns a bone about its own
// length, the human is valid, and descriptions missing a required bone or naming a node twice are refused.
#include "Runtime/Kinetra/HumanBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanSkeleton.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kinetra;

namespace {

// The test humanoid's tree as a generic avatar, its default rotations turned so that none is the identity.
struct GenericHumanoid {
    KinetraTest::Humanoid shape;
    AvatarConstant* avatar = nullptr;
    SInt32 bones[kHumanBoneNameCount];

    GenericHumanoid()
    {
        avatar = shape.blobs.Construct<AvatarConstant>();
        avatar->m_AvatarSkeleton = shape.skeleton;
        SkeletonPose* pose = shape.human->m_SkeletonPose.Get();
        for (UInt32 i = 1; i < shape.skeleton->m_NodeCount; ++i)
            pose->m_X[i].q = math::Normalize({0.05f * float(i % 3), 0.1f, -0.03f * float(i % 5), 1});
        avatar->m_AvatarSkeletonPose = pose;
        avatar->m_DefaultPose = pose;
        for (int bone = 0; bone < kHumanBoneNameCount; ++bone)
            bones[bone] = shape.human->m_HumanBoneIndex[size_t(bone)];
    }
};

}  // namespace

TEST(KinetraHumanBuilder, ZeroMusclesGiveTheDefaultPoseAndTwistTurnsAboutTheBone)
{
    GenericHumanoid generic;
    std::string error;
    ASSERT_TRUE(MakeAvatarHuman(*generic.avatar, generic.bones, nullptr, nullptr, generic.shape.blobs, &error))
        << error;
    std::string field;
    EXPECT_EQ(ValidateAvatarConstant(*generic.avatar, &field), kAvatarValid) << field;
    EXPECT_TRUE(IsHumanAvatar(*generic.avatar));
    const Human& human = *generic.avatar->m_Human;
    SkeletonPose* local = CreateSkeletonPose(*human.m_Skeleton, generic.shape.blobs);
    SkeletonPose* global = CreateSkeletonPose(*human.m_Skeleton, generic.shape.blobs);
    HumanPose pose, work;
    HumanPoseToSkeletonPose(human, pose, nullptr, xform(), work, *local, *global);
    const SkeletonPose& defaults = *human.m_SkeletonPose;
    for (int bone = 1; bone < kHumanBoneNameCount; ++bone) {
        const SInt32 node = HumanBoneNode(human, bone);
        if (node < 0)
            continue;
        EXPECT_NEAR(std::fabs(math::Dot4(local->m_X[size_t(node)].q, defaults.m_X[size_t(node)].q)), 1, 1e-6f)
            << HumanBoneName(bone);
    }
    // The lower arm's twist muscle turns it about its length: its child (the hand) stays where it was.
    const SInt32 lowerArm = HumanBoneNode(human, kBoneLeftLowerArm), hand = HumanBoneNode(human, kBoneLeftHand);
    SkeletonPoseComputeGlobal(*human.m_Skeleton, *local, *global);
    const float4 before = global->m_X[size_t(hand)].t;
    pose.m_DoFArray[40] = 0.8f;  // Left Forearm Twist In-Out
    HumanPoseToSkeletonPose(human, pose, nullptr, xform(), work, *local, *global);
    SkeletonPoseComputeGlobal(*human.m_Skeleton, *local, *global);
    EXPECT_NEAR(math::Length3(math::Sub(global->m_X[size_t(hand)].t, before)), 0, 1e-5f);
    EXPECT_LT(std::fabs(math::Dot4(local->m_X[size_t(lowerArm)].q, defaults.m_X[size_t(lowerArm)].q)), 0.99f);
}

TEST(KinetraHumanBuilder, IncompleteOrAmbiguousDescriptionsAreRefused)
{
    struct Case {
        int bone;
        SInt32 node;
        const char* message;
    } cases[] = {
        {kBoneLeftFoot, -1, "the human bone LeftFoot is required"},
        {kBoneChest, 13, "the human bones Chest and LeftUpperArm name one node"},
        {kBoneJaw, 900, "the human bone Jaw names no node of the avatar"},
        {kBoneHips, 2, "the human bones Hips and LeftUpperLeg name one node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHumanoid generic;
        generic.bones[c.bone] = c.node;
        std::string error;
        EXPECT_FALSE(MakeAvatarHuman(*generic.avatar, generic.bones, nullptr, nullptr, generic.shape.blobs, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(generic.avatar->m_Human.IsNull()) << "unchanged";
    }
}

TEST(KinetraHumanBuilder, TheHumanScaleIsTheBodyCentreHeightOverTheRoot)
{
    // The same tree at twice the size, and raised off the origin: the scale doubles and ignores the root's place.
    float scales[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        GenericHumanoid generic;
        SkeletonPose* pose = generic.shape.human->m_SkeletonPose.Get();
        for (UInt32 n = 1; n < generic.shape.skeleton->m_NodeCount; ++n)
            pose->m_X[n].t = math::Scale(pose->m_X[n].t, float(i + 1));
        pose->m_X[0].t = {0, 3.0f * float(i), 0, 0};
        std::string error;
        ASSERT_TRUE(MakeAvatarHuman(*generic.avatar, generic.bones, nullptr, nullptr, generic.shape.blobs, &error))
            << error;
        scales[i] = generic.avatar->m_Human->m_Scale;
    }
    EXPECT_GT(scales[0], 0.5f);
    EXPECT_NEAR(scales[1], 2 * scales[0], 1e-4f);
}
