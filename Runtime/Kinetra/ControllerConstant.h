/*
 * Defines the tree of plain structs that makes up a controller constant, from the controller down
 * to blend data and conditions. The structs refer to each other through offset pointers, blob
 * arrays and numeric indices, and each has a Transfer that fixes the order and names of its
 * fields. Layers pick a state machine and one of its motion sets; the motion set then selects a
 * blend tree and a range of clip records inside a state. Two structs with version handling define
 * their Transfer in the source file. A freshly read constant has to go through
 * ValidateControllerConstant before its indices are followed.
 */
#pragma once
// The controller constant: the read-only description of an animator controller (layers and their masks, state
// machines with states, transitions, conditions and entry/exit selectors, blend trees, the parameters and their
// defaults), a blob in its owner's allocator. Its reads keep every index as stored; ValidateControllerConstant,
// run after every read and on every builder's output, range-checks them before anything evaluates the constant.
#include "Runtime/Kinetra/Blob.h"
#include "Runtime/Kinetra/ValueArray.h"

#include <string>

namespace kinetra {

// Destinations at or above this are selector states (index + base); 0xFFFFFFFF is none.
constexpr UInt32 kSelectorStateBase = 30000;
// Also the default of event and clip IDs below. It is larger than kSelectorStateBase, so code
// decoding a destination has to test for it before testing for a selector.
constexpr UInt32 kNoIndex = 0xFFFFFFFF;

// Nodes store these as raw numbers, so renumbering would change the meaning of data already
// written. The value also decides which of a node's three data blocks must be present.
enum BlendTreeType : UInt32 {
    kBlend1d = 0,
    kBlend2dSimpleDirectional = 1,
    kBlend2dFreeformDirectional = 2,
    kBlend2dFreeformCartesian = 3,
    kBlendDirect = 4,
};

// Stored as raw numbers too. There is no 5, and closing the gap would turn stored 6 and 7 into
// other modes.
enum ConditionMode : UInt32 {
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// A 2D blend position; its type-tree node carries the meta flag 0x200000.
struct BlendVector2 {
    float x = 0, y = 0;

    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        // Compiled in only for the kinds that build a type tree; for the others this struct is
        // just two floats.
        if constexpr (kIsTypeTreeKind<TransferFunction>)
            transfer.GetActiveNode().m_MetaFlag |= 0x200000;
    }
};

struct HumanPoseMask {
    UInt32 word0 = 0;
    UInt32 word1 = 0;

    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
    }
};

// Gives one transform its weight in a layer's mask. The transform is identified by a hash, so its
// path text cannot be read back from here.
struct SkeletonMaskElement {
    UInt32 m_PathHash = 0;
    float m_Weight = 0;

    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// Empty: no mask.
struct SkeletonMask {
    BlobArray<SkeletonMaskElement> m_Data;

    static const char* GetTypeString() { return "SkeletonMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Data, "m_Data");
    }
};

// Layers refer to machines by index, so two layers can use one machine, with different motion sets
// or the same one.
struct LayerConstant {
    // The default is 0, a real machine index, so a layer meant to have no machine must be given
    // kNoIndex explicitly.
    UInt32 m_StateMachineIndex = 0;  // kNoIndex: no state machine
    UInt32 m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    UInt32 m_Binding = 0;
    SInt32 m_LayerBlendingMode = 0;  // 0 override, 1 additive
    // This starts at 0 and m_IKPass at true, while LayerDescription starts with weight 1 and no IK
    // pass. Code that fills a layer must set both rather than lean on the defaults.
    float m_DefaultWeight = 0;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The cast is part of the name string handed to the transfer function. Tidying it would
        // rename the field for any kind that uses names.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        // The two bools leave the position off a 4-byte boundary, so it is aligned before whatever
        // follows the layer.
        transfer.AlignTo4();
    }
};

// The m_ExitTime here is separate from the one in TransitionConstant, which comes with its own
// m_HasExitTime switch.
struct ConditionConstant {
    UInt32 m_ConditionMode = kConditionIf;
    UInt32 m_EventID = 0;
    float m_EventThreshold = 0;
    float m_ExitTime = 0;

