/*
 * Evaluates one muscle clip leaf for one step, splitting the sampled root into a motion reference
 * frame and the remainder that stays in the pose. The reference comes from motion curves if the
 * clip has them, otherwise from the root's yaw and position. Start, stop, previous and current
 * references are built and adjusted first, then pose and feet are re-expressed against them, then
 * the step delta, target and velocities are derived. The MotionOutput is both input and output:
 * its previous transforms must be filled before the call.
 */
#include "Runtime/Kinetra/HumanMotion.h"

#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/RootMotion.h"

#include <cmath>
#include <utility>

namespace kinetra {

namespace {

// Composition and inverse with scales.
xform ScaledCompose(const xform& a, const xform& b)
{
    xform r;
    r.t = math::Add(a.t, math::Rotate(a.q, math::Mul(a.s, b.t)));
    r.t.w = 0;
    r.q = math::Normalize(math::QuatMul(a.q, b.q));
    r.s = math::Mul(a.s, b.s);
    return r;
}

xform ScaledInverse(const xform& a)
{
    // A zero scale component inverts to 0, so it cannot put infinities into the result. With no
    // rotation, scale 2 and translation 4 give scale 0.5 and translation -2, and composing the two
    // gives 4 + 2 * -2 = 0.
    const auto inverse = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
    xform r;
    r.s = {inverse(a.s.x), inverse(a.s.y), inverse(a.s.z), inverse(a.s.w)};
    r.q = math::Conjugate(a.q);
    r.t = math::Mul(math::Rotate(r.q, math::Scale(a.t, -1)), r.s);
    r.t.w = 0;
    return r;
}

float4 ApplyPoint(const xform& a, const float4& p) { return math::Add(a.t, math::Rotate(a.q, math::Mul(a.s, p))); }

// A then B, both scales ignored, B's scale kept.
xform Compound(const xform& a, const xform& b)
{
    xform r;
    r.t = math::Add(a.t, math::Rotate(a.q, b.t));
    r.t.w = 0;
    r.q = math::Normalize(math::QuatMul(a.q, b.q));
    r.s = b.s;
    return r;
}

// Weight 0 gives no movement and 1 the whole transform. Only the quaternion's vector part is
// scaled, so the angle is not linear in w: a 90 degree turn at 0.5 becomes about 53 degrees.
xform Weighted(const xform& a, float w)
{
    xform r;
    r.t = math::Scale(a.t, w);
    r.q = math::Normalize({w * a.q.x, w * a.q.y, w * a.q.z, a.q.w});
    return r;
}

// Mirrors across the YZ plane: x changes sign and so do the turns about y and z, so a yaw of 30
// degrees becomes -30.
xform Reflect(const xform& a)
{
    xform r = a;
    r.t.x = -a.t.x;
    r.q.y = -a.q.y;
    r.q.z = -a.q.z;
    return r;
}

xform YawOnlyX(const xform& a)
{
    xform r = a;
    r.q = math::YawOnly(a.q);
    return r;
}

}  // namespace

// On entry the previous foot transforms are relative to the previous root; on return they are
// relative to the previous motion reference, so they must be refilled before another call.
void EvaluateLeafMotion(const ClipMuscleConstant& constant, const LeafTimeInput& input, const float* values,
                        UInt32 count, MotionOutput& motion, HumanPose& pose, ClipMemory& memory)
{
    const bool reverse = input.m_TimeScale < 0;
    const float offset = constant.m_CycleOffset + input.m_CycleOffset;
    float uP = 0, kP = 0, uC = 0, kC = 0;
    ComputeClipTime(constant.m_LoopTime, reverse, input.m_PreviousTime, constant.m_StartTime, constant.m_StopTime,
                    offset, uP, kP);
    const float tC = ComputeClipTime(constant.m_LoopTime, reverse, input.m_CurrentTime, constant.m_StartTime,
                                     constant.m_StopTime, offset, uC, kC);
    const bool hasMotion = HasMotionCurves(constant);
    // A clip flag and an input flag that are both set cancel out.
    const bool mirror = constant.m_Mirror != input.m_Mirror;

    // The delta pose leads from the clip's stop to its start, so the stop root is the start root
    // with that delta undone.
    const xform stopRoot = ScaledCompose(constant.m_StartX, ScaledInverse(constant.m_DeltaPose.m_RootX));
    // Without values the pose is used as the caller left it.
    if (values != nullptr)
        ClipValuesToHumanPose(constant, values, count, pose);
    // Copied now because the loop blend below changes the pose, while the split needs the
    // unblended root.
    const xform root = pose.m_RootX;

    xform start, stop, previous, current;
    if (hasMotion) {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        previous = motion.m_PrevMotionX;
        current = GetMotionX(constant, memory, tC);
    } else {
        start = YawOnlyX(constant.m_StartX);
        stop = YawOnlyX(stopRoot);
        previous = YawOnlyX(motion.m_PrevRootX);
        current = YawOnlyX(root);
    }
    float4 stopLeft, stopRight;
    if (!hasMotion && constant.m_HeightFromFeet) {
        stopLeft = ApplyPoint(
            stopRoot,
            ScaledCompose(constant.m_LeftFootStartX, ScaledInverse(constant.m_DeltaPose.m_GoalArray[0].m_X)).t);
        stopRight = ApplyPoint(
            stopRoot,
            ScaledCompose(constant.m_RightFootStartX, ScaledInverse(constant.m_DeltaPose.m_GoalArray[1].m_X)).t);
    }
    xform target = stop;

    if (!hasMotion) {
        if (constant.m_HeightFromFeet) {
            // The reference height drops to the lowest of root and feet.
            start.t.y = std::fmin(start.t.y, std::fmin(ApplyPoint(constant.m_StartX, constant.m_LeftFootStartX.t).y,
                                                       ApplyPoint(constant.m_StartX, constant.m_RightFootStartX.t).y));
            stop.t.y = std::fmin(stop.t.y, std::fmin(stopLeft.y, stopRight.y));
            previous.t.y =
                std::fmin(previous.t.y, std::fmin(ApplyPoint(motion.m_PrevRootX, motion.m_PrevLeftFootX.t).y,
                                                  ApplyPoint(motion.m_PrevRootX, motion.m_PrevRightFootX.t).y));
            current.t.y = std::fmin(current.t.y, std::fmin(ApplyPoint(root, pose.m_GoalArray[0].m_X.t).y,
                                                           ApplyPoint(root, pose.m_GoalArray[1].m_X.t).y));
            // The target takes the higher foot instead: with the root at 1.0 and feet at 0.1 and
            // 0.25, stop gets 0.1 and target 0.25.
            target.t.y = std::fmin(target.t.y, std::fmax(stopLeft.y, stopRight.y));
        }
        // Computed after the height change to start, then applied equally to all five references
        // so that they stay consistent with each other.
        const RootMotionOffset offset = ComputeRootMotionOffset(constant, start);
        // A human root keeps its whole rotation (a generic root keeps only its yaw, RootAsMotion).
        for (xform* x : {&start, &stop, &previous, &current, &target}) {
            x->t = math::Add(x->t, offset.level);
            x->t.w = 0;
            x->q = math::Normalize(math::QuatMul(offset.heading, x->q));
        }
        BlendLoopToStart(constant, start, {&stop, &previous, &current, &target});
        motion.m_PivotXZWeight = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }

    xform currentRoot = math::Relative(current, root);
    xform previousRoot = math::Relative(previous, motion.m_PrevRootX);
    xform previousLeft = motion.m_PrevLeftFootX, previousRight = motion.m_PrevRightFootX;

    // Spreads the stop-to-start difference over the cycle: at uC = 0.25 a quarter of the delta is
    // added, at 1 all of it. The previous feet use uP, their own position in the cycle.
    if (constant.m_LoopTime && constant.m_LoopBlend) {
        HumanPose delta;
        HumanPoseWeight(delta, constant.m_DeltaPose, uC);
        HumanPoseAdd(pose, pose, delta);
        previousLeft = Compound(previousLeft, Weighted(constant.m_DeltaPose.m_GoalArray[0].m_X, uP));
        previousRight = Compound(previousRight, Weighted(constant.m_DeltaPose.m_GoalArray[1].m_X, uP));
        // How far the root's remainder at the stop differs from the one at the start; weighting it
        // in closes that gap as well.
        const xform mismatch = math::Relative(math::Relative(stop, stopRoot), math::Relative(start, constant.m_StartX));
        currentRoot = Compound(currentRoot, Weighted(mismatch, uC));
        previousRoot = Compound(previousRoot, Weighted(mismatch, uP));
        // The limit is the largest float below 2^31, since converting a larger one to SInt32 is
        // undefined.
        const float cycles = std::fmin(std::fmax(-kC, -2147483520.0f), 2147483520.0f);
        target = Compound(target, RepeatXform(math::Relative(start, stop), SInt32(cycles)));
    }

    pose.m_RootX.t = currentRoot.t;
    pose.m_RootX.q = currentRoot.q;
    pose.m_RootX.s = {1, 1, 1, 1};
    // Goals arrive relative to the root and leave in the reference frame, like the root itself.
    for (HumanGoal& goal : pose.m_GoalArray.items) {
        goal.m_X.t = math::Add(currentRoot.t, math::Rotate(currentRoot.q, goal.m_X.t));
        goal.m_X.t.w = 0;
        goal.m_X.q = math::Normalize(math::QuatMul(currentRoot.q, goal.m_X.q));
    }
    motion.m_PrevLeftFootX = Compound(previousRoot, previousLeft);
    motion.m_PrevRightFootX = Compound(previousRoot, previousRight);

    xform delta;
    if (constant.m_LoopTime) {
        const float k = kC - kP;
        xform loopStart = start, loopStop = stop;
        // Start and stop trade places when the cycle count moves against the sign of the time
        // scale.
        if ((k < 0) != (input.m_TimeScale < 0))
            std::swap(loopStart, loopStop);
        delta =
            ComputeLoopDelta(current, previous, loopStart, loopStop, SInt32(std::fmin(std::fabs(k), 2147483520.0f)));
    } else if (input.m_CurrentTime != input.m_PreviousTime) {
        delta = math::Relative(previous, current);
    }
    // Dividing by w allows x and z to be dropped, leaving pure yaw. The small substitute keeps a
    // half turn finite: y = 1, w = 0 becomes 1000000 and normalizes back to nearly the same turn.
    const float w = delta.q.w != 0 ? delta.q.w : 0.000001f;
    float4 r{delta.q.x / w, delta.q.y / w, delta.q.z / w, 0};
    if (!hasMotion) {
        r.x = r.z = 0;
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0;
        if (constant.m_LoopBlendPositionXZ)
            delta.t.x = delta.t.z = 0;
        if (constant.m_LoopBlendOrientation)
            r = {};
    }
    delta.q = math::Normalize({r.x, r.y, r.z, 1});

    motion.m_TargetX = math::Relative(current, target);
    if (mirror) {
        HumanPoseMirror(pose);
        motion.m_TargetX = Reflect(motion.m_TargetX);
        // Both feet are copied first because each is overwritten with the other's reflection.
        const xform left = motion.m_PrevLeftFootX, right = motion.m_PrevRightFootX;
        motion.m_PrevLeftFootX = Reflect(right);
        motion.m_PrevRightFootX = Reflect(left);
        // Multiplying on the right turns each foot 180 degrees about its own y axis.
        for (xform* foot : {&motion.m_PrevLeftFootX, &motion.m_PrevRightFootX})
            foot->q = math::Normalize(math::QuatMul(foot->q, {0, 1, 0, 0}));
        delta = Reflect(delta);
    }

    motion.m_MotionX = current;
    const float length = constant.m_StopTime - constant.m_StartTime;
    const float scale = std::fabs(input.m_TimeScale);
    // Normalized time becomes seconds: from 0.25 to 0.5 in a 2 second clip at scale 2 is 0.25 * 2
    // / 2 = 0.25. A zero scale or non-finite result gives 0, and then zero velocity.
    motion.m_DeltaTime = scale != 0 ? (input.m_CurrentTime - input.m_PreviousTime) * length / scale : 0.0f;
    if (!std::isfinite(motion.m_DeltaTime))
        motion.m_DeltaTime = 0;
    motion.m_Velocity = motion.m_DeltaTime != 0 ? math::Scale(delta.t, 1.0f / motion.m_DeltaTime) : float4{};
    motion.m_Velocity.w = 0;
    ComputeAngularVelocity(motion, delta.q);
}

}  // namespace kinetra
