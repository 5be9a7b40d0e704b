// The Animator's humanoid, root-motion and IK steps (declared in Animator.h).
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/LayerMotion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RootMotionRecord.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace {

// Carries a character's root motion to its transform and runs the humanoid pose and IK steps, all
// sharing the animator's m_Block. In the second pass RequestHumanPass raises flags in the
// controller workspace, then HumanPrepareJob and IKJob run as jobs. After that PrepareIKLayer
// calls the scripts on the main thread, layer by layer, and sets the flags that tell the next
// IKJob whether to work. The steps test the state they need on entry, since a script callback
// between them may tear the animator down.
constexpr UInt32 kOnAnimatorIKSupported = 0x80;

}  // namespace

bool Animator::IsHumanAvatar() const
{
    return m_AvatarConstant != nullptr && kinetra::IsHumanAvatar(*m_AvatarConstant);
}

void Animator::EvaluateRootMotionJob()
{
    // Cleared before the early return, so an animator without root motion reports no movement
    // instead of the last frame's.
    m_DeltaPosition = {};
    const kinetra::AnimationSet* set = m_SetBindings != nullptr ? m_SetBindings->animationSet : nullptr;
    const bool human = IsHumanAvatar();
    // Without a human avatar, either a root motion bone (index other than -1) or root motion in
    // the bound clips is enough.
    const bool generic = m_AvatarConstant != nullptr &&
                         (m_AvatarConstant->m_RootMotionBoneIndex != -1 || (set != nullptr && set->m_HasRootMotion));
    if (!human && !generic)
        return;
    // The delta is taken before ApplyRootMotion is handed the same memory to work on.
    m_DeltaPosition = kinetra::ComputeDeltaPosition(m_AvatarConstant, set, *m_Block.output, *m_Block.memory);
    kinetra::ApplyRootMotion(m_AvatarConstant, *m_Block.input, *m_Block.output, *m_Block.memory, *m_Block.workspace);
}

void Animator::SendAnimatorMoveBuiltin()
{
    const kinetra::xform& x = m_Block.memory->m_AvatarX;
    const kinetra::float4 q = kinetra::math::Normalize(x.q);
    RootMotionRecord record;
    record.deltaPosition = Vector3f(m_DeltaPosition.x, m_DeltaPosition.y, m_DeltaPosition.z);
    record.targetRotation = Quaternionf(q.x, q.y, q.z, q.w);
    record.gravityWeight =
        m_Block.output->m_MotionOutput != nullptr ? m_Block.output->m_MotionOutput->m_GravityWeight : 0;
    record.applied = false;
    MessageData data;
    // The receiver gets a pointer to this stack record, so it can answer through it, but must not
    // keep it after the call.
    data.SetPointer(kMessageParameterRootMotion, &record);
    SendMessageToGameObject(kOnAnimatorMoveBuiltin, data);
    // A receiver that moved the object itself sets applied. The second test comes before x is used
    // again, because x refers into memory that a torn-down animator no longer has.
    if (record.applied || !IsInitialized())
        return;
    Transform& own = *GetGameObject().GetTransformPtr();
    own.SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), record.targetRotation);
}

void Animator::RequestHumanPass()
{
    kinetra::ControllerWorkspace* workspace =
        m_Block.workspace != nullptr ? m_Block.workspace->m_ControllerWorkspace : nullptr;
    if (workspace == nullptr)
        return;
    workspace->m_WriteBackRequested = true;
    workspace->m_IKRequested = true;
    // Marks the IK run that precedes the layer callbacks; PrepareIKLayer clears it for the later
    // ones.
    workspace->m_FirstIK = true;
}

void Animator::HumanPrepareJob()
{
    if (!IsInitialized() || !IsHumanAvatar() || m_ControllerConstant == nullptr)
        return;
    kinetra::AvatarOutput& output = *m_Block.output;
    kinetra::AvatarWorkspace& workspace = *m_Block.workspace;
    if (output.m_HumanPoseBaseOutput == nullptr || output.m_HumanPoseOutput == nullptr ||
        workspace.m_BodySkeletonPoseWs == nullptr || workspace.m_BodySkeletonPoseWsA == nullptr)
        return;
    kinetra::PrepareHumanPose(*m_AvatarConstant, *output.m_HumanPoseBaseOutput, *output.m_HumanPoseOutput,
                              m_Block.memory->m_AvatarX, m_ControllerConstant->m_LayerArray.m_Count,
                              workspace.m_IKOnFeet, *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA);
}

