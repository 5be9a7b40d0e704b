// Feeds arbitrary bytes to the stored forms of the runtime's constants (a controller constant, a skeleton, an avatar
// constant and a clip muscle constant) in the native, swapped and checked reads (the checked ones against today's layout, in both byte
// orders), validates each controller and builds the animation set of those that pass: nothing may crash, read
// out of bounds, allocate from a stored count the input cannot hold or index past an array. The clip read from the
// input, with bindings the input's last bytes pick, goes into a controller's binding set for a small fixed
// hierarchy, whose binding constant is evaluated for three frames in its own layout and then writes one value
// array back. A controller that passes is also bound and
// evaluated for 10 frames (state machines, blend trees and layers) with parameters taken from the input, and the
// clip is sampled at times from the input, forwards, backwards and at NaN, and its root motion evaluated between
// such times, generic and humanoid. A valid human avatar is retargeted, prepared and solved with IK for 10 frames of poses from the
// input, and its pose carried onto the avatar skeleton. Each controller that passes (bound or not) also evaluates
// onto a fixed humanoid and onto the input's human avatar: the layers' motion and human poses, the root motion,
// then the human pass (preparation, IK, the pose onto the avatar skeleton) as an animator runs them.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ClipSampling.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/HumanIK.h"
#include "Runtime/Kinetra/HumanMotion.h"
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/LayerEvaluation.h"
#include "Runtime/Kinetra/LayerMotion.h"
#include "Runtime/Kinetra/RootMotion.h"
#include "Runtime/Kinetra/StateMachineEvaluation.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"
#include "Runtime/Serialization/CacheReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <class T>
const TypeTree& KinetraFuzzTypeTree()
{
    static const TypeTree tree = [] {
        TypeTree declared;
        T record{};
        TypeTreeTransfer transfer(declared, 0, nullptr, 0);
        transfer.TransferRoot(record, T::GetTypeString());
        return declared;
    }();
    return tree;
}

// 0 native, 1 swapped, 2 checked, 3 checked in the other byte order.
template <class T>
T* ReadKinetraFuzzInput(int kind, const std::vector<UInt8>& bytes, kinetra::memory::ChainedAllocator& allocator)
{
    T* record = allocator.Construct<T>();
    MemoryCacheReader reader(bytes);
    const auto read = [&](auto& transfer) {
        transfer.SetUserData(static_cast<kinetra::memory::Allocator*>(&allocator));
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        transfer.TransferRoot(*record, T::GetTypeString());
    };
    if (kind == 0) {
        BinaryReadTransfer transfer;
        read(transfer);
    } else if (kind == 1) {
        SwappedBinaryReadTransfer transfer;
        read(transfer);
    } else {
        CheckedReadTransfer transfer(KinetraFuzzTypeTree<T>().Root(), 0, SInt64(bytes.size()),
                                     kind == 3 ? UInt32(kSwapEndianess) : 0u, kMemDefault);
        read(transfer);
    }
    return record;
}

// The object model with the animation classes and the binding cache, and a root with a child and a grandchild.
Transform* s_Root = nullptr;
// The tests' humanoid of 20 bones as an avatar whose skeleton is its human's.
const kinetra::AvatarConstant* s_Humanoid = nullptr;

const kinetra::AvatarConstant* MakeKinetraFuzzHumanoid()
{
    static KinetraTest::Humanoid humanoid;
    auto* avatar = humanoid.blobs.Construct<kinetra::AvatarConstant>();
    avatar->m_Human = humanoid.human;
    avatar->m_AvatarSkeleton = humanoid.skeleton;
    avatar->m_AvatarSkeletonPose = humanoid.human->m_SkeletonPose.Get();
    const UInt32 count = humanoid.skeleton->m_NodeCount;
    avatar->m_HumanSkeletonIndexArray.Resize(count, humanoid.blobs);
    for (UInt32 i = 0; i < count; ++i)
        avatar->m_HumanSkeletonIndexArray[i] = SInt32(i);
    return avatar;
}

