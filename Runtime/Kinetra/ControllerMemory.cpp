/*
 * Builds, copies and frees the memory that one animator evaluation runs on: state kept between
 * evaluations, inputs, outputs, scratch workspaces and clip memory, sized from the
 * EvaluationBindings. CreateAnimatorEvaluationState drives the Create functions and
 * DestroyAnimatorEvaluationState the matching Destroy ones. A failed allocation is not unwound or
 * reported: the objects come back partly built, with null pointers and often a zero count that
 * keeps later loops off them. CopyAvatarMemory flattens the persistent part into one block by
 * running the same layout code twice, first to count bytes and then to write. Such a block is
 * freed in one call, so its inner pieces must never be freed one by one.
 */
#include "Runtime/Kinetra/ControllerMemory.h"

#include "Runtime/Kinetra/RootMotion.h"

namespace kinetra {

namespace {

// A skeleton with zero nodes is treated the same as no skeleton.
bool HasNodes(const Skeleton* skeleton) { return skeleton != nullptr && skeleton->m_NodeCount != 0; }

// A human whose skeleton has nodes.
bool HasHumanSkeleton(const AvatarConstant* avatar) { return avatar != nullptr && IsHumanAvatar(*avatar); }

// Root motion is evaluated for a human, a root-motion bone or an animation set with motion or root curves.
bool NeedsMotion(const EvaluationBindings& bindings)
{
    // A root-motion bone index of -1 means there is no such bone. With a null avatar the animation
    // set alone can still call for motion.
    const AvatarConstant* avatar = bindings.m_Avatar;
    return HasHumanSkeleton(avatar) || (avatar != nullptr && avatar->m_RootMotionBoneIndex != -1) ||
           (bindings.m_AnimationSet != nullptr && bindings.m_AnimationSet->m_HasRootMotion);
}

// This one number sizes the motion set leaves, the blend tree outputs, the leaf output pool and
// the clip records per layer. Without an animation set two slots are used.
UInt32 LeafCapacity(const AnimationSet* set) { return set != nullptr ? set->m_MaxBlendCount : 2; }

// Bools and triggers are counted together, so the consumed-trigger flags sized from this also have
// room for plain bools. A null list counts as zero.
UInt32 CountBoolParameters(const ValueArrayConstant* values)
{
    UInt32 count = 0;
    if (values != nullptr) {
        for (const ValueConstant& value : values->m_ValueArray)
            count += value.m_Type == kBoolType || value.m_Type == kTriggerType ? 1 : 0;
    }
    return count;
}

void CreateMotionSetLeaves(MotionSetLeaves& leaves, UInt32 capacity, memory::Allocator& allocator)
{
    // No leaf is in use yet; m_Capacity below says how many fit.
    leaves.m_Count = 0;
    leaves.m_ClipIndex = allocator.ConstructArray<SInt32>(capacity);
    leaves.m_Weight = allocator.ConstructArray<float>(capacity);
    leaves.m_TimeScale = allocator.ConstructArray<float>(capacity);
    leaves.m_Mirror = allocator.ConstructArray<bool>(capacity);
    leaves.m_CycleOffset = allocator.ConstructArray<float>(capacity);
    const bool complete = leaves.m_ClipIndex != nullptr && leaves.m_Weight != nullptr &&
                          leaves.m_TimeScale != nullptr && leaves.m_Mirror != nullptr &&
                          leaves.m_CycleOffset != nullptr;
    // The five arrays are parallel, so one failed allocation makes the whole set unusable and the
    // capacity drops to zero.
    leaves.m_Capacity = complete ? capacity : 0;
}

// Frees the arrays without looking at m_Capacity, because a zero capacity can still come with some
// arrays that were allocated.
void DestroyMotionSetLeaves(MotionSetLeaves& leaves, memory::Allocator& allocator)
{
    allocator.Deallocate(leaves.m_ClipIndex);
    allocator.Deallocate(leaves.m_Weight);
    allocator.Deallocate(leaves.m_TimeScale);
    allocator.Deallocate(leaves.m_Mirror);
    allocator.Deallocate(leaves.m_CycleOffset);
}

void CreateStateOutput(StateOutput& output, UInt32 motionSets, UInt32 capacity, memory::Allocator& allocator)
{
    output.m_MotionSetLeaves = allocator.ConstructArray<MotionSetLeaves>(motionSets);
    // The pointer test sits in the loop condition, so a failed array allocation skips the loop and
    // leaves the pointer null for the caller to check.
    for (UInt32 m = 0; output.m_MotionSetLeaves != nullptr && m < motionSets; ++m)
        CreateMotionSetLeaves(output.m_MotionSetLeaves[m], capacity, allocator);
}

// The count passed in must not exceed the one the output was created with, since it is the only
// bound on the loop.
void DestroyStateOutput(StateOutput& output, UInt32 motionSets, memory::Allocator& allocator)
{
    for (UInt32 m = 0; output.m_MotionSetLeaves != nullptr && m < motionSets; ++m)
        DestroyMotionSetLeaves(output.m_MotionSetLeaves[m], allocator);
    allocator.Deallocate(output.m_MotionSetLeaves);
}

// The value array and its mask follow the bound values. Pose and motion are optional, and readers
// such as CopyBlendingStates tell by a null link that they do not exist.
void CreateBlendingState(BlendingState& state, const EvaluationBindings& bindings, memory::Allocator& allocator)
{
    state.m_DynamicValuesBlending = CreateValueArray(bindings.m_BoundValues, allocator);
    state.m_DynamicValuesBlendingMask = CreateValueArrayMask(bindings.m_BoundValues, allocator);
    if (HasHumanSkeleton(bindings.m_Avatar))
        state.m_HumanPoseBlending = allocator.Construct<HumanPose>();
    if (NeedsMotion(bindings))
        state.m_MotionBlending = allocator.Construct<MotionOutput>();
}

// Meant for states whose parts were allocated one by one; the states inside a block from
// CopyAvatarMemory own nothing separately.
void DestroyBlendingState(BlendingState& state, memory::Allocator& allocator)
{
    DestroyValueArray(state.m_DynamicValuesBlending.Get(), allocator);
    DestroyValueArrayMask(state.m_DynamicValuesBlendingMask.Get(), allocator);
    allocator.Deallocate(state.m_HumanPoseBlending.Get());
    allocator.Deallocate(state.m_MotionBlending.Get());
    // The state itself lives in an array freed later by the caller, so it is reset to hold no
    // links to freed memory.
    state = BlendingState();
}

// Each motion set gets its own input, output and workspace. A null result means that not even the
// set could be allocated; otherwise the set may be partly filled.
BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(UInt32 motionSets, UInt32 capacity, UInt32 nodes,
                                                   memory::Allocator& allocator)
{
    BlendTreeWorkspaceSet* set = allocator.Construct<BlendTreeWorkspaceSet>();
    if (set == nullptr)
        return nullptr;
    set->m_Inputs = allocator.ConstructArray<BlendTreeInput*>(motionSets);
    set->m_Outputs = allocator.ConstructArray<BlendTreeOutput*>(motionSets);
    set->m_Workspaces = allocator.ConstructArray<BlendTreeWorkspace*>(motionSets);
    if (set->m_Inputs == nullptr || set->m_Outputs == nullptr || set->m_Workspaces == nullptr)
        return set;
    // The count is stored only once all three pointer arrays exist, because the destroy function
    // indexes all three up to it.
    set->m_MotionSetCount = motionSets;
    for (UInt32 m = 0; m < motionSets; ++m) {
        set->m_Inputs[m] = allocator.Construct<BlendTreeInput>();
        set->m_Outputs[m] = CreateBlendTreeOutput(capacity, allocator);
        set->m_Workspaces[m] = CreateBlendTreeWorkspace(nodes, allocator);
    }
    return set;
}

void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The objects go before the arrays, as the arrays hold the only pointers to them.
    for (UInt32 m = 0; m < set->m_MotionSetCount; ++m) {
        allocator.Deallocate(set->m_Inputs[m]);
        DestroyBlendTreeOutput(set->m_Outputs[m], allocator);
        DestroyBlendTreeWorkspace(set->m_Workspaces[m], allocator);
    }
    allocator.Deallocate(set->m_Inputs);
    allocator.Deallocate(set->m_Outputs);
    allocator.Deallocate(set->m_Workspaces);
    allocator.Deallocate(set);
}

// Gives null both for an index past the end and for a null entry, so callers need a single check.
const StateMachineConstant* GetMachine(const ControllerConstant& controller, UInt32 index)
{
    return index < controller.m_StateMachineArray.m_Count ? controller.m_StateMachineArray[index].Get() : nullptr;
}

}  // namespace

