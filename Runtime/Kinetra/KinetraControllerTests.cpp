#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestControllers.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kinetra;
using namespace KinetraTest;

TEST(KinetraControllerTest, TheTestControllerIsValid)
{
    memory::ChainedAllocator chain(4096);
    std::string field;
    EXPECT_TRUE(ValidateControllerConstant(*MakeTestController(chain), kTestClipCount, &field)) << field;
    ControllerConstant empty;
    EXPECT_TRUE(ValidateControllerConstant(empty, 0, &field)) << field;
}

TEST(KinetraControllerTest, AControllerRoundTripsInEveryReadKind)
{
    memory::ChainedAllocator chain(4096);
    ControllerConstant* written = MakeTestController(chain);
    memory::ChainedAllocator reads(4096);
    for (ControllerConstant* read : ExpectRoundTripsInEveryReadKind(*written, chain, reads)) {
        std::string field;
        EXPECT_TRUE(ValidateControllerConstant(*read, kTestClipCount, &field)) << field;
        ASSERT_EQ(read->m_LayerArray.size(), 2u);
        ASSERT_NE(read->m_LayerArray[0]->m_SkeletonMask.Get(), nullptr) << "a null mask reads back as an empty one";
        EXPECT_TRUE(read->m_LayerArray[0]->m_SkeletonMask->m_Data.empty());
        EXPECT_EQ(read->m_LayerArray[1]->m_SkeletonMask->m_Data[0].m_Weight, 0.5f);
        EXPECT_EQ(read->m_LayerArray[1]->m_LayerBlendingMode, 1);
        const StateConstant& state = *read->m_StateMachineArray[0]->m_StateConstantArray[1];
        EXPECT_EQ(state.m_MotionSetCount, 2u);
        EXPECT_EQ(state.m_LeafInfoArray[1].m_IndexOffset, 2u);
        EXPECT_EQ(state.m_CycleOffset, 0.5f) << "version 2 keeps the cycle offset";
        const BlendTreeNodeConstant& leaf = *state.m_BlendTreeConstantArray[0]->m_NodeArray[1];
        ASSERT_NE(leaf.m_Blend2dData.Get(), nullptr) << "blend type 0 still carries empty 2D and direct data";
        EXPECT_TRUE(leaf.m_Blend2dData->m_ChildNeighborListArray.empty());
        ASSERT_NE(leaf.m_BlendDirectData.Get(), nullptr);
        EXPECT_EQ(read->m_DefaultValues->m_FloatValues[0], 0.25f);
    }
}

TEST(KinetraControllerTest, TheTypeTreeKeepsTheLayerBlendingModeNameAndTheVersions)
{
    memory::ChainedAllocator chain(4096);
    ControllerConstant* constant = MakeTestController(chain);
    const TypeTree tree = BlobTypeTree(*constant);
    const TypeTreeCursor layer = tree.Root().FindByPath("m_LayerArray.Array.data.data");
    ASSERT_FALSE(layer.IsNull());
    EXPECT_STREQ(layer.GetTypeName(), "LayerConstant");
    EXPECT_FALSE(layer.FindByPath("(int&)m_LayerBlendingMode").IsNull());
    const TypeTreeCursor state =
        tree.Root().FindByPath("m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data");
    ASSERT_FALSE(state.IsNull());
    EXPECT_EQ(state.GetNode().m_Version, 2);
    const TypeTreeCursor position = state.FindByPath(
        "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data.m_Blend2dData.data."
        "m_ChildPositionArray.Array.data");
    ASSERT_FALSE(position.IsNull());
    EXPECT_STREQ(position.GetTypeName(), "Vector2f");
    EXPECT_NE(position.GetNode().m_MetaFlag & 0x200000u, 0u);
}

namespace {

// The version-1 stored form of a blend-tree node: the thresholds in the node, no 1D data record.
struct KinetraTestNodeV1 {
    UInt32 m_BlendType = 0;
    BlobArray<UInt32> m_ChildIndices;
    BlobArray<float> m_ChildThresholdArray;
    UInt32 m_ClipID = kNoIndex;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(1);
        transfer.Transfer(m_BlendType, "m_BlendType");
        TransferBlobArray(transfer, m_ChildIndices, "m_ChildIndices");
        TransferBlobArray(transfer, m_ChildThresholdArray, "m_ChildThresholdArray");
        transfer.Transfer(m_ClipID, "m_ClipID");
    }
};

}  // namespace

