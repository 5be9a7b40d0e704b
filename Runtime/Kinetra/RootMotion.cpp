/*
 * Converts the change between two sampled transforms into linear and angular velocity, and such
 * velocities back into a displacement. A leaf's evaluation maps normalized times to clip times and
 * cycle counts, samples motion curves or, without those, root curves, then finds the delta across
 * loop boundaries. Velocities are that delta divided by m_DeltaTime, which must therefore be set
 * before they are computed or read back. A zero delta time gives zero velocities.
 */
#include "Runtime/Kinetra/RootMotion.h"

#include "Runtime/Kinetra/KinetraMath.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace kinetra {

float4 GetMotionDeltaPosition(const MotionOutput& motion) { return math::Scale(motion.m_Velocity, motion.m_DeltaTime); }

float4 GetMotionDeltaRotation(const MotionOutput& motion)
{
    const float4 v = math::Scale(motion.m_AngularVelocity, motion.m_DeltaTime);
    const float squared = math::Dot3(v, v);
    // The negated comparison also sends NaN here, and keeps the divisions by angle below from
    // meeting zero.
    if (!(squared > 0))
        return {0, 0, 0, 1};
    const float angle = std::sqrt(squared);
    // The half angle as a fraction of a turn; the sine is the cosine polynomial read a quarter
    // turn earlier. For an angle of pi, turns is 0.25, so s is read at 0 and c at 0.25, giving 1
    // and 0.
    const float turns = angle * 0.5f * math::kInverseTwoPi;
    const float s = math::TurnPolynomial(math::FoldTurn(turns - 0.25f));
    const float c = math::TurnPolynomial(math::FoldTurn(turns));
    return {v.x * s / angle, v.y * s / angle, v.z * s / angle, c};
}

xform GetMotionDeltaX(const MotionOutput& motion)
{
    xform x;
    x.t = GetMotionDeltaPosition(motion);
    x.q = GetMotionDeltaRotation(motion);
    return x;
}

void SetMotionVelocityFromDelta(MotionOutput& motion, const float4& delta)
{
    motion.m_Velocity = motion.m_DeltaTime != 0 ? math::Scale(delta, 1.0f / motion.m_DeltaTime) : float4{};
}

xform RepeatXform(const xform& x, SInt32 count)
{
    xform result;
    if (count < 1)
        return result;
    xform power = x;
    UInt32 n = UInt32(count);
    bool first = true;
    // Walks the bits of count from the lowest while power holds x repeated 1, 2, 4 and so on
    // times. For 5 (binary 101) the result is x, then x composed with its fourfold repeat. The
    // first factor is copied, so a count of 1 returns x unchanged.
    while (n != 0) {
        if (n & 1u) {
            result = first ? power : math::Compose(result, power);
            first = false;
        }
        n >>= 1;
        if (n != 0)
            power = math::Compose(power, power);
    }
    return result;
}

xform ComputeLoopDelta(const xform& current, const xform& previous, const xform& start, const xform& stop,
                       SInt32 boundaries)
{
    xform delta;
    if (boundaries <= 0) {
        delta = math::Relative(previous, current);
    } else {
        // To the end of the cycle, the whole cycles crossed in between, then from the start of the current one.
        const xform toEnd = math::Relative(previous, stop);
        const xform fromStart = math::Relative(start, current);
        // For motion along one axis with a cycle from 0 to 10, previous 9 and current 2, one
        // boundary gives 1 + 2 = 3 and two give 1 + 10 + 2 = 13.
        delta = boundaries == 1
                    ? math::Compose(toEnd, fromStart)
                    : math::Compose(math::Compose(toEnd, RepeatXform(math::Relative(start, stop), boundaries - 1)),
                                    fromStart);
    }
    delta.s = {1, 1, 1, 1};
    return delta;
}

namespace {

// asin with the coefficients of the angular velocity's form (exact at 0 and 1).
float MotionAsin(float x)
{
    // Rounding can bring a unit quaternion's vector length slightly above 1, which would put a
    // negative number under the root.
    const float a = std::fmin(std::fabs(x), 1.0f);
    const float r = 1.57046f - std::sqrt(1.0f - a) * (1.57046f - 0.202755f * a + 0.0467713f * a * a);
    return std::copysign(r, x);
}

}  // namespace

