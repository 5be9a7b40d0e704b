#include "Runtime/Mesh/SkinPoseJob.h"

namespace {

AnimatorPoseJobFunction s_AnimatorPoseJob = nullptr;

}  // namespace

void SetAnimatorPoseJob(AnimatorPoseJobFunction job) { s_AnimatorPoseJob = job; }

AnimatorPoseJobFunction GetAnimatorPoseJob() { return s_AnimatorPoseJob; }