TEST(KinetraControllerTest, CheckedReadsUpgradeVersionOneStatesAndBlendNodes)
{
    memory::ChainedAllocator chain(4096);
    {
        SCOPED_TRACE("a version-1 state drops its cycle offset");
        StateConstant state;
        state.m_CycleOffset = 0.5f;
        const std::vector<UInt8> bytes = WriteBlob(state, chain);
        TypeTree tree = BlobTypeTree(state);
        tree.GetNode(tree.Root()).m_Version = 1;
        StateConstant read;
        EXPECT_EQ(ReadBlob(ReadKind::Checked, read, bytes, tree, chain), "");
        EXPECT_EQ(read.m_CycleOffset, 0.0f);
        EXPECT_EQ(read.m_Speed, 1.0f);
    }
    {
        SCOPED_TRACE("a version-1 node's thresholds move into its 1D data");
        KinetraTestNodeV1 stored;
        stored.m_ChildThresholdArray.Resize(3, chain);
        stored.m_ChildThresholdArray[2] = 0.75f;
        const std::vector<UInt8> bytes = WriteBlob(stored, chain);
        const TypeTree tree = BlobTypeTree(stored);
        BlendTreeNodeConstant read;
        EXPECT_EQ(ReadBlob(ReadKind::Checked, read, bytes, tree, chain), "");
        ASSERT_NE(read.m_Blend1dData.Get(), nullptr);
        ASSERT_EQ(read.m_Blend1dData->m_ChildThresholdArray.size(), 3u);
        EXPECT_EQ(read.m_Blend1dData->m_ChildThresholdArray[2], 0.75f);
        EXPECT_EQ(read.m_Blend2dData.Get(), nullptr) << "a link the data lacks stays null";
    }
}

