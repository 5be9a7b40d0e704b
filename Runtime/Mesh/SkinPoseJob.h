#pragma once
// The skinning pose job: a skinned mesh bound to an animator's skeleton (no bone transforms of its own) has its
// bone matrices made from the animator's pose by the job the animator library installs here. The job takes the
// data (memory label "TempJobAlloc") and frees it. Empty: such a mesh draws in its bind pose.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

struct SkinPoseJobData {
    Object* animator = nullptr;
    const UInt16* boneIndices = nullptr;  // the avatar skeleton node of each bone
    SInt32 rootIndex = -1;                // the root bone's node
    SInt32 boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;  // the mesh's, one per bone; null: none
    Matrix4x4f* matrices = nullptr;         // bone count of them
};

using AnimatorPoseJobFunction = void (*)(SkinPoseJobData* data);
void SetAnimatorPoseJob(AnimatorPoseJobFunction job);
AnimatorPoseJobFunction GetAnimatorPoseJob();
