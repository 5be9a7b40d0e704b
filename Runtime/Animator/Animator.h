#pragma once
// Animator (95): animates its game object's transform hierarchy from a controller asset and an optional avatar.
// It binds lazily (the evaluation block: avatar and controller memory, workspaces, the controller bindings of its
// hierarchy), joins the animator manager while enabled, active and given a controller, and is driven by the
// manager's two frame passes (AnimatorManager.h): the first advances the state machines and evaluates the layers
// on worker jobs, then fires the clip events and the behaviour messages on the main thread; the second writes the
// values back to the bound transforms and properties. Renderers below it are watched for culling. Parameters are
// set by their name hash; the controller's state machine behaviours are cloned per animator and receive the state
// messages. Main thread, except the jobs of the passes, which touch only their own animator.
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ControllerMemory.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/UserList.h"

#include <string>
#include <vector>

class AnimationClip;
class Avatar;
class Renderer;
class RuntimeAnimatorController;
class Transform;
class TransilBehaviour;
struct SkinPoseJobData;
struct StateMachineBehaviourVectorDescription;

// The state info of a layer's state as scripts read it (the script value type has these fields in this order).
struct AnimatorStateInfo {
    SInt32 m_Name = 0;
    SInt32 m_Path = 0;
    SInt32 m_FullPath = 0;
    float m_NormalizedTime = 0;
    float m_Length = 0;
    SInt32 m_Tag = 0;
    SInt32 m_Loop = 0;
};

struct AnimatorClipInfo {
    SInt32 m_ClipInstanceID = 0;
    float m_Weight = 0;
};

// Results of the parameter setters.
enum AnimatorSetResult : int {
    kAnimatorSetOK = 0,
    kAnimatorSetTypeMismatch = 1,
    kAnimatorSetNotFound = 2,
    kAnimatorSetNotInitialized = 3,
    kAnimatorSetDrivenByCurve = 4,
    kAnimatorSetPlayback = 5,
};

enum AnimatorCullingMode : int {
    kAnimateAlways = 0,
    kSkipWriteBackWhenHidden = 1,
    kSkipAllWhenHidden = 2,
};

// The recorder's modes: off; playback (the recorded frames restore the memory, sought by time); record (a frame
// after every second pass, played back instead while the speed is negative).
enum AnimatorRecorderMode : int {
    kRecorderOff = 0,
    kRecorderPlayback = 1,
    kRecorderRecord = 2,
};

enum AnimatorUpdateMode : int {
    kUpdateScaledDelta = 0,
    kUpdateFixedDelta = 1,
    kUpdateUnscaledDelta = 2,
};

// The skinning pose job: a mesh's bone matrices from its animator's global skeleton pose (bind poses, and the log
// "no animated pose. thread failure.", without one); frees the data.
void ComputeAnimatorSkinMatricesJob(SkinPoseJobData* data);

// The name hash of parameters and states: CRC-32 of the UTF-8 bytes; 0 for null.
SInt32 AnimatorStringToHash(const char* name);

// An animator's memory. What binding makes (the bindings, the evaluation's memory, workspaces and outputs) is
// laid out side by side in a chain of chunks, in the order it was made, and goes all at once at Release: one
// animator's evaluation walks few cache lines, apart from its neighbours'. Blocks made outside binding (the
// recorder's copies) are single heap blocks; freeing a block of the chain does nothing.
class AnimatorMemoryAllocator : public kinetra::memory::Allocator {
public:
    explicit AnimatorMemoryAllocator(MemoryLabel label) : m_Heap(label), m_Chain(kChunkBytes) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        return m_Binding ? m_Chain.Allocate(size, alignment) : m_Heap.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override;
    // Between the two, blocks come from the chain.
    void BeginBinding() { m_Binding = true; }
    void EndBinding() { m_Binding = false; }
    // Frees the chain: every block of it must be done with.
    void Release() { m_Chain.Release(); }

private:
    static constexpr size_t kChunkBytes = 4096;
    kinetra::memory::KinetraAllocator m_Heap;
    kinetra::memory::ChainedAllocator m_Chain;
    bool m_Binding = false;
};

