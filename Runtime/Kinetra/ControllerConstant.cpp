/*
 * Moves blend-tree nodes and states to and from their stored form, and range-checks a finished
 * controller constant. The two Transfer templates also bring version 1 data into the current
 * shape, so the checks below meet a single layout. ValidateControllerConstant walks state machines
 * first, then layers, then parameter values, because the layer checks dereference machines the
 * first pass has found to be non-null. The Check helpers pass a growing path string down the walk,
 * and the first failure writes that path plus a field name into the caller's string and unwinds
 * with false.
 */
#include "Runtime/Kinetra/ControllerConstant.h"

namespace kinetra {

template <class TransferFunction>
void BlendTreeNodeConstant::Transfer(TransferFunction& transfer)
{
    // The version has to be declared before the fields, since the upgrade step at the end asks
    // which version the data was stored with.
    transfer.DeclareVersion(2);
    transfer.Transfer(m_BlendType, "m_BlendType");
    transfer.Transfer(m_BlendEventID, "m_BlendEventID");
    transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
    TransferBlobArray(transfer, m_ChildIndices, "m_ChildIndices");
    transfer.Transfer(m_Blend1dData, "m_Blend1dData");
    transfer.Transfer(m_Blend2dData, "m_Blend2dData");
    transfer.Transfer(m_BlendDirectData, "m_BlendDirectData");
    transfer.Transfer(m_ClipID, "m_ClipID");
    transfer.Transfer(m_Duration, "m_Duration");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.AlignTo4();
    // The upgrade is compiled in just for the transfer kinds that kIsCheckedReadKind accepts; the
    // other kinds have no version query in their code.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Version 1 kept the thresholds in the node.
        if (transfer.StoredVersionIs(1)) {
            // A version 1 node may arrive without a 1D block, so one is constructed to hold the
            // thresholds. They end up where version 2 keeps them, and CheckBlendTree and other
            // users need to look in one place only.
            if (m_Blend1dData.IsNull())
                m_Blend1dData = GetBlobAllocator(transfer).template Construct<Blend1dDataConstant>();
            if (Blend1dDataConstant* data = m_Blend1dData.Get())
                TransferBlobArray(transfer, data->m_ChildThresholdArray, "m_ChildThresholdArray");
        }
    }
}

template <class TransferFunction>
void StateConstant::Transfer(TransferFunction& transfer)
{
    // m_MotionSetCount is never transferred as a field of its own: it travels as the length of the
    // two arrays wrapped below.
    transfer.DeclareVersion(2);
    TransferBlobArray(transfer, m_TransitionConstantArray, "m_TransitionConstantArray");
    // These locals present the separate count and pointers as BlobArrays, so the pair can go
    // through TransferBlobArray. When writing, both take the same count and the members stay
    // untouched.
    BlobArray<SInt32> treeIndices;
    treeIndices.m_Count = m_MotionSetCount;
    treeIndices.m_Data = m_BlendTreeConstantIndexArray;
    BlobArray<LeafInfoConstant> leaves;
    leaves.m_Count = m_MotionSetCount;
    leaves.m_Data = m_LeafInfoArray;
    TransferBlobArray(transfer, treeIndices, "m_BlendTreeConstantIndexArray");
    TransferBlobArray(transfer, leaves, "m_LeafInfoArray");
    // A read fills the locals, so the results must be copied back to the members. Taking the
    // smaller count keeps one index valid for both arrays: 3 tree indices with 2 leaf infos give a
    // count of 2, and the third tree index is ignored.
    if constexpr (TransferFunction::kIsReading) {
        m_MotionSetCount = treeIndices.m_Count < leaves.m_Count ? treeIndices.m_Count : leaves.m_Count;
        m_BlendTreeConstantIndexArray = treeIndices.m_Data;
        m_LeafInfoArray = leaves.m_Data;
    }
    TransferBlobArray(transfer, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
    transfer.Transfer(m_NameID, "m_NameID");
    transfer.Transfer(m_PathID, "m_PathID");
    transfer.Transfer(m_FullPathID, "m_FullPathID");
    transfer.Transfer(m_TagID, "m_TagID");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
    transfer.Transfer(m_WriteDefaultValues, "m_WriteDefaultValues");
    transfer.Transfer(m_Loop, "m_Loop");
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.AlignTo4();
    // This must come after the field transfers, because it overwrites whatever the m_CycleOffset
    // transfer left there.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (transfer.StoredVersionAtMost(1))
            m_CycleOffset = 0;
    }
}

