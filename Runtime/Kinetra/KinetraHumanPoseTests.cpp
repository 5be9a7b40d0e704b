// Human poses in muscle space: masked copies, blends, masked interpolation and addition, and the folding of the
// muscles of missing bones.
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/KinetraMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kinetra;

namespace {

// Every muscle and transform set to something distinct.
HumanPose DistinctPose(float base)
{
    // Two poses built from different bases differ in every muscle, so a muscle that an operation
    // leaves untouched shows up. The left hand counts down from base and the right hand counts up
    // from base + 0.5, which makes swapped hands visible as well.
    HumanPose pose;
    for (int k = 0; k < 52; ++k)
        pose.m_DoFArray[size_t(k)] = base + 0.01f * float(k);
    for (int k = 0; k < 20; ++k) {
        pose.m_LeftHandPose.m_DoFArray[size_t(k)] = base - 0.01f * float(k);
        pose.m_RightHandPose.m_DoFArray[size_t(k)] = base + 0.5f + 0.01f * float(k);
    }
    pose.m_RootX.t = {base, 2 * base, 3, 0};
    pose.m_RootX.q = math::Normalize({0.1f, base, 0.2f, 1});
    for (int g = 0; g < 4; ++g) {
        // The goal's index goes into x and the base into y, so a goal written to the wrong slot
        // differs in x while one taken from the wrong pose differs in y.
        pose.m_GoalArray[size_t(g)].m_X.t = {float(g), base, 1, 0};
        pose.m_GoalArray[size_t(g)].m_X.q = math::Normalize({base, float(g), 0.3f, 1});
        pose.m_GoalArray[size_t(g)].m_WeightT = 0.5f;
    }
    pose.m_LookAtWeight = {1, 1, 1, 1};
    return pose;
}

// The comparison is exact and sign-sensitive: q and -q count as different here although they are
// the same rotation. Tests where the sign may legitimately flip compare the absolute dot product
// instead. Of the scale only x is looked at.
bool SameX(const xform& a, const xform& b)
{
    return a.t.x == b.t.x && a.t.y == b.t.y && a.t.z == b.t.z && a.q.x == b.q.x && a.q.y == b.q.y && a.q.z == b.q.z &&
           a.q.w == b.q.w && a.s.x == b.s.x;
}

// Covers body and hand muscles, the root and the goal transforms. Goal weights, hints, look-at and
// grabs are not compared, so a test that depends on them has to check them itself.
void ExpectPosesEqual(const HumanPose& a, const HumanPose& b)
{
    for (int k = 0; k < 52; ++k)
        EXPECT_EQ(a.m_DoFArray[size_t(k)], b.m_DoFArray[size_t(k)]) << "muscle " << k;
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(a.m_LeftHandPose.m_DoFArray[size_t(k)], b.m_LeftHandPose.m_DoFArray[size_t(k)]);
        EXPECT_EQ(a.m_RightHandPose.m_DoFArray[size_t(k)], b.m_RightHandPose.m_DoFArray[size_t(k)]);
    }
    EXPECT_TRUE(SameX(a.m_RootX, b.m_RootX));
    for (int g = 0; g < 4; ++g)
        EXPECT_TRUE(SameX(a.m_GoalArray[size_t(g)].m_X, b.m_GoalArray[size_t(g)].m_X)) << "goal " << g;
}

}  // namespace

TEST(KinetraHumanPose, MaskedCopies)
{
    const HumanPose source = DistinctPose(0.2f);
    // Both destinations start from the same values, which differ from the source's, so the masked
    // and the plain copy can only agree if they write the same things.
    HumanPose copied = DistinctPose(0.7f), masked = DistinctPose(0.7f);
    HumanPoseCopy(copied, source);
    HumanPoseCopyMasked(masked, source, FullHumanPoseMask());
    ExpectPosesEqual(masked, copied);
    EXPECT_EQ(copied.m_GoalArray[0].m_WeightT, 0.5f) << "weights are not copied";

    HumanPose empty = DistinctPose(0.7f);
    // An empty mask does not mean "leave alone": whatever the mask excludes is reset to the
    // default pose, zero muscles and identity transforms.
    HumanPoseCopyMasked(empty, source, HumanPoseMask{});
    ExpectPosesEqual(empty, HumanPose());

    HumanPose leftHand = DistinctPose(0.7f);
    // The mask is two 32-bit words, so bit 57 is bit 25 of the second one. That single bit brings
    // in all 20 left hand muscles, while the right hand, body and root are reset.
    HumanPoseCopyMasked(leftHand, source, HumanPoseMask{0, 1u << (57 - 32)});
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(leftHand.m_LeftHandPose.m_DoFArray[size_t(k)], source.m_LeftHandPose.m_DoFArray[size_t(k)]);
        EXPECT_EQ(leftHand.m_RightHandPose.m_DoFArray[size_t(k)], 0);
    }
    EXPECT_EQ(leftHand.m_DoFArray[0], 0);
    EXPECT_EQ(leftHand.m_RootX.q.w, 1);

    HumanPose skipped = DistinctPose(0.7f);
    const HumanPose before = skipped;
    // Unlike a mask, the skip flag keeps the destination's own transforms rather than resetting
    // them; the muscles are still copied.
    HumanPoseCopy(skipped, source, kHumanPoseCopySkipTransforms);
    EXPECT_TRUE(SameX(skipped.m_RootX, before.m_RootX));
    EXPECT_EQ(skipped.m_DoFArray[3], source.m_DoFArray[3]);
}

