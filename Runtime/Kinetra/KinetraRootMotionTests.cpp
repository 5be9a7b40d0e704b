// Root motion of clip leaves and the human curve table: the 134 slot names, frame displacements from velocities,
// loop crossings in both directions, heading offsets, loop-blend and the guards that keep zero rotations and zero
// delta times from turning into NaN.
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/RootMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace kinetra;

namespace {

UInt32 CurveNameID(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); }

AnimationCurve MotionTestCurve(std::initializer_list<std::pair<float, float>> keys, float slope)
{
    AnimationCurve curve;
    for (const std::pair<float, float>& key : keys) {
        AnimationCurve::Keyframe frame(key.first, key.second);
        frame.inSlope = slope;
        frame.outSlope = slope;
        curve.AddKey(frame);
    }
    return curve;
}

// A 1-second clip of root (first slot 7) or motion (first slot 0) curves: x moves from 0 to 1, y and z stay, the
// rotation holds the given quaternion.
struct MotionClip {
    memory::ChainedAllocator blobs{16384};
    memory::KinetraAllocator heap{kMemAnimation};
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;

    MotionClip(int firstSlot, bool loop, float4 rotation = {0, 0, 0, 1}, bool turning = false)
    {
        ClipDescription description;
        description.loopTime = loop;
        const float values[7] = {0, 0, 0, rotation.x, rotation.y, rotation.z, rotation.w};
        for (int c = 0; c < 7; ++c) {
            ClipCurveDescription curve;
            curve.curve = c == 0 ? MotionTestCurve({{0, 0}, {1, 1}}, 1) : MotionTestCurve({{0, values[c]}}, 0);
            if (turning && c == 4)
                curve.curve = MotionTestCurve({{0, 0}, {1, 0.41421357f}}, 0.41421357f);  // to an eighth turn
            curve.id = UInt32(c + 1);
            description.curves.push_back(curve);
        }
        std::string error;
        const BuiltClip built = BuildClipMuscleConstant(description, blobs, &error);
        EXPECT_NE(built.constant, nullptr) << error;
        constant = built.constant;
        constant->m_LoopTime = loop;
        for (size_t n = 0; n < built.curveOrder.size(); ++n)
            constant->m_IndexArray[size_t(firstSlot) + built.curveOrder[n]] = SInt32(n);
        memory = CreateClipMemory(*constant->m_Clip, GetClipStoredCurveCount(*constant->m_Clip), heap);
    }
    ~MotionClip() { DestroyClipMemory(memory, heap); }

    MotionOutput Evaluate(float previous, float current, float timeScale = 1)
    {
        LeafTimeInput input;
        input.m_PreviousTime = previous;
        input.m_CurrentTime = current;
        input.m_TimeScale = timeScale;
        MotionOutput output;
        EvaluateGenericLeafMotion(*constant, input, output, *memory);
        return output;
    }
};

void ExpectQuaternionNear(const float4& q, const float4& expected, float tolerance)
{
    const float sign = math::Dot4(q, expected) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(q.x * sign, expected.x, tolerance);
    EXPECT_NEAR(q.y * sign, expected.y, tolerance);
    EXPECT_NEAR(q.z * sign, expected.z, tolerance);
    EXPECT_NEAR(q.w * sign, expected.w, tolerance);
}

}  // namespace