// Both Transfer bodies exist only in this source file, so other translation units depend on the
// instantiations made here to link.
VEXIL_INSTANTIATE_TRANSFERS(BlendTreeNodeConstant)
VEXIL_INSTANTIATE_TRANSFERS(StateConstant)

namespace {

// The path of the field being checked, built up as the walk goes down.
class ControllerCheck {
public:
    // Keeps the pointer without testing it, so the string must exist and outlive the check. It is
    // written on failure only; after a successful validation it still holds its earlier text.
    explicit ControllerCheck(std::string* field) : m_Field(field) {}

    // Returning false lets a caller record the fault and leave in one statement. The path already
    // ends in a dot, or is empty at the top level.
    bool Fail(const std::string& path, const char* name)
    {
        *m_Field = path + name;
        return false;
    }
    // Makes the prefix for something inside an element: an empty path, "m_LayerArray" and 1 give
    // "m_LayerArray[1].", ready for a field name. Where the element itself is null, callers build
    // the same text without the dot.
    static std::string At(const std::string& path, const char* name, size_t index)
    {
        return path + name + "[" + std::to_string(index) + "].";
    }

private:
    std::string* m_Field;
};

// Decodes the single number that stands for a state, a selector or no destination, against the
// machine that owns the transition.
bool DestinationInside(UInt32 destination, const StateMachineConstant& machine)
{
    // This test has to come first: kNoIndex is also above kSelectorStateBase and would otherwise
    // be taken for a huge selector index and refused.
    if (destination == kNoIndex)
        return true;
    if (destination < kSelectorStateBase)
        return destination < machine.m_StateConstantArray.size();
    // The subtraction cannot wrap, as smaller values have returned already. Destination 30002
    // means selector 2 and needs at least 3 selectors.
    return destination - kSelectorStateBase < machine.m_SelectorStateConstantArray.size();
}

// Looks for null entries; an empty list passes. On false the field name is already recorded, so
// callers just pass the false on.
bool CheckConditions(ControllerCheck& check, const std::string& path,
                     const BlobArray<OffsetPtr<ConditionConstant>>& conditions)
{
    for (size_t i = 0; i < conditions.size(); ++i) {
        if (conditions[i].IsNull())
            return check.Fail(path, ("m_ConditionConstantArray[" + std::to_string(i) + "]").c_str());
    }
    return true;
}

// Shared by a state's own transitions and the machine's any-state transitions, hence the name
// parameter: it puts the right array into the reported path.
bool CheckTransitions(ControllerCheck& check, const std::string& path, const char* name,
                      const BlobArray<OffsetPtr<TransitionConstant>>& transitions, const StateMachineConstant& machine)
{
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = ControllerCheck::At(path, name, i);
        const TransitionConstant* transition = transitions[i].Get();
        if (transition == nullptr)
            return check.Fail(path, (std::string(name) + "[" + std::to_string(i) + "]").c_str());
        if (!DestinationInside(transition->m_DestinationState, machine))
            return check.Fail(at, "m_DestinationState");
        if (!CheckConditions(check, at, transition->m_ConditionConstantArray))
            return false;
    }
    return true;
}

