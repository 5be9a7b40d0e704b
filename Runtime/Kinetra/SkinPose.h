#pragma once
// Skinning from a skeleton pose: a skinned mesh's bones found in an avatar skeleton by their path hashes, and its
// bone matrices built from the skeleton's global pose relative to the root bone, times the bind poses.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra {

// Each hash's node as a 16-bit index, in order; false at the first hash the skeleton (null: none) does not hold
// or whose node does not fit 16 bits. True for no hashes.
bool FindSkeletonBoneIndices(const Skeleton* skeleton, const UInt32* hashes, size_t count, UInt16* indices);

// matrix i = inverse(root, unit scale) x TRS(pose[indices[i]]) x bindPoses[i] (bindPoses null: none). Without a
// pose every matrix is the bind pose; an index at or past the pose's nodes, or a root outside it, gives that
// bone (or every bone) its bind pose. False without a pose.
bool ComputeSkinMatricesFromPose(const SkeletonPose* globalPose, const UInt16* indices, SInt32 rootIndex, SInt32 count,
                                 const Matrix4x4f* bindPoses, Matrix4x4f* matrices);

}  // namespace kinetra