void ComputeAngularVelocity(MotionOutput& motion, const float4& rotation)
{
    const float4 q = math::Normalize(rotation);
    const float4 v{q.x, q.y, q.z, 0};
    const float s = math::Length3(v);
    if (s == 0 || motion.m_DeltaTime == 0) {
        motion.m_AngularVelocity = {};
        return;
    }
    // The vector part's length is the sine of half the angle. Only that part is read, so w counts
    // as positive and the angle ends near pi. With s 0.5 and a delta time of 0.5, angle is about
    // 1.05 and the speed about 2.1 radians per second.
    const float angle = 2 * MotionAsin(s);
    motion.m_AngularVelocity = math::Scale(v, angle / (s * motion.m_DeltaTime));
    motion.m_AngularVelocity.w = 0;
}

void ComputeMotionVelocity(MotionOutput& motion, const xform& delta)
{
    motion.m_Velocity = motion.m_DeltaTime != 0 ? math::Scale(delta.t, 1.0f / motion.m_DeltaTime) : float4{};
    ComputeAngularVelocity(motion, delta.q);
}

float4 HeadingOffsetRotation(float degrees)
{
    const float a = math::WrapAngle(degrees * 0.017453292f);
    // Normalizing (0, tan h, 0, 1) gives (0, sin h, 0, cos h): 90 degrees has a tangent of 1, so y
    // and w are both 0.707. The clamp keeps h short of a quarter turn, where the cosine in the
    // divisor would vanish.
    const float h = std::fmin(std::fmax(a / 2, -math::kHalfPiInside), math::kHalfPiInside);
    const float turns = h * math::kInverseTwoPi;
    const float tangent =
        math::TurnPolynomial(math::FoldTurn(turns - 0.25f)) / math::TurnPolynomial(math::FoldTurn(turns));
    return math::Normalize({0, tangent, 0, 1});
}

RootMotionOffset ComputeRootMotionOffset(const ClipMuscleConstant& constant, const xform& start)
{
    RootMotionOffset offset{{0, constant.m_Level, 0, 0}, HeadingOffsetRotation(constant.m_OrientationOffsetY)};
    if (constant.m_KeepOriginalPositionY)
        offset.level.y = constant.m_Level - start.t.y;
    if (constant.m_KeepOriginalPositionXZ) {
        offset.level.x = -start.t.x;
        offset.level.z = -start.t.z;
    }
    // RootAsMotion puts this heading to the left of each yaw, so the start's own yaw cancels and
    // the start faces along the orientation offset.
    if (constant.m_KeepOriginalOrientation)
        offset.heading = math::Normalize(math::QuatMul(offset.heading, math::Conjugate(math::YawOnly(start.q))));
    return offset;
}

void BlendLoopToStart(const ClipMuscleConstant& constant, const xform& start, std::initializer_list<xform*> transforms)
{
    for (xform* x : transforms) {
        if (constant.m_LoopBlendOrientation)
            x->q = start.q;
        if (constant.m_LoopBlendPositionY)
            x->t.y = start.t.y;
        if (constant.m_LoopBlendPositionXZ) {
            x->t.x = start.t.x;
            x->t.z = start.t.z;
        }
    }
}

namespace {

struct LeafClipTimes {
    float current = 0, previous = 0;
    float currentCycle = 0, previousCycle = 0;
};

// Both times use the same offset and direction, so the difference of their cycle counts tells how
// many loop boundaries lie between them.
LeafClipTimes LeafTimes(const ClipMuscleConstant& constant, const LeafTimeInput& input)
{
    LeafClipTimes times;
    const bool reverse = input.m_TimeScale < 0;
    const float offset = constant.m_CycleOffset + input.m_CycleOffset;
    float normalized = 0;
    times.current = ComputeClipTime(constant.m_LoopTime, reverse, input.m_CurrentTime, constant.m_StartTime,
                                    constant.m_StopTime, offset, normalized, times.currentCycle);
    times.previous = ComputeClipTime(constant.m_LoopTime, reverse, input.m_PreviousTime, constant.m_StartTime,
                                     constant.m_StopTime, offset, normalized, times.previousCycle);
    return times;
}

// A root transform as the motion it gives: raised by the level, turned by the heading offset, yaw only.
xform RootAsMotion(const xform& x, const float4& level, const float4& heading)
{
    xform r;
    r.t = math::Add(x.t, level);
    r.t.w = 0;
    r.q = math::Normalize(math::QuatMul(heading, math::YawOnly(x.q)));
    return r;
}

}  // namespace