void InitializeOnce()
{
    if (!StartFuzzProcessOnce())
        return;
    RunRegisteredInitFunctions();
    InitializeAnimationModule();
    RegisterObjectModelClassLifecycles();
    RegisterAnimationClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
    Vexil::GameObject& arm = CreateGameObjectWithComponents("arm", "Transform", nullptr);
    Vexil::GameObject& hand = CreateGameObjectWithComponents("hand", "Transform", nullptr);
    arm.GetTransformPtr()->SetParent(root.GetTransformPtr());
    hand.GetTransformPtr()->SetParent(arm.GetTransformPtr());
    s_Root = root.GetTransformPtr();
    s_Humanoid = MakeKinetraFuzzHumanoid();
}

// After a frame's layers: the root motion, and for a human avatar the second pass's preparation, IK and pose.
void FinishKinetraFuzzFrame(const kinetra::EvaluationBindings& bindings, kinetra::AnimatorEvaluationState& state,
                            bool firstIK)
{
    const kinetra::AvatarConstant* avatar = bindings.m_Avatar;
    kinetra::ApplyRootMotion(avatar, *state.input, *state.output, *state.memory, *state.workspace);
    if (avatar == nullptr || !kinetra::IsHumanAvatar(*avatar) || bindings.m_Controller == nullptr)
        return;
    kinetra::AvatarOutput& output = *state.output;
    kinetra::AvatarWorkspace& workspace = *state.workspace;
    if (output.m_HumanPoseBaseOutput == nullptr || output.m_HumanPoseOutput == nullptr ||
        output.m_SkeletonPoseOutput == nullptr || workspace.m_BodySkeletonPoseWs == nullptr ||
        workspace.m_BodySkeletonPoseWsA == nullptr || workspace.m_BodySkeletonPoseWsB == nullptr)
        return;
    kinetra::AvatarMemory& memory = *state.memory;
    kinetra::PrepareHumanPose(*avatar, *output.m_HumanPoseBaseOutput, *output.m_HumanPoseOutput, memory.m_AvatarX,
                              bindings.m_Controller->m_LayerArray.m_Count, workspace.m_IKOnFeet,
                              *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA);
    kinetra::EvaluateHumanIK(*avatar, *output.m_HumanPoseOutput, *workspace.m_BodySkeletonPoseWs,
                             *workspace.m_BodySkeletonPoseWsA, *workspace.m_BodySkeletonPoseWsB, memory.m_LeftFootX,
                             memory.m_RightFootX, firstIK);
    kinetra::HumanSkeletonPoseToAvatarPose(*avatar, *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA,
                                           *workspace.m_BodySkeletonPoseWsB, memory.m_AvatarX,
                                           *output.m_SkeletonPoseOutput);
}

// Bindings picked by the input's last bytes, two bytes each: the path (root, arm, arm/hand, none), the class and
// attribute (transform channels 0 to 4, the active flag, a transform field, a controller parameter, a custom type).
std::vector<StoredGenericBinding> PickBindings(const std::vector<UInt8>& bytes)
{
    const char* const paths[4] = {"", "arm", "arm/hand", "nobody"};
    std::vector<StoredGenericBinding> bindings;
    for (size_t i = 0; i + 2 <= bytes.size() && bindings.size() < 12; i += 2) {
        const UInt8 a = bytes[bytes.size() - 1 - i], b = bytes[bytes.size() - 2 - i];
        StoredGenericBinding binding;
        binding.path = HashBindingText(paths[a & 3]);
        switch ((a >> 2) & 7) {
        case 0:
        case 1:
            binding.classID = 4;
            binding.attribute = b % 5;
            break;
        case 2:
            binding.classID = 1;
            binding.attribute = HashBindingText("m_IsActive");
            break;
        case 3:
            binding.classID = 4;
            binding.attribute = HashBindingText("m_LocalScale.y");
            break;
        case 4:
            binding.classID = 95;
            binding.attribute = b;
            binding.customType = (a & 0x80) != 0 ? 8 : 0;
            break;
        default:
            binding.classID = UInt16(b);
            binding.customType = UInt8(a >> 3);
            binding.attribute = b;
            binding.isPPtrCurve = (a & 0x40) != 0;
            break;
        }
        bindings.push_back(binding);
    }
    return bindings;
}