    static const char* GetTypeString() { return "ConditionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_EventID, "m_EventID");
        transfer.Transfer(m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
    }
};

// Used for a state's own transitions and for a machine's any-state transitions. In both cases the
// destination is relative to the owning machine.
struct TransitionConstant {
    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    // Below kSelectorStateBase this is a state index, from there up a selector, and kNoIndex is
    // none. The default 0 therefore points at the first state, not at nothing.
    UInt32 m_DestinationState = 0;
    UInt32 m_FullPathID = 0;
    UInt32 m_ID = 0;
    UInt32 m_UserID = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    float m_ExitTime = 0.9f;
    bool m_HasExitTime = false;
    SInt32 m_InterruptionSource = 0;
    bool m_OrderedInterruption = true;
    bool m_CanTransitionToSelf = false;

    static const char* GetTypeString() { return "TransitionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ConditionConstantArray, "m_ConditionConstantArray");
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_UserID, "m_UserID");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
        transfer.Transfer(m_HasExitTime, "m_HasExitTime");
        // Aligns after the lone bool because a 4-byte integer comes next; the second call below
        // does the same after the last two bools. Moving a bool across either call changes the
        // stored layout.
        transfer.AlignTo4();
        transfer.Transfer(m_InterruptionSource, "m_InterruptionSource");
        transfer.Transfer(m_OrderedInterruption, "m_OrderedInterruption");
        transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.AlignTo4();
    }
};

// Carries only a destination and conditions, with no duration, offset or exit time. The
// destination is transferred first here, the reverse of TransitionConstant, and that order is part
// of the format.
struct SelectorTransitionConstant {
    UInt32 m_Destination = 0;
    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;

    static const char* GetTypeString() { return "SelectorTransitionConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Destination, "m_Destination");
        TransferBlobArray(transfer, m_ConditionConstantArray, "m_ConditionConstantArray");
    }
};

// The selector at index i is addressed as destination 30000 + i, so reordering a machine's
// selectors changes where existing transitions lead.
struct SelectorStateConstant {
    BlobArray<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    UInt32 m_FullPathID = 0;
    bool m_IsEntry = false;

    static const char* GetTypeString() { return "SelectorStateConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_TransitionConstantArray, "m_TransitionConstantArray");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_IsEntry, "m_IsEntry");
        transfer.AlignTo4();
    }
};

struct Blend1dDataConstant {
    // Entry c belongs to the child at position c of the node's m_ChildIndices, not to node c of
    // the tree. Validation wants at least one entry per child.
    BlobArray<float> m_ChildThresholdArray;

    static const char* GetTypeString() { return "Blend1dDataConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

// Wraps an array in a struct so that Blend2dDataConstant can hold one list per child. The entries
// are child positions, below the node's number of children.
struct MotionNeighborList {
    BlobArray<UInt32> m_NeighborArray;

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_NeighborArray, "m_NeighborArray");
    }
};

// With n children, positions, magnitudes and neighbour lists need n entries and the two pair
// arrays n x n. For 4 children that is 16, and the pair i = 1, j = 2 sits at 4 x 2 + 1 = 9. A
// simple directional node needs only the positions.
struct Blend2dDataConstant {
    BlobArray<BlendVector2> m_ChildPositionArray;
    BlobArray<float> m_ChildMagnitudeArray;
    BlobArray<BlendVector2> m_ChildPairVectorArray;
    BlobArray<float> m_ChildPairAvgMagInvArray;
    BlobArray<MotionNeighborList> m_ChildNeighborListArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildPositionArray, "m_ChildPositionArray");
        TransferBlobArray(transfer, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
        TransferBlobArray(transfer, m_ChildPairVectorArray, "m_ChildPairVectorArray");
        TransferBlobArray(transfer, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
        TransferBlobArray(transfer, m_ChildNeighborListArray, "m_ChildNeighborListArray");
    }
};

struct BlendDirectDataConstant {
    // One parameter ID per child, in child order, in place of the node's single m_BlendEventID.
    BlobArray<UInt32> m_ChildBlendEventIDArray;
    bool m_NormalizedBlendValues = false;

    static const char* GetTypeString() { return "BlendDirectDataConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray");
        transfer.Transfer(m_NormalizedBlendValues, "m_NormalizedBlendValues");
        transfer.AlignTo4();
    }
};

