#pragma once
// Operations on human poses in muscle space: resets, copies (whole or by a human pose mask), N-way blends,
// masked interpolation toward a pose and masked addition of an additive pose, and the folding of the muscles of
// bones a skeleton lacks into their neighbours.
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"

namespace kinetra {

// Mask bits: 0 the root, 1-52 the body muscles, 53-56 the goals, 57 and 58 the hands' finger muscles.
HumanPoseMask FullHumanPoseMask();
bool HumanPoseMaskBit(const HumanPoseMask& mask, int bit);
bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask);
bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask);

void HandPoseReset(HandPose& pose);
void HumanPoseReset(HumanPose& pose);
// Root and goal transforms identity, every muscle 0; look-at, goal weights and hints, grabs and hand scalars kept.
void HumanPoseResetValues(HumanPose& pose);

constexpr UInt32 kHumanPoseCopySkipTransforms = 1;
// The root and goal transforms (unless skipped) and every muscle.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, UInt32 flags = 0);
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// The weighted sum of count poses; rotations sign-aligned as they add, the weight missing to 1 filled with the
// identity.
void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, UInt32 count);
void HumanPoseLerpMasked(HumanPose& destination, const HumanPose& target, const HumanPoseMask& mask, float weight);
void HumanPoseAddMasked(HumanPose& destination, const HumanPose& additive, const HumanPoseMask& mask, float weight);

// Which of the neck, chest and shoulders a skeleton has; their muscles move to the head, spine and arms when not.
struct HumanPresentBones {
    bool neck = true, chest = true, leftShoulder = true, rightShoulder = true;
};
void HumanAdjustMissingBones(HumanPose& pose, const HumanPresentBones& present);

// Mirrors the pose across the character's left-right plane in place: muscles by their sign table and exchanged
// between the sides, goal transforms exchanged and reflected (feet and hands given their half turn), the root
// reflected, the hands' finger muscles exchanged. Twice is the identity.
void HumanPoseMirror(HumanPose& pose);
// Whole-pose deltas over the root, goals and muscles (out may alias a).
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& out, const HumanPose& pose, float weight);

}  // namespace kinetra
