#pragma once
// Twist along the limbs: a bone keeps a share of its own twist and hands the rest to its child, the avatar's four
// twist settings applied over the eight limb segments, and the twist of a hand or foot moved into its lower arm
// or leg; every lower bone keeps its orientation relative to the limb's parent.
#include "Runtime/Kinetra/AvatarConstant.h"

namespace kinetra {

// Bones a and b are human bone numbers (b the child of a); pairs without nodes or axes are skipped.
void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int a, int b, const float4& weight);
void DistributeTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch);
// Nothing changes while the end bone's twist stays below the tolerance, in degrees.
void TransferLimbEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int middle, int end,
                          float toleranceDegrees);
// TransferLimbEndTwist for four limbs in turn, the same bits; side by side when the limbs share no node and each
// end bone sits directly below its middle one.
void TransferLimbEndTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch, const int middle[4],
                           const int end[4], float toleranceDegrees);

}  // namespace kinetra
