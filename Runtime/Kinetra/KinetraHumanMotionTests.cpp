// The motion of a humanoid clip leaf: root-curve motion as the root's yaw, the pose root left with the tilt,
// mirroring of the leaf (and its cancelling on a mirrored clip), the target measured from the feet, a looping
// clip's motion frame by frame across the end of its loop, and zero rotations that stay finite.
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/HumanMotion.h"
#include "Runtime/Kinetra/KinetraMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kinetra;

namespace {

AnimationCurve LeafCurve(float from, float to)
{
    AnimationCurve curve;
    for (int k = 0; k < 2; ++k) {
        AnimationCurve::Keyframe key(float(k), k == 0 ? from : to);
        key.inSlope = key.outSlope = to - from;
        curve.AddKey(key);
    }
    if (from == to) {
        AnimationCurve constant;
        constant.AddKey(AnimationCurve::Keyframe(0, from));
        return constant;
    }
    return curve;
}

// A 1-second clip of root curves (slots 7-13; the motion curves, slots 0-6, when firstSlot is 0): x from 0 to 1,
// the height given, the rotation turning about y from the identity to yawEnd (its y over a w of 1) and tilted about
// x by tilt.
struct HumanLeaf {
    memory::ChainedAllocator blobs{16384};
    memory::KinetraAllocator heap{kMemAnimation};
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;

    explicit HumanLeaf(float height = 0, float yawEnd = 0.2f, float tilt = 0, SInt32 firstSlot = 7)
    {
        ClipDescription description;
        const float from[7] = {0, height, 0, tilt, 0, 0, 1};
        const float to[7] = {1, height, 0, tilt, yawEnd, 0, 1};
        for (int c = 0; c < 7; ++c) {
            ClipCurveDescription curve;
            curve.curve = LeafCurve(from[c], to[c]);
            curve.id = UInt32(c + 1);
            description.curves.push_back(curve);
        }
        std::string error;
        const BuiltClip built = BuildClipMuscleConstant(description, blobs, &error);
        EXPECT_NE(built.constant, nullptr) << error;
        constant = built.constant;
        for (size_t n = 0; n < built.curveOrder.size(); ++n)
            constant->m_IndexArray[firstSlot + built.curveOrder[n]] = SInt32(n);
        constant->m_StartX.t = {0, height, 0, 0};
        constant->m_StartX.q = math::Normalize({tilt, 0, 0, 1});
        constant->m_KeepOriginalPositionY = false;
        const UInt32 curves = GetClipStoredCurveCount(*constant->m_Clip);
        memory = CreateClipMemory(*constant->m_Clip, curves, heap);
        output = CreateClipOutput(curves, heap);
    }
    ~HumanLeaf()
    {
        DestroyClipMemory(memory, heap);
        DestroyClipOutput(output, heap);
    }

    MotionOutput Evaluate(float previous, float current, bool mirror, HumanPose& pose)
    {
        LeafTimeInput input;
        input.m_PreviousTime = previous;
        input.m_CurrentTime = current;
        input.m_Mirror = mirror;
        MotionOutput motion;
        SamplePreviousMotion(*constant, input, motion, *memory);
        float normalized = 0, cycle = 0;
        const float time = ComputeClipTime(constant->m_LoopTime, false, current, constant->m_StartTime,
                                           constant->m_StopTime, 0, normalized, cycle);
        EvaluateClip(*constant->m_Clip, time, *memory, *output);
        EvaluateLeafMotion(*constant, input, output->values, output->count, motion, pose, *memory);
        return motion;
    }
};

}  // namespace