class Animator : public Behaviour, public kinetra::IStateMachineBehaviourSender {
    VEXIL_DECLARE_OBJECT_CLASS(Animator, Behaviour)
public:
    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;
    void Reset() override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Binding. IsInitialized: the controller half was built.
    bool IsInitialized() const override { return IsBound(); }
    // The same, without the virtual call (the passes ask it at every step).
    bool IsBound() const { return m_Block.memory != nullptr && !m_Block.memory->m_ControllerMemory.IsNull(); }
    // Fetches what the passes' steps read first beyond the object itself: the evaluation memory and the game
    // object (a hint: nothing is read).
    void PrefetchPassState() const
    {
        __builtin_prefetch(m_Block.memory);
        __builtin_prefetch(GetGameObjectPtr());
    }
    bool EnsureBound();
    void Bind();
    void Unbind();
    void UpdateManagerRegistration();
    void OnTransformChanged(int mask);

    // Culling.
    void SetupCulling();
    void ClearRenderers();
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool AnyRendererVisible() const;
    const std::vector<Renderer*>& GetRenderers() const { return m_Renderers; }

    // Parameters.
    int SetTriggerValue(SInt32 id, bool value);
    int SetTrigger(SInt32 id) { return SetTriggerValue(id, true); }
    int ResetTrigger(SInt32 id) { return SetTriggerValue(id, false); }
    int SetFloat(SInt32 id, float value);
    int GetFloat(SInt32 id, float& value) const;
    int GetBool(SInt32 id, bool& value) const;
    // The text of a failed set (codes 1, 2 and 4); empty for the others.
    static std::string ParameterErrorText(int result, const char* name);
    bool ValidateLayerIndex(int layer) const;
    // which: 0 current, 1 next, 2 exit state.
    bool GetStateInfo(int layer, int which, AnimatorStateInfo& info) const;
    bool FindStateInfoForState(int layer, UInt32 fullPathHash, AnimatorStateInfo& info) const;
    int GetLayerCount() const;

    // Behaviour messages (IStateMachineBehaviourSender), and the passes' own.
    void SendStateMachineMessage(UInt32 fullPathID, UInt32 messageMask) override;
    // The messages of mask that the layers' state outputs hold; true when some behaviour received one.
    bool SendStateMessages(UInt32 mask);
    const std::vector<SInt32>& GetBehaviourInstances() const { return m_BehaviourInstances; }
    const StateMachineBehaviourVectorDescription* GetBehaviourDescription() const;
    // True when at least one behaviour of the key received the message and raised no exception.
    bool DispatchBehaviourMessage(UInt32 stateKey, SInt32 layer, UInt32 messageID, const AnimatorStateInfo* state,
                                  SInt32 stateMachinePathHash);

    // The frame passes' steps (AnimatorManager.cpp).
    void PrepareInput(float delta);
    void EvaluateStateMachinesOnMainThread();
    void EvaluateJob();
    void FireAnimationEvents();
    void ApplyRootMotionToTransform();
    void WriteBackJob();
    void WriteBackOnMainThread(float delta);
    bool StateMachineOnJobs() const { return m_StateMachineOnJobs; }
    bool FirstEvaluationPending() const;
    void ClearSkeletonPoseReady();
    void RequestWriteBack();
    // Before an evaluation out of the passes: the next second pass is the first.
    void MarkFirstEvaluation();

