// Humanoid IK: the look-at target clamp, limb position and rotation goals, the preparation of the evaluated
// poses (weights cleared, foot goals spaced), the IK stage consuming its weights and setting hints, and the human
// skeleton's pose carried onto the avatar's.
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kinetra;
using KinetraTest::Humanoid;

namespace {

float AngleDegrees(const float4& a, const float4& b)
{
    const float c = math::Dot3(a, b) / (math::Length3(a) * math::Length3(b));
    return std::acos(std::fmin(std::fmax(c, -1.0f), 1.0f)) * 57.29578f;
}

// The humanoid in its default pose, its globals computed, the head looking along +z.
struct IKHumanoid : Humanoid {
    SkeletonPose* scratch = nullptr;
    AvatarConstant* avatar = nullptr;

    IKHumanoid()
    {
        scratch = CreateSkeletonPose(*skeleton, blobs);
        const SInt32 headAxes = skeleton->m_Node[size_t(Node(kBoneHead))].m_AxesId;
        skeleton->m_AxesArray[size_t(headAxes)].m_PostQ = {-0.70710677f, 0, 0, 0.70710677f};
        SkeletonPoseCopy(*human->m_SkeletonPose, *local);
        SkeletonPoseComputeGlobal(*skeleton, *local, *global);
        avatar = blobs.Construct<AvatarConstant>();
        avatar->m_Human = human;
    }
    float4 P(int bone) const { return global->m_X[size_t(Node(bone))].t; }
    float4 HeadLook() const
    {
        const SInt32 head = Node(kBoneHead);
        const float4 post = skeleton->m_AxesArray[size_t(skeleton->m_Node[size_t(head)].m_AxesId)].m_PostQ;
        return math::Rotate(math::Normalize(math::QuatMul(global->m_X[size_t(head)].q, post)), {0, -1, 0, 0});
    }
    void Solve(const HumanPose& pose)
    {
        SolveFullBodyIK(*human, pose, *local, *global, *scratch);
        SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    }
};

}  // namespace

// A target 90 degrees off the head's look axis: with W0 1 no turn is allowed, and the target is pulled in to 63.43
// degrees off the axis (the limit's rotation is not renormalised); with W0 0.25 (135 degrees allowed) it stays.
TEST(KinetraHumanIK, TheLookAtWeightLimitsTheTurn)
{
    {
        IKHumanoid humanoid;
        const float4 look = humanoid.HeadLook();
        EXPECT_NEAR(look.z, 1, 1e-6f);
        HumanPose pose;
        pose.m_LookAtPosition = math::Add(humanoid.P(kBoneHead), {2, 0, 0, 0});
        pose.m_LookAtWeight = {1, 0, 1, 0};
        humanoid.Solve(pose);
        EXPECT_NEAR(AngleDegrees(humanoid.HeadLook(), look), 63.43f, 0.2f);
        EXPECT_GT(humanoid.HeadLook().x, 0) << "toward the target";
    }
    {
        IKHumanoid humanoid;
        HumanPose pose;
        pose.m_LookAtPosition = math::Add(humanoid.P(kBoneHead), {2, 0, 0, 0});
        pose.m_LookAtWeight = {0.25f, 0, 1, 0};
        humanoid.Solve(pose);
        // The head (moved a little by the neck's turn) looks straight at the target.
        EXPECT_NEAR(AngleDegrees(humanoid.HeadLook(), math::Sub(pose.m_LookAtPosition, humanoid.P(kBoneHead))), 0,
                    0.05f);
    }
    // A target on the look axis turns nothing.
    IKHumanoid ahead;
    HumanPose pose;
    pose.m_LookAtPosition = math::Add(ahead.P(kBoneHead), {0, 0, 3, 0});
    pose.m_LookAtWeight = {1, 1, 1, 0};
    const float4 before = ahead.global->m_X[size_t(ahead.Node(kBoneHead))].q;
    ahead.Solve(pose);
    EXPECT_NEAR(std::fabs(math::Dot4(ahead.global->m_X[size_t(ahead.Node(kBoneHead))].q, before)), 1, 1e-6f);
}