// Three frames of the controller evaluated in the layout the bindings write back (the binding constant's own),
// with the input's clip sampled into it.
void EvaluateBoundKinetraFuzzController(const kinetra::EvaluationBindings& bound, const std::vector<UInt8>& bytes,
                                        kinetra::memory::Allocator& allocator, const kinetra::AvatarConstant* human)
{
    for (int pass = 0; pass < 3; ++pass) {
        kinetra::EvaluationBindings bindings = bound;
        if (pass == 1)
            bindings.m_Avatar = s_Humanoid;
        if (pass == 2 && human == nullptr)
            break;
        if (pass == 2)
            bindings.m_Avatar = human;
        kinetra::AnimatorEvaluationState state = kinetra::CreateAnimatorEvaluationState(bindings, true, allocator);
        kinetra::ControllerMemory* memory = state.memory != nullptr ? state.memory->m_ControllerMemory.Get() : nullptr;
        if (memory != nullptr && state.workspace != nullptr && state.input != nullptr && state.output != nullptr &&
            state.clipMemory != nullptr && bindings.m_AnimationSet != nullptr) {
            for (int frame = 0; frame < 3; ++frame) {
                memory->m_FirstEval = frame == 0 ? 1 : 2;
                state.input->m_DeltaTime = bytes.empty() ? 0.1f : float(bytes[size_t(frame) % bytes.size()]) / 64.0f;
                kinetra::EvaluateControllerStateMachines(*state.input, *state.memory, *state.workspace,
                                                         bindings.m_Controller, bindings.m_AnimationSet);
                kinetra::EvaluateLayers(bindings, *state.input, *state.output, *state.memory, *state.workspace,
                                        *state.clipMemory);
                FinishKinetraFuzzFrame(bindings, state, frame == 0);
            }
        }
        kinetra::DestroyAnimatorEvaluationState(state, allocator);
    }
}

// The controller's binding set over 16 clip slots holding the input's clip, bound below the hierarchy, evaluated
// in the binding constant's layout and written from a value array of the set's layout.
void BindAndWriteBack(const kinetra::ControllerConstant& controller, kinetra::ClipMuscleConstant* muscle,
                      const std::vector<UInt8>& bytes, const kinetra::AvatarConstant* human)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
    clip->SetMuscleClip(muscle, 1);
    clip->m_ClipBindingConstant.genericBindings = PickBindings(bytes);
    std::vector<PPtr<AnimationClip>> clips(16);
    for (size_t i = 0; i < clips.size(); i += 3)
        clips[i] = PPtr<AnimationClip>(clip);
    kinetra::memory::KinetraAllocator allocator(kMemAnimation);
    AnimationSetBindings* set = CreateAnimationSetBindings(controller, clips, allocator);
    if (set != nullptr && set->animationSet != nullptr) {
        for (int trim = 0; trim < 2; ++trim) {
            AnimatorGenericBindingConstant* constant =
                BuildAnimatorGenericBindingConstant(*set, *s_Root, nullptr, &controller, trim != 0, allocator);
            if (constant != nullptr && constant->defaults != nullptr)
                EvaluateBoundKinetraFuzzController(constant->defaults->evaluation, bytes, allocator, human);
            kinetra::ValueArray* values = kinetra::CreateValueArray(set->animationSet->m_BoundValues, allocator);
            if (constant != nullptr && values != nullptr) {
                WriteTransformBindings(*constant, *values, *s_Root);
                WriteGenericFloatValues(*constant, *values);
                WriteGenericPPtrValues(*constant, *values);
                if (HasRootTransformValues(*constant, false))
                    WriteRootTransformValues(*constant, *values, *s_Root, false);
                NotifyTransformChanges(*s_Root);
            }
            kinetra::DestroyValueArray(values, allocator);
            DestroyAnimatorGenericBindingConstant(constant, allocator);
        }
    }
    DestroyAnimationSetBindings(set, allocator);
    clip->SetMuscleClip(nullptr, 0);
    DestroyObjectImmediate(clip);
    // The hierarchy starts every input as it was made.
    for (Transform* transform = s_Root; transform != nullptr;
         transform = transform->GetChildrenCount() != 0 ? &transform->GetChild(0) : nullptr) {
        transform->SetLocalPosition(Vector3f(0, 0, 0));
        transform->SetLocalRotation(Quaternionf(0, 0, 0, 1));
        transform->SetLocalScale(Vector3f(1, 1, 1));
        transform->GetGameObject().SetActive(true);
    }
}