    // Humanoid, root motion and IK (AnimatorHumanoid.cpp). The root-motion step of the evaluation job, the
    // built-in motion handed to a body or controller (the transform set when none takes it), and the second
    // pass's human steps with the OnAnimatorIK callbacks of the IK layers.
    bool IsHumanAvatar() const;
    void EvaluateRootMotionJob();
    void SendAnimatorMoveBuiltin();
    const kinetra::float4& GetDeltaPosition() const { return m_DeltaPosition; }
    // Second pass: the IK and write-back requests with the first-IK flag, for the first step.
    void RequestHumanPass();
    void HumanPrepareJob();
    void IKJob();
    // Layer layer's IK callbacks when it has an IK pass (requests set), else no IK and no write-back this step.
    void PrepareIKLayer(int layer);
    void SendAnimatorIK(int layer);
    // The skeleton pose of an animator without a transform hierarchy (AnimatorSkeleton.cpp): each bone path
    // hash's avatar node (false for an animator keeping its hierarchy, or, with an error naming the avatar, when
    // one is missing), its job fence (the pose work skinning waits for), the global pose (the written one when
    // ready, else a temporary of the default pose at the avatar transform, released with ReleaseTemporaryPose).
    bool GetSkeletonIndices(const UInt32* hashes, size_t count, UInt16* indices);
    JobGroupRef& GetJobFence() { return m_JobFence; }
    const kinetra::SkeletonPose* GetGlobalSkeletonPose(kinetra::SkeletonPose*& temporary);
    static void ReleaseTemporaryPose(kinetra::SkeletonPose* temporary);
    static void InstallSkeletonHooks(bool install);
    // The recorder of the animator's memory (nothing records while no one prepares its storage).
    AvatarPlayback& GetPlayback() { return m_Playback; }
    // Playback: the mode says so, or it records with a negative speed. Parameter writes are then refused.
    bool IsInPlayback() const
    {
        return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0);
    }
    // The recorded frame for time restored into the animator's memory (made one block first), the rest of the
    // time left for the next evaluation; without a frame nothing is restored and both times are 0.
    void SeekPlayback(float time);
    float GetPlaybackTime() const { return m_PlaybackTime; }
    // The builders' avatar memory replaced by one block of it (nothing when it is one already).
    void FlattenAvatarMemory();
    // After the second pass, recording with speed 0 or more: a frame, timed speed x delta after the last.
    void RecordPlaybackFrame(float delta);

    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    Avatar* GetAvatar() const;
    const kinetra::AvatarMemory* GetAvatarMemory() const { return m_Block.memory; }
    const kinetra::AvatarOutput* GetAvatarOutput() const { return m_Block.output; }
    const kinetra::ControllerWorkspace* GetControllerWorkspace() const;
    const AnimatorGenericBindingConstant* GetBindings() const { return m_Bindings; }
    bool OwnsDefaultAvatar() const { return m_OwnsDefaultAvatar; }
    const kinetra::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    const std::vector<AnimationClip*>& GetAnimationClips() const { return m_AnimationClips; }

    static void InitializeClass();
    static void CleanupClass();

    SInt32 m_NormalListIndex = -1;
    SInt32 m_PhysicsListIndex = -1;
    SInt32 m_CullingMode = kAnimateAlways;
    SInt32 m_UpdateMode = kUpdateScaledDelta;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
    float m_Speed = 1.0f;
    SInt32 m_RecorderMode = kRecorderOff;  // nothing in the engine sets another mode

private:
    static void OnRendererEvent(void* userData, Object* sender, int eventType);
    void InstantiateBehaviours();
    void DestroyBehaviours();
    void CollectAnimationClips();
    Transform& GetBindingRoot();
    Transform& OwnTransform() const;
    kinetra::ControllerMemory* GetControllerMemory() const;
    const kinetra::ControllerConstant* GetControllerConstant() const;
    // The parameters' one look-up, over a value type and its store (Animator.cpp): the value's slot, or the code of
    // why it cannot be read or, when `write`, written.
    template <class Kind>
    int FindParameter(SInt32 id, bool write, UInt32& slot) const;
    template <class Kind>
    int SetParameter(SInt32 id, typename Kind::Value value);
    template <class Kind>
    int GetParameter(SInt32 id, typename Kind::Value& value) const;

    bool m_Visible = false;
    AnimatorMemoryAllocator m_Allocator;
    kinetra::AnimatorEvaluationState m_Block;
    const kinetra::AvatarConstant* m_AvatarConstant = nullptr;
    const kinetra::ControllerConstant* m_ControllerConstant = nullptr;
    AnimatorGenericBindingConstant* m_Bindings = nullptr;
    AvatarTransformBinding* m_AvatarBindings = nullptr;
    const AnimationSetBindings* m_SetBindings = nullptr;
    Transform* m_BindingRoot = nullptr;
    bool m_OwnsDefaultAvatar = false;
    JobGroupRef m_JobFence;
    std::vector<Renderer*> m_Renderers;
    std::vector<SInt32> m_BehaviourInstances;
    bool m_StateMachineOnJobs = true;
    // The write-back job sent every change of the written transforms: the main thread has none left to send.
    bool m_TransformChangesSent = false;
    UserListNode m_AvatarLink;
    UserListNode m_ControllerLink;
    std::vector<AnimationClip*> m_AnimationClips;
    bool m_ClipsHaveEvents = false;   // some clip of m_AnimationClips has events
    kinetra::float4 m_DeltaPosition;  // the frame's root motion displacement (world space)
    AvatarPlayback m_Playback{kMemAnimation};
    float m_PlaybackRemainder = 0;  // the time past the sought frame, evaluated next
    float m_PlaybackTime = 0;
    void WriteHumanSkeletonPose();
    void WriteSkeletonPoseOutput();
    void WriteExposedTransformsOnMainThread();
};