// With the spine, chest and head at one point the body's arc to a target 90 degrees off is 90 degrees from each:
// the spine takes a turn of half its vector part (2 atan(0.5) = 53.13 degrees), the chest the rest.
TEST(KinetraHumanIK, TheSpineTakesHalfTheBodyTurnAndTheChestTheRest)
{
    IKHumanoid humanoid;
    for (int bone : {kBoneSpine, kBoneChest, kBoneNeck, kBoneHead})
        humanoid.human->m_SkeletonPose->m_X[size_t(humanoid.Node(bone))].t = {0, 0, 0, 0};
    SkeletonPoseCopy(*humanoid.human->m_SkeletonPose, *humanoid.local);
    SkeletonPoseComputeGlobal(*humanoid.skeleton, *humanoid.local, *humanoid.global);
    const float4 look = humanoid.HeadLook();
    HumanPose pose;
    pose.m_LookAtPosition = math::Add(humanoid.P(kBoneHead), {2, 0, 0, 0});
    pose.m_LookAtWeight = {0, 1, 0, 0};
    humanoid.Solve(pose);
    const float4 spine = humanoid.global->m_X[size_t(humanoid.Node(kBoneSpine))].q;
    EXPECT_NEAR(2 * std::acos(std::fmin(std::fabs(spine.w), 1.0f)) * 57.29578f, 53.13f, 0.05f);
    EXPECT_NEAR(AngleDegrees(humanoid.HeadLook(), look), 90, 0.05f);
}

TEST(KinetraHumanIK, LimbGoalsAreReachedInPositionAndRotation)
{
    IKHumanoid humanoid;
    HumanPose pose;
    HumanGoal& hand = pose.m_GoalArray[2];
    hand.m_X.t = math::Add(humanoid.P(kBoneLeftUpperArm), {0.3f, -0.25f, 0.2f, 0});
    hand.m_X.q = math::Normalize({0.2f, 0.4f, -0.1f, 0.9f});
    hand.m_WeightT = 1;
    hand.m_WeightR = 1;
    HumanGoal& foot = pose.m_GoalArray[1];
    foot.m_X.t = math::Add(humanoid.P(kBoneRightUpperLeg), {0.1f, -0.7f, 0.3f, 0});
    foot.m_WeightT = 1;
    humanoid.Solve(pose);
    EXPECT_NEAR(math::Length3(math::Sub(humanoid.P(kBoneLeftHand), hand.m_X.t)), 0, 2e-3f);
    EXPECT_NEAR(math::Length3(math::Sub(humanoid.P(kBoneRightFoot), foot.m_X.t)), 0, 2e-3f);
    // The hand's axes rotation (its post rotation is the identity) is the goal's.
    EXPECT_NEAR(std::fabs(math::Dot4(humanoid.global->m_X[size_t(humanoid.Node(kBoneLeftHand))].q, hand.m_X.q)), 1,
                1e-5f);

    // q and -q are one goal.
    IKHumanoid negated;
    HumanPose flipped = pose;
    flipped.m_GoalArray[2].m_X.q = math::Scale(hand.m_X.q, -1);
    negated.Solve(flipped);
    for (int bone : {kBoneLeftUpperArm, kBoneLeftLowerArm, kBoneLeftHand}) {
        const float4 a = humanoid.global->m_X[size_t(humanoid.Node(bone))].q;
        const float4 b = negated.global->m_X[size_t(negated.Node(bone))].q;
        EXPECT_NEAR(std::fabs(math::Dot4(a, b)), 1, 1e-6f) << HumanBoneName(bone);
    }
}