// Checks the links between nodes and, for nodes with children, the blend data their type calls
// for. CheckState relies on it having refused null nodes before it counts leaves.
bool CheckBlendTree(ControllerCheck& check, const std::string& path, const BlendTreeConstant& tree)
{
    const size_t nodeCount = tree.m_NodeArray.size();
    for (size_t n = 0; n < nodeCount; ++n) {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[n].Get();
        if (node == nullptr)
            return check.Fail(path, ("m_NodeArray[" + std::to_string(n) + "]").c_str());
        const std::string at = ControllerCheck::At(path, "m_NodeArray", n);
        const size_t children = node->m_ChildIndices.size();
        for (size_t c = 0; c < children; ++c) {
            // A child after its node and inside the tree: a walk down always ends.
            const UInt32 child = node->m_ChildIndices[c];
            // In a tree of 5 nodes, node 2 may name only 3 or 4 as a child. Refusing its own and
            // earlier indices rules out cycles without keeping a visited list.
            if (child <= n || child >= nodeCount)
                return check.Fail(at, "m_ChildIndices");
        }
        // A node without children is a leaf: there is nothing to blend, so neither its blend type
        // nor its blend data is looked at.
        if (children == 0)
            continue;
        switch (node->m_BlendType) {
        case kBlend1d:
            // Data arrays may be longer than the child list but not shorter, since child c reads
            // entry c.
            if (node->m_Blend1dData.IsNull() || node->m_Blend1dData->m_ChildThresholdArray.size() < children)
                return check.Fail(at, "m_Blend1dData");
            break;
        case kBlend2dSimpleDirectional:
        case kBlend2dFreeformDirectional:
        case kBlend2dFreeformCartesian: {
            const Blend2dDataConstant* data = node->m_Blend2dData.Get();
            if (data == nullptr || data->m_ChildPositionArray.size() < children)
                return check.Fail(at, "m_Blend2dData");
            // Simple directional blending is held to the positions alone; the precomputed arrays
            // below are required of the two freeform types.
            if (node->m_BlendType == kBlend2dSimpleDirectional)
                break;
            // The freeform weights read a magnitude per child, a pair entry per ordered pair (n x j + i) and each
            // child's neighbours.
            if (data->m_ChildMagnitudeArray.size() < children ||
                data->m_ChildPairVectorArray.size() < children * children ||
                data->m_ChildPairAvgMagInvArray.size() < children * children ||
                data->m_ChildNeighborListArray.size() < children)
                return check.Fail(at, "m_Blend2dData");
            // Neighbours are positions in this node's child list, not node indices. With 3
            // children the valid values are 0 to 2, and the pair arrays above need 9 entries.
            for (size_t c = 0; c < children; ++c) {
                for (UInt32 neighbour : data->m_ChildNeighborListArray[c].m_NeighborArray) {
                    if (neighbour >= children)
                        return check.Fail(at, "m_Blend2dData.m_ChildNeighborListArray");
                }
            }
            break;
        }
        case kBlendDirect:
            if (node->m_BlendDirectData.IsNull() || node->m_BlendDirectData->m_ChildBlendEventIDArray.size() < children)
                return check.Fail(at, "m_BlendDirectData");
            break;
        default:
            return check.Fail(at, "m_BlendType");
        }
    }
    return true;
}

