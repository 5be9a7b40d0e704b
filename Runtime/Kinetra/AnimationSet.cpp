/*
 * Builds the record that a controller's animators share and takes it apart again. Creation follows
 * each layer to its state machine, states and blend trees to find the largest leaf count, then
 * allocates the clip, value and mask arrays. Destruction needs the same allocator, since it hands
 * every block back through it.
 */
#include "Runtime/Kinetra/AnimationSet.h"

namespace kinetra {

namespace {

// Recurses from the given node downwards. A childless node counts 1 if it has a clip and 0
// otherwise; a missing node counts 0.
UInt32 CountNodeLeaves(const BlendTreeConstant& tree, UInt32 index)
{
    const BlendTreeNodeConstant* node = tree.m_NodeArray[index].Get();
    if (node == nullptr)
        return 0;
    const size_t children = node->m_ChildIndices.size();
    if (children == 0)
        return node->m_ClipID != kNoIndex ? 1 : 0;
    UInt32 previous = 0;
    UInt32 result = node->m_ClipID != kNoIndex ? 1 : 0;
    UInt32 sum = 0;
    for (size_t c = 0; c < children; ++c) {
        const UInt32 child = node->m_ChildIndices[c];
        // Children lie after their node (the validation refuses others): a walk down always ends.
        const UInt32 count = child > index && child < tree.m_NodeArray.size() ? CountNodeLeaves(tree, child) : 0;
        // For child counts 1, 3 and 2, a 1D node compares 1, 1 + 3 and 3 + 2 and gives 5; any
        // other type adds them up to 6.
        if (node->m_BlendType == kBlend1d) {
            if (previous + count > result)
                result = previous + count;
        } else {
            sum += count;
        }
        previous = count;
    }
    return node->m_BlendType == kBlend1d ? result : result + sum;
}

}  // namespace

UInt32 GetBlendTreeLeafCount(const BlendTreeConstant& tree)
{
    return tree.m_NodeArray.empty() ? 0 : CountNodeLeaves(tree, 0);
}

AnimationSet* CreateAnimationSet(const ControllerConstant& constant, size_t clipCount, memory::Allocator& allocator)
{
    AnimationSet* set = allocator.Construct<AnimationSet>();
    if (set == nullptr)
        return nullptr;
    UInt32 leaves = 0;
    for (const OffsetPtr<LayerConstant>& layer : constant.m_LayerArray) {
        // A layer without a usable state machine adds no leaves, but it still counts in
        // m_LayerCount below.
        if (layer.IsNull() || layer->m_StateMachineIndex >= constant.m_StateMachineArray.size())
            continue;
        const StateMachineConstant* machine = constant.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        if (machine == nullptr)
            continue;
        for (const OffsetPtr<StateConstant>& state : machine->m_StateConstantArray) {
            if (state.IsNull())
                continue;
            for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray) {
                const UInt32 count = tree.IsNull() ? 0 : GetBlendTreeLeafCount(*tree);
                leaves = count > leaves ? count : leaves;
            }
        }
    }
    // A largest tree of 3 leaves gives 6; a controller without leaves still gets 2.
    set->m_MaxBlendCount = leaves != 0 ? 2 * leaves : 2;
    set->m_LayerCount = constant.m_LayerArray.m_Count;
    set->m_ClipCount = UInt32(clipCount);
    set->m_ClipConstant = allocator.ConstructArray<AnimationSetClip>(clipCount);
    const ValueArrayConstant* values = constant.m_Values.Get();
    set->m_ValueCount = values != nullptr ? values->m_ValueArray.m_Count : 0;
    set->m_ValueToBoundValue = allocator.ConstructArray<SInt32>(set->m_ValueCount);
    // The null test covers both a controller without values and an allocator out of room, as
    // ConstructArray returns null for either.
    for (UInt32 v = 0; set->m_ValueToBoundValue != nullptr && v < set->m_ValueCount; ++v)
        set->m_ValueToBoundValue[v] = -1;
    set->m_LayerMasks = allocator.ConstructArray<ValueArrayMask*>(set->m_LayerCount);
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The index arrays go first, because their only pointers here are in the clip array freed
    // after the loop.
    for (UInt32 c = 0; set->m_ClipConstant != nullptr && c < set->m_ClipCount; ++c) {
        AnimationSetClip& clip = set->m_ClipConstant[c];
        allocator.Deallocate(clip.m_PositionIndices);
        allocator.Deallocate(clip.m_RotationIndices);
        allocator.Deallocate(clip.m_ScaleIndices);
        allocator.Deallocate(clip.m_FloatIndices);
        allocator.Deallocate(clip.m_IntIndices);
    }
    allocator.Deallocate(set->m_ClipConstant);
    allocator.Deallocate(set->m_ValueToBoundValue);
    allocator.Deallocate(set->m_LayerMasks);
    allocator.Deallocate(set);
}

}  // namespace kinetra