// Four limb goals in one solve (their two-bone solves, refreshes and end rotations side by side) give the bits of
// the four goals solved one after another: a reachable foot, a foot beyond reach at weight 0.6, hands with hints
// and rotations, one hand's rotation at half weight.
TEST(KinetraHumanIK, FourLimbGoalsTogetherGiveTheBitsOfOneGoalAtATime)
{
    IKHumanoid together, apart;
    for (IKHumanoid* h : {&together, &apart}) {
        for (UInt32 i = 1; i < h->skeleton->m_NodeCount; ++i)
            h->local->m_X[i].q = math::Normalize({0.15f * std::sin(float(2 * i)), 0.2f * std::cos(float(i)), 0.1f, 1});
        SkeletonPoseComputeGlobal(*h->skeleton, *h->local, *h->global);
    }
    HumanPose pose;
    const int upper[4] = {kBoneLeftUpperLeg, kBoneRightUpperLeg, kBoneLeftUpperArm, kBoneRightUpperArm};
    const float4 offsets[4] = {
        {0.1f, -0.6f, 0.2f, 0}, {0, -3, 0.1f, 0}, {0.3f, -0.2f, 0.25f, 0}, {-0.2f, 0.1f, 0.3f, 0}};
    for (int g = 0; g < 4; ++g) {
        HumanGoal& goal = pose.m_GoalArray[size_t(g)];
        goal.m_X.t = math::Add(together.P(upper[g]), offsets[g]);
        goal.m_X.q = math::Normalize({0.1f * float(g), 0.3f, -0.2f, 1});
        goal.m_WeightT = g == 1 ? 0.6f : 1;
        goal.m_WeightR = g == 3 ? 0.5f : 1;
        goal.m_HintT = math::Add(together.P(upper[g]), {0, -0.2f, 0.5f, 0});
        goal.m_HintWeightT = g < 2 ? 0 : 0.7f;
    }
    together.Solve(pose);
    for (int g = 0; g < 4; ++g) {
        HumanPose one;
        one.m_GoalArray[size_t(g)] = pose.m_GoalArray[size_t(g)];
        apart.Solve(one);
    }
    for (UInt32 i = 0; i < together.skeleton->m_NodeCount; ++i)
        EXPECT_EQ(std::memcmp(&together.local->m_X[i], &apart.local->m_X[i], sizeof(xform)), 0) << "node " << i;
    // The solve did something: the left foot came closer to its goal (the twists moved into the lower legs swing
    // the feet of this skeleton, whose axes do not follow its bones, off the goals again).
    const float before = math::Length3(math::Sub(apart.P(kBoneLeftFoot), pose.m_GoalArray[0].m_X.t));
    IKHumanoid unsolved;
    for (UInt32 i = 1; i < unsolved.skeleton->m_NodeCount; ++i)
        unsolved.local->m_X[i].q =
            math::Normalize({0.15f * std::sin(float(2 * i)), 0.2f * std::cos(float(i)), 0.1f, 1});
    SkeletonPoseComputeGlobal(*unsolved.skeleton, *unsolved.local, *unsolved.global);
    EXPECT_LT(before, math::Length3(math::Sub(unsolved.P(kBoneLeftFoot), pose.m_GoalArray[0].m_X.t)));
}

TEST(KinetraHumanIK, PreparationClearsTheWeightsAndSpacesTheFeet)
{
    IKHumanoid humanoid;
    humanoid.human->m_FeetSpacing = 0.1f;
    HumanPose first;
    first.m_DoFArray[40] = 0.3f;
    HumanPose second;
    second.m_LookAtWeight = {1, 1, 1, 1};
    for (HumanGoal& goal : second.m_GoalArray.items) {
        goal.m_WeightT = goal.m_WeightR = goal.m_HintWeightT = 1;
    }
    second.m_DoFArray[40] = 0.9f;
    PrepareHumanPose(*humanoid.avatar, first, second, xform(), 1, false, *humanoid.local, *humanoid.global);
    EXPECT_EQ(second.m_LookAtWeight.y, 0);
    for (const HumanGoal& goal : second.m_GoalArray.items) {
        EXPECT_EQ(goal.m_WeightT, 0);
        EXPECT_EQ(goal.m_WeightR, 0);
        EXPECT_EQ(goal.m_HintWeightT, 0);
    }
    EXPECT_EQ(second.m_DoFArray[40], 0.3f) << "one layer: the first pose's muscles";

    HumanPose twoLayers = second;
    twoLayers.m_DoFArray[40] = 0.9f;
    PrepareHumanPose(*humanoid.avatar, first, twoLayers, xform(), 2, true, *humanoid.local, *humanoid.global);
    EXPECT_EQ(twoLayers.m_DoFArray[40], 0.9f) << "two layers: every layer's muscles";
    EXPECT_EQ(twoLayers.m_GoalArray[0].m_WeightT, 1);
    EXPECT_EQ(twoLayers.m_GoalArray[1].m_WeightR, 1);
    EXPECT_EQ(twoLayers.m_GoalArray[2].m_WeightT, 0);
    EXPECT_NEAR(twoLayers.m_GoalArray[0].m_X.t.z, -0.1f, 1e-6f);
    EXPECT_NEAR(twoLayers.m_GoalArray[1].m_X.t.z, 0.1f, 1e-6f);

    // A foot goal turned a quarter about x has its z axis vertical: no offset.
    HumanPose turned;
    turned.m_GoalArray[0].m_X.q = {0.70710677f, 0, 0, 0.70710677f};
    ActivateFootGoal(1, *humanoid.avatar, xform(), turned);
    EXPECT_NEAR(turned.m_GoalArray[0].m_X.t.z, 0, 1e-6f);
    EXPECT_NEAR(turned.m_GoalArray[0].m_X.t.y, 0, 1e-6f);
}

