// Blend trees: the child weights of every blend type on the documented points, the leaves and duration a tree
// gives, and damaged trees (indices outside the data, unsorted or equal thresholds, missing parameters, points
// no child reaches), whose weights stay finite and sum to 1 or 0.
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/BlendTree.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "TestSupport/KinetraTestControllers.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

using namespace kinetra;
using KinetraTest::Fill;
using KinetraTest::Link;
using KinetraTest::Links;

namespace {

void ExpectWeights(const std::vector<float>& weights, const std::vector<float>& expected)
{
    ASSERT_EQ(weights.size(), expected.size());
    for (size_t i = 0; i < weights.size(); ++i)
        EXPECT_NEAR(weights[i], expected[i], 1e-6f) << "child " << i;
}

// Finite, and summing to 1 or to 0.
void ExpectSound(const std::vector<float>& weights)
{
    float sum = 0;
    for (float w : weights) {
        EXPECT_TRUE(std::isfinite(w));
        EXPECT_GE(w, 0.0f);
        sum += w;
    }
    EXPECT_TRUE(std::fabs(sum - 1.0f) < 1e-5f || sum == 0.0f) << sum;
}

constexpr UInt32 kX = 500, kY = 501, kA = 502, kB = 503;

struct BlendTreeFixture : ::testing::Test {
    memory::ChainedAllocator blobs{4096};
    memory::KinetraAllocator heap{kMemAnimation};
    ValueArrayConstant parameters;
    ValueArray* values = nullptr;

    BlendTreeFixture()
    {
        Fill(parameters.m_ValueArray,
             {ValueConstant{kX, 0, kFloatType, 0}, ValueConstant{kY, 0, kFloatType, 1},
              ValueConstant{kA, 0, kFloatType, 2}, ValueConstant{kB, 0, kFloatType, 3}},
             blobs);
        values = CreateValueArray(&parameters, blobs);
    }
    BlendTreeInput Input() const { return {&parameters, values}; }
    void Set(float x, float y = 0, float a = 0, float b = 0)
    {
        values->m_FloatValues[0] = x;
        values->m_FloatValues[1] = y;
        values->m_FloatValues[2] = a;
        values->m_FloatValues[3] = b;
    }

    // A root of the given type over leaf children with clip IDs 100, 101, ...
    BlendTreeConstant* Tree(UInt32 type, size_t children, const std::vector<float>& durations = {})
    {
        BlendTreeConstant* tree = blobs.Construct<BlendTreeConstant>();
        Links(tree->m_NodeArray, children + 1, blobs);
        BlendTreeNodeConstant& root = *tree->m_NodeArray[0];
        root.m_BlendType = type;
        root.m_BlendEventID = kX;
        root.m_BlendEventYID = kY;
        root.m_ChildIndices.Resize(children, blobs);
        for (size_t c = 0; c < children; ++c) {
            root.m_ChildIndices[c] = UInt32(c + 1);
            tree->m_NodeArray[c + 1]->m_ClipID = UInt32(100 + c);
            tree->m_NodeArray[c + 1]->m_Duration = c < durations.size() ? durations[c] : 1.0f;
        }
        return tree;
    }