// Finds the highest motion set index that this machine's layers refer to, adds one, and caps it at
// the number of those layers. With four sets and two layers reading sets 0 and 1, used becomes 2
// and the result is 2. An unknown machine or one without motion sets gives 0. The memory and
// workspace builders both size from this function, so their counts agree.
UInt32 GetUsedMotionSetCount(const ControllerConstant& controller, UInt32 machineIndex)
{
    const StateMachineConstant* machine = GetMachine(controller, machineIndex);
    if (machine == nullptr || machine->m_MotionSetCount == 0)
        return 0;
    // Each layer plays one motion set of its machine: no more sets are read than the machine has layers.
    UInt32 used = 1;
    UInt32 layers = 0;
    // Only layers bound to this machine count; several layers may refer to the same one, each with
    // its own motion set index.
    for (const OffsetPtr<LayerConstant>& layer : controller.m_LayerArray) {
        if (layer.IsNull() || layer->m_StateMachineIndex != machineIndex)
            continue;
        ++layers;
        // The range test comes first, so an invalid set index cannot raise the result and the +1
        // is only applied to a value below the machine's set count, where it cannot wrap.
        if (layer->m_StateMachineMotionSetIndex < machine->m_MotionSetCount &&
            layer->m_StateMachineMotionSetIndex + 1 > used)
            used = layer->m_StateMachineMotionSetIndex + 1;
    }
    // A machine that no layer refers to still gets one set: used is 1 and layers is 0, so the last
    // branch returns 1.
    return used < layers ? used : (layers > 0 ? layers : 1);
}

