#pragma once
// The motion of one humanoid clip leaf: its human pose expressed relative to the clip's motion (motion curves, or
// the root's yaw raised by the level, turned by the heading offset, measured from the feet), the frame's
// displacement as velocities, the previous feet in the previous motion's frame, the target seen from the current
// motion, the loop-blend correction of looping clips, and mirroring.
#include "Runtime/Kinetra/RootMotion.h"

namespace kinetra {

// values: the clip's sampled floats at the current time (count of them). motion holds what SamplePreviousMotion
// left for this leaf.
void EvaluateLeafMotion(const ClipMuscleConstant& constant, const LeafTimeInput& input, const float* values,
                        UInt32 count, MotionOutput& motion, HumanPose& pose, ClipMemory& memory);

}  // namespace kinetra