// Stored as version 2; version 1 kept the 1D thresholds in the node itself.
struct BlendTreeNodeConstant {
    UInt32 m_BlendType = kBlend1d;
    UInt32 m_BlendEventID = kNoIndex;
    UInt32 m_BlendEventYID = kNoIndex;
    // Indices into the tree's m_NodeArray. An empty list is what makes validation count the node
    // as a leaf; it does not consult m_ClipID for that.
    BlobArray<UInt32> m_ChildIndices;
    // Validation requires just the block that matches m_BlendType, and only on a node with
    // children, so the others may be null.
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    UInt32 m_ClipID = kNoIndex;  // kNoIndex: an inner node
    float m_Duration = 0;
    float m_CycleOffset = 0;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Node 0 is the root; children follow their parents.
struct BlendTreeConstant {
    // Since a child's index is higher than its parent's, one forward pass over the array meets
    // parents before their children, and a backward pass the reverse.
    BlobArray<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_NodeArray, "m_NodeArray");
    }
};

// Ties the leaves of one motion set to a run of clip records: clip j is record m_IndexOffset + j,
// so offset 10 with 3 IDs covers records 10, 11 and 12.
struct LeafInfoConstant {
    BlobArray<UInt32> m_IDArray;
    UInt32 m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_IDArray, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};

// Stored as version 2; a version-1 state reads m_CycleOffset 0. m_BlendTreeConstantIndexArray and
// m_LeafInfoArray share one count (one entry per motion set): a read keeps the smaller of the two stored.
struct StateConstant {
    BlobArray<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // The length of both arrays below, which are bare pointers and carry no count themselves.
    // Change it only together with them.
    UInt32 m_MotionSetCount = 0;
    // For each motion set, an index into m_BlendTreeConstantArray, or -1 for no tree. The number
    // of trees can thus differ from the number of motion sets.
    OffsetPtr<SInt32> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    UInt32 m_NameID = 0;
    UInt32 m_PathID = 0;
    UInt32 m_FullPathID = 0;
    UInt32 m_TagID = 0;
    float m_Speed = 1;
    float m_CycleOffset = 0;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    // Starts false, whereas StateDescription starts with looping on, so a state built by hand does
    // not loop unless this is set.
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "StateConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Owns its states and selectors. Their transitions, like the any-state ones, hold indices into
// this machine's arrays, so removing or reordering entries means rewriting the destinations.
struct StateMachineConstant {
    BlobArray<OffsetPtr<StateConstant>> m_StateConstantArray;
    BlobArray<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    BlobArray<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    UInt32 m_DefaultState = 0;
    // Unlike the count in StateConstant, this one is stored as a field. It is the number of motion
    // sets that states must at least provide and the limit for a layer's motion set index.
    UInt32 m_MotionSetCount = 0;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_StateConstantArray, "m_StateConstantArray");
        TransferBlobArray(transfer, m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray");
        TransferBlobArray(transfer, m_SelectorStateConstantArray, "m_SelectorStateConstantArray");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    }
};

// The root of the blob. Layers sit beside the state machines rather than owning them, and link to
// them by index.
struct ControllerConstant {
    BlobArray<OffsetPtr<LayerConstant>> m_LayerArray;  // its count is the layer count
    BlobArray<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    // Describes the parameters by type and index, while m_DefaultValues holds the typed arrays
    // those indices point into. An int value with index 2 needs at least 3 default ints. This may
    // be null or empty, and then no defaults are required.
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_LayerArray, "m_LayerArray");
        TransferBlobArray(transfer, m_StateMachineArray, "m_StateMachineArray");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
};

// Every index the evaluation follows lies inside what it indexes: layers' state machines and motion sets, default
// states, transition and selector destinations, blend-tree indices, child indices (each after its node), the
// blend data a node's type reads, leaf clip ranges (against clipCount clips), and each value's index inside the
// default values' array of its type; no link the evaluation follows is null. False names the first field at fault
// (a path such as "m_LayerArray[1].m_StateMachineIndex") in *field.
bool ValidateControllerConstant(const ControllerConstant& constant, size_t clipCount, std::string* field);

}  // namespace kinetra
