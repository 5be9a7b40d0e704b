#pragma once
// Muscle space: a bone's local rotation as up to three muscle values through its axes (a pre- and post-rotation
// into a canonical frame, per-axis limits, signs and a decomposition type), both ways; and the limb steps the
// IK solver takes on an upper, middle and end node: stretching a limb that cannot reach, solving it as two bones
// toward a target, and turning it about its own axis toward a hint.
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra {

// The node's local rotation from a muscle triple (lanes x twist, y, z): writes the q of its local xform only.
// Nodes without axes read the triple as a rotation's vector part over w 1.
void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4* muscles, SInt32 node);
// MusclesToRotation for count nodes at once (muscles[k] for nodes[k], in that order): the same rotations, four
// nodes computed side by side where the processor has four-lane arithmetic.
void MusclesToRotations(const Skeleton& skeleton, SkeletonPose& localPose, const float4* muscles, const SInt32* nodes,
                        size_t count);
// The muscle triple of the node's local rotation (lane w without meaning).
float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, SInt32 node);

// Lengthens the middle and end bones (their local translations) of a limb that reaches less than 1 - h of the way
// to the target, up to 1 + h. The global pose is read, not updated. False when nothing was written.
bool LimbStretch(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* target,
                 const float4* stretch, SkeletonPose& localPose, SkeletonPose& globalPose);
// Bends the middle joint so the limb spans the target's distance and aims the upper bone at it, by weight w
// (lane 0). A zero-length bone or target leaves the limb as it was.
void LimbSolveTwoBone(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* target,
                      SkeletonPose& localPose, SkeletonPose& globalPose, const float4& weight);
// LimbSolveTwoBone for four limbs side by side (weights[k] and targets[k] for limb k): the same values, when no
// limb shares a node with another or lies below another's nodes. Each end must be directly below its middle and
// each middle below its upper node, each upper node have a parent and each middle node axes of type 0-2; false
// (nothing written) otherwise, or without four-lane arithmetic.
bool LimbSolveTwoBones(const Skeleton& skeleton, const SInt32 upper[4], const SInt32 middle[4], const SInt32 end[4],
                       const float4* const targets[4], SkeletonPose& localPose, SkeletonPose& globalPose,
                       const float weights[4]);
// Turns the limb about its upper-to-end axis so its bend points toward the hint, by weight d; limbs bent less
// than f x their length are left alone. False when nothing was written.
bool LimbApplyHint(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const float4* hint,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float threshold);
// LimbApplyHint for the limbs k with weights[k] above 0 of four side by side, applied[k] telling which were
// turned: the same values, when no limb shares a node with another or lies below another's nodes. Each upper node
// must have a parent; false (nothing written) otherwise, or without four-lane arithmetic.
bool LimbApplyHints(const Skeleton& skeleton, const SInt32 upper[4], const SInt32 middle[4], const SInt32 end[4],
                    const float4* const hints[4], SkeletonPose& localPose, SkeletonPose& globalPose,
                    const float weights[4], float threshold, bool applied[4]);

}  // namespace kinetra