// Checks a state against its machine for transition destinations and motion sets, and against
// clipCount for the clip records its leaves use.
bool CheckState(ControllerCheck& check, const std::string& at, const StateConstant& state,
                const StateMachineConstant& machine, size_t clipCount)
{
    if (!CheckTransitions(check, at, "m_TransitionConstantArray", state.m_TransitionConstantArray, machine))
        return false;
    // A state may carry more motion sets than its machine but not fewer. Layers are checked
    // against the machine's count, so this is what makes a layer's motion set index valid in
    // whichever state is current.
    if (state.m_MotionSetCount < machine.m_MotionSetCount ||
        (state.m_MotionSetCount != 0 &&
         (state.m_BlendTreeConstantIndexArray.IsNull() || state.m_LeafInfoArray.IsNull())))
        return check.Fail(at, "m_BlendTreeConstantIndexArray");
    const size_t trees = state.m_BlendTreeConstantArray.size();
    // The trees go before the motion sets because the leaf count below dereferences tree nodes
    // with no null test of its own.
    for (size_t t = 0; t < trees; ++t) {
        const BlendTreeConstant* tree = state.m_BlendTreeConstantArray[t].Get();
        if (tree == nullptr)
            return check.Fail(at, ("m_BlendTreeConstantArray[" + std::to_string(t) + "]").c_str());
        if (!CheckBlendTree(check, ControllerCheck::At(at, "m_BlendTreeConstantArray", t), *tree))
            return false;
    }
    for (UInt32 m = 0; m < state.m_MotionSetCount; ++m) {
        const SInt32 tree = state.m_BlendTreeConstantIndexArray[m];
        // An index of -1 means the motion set has no tree; anything lower is refused.
        if (tree < -1 || (tree >= 0 && size_t(tree) >= trees))
            return check.Fail(at, "m_BlendTreeConstantIndexArray");
        const LeafInfoConstant& leaf = state.m_LeafInfoArray[m];
        // The tree's leaf j uses clip record m_IndexOffset + j, as the leaf infos' clip j does.
        size_t leaves = leaf.m_IDArray.size();
        // The tree and the ID list can disagree on the number of leaves, so the larger one sets
        // the range. With nodes 0 and 2 of five having children, the tree has 3 leaves.
        if (tree >= 0) {
            size_t treeLeaves = 0;
            for (const OffsetPtr<BlendTreeNodeConstant>& node :
                 state.m_BlendTreeConstantArray[size_t(tree)]->m_NodeArray)
                treeLeaves += node->m_ChildIndices.empty() ? 1 : 0;
            leaves = treeLeaves > leaves ? treeLeaves : leaves;
        }
        // Offset 5 with 3 leaves uses records 5, 6 and 7 and needs a clipCount of at least 8.
        // Widening before the addition keeps a large offset from wrapping in 32 bits where size_t
        // is 64.
        if (size_t(leaf.m_IndexOffset) + leaves > clipCount)
            return check.Fail(ControllerCheck::At(at, "m_LeafInfoArray", m), "m_IndexOffset");
    }
    return true;
}

bool CheckStateMachine(ControllerCheck& check, const std::string& at, const StateMachineConstant& machine,
                       size_t clipCount)
{
    const size_t states = machine.m_StateConstantArray.size();
    // A machine without states passes whatever its default state says, since there is nothing to
    // enter.
    if (states != 0 && machine.m_DefaultState >= states)
        return check.Fail(at, "m_DefaultState");
    for (size_t s = 0; s < states; ++s) {
        const StateConstant* state = machine.m_StateConstantArray[s].Get();
        if (state == nullptr)
            return check.Fail(at, ("m_StateConstantArray[" + std::to_string(s) + "]").c_str());
        if (!CheckState(check, ControllerCheck::At(at, "m_StateConstantArray", s), *state, machine, clipCount))
            return false;
    }
    if (!CheckTransitions(check, at, "m_AnyStateTransitionConstantArray", machine.m_AnyStateTransitionConstantArray,
                          machine))
        return false;
    // Selector transitions use the same destination encoding as state transitions, so a selector
    // may lead to a state, to another selector or nowhere.
    for (size_t s = 0; s < machine.m_SelectorStateConstantArray.size(); ++s) {
        const SelectorStateConstant* selector = machine.m_SelectorStateConstantArray[s].Get();
        if (selector == nullptr)
            return check.Fail(at, ("m_SelectorStateConstantArray[" + std::to_string(s) + "]").c_str());
        const std::string selectorAt = ControllerCheck::At(at, "m_SelectorStateConstantArray", s);
        for (size_t t = 0; t < selector->m_TransitionConstantArray.size(); ++t) {
            const SelectorTransitionConstant* transition = selector->m_TransitionConstantArray[t].Get();
            const std::string transitionAt = ControllerCheck::At(selectorAt, "m_TransitionConstantArray", t);
            if (transition == nullptr)
                return check.Fail(selectorAt, ("m_TransitionConstantArray[" + std::to_string(t) + "]").c_str());
            if (!DestinationInside(transition->m_Destination, machine))
                return check.Fail(transitionAt, "m_Destination");
            if (!CheckConditions(check, transitionAt, transition->m_ConditionConstantArray))
                return false;
        }
    }
    return true;
}