TEST(KinetraHumanIK, TheIKStageConsumesItsWeightsAndSetsHints)
{
    IKHumanoid humanoid;
    HumanPose pose;
    pose.m_RootX.t = {0, 0.5f, 0, 0};
    pose.m_GoalArray[0].m_X.t = {1, 2, 3, 0};
    xform left, right;
    const xform hipsBefore = humanoid.local->m_X[1];
    EvaluateHumanIK(*humanoid.avatar, pose, *humanoid.local, *humanoid.global, *humanoid.scratch, left, right, false);
    EXPECT_EQ(humanoid.local->m_X[0].t.y, 0.5f) << "the root, solved or not";
    EXPECT_EQ(humanoid.local->m_X[1].q.w, hipsBefore.q.w) << "no weight: no solve";
    EXPECT_EQ(left.t.z, 3) << "the feet goals still copied";

    pose.m_GoalArray[2].m_X.t = math::Add(humanoid.P(kBoneLeftUpperArm), {0.3f, -0.3f, 0, 0});
    pose.m_GoalArray[2].m_WeightT = 1;
    EvaluateHumanIK(*humanoid.avatar, pose, *humanoid.local, *humanoid.global, *humanoid.scratch, left, right, true);
    EXPECT_EQ(pose.m_GoalArray[2].m_WeightT, 0) << "consumed";
    SkeletonPoseComputeGlobal(*humanoid.skeleton, *humanoid.local, *humanoid.global);
    for (int g = 0; g < 4; ++g) {
        const float4 middle = GoalMiddleBonePosition(*humanoid.human, *humanoid.global, g);
        EXPECT_EQ(pose.m_GoalArray[size_t(g)].m_HintT.x, middle.x) << "goal " << g;
        EXPECT_EQ(pose.m_GoalArray[size_t(g)].m_HintT.y, middle.y) << "goal " << g;
    }
    // A second call with no new weights solves nothing.
    const xform arm = humanoid.local->m_X[size_t(humanoid.Node(kBoneLeftUpperArm))];
    EvaluateHumanIK(*humanoid.avatar, pose, *humanoid.local, *humanoid.global, *humanoid.scratch, left, right, false);
    EXPECT_EQ(humanoid.local->m_X[size_t(humanoid.Node(kBoneLeftUpperArm))].q.x, arm.q.x);

    // A non-human avatar changes nothing.
    AvatarConstant generic;
    HumanPose untouched;
    untouched.m_GoalArray[0].m_WeightT = 1;
    EvaluateHumanIK(generic, untouched, *humanoid.local, *humanoid.global, *humanoid.scratch, left, right, true);
    EXPECT_EQ(untouched.m_GoalArray[0].m_WeightT, 1);
    PrepareHumanPose(generic, untouched, untouched, xform(), 1, true, *humanoid.local, *humanoid.global);
    EXPECT_EQ(untouched.m_GoalArray[0].m_WeightT, 1);
}

