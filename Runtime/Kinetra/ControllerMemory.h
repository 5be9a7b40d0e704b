#pragma once
// The runtime records of an animator playing a controller: the persistent memory that carries the animation
// state from one evaluation to the next (avatar memory, controller memory, one state-machine memory per machine,
// two blending states per layer; linked by OffsetPtr so it can be copied as one block), the per-evaluation input
// and output records, and the workspaces every evaluation writes into. Every block is sized when the animator
// binds (leaf lists by the animation set's maximum blend count, tree workspaces by the largest node count of the
// machine, clip records by layers x maximum blend count); evaluation never allocates.
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/BlendTree.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ClipSampling.h"

namespace kinetra {

struct MotionOutput;  // root motion of a leaf or layer; none is built until root motion is evaluated

// A state request of the animator for one layer, or (state ID 0) the time a started transition carries over to
// its destination.
struct GotoStateInfo {
    UInt32 m_StateID = 0;
    float m_NormalizedTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionTime = 0;
    float m_TimeOffset = 0;  // seconds
};

// Where sub-state-machine messages go while a machine is evaluated on the main thread, and whether the
// animator still holds its memory after a script ran.
class IStateMachineBehaviourSender {
public:
    virtual ~IStateMachineBehaviourSender() = default;
    virtual bool IsInitialized() const = 0;
    virtual void SendStateMachineMessage(UInt32 fullPathID, UInt32 messageMask) = 0;
};

// Behaviour message bits of a state output; 128 is nothing to report.
enum StateMessageMask : UInt32 {
    kOnStateEnter = 1,
    kOnStateExit = 2,
    kOnStateUpdate = 4,
    kOnStateMove = 8,
    kOnStateIK = 16,
    kOnStateMachineEnter = 32,
    kOnStateMachineExit = 64,
    kNoStateMessage = 128,
};

struct StateMachineMemory {
    UInt32 m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    UInt32 m_CurrentStateIndex = 0;
    UInt32 m_NextStateIndex = 0;
    UInt32 m_ExitStateIndex = 0;
    SInt32 m_TransitionIndex = -1;
    SInt32 m_TransitionSourceStateIndex = -1;  // -1: the any-state list
    UInt32 m_TransitionType = 1;               // 1 by a transition, |2 through an entry, |4 through an exit
    float m_CurrentStatePreviousTime = 0;
    float m_NextStatePreviousTime = 0;
    float m_CurrentStateDuration = 0;
    float m_NextStateDuration = 0;
    float m_ExitStateDuration = 0;
    float m_TransitionStartTime = 0;
    float m_TransitionTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
};

// The weighted clips of one state in one motion set (m_Capacity slots each).
struct MotionSetLeaves {
    UInt32 m_Count = 0;
    UInt32 m_Capacity = 0;
    SInt32* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    float* m_TimeScale = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

struct StateOutput {
    MotionSetLeaves* m_MotionSetLeaves = nullptr;  // one per motion set
    float m_Time = 0;
    float m_PreviousTime = 0;
    UInt32 m_FullPathID = 0;
    UInt32 m_MessageMask = kNoStateMessage;
    bool m_IKOnFeet = false;
    bool m_WriteDefaultValues = true;
};

struct StateMachineOutput {
    float m_BlendFactor = 0;
    StateOutput m_CurrentState;
    StateOutput m_NextState;
    UInt32 m_MotionSetCount = 0;
    bool m_InterruptionStarted = false;
};

// One blend-tree input, output and workspace per motion set.
struct BlendTreeWorkspaceSet {
    BlendTreeInput** m_Inputs = nullptr;
    BlendTreeOutput** m_Outputs = nullptr;
    BlendTreeWorkspace** m_Workspaces = nullptr;
    UInt32 m_MotionSetCount = 0;
};

struct StateMachineWorkspace {
    BlendTreeWorkspaceSet* m_BlendTrees = nullptr;
    const ValueArrayConstant* m_Values = nullptr;  // set per evaluation
    bool* m_ConsumedTriggers = nullptr;            // set per evaluation, one per bool value
    UInt32 m_ConsumedTriggerCount = 0;
    // Some state of the machine keeps its layer's values (write defaults off): the layers it drives keep their
    // result every evaluation, not only while a transition runs.
    bool m_KeepsLayerValues = false;
};

// One layer's blended result, kept from one evaluation to the next.
struct BlendingState {
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0;
};

struct ControllerMemory {
    UInt32 m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    UInt32 m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<BlendingState> m_BlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;  // the parameters
    SInt32 m_FirstEval = 0;          // 0 not evaluated, 1 the first evaluation, 2 later
};

struct AvatarMemory {
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct AvatarInput {
    GotoStateInfo* m_GotoStateInfos = nullptr;  // one per layer
    UInt32 m_LayerCount = 0;
    float m_DeltaTime = 0;
    SInt32 m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_LinearVelocityBlending = false;
    IStateMachineBehaviourSender* m_BehaviourSender = nullptr;
};

struct AvatarOutput {
    ValueArray* m_DynamicValuesOutput = nullptr;
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPoseBaseOutput = nullptr;  // the layers whose body mask has the root
    HumanPose* m_HumanPoseOutput = nullptr;      // every layer
};

// The clip window one leaf covered in this evaluation, for the animation events.
struct EvaluatedClipInfo {
    SInt32 m_ClipID = -1;
    SInt32 m_LayerIndex = -1;
    float m_Weight = 0;
    float m_PreviousTime = 0;
    float m_Time = 0;
    float m_TimeScale = 1.0f;
    UInt32 m_StateFullPathID = 0;
    bool m_FirstEvaluation = false;
};

// The pool of leaf results one layer blends (m_Count slots).
struct LeafOutputs {
    ValueArray** m_Values = nullptr;
    MotionOutput** m_Motions = nullptr;
    HumanPose** m_Poses = nullptr;
    float* m_Weights = nullptr;
    UInt32 m_Count = 0;
};

struct ControllerWorkspace {
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    UInt32 m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;  // the largest motion-set count of any machine
    UInt32 m_MotionSetWeightCount = 0;
    LeafOutputs* m_LeafOutputs = nullptr;
    BlendingState m_LayerResult;  // the current layer's blended result (no mask)
    SInt32 m_EvaluatedClipCount = 0;
    EvaluatedClipInfo* m_EvaluatedClips = nullptr;
    UInt32 m_EvaluatedClipCapacity = 0;  // layers x maximum blend count
    ValueArray* m_StartValues = nullptr;
    ValueArray* m_StopValues = nullptr;
    ValueArrayMask* m_LeafMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_UntouchedMask = nullptr;
    bool* m_ConsumedTriggers = nullptr;  // one per bool or trigger parameter
    UInt32 m_ConsumedTriggerCount = 0;
    bool m_FirstIK = false;
    bool m_IKRequested = false;
    bool m_WriteBackRequested = false;
};

struct AvatarWorkspace {
    SkeletonPose* m_BodySkeletonPoseWs = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsA = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsB = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsA = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsB = nullptr;
    HumanPose* m_HumanPoseWs = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_AvatarX;
    bool m_IKOnFeet = false;
};

// Per animator: the sampling memory of each clip record (null without a clip) and one output buffer as large as
// the largest clip.
struct AnimationSetMemory {
    UInt32 m_ClipCount = 0;
    ClipMemory** m_ClipMemory = nullptr;
    ClipOutput* m_ClipOutput = nullptr;
};

// What the evaluation reads of an animator's controller bindings: the bound values with their defaults, and the
// constants. The one an animator evaluates with is its binding constant's own (the bindings' defaults hold it:
// the binding set's layout less the trimmed transforms, the values captured from the scene), so the layout the
// values are written back through is the one they are evaluated in.
struct EvaluationBindings {
    const ValueArrayConstant* m_BoundValues = nullptr;
    const ValueArray* m_DefaultValues = nullptr;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
    // Per avatar skeleton node, its position, rotation and scale among the bound values (-1: not bound); null:
    // no node is bound.
    const SInt32* m_SkeletonValueIndex = nullptr;
};

AvatarMemory* CreateAvatarMemory(const AvatarConstant* avatar, memory::Allocator& allocator);
void FreeBlock(AvatarMemory* memory, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(const ControllerConstant* controller, memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
// The output values are created for the bound value constant (null without one), filled with the defaults; the
// skeleton pose when the avatar skeleton has nodes, unless the animator has a transform hierarchy and no human.
AvatarOutput* CreateAvatarOutput(const EvaluationBindings& bindings, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant* avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);

// For a validated controller constant.
ControllerMemory* CreateControllerMemory(const EvaluationBindings& bindings, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const EvaluationBindings& bindings, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
// Clip memories sized by the records' bound curve counts when useBoundCurveCount, else by the clips' own; the
// output is as large as the largest of both, so a clip is never sampled past it.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useBoundCurveCount,
                                             memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);

// The motion sets of a machine that something reads: one past the largest a layer of the controller plays it
// with (at least 1), never more than the machine says it has nor than it has layers. A stored count alone sizes
// nothing.
UInt32 GetUsedMotionSetCount(const ControllerConstant& controller, UInt32 machineIndex);
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, UInt32 motionSets,
                                             memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(UInt32 motionSets, UInt32 leafCapacity, memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, UInt32 motionSets,
                                                   UInt32 leafCapacity, memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
LeafOutputs* CreateLeafOutputs(const ValueArrayConstant* boundValues, UInt32 count, memory::Allocator& allocator);
void DestroyLeafOutputs(LeafOutputs* outputs, memory::Allocator& allocator);

// The persistent memory (the avatar memory and the controller memory below it) copied into one block from the
// allocator, every link pointing inside the block; size receives its byte count. Without a controller memory the
// copy holds the avatar memory's own fields and a null link. Freed with FreeBlock.
AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, size_t& size);

// Binds everything an animator evaluates with, in order: avatar memory, input, workspace, output, controller
// memory (into the avatar memory), controller workspace (into the avatar workspace), animation-set memory.
struct AnimatorEvaluationState {
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
    AvatarOutput* output = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AnimationSetMemory* clipMemory = nullptr;
    size_t compactedSize = 0;  // not 0: the memory is one block from CopyAvatarMemory
};
AnimatorEvaluationState CreateAnimatorEvaluationState(const EvaluationBindings& bindings, bool useBoundCurveCount,
                                                      memory::Allocator& allocator, bool hasTransformHierarchy = true);
// Unbinds in the reverse order of the dependencies; fields left null do nothing.
void DestroyAnimatorEvaluationState(AnimatorEvaluationState& state, memory::Allocator& allocator);

}  // namespace kinetra