// The input's bytes from the end, as floats (parameters and times that change with the input).
float KinetraFuzzFloat(const std::vector<UInt8>& bytes, size_t index)
{
    UInt32 word = 0;
    for (size_t b = 0; b < 4 && !bytes.empty(); ++b)
        word = (word << 8) | bytes[(bytes.size() - 1 - (index * 4 + b) % bytes.size())];
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

void EvaluateKinetraFuzzController(const kinetra::ControllerConstant& controller, kinetra::AnimationSet& set,
                                   const std::vector<UInt8>& bytes, kinetra::memory::Allocator& allocator,
                                   const kinetra::AvatarConstant* avatar)
{
    kinetra::EvaluationBindings bindings;
    bindings.m_Avatar = avatar;
    bindings.m_Controller = &controller;
    bindings.m_AnimationSet = &set;
    kinetra::AnimatorEvaluationState state = kinetra::CreateAnimatorEvaluationState(bindings, false, allocator);
    kinetra::ControllerMemory* memory = state.memory != nullptr ? state.memory->m_ControllerMemory.Get() : nullptr;
    if (memory == nullptr || state.workspace == nullptr || state.input == nullptr || state.output == nullptr ||
        state.clipMemory == nullptr)
        return;
    kinetra::ValueArray* parameters = memory->m_Values.Get();
    for (int frame = 0; frame < 10; ++frame) {
        if (parameters != nullptr) {
            for (size_t i = 0; i < parameters->m_FloatValues.size(); ++i)
                parameters->m_FloatValues[i] = KinetraFuzzFloat(bytes, i + size_t(frame));
            for (size_t i = 0; i < parameters->m_IntValues.size(); ++i)
                parameters->m_IntValues[i] = SInt32(bytes[(i + size_t(frame)) % bytes.size()]) - 128;
            for (size_t i = 0; i < parameters->m_BoolValues.size(); ++i)
                parameters->m_BoolValues[i] = (bytes[(i * 7 + size_t(frame)) % bytes.size()] & 1) != 0;
        }
        memory->m_FirstEval = frame == 0 ? 1 : 2;
        state.input->m_DeltaTime = frame == 3 ? 0.0f : 1.0f / 30;
        kinetra::EvaluateControllerStateMachines(*state.input, *state.memory, *state.workspace, &controller, &set);
        kinetra::EvaluateLayers(bindings, *state.input, *state.output, *state.memory, *state.workspace,
                                *state.clipMemory);
        FinishKinetraFuzzFrame(bindings, state, frame == 0);
    }
    kinetra::DestroyAnimatorEvaluationState(state, allocator);
}

void SampleKinetraFuzzClip(const kinetra::ClipMuscleConstant& constant, const std::vector<UInt8>& bytes,
                           kinetra::memory::Allocator& allocator)
{
    const kinetra::Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return;
    const UInt32 curves = kinetra::GetClipCurveCount(*clip);
    kinetra::ClipMemory* memory = kinetra::CreateClipMemory(*clip, curves + 3, allocator);
    kinetra::ClipOutput* output = kinetra::CreateClipOutput(curves < 4096 ? curves : 4096, allocator);
    if (memory == nullptr || output == nullptr)
        return;
    const float times[] = {KinetraFuzzFloat(bytes, 0), KinetraFuzzFloat(bytes, 1), -1.0f, NAN, 0.5f};
    for (float time : times) {
        kinetra::EvaluateClip(*clip, time, *memory, *output);
        kinetra::EvaluateClipCurve(*clip, time, *memory, UInt32(bytes.size()));
        kinetra::GetRootX(constant, *memory, time);
        kinetra::GetGoalX(constant, *memory, 2, time);
    }
    kinetra::HumanPose pose;
    kinetra::ClipValuesToHumanPose(constant, output->values, output->count, pose);
    kinetra::DeltaStartToHumanPose(constant, pose);
    kinetra::GetMotionStartX(constant);

    // Root motion between times from the input, forwards and backwards, across loops.
    kinetra::LeafTimeInput input;
    kinetra::MotionOutput motion;
    for (int frame = 0; frame < 4; ++frame) {
        input.m_PreviousTime = KinetraFuzzFloat(bytes, size_t(2 + frame));
        input.m_CurrentTime = KinetraFuzzFloat(bytes, size_t(3 + frame));
        input.m_TimeScale = frame % 2 == 0 ? 1.0f : -2.0f;
        kinetra::EvaluateGenericLeafMotion(constant, input, motion, *memory);
        kinetra::SamplePreviousMotion(constant, input, motion, *memory);
        input.m_Mirror = frame % 3 == 0;
        kinetra::EvaluateLeafMotion(constant, input, output->values, output->count, motion, pose, *memory);
        kinetra::GetMotionDeltaX(motion);
    }
}

// A human pose from the input's bytes: muscles, goals with their weights and hints, and the look-at.
kinetra::HumanPose KinetraFuzzHumanPose(const std::vector<UInt8>& bytes, int frame)
{
    kinetra::HumanPose pose;
    const size_t base = size_t(frame) * 7;
    for (size_t k = 0; k < 52; ++k)
        pose.m_DoFArray[k] = KinetraFuzzFloat(bytes, base + k);
    for (size_t g = 0; g < 4; ++g) {
        kinetra::HumanGoal& goal = pose.m_GoalArray[g];
        goal.m_X.t = {KinetraFuzzFloat(bytes, base + g), KinetraFuzzFloat(bytes, base + g + 1), 0, 0};
        goal.m_X.q = kinetra::NormalizeQuaternionSafe(
            {KinetraFuzzFloat(bytes, base + g + 2), 0, KinetraFuzzFloat(bytes, base + g + 3), 1});
        goal.m_WeightT = KinetraFuzzFloat(bytes, base + g + 4);
        goal.m_WeightR = KinetraFuzzFloat(bytes, base + g + 5);
        goal.m_HintWeightT = KinetraFuzzFloat(bytes, base + g + 6);
    }
    pose.m_LookAtPosition = {KinetraFuzzFloat(bytes, base + 8), 1, KinetraFuzzFloat(bytes, base + 9), 0};
    pose.m_LookAtWeight = {KinetraFuzzFloat(bytes, base + 10), KinetraFuzzFloat(bytes, base + 11), 1, 1};
    return pose;
}

// A valid avatar made human where it is: 10 frames of retarget, preparation, IK (the first pass setting hints)
// and the pose onto the avatar skeleton, with mirroring and the whole-pose operations on the way.
void EvaluateKinetraFuzzHumanoid(const kinetra::AvatarConstant& avatar, const std::vector<UInt8>& bytes,
                                 kinetra::memory::Allocator& allocator)
{
    if (!kinetra::IsHumanAvatar(avatar) || avatar.m_AvatarSkeleton.IsNull())
        return;
    const kinetra::Skeleton& skeleton = *avatar.m_Human->m_Skeleton;
    if (skeleton.m_NodeCount > 4096 || avatar.m_AvatarSkeleton->m_NodeCount > 4096)
        return;
    kinetra::SkeletonPose* local = kinetra::CreateSkeletonPose(skeleton, allocator);
    kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(skeleton, allocator);
    kinetra::SkeletonPose* scratch = kinetra::CreateSkeletonPose(skeleton, allocator);
    kinetra::SkeletonPose* avatarPose = kinetra::CreateSkeletonPose(*avatar.m_AvatarSkeleton, allocator);
    if (local == nullptr || global == nullptr || scratch == nullptr || avatarPose == nullptr)
        return;
    kinetra::xform avatarX;
    avatarX.t = {KinetraFuzzFloat(bytes, 12), 0, 0, 0};
    kinetra::xform leftFoot, rightFoot;
    for (int frame = 0; frame < 10; ++frame) {
        const kinetra::HumanPose first = KinetraFuzzHumanPose(bytes, frame);
        kinetra::HumanPose second = KinetraFuzzHumanPose(bytes, frame + 1);
        if (frame % 3 == 1)
            kinetra::HumanPoseMirror(second);
        kinetra::PrepareHumanPose(avatar, first, second, avatarX, UInt32(frame % 3), frame % 2 == 0, *local, *global);
        kinetra::EvaluateHumanIK(avatar, second, *local, *global, *scratch, leftFoot, rightFoot, frame == 0);
        kinetra::HumanSkeletonPoseToAvatarPose(avatar, *local, *global, *scratch, avatarX, *avatarPose);
        kinetra::HumanPose delta;
        kinetra::HumanPoseSub(delta, second, first);
        kinetra::HumanPoseWeight(delta, delta, KinetraFuzzFloat(bytes, size_t(frame)));
        kinetra::HumanPoseAdd(second, second, delta);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InitializeOnce();
    if (size > (1u << 16))
        return 0;
    const std::vector<UInt8> bytes(data, data + size);
    for (int kind = 0; kind < 4; ++kind) {
        kinetra::memory::ChainedAllocator allocator(4096);
        kinetra::ControllerConstant* controller =
            ReadKinetraFuzzInput<kinetra::ControllerConstant>(kind, bytes, allocator);
        kinetra::AnimationSet* controllerSet = nullptr;
        const kinetra::AvatarConstant* human = nullptr;
        std::string field;
        if (controller != nullptr && kinetra::ValidateControllerConstant(*controller, 16, &field)) {
            kinetra::AnimationSet* set = kinetra::CreateAnimationSet(*controller, 16, allocator);
            if (set != nullptr && (set->m_MaxBlendCount < 2 || set->m_MaxBlendCount % 2 != 0))
                __builtin_trap();
            if (set != nullptr && !bytes.empty()) {
                EvaluateKinetraFuzzController(*controller, *set, bytes, allocator, nullptr);
                EvaluateKinetraFuzzController(*controller, *set, bytes, allocator, s_Humanoid);
            }
            controllerSet = set;
            // Value arrays of the parameters, blended and mixed against the defaults.
            const kinetra::ValueArray* defaults = controller->m_DefaultValues.Get();
            kinetra::ValueArray* values = kinetra::CreateValueArray(controller->m_Values.Get(), allocator);
            kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(controller->m_Values.Get(), allocator);
            if (defaults != nullptr && values != nullptr && mask != nullptr) {
                kinetra::ValueArrayCopy(*defaults, *values);
                kinetra::SetValueArrayMask(*mask, true);
                const kinetra::ValueArray* inputs[] = {defaults, values};
                const float weights[] = {0.25f, 0.5f};
                kinetra::ValueArrayBlend(defaults, *values, inputs, weights, 2, *mask);
                kinetra::ValueArrayLayerMix(*defaults, *defaults, *mask, false, *values, *mask, 0.75f);
            }
        }
        kinetra::Skeleton* skeleton = ReadKinetraFuzzInput<kinetra::Skeleton>(kind, bytes, allocator);
        if (skeleton != nullptr && kinetra::ValidateSkeleton(*skeleton, &field)) {
            kinetra::SkeletonPose* local = kinetra::CreateSkeletonPose(*skeleton, allocator);
            kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(*skeleton, allocator);
            if (local != nullptr && global != nullptr)
                kinetra::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
        }
        kinetra::AvatarConstant* avatar = ReadKinetraFuzzInput<kinetra::AvatarConstant>(kind, bytes, allocator);
        if (avatar != nullptr && kinetra::ValidateAvatarConstant(*avatar, &field) == kinetra::kAvatarValid) {
            kinetra::AvatarCheckConsistency(*avatar, allocator);
            const kinetra::Skeleton* bones = avatar->m_AvatarSkeleton.Get();
            const kinetra::SkeletonPose* pose = avatar->m_AvatarSkeletonPose.Get();
            kinetra::SkeletonPose* global = bones != nullptr ? kinetra::CreateSkeletonPose(*bones, allocator) : nullptr;
            if (pose != nullptr && global != nullptr)
                kinetra::SkeletonPoseComputeGlobal(*bones, *pose, *global);
            EvaluateKinetraFuzzHumanoid(*avatar, bytes, allocator);
            if (kinetra::IsHumanAvatar(*avatar)) {
                human = avatar;
                if (controllerSet != nullptr && !bytes.empty())
                    EvaluateKinetraFuzzController(*controller, *controllerSet, bytes, allocator, avatar);
            }
        }
        kinetra::ClipMuscleConstant* muscle = ReadKinetraFuzzInput<kinetra::ClipMuscleConstant>(kind, bytes, allocator);
        if (muscle != nullptr && !bytes.empty())
            SampleKinetraFuzzClip(*muscle, bytes, allocator);
        if (muscle != nullptr && controller != nullptr && kinetra::ValidateControllerConstant(*controller, 16, &field))
            BindAndWriteBack(*controller, muscle, bytes, human);
    }
    return 0;
}
