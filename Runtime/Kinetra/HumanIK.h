#pragma once
// Inverse kinematics of a humanoid: the full-body solver (look-at through spine, chest, neck, head and eyes, then
// each limb's position goal with stretch and hint, then the rotation goals), the preparation that retargets the
// evaluated poses and readies the foot goals, the IK stage that consumes the weights, and the human skeleton's
// pose carried onto the avatar skeleton.
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra {

// The global turn, scaled by w (lane 0) through its vector part, that brings a bone looking from origin along
// axis of the axes frame onto target.
float4 LookAtRotation(const xform& bone, const float4& origin, const float4& axesRotation, const float4& axis,
                      const float4& target, const float4& weight);
// Gives goal 0-3's end bone the global rotation r, then moves its twist into the middle bone.
void SetGoalEndRotation(const Human& human, const float4* rotation, int goal, SkeletonPose& local, SkeletonPose& global,
                        SkeletonPose& scratch);
// Corrects local toward the pose's look-at and goals (global valid on entry; scratch is work space).
void SolveFullBodyIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                     SkeletonPose& scratch);

// Retargets first (with second's muscles when there are two layers or more) into local and global through the
// avatar transform; second ends holding the placed root and goals with every goal and look-at weight 0, and the
// foot goals at full weight and spaced apart when ikOnFeet.
void PrepareHumanPose(const AvatarConstant& avatar, const HumanPose& first, HumanPose& second, const xform& avatarX,
                      UInt32 layerCount, bool ikOnFeet, SkeletonPose& local, SkeletonPose& global);
// side 1 the left foot (goal 0), 0 the right (goal 1).
void ActivateFootGoal(int side, const AvatarConstant& avatar, const xform& avatarX, HumanPose& pose);

// The IK stage: local's root from the pose, the solve when any weight is set, the feet goals out, the hints set
// to the middle bones on the first IK pass, and every weight consumed. global is work space: only the chains the
// solver and the hints read are composed.
void EvaluateHumanIK(const AvatarConstant& avatar, HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                     SkeletonPose& scratch, xform& leftFootX, xform& rightFootX, bool firstIK);
// The human skeleton's local pose, twist distributed, onto the avatar skeleton's pose (avatar nodes outside the
// human keep the avatar's pose, node 0 the avatar transform). global and scratch are work space.
void HumanSkeletonPoseToAvatarPose(const AvatarConstant& avatar, const SkeletonPose& local, SkeletonPose& global,
                                   SkeletonPose& scratch, const xform& avatarX, SkeletonPose& avatarPose);
// Per node i from first: the bound values (binding[3 i + 0..2]: position, rotation and scale indices, -1 unbound)
// or the fallback; nodes the reverse map gives a human node are skipped. Indices outside the values fall back.
void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& fallback, const ValueArray& values,
                            const SInt32* binding, SkeletonPose& output, const BlobArray<SInt32>* reverse,
                            UInt32 first);

// The reverse: each node's translation, rotation and scale into the value array at its binding indices (-1 or an
// index outside the values: not written).
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SInt32* binding,
                          ValueArray& values);

}  // namespace kinetra