void EvaluateGenericLeafMotion(const ClipMuscleConstant& constant, const LeafTimeInput& input, MotionOutput& motion,
                               ClipMemory& memory)
{
    motion.m_Velocity = {};
    motion.m_AngularVelocity = {};
    motion.m_MotionX = xform();
    const bool motionCurves = HasMotionCurves(constant);
    const bool rootCurves = HasRootCurves(constant);
    if (!motionCurves && !rootCurves)
        return;
    const LeafClipTimes times = LeafTimes(constant, input);
    xform start, stop, previous, current;
    if (motionCurves) {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        previous = GetMotionX(constant, memory, times.previous);
        current = GetMotionX(constant, memory, times.current);
    } else {
        start = GetRootStartX(constant);
        stop = GetRootStopX(constant);
        previous = GetRootX(constant, memory, times.previous);
        current = GetRootX(constant, memory, times.current);
        // The offset is derived from the start as sampled, so it must be taken before start is
        // converted.
        const RootMotionOffset offset = ComputeRootMotionOffset(constant, start);
        start = RootAsMotion(start, offset.level, offset.heading);
        stop = RootAsMotion(stop, offset.level, offset.heading);
        previous = RootAsMotion(previous, offset.level, offset.heading);
        current = RootAsMotion(current, offset.level, offset.heading);
        BlendLoopToStart(constant, start, {&stop, &previous, &current});
    }
    motion.m_MotionX = current;
    motion.m_MotionStartX = start;
    motion.m_MotionStopX = stop;

    xform delta;
    if (constant.m_LoopTime) {
        const float k = times.currentCycle - times.previousCycle;
        xform loopStart = start, loopStop = stop;
        // When the cycles run against the sign of the time scale, the boundary is crossed the
        // other way. With scale 1 and cycles going from 0 to -1, the path leads from previous back
        // to start, then from stop to current.
        if ((k < 0) != (input.m_TimeScale < 0))
            std::swap(loopStart, loopStop);
        // This is the largest float below 2^31, so the conversion to SInt32 cannot overflow.
        const float boundaries = std::fmin(std::fabs(k), 2147483520.0f);
        delta = ComputeLoopDelta(current, previous, loopStart, loopStop, SInt32(boundaries));
    } else if (input.m_CurrentTime != input.m_PreviousTime) {
        delta = math::Relative(previous, current);
    }

    // Dividing by w makes the later w positive, as ComputeAngularVelocity expects: (0, -0.6, 0,
    // -0.8) becomes (0, 0.75, 0, 1) and normalizes to (0, 0.6, 0, 0.8). Clearing x and z in this
    // form leaves the rotation about y.
    const float w = delta.q.w != 0 ? delta.q.w : 0.000001f;
    float4 r{delta.q.x / w, delta.q.y / w, delta.q.z / w, 0};
    if (rootCurves) {
        r.x = r.z = 0;
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0;
        if (constant.m_LoopBlendPositionXZ)
            delta.t.x = delta.t.z = 0;
        if (constant.m_LoopBlendOrientation)
            r = {};
    }
    const float4 rotation = math::Normalize({r.x, r.y, r.z, 1});

    const float length = constant.m_StopTime - constant.m_StartTime;
    const float scale = std::fabs(input.m_TimeScale);
    // Normalized progress turned back into elapsed time: from 0.2 to 0.3 in a clip of length 2 at
    // scale 2 is 0.1 x 2 / 2 = 0.1. Overflow or NaN becomes 0 below, which also zeroes the
    // velocities.
    motion.m_DeltaTime = scale != 0 ? (input.m_CurrentTime - input.m_PreviousTime) * length / scale : 0.0f;
    if (!std::isfinite(motion.m_DeltaTime))
        motion.m_DeltaTime = 0;
    motion.m_Velocity = motion.m_DeltaTime != 0 ? math::Scale(delta.t, 1.0f / motion.m_DeltaTime) : float4{};
    motion.m_Velocity.w = 0;
    ComputeAngularVelocity(motion, rotation);
}

void SamplePreviousMotion(const ClipMuscleConstant& constant, const LeafTimeInput& input, MotionOutput& motion,
                          ClipMemory& memory)
{
    // Uses the same time mapping as the leaf evaluation, so these samples belong to the same
    // previous moment; only the m_Prev transforms are written.
    const LeafClipTimes times = LeafTimes(constant, input);
    motion.m_PrevMotionX = GetMotionX(constant, memory, times.previous);
    motion.m_PrevRootX = GetRootX(constant, memory, times.previous);
    motion.m_PrevLeftFootX = GetGoalX(constant, memory, 0, times.previous);
    motion.m_PrevRightFootX = GetGoalX(constant, memory, 1, times.previous);
}

}  // namespace kinetra