// The human skeleton's nodes land on their avatar nodes; avatar nodes outside it keep the avatar pose, node 0 the
// avatar transform; values fill the nodes the bindings name and nothing the reverse map gives to the human.
TEST(KinetraHumanIK, TheHumanPoseLandsOnTheAvatarSkeleton)
{
    IKHumanoid humanoid;
    const UInt32 humanCount = humanoid.skeleton->m_NodeCount;
    // The avatar: its own root, the human skeleton below it from node 1, and one prop node under the hips.
    Skeleton* avatarSkeleton = CreateSkeleton(humanCount + 2, 0, humanoid.blobs);
    SkeletonPose* avatarPose = CreateSkeletonPose(*avatarSkeleton, humanoid.blobs);
    for (UInt32 i = 0; i < humanCount; ++i) {
        const SInt32 parent = humanoid.skeleton->m_Node[i].m_ParentId;
        avatarSkeleton->m_Node[i + 1].m_ParentId = parent < 0 ? 0 : parent + 1;
        avatarPose->m_X[i + 1] = humanoid.human->m_SkeletonPose->m_X[i];
    }
    avatarSkeleton->m_Node[humanCount + 1].m_ParentId = 2;
    avatarPose->m_X[humanCount + 1].t = {0, 0, 0.5f, 0};
    AvatarConstant& avatar = *humanoid.avatar;
    avatar.m_AvatarSkeleton = avatarSkeleton;
    avatar.m_AvatarSkeletonPose = avatarPose;
    avatar.m_HumanSkeletonIndexArray.Resize(humanCount, humanoid.blobs);
    avatar.m_HumanSkeletonReverseIndexArray.Resize(humanCount + 2, humanoid.blobs);
    for (UInt32 i = 0; i < humanCount + 2; ++i)
        avatar.m_HumanSkeletonReverseIndexArray[i] = i >= 1 && i <= humanCount ? SInt32(i - 1) : -1;
    for (UInt32 i = 0; i < humanCount; ++i)
        avatar.m_HumanSkeletonIndexArray[i] = SInt32(i + 1);

    humanoid.local->m_X[0].t = {0, 0.25f, 0, 0};  // the human root, placed by the pose
    humanoid.local->m_X[size_t(humanoid.Node(kBoneHead))].q = math::Normalize({0, 0.3f, 0, 1});
    xform avatarX;
    avatarX.t = {5, 0, 0, 0};
    SkeletonPose* output = CreateSkeletonPose(*avatarSkeleton, humanoid.blobs);
    HumanSkeletonPoseToAvatarPose(avatar, *humanoid.local, *humanoid.global, *humanoid.scratch, avatarX, *output);
    EXPECT_EQ(output->m_X[0].t.x, 5);
    EXPECT_EQ(output->m_X[humanCount + 1].t.z, 0.5f) << "outside the human: the avatar pose";
    const SInt32 head = humanoid.Node(kBoneHead);
    EXPECT_NEAR(output->m_X[size_t(head + 1)].q.y, humanoid.local->m_X[size_t(head)].q.y, 1e-6f);
    EXPECT_NEAR(output->m_X[1].t.x, avatarPose->m_X[1].t.x, 1e-6f) << "the avatar node of the human root stays";
    // The hips keep the global placement the human root gave them.
    SkeletonPose* avatarGlobal = CreateSkeletonPose(*avatarSkeleton, humanoid.blobs);
    SkeletonPoseComputeGlobal(*avatarSkeleton, *output, *avatarGlobal);
    SkeletonPoseComputeGlobal(*humanoid.skeleton, *humanoid.local, *humanoid.global);
    EXPECT_NEAR(avatarGlobal->m_X[2].t.y, humanoid.global->m_X[1].t.y, 1e-5f);

    // Values: node 0 never, human nodes skipped, the prop from its bindings, unbound lanes from the fallback.
    ValueArrayConstant* positions = CreateValueArrayConstant(kPositionType, 1, humanoid.blobs);
    ValueArray* values = CreateValueArray(positions, humanoid.blobs);
    values->m_PositionValues[0] = {9, 9, 9, 0};
    std::vector<SInt32> binding(3 * (humanCount + 2), 0);
    for (size_t i = 0; i < binding.size(); ++i)
        binding[i] = i % 3 == 0 ? 0 : -1;
    binding[3 * (humanCount + 1) + 2] = 40;  // past the scales: the fallback
    SkeletonPoseFromValues(*avatarSkeleton, *avatarPose, *values, binding.data(), *output,
                           &avatar.m_HumanSkeletonReverseIndexArray, 1);
    EXPECT_EQ(output->m_X[0].t.x, 5);
    EXPECT_EQ(output->m_X[humanCount + 1].t.x, 9);
    EXPECT_EQ(output->m_X[humanCount + 1].s.x, 1);
    EXPECT_NE(output->m_X[2].t.x, 9) << "a human node";

    // And back: the bound translations into the values, indices outside them skipped.
    binding.assign(binding.size(), -1);
    binding[3 * 2] = 0;
    binding[3 * 3] = 7;
    SkeletonPoseToValues(*avatarSkeleton, *output, binding.data(), *values);
    EXPECT_EQ(values->m_PositionValues[0].y, output->m_X[2].t.y);
}
