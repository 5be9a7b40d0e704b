/*
 * Keeps the installed pose job in one file-level pointer, and makes and destroys the record that
 * job takes. Record and bone indices share one block, so a single free releases both.
 */
#include "Runtime/Mesh/SkinPoseJob.h"

#include "Runtime/Foundation/MemoryLabel.h"

#include <algorithm>
#include <new>

namespace {

AnimatorPoseJobFunction s_AnimatorPoseJob = nullptr;

}  // namespace

void SetAnimatorPoseJob(AnimatorPoseJobFunction job) { s_AnimatorPoseJob = job; }

AnimatorPoseJobFunction GetAnimatorPoseJob() { return s_AnimatorPoseJob; }

SkinPoseJobData* AllocateSkinPoseJobData(const UInt16* boneIndices, SInt32 boneCount)
{
    // A null array or a negative count gives zero indices, so the copy below touches nothing;
    // boneCount still stores the number passed in.
    const size_t count = boneIndices != nullptr ? size_t(std::max(boneCount, 0)) : 0;
    const size_t indexBytes = count * sizeof(UInt16);
    void* memory = MallocWithLabel(sizeof(SkinPoseJobData) + indexBytes, alignof(SkinPoseJobData), kMemTempJobAlloc, 0,
                                   __FILE__, __LINE__);
    auto* data = new (memory) SkinPoseJobData();
    auto* indices = reinterpret_cast<UInt16*>(data + 1);
    std::copy(boneIndices, boneIndices + count, indices);
    data->boneIndices = boneIndices != nullptr ? indices : nullptr;
    data->boneCount = boneCount;
    return data;
}

void FreeSkinPoseJobData(SkinPoseJobData* data)
{
    if (data == nullptr)
        return;
    data->~SkinPoseJobData();
    FreeWithLabel(data, kMemTempJobAlloc);
}