TEST(KinetraControllerTest, ValidationNamesEveryIndexOutsideWhatItIndexes)
{
    using Mutation = std::function<void(ControllerConstant&, UInt32)>;
    struct Case {
        const char* name;
        UInt32 onePastTheEnd;
        Mutation mutate;
        const char* field;
    };
    const auto machine = [](ControllerConstant& c) -> StateMachineConstant& { return *c.m_StateMachineArray[0]; };
    const auto state = [&](ControllerConstant& c, size_t s) -> StateConstant& {
        return *machine(c).m_StateConstantArray[s];
    };
    const Case cases[] = {
        {"layer state machine", 1, [](ControllerConstant& c, UInt32 v) { c.m_LayerArray[1]->m_StateMachineIndex = v; },
         "m_LayerArray[1].m_StateMachineIndex"},
        {"layer motion set", 2,
         [](ControllerConstant& c, UInt32 v) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = v; },
         "m_LayerArray[0].m_StateMachineMotionSetIndex"},
        {"default state", 2, [&](ControllerConstant& c, UInt32 v) { machine(c).m_DefaultState = v; },
         "m_StateMachineArray[0].m_DefaultState"},
        {"state transition", 2,
         [&](ControllerConstant& c, UInt32 v) { state(c, 0).m_TransitionConstantArray[0]->m_DestinationState = v; },
         "m_StateMachineArray[0].m_StateConstantArray[0].m_TransitionConstantArray[0].m_DestinationState"},
        {"any-state transition to a selector", kSelectorStateBase + 1,
         [&](ControllerConstant& c, UInt32 v) {
             machine(c).m_AnyStateTransitionConstantArray[0]->m_DestinationState = v;
         },
         "m_StateMachineArray[0].m_AnyStateTransitionConstantArray[0].m_DestinationState"},
        {"selector transition", 2,
         [&](ControllerConstant& c, UInt32 v) {
             machine(c).m_SelectorStateConstantArray[0]->m_TransitionConstantArray[0]->m_Destination = v;
         },
         "m_StateMachineArray[0].m_SelectorStateConstantArray[0].m_TransitionConstantArray[0].m_Destination"},
        {"blend tree index", 1,
         [&](ControllerConstant& c, UInt32 v) { state(c, 1).m_BlendTreeConstantIndexArray[1] = SInt32(v); },
         "m_StateMachineArray[0].m_StateConstantArray[1].m_BlendTreeConstantIndexArray"},
        {"blend tree child", 3,
         [&](ControllerConstant& c, UInt32 v) {
             state(c, 1).m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ChildIndices[1] = v;
         },
         "m_StateMachineArray[0].m_StateConstantArray[1].m_BlendTreeConstantArray[0].m_NodeArray[0].m_ChildIndices"},
        {"leaf index offset", 3,
         [&](ControllerConstant& c, UInt32 v) { state(c, 1).m_LeafInfoArray[0].m_IndexOffset = v; },
         "m_StateMachineArray[0].m_StateConstantArray[1].m_LeafInfoArray[0].m_IndexOffset"},
        {"value index", 1, [](ControllerConstant& c, UInt32 v) { c.m_Values->m_ValueArray[1].m_Index = v; },
         "m_Values.m_ValueArray[1].m_Index"},
    };
    for (const Case& c : cases) {
        for (UInt32 value : {c.onePastTheEnd, UInt32(-2)}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(SInt32(value)));
            memory::ChainedAllocator chain(4096);
            ControllerConstant* constant = MakeTestController(chain);
            c.mutate(*constant, value);
            std::string field;
            EXPECT_FALSE(ValidateControllerConstant(*constant, kTestClipCount, &field));
            EXPECT_EQ(field, c.field);
        }
    }
    {
        SCOPED_TRACE("freeform 2D data short of the pairs, or a neighbour past the children");
        for (bool shortPairs : {true, false}) {
            memory::ChainedAllocator chain(4096);
            ControllerConstant* constant = MakeTestController(chain);
            BlendTreeNodeConstant& root = *state(*constant, 1).m_BlendTreeConstantArray[0]->m_NodeArray[0];
            root.m_BlendType = kBlend2dFreeformCartesian;
            Blend2dDataConstant& data = *Link(root.m_Blend2dData, chain);
            data.m_ChildPositionArray.Resize(2, chain);
            data.m_ChildMagnitudeArray.Resize(2, chain);
            data.m_ChildPairVectorArray.Resize(shortPairs ? 3 : 4, chain);
            data.m_ChildPairAvgMagInvArray.Resize(4, chain);
            data.m_ChildNeighborListArray.Resize(2, chain);
            data.m_ChildNeighborListArray[1].m_NeighborArray.Resize(1, chain);
            data.m_ChildNeighborListArray[1].m_NeighborArray[0] = shortPairs ? 0 : 2;
            std::string field;
            EXPECT_FALSE(ValidateControllerConstant(*constant, kTestClipCount, &field));
            const std::string tail =
                shortPairs ? "m_NodeArray[0].m_Blend2dData" : "m_NodeArray[0].m_Blend2dData.m_ChildNeighborListArray";
            EXPECT_EQ(field.substr(field.size() - tail.size()), tail) << field;
        }
    }
    {
        SCOPED_TRACE("a tree with more leaves than the clips after its offset");
        memory::ChainedAllocator chain(4096);
        ControllerConstant* constant = MakeTestController(chain);
        BlendTreeConstant& tree = *state(*constant, 1).m_BlendTreeConstantArray[0];
        Links(tree.m_NodeArray, 4, chain);  // fresh nodes: all four are leaves now
        std::string field;
        EXPECT_FALSE(ValidateControllerConstant(*constant, kTestClipCount, &field));
        EXPECT_EQ(field, "m_StateMachineArray[0].m_StateConstantArray[1].m_LeafInfoArray[0].m_IndexOffset");
    }
    {
        SCOPED_TRACE("two values sharing the one default of their type");
        memory::ChainedAllocator chain(4096);
        ControllerConstant* constant = MakeTestController(chain);
        constant->m_Values->m_ValueArray[1] = {1002, 0, kFloatType, 0};
        std::string field;
        EXPECT_FALSE(ValidateControllerConstant(*constant, kTestClipCount, &field));
        EXPECT_EQ(field, "m_DefaultValues");
    }
    {
        SCOPED_TRACE("a child before its node");
        memory::ChainedAllocator chain(4096);
        ControllerConstant* constant = MakeTestController(chain);
        BlendTreeNodeConstant& leaf = *state(*constant, 1).m_BlendTreeConstantArray[0]->m_NodeArray[1];
        leaf.m_ChildIndices.Resize(1, chain);
        leaf.m_ChildIndices[0] = 0;
        std::string field;
        EXPECT_FALSE(ValidateControllerConstant(*constant, kTestClipCount, &field));
        EXPECT_NE(field.find("m_NodeArray[1].m_ChildIndices"), std::string::npos) << field;
    }
}