    struct Result {
        std::vector<BlendTreeLeaf> leaves;
        float duration = 0;
    };
    Result Evaluate(const BlendTreeConstant& tree, UInt32 capacity, const AnimationSet* set = nullptr,
                    UInt32 nodeCount = 0)
    {
        BlendTreeOutput* output = CreateBlendTreeOutput(capacity, heap);
        BlendTreeWorkspace* workspace =
            CreateBlendTreeWorkspace(nodeCount != 0 ? nodeCount : tree.m_NodeArray.m_Count, heap);
        EvaluateBlendTree(tree, Input(), *output, *workspace, set, 0);
        Result result;
        for (UInt32 i = 0; i < output->m_Capacity && output->m_Leaves[i].m_ClipID != kNoIndex; ++i)
            result.leaves.push_back(output->m_Leaves[i]);
        result.duration = output->m_Duration;
        DestroyBlendTreeOutput(output, heap);
        DestroyBlendTreeWorkspace(workspace, heap);
        return result;
    }
    std::vector<float> Weights(const Result& result, size_t children)
    {
        std::vector<float> weights(children, 0.0f);
        for (const BlendTreeLeaf& leaf : result.leaves)
            weights[leaf.m_ClipID - 100] = leaf.m_Weight;
        return weights;
    }
};

TEST(BlendTree, OneDimensionalWeights)
{
    memory::ChainedAllocator blobs(1024);
    Blend1dDataConstant data;
    Fill(data.m_ChildThresholdArray, {0.0f, 1.0f, 2.0f}, blobs);
    struct Case {
        float x;
        std::vector<float> weights;
    };
    const Case kCases[] = {
        {0.25f, {0.75f, 0.25f, 0}}, {5, {0, 0, 1}}, {-3, {1, 0, 0}}, {1, {0, 1, 0}}, {1.5f, {0, 0.5f, 0.5f}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        std::vector<float> weights(3, -1.0f);
        Blend1dWeights(data, c.x, weights.data(), 3);
        ExpectWeights(weights, c.weights);
    }

    // Equal and unsorted thresholds: never a division by zero, and the weights sum to 1.
    const std::vector<std::vector<float>> kDamaged = {{0, 1, 1, 2}, {1, 1, 1}, {0, 2, 1}, {2, 0, 1, -1}};
    for (const std::vector<float>& thresholds : kDamaged) {
        Fill(data.m_ChildThresholdArray, thresholds, blobs);
        for (float x : {-1.0f, 0.0f, 0.5f, 1.0f, 1.5f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << thresholds[1] << thresholds[2] << " at " << x);
            std::vector<float> weights(thresholds.size());
            Blend1dWeights(data, x, weights.data(), UInt32(weights.size()));
            ExpectSound(weights);
        }
    }
    // More children than thresholds: the extra ones weigh nothing.
    Fill(data.m_ChildThresholdArray, {0.0f, 1.0f}, blobs);
    std::vector<float> weights(4, -1.0f);
    Blend1dWeights(data, 0.5f, weights.data(), 4);
    ExpectWeights(weights, {0.5f, 0.5f, 0, 0});
}

TEST(BlendTree, SimpleDirectionalWeights)
{
    memory::ChainedAllocator blobs(1024);
    Blend2dDataConstant data;
    // A centre and four directions; P = (0.5, 0.5) lies between (1, 0) and (0, 1) and the centre gets nothing.
    Fill(data.m_ChildPositionArray, {BlendVector2{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}, blobs);
    std::vector<float> weights(5);
    Blend2dSimpleDirectionalWeights(data, 0.5f, 0.5f, weights.data(), 5);
    ExpectWeights(weights, {0, 0.5f, 0.5f, 0, 0});
    Blend2dSimpleDirectionalWeights(data, 0, 0, weights.data(), 5);
    ExpectWeights(weights, {1, 0, 0, 0, 0});
    Blend2dSimpleDirectionalWeights(data, 0.25f, 0, weights.data(), 5);
    ExpectSound(weights);

    // No centre: (1, 0) is on the negative side for P = (2, 0); g = -1 clamps to 0 and t normalises to 1.
    Fill(data.m_ChildPositionArray, {BlendVector2{1, 0}, {0, 1}, {0, -1}}, blobs);
    weights.assign(3, -1);
    Blend2dSimpleDirectionalWeights(data, 2, 0, weights.data(), 3);
    ExpectWeights(weights, {1, 0, 0});
    Blend2dSimpleDirectionalWeights(data, 0, 0, weights.data(), 3);
    ExpectWeights(weights, {1.0f / 3, 1.0f / 3, 1.0f / 3});

    // Two centre children: all 0. Opposite winners (no plane between them): finite, spread evenly.
    Fill(data.m_ChildPositionArray, {BlendVector2{0, 0}, {0, 0}, {1, 0}}, blobs);
    Blend2dSimpleDirectionalWeights(data, 1, 1, weights.data(), 3);
    ExpectWeights(weights, {0, 0, 0});
    Fill(data.m_ChildPositionArray, {BlendVector2{1, 0}, {-1, 0}}, blobs);
    weights.assign(2, -1);
    Blend2dSimpleDirectionalWeights(data, 0, 1, weights.data(), 2);
    ExpectSound(weights);
    ExpectWeights(weights, {0.5f, 0.5f});
}

TEST(BlendTree, FreeformWeightsStayFiniteOnDamagedData)
{
    memory::ChainedAllocator blobs(4096);
    Blend2dDataConstant data;
    // Four directions with full neighbour lists and pair tables built from the positions.
    const std::vector<BlendVector2> positions = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    Fill(data.m_ChildPositionArray, positions, blobs);
    Fill(data.m_ChildMagnitudeArray, {1.0f, 1.0f, 1.0f, 1.0f}, blobs);
    std::vector<BlendVector2> pairs(16);
    std::vector<float> inverse(16, 0.5f);
    for (UInt32 i = 0; i < 4; ++i) {
        for (UInt32 j = 0; j < 4; ++j)
            pairs[4 * j + i] = {positions[j].x - positions[i].x, positions[j].y - positions[i].y};
    }
    Fill(data.m_ChildPairVectorArray, pairs, blobs);
    Fill(data.m_ChildPairAvgMagInvArray, inverse, blobs);
    data.m_ChildNeighborListArray.Resize(4, blobs);
    for (UInt32 i = 0; i < 4; ++i)
        Fill(data.m_ChildNeighborListArray[i].m_NeighborArray, {(i + 1) % 4, (i + 3) % 4}, blobs);

    std::vector<float> weights(4);
    std::vector<BlendVector2> scratch(4);
    // On a child's own position it takes everything, in either freeform kind.
    Blend2dFreeformCartesianWeights(data, 1, 0, weights.data(), scratch.data(), 4);
    ExpectWeights(weights, {1, 0, 0, 0});
    Blend2dFreeformDirectionalWeights(data, 0, 1, weights.data(), scratch.data(), 4);
    ExpectSound(weights);
    EXPECT_GT(weights[1], weights[0]);
    EXPECT_GT(weights[1], weights[3]);

    const std::vector<std::pair<float, float>> points = {{0, 0}, {0.3f, 0.7f}, {100, -100}, {1e30f, 1e30f}};
    const auto check = [&](const char* what) {
        for (const auto& [x, y] : points) {
            SCOPED_TRACE(testing::Message() << what << " at " << x << ", " << y);
            Blend2dFreeformCartesianWeights(data, x, y, weights.data(), scratch.data(), 4);
            ExpectSound(weights);
            Blend2dFreeformDirectionalWeights(data, x, y, weights.data(), scratch.data(), 4);
            ExpectSound(weights);
        }
    };
    check("whole data");
    // Neighbours outside the children, pair tables shorter than n x n, a child on the origin, degenerate pairs.
    Fill(data.m_ChildNeighborListArray[0].m_NeighborArray, {7u, 0xFFFFFFFFu, 0u}, blobs);
    check("bad neighbours");
    Fill(data.m_ChildPairVectorArray, {BlendVector2{0, 0}, {0, 0}}, blobs);
    check("short pairs");
    Fill(data.m_ChildPositionArray, {BlendVector2{0, 0}, {0, 1}, {-1, 0}, {0, -1}}, blobs);
    Fill(data.m_ChildPairVectorArray, std::vector<BlendVector2>(16), blobs);
    check("zero pairs");
    data.m_ChildMagnitudeArray.Resize(0, blobs);
    data.m_ChildNeighborListArray.Resize(0, blobs);
    check("no neighbours");
}

TEST_F(BlendTreeFixture, DirectWeightsNormaliseOnlyAboveOne)
{
    BlendTreeConstant* tree = Tree(kBlendDirect, 2);
    BlendDirectDataConstant* data = Link(tree->m_NodeArray[0]->m_BlendDirectData, blobs);
    Fill(data->m_ChildBlendEventIDArray, {kA, kB}, blobs);
    data->m_NormalizedBlendValues = true;
    Set(0, 0, 0.5f, 0.75f);
    ExpectWeights(Weights(Evaluate(*tree, 4), 2), {0.4f, 0.6f});
    Set(0, 0, 0.3f, 0.2f);
    ExpectWeights(Weights(Evaluate(*tree, 4), 2), {0.3f, 0.2f});
    // A negative value weighs 0 (but counts in the sum); a missing or absent parameter is 0.
    Set(0, 0, -0.5f, 0.6f);
    ExpectWeights(Weights(Evaluate(*tree, 4), 2), {0, 0.6f});
    Fill(data->m_ChildBlendEventIDArray, {kNoIndex, 9999u}, blobs);
    Set(0, 0, 1, 1);
    EXPECT_TRUE(Evaluate(*tree, 4).leaves.empty());
}

// One workspace and output evaluated again and again, as a state machine does every frame: the output is left as
// it is only while the tree and the parameter values it reads are unchanged.
TEST_F(BlendTreeFixture, RepeatedEvaluationsFollowTheirInputs)
{
    BlendTreeConstant* line = Tree(kBlend1d, 3);
    Fill(Link(line->m_NodeArray[0]->m_Blend1dData, blobs)->m_ChildThresholdArray, {0.0f, 1.0f, 2.0f}, blobs);
    BlendTreeConstant* direct = Tree(kBlendDirect, 2);
    Fill(Link(direct->m_NodeArray[0]->m_BlendDirectData, blobs)->m_ChildBlendEventIDArray, {kA, kB}, blobs);
    BlendTreeOutput* output = CreateBlendTreeOutput(4, heap);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(4, heap);
    struct Step {
        const BlendTreeConstant* tree;
        float x, a, b;
        std::vector<float> weights;
    };
    const Step kSteps[] = {
        {line, 0.25f, 0, 0, {0.75f, 0.25f, 0}},
        {line, 0.25f, 0, 0, {0.75f, 0.25f, 0}},
        {line, 5, 0, 0, {0, 0, 1}},
        {line, 5, 0.5f, 0, {0, 0, 1}},  // a parameter it doesn't read
        {direct, 5, 0.5f, 0.25f, {0.5f, 0.25f}},
        {direct, 5, 0.5f, 0.5f, {0.5f, 0.5f}},
        {line, 5, 0.5f, 0.5f, {0, 0, 1}},
        {line, -0.0f, 0.5f, 0.5f, {1, 0, 0}},
    };
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        SCOPED_TRACE(i);
        Set(step.x, 0, step.a, step.b);
        EvaluateBlendTree(*step.tree, Input(), *output, *workspace, nullptr, 0);
        std::vector<float> weights(step.weights.size(), 0.0f);
        for (UInt32 k = 0; k < output->m_Capacity && output->m_Leaves[k].m_ClipID != kNoIndex; ++k)
            weights[output->m_Leaves[k].m_ClipID - 100] = output->m_Leaves[k].m_Weight;
        ExpectWeights(weights, step.weights);
    }
    DestroyBlendTreeOutput(output, heap);
    DestroyBlendTreeWorkspace(workspace, heap);
}

TEST_F(BlendTreeFixture, LeavesDurationAndTimeScale)
{
    BlendTreeConstant* tree = Tree(kBlend1d, 3, {2.0f, 1.0f, 0.0f});
    Fill(Link(tree->m_NodeArray[0]->m_Blend1dData, blobs)->m_ChildThresholdArray, {0.0f, 1.0f, 2.0f}, blobs);
    tree->m_NodeArray[1]->m_CycleOffset = 0.25f;
    tree->m_NodeArray[1]->m_Mirror = true;
    // Clips of 1 s, 3 s and 2 s.
    AnimationSet set;
    std::vector<ClipMuscleConstant> clips(3);
    std::vector<AnimationSetClip> records(3);
    const float lengths[3] = {1, 3, 2};
    for (size_t c = 0; c < 3; ++c) {
        clips[c].m_StartTime = 1;
        clips[c].m_StopTime = 1 + lengths[c];
        records[c].m_Clip = &clips[c];
    }
    set.m_ClipConstant = records.data();
    set.m_ClipCount = 3;

    // Only the first leaf: m_Duration 2 on a 1 s clip gives 2 s and time scale 0.5.
    Set(0);
    Result result = Evaluate(*tree, 4, &set);
    ASSERT_EQ(result.leaves.size(), 1u);
    EXPECT_EQ(result.leaves[0].m_ClipID, 100u);
    EXPECT_EQ(result.leaves[0].m_TimeScale, 0.5f);
    EXPECT_EQ(result.leaves[0].m_CycleOffset, 0.25f);
    EXPECT_TRUE(result.leaves[0].m_Mirror);
    EXPECT_FLOAT_EQ(result.duration, 2);
    // Between the first two: 0.75 x 2 + 0.25 x 3.
    Set(0.25f);
    result = Evaluate(*tree, 4, &set);
    ASSERT_EQ(result.leaves.size(), 2u);
    EXPECT_FLOAT_EQ(result.duration, 0.75f * 2 + 0.25f * 3);
    // m_Duration 0: time scale 1 and no length.
    Set(2);
    result = Evaluate(*tree, 4, &set);
    ASSERT_EQ(result.leaves.size(), 1u);
    EXPECT_EQ(result.leaves[0].m_TimeScale, 1.0f);
    EXPECT_FLOAT_EQ(result.duration, 0);

    // Every leaf at weight 0 (the parameter is missing): no leaves and duration 1.
    tree->m_NodeArray[0]->m_BlendEventID = 4242;
    result = Evaluate(*tree, 4, &set);
    EXPECT_TRUE(result.leaves.empty());
    EXPECT_EQ(result.duration, 1.0f);
}

TEST_F(BlendTreeFixture, DamagedTreesStayInsideTheirBuffers)
{
    // Unsorted thresholds weigh every child: appends stop at the capacity.
    BlendTreeConstant* tree = Tree(kBlend1d, 4);
    Fill(Link(tree->m_NodeArray[0]->m_Blend1dData, blobs)->m_ChildThresholdArray, {2.0f, 0.0f, 1.0f, -1.0f}, blobs);
    for (float x : {-1.0f, 0.25f, 0.5f, 1.5f}) {
        Set(x);
        const Result result = Evaluate(*tree, 2);
        EXPECT_LE(result.leaves.size(), 2u);
        for (const BlendTreeLeaf& leaf : result.leaves)
            EXPECT_TRUE(std::isfinite(leaf.m_Weight));
    }

    // Child indices at or before their node, or past the array, are not followed; data shorter than the
    // children weighs the rest 0; a tree longer than its workspace is cut at the workspace.
    tree->m_NodeArray[0]->m_ChildIndices[0] = 0;
    tree->m_NodeArray[0]->m_ChildIndices[1] = 77;
    tree->m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray.Resize(1, blobs);
    Set(0.5f);
    const Result cut = Evaluate(*tree, 8);
    ExpectSound(Weights(cut, 4));
    EXPECT_TRUE(Evaluate(*tree, 8, nullptr, 2).leaves.size() <= 1u);

    // Nodes without their blend data, an unknown blend type, a null node and a NaN parameter.
    BlendTreeConstant* bare = Tree(kBlend2dFreeformCartesian, 3);
    Set(NAN, INFINITY);
    EXPECT_TRUE(Evaluate(*bare, 8).leaves.empty());
    bare->m_NodeArray[0]->m_BlendType = 17;
    EXPECT_TRUE(Evaluate(*bare, 8).leaves.empty());
    bare->m_NodeArray[2].Set(nullptr);
    BlendTreeConstant* direct = Tree(kBlendDirect, 2);
    EXPECT_TRUE(Evaluate(*direct, 8).leaves.empty());
    // A 2D node whose y parameter is missing: its children weigh 0, not stale scratch.
    BlendTreeConstant* simple = Tree(kBlend2dSimpleDirectional, 2);
    Fill(Link(simple->m_NodeArray[0]->m_Blend2dData, blobs)->m_ChildPositionArray,
         {BlendVector2{1, 0}, BlendVector2{0, 1}}, blobs);
    Set(1, 1);
    EXPECT_EQ(Evaluate(*simple, 4).leaves.size(), 2u);
    simple->m_NodeArray[0]->m_BlendEventYID = 31337;
    const Result missing = Evaluate(*simple, 4);
    EXPECT_TRUE(missing.leaves.empty());
    EXPECT_EQ(missing.duration, 1.0f);
    // A single clip: its one leaf at weight 1.
    BlendTreeConstant* single = blobs.Construct<BlendTreeConstant>();
    Links(single->m_NodeArray, 1, blobs);
    single->m_NodeArray[0]->m_ClipID = 5;
    const Result one = Evaluate(*single, 2);
    ASSERT_EQ(one.leaves.size(), 1u);
    EXPECT_EQ(one.leaves[0].m_Weight, 1.0f);
    // Capacity 0: nothing written.
    EXPECT_TRUE(Evaluate(*single, 0).leaves.empty());
}

}  // namespace
