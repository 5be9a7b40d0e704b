#pragma once
// A human pose written to a skeleton of any proportions: each mapped bone's muscles (through the bone-to-muscle
// table) become its local rotation, the hips are placed so that the posed body's mass-centre frame is the pose's
// root, and the goals are carried (scaled and placed) for the IK that follows; with the body frame, the goal
// axes and the limbs' middle bones the IK needs.
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"

namespace kinetra {

// The body muscle driving axis 0-2 of a human bone, or -1.
SInt32 HumanBoneMuscle(int bone, int axis);
// The skeleton node of a human bone, or -1 (also for a human without a skeleton or an index outside it). Inline:
// the solver and the pose passes ask it for every bone they touch.
inline SInt32 HumanBoneNode(const Human& human, int bone)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr || bone < 0 || size_t(bone) >= kHumanBoneCount)
        return -1;
    const SInt32 node = human.m_HumanBoneIndex[size_t(bone)];
    return node >= 0 && UInt32(node) < skeleton->m_NodeCount ? node : -1;
}

// Writes the local rotations of every mapped bone (hips aside) and, for a human with hands, finger bone.
void HumanPoseApplyMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local);
// The body's mass centre and orientation in the global pose (scale 1).
xform ComputeBodyX(const Human& human, const SkeletonPose& global);
// The fixed rotation of goal 0-3's axis (feet, left hand, right hand).
float4 GoalAxisRotation(int goal);
// The global position of the middle bone (lower leg or arm) of goal 0-3's limb.
float4 GoalMiddleBonePosition(const Human& human, const SkeletonPose& global, int goal);
// Writes the pose (and the muscles of second when given) to local through the human's default pose, its root
// placed by x; work ends holding the placed root and goals, global the muscle-posed globals of the human bones
// and the nodes above them (the fingers' are work space). A human without a skeleton or default pose, or poses
// shorter than its skeleton, write nothing.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* second, const xform& x,
                             HumanPose& work, SkeletonPose& local, SkeletonPose& global);

}  // namespace kinetra