// Holds what a state machine remembers between evaluations: its current state and one automatic
// weight per motion set.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, UInt32 motionSets,
                                             memory::Allocator& allocator)
{
    StateMachineMemory* memory = allocator.Construct<StateMachineMemory>();
    if (memory == nullptr)
        return nullptr;
    float* weights = allocator.ConstructArray<float>(motionSets);
    // The stored count follows the allocation, so CopyControllerMemory never reads weights through
    // a null array.
    memory->m_MotionSetCount = weights != nullptr ? motionSets : 0;
    memory->m_MotionSetAutoWeightArray = weights;
    // A default state index outside the state array falls back to state 0. For a machine without
    // states this is also 0, so the index alone does not prove that a state exists.
    memory->m_CurrentStateIndex =
        machine.m_DefaultState < machine.m_StateConstantArray.m_Count ? machine.m_DefaultState : 0;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The weights are released first because their pointer is read from the record.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

// The current and next states get separate leaves, so during a transition neither overwrites the
// leaves of the other.
StateMachineOutput* CreateStateMachineOutput(UInt32 motionSets, UInt32 leafCapacity, memory::Allocator& allocator)
{
    StateMachineOutput* output = allocator.Construct<StateMachineOutput>();
    if (output == nullptr)
        return nullptr;
    CreateStateOutput(output->m_CurrentState, motionSets, leafCapacity, allocator);
    CreateStateOutput(output->m_NextState, motionSets, leafCapacity, allocator);
    const bool complete =
        output->m_CurrentState.m_MotionSetLeaves != nullptr && output->m_NextState.m_MotionSetLeaves != nullptr;
    output->m_MotionSetCount = complete ? motionSets : 0;
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyStateOutput(output->m_CurrentState, output->m_MotionSetCount, allocator);
    DestroyStateOutput(output->m_NextState, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, UInt32 motionSets,
                                                   UInt32 leafCapacity, memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = allocator.Construct<StateMachineWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    // There is one blend tree workspace per motion set, not per state. The states of the machine
    // take turns in it, so it is sized by the largest node count.
    workspace->m_BlendTrees =
        CreateBlendTreeWorkspaceSet(motionSets, leafCapacity, GetLargestBlendTreeNodeCount(machine), allocator);
    // One state that does not write defaults, or one null state, is enough to set the flag for the
    // whole machine. The earlier result is tested first, so once set it stays set.
    for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray)
        workspace->m_KeepsLayerValues = workspace->m_KeepsLayerValues || state.IsNull() || !state->m_WriteDefaultValues;
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyBlendTreeWorkspaceSet(workspace->m_BlendTrees, allocator);
    allocator.Deallocate(workspace);
}

// Builds a pool of value arrays and weights, one of each per leaf slot. The optional motions and
// poses are added by CreateControllerWorkspace, which knows the avatar.
LeafOutputs* CreateLeafOutputs(const ValueArrayConstant* boundValues, UInt32 count, memory::Allocator& allocator)
{
    LeafOutputs* outputs = allocator.Construct<LeafOutputs>();
    if (outputs == nullptr)
        return nullptr;
    outputs->m_Values = allocator.ConstructArray<ValueArray*>(count);
    outputs->m_Weights = allocator.ConstructArray<float>(count);
    if (outputs->m_Values == nullptr || outputs->m_Weights == nullptr)
        return outputs;
    // Set after both arrays are known to exist, since every later loop over the pool trusts it as
    // the bound. A single slot's value array may still be null.
    outputs->m_Count = count;
    for (UInt32 i = 0; i < count; ++i)
        outputs->m_Values[i] = CreateValueArray(boundValues, allocator);
    return outputs;
}

void DestroyLeafOutputs(LeafOutputs* outputs, memory::Allocator& allocator)
{
    if (outputs == nullptr)
        return;
    for (UInt32 i = 0; i < outputs->m_Count; ++i) {
        DestroyValueArray(outputs->m_Values[i], allocator);
        // The motion and pose arrays exist only when the bindings asked for them, so each is
        // tested before it is indexed.
        if (outputs->m_Motions != nullptr)
            allocator.Deallocate(outputs->m_Motions[i]);
        if (outputs->m_Poses != nullptr)
            allocator.Deallocate(outputs->m_Poses[i]);
    }
    // The slots have been emptied by now; freeing these arrays earlier would lose the pointers the
    // loop reads.
    allocator.Deallocate(outputs->m_Motions);
    allocator.Deallocate(outputs->m_Poses);
    allocator.Deallocate(outputs->m_Values);
    allocator.Deallocate(outputs->m_Weights);
    allocator.Deallocate(outputs);
}

// The avatar does not influence the contents. The controller memory is linked in afterwards by
// CreateAnimatorEvaluationState.
AvatarMemory* CreateAvatarMemory(const AvatarConstant*, memory::Allocator& allocator)
{
    return allocator.Construct<AvatarMemory>();
}

// Releases exactly one allocation. For a compacted memory that is everything, since its controller
// memory lies in the same block; otherwise the controller memory must be destroyed beforehand.
void FreeBlock(AvatarMemory* memory, memory::Allocator& allocator) { allocator.Deallocate(memory); }

AvatarInput* CreateAvatarInput(const ControllerConstant* controller, memory::Allocator& allocator)
{
    AvatarInput* input = allocator.Construct<AvatarInput>();
    if (input == nullptr)
        return nullptr;
    // One go-to-state request slot per layer. Without a controller there are no layers, and the
    // input is still created.
    const UInt32 layers = controller != nullptr ? controller->m_LayerArray.m_Count : 0;
    input->m_GotoStateInfos = allocator.ConstructArray<GotoStateInfo>(layers);
    input->m_LayerCount = input->m_GotoStateInfos != nullptr ? layers : 0;
    return input;
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.Deallocate(input->m_GotoStateInfos);
    allocator.Deallocate(input);
}

// Which parts exist depends on the bindings, so a null member can mean either that the part is not
// needed or that its allocation failed.
AvatarOutput* CreateAvatarOutput(const EvaluationBindings& bindings, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = allocator.Construct<AvatarOutput>();
    if (output == nullptr)
        return nullptr;
    const AvatarConstant* avatar = bindings.m_Avatar;
    // A human avatar gets a skeleton pose whether or not there is a transform hierarchy, and any
    // other avatar only without one. The node check comes first and also rules out a null skeleton
    // before it is dereferenced below.
    if (avatar != nullptr && HasNodes(avatar->m_AvatarSkeleton.Get()) &&
        !(hasTransformHierarchy && !HasHumanSkeleton(avatar)))
        output->m_SkeletonPoseOutput = CreateSkeletonPose(*avatar->m_AvatarSkeleton, allocator);
    output->m_DynamicValuesOutput = CreateValueArray(bindings.m_BoundValues, allocator);
    // The output starts from the default values, so it is already meaningful before an evaluation
    // has written to it.
    if (output->m_DynamicValuesOutput != nullptr && bindings.m_DefaultValues != nullptr)
        ValueArrayCopy(*bindings.m_DefaultValues, *output->m_DynamicValuesOutput);
    // The base pose and the final pose are separate objects, so both can be held at once.
    if (HasHumanSkeleton(bindings.m_Avatar)) {
        output->m_HumanPoseBaseOutput = allocator.Construct<HumanPose>();
        output->m_HumanPoseOutput = allocator.Construct<HumanPose>();
    }
    if (NeedsMotion(bindings))
        output->m_MotionOutput = allocator.Construct<MotionOutput>();
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_DynamicValuesOutput, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    allocator.Deallocate(output->m_HumanPoseBaseOutput);
    allocator.Deallocate(output->m_HumanPoseOutput);
    allocator.Deallocate(output->m_MotionOutput);
    allocator.Deallocate(output);
}

// Reserves scratch poses for either the human case or the root-motion bone case, never both. A
// human that also has a root-motion bone takes the human branch. The controller workspace is
// attached later.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant* avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = allocator.Construct<AvatarWorkspace>();
    // Without an avatar an empty workspace is still returned, because the controller workspace
    // needs it as its holder.
    if (workspace == nullptr || avatar == nullptr)
        return workspace;
    if (HasHumanSkeleton(avatar)) {
        // The avatar skeleton only decides whether these poses are needed; their size comes from
        // the human skeleton, which the enclosing check has established.
        if (!avatar->m_AvatarSkeleton.IsNull()) {
            const Skeleton& human = *avatar->m_Human->m_Skeleton;
            workspace->m_BodySkeletonPoseWs = CreateSkeletonPose(human, allocator);
            workspace->m_BodySkeletonPoseWsA = CreateSkeletonPose(human, allocator);
            workspace->m_BodySkeletonPoseWsB = CreateSkeletonPose(human, allocator);
            workspace->m_HumanPoseWs = allocator.Construct<HumanPose>();
        }
    } else if (avatar->m_RootMotionBoneIndex != -1 && !avatar->m_RootMotionSkeleton.IsNull()) {
        // The A and B poses are both sized by the root-motion skeleton rather than the full avatar
        // skeleton.
        workspace->m_RootMotionSkeletonPoseWsA = CreateSkeletonPose(*avatar->m_RootMotionSkeleton, allocator);
        workspace->m_RootMotionSkeletonPoseWsB = CreateSkeletonPose(*avatar->m_RootMotionSkeleton, allocator);
    }
    return workspace;
}