TEST(KinetraHumanMotion, RootCurvesMoveByTheirYawAndLeaveTheTilt)
{
    HumanLeaf leaf(0, 0.2f, 0.1f);
    HumanPose pose;
    const MotionOutput motion = leaf.Evaluate(0.25f, 0.5f, false, pose);
    // The motion turns about y only; the pose root keeps the tilt about x and no translation.
    EXPECT_NEAR(motion.m_MotionX.q.x, 0, 1e-6f);
    EXPECT_GT(std::fabs(motion.m_MotionX.q.y), 0.01f);
    EXPECT_NEAR(pose.m_RootX.t.x, 0, 1e-5f);
    EXPECT_NEAR(pose.m_RootX.t.z, 0, 1e-5f);
    EXPECT_NEAR(std::fabs(pose.m_RootX.q.x), std::sin(std::atan(0.1f)), 2e-3f);
    EXPECT_NEAR(pose.m_RootX.q.y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(motion.m_DeltaTime, 0.25f);
    // The displacement as seen from the previous motion (the previous root's yaw).
    xform previous = motion.m_PrevRootX;
    previous.q = math::YawOnly(previous.q);
    const xform delta = math::Relative(previous, motion.m_MotionX);
    EXPECT_NEAR(motion.m_Velocity.x, delta.t.x / 0.25f, 1e-5f);
    EXPECT_NEAR(motion.m_Velocity.z, delta.t.z / 0.25f, 1e-5f);
    EXPECT_NEAR(math::Length3(motion.m_Velocity), 1, 1e-3f) << "a quarter unit in a quarter second";
    EXPECT_GT(motion.m_AngularVelocity.y, 0);
    EXPECT_EQ(motion.m_AngularVelocity.x, 0);
    EXPECT_EQ(motion.m_PivotXZWeight, 1);
}

TEST(KinetraHumanMotion, AMirroredLeafFlipsItsMotionAndTwoMirrorsCancel)
{
    HumanLeaf plain, mirrored, twice;
    twice.constant->m_Mirror = true;
    HumanPose a, b, c;
    const MotionOutput straight = plain.Evaluate(0.2f, 0.6f, false, a);
    const MotionOutput flipped = mirrored.Evaluate(0.2f, 0.6f, true, b);
    const MotionOutput cancelled = twice.Evaluate(0.2f, 0.6f, true, c);
    EXPECT_NEAR(flipped.m_Velocity.x, -straight.m_Velocity.x, 1e-6f);
    EXPECT_NEAR(flipped.m_Velocity.z, straight.m_Velocity.z, 1e-6f);
    EXPECT_NEAR(flipped.m_AngularVelocity.y, -straight.m_AngularVelocity.y, 1e-6f);
    EXPECT_EQ(flipped.m_MotionX.t.x, straight.m_MotionX.t.x) << "the motion itself is never reflected";
    EXPECT_NEAR(flipped.m_TargetX.t.x, -straight.m_TargetX.t.x, 1e-6f);
    EXPECT_EQ(cancelled.m_Velocity.x, straight.m_Velocity.x);
    EXPECT_EQ(cancelled.m_AngularVelocity.y, straight.m_AngularVelocity.y);

    // The loop-blend orientation leaves no turn; the XZ loop blend no horizontal motion and no pivot.
    HumanLeaf blended;
    blended.constant->m_LoopBlendOrientation = true;
    blended.constant->m_LoopBlendPositionXZ = true;
    const MotionOutput still = blended.Evaluate(0.2f, 0.6f, false, a);
    EXPECT_EQ(still.m_AngularVelocity.y, 0);
    EXPECT_EQ(still.m_Velocity.x, 0);
    EXPECT_EQ(still.m_PivotXZWeight, 0);
}

// Stop feet at heights 0.2 and 0.5 under a stop root at 1: the target takes the higher foot, 0.5.
TEST(KinetraHumanMotion, HeightFromFeetMeasuresTheTargetFromTheHigherFoot)
{
    HumanLeaf leaf(1, 0);
    leaf.constant->m_HeightFromFeet = true;
    leaf.constant->m_LeftFootStartX.t = {0, -0.8f, 0, 0};
    leaf.constant->m_RightFootStartX.t = {0, -0.5f, 0, 0};
    HumanPose pose;
    const MotionOutput motion = leaf.Evaluate(0.4f, 0.5f, false, pose);
    EXPECT_NEAR(motion.m_MotionX.t.y, 1, 1e-6f) << "the current root, its feet goals at the root";
    EXPECT_NEAR(motion.m_TargetX.t.y, 0.5f - 1, 1e-5f);
}

TEST(KinetraHumanMotion, AZeroRootRotationStaysFinite)
{
    HumanLeaf leaf(0, 0, 0);
    leaf.constant->m_StartX.q = {0, 0, 0, 0};
    leaf.constant->m_LoopTime = true;
    xform accumulated;
    for (int frame = 0; frame < 600; ++frame) {
        HumanPose pose;
        pose.m_RootX.q = {0, 0, 0, 0};
        const MotionOutput motion = leaf.Evaluate(float(frame) / 60, float(frame + 1) / 60, frame % 2 == 0, pose);
        accumulated = math::Compose(accumulated, GetMotionDeltaX(motion));
        for (float v : {pose.m_RootX.q.w, motion.m_TargetX.q.w, motion.m_PrevLeftFootX.q.w})
            ASSERT_TRUE(std::isfinite(v)) << frame;
    }
    for (float v : {accumulated.t.x, accumulated.t.y, accumulated.q.w})
        EXPECT_TRUE(std::isfinite(v));
}

// Frame by frame a looping clip at constant speed moves the same distance each frame, also in the frame that crosses
// the end of the loop (the rest of the old cycle and the start of the new one), and the frames add up to the
// curve's distance over the loops they cover: from the root curves and from the motion curves, with frames on the
// loop's grid and frames a fraction of a frame off it.
TEST(KinetraHumanMotion, ALoopingClipMovesEvenlyAcrossTheEndOfItsLoop)
{
    struct Case {
        const char* name;
        SInt32 firstSlot;
        float phase;  // of a frame
    };
    for (const Case& c : {Case{"root curves", 7, 0.0f}, Case{"root curves off the grid", 7, 0.4f},
                          Case{"motion curves", 0, 0.0f}, Case{"motion curves off the grid", 0, 0.4f}}) {
        SCOPED_TRACE(c.name);
        HumanLeaf leaf(0, 0, 0, c.firstSlot);
        leaf.constant->m_LoopTime = true;
        // Root curves find the loop's end through the stored delta pose (the start less the stop); the motion
        // curves sample it.
        if (c.firstSlot == 7)
            leaf.constant->m_DeltaPose.m_RootX.t = {-1, 0, 0, 0};
        double travelled = 0;
        for (int frame = 0; frame < 90; ++frame) {
            HumanPose pose;
            const float previous = (float(frame) + c.phase) / 60, current = (float(frame + 1) + c.phase) / 60;
            const MotionOutput motion = leaf.Evaluate(previous, current, false, pose);
            const float step = motion.m_Velocity.x * motion.m_DeltaTime;
            EXPECT_NEAR(step, current - previous, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(motion.m_Velocity.z * motion.m_DeltaTime, 0, 1e-6f) << "frame " << frame;
            travelled += step;
        }
        EXPECT_NEAR(travelled, 1.5, 1e-4) << "a loop and a half";
    }
}