TEST(KinetraHumanPose, BlendsFillTheMissingWeightWithTheIdentity)
{
    const HumanPose one = DistinctPose(0.4f);
    const HumanPose* poses[] = {&one};
    const float quarter[] = {0.25f};
    HumanPose out;
    HumanPoseBlend(out, poses, quarter, 1);
    // Muscle 10 is 0.4 + 0.1 = 0.5, so a weight of 0.25 gives 0.125. The missing 0.75 adds
    // nothing, a muscle's identity being zero.
    EXPECT_FLOAT_EQ(out.m_DoFArray[10], 0.25f * one.m_DoFArray[10]);
    EXPECT_FLOAT_EQ(out.m_RootX.t.y, 0.25f * one.m_RootX.t.y);
    const float4 q = one.m_RootX.q;
    // For a rotation the missing weight does count: the identity is (0, 0, 0, 1), so 0.75 goes
    // into w before normalizing.
    const float4 expected = math::Normalize({0.25f * q.x, 0.25f * q.y, 0.25f * q.z, 0.25f * q.w + 0.75f});
    EXPECT_NEAR(out.m_RootX.q.x, expected.x, 1e-6f);
    EXPECT_NEAR(out.m_RootX.q.w, expected.w, 1e-6f);

    // q and -q are one rotation: they add up rather than cancel.
    HumanPose negated = one;
    negated.m_RootX.q = math::Scale(one.m_RootX.q, -1);
    const HumanPose* pair[] = {&one, &negated};
    const float halves[] = {0.5f, 0.5f};
    // The weights sum to 1, so no identity is mixed in to hide a mistake: without sign alignment
    // the two halves would cancel to a zero quaternion.
    HumanPoseBlend(out, pair, halves, 2);
    EXPECT_NEAR(std::fabs(math::Dot4(out.m_RootX.q, one.m_RootX.q)), 1, 1e-5f);

    // No weight at all: identity rotations, never NaN.
    const float none[] = {0, 0};
    HumanPoseBlend(out, pair, none, 2);
    // Exactly 1 on the vector path; the scalar twin's reciprocal square root guess may leave an ulp or two.
    EXPECT_FLOAT_EQ(out.m_RootX.q.w, 1);
    EXPECT_FLOAT_EQ(out.m_GoalArray[2].m_X.q.w, 1);
}