// Does not free the controller workspace linked from here. The caller has to destroy that first,
// while the link can still be read.
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsB, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsB, allocator);
    allocator.Deallocate(workspace->m_HumanPoseWs);
    allocator.Deallocate(workspace);
}

// Creates the state that a controller keeps between evaluations: parameters, layer weights,
// blending states and one memory per state machine. Without a controller there is nothing to keep
// and the result is null.
ControllerMemory* CreateControllerMemory(const EvaluationBindings& bindings, memory::Allocator& allocator)
{
    if (bindings.m_Controller == nullptr)
        return nullptr;
    const ControllerConstant& controller = *bindings.m_Controller;
    ControllerMemory* memory = allocator.Construct<ControllerMemory>();
    if (memory == nullptr)
        return nullptr;
    const UInt32 machines = controller.m_StateMachineArray.m_Count;
    OffsetPtr<StateMachineMemory>* machineLinks = allocator.ConstructArray<OffsetPtr<StateMachineMemory>>(machines);
    memory->m_StateMachineMemory = machineLinks;
    const UInt32 layers = controller.m_LayerArray.m_Count;
    BlendingState* interrupted = allocator.ConstructArray<BlendingState>(layers);
    BlendingState* current = allocator.ConstructArray<BlendingState>(layers);
    float* weights = allocator.ConstructArray<float>(layers);
    memory->m_InteruptedTransitionsBlendingStateArray = interrupted;
    memory->m_BlendingStateArray = current;
    memory->m_LayerWeights = weights;
    // The three layer arrays are indexed together, so the layer count is kept only if all of them
    // were allocated.
    memory->m_LayerCount = interrupted != nullptr && current != nullptr && weights != nullptr ? layers : 0;
    ValueArray* parameters = CreateValueArray(controller.m_Values.Get(), allocator);
    // Parameters start at the controller's own defaults. These are separate from
    // bindings.m_DefaultValues, which belong to the bound values and are used below.
    if (parameters != nullptr && !controller.m_DefaultValues.IsNull())
        ValueArrayCopy(*controller.m_DefaultValues, *parameters);
    memory->m_Values = parameters;
    // Looping to the stored count rather than to layers guarantees that all three arrays are
    // non-null here.
    for (UInt32 i = 0; i < memory->m_LayerCount; ++i) {
        const LayerConstant* layer = controller.m_LayerArray[i].Get();
        // A null layer entry keeps its slot, so indices still match the controller, but it starts
        // with weight 0.
        weights[i] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
        CreateBlendingState(interrupted[i], bindings, allocator);
        CreateBlendingState(current[i], bindings, allocator);
        // Only the current blending state is filled with defaults; the one for interrupted
        // transitions is left as created.
        ValueArray* blended = current[i].m_DynamicValuesBlending.Get();
        if (blended != nullptr && bindings.m_DefaultValues != nullptr)
            ValueArrayCopy(*bindings.m_DefaultValues, *blended);
    }
    memory->m_StateMachineCount = machineLinks != nullptr ? machines : 0;
    for (UInt32 i = 0; i < memory->m_StateMachineCount; ++i) {
        const StateMachineConstant* machine = GetMachine(controller, i);
        // A null machine gets a null link instead of being dropped, so that index i means the same
        // machine here and in the controller. Copying and destroying both accept the null.
        machineLinks[i] = machine != nullptr
                              ? CreateStateMachineMemory(*machine, GetUsedMotionSetCount(controller, i), allocator)
                              : nullptr;
    }
    return memory;
}