namespace {

// A tree whose root (of the given type) has three children holding 1, 3 and 1 leaves (the middle one a 2D node
// of three clips).
BlendTreeConstant* MakeOneThreeOneTree(UInt32 rootType, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    Links(tree->m_NodeArray, 7, allocator);
    BlendTreeNodeConstant& root = *tree->m_NodeArray[0];
    root.m_BlendType = rootType;
    root.m_ChildIndices.Resize(3, allocator);
    root.m_ChildIndices[0] = 1;
    root.m_ChildIndices[1] = 2;
    root.m_ChildIndices[2] = 3;
    BlendTreeNodeConstant& middle = *tree->m_NodeArray[2];
    middle.m_BlendType = kBlend2dFreeformCartesian;
    middle.m_ChildIndices.Resize(3, allocator);
    for (UInt32 k = 0; k < 3; ++k)
        middle.m_ChildIndices[k] = 4 + k;
    for (UInt32 leaf : {1u, 3u, 4u, 5u, 6u})
        tree->m_NodeArray[leaf]->m_ClipID = leaf;
    return tree;
}

}  // namespace

TEST(KinetraControllerTest, TheAnimationSetKnowsItsLargestBlend)
{
    memory::ChainedAllocator chain(4096);
    EXPECT_EQ(GetBlendTreeLeafCount(*MakeOneThreeOneTree(kBlend1d, chain)), 4u) << "1D weighs two neighbours";
    EXPECT_EQ(GetBlendTreeLeafCount(*MakeOneThreeOneTree(kBlend2dSimpleDirectional, chain)), 5u);
    EXPECT_EQ(GetBlendTreeLeafCount(BlendTreeConstant()), 0u);

    {
        SCOPED_TRACE("no blend trees");
        ControllerConstant empty;
        AnimationSet* set = CreateAnimationSet(empty, 0, chain);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_MaxBlendCount, 2u);
        EXPECT_EQ(set->m_LayerCount, 0u);
    }
    ControllerConstant* constant = MakeTestController(chain);
    StateConstant& state = *constant->m_StateMachineArray[0]->m_StateConstantArray[1];
    {
        SCOPED_TRACE("single-clip trees");
        BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
        tree.m_NodeArray.m_Count = 1;
        tree.m_NodeArray[0]->m_ChildIndices.m_Count = 0;
        tree.m_NodeArray[0]->m_ClipID = 0;
        AnimationSet* set = CreateAnimationSet(*constant, kTestClipCount, chain);
        EXPECT_EQ(set->m_MaxBlendCount, 2u);
        EXPECT_EQ(set->m_LayerCount, 2u);
        EXPECT_EQ(set->m_ClipCount, kTestClipCount);
        EXPECT_EQ(set->m_ClipConstant[3].m_ClipIndex, -1);
        EXPECT_EQ(set->m_ValueToBoundValue[1], -1);
    }
    {
        SCOPED_TRACE("a 2D tree of 1, 3 and 1 leaves, and one no layer plays");
        state.m_BlendTreeConstantArray[0] = MakeOneThreeOneTree(kBlend2dFreeformDirectional, chain);
        Links(constant->m_StateMachineArray, 2, chain);  // fresh machines: the first one has no states now
        StateMachineConstant& unplayed = *constant->m_StateMachineArray[1];
        Links(unplayed.m_StateConstantArray, 1, chain);
        Links(unplayed.m_StateConstantArray[0]->m_BlendTreeConstantArray, 1, chain);
        unplayed.m_StateConstantArray[0]->m_BlendTreeConstantArray[0] = MakeOneThreeOneTree(kBlendDirect, chain);
        EXPECT_EQ(CreateAnimationSet(*constant, 0, chain)->m_MaxBlendCount, 2u);
        constant->m_StateMachineArray[0]->m_StateConstantArray.Resize(1, chain);
        constant->m_StateMachineArray[0]->m_StateConstantArray[0] = &state;
        EXPECT_EQ(CreateAnimationSet(*constant, 0, chain)->m_MaxBlendCount, 10u);
    }
    memory::KinetraAllocator heap(kMemAnimation);
    DestroyAnimationSet(CreateAnimationSet(*constant, kTestClipCount, heap), heap);
    DestroyAnimationSet(nullptr, heap);
}
