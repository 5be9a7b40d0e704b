/*
 * Builds a linked tree of controller records, all constructed from the one allocator the caller
 * passes, so the result is usable only as long as that allocator's memory is. Two small helpers
 * make the child records and hook them to their parent, and the builder fills them from the state
 * machine down to layers and parameters. Records refer to each other by index or ID, so a change
 * to one number usually needs its counterpart changed too.
 */
#pragma once
// A small controller constant for the tests, valid as it is: mutations of it make the damaged ones.
#include "Runtime/Kinetra/ControllerConstant.h"

namespace KinetraTest {

using namespace kinetra;

// Returns the new record so that a caller can set its fields in the same expression.
template <class T>
inline T* Link(OffsetPtr<T>& link, memory::Allocator& allocator)
{
    link = allocator.Construct<T>();
    return link.Get();
}

// Each element gets a record of its own, so a test can alter one without touching its siblings.
template <class T>
inline void Links(BlobArray<OffsetPtr<T>>& links, size_t count, memory::Allocator& allocator)
{
    links.Resize(count, allocator);
    for (size_t i = 0; i < count; ++i)
        links[i] = allocator.Construct<T>();
}

// Two layers on one state machine of two states (the second a 1D blend of two clips), an entry selector, a
// transition each way and an any-state one; a float and a bool parameter. Valid against 4 clips.
inline ControllerConstant* MakeTestController(memory::Allocator& allocator)
{
    ControllerConstant* constant = allocator.Construct<ControllerConstant>();
    Links(constant->m_StateMachineArray, 1, allocator);
    StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    machine.m_MotionSetCount = 2;
    // Starts in the blended state, index 1.
    machine.m_DefaultState = 1;
    Links(machine.m_StateConstantArray, 2, allocator);
    for (size_t s = 0; s < 2; ++s) {
        StateConstant& state = *machine.m_StateConstantArray[s];
        state.m_NameID = UInt32(10 + s);
        state.m_CycleOffset = 0.5f;
        // Only the array headers are locals: the elements come from the allocator, and the state
        // keeps bare pointers to them, with m_MotionSetCount as their length.
        BlobArray<SInt32> trees;
        trees.Resize(2, allocator);
        trees[0] = trees[1] = -1;  // no tree
        BlobArray<LeafInfoConstant> leaves;
        leaves.Resize(2, allocator);
        state.m_MotionSetCount = 2;
        state.m_BlendTreeConstantIndexArray = trees.data();
        state.m_LeafInfoArray = leaves.data();
        Links(state.m_TransitionConstantArray, 1, allocator);
        TransitionConstant& transition = *state.m_TransitionConstantArray[0];
        // State 0 leads to 1 and state 1 to 0.
        transition.m_DestinationState = UInt32(1 - s);
        Links(transition.m_ConditionConstantArray, 1, allocator);
        // The ID of the bool parameter declared at the end.
        transition.m_ConditionConstantArray[0]->m_EventID = 1001;
    }
    StateConstant& blended = *machine.m_StateConstantArray[1];
    Links(blended.m_BlendTreeConstantArray, 1, allocator);
    for (UInt32 m = 0; m < 2; ++m) {
        // Both motion sets use the same tree, index 0, but each has its own leaf IDs.
        blended.m_BlendTreeConstantIndexArray[m] = 0;
        blended.m_LeafInfoArray[m].m_IDArray.Resize(2, allocator);
        blended.m_LeafInfoArray[m].m_IndexOffset = 2;
    }
    BlendTreeConstant& tree = *blended.m_BlendTreeConstantArray[0];
    Links(tree.m_NodeArray, 3, allocator);
    BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    root.m_BlendEventID = 1000;
    root.m_ChildIndices.Resize(2, allocator);
    // Children are positions in m_NodeArray: nodes 1 and 2, the leaves.
    root.m_ChildIndices[0] = 1;
    root.m_ChildIndices[1] = 2;
    Link(root.m_Blend1dData, allocator)->m_ChildThresholdArray.Resize(2, allocator);
    root.m_Blend1dData->m_ChildThresholdArray[1] = 1.0f;
    tree.m_NodeArray[1]->m_ClipID = 0;
    tree.m_NodeArray[2]->m_ClipID = 1;
    Links(machine.m_AnyStateTransitionConstantArray, 1, allocator);
    // Destinations from kSelectorStateBase up name a selector: this one goes to selector 0, whose
    // transition leads to state 1.
    machine.m_AnyStateTransitionConstantArray[0]->m_DestinationState = kSelectorStateBase + 0;
    Links(machine.m_SelectorStateConstantArray, 1, allocator);
    SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[0];
    selector.m_IsEntry = true;
    Links(selector.m_TransitionConstantArray, 1, allocator);
    selector.m_TransitionConstantArray[0]->m_Destination = 1;

    Links(constant->m_LayerArray, 2, allocator);
    // Must stay below the machine's m_MotionSetCount of 2.
    constant->m_LayerArray[1]->m_StateMachineMotionSetIndex = 1;
    constant->m_LayerArray[1]->m_LayerBlendingMode = 1;
    Link(constant->m_LayerArray[1]->m_SkeletonMask, allocator)->m_Data.Resize(1, allocator);
    constant->m_LayerArray[1]->m_SkeletonMask->m_Data[0].m_Weight = 0.5f;

    ValueArrayConstant* values = Link(constant->m_Values, allocator);
    values->Resize(2, allocator);
    // Both entries have index 0 because floats and bools are stored in separate arrays.
    values->m_ValueArray[0] = {1000, 0, kFloatType, 0};
    values->m_ValueArray[1] = {1001, 0, kBoolType, 0};
    constant->m_DefaultValues = CreateValueArray(values, allocator);
    constant->m_DefaultValues->m_FloatValues[0] = 0.25f;
    return constant;
}

inline constexpr size_t kTestClipCount = 4;

}  // namespace KinetraTest