// Takes apart a memory that was built piece by piece, contents before containers. It must not be
// given the controller memory inside a compacted block, whose pieces are not allocations of their
// own.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (UInt32 i = 0; i < memory->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    for (UInt32 i = 0; i < memory->m_LayerCount; ++i) {
        DestroyBlendingState(memory->m_InteruptedTransitionsBlendingStateArray[i], allocator);
        DestroyBlendingState(memory->m_BlendingStateArray[i], allocator);
    }
    allocator.Deallocate(memory->m_InteruptedTransitionsBlendingStateArray.Get());
    allocator.Deallocate(memory->m_BlendingStateArray.Get());
    allocator.Deallocate(memory->m_LayerWeights.Get());
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory);
}

// Allocates the scratch data that evaluation reuses, so its sizes are upper bounds over all
// machines and layers rather than exact needs.
ControllerWorkspace* CreateControllerWorkspace(const EvaluationBindings& bindings, memory::Allocator& allocator)
{
    if (bindings.m_Controller == nullptr)
        return nullptr;
    const ControllerConstant& controller = *bindings.m_Controller;
    ControllerWorkspace* workspace = allocator.Construct<ControllerWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    const UInt32 capacity = LeafCapacity(bindings.m_AnimationSet);
    const UInt32 machines = controller.m_StateMachineArray.m_Count;
    workspace->m_StateMachineOutput = allocator.ConstructArray<StateMachineOutput*>(machines);
    workspace->m_StateMachineWorkspace = allocator.ConstructArray<StateMachineWorkspace*>(machines);
    // The motion set weights are one buffer shared by the machines, so it takes the largest count.
    // Machines that use 1, 3 and 2 sets give a buffer of 3.
    UInt32 motionSets = 0;
    for (UInt32 i = 0; i < machines; ++i) {
        const UInt32 used = GetUsedMotionSetCount(controller, i);
        motionSets = used > motionSets ? used : motionSets;
    }
    workspace->m_MotionSetWeights = allocator.ConstructArray<float>(motionSets);
    workspace->m_MotionSetWeightCount = workspace->m_MotionSetWeights != nullptr ? motionSets : 0;
    if (workspace->m_StateMachineOutput != nullptr && workspace->m_StateMachineWorkspace != nullptr) {
        // Stored only when both pointer arrays exist, as the destroy function reads both up to
        // this count.
        workspace->m_StateMachineCount = machines;
        for (UInt32 i = 0; i < machines; ++i) {
            const StateMachineConstant* machine = GetMachine(controller, i);
            if (machine == nullptr)
                continue;
            // Recomputed per machine because the outputs are sized individually, unlike the shared
            // weight buffer above.
            const UInt32 used = GetUsedMotionSetCount(controller, i);
            workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(used, capacity, allocator);
            workspace->m_StateMachineWorkspace[i] = CreateStateMachineWorkspace(*machine, used, capacity, allocator);
        }
    }
    workspace->m_LeafOutputs = CreateLeafOutputs(bindings.m_BoundValues, capacity, allocator);
    // The pool's own count is used as the size below, so a pool whose arrays failed does not gain
    // motions or poses beyond its slots.
    if (LeafOutputs* pool = workspace->m_LeafOutputs) {
        // One motion and, for a human, one pose per pool slot.
        if (NeedsMotion(bindings)) {
            pool->m_Motions = allocator.ConstructArray<MotionOutput*>(pool->m_Count);
            for (UInt32 i = 0; pool->m_Motions != nullptr && i < pool->m_Count; ++i)
                pool->m_Motions[i] = allocator.Construct<MotionOutput>();
        }
        if (HasHumanSkeleton(bindings.m_Avatar)) {
            pool->m_Poses = allocator.ConstructArray<HumanPose*>(pool->m_Count);
            for (UInt32 i = 0; pool->m_Poses != nullptr && i < pool->m_Count; ++i)
                pool->m_Poses[i] = allocator.Construct<HumanPose>();
        }
    }
    // The layer result gets values, pose and motion but no mask of its own; the masks used while
    // blending are allocated separately below.
    workspace->m_LayerResult.m_DynamicValuesBlending = CreateValueArray(bindings.m_BoundValues, allocator);
    if (HasHumanSkeleton(bindings.m_Avatar))
        workspace->m_LayerResult.m_HumanPoseBlending = allocator.Construct<HumanPose>();
    if (NeedsMotion(bindings))
        workspace->m_LayerResult.m_MotionBlending = allocator.Construct<MotionOutput>();
    workspace->m_StartValues = CreateValueArray(bindings.m_BoundValues, allocator);
    workspace->m_StopValues = CreateValueArray(bindings.m_BoundValues, allocator);
    // Room for one full set of leaves per layer: 3 layers with a capacity of 8 give 24 records.
    // One factor is widened first so the product cannot wrap in 32 bits.
    const UInt64 records = UInt64(controller.m_LayerArray.m_Count) * capacity;
    workspace->m_EvaluatedClips = allocator.ConstructArray<EvaluatedClipInfo>(size_t(records));
    workspace->m_EvaluatedClipCapacity = workspace->m_EvaluatedClips != nullptr ? UInt32(records) : 0;
    // The three masks have the same shape but are separate, so leaf, layer and untouched bits can
    // be held at the same time.
    workspace->m_LeafMask = CreateValueArrayMask(bindings.m_BoundValues, allocator);
    workspace->m_LayerMask = CreateValueArrayMask(bindings.m_BoundValues, allocator);
    workspace->m_UntouchedMask = CreateValueArrayMask(bindings.m_BoundValues, allocator);
    const UInt32 bools = CountBoolParameters(controller.m_Values.Get());
    workspace->m_ConsumedTriggers = allocator.ConstructArray<bool>(bools);
    workspace->m_ConsumedTriggerCount = workspace->m_ConsumedTriggers != nullptr ? bools : 0;
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The per-machine objects go first, since their pointers live in the arrays freed right after.
    // Slots of null machines hold nothing to destroy.
    for (UInt32 i = 0; i < workspace->m_StateMachineCount; ++i) {
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], allocator);
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], allocator);
    }
    allocator.Deallocate(workspace->m_StateMachineOutput);
    allocator.Deallocate(workspace->m_StateMachineWorkspace);
    allocator.Deallocate(workspace->m_MotionSetWeights);
    DestroyLeafOutputs(workspace->m_LeafOutputs, allocator);
    DestroyValueArray(workspace->m_LayerResult.m_DynamicValuesBlending.Get(), allocator);
    allocator.Deallocate(workspace->m_LayerResult.m_HumanPoseBlending.Get());
    allocator.Deallocate(workspace->m_LayerResult.m_MotionBlending.Get());
    DestroyValueArray(workspace->m_StartValues, allocator);
    DestroyValueArray(workspace->m_StopValues, allocator);
    allocator.Deallocate(workspace->m_EvaluatedClips);
    DestroyValueArrayMask(workspace->m_LeafMask, allocator);
    DestroyValueArrayMask(workspace->m_LayerMask, allocator);
    DestroyValueArrayMask(workspace->m_UntouchedMask, allocator);
    allocator.Deallocate(workspace->m_ConsumedTriggers);
    allocator.Deallocate(workspace);
}