// Triggers have no array of their own and live among the bools. For a type not listed, the huge
// result serves as an upper limit that the comparisons in ValidateControllerConstant do not reach.
size_t TypedValueCount(const ValueArray& values, UInt32 type)
{
    switch (type) {
    case kBoolType:
    case kTriggerType:
        return values.m_BoolValues.size();
    case kIntType:
        return values.m_IntValues.size();
    case kFloatType:
        return values.m_FloatValues.size();
    case kPositionType:
        return values.m_PositionValues.size();
    case kQuaternionType:
        return values.m_QuaternionValues.size();
    case kScaleType:
        return values.m_ScaleValues.size();
    default:
        return SIZE_MAX;  // in no array
    }
}

}  // namespace

bool ValidateControllerConstant(const ControllerConstant& constant, size_t clipCount, std::string* field)
{
    ControllerCheck check(field);
    const size_t machines = constant.m_StateMachineArray.size();
    for (size_t m = 0; m < machines; ++m) {
        const StateMachineConstant* machine = constant.m_StateMachineArray[m].Get();
        if (machine == nullptr)
            return check.Fail("", ("m_StateMachineArray[" + std::to_string(m) + "]").c_str());
        if (!CheckStateMachine(check, ControllerCheck::At("", "m_StateMachineArray", m), *machine, clipCount))
            return false;
    }
    for (size_t l = 0; l < constant.m_LayerArray.size(); ++l) {
        const LayerConstant* layer = constant.m_LayerArray[l].Get();
        if (layer == nullptr)
            return check.Fail("", ("m_LayerArray[" + std::to_string(l) + "]").c_str());
        const std::string at = ControllerCheck::At("", "m_LayerArray", l);
        // A layer without a state machine has no use for its motion set index, so that is not
        // checked either.
        if (layer->m_StateMachineIndex == kNoIndex)
            continue;
        if (layer->m_StateMachineIndex >= machines)
            return check.Fail(at, "m_StateMachineIndex");
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer->m_StateMachineIndex];
        // The motion set index must be below the count, so a machine with a count of 0 cannot
        // serve a layer at all, not even with index 0.
        if (layer->m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return check.Fail(at, "m_StateMachineMotionSetIndex");
    }
    const ValueArrayConstant* values = constant.m_Values.Get();
    // Default values are required only when at least one value is declared.
    if (values != nullptr && !values->m_ValueArray.empty()) {
        const ValueArray* defaults = constant.m_DefaultValues.Get();
        if (defaults == nullptr)
            return check.Fail("", "m_DefaultValues");
        // Counts the declared values per type, because the index check alone misses duplicates:
        // two floats that both use index 0 pass it with a single default float, but the count of 2
        // against 1 fails.
        size_t perType[16] = {};
        for (size_t v = 0; v < values->m_ValueArray.size(); ++v) {
            const ValueConstant& value = values->m_ValueArray[v];
            if (value.m_Index >= TypedValueCount(*defaults, value.m_Type))
                return check.Fail(ControllerCheck::At("m_Values.", "m_ValueArray", v), "m_Index");
            // Triggers are counted as bools because they share the array: 2 bools and 1 trigger
            // need 3 bool defaults.
            const UInt32 type = value.m_Type == kTriggerType ? UInt32(kBoolType) : value.m_Type;
            // The bound on type comes first so that perType is never indexed beyond its 16
            // entries.
            if (type < 16 && ++perType[type] > TypedValueCount(*defaults, type))
                return check.Fail("", "m_DefaultValues");  // value arrays built from m_Values outgrow it
        }
    }
    return true;
}

}  // namespace kinetra
