#pragma once
// The skinning pose job: a skinned mesh bound to an animator's skeleton (no bone transforms of its own) has its
// bone matrices made from the animator's pose by the job the animator library installs here. The job takes the
// data (made by AllocateSkinPoseJobData) and frees it with FreeSkinPoseJobData. Empty: such a mesh draws in its
// bind pose.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

struct SkinPoseJobData {
    Object* animator = nullptr;
    const UInt16* boneIndices = nullptr;  // the avatar skeleton node of each bone
    SInt32 rootIndex = -1;                // the root bone's node
    SInt32 boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;  // one per bone (may be the matrices themselves); null: none
    Matrix4x4f* matrices = nullptr;         // bone count of them
};

// One block (memory label "TempJobAlloc"): the data with a copy of the boneCount indices after it, where
// boneIndices points, so a job on a worker reads no index of the renderer's.
SkinPoseJobData* AllocateSkinPoseJobData(const UInt16* boneIndices, SInt32 boneCount);
void FreeSkinPoseJobData(SkinPoseJobData* data);

using AnimatorPoseJobFunction = void (*)(SkinPoseJobData* data);
void SetAnimatorPoseJob(AnimatorPoseJobFunction job);
AnimatorPoseJobFunction GetAnimatorPoseJob();