// Creates one clip memory per clip and a single output buffer that the clips share. With
// useBoundCurveCount set, the clip memories are sized by each record's bound curve count instead
// of the clip's own.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useBoundCurveCount,
                                             memory::Allocator& allocator)
{
    AnimationSetMemory* memory = allocator.Construct<AnimationSetMemory>();
    if (memory == nullptr)
        return nullptr;
    memory->m_ClipMemory = allocator.ConstructArray<ClipMemory*>(set.m_ClipCount);
    // The loop below reads the clip records and writes the memory array, so either one being null
    // makes the count zero.
    memory->m_ClipCount = memory->m_ClipMemory != nullptr && set.m_ClipConstant != nullptr ? set.m_ClipCount : 0;
    UInt32 largest = 0;
    for (UInt32 c = 0; c < memory->m_ClipCount; ++c) {
        const AnimationSetClip& record = set.m_ClipConstant[c];
        const Clip* clip = record.m_Clip != nullptr ? record.m_Clip->m_Clip.Get() : nullptr;
        // A record without clip data keeps its slot so that clip indices stay aligned, and it adds
        // nothing to the buffer size.
        if (clip == nullptr)
            continue;
        const UInt32 own = GetClipCurveCount(*clip);
        const UInt32 total = useBoundCurveCount ? record.m_BoundCurveCount : own;
        memory->m_ClipMemory[c] = CreateClipMemory(*clip, total, allocator);
        // A bound count below the streamed and dense curves still samples them all; a stored count past the
        // clip's data sizes nothing (sampling stops at the buffer's end).
        const UInt32 stored = GetClipStoredCurveCount(*clip);
        // With 40 own curves, 25 bound and 60 stored, wanted is 40 and size is 40. With only 30
        // stored, size drops to 30.
        const UInt32 wanted = own > total ? own : total;
        const UInt32 size = wanted < stored ? wanted : stored;
        largest = size > largest ? size : largest;
    }
    // Sized for the largest clip, so a sample is only valid until the next clip is sampled into
    // the same buffer. With no usable clip the size is 0.
    memory->m_ClipOutput = CreateClipOutput(largest, allocator);
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (UInt32 c = 0; c < memory->m_ClipCount; ++c)
        DestroyClipMemory(memory->m_ClipMemory[c], allocator);
    allocator.Deallocate(memory->m_ClipMemory);
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    allocator.Deallocate(memory);
}

namespace {

// Lays blocks out one after another: a sizing pass (no base) counts the bytes, a writing pass fills them.
struct MemoryBlockLayout {
    // Start of the block, or null during the sizing pass. It must be aligned for the strictest
    // type placed in it, because Take aligns offsets and not addresses.
    UInt8* base = nullptr;
    // Bytes handed out so far, alignment gaps included.
    size_t used = 0;