void Animator::IKJob()
{
    if (!IsInitialized() || !IsHumanAvatar())
        return;
    kinetra::AvatarOutput& output = *m_Block.output;
    kinetra::AvatarWorkspace& workspace = *m_Block.workspace;
    kinetra::ControllerWorkspace* controller = workspace.m_ControllerWorkspace;
    // The manager runs this job on its whole human list for each layer, so m_IKRequested is what
    // makes an animator sit out a layer without IK.
    if (controller == nullptr || !controller->m_IKRequested || output.m_HumanPoseOutput == nullptr ||
        output.m_SkeletonPoseOutput == nullptr || workspace.m_BodySkeletonPoseWs == nullptr ||
        workspace.m_BodySkeletonPoseWsA == nullptr || workspace.m_BodySkeletonPoseWsB == nullptr)
        return;
    kinetra::AvatarMemory& memory = *m_Block.memory;
    kinetra::EvaluateHumanIK(*m_AvatarConstant, *output.m_HumanPoseOutput, *workspace.m_BodySkeletonPoseWs,
                             *workspace.m_BodySkeletonPoseWsA, *workspace.m_BodySkeletonPoseWsB, memory.m_LeftFootX,
                             memory.m_RightFootX, controller->m_FirstIK);
    // IK works on the body skeleton; its result reaches the avatar's skeleton pose only through
    // this conversion, so it has to come second.
    kinetra::HumanSkeletonPoseToAvatarPose(*m_AvatarConstant, *workspace.m_BodySkeletonPoseWs,
                                           *workspace.m_BodySkeletonPoseWsA, *workspace.m_BodySkeletonPoseWsB,
                                           memory.m_AvatarX, *output.m_SkeletonPoseOutput);
}

void Animator::PrepareIKLayer(int layer)
{
    kinetra::ControllerWorkspace* workspace =
        m_Block.workspace != nullptr ? m_Block.workspace->m_ControllerWorkspace : nullptr;
    if (workspace == nullptr || m_ControllerConstant == nullptr)
        return;
    const UInt32 layers = m_ControllerConstant->m_LayerArray.m_Count;
    // The manager counts up to the highest layer count among its humans, so layer may be past this
    // controller's end: beside a three-layer animator, a one-layer one is asked for layers 1 and 2
    // and gets null here.
    const kinetra::LayerConstant* constant =
        layer >= 0 && UInt32(layer) < layers ? m_ControllerConstant->m_LayerArray[UInt32(layer)].Get() : nullptr;
    workspace->m_FirstIK = false;
    if (constant == nullptr || !constant->m_IKPass) {
        // Both flags are still set from the step before; left so, the jobs would solve and write
        // this pose again.
        workspace->m_IKRequested = false;
        workspace->m_WriteBackRequested = false;
        return;
    }
    SendAnimatorIK(layer);
    if (!IsInitialized())
        return;
    // Fetched again instead of reusing the earlier pointer, in case a callback had the animator's
    // memory rebuilt.
    workspace = m_Block.workspace->m_ControllerWorkspace;
    workspace->m_IKRequested = true;
    workspace->m_WriteBackRequested = true;
}

void Animator::SendAnimatorIK(int layer)
{
    // The bit spares building a message no component listens for. State behaviours are told below
    // either way.
    if ((GetGameObject().GetSupportedMessages() & kOnAnimatorIKSupported) != 0) {
        MessageData data;
        data.SetInt(layer);
        SendMessageToGameObject(kOnAnimatorIK, data);
        if (!IsInitialized())
            return;
    }
    const bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    SendStateMessages(kinetra::kOnStateIK);
    // Puts back the earlier value, not false, so a caller's own ban stays in force.
    SetImmediateDestroyForbidden(forbidden);
}

void Animator::WriteHumanSkeletonPose()
{
    if (m_AvatarBindings == nullptr || m_Block.output == nullptr || m_Block.output->m_SkeletonPoseOutput == nullptr ||
        !IsHumanAvatar())
        return;
    WriteSkeletonLocalPose(*m_AvatarBindings, *m_Block.output->m_SkeletonPoseOutput);
}
