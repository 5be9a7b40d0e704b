// The Animator's skeleton pose for animators without a transform hierarchy (declared in Animator.h): the pose
// written from the evaluated values, its global form for skinning, the bone lookup and the skinning pose job
// the animation and mesh modules reach through their seams.
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/SkinPose.h"
#include "Runtime/Mesh/SkinPoseJob.h"
#include "Runtime/Objects/Transform.h"

#include <cstdio>
#include <string>

namespace {

// The temporary poses' memory.
kinetra::memory::KinetraAllocator& TemporaryPoseAllocator()
{
    // A single allocator serves both GetGlobalSkeletonPose, which creates a temporary pose, and
    // ReleaseTemporaryPose, which destroys it. The local static is built on first use, and the
    // language guards that first use against several job threads at once.
    static kinetra::memory::KinetraAllocator allocator(kMemTempAlloc);
    return allocator;
}

// The hook takes a plain Object, so the cast decides: another kind of object answers false, as an
// animator that cannot map the bones does.
bool AnimatorSkeletonIndices(Object& object, const UInt32* hashes, size_t count, UInt16* indices)
{
    auto* animator = dynamic_cast<Animator*>(&object);
    return animator != nullptr && animator->GetSkeletonIndices(hashes, count, indices);
}

// Answers the address of the animator's own fence, not a copy, so callers can add jobs to it; it
// is good only while the animator lives.
JobGroupRef* AnimatorJobFence(Object& object)
{
    auto* animator = dynamic_cast<Animator*>(&object);
    return animator != nullptr ? &animator->GetJobFence() : nullptr;
}

}  // namespace

// Takes over the job data and frees it at the end whether or not a pose was found, so the caller
// must not touch it afterwards. The matrices it points to are the result and stay with the caller.
void ComputeAnimatorSkinMatricesJob(SkinPoseJobData* data)
{
    if (data == nullptr)
        return;
    auto* animator = dynamic_cast<Animator*>(data->animator);
    kinetra::SkeletonPose* temporary = nullptr;
    const kinetra::SkeletonPose* pose = animator != nullptr ? animator->GetGlobalSkeletonPose(temporary) : nullptr;
    if (pose == nullptr)
        VEXIL_ERROR("no animated pose. thread failure.");
    // Without a pose the bind poses (identity without them), which may already be the matrices.
    if (pose != nullptr || data->bindPoses != nullptr) {
        kinetra::ComputeSkinMatricesFromPose(pose, data->boneIndices, data->rootIndex, data->boneCount, data->bindPoses,
                                             data->matrices);
    } else {
        for (SInt32 i = 0; i < data->boneCount; ++i)
            data->matrices[i].SetIdentity();
    }
    // Released only after the matrices are computed, because the pose may be this temporary one.
    if (animator != nullptr)
        animator->ReleaseTemporaryPose(temporary);
    FreeSkinPoseJobData(data);
}

void Animator::InstallSkeletonHooks(bool install)
{
    AnimatorSkeletonHooks hooks;
    if (install) {
        hooks.getSkeletonIndices = &AnimatorSkeletonIndices;
        hooks.getJobFence = &AnimatorJobFence;
    }
    SetAnimatorSkeletonHooks(hooks);
    SetAnimatorPoseJob(install ? &ComputeAnimatorSkinMatricesJob : nullptr);
}