    // Reserves count objects of T and returns them constructed, or returns null while sizing and
    // for a count of zero. Callers must therefore make the same calls in the same order in both
    // passes and only guard the writes.
    template <class T>
    T* Take(size_t count)
    {
        // Rounds up to the next multiple of the alignment, which works because alignments are
        // powers of two. With 5 bytes used and an alignment of 4, (5 + 3) & ~3 gives 8.
        used = (used + alignof(T) - 1) & ~(alignof(T) - 1);
        T* items = base != nullptr && count != 0 ? reinterpret_cast<T*>(base + used) : nullptr;
        // The block is raw memory, so objects are constructed in place before anyone assigns to
        // them.
        for (size_t i = 0; items != nullptr && i < count; ++i)
            new (items + i) T();
        // Runs in both passes; this is how the sizing pass learns the total without touching
        // memory.
        used += sizeof(T) * count;
        return items;
    }
};

// Copies the elements into the block and points the target at them.
template <class T>
void CopyBlobArray(MemoryBlockLayout& layout, const BlobArray<T>& source, BlobArray<T>& target)
{
    T* items = layout.Take<T>(source.size());
    for (size_t i = 0; items != nullptr && i < source.size(); ++i)
        items[i] = source[i];
    // Count and pointer change together: an empty source, or the sizing pass, leaves a count of 0
    // with a null pointer.
    target.m_Count = items != nullptr ? source.m_Count : 0;
    target.m_Data.Set(items);
}

// Serves both ValueArray and ValueArrayMask, which share these six member names. An array kind
// added to either type needs a line here, or the copy will lack it.
template <class T>
T* CopyValues(MemoryBlockLayout& layout, const T* source)
{
    if (source == nullptr)
        return nullptr;
    T* copy = layout.Take<T>(1);
    // While sizing there is no copy to write into, so the array copies work on this throwaway
    // object and still count their bytes.
    T scratch;
    T& target = copy != nullptr ? *copy : scratch;
    CopyBlobArray(layout, source->m_BoolValues, target.m_BoolValues);
    CopyBlobArray(layout, source->m_IntValues, target.m_IntValues);
    CopyBlobArray(layout, source->m_FloatValues, target.m_FloatValues);
    CopyBlobArray(layout, source->m_PositionValues, target.m_PositionValues);
    CopyBlobArray(layout, source->m_QuaternionValues, target.m_QuaternionValues);
    CopyBlobArray(layout, source->m_ScaleValues, target.m_ScaleValues);
    return copy;
}

// Places the array of states first and then the parts of each state behind it. A null source takes
// no elements and yields a null link.
void CopyBlendingStates(MemoryBlockLayout& layout, const BlendingState* source, UInt32 count,
                        OffsetPtr<BlendingState>& link)
{
    BlendingState* states = layout.Take<BlendingState>(source != nullptr ? count : 0);
    link.Set(states);
    // Also walks the source when states is null, because the nested arrays, poses and motions have
    // to be counted in the sizing pass.
    for (UInt32 i = 0; source != nullptr && i < count; ++i) {
        ValueArray* values = CopyValues(layout, source[i].m_DynamicValuesBlending.Get());
        ValueArrayMask* mask = CopyValues(layout, source[i].m_DynamicValuesBlendingMask.Get());
        HumanPose* pose = nullptr;
        if (const HumanPose* stored = source[i].m_HumanPoseBlending.Get()) {
            pose = layout.Take<HumanPose>(1);
            if (pose != nullptr)
                *pose = *stored;
        }
        MotionOutput* motion = nullptr;
        if (const MotionOutput* stored = source[i].m_MotionBlending.Get()) {
            motion = layout.Take<MotionOutput>(1);
            if (motion != nullptr)
                *motion = *stored;
        }
        // This check comes after all the Take calls of this state; moving it up would make the
        // sizing pass count too few bytes.
        if (states == nullptr)
            continue;
        states[i].m_DynamicValuesBlending = values;
        states[i].m_DynamicValuesBlendingMask = mask;
        states[i].m_HumanPoseBlending = pose;
        states[i].m_MotionBlending = motion;
        // Members are carried over one at a time, so a new plain field in BlendingState has to be
        // added here.
        states[i].m_BlendFactor = source[i].m_BlendFactor;
    }
}

// Deep-copies the controller memory into the layout. During the sizing pass the result is null and
// the assignments land in scratch.
ControllerMemory* CopyControllerMemory(MemoryBlockLayout& layout, const ControllerMemory& source)
{
    ControllerMemory* copy = layout.Take<ControllerMemory>(1);
    ControllerMemory scratch;
    ControllerMemory& target = copy != nullptr ? *copy : scratch;
    target.m_StateMachineCount = source.m_StateMachineCount;
    target.m_LayerCount = source.m_LayerCount;
    target.m_FirstEval = source.m_FirstEval;
    OffsetPtr<StateMachineMemory>* links = layout.Take<OffsetPtr<StateMachineMemory>>(source.m_StateMachineCount);
    target.m_StateMachineMemory = links;
    for (UInt32 i = 0; i < source.m_StateMachineCount; ++i) {
        const StateMachineMemory* machine = source.m_StateMachineMemory[i].Get();
        // A null machine takes no bytes and keeps the null link that Take constructed.
        if (machine == nullptr)
            continue;
        StateMachineMemory* machineCopy = layout.Take<StateMachineMemory>(1);
        // Both reservations are made before the null check below, so that the sizing pass counts
        // the weights as well.
        float* weights = layout.Take<float>(machine->m_MotionSetCount);
        if (machineCopy == nullptr)
            continue;
        *machineCopy = *machine;
        for (UInt32 m = 0; weights != nullptr && m < machine->m_MotionSetCount; ++m)
            weights[m] = machine->m_MotionSetAutoWeightArray[m];
        // The assignment of the whole record does not link to the copied weights, so the link has
        // to be set after it.
        machineCopy->m_MotionSetAutoWeightArray = weights;
        // A non-null machineCopy implies the writing pass with at least one machine, so links is
        // non-null too.
        links[i] = machineCopy;
    }
    CopyBlendingStates(layout, source.m_InteruptedTransitionsBlendingStateArray.Get(), source.m_LayerCount,
                       target.m_InteruptedTransitionsBlendingStateArray);
    CopyBlendingStates(layout, source.m_BlendingStateArray.Get(), source.m_LayerCount, target.m_BlendingStateArray);
    // Null source weights reserve nothing, and the copy then has null weights as well.
    float* layerWeights = layout.Take<float>(source.m_LayerWeights.IsNull() ? 0 : source.m_LayerCount);
    for (UInt32 i = 0; layerWeights != nullptr && i < source.m_LayerCount; ++i)
        layerWeights[i] = source.m_LayerWeights[i];
    target.m_LayerWeights = layerWeights;
    target.m_Values = CopyValues(layout, source.m_Values.Get());
    return copy;
}

// The order of steps here defines the block's layout. AvatarMemory is taken first and so sits at
// offset 0, which makes the returned pointer the start of the allocation.
AvatarMemory* LayOutAvatarMemory(MemoryBlockLayout& layout, const AvatarMemory& source)
{
    AvatarMemory* copy = layout.Take<AvatarMemory>(1);
    ControllerMemory* controller = nullptr;
    if (const ControllerMemory* stored = source.m_ControllerMemory.Get())
        controller = CopyControllerMemory(layout, *stored);
    // The plain fields are copied by name so that the controller link can be set to the copy. A
    // new field in AvatarMemory must be added to this list.
    if (copy != nullptr) {
        copy->m_AvatarX = source.m_AvatarX;
        copy->m_LeftFootX = source.m_LeftFootX;
        copy->m_RightFootX = source.m_RightFootX;
        copy->m_Pivot = source.m_Pivot;
        copy->m_PivotWeight = source.m_PivotWeight;
        copy->m_FirstEval = source.m_FirstEval;
        copy->m_SkeletonPoseOutputReady = source.m_SkeletonPoseOutputReady;
        copy->m_ControllerMemory = controller;
    }
    return copy;
}

}  // namespace

