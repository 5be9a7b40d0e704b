#pragma once
// Blend-tree evaluation: the current parameter values turned into the weighted leaf clips of one motion set
// and the tree's duration. Weights are pushed down the node array (every child after its node); each inner node
// weighs its children by its type (1D thresholds, 2D simple directional, 2D freeform directional and cartesian,
// direct parameters). The constant is loaded data: child, pair and neighbour indices outside the node's data
// are skipped, appends stop at the output's capacity, a node whose blend parameter is missing gives its
// children weight 0, and no weight is ever NaN.
#include "Runtime/Kinetra/AnimationSet.h"

namespace kinetra {

// One weighted clip of a tree. A fresh slot holds {0, 0, 1, false, 0}; an unused one clip ID kNoIndex.
struct BlendTreeLeaf {
    float m_Weight = 0;
    UInt32 m_ClipID = 0;
    float m_TimeScale = 1;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

struct BlendTreeInput {
    const ValueArrayConstant* m_Parameters = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeOutput {
    BlendTreeLeaf* m_Leaves = nullptr;  // m_Capacity slots (null for 0)
    UInt32 m_Capacity = 0;
    float m_Duration = 0;
};

struct BlendVector2;

// Scratch of one motion set's trees, sized for the largest node count (a node has fewer children than that).
struct BlendTreeWorkspace {
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    BlendVector2* m_Scratch = nullptr;
    UInt32 m_NodeCount = 0;

    // What the last evaluation with this workspace read: the tree, the output it filled, its other inputs and
    // each float parameter value it read (index and bits). Evaluating again with all of them unchanged leaves
    // the output as it is. Null tree: nothing kept (a tree reading more parameters than there is room for).
    static constexpr UInt32 kKeptReads = 4;
    const BlendTreeConstant* m_LastTree = nullptr;
    const BlendTreeOutput* m_LastOutput = nullptr;
    const AnimationSet* m_LastSet = nullptr;
    const ValueArrayConstant* m_LastParameters = nullptr;
    const ValueArray* m_LastValues = nullptr;
    UInt32 m_LastLeafIndexOffset = 0;
    UInt32 m_LastReadCount = 0;  // past kKeptReads: too many to keep
    UInt32 m_LastReadIndex[kKeptReads] = {};
    UInt32 m_LastReadBits[kKeptReads] = {};
};

BlendTreeOutput* CreateBlendTreeOutput(UInt32 capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(UInt32 nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

// Fills output: the leaves of positive weight in node order (leaf j uses the set's clip record
// leafIndexOffset + j for its length), and the weighted duration (1 when no leaf has weight).
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set, UInt32 leafIndexOffset);

// The child weights of one node of each type; weights has one entry per child, scratch (the freeform types)
// as many. Every weight is finite.
void Blend1dWeights(const Blend1dDataConstant& data, float x, float* weights, UInt32 count);
void Blend2dSimpleDirectionalWeights(const Blend2dDataConstant& data, float x, float y, float* weights, UInt32 count);
void Blend2dFreeformDirectionalWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                       BlendVector2* scratch, UInt32 count);
void Blend2dFreeformCartesianWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                     BlendVector2* scratch, UInt32 count);

// The largest node count of any tree of the machine's states.
UInt32 GetLargestBlendTreeNodeCount(const StateMachineConstant& machine);

}  // namespace kinetra