TEST(KinetraHumanCurves, EverySlotIsFoundByTheCrcOfItsName)
{
    const struct {
        const char* name;
        SInt32 slot;
    } cases[] = {
        {"MotionT.x", 0},
        {"MotionQ.w", 6},
        {"RootT.x", 7},
        {"RootQ.w", 13},
        {"LeftFootT.x", 14},
        {"LeftFootQ.w", 20},
        {"RightHandQ.w", 41},
        {"Spine Front-Back", 42},
        {"Right Hand In-Out", 93},
        {"LeftHand.Thumb.1 Stretched", 94},
        {"LeftHand.Index.Spread", 99},
        {"RightHand.Little.3 Stretched", 133},
        {"RightHand.Little.4 Stretched", -1},
        {"Hips", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindHumanCurveSlot(CurveNameID(c.name)), c.slot) << c.name;
    for (int slot = 0; slot < kHumanCurveCount; ++slot)
        ASSERT_EQ(FindHumanCurveSlot(CurveNameID(HumanCurveName(slot))), slot) << HumanCurveName(slot);
    EXPECT_EQ(HumanCurveName(kHumanCurveCount), nullptr);
    EXPECT_STREQ(HumanBoneName(kBoneJaw), "Jaw");
    EXPECT_STREQ(MuscleName(51), "Right Hand In-Out");
}

TEST(KinetraRootMotion, DeltasFromVelocitiesAndBack)
{
    MotionOutput motion;
    motion.m_DeltaTime = 0.5f;
    const float4 identity = GetMotionDeltaRotation(motion);
    EXPECT_EQ(identity.x, 0);
    EXPECT_EQ(identity.w, 1) << "no angular velocity: exactly the identity";
    motion.m_AngularVelocity = {0, 3.1415927f, 0, 0};  // a half turn a second, for half a second
    motion.m_Velocity = {2, 0, -4, 0};
    ExpectQuaternionNear(GetMotionDeltaRotation(motion), {0, 0.70710677f, 0, 0.70710677f}, 1e-4f);
    const xform delta = GetMotionDeltaX(motion);
    EXPECT_FLOAT_EQ(delta.t.x, 1);
    EXPECT_FLOAT_EQ(delta.t.z, -2);
    motion.m_DeltaTime = 0;
    EXPECT_EQ(GetMotionDeltaRotation(motion).w, 1) << "no time: exactly the identity";
    SetMotionVelocityFromDelta(motion, {1, 1, 1, 0});
    EXPECT_EQ(motion.m_Velocity.x, 0);
    EXPECT_TRUE(std::isfinite(motion.m_Velocity.y));
    motion.m_DeltaTime = 0.25f;
    SetMotionVelocityFromDelta(motion, {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(motion.m_Velocity.x, 4);

    // The angular velocity of a quarter turn about y over 0.5 s is pi per second about y.
    ComputeAngularVelocity(motion, {0, 0.70710677f, 0, 0.70710677f});
    EXPECT_NEAR(motion.m_AngularVelocity.y, 3.1415927f / 2 / 0.25f, 2e-3f);
    ComputeAngularVelocity(motion, {0, 0, 0, 0});
    EXPECT_EQ(motion.m_AngularVelocity.y, 0) << "a zero rotation is the identity";
}

// Repetition composes the transform with itself (any count, by squaring); a loop crossing goes to the end of the
// cycle, through the whole cycles between, then from the start.
TEST(KinetraRootMotion, RepetitionAndLoopDeltas)
{
    xform step;
    step.t = {1, 0, 0, 0};
    step.q = {0, 0.38268343f, 0, 0.9238795f};  // an eighth turn about y
    EXPECT_EQ(RepeatXform(step, 0).q.w, 1);
    EXPECT_EQ(RepeatXform(step, -3).t.x, 0);
    EXPECT_EQ(RepeatXform(step, 1).t.x, 1);
    xform chained;
    for (int n = 1; n <= 9; ++n) {
        chained = math::Compose(chained, step);
        const xform repeated = RepeatXform(step, n);
        EXPECT_NEAR(repeated.t.x, chained.t.x, 1e-4f) << n;
        EXPECT_NEAR(repeated.t.z, chained.t.z, 1e-4f) << n;
        ExpectQuaternionNear(repeated.q, chained.q, 1e-5f);
    }
    ExpectQuaternionNear(RepeatXform(step, 8).q, {0, 0, 0, 1}, 1e-5f);  // eight eighths: a whole turn

    xform start, stop, previous, current;
    stop.t = {1, 0, 0, 0};
    previous.t = {0.8f, 0, 0, 0};
    current.t = {0.2f, 0, 0, 0};
    EXPECT_NEAR(ComputeLoopDelta(current, previous, start, stop, 0).t.x, -0.6f, 1e-6f);
    EXPECT_NEAR(ComputeLoopDelta(current, previous, start, stop, 1).t.x, 0.4f, 1e-6f);
    EXPECT_NEAR(ComputeLoopDelta(current, previous, start, stop, 3).t.x, 2.4f, 1e-5f) << "two whole cycles between";
}

TEST(KinetraRootMotion, AClipWithoutMotionOrRootCurvesGivesNoMotion)
{
    MotionClip clip(/*firstSlot*/ 42, false);  // muscles only
    LeafTimeInput input;
    input.m_CurrentTime = 0.5f;
    MotionOutput output;
    output.m_DeltaTime = 7;
    output.m_Velocity = {1, 1, 1, 1};
    output.m_MotionX.t = {3, 3, 3, 0};
    EvaluateGenericLeafMotion(*clip.constant, input, output, *clip.memory);
    EXPECT_EQ(output.m_Velocity.x, 0);
    EXPECT_EQ(output.m_AngularVelocity.y, 0);
    EXPECT_EQ(output.m_MotionX.t.x, 0);
    EXPECT_EQ(output.m_MotionX.q.w, 1);
    EXPECT_EQ(output.m_DeltaTime, 7) << "kept";
}

TEST(KinetraRootMotion, DeltaTimeAndLoopCrossingsInBothDirections)
{
    for (int firstSlot : {0, 7}) {
        SCOPED_TRACE(firstSlot == 0 ? "motion curves" : "root curves");
        MotionClip once(firstSlot, false);
        MotionOutput output = once.Evaluate(0.2f, 0.6f, 2);
        EXPECT_FLOAT_EQ(output.m_DeltaTime, 0.2f);
        EXPECT_NEAR(output.m_Velocity.x, 0.4f / 0.2f, 1e-4f);
        EXPECT_NEAR(output.m_MotionX.t.x, 0.6f, 1e-5f);
        output = once.Evaluate(0.6f, 0.6f);
        EXPECT_EQ(output.m_DeltaTime, 0);
        EXPECT_EQ(output.m_Velocity.x, 0);

        MotionClip loop(firstSlot, true);
        output = loop.Evaluate(0.8f, 1.2f, 1);
        EXPECT_FLOAT_EQ(output.m_DeltaTime, 0.4f);
        EXPECT_NEAR(output.m_Velocity.x, 1, 1e-4f) << "0.2 to the end, 0.2 from the start";
        output = loop.Evaluate(0.8f, 1.2f, -1);
        EXPECT_NEAR(output.m_Velocity.x, -1, 1e-4f) << "backwards: 0.2 back to the start, 0.2 back from the end";
        output = loop.Evaluate(0.5f, 3.5f, 1);
        EXPECT_NEAR(output.m_Velocity.x * output.m_DeltaTime, 3, 1e-4f) << "three cycles";
    }
}

TEST(KinetraRootMotion, RootCurvesTakeTheHeadingOffsetAndTheLoopBlend)
{
    const float4 quarter{0, 0.70710677f, 0, 0.70710677f};
    ExpectQuaternionNear(HeadingOffsetRotation(90), quarter, 2e-4f);
    ExpectQuaternionNear(HeadingOffsetRotation(180), {0, 1, 0, 0}, 2e-4f);
    ExpectQuaternionNear(HeadingOffsetRotation(540), HeadingOffsetRotation(180), 1e-6f);
    ExpectQuaternionNear(HeadingOffsetRotation(720), {0, 0, 0, 1}, 1e-6f);
    ExpectQuaternionNear(HeadingOffsetRotation(200), HeadingOffsetRotation(-160), 1e-6f);

    MotionClip clip(7, false, {0, 0.38268343f, 0, 0.9238795f});
    clip.constant->m_OrientationOffsetY = 90;
    clip.constant->m_Level = 0.5f;
    clip.constant->m_KeepOriginalPositionY = false;
    MotionOutput output = clip.Evaluate(0.25f, 0.5f);
    ExpectQuaternionNear(output.m_MotionX.q, math::QuatMul(quarter, {0, 0.38268343f, 0, 0.9238795f}), 2e-4f);
    EXPECT_NEAR(output.m_MotionX.t.x, 0.5f, 1e-5f) << "translations are not turned";
    EXPECT_NEAR(output.m_MotionX.t.y, 0.5f, 1e-5f) << "raised by the level";

    // A turning root with the loop blend of its orientation: no angular velocity at all.
    MotionClip turning(7, true, {0, 0, 0, 1}, true);
    output = turning.Evaluate(0.1f, 0.3f);
    EXPECT_GT(output.m_AngularVelocity.y, 0.1f);
    turning.constant->m_LoopBlendOrientation = true;
    output = turning.Evaluate(0.1f, 0.3f);
    EXPECT_EQ(output.m_AngularVelocity.x, 0);
    EXPECT_EQ(output.m_AngularVelocity.y, 0);
    EXPECT_EQ(output.m_AngularVelocity.z, 0);
}

// A root rotation curve holding (0, 0, 0, 0) and one holding a half turn about x (yaw of y = w = 0): 600 frames
// of motion stay finite, and so does a transform accumulating them.
TEST(KinetraRootMotion, ZeroRotationsNeverBecomeNaN)
{
    for (const float4& rotation : {float4{0, 0, 0, 0}, float4{1, 0, 0, 0}}) {
        for (int firstSlot : {0, 7}) {
            MotionClip clip(firstSlot, true, rotation);
            xform transform;
            for (int frame = 0; frame < 600; ++frame) {
                const float previous = float(frame) / 60.0f, current = float(frame + 1) / 60.0f;
                const MotionOutput output = clip.Evaluate(previous, current);
                transform = math::Compose(transform, GetMotionDeltaX(output));
            }
            for (float v : {transform.t.x, transform.t.y, transform.t.z, transform.q.x, transform.q.y, transform.q.z,
                            transform.q.w})
                ASSERT_TRUE(std::isfinite(v));
            EXPECT_NEAR(transform.t.x, 10, 1e-2f) << "ten one-second cycles of one unit each";
        }
    }
}