// Returns a deep copy in a single allocation and leaves the source, with its ownership, untouched.
// FreeBlock can release the copy because its address is the start of the block.
AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, size_t& size)
{
    MemoryBlockLayout sizing;
    LayOutAvatarMemory(sizing, memory);
    // Cleared before allocating, so a failed copy reports size 0 along with the null result. A
    // successful one is never 0, as it holds at least the AvatarMemory.
    size = 0;
    // The layout aligns offsets only, so the 16-byte alignment of the block carries over to every
    // type that needs 16 or less.
    void* block = allocator.Allocate(sizing.used, 16);
    if (block == nullptr)
        return nullptr;
    MemoryBlockLayout writing;
    writing.base = static_cast<UInt8*>(block);
    AvatarMemory* copy = LayOutAvatarMemory(writing, memory);
    // Equals the allocated size, because both passes read the same source and make the same
    // reservations.
    size = writing.used;
    return copy;
}

// Puts together all parts of an evaluation. Any member of the result can be null after a failed
// allocation, so callers have to check the ones they use.
AnimatorEvaluationState CreateAnimatorEvaluationState(const EvaluationBindings& bindings, bool useBoundCurveCount,
                                                      memory::Allocator& allocator, bool hasTransformHierarchy)
{
    AnimatorEvaluationState state;
    state.memory = CreateAvatarMemory(bindings.m_Avatar, allocator);
    state.input = CreateAvatarInput(bindings.m_Controller, allocator);
    state.workspace = CreateAvatarWorkspace(bindings.m_Avatar, allocator);
    state.output = CreateAvatarOutput(bindings, hasTransformHierarchy, allocator);
    // The controller memory is reachable only through the avatar memory, so it is not created when
    // there is nothing to hold it. The controller workspace below follows the same rule.
    if (state.memory != nullptr)
        state.memory->m_ControllerMemory = CreateControllerMemory(bindings, allocator);
    if (state.workspace != nullptr)
        state.workspace->m_ControllerWorkspace = CreateControllerWorkspace(bindings, allocator);
    if (bindings.m_AnimationSet != nullptr)
        state.clipMemory = CreateAnimationSetMemory(*bindings.m_AnimationSet, useBoundCurveCount, allocator);
    return state;
}

void DestroyAnimatorEvaluationState(AnimatorEvaluationState& state, memory::Allocator& allocator)
{
    DestroyAnimationSetMemory(state.clipMemory, allocator);
    // This has to happen before DestroyAvatarWorkspace below, which frees the object the pointer
    // is read from.
    if (state.workspace != nullptr)
        DestroyControllerWorkspace(state.workspace->m_ControllerWorkspace, allocator);
    DestroyAvatarOutput(state.output, allocator);
    DestroyAvatarInput(state.input, allocator);
    // A nonzero compactedSize means the controller memory lies inside the avatar memory's block.
    // Destroying it piece by piece would pass the allocator addresses it never returned.
    if (state.memory != nullptr && state.compactedSize == 0)
        DestroyControllerMemory(state.memory->m_ControllerMemory.Get(), allocator);
    // Comes after the controller memory, whose link is stored in this block. For a compacted state
    // this single call releases both.
    FreeBlock(state.memory, allocator);
    DestroyAvatarWorkspace(state.workspace, allocator);
    // Clears the pointers and compactedSize, so the state no longer refers to freed memory.
    state = AnimatorEvaluationState();
}

}  // namespace kinetra