bool Animator::GetSkeletonIndices(const UInt32* hashes, size_t count, UInt16* indices)
{
    if (m_HasTransformHierarchy)
        return false;
    // An unbound animator tries to bind first; if there is still no avatar constant after that,
    // the answer is false.
    if (m_Block.memory == nullptr)
        Bind();
    if (m_AvatarConstant == nullptr)
        return false;
    // Tested after the binding, so even an empty list fails for an animator with a transform
    // hierarchy or without an avatar constant.
    if (count == 0)
        return true;
    if (kinetra::FindSkeletonBoneIndices(m_AvatarConstant->m_AvatarSkeleton.Get(), hashes, count, indices))
        return true;
    const Avatar* avatar = m_Avatar;
    char text[512];
    // Bounded by the buffer: a very long avatar name cuts the message short instead of overrunning
    // it.
    std::snprintf(text, sizeof text,
                  "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is "
                  "generated in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                  avatar != nullptr ? avatar->GetName() : "NULL");
    VEXIL_ERROR_OBJECT(text, avatar != nullptr ? avatar->GetInstanceID() : 0);
    return false;
}

// Answers the animator's own written pose once it is ready, and otherwise a default pose built for
// the caller. The caller hands temporary to ReleaseTemporaryPose after the last use of the result;
// it stays null when the result belongs to the animator.
const kinetra::SkeletonPose* Animator::GetGlobalSkeletonPose(kinetra::SkeletonPose*& temporary)
{
    temporary = nullptr;
    kinetra::SkeletonPose* output = m_Block.output != nullptr ? m_Block.output->m_SkeletonPoseOutput : nullptr;
    if (output == nullptr || m_Block.memory == nullptr || m_Block.memory->m_SkeletonPoseOutputReady)
        return output;
    const kinetra::Skeleton* skeleton =
        m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeleton.Get() : nullptr;
    const kinetra::SkeletonPose* defaults =
        m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeletonPose.Get() : nullptr;
    if (skeleton == nullptr || defaults == nullptr || skeleton->m_NodeCount == 0)
        return output;
    temporary = kinetra::CreateSkeletonPose(*skeleton, TemporaryPoseAllocator());
    if (temporary == nullptr)
        return nullptr;
    kinetra::SkeletonPoseCopy(*defaults, *temporary);
    // Node 0 takes the avatar's current transform instead of the default one. This comes before
    // the global pass, which carries it down to the children.
    temporary->m_X[0] = m_Block.memory->m_AvatarX;
    kinetra::SkeletonPoseComputeGlobal(*skeleton, *temporary, *temporary);
    return temporary;
}

void Animator::ReleaseTemporaryPose(kinetra::SkeletonPose* temporary)
{
    if (temporary != nullptr)
        kinetra::DestroySkeletonPose(temporary, TemporaryPoseAllocator());
}

void Animator::WriteSkeletonPoseOutput()
{
    kinetra::SkeletonPose* pose = m_Block.output != nullptr ? m_Block.output->m_SkeletonPoseOutput : nullptr;
    const kinetra::Skeleton* skeleton =
        m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeleton.Get() : nullptr;
    const kinetra::SkeletonPose* defaults =
        m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeletonPose.Get() : nullptr;
    const kinetra::ValueArray* values = m_Block.output != nullptr ? m_Block.output->m_DynamicValuesOutput : nullptr;
    if (pose == nullptr || skeleton == nullptr || defaults == nullptr || skeleton->m_NodeCount == 0 ||
        values == nullptr || m_Bindings == nullptr || m_Bindings->defaults == nullptr)
        return;
    const bool human = IsHumanAvatar();
    // This layout lets the cast below read the bindings as one flat row, where node n's indices
    // start at 3 * n.
    static_assert(sizeof(SkeletonValueIndex) == 3 * sizeof(SInt32), "a node's three value indices in a row");
    const auto* binding = reinterpret_cast<const SInt32*>(m_Bindings->defaults->skeletonValueIndex);
    if (binding != nullptr)
        kinetra::SkeletonPoseFromValues(*skeleton, *defaults, *values, binding, *pose,
                                        human ? &m_AvatarConstant->m_HumanSkeletonReverseIndexArray : nullptr, 0);
    // For a human avatar, node 0 keeps what the values gave it.
    if (!human)
        pose->m_X[0] = m_Block.memory->m_AvatarX;
    kinetra::SkeletonPoseComputeGlobal(*skeleton, *pose, *pose);
    // Set last, once the pose is global: from here GetGlobalSkeletonPose answers this pose instead
    // of building a default one.
    m_Block.memory->m_SkeletonPoseOutputReady = true;
}

// Needs a global pose, not a local one, and also works before the first evaluation, when the pose
// is the temporary default.
void Animator::WriteExposedTransformsOnMainThread()
{
    if (m_AvatarBindings == nullptr || m_AvatarConstant == nullptr)
        return;
    kinetra::SkeletonPose* temporary = nullptr;
    if (const kinetra::SkeletonPose* global = GetGlobalSkeletonPose(temporary))
        WriteExposedTransforms(*m_AvatarBindings, *global);
    ReleaseTemporaryPose(temporary);
}