TEST(KinetraHumanPose, MaskedInterpolationAndAddition)
{
    const HumanPose target = DistinctPose(0.9f);
    HumanPose pose = DistinctPose(0.1f);
    const HumanPose start = pose;
    HumanPoseLerpMasked(pose, target, FullHumanPoseMask(), 0);
    ExpectPosesEqual(pose, start);
    // Weights above 1 clamp to the target. Unclamped, muscle 0 would run on to 0.1 + 1.5 * 0.8 =
    // 1.3 instead of stopping at 0.9.
    HumanPoseLerpMasked(pose, target, FullHumanPoseMask(), 1.5f);
    ExpectPosesEqual(pose, target);
    pose = start;
    HumanPoseLerpMasked(pose, target, FullHumanPoseMask(), 0.5f);
    // Muscle 5 goes from 0.15 to 0.95, so halfway is 0.55.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[5], 0.5f * (start.m_DoFArray[5] + target.m_DoFArray[5]));
    EXPECT_FLOAT_EQ(pose.m_GoalArray[1].m_X.t.y, 0.5f);
    pose = start;
    // Bit 1 selects muscle 0, not muscle 1. What lies outside the mask keeps its value here,
    // whereas a masked copy would reset it.
    HumanPoseLerpMasked(pose, target, HumanPoseMask{1u << 1, 0}, 0.5f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[0], 0.5f * (start.m_DoFArray[0] + target.m_DoFArray[0]));
    EXPECT_EQ(pose.m_DoFArray[1], start.m_DoFArray[1]) << "outside the mask";

    // Adding a pose of zero muscles and identity transforms changes nothing.
    pose = start;
    HumanPoseAddMasked(pose, HumanPose(), FullHumanPoseMask(), 0.8f);
    for (int k = 0; k < 52; ++k)
        EXPECT_EQ(pose.m_DoFArray[size_t(k)], start.m_DoFArray[size_t(k)]);
    EXPECT_NEAR(pose.m_RootX.q.y, start.m_RootX.q.y, 1e-6f);
    EXPECT_NEAR(pose.m_RootX.t.x, start.m_RootX.t.x, 1e-6f);
    // An additive translation moves along the pose's own rotation.
    HumanPose additive;
    additive.m_RootX.t = {1, 0, 0, 0};
    additive.m_DoFArray[7] = 0.5f;
    HumanPose turned;
    // A quarter turn about y, which carries +x to -z. Half of the additive's one unit along x
    // therefore ends up as -0.5 in z, and half of its muscle value 0.5 as 0.25.
    turned.m_RootX.q = {0, 0.70710677f, 0, 0.70710677f};
    HumanPoseAddMasked(turned, additive, FullHumanPoseMask(), 0.5f);
    EXPECT_NEAR(turned.m_RootX.t.z, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(turned.m_DoFArray[7], 0.25f);
}

TEST(KinetraHumanPose, MissingBonesFoldTheirMusclesIntoTheirNeighbours)
{
    HumanPose pose = DistinctPose(0.3f);
    const HumanPose before = pose;
    HumanPresentBones present;
    present.neck = false;
    present.leftShoulder = false;
    HumanAdjustMissingBones(pose, present);
    for (int k = 0; k < 3; ++k) {
        // The neck's muscles 6 to 8 are added in full to the head's 9 to 11, then cleared so that
        // they do not count twice. For k = 0 that is 0.39 + 0.36 = 0.75.
        EXPECT_FLOAT_EQ(pose.m_DoFArray[size_t(9 + k)],
                        before.m_DoFArray[size_t(9 + k)] + before.m_DoFArray[size_t(6 + k)]);
        EXPECT_EQ(pose.m_DoFArray[size_t(6 + k)], 0);
        EXPECT_EQ(pose.m_DoFArray[size_t(3 + k)], before.m_DoFArray[size_t(3 + k)]) << "the chest is there";
    }
    // A shoulder passes on only a fraction, with a different factor for each muscle: here 0.66 +
    // 0.15 * 0.64 = 0.756.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[36], before.m_DoFArray[36] + 0.15f * before.m_DoFArray[34]);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[37], before.m_DoFArray[37] + 0.28125f * before.m_DoFArray[35]);
    EXPECT_EQ(pose.m_DoFArray[34], 0);
    // The right arm's muscles sit nine above the left's, so 43 is the counterpart of 34 and must
    // not change when only the left shoulder is missing.
    EXPECT_EQ(pose.m_DoFArray[43], before.m_DoFArray[43]);
}

TEST(KinetraHumanPose, MirroringTwiceIsTheIdentity)
{
    const HumanPose start = DistinctPose(0.35f);
    HumanPose pose = start;
    HumanPoseMirror(pose);
    // Muscles on the body's midline have no partner to swap with; a sideways one changes sign
    // instead.
    EXPECT_EQ(pose.m_DoFArray[1], -start.m_DoFArray[1]);
    EXPECT_EQ(pose.m_DoFArray[12], start.m_DoFArray[12]) << "an eye's Down-Up keeps its sign";
    EXPECT_EQ(pose.m_DoFArray[13], -start.m_DoFArray[13]);
    // Limb muscles trade places with the other side and keep their sign. Legs lie 8 apart and arms
    // 9, so muscle 18 takes 0.35 + 0.26 = 0.61 from muscle 26.
    EXPECT_EQ(pose.m_DoFArray[18], start.m_DoFArray[26]);
    EXPECT_EQ(pose.m_DoFArray[51], start.m_DoFArray[42]);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[3], start.m_RightHandPose.m_DoFArray[3]);
    EXPECT_EQ(pose.m_RootX.t.x, -start.m_RootX.t.x);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.5f);
    HumanPoseMirror(pose);
    // Swaps and sign flips round nothing, so two mirrorings give the muscles back exactly.
    for (int k = 0; k < 52; ++k)
        EXPECT_EQ(pose.m_DoFArray[size_t(k)], start.m_DoFArray[size_t(k)]);
    for (int g = 0; g < 4; ++g) {
        const xform& a = pose.m_GoalArray[size_t(g)].m_X;
        const xform& b = start.m_GoalArray[size_t(g)].m_X;
        EXPECT_EQ(a.t.x, b.t.x);
        // Mirroring turns a goal by a half turn, and two half turns about one axis multiply to
        // minus the identity. The rotation comes back but its sign may not, hence the absolute
        // value.
        EXPECT_NEAR(std::fabs(math::Dot4(a.q, b.q)), 1, 1e-6f) << "goal " << g;
    }
    EXPECT_TRUE(SameX(pose.m_RootX, start.m_RootX));

    // Goals at the identity get their half turns; weights, hints, look-at, grabs and hand scalars stay put.
    HumanPose identity;
    // The values differ per component and are set on one side only, so either a sign flip or a
    // left-right swap would be noticed.
    identity.m_GoalArray[1].m_HintT = {1, 2, 3, 4};
    identity.m_LookAtPosition = {5, 6, 7, 8};
    identity.m_LeftHandPose.m_Grab = 0.75f;
    identity.m_LeftHandPose.m_GrabX.t = {1, 0, 0, 0};
    HumanPoseMirror(identity);
    const float4 q1 = identity.m_GoalArray[1].m_X.q, q2 = identity.m_GoalArray[2].m_X.q;
    // Within an ulp or two: the scalar twin's reciprocal square root guess is not the processor's.
    EXPECT_FLOAT_EQ(q1.y, 1);
    EXPECT_EQ(q1.w, 0);
    EXPECT_FLOAT_EQ(q2.z, 1);
    EXPECT_EQ(identity.m_GoalArray[1].m_HintT.y, 2);
    EXPECT_EQ(identity.m_LookAtPosition.z, 7);
    EXPECT_EQ(identity.m_LeftHandPose.m_Grab, 0.75f);
    EXPECT_EQ(identity.m_LeftHandPose.m_GrabX.t.x, 1);
}

