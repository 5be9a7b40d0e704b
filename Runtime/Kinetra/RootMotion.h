#pragma once
// Root motion: a leaf's or layer's motion record (MotionOutput), the frame displacement it holds as velocities,
// and one clip leaf's motion between its previous and current evaluation (motion curves, or root curves turned
// into a heading and a level), across loop boundaries in either direction.
#include "Runtime/Kinetra/ClipSampling.h"

#include <initializer_list>

namespace kinetra {

struct alignas(16) MotionOutput {
    float m_DeltaTime = 0;
    float4 m_Velocity;
    float4 m_AngularVelocity;  // rotation axis x angle per second, w 0
    xform m_PrevMotionX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0;
    float m_PivotXZWeight = 0;
};

// One leaf's times for its motion.
struct LeafTimeInput {
    float m_CurrentTime = 0;   // normalized
    float m_PreviousTime = 0;  // normalized
    SInt32 m_TargetKind = 0;
    float m_TargetTime = 0;
    float m_TimeScale = 1;  // negative: played backwards
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

// m_Velocity x m_DeltaTime; the rotation m_AngularVelocity turns through in m_DeltaTime (exactly the identity for
// none); both as one xform of unit scale.
float4 GetMotionDeltaPosition(const MotionOutput& motion);
float4 GetMotionDeltaRotation(const MotionOutput& motion);
xform GetMotionDeltaX(const MotionOutput& motion);
// m_Velocity = delta / m_DeltaTime, 0 for a zero delta time.
void SetMotionVelocityFromDelta(MotionOutput& motion, const float4& delta);

// The motion from previous to current over boundaries loop boundaries: start and stop frame the cycle.
xform ComputeLoopDelta(const xform& current, const xform& previous, const xform& start, const xform& stop,
                       SInt32 boundaries);
// x repeated count times: identity below 1, x at 1, x.x at 2, and so on for any count (by repeated squaring, so
// a count of any size costs at most 62 compositions).
xform RepeatXform(const xform& x, SInt32 count);
// m_AngularVelocity from a rotation covered in the output's m_DeltaTime (0 lanes for none or a zero delta time).
void ComputeAngularVelocity(MotionOutput& motion, const float4& rotation);
// m_Velocity from delta.t and the angular velocity from delta.q over m_DeltaTime.
void ComputeMotionVelocity(MotionOutput& motion, const xform& delta);

// The rotation about y of a heading offset in degrees (wrapped, so 180 and 540 are one half turn, 720 none).
float4 HeadingOffsetRotation(float degrees);

// Where a clip's settings put its root motion: the level added to the positions (the clip's height, or its start's
// height and ground position taken away where the original is kept) and the heading turned onto the rotations (the
// orientation offset, less the start's yaw where the original orientation is kept).
struct RootMotionOffset {
    float4 level;
    float4 heading;
};
RootMotionOffset ComputeRootMotionOffset(const ClipMuscleConstant& constant, const xform& start);
// A looping clip's blend: the transforms take the start's rotation and height or ground position where the clip
// asks, so that its end meets its start.
void BlendLoopToStart(const ClipMuscleConstant& constant, const xform& start, std::initializer_list<xform*> transforms);

// One generic leaf: velocities, the current, start and stop motion transforms and the delta time.
void EvaluateGenericLeafMotion(const ClipMuscleConstant& constant, const LeafTimeInput& input, MotionOutput& motion,
                               ClipMemory& memory);
// A human leaf's transforms at the previous time: motion, root and the two feet goals.
void SamplePreviousMotion(const ClipMuscleConstant& constant, const LeafTimeInput& input, MotionOutput& motion,
                          ClipMemory& memory);

}  // namespace kinetra