TEST(KinetraHumanPose, DeltasAddSubtractAndWeigh)
{
    const HumanPose pose = DistinctPose(0.45f);
    HumanPose delta = pose;
    // The output may be the first operand itself. A pose minus itself is the neutral delta: zero
    // muscles and identity transforms.
    HumanPoseSub(delta, delta, pose);
    EXPECT_NEAR(delta.m_RootX.t.x, 0, 1e-6f);
    EXPECT_NEAR(delta.m_RootX.q.w, 1, 1e-6f);
    EXPECT_NEAR(delta.m_GoalArray[3].m_X.q.w, 1, 1e-6f);
    EXPECT_EQ(delta.m_DoFArray[20], 0);

    // a + (b - a) comes back to b.
    const HumanPose other = DistinctPose(0.8f);
    HumanPose difference = other;
    HumanPoseSub(difference, difference, pose);
    HumanPose sum;
    // The order matters because rotations do not commute: the base pose comes first, then the
    // difference taken against it. Muscle 7 goes 0.52 + 0.35 = 0.87.
    HumanPoseAdd(sum, pose, difference);
    EXPECT_NEAR(sum.m_RootX.t.y, other.m_RootX.t.y, 1e-5f);
    EXPECT_NEAR(std::fabs(math::Dot4(sum.m_GoalArray[2].m_X.q, other.m_GoalArray[2].m_X.q)), 1, 1e-5f);
    EXPECT_FLOAT_EQ(sum.m_DoFArray[7], other.m_DoFArray[7]);

    HumanPose weighed;
    HumanPoseWeight(weighed, pose, 0);
    EXPECT_EQ(weighed.m_RootX.t.x, 0);
    EXPECT_EQ(weighed.m_RootX.q.w, 1);
    EXPECT_EQ(weighed.m_DoFArray[4], 0);
    HumanPose halfTurn = pose;
    halfTurn.m_RootX.q = {0, 1, 0, 0};
    // A half turn has w = 0, so scaling its x, y and z by zero leaves nothing to normalize. The
    // result still has to be the identity.
    HumanPoseWeight(weighed, halfTurn, 0);
    EXPECT_EQ(weighed.m_RootX.q.w, 1) << "a zero rotation is the identity";
    // The other end of the range: a weight of 1 reproduces the muscles exactly and the rotation
    // within rounding.
    HumanPoseWeight(weighed, pose, 1);
    EXPECT_NEAR(weighed.m_RootX.q.y, pose.m_RootX.q.y, 1e-6f);
    EXPECT_EQ(weighed.m_DoFArray[4], pose.m_DoFArray[4]);
    EXPECT_EQ(weighed.m_RootX.s.x, 1);
}
