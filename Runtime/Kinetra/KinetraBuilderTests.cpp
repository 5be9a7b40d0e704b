/*
 * Builds animation controllers from descriptions written in code and checks the constants that
 * come out against hashes, indices and weights worked out by hand. The first two tests share one
 * locomotion description: one builds it as it stands, the other spoils a fresh copy per case and
 * expects a refusal. Both reach into it by index, so the order of its layers, states and
 * transitions is part of what they check. The last test generates freeform 2D trees from a list of
 * positions and evaluates their weights through the runtime's blend functions. Successful builds
 * are also validated and sent through the shared round-trip helper.
 */
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"
#include "Runtime/Kinetra/BlendTree.h"

#include <cmath>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace kinetra;

namespace {

// Hashes the text without its terminating zero. Names and paths become such hashes in the
// constant, so expected IDs are computed here rather than spelled out as numbers.
UInt32 BuilderCrc(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); }

// Base layer: Idle (clip 0) and Move (a 1D tree of clips 1, 2 and 3 over Speed), with transitions both ways on
// Speed; an additive upper layer with one state of clip 4 and a mask.
ControllerDescription MakeLocomotionDescription()
{
    ControllerDescription description;
    // The third value of an entry is the float default and the fourth the int default, so Mode
    // starts at 3 and its 0 goes unused. The order fixes the value indices: Jump is value 1.
    description.parameters = {{"Speed", kFloatType, 0.5f}, {"Jump", kTriggerType}, {"Mode", kIntType, 0, 3}};
    LayerDescription base;
    base.name = "Base";
    base.defaultState = "Idle";
    StateDescription idle;
    idle.name = "Idle";
    idle.motion.clip = 0;
    TransitionDescription toMove;
    toMove.destination = "Move";
    toMove.conditions = {{kConditionGreater, "Speed", 0.1f}};
    idle.transitions = {toMove};
    StateDescription move;
    move.name = "Move";
    move.motion.parameter = "Speed";
    // One threshold per child, in child order: clip 1 sits at 0, clip 2 at 0.5 and clip 3 at 1.
    // The refusal test removes one to make the counts differ.
    move.motion.thresholds = {0, 0.5f, 1};
    for (SInt32 clip : {1, 2, 3}) {
        MotionDescription leaf;
        leaf.clip = clip;
        move.motion.children.push_back(leaf);
    }
    TransitionDescription toIdle;
    toIdle.destination = "Idle";
    toIdle.conditions = {{kConditionLess, "Speed", 0.1f}};
    move.transitions = {toIdle};
    // Idle must stay state 0 and Move state 1, since the tests find them, and the transition
    // destinations, by these indices.
    base.states = {idle, move};
    TransitionDescription jump;
    jump.destination = "Idle";
    jump.conditions = {{kConditionIf, "Jump"}};
    base.anyStateTransitions = {jump};
    LayerDescription upper;
    upper.name = "Upper";
    upper.blendingMode = 1;
    upper.defaultWeight = 0.5f;
    upper.mask = {{"Hips/Spine", 1.0f}};
    StateDescription wave;
    wave.name = "Wave";
    wave.motion.clip = 4;
    upper.states = {wave};
    description.layers = {base, upper};
    return description;
}

}  // namespace

TEST(KinetraBuilderTest, ADescriptionBuildsAValidConstantWithItsNamesAndLeafClips)
{
    memory::ChainedAllocator chain(4096);
    std::string error;
    const BuiltController built = BuildControllerConstant(MakeLocomotionDescription(), chain, &error);
    ASSERT_NE(built.constant, nullptr) << error;
    const ControllerConstant& constant = *built.constant;
    std::string field;
    EXPECT_TRUE(ValidateControllerConstant(constant, built.leafClips.size(), &field)) << field;
    // The list runs across both layers: Idle gives 0, Move gives 1, 2 and 3, and Wave gives 4.
    EXPECT_EQ(built.leafClips, (std::vector<SInt32>{0, 1, 2, 3, 4})) << "leaf records in state order";

    ASSERT_EQ(constant.m_LayerArray.size(), 2u);
    EXPECT_EQ(constant.m_LayerArray[1]->m_StateMachineIndex, 1u);
    EXPECT_EQ(constant.m_LayerArray[1]->m_LayerBlendingMode, 1);
    EXPECT_EQ(constant.m_LayerArray[1]->m_SkeletonMask->m_Data[0].m_PathHash, BuilderCrc("Hips/Spine"));
    const StateMachineConstant& machine = *constant.m_StateMachineArray[0];
    EXPECT_EQ(machine.m_DefaultState, 0u);
    const StateConstant& move = *machine.m_StateConstantArray[1];
    EXPECT_EQ(move.m_NameID, BuilderCrc("Move"));
    // The path ID hashes the layer name, a dot and the state name, while the name ID above hashes
    // the state name alone. The names table leads from the hash back to the text.
    EXPECT_EQ(move.m_PathID, BuilderCrc("Base.Move"));
    EXPECT_EQ(built.names.at(BuilderCrc("Base.Move")), "Base.Move");
    // Idle's single leaf takes record 0, so Move's three leaves start at 1.
    EXPECT_EQ(move.m_LeafInfoArray[0].m_IndexOffset, 1u);
    ASSERT_EQ(move.m_LeafInfoArray[0].m_IDArray.size(), 3u);
    const BlendTreeConstant& tree = *move.m_BlendTreeConstantArray[0];
    // The root plus its three leaves. Child indices point into this same node array, so the root's
    // third child is node 3.
    ASSERT_EQ(tree.m_NodeArray.size(), 4u);
    EXPECT_EQ(tree.m_NodeArray[0]->m_BlendEventID, BuilderCrc("Speed"));
    EXPECT_EQ(tree.m_NodeArray[0]->m_ChildIndices[2], 3u);
    EXPECT_EQ(tree.m_NodeArray[3]->m_ClipID, 3u);
    EXPECT_EQ(tree.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray[1], 0.5f);
    const TransitionConstant& toIdle = *move.m_TransitionConstantArray[0];
    // Destinations are given by name and stored as state indices: "Idle" becomes 0.
    EXPECT_EQ(toIdle.m_DestinationState, 0u);
    EXPECT_EQ(toIdle.m_ConditionConstantArray[0]->m_ConditionMode, UInt32(kConditionLess));
    EXPECT_EQ(machine.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID, BuilderCrc("Jump"));

    const ValueArrayConstant& values = *constant.m_Values;
    ASSERT_EQ(values.m_ValueArray.size(), 3u);
    EXPECT_EQ(values.m_ValueArray[1].m_Type, UInt32(kTriggerType));
    EXPECT_EQ(constant.m_DefaultValues->m_FloatValues[0], 0.5f);
    // Defaults are kept in one array per type, so Mode, the third parameter, is the first int and
    // has index 0 here.
    EXPECT_EQ(constant.m_DefaultValues->m_IntValues[0], 3);
    EXPECT_EQ(CreateAnimationSet(constant, built.leafClips.size(), chain)->m_MaxBlendCount, 4u);

    // The built constant writes and reads back as itself.
    memory::ChainedAllocator reads(4096);
    KinetraTest::ExpectRoundTripsInEveryReadKind(*built.constant, chain, reads);
}

TEST(KinetraBuilderTest, UnknownNamesAndMismatchedBlendDataAreRefusedWithTheirName)
{
    // Each case changes a valid description in place and gives a piece of the message it expects.
    // Names are matched with their quotes, so the message has to quote the offending name itself.
    struct Case {
        const char* name;
        std::function<void(ControllerDescription&)> spoil;
        const char* error;
    };
    // The default state case uses "Idle", which exists in the base layer but not in the upper one,
    // so it also shows that state names are looked up within their own layer.
    const Case cases[] = {
        {"parameter",
         [](ControllerDescription& d) { d.layers[0].states[0].transitions[0].conditions[0].parameter = "Sped"; },
         "'Sped'"},
        {"destination", [](ControllerDescription& d) { d.layers[0].states[1].transitions[0].destination = "Run"; },
         "'Run'"},
        {"default state", [](ControllerDescription& d) { d.layers[1].defaultState = "Idle"; }, "'Idle'"},
        {"thresholds", [](ControllerDescription& d) { d.layers[0].states[1].motion.thresholds.pop_back(); },
         "threshold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for every case, so that each build meets one fault only and not those of
        // earlier cases.
        ControllerDescription description = MakeLocomotionDescription();
        c.spoil(description);
        memory::ChainedAllocator chain(4096);
        std::string error;
        const BuiltController built = BuildControllerConstant(description, chain, &error);
        EXPECT_EQ(built.constant, nullptr);
        EXPECT_TRUE(built.leafClips.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

namespace {

// One state whose motion is a freeform 2D tree over X and Y with a leaf per position.
ControllerDescription MakeFreeformDescription(UInt32 blendType, const std::vector<std::pair<float, float>>& positions)
{
    ControllerDescription description;
    description.parameters = {{"X", kFloatType}, {"Y", kFloatType}};
    LayerDescription layer;
    layer.name = "Base";
    StateDescription state;
    state.name = "Move";
    state.motion.blendType = blendType;
    state.motion.parameter = "X";
    state.motion.parameterY = "Y";
    state.motion.positions = positions;
    // Clip numbers follow the positions, so child, clip and position share one index, and weight c
    // belongs to position c.
    for (size_t c = 0; c < positions.size(); ++c) {
        MotionDescription leaf;
        leaf.clip = SInt32(c);
        state.motion.children.push_back(leaf);
    }
    // No default state is named; a layer with this one state still builds.
    layer.states = {state};
    description.layers = {layer};
    return description;
}

// Evaluates the tree's root at a point and returns one weight per child. Any type other than
// cartesian is evaluated as directional, so pass only freeform roots, whose 2D data is present.
std::vector<float> FreeformWeights(const BlendTreeNodeConstant& root, float x, float y)
{
    const UInt32 n = root.m_ChildIndices.m_Count;
    std::vector<float> weights(n);
    std::vector<BlendVector2> scratch(n);
    if (root.m_BlendType == kBlend2dFreeformCartesian)
        Blend2dFreeformCartesianWeights(*root.m_Blend2dData, x, y, weights.data(), scratch.data(), n);
    else
        Blend2dFreeformDirectionalWeights(*root.m_Blend2dData, x, y, weights.data(), scratch.data(), n);
    return weights;
}

}  // namespace

// The freeform trees' pair tables and neighbour lists come from the positions: every child weighs 1 on its own
// position, weights are sound everywhere between, and a cartesian point halfway between two children splits them.
TEST(KinetraBuilderTest, FreeformTreesCarryThePairDataTheirWeightsNeed)
{
    // The origin has no direction of its own, and (2, 0) lies in the same direction as (1, 0), so
    // the directional form can tell those two apart only by magnitude. The checks below rely on
    // them being children 1 and 5.
    const std::vector<std::pair<float, float>> positions = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {2, 0}};
    for (UInt32 type : {UInt32(kBlend2dFreeformDirectional), UInt32(kBlend2dFreeformCartesian)}) {
        SCOPED_TRACE(type);
        memory::ChainedAllocator chain(8192);
        std::string error;
        const BuiltController built = BuildControllerConstant(MakeFreeformDescription(type, positions), chain, &error);
        ASSERT_NE(built.constant, nullptr) << error;
        std::string field;
        EXPECT_TRUE(ValidateControllerConstant(*built.constant, built.leafClips.size(), &field)) << field;
        const BlendTreeNodeConstant& root = *built.constant->m_StateMachineArray[0]
                                                 ->m_StateConstantArray[0]
                                                 ->m_BlendTreeConstantArray[0]
                                                 ->m_NodeArray[0];
        const Blend2dDataConstant& data = *root.m_Blend2dData;
        const size_t n = positions.size();
        // The pair tables are square, with an entry for every ordered pair, a child with itself
        // included: 36 for these six positions.
        ASSERT_EQ(data.m_ChildPairVectorArray.size(), n * n);
        ASSERT_EQ(data.m_ChildPairAvgMagInvArray.size(), n * n);
        ASSERT_EQ(data.m_ChildNeighborListArray.size(), n);
        for (size_t i = 0; i < n; ++i) {
            // Every other child is listed as a neighbour, five for each of the six.
            EXPECT_EQ(data.m_ChildNeighborListArray[i].m_NeighborArray.size(), n - 1);
            for (UInt32 j : data.m_ChildNeighborListArray[i].m_NeighborArray)
                EXPECT_NE(j, i) << "a child never bounds itself";
        }
        EXPECT_FLOAT_EQ(data.m_ChildMagnitudeArray[5], 2.0f);

        for (size_t c = 0; c < n; ++c) {
            SCOPED_TRACE(c);
            const std::vector<float> weights = FreeformWeights(root, positions[c].first, positions[c].second);
            for (size_t k = 0; k < n; ++k)
                EXPECT_NEAR(weights[k], k == c ? 1.0f : 0.0f, 1e-5f) << "child " << k;
        }
        // The grid reaches past the outermost children, so points outside the tree are covered
        // too. Steps of 0.25 are exact in binary floating point, so both ends are visited: 21
        // values on each axis.
        for (float x = -2.5f; x <= 2.5f; x += 0.25f) {
            for (float y = -2.5f; y <= 2.5f; y += 0.25f) {
                float sum = 0;
                for (float w : FreeformWeights(root, x, y)) {
                    ASSERT_TRUE(std::isfinite(w) && w >= 0) << x << ", " << y;
                    sum += w;
                }
                ASSERT_NEAR(sum, 1.0f, 1e-5f) << x << ", " << y;
            }
        }
        // Between (1, 0) and (2, 0) on the x axis, the two share the point by its distance to each (the polar
        // form along one direction blends by magnitude alone, as the cartesian one by position).
        const std::vector<float> between = FreeformWeights(root, 1.25f, 0);
        // 1.25 lies a quarter of the way from 1 to 2, so the nearer child gets 1 - 0.25 = 0.75 and
        // the farther one 0.25.
        EXPECT_NEAR(between[1], 0.75f, 1e-5f);
        EXPECT_NEAR(between[5], 0.25f, 1e-5f);

        memory::ChainedAllocator reads(8192);
        KinetraTest::ExpectRoundTripsInEveryReadKind(*built.constant, chain, reads);
    }

    // Two children on one position leave no band between them: refused.
    memory::ChainedAllocator chain(4096);
    std::string error;
    EXPECT_EQ(
        BuildControllerConstant(MakeFreeformDescription(kBlend2dFreeformCartesian, {{1, 0}, {1, 0}}), chain, &error)
            .constant,
        nullptr);
    // The position is matched with six decimals, so a change to how the message prints numbers
    // also breaks this check.
    EXPECT_NE(error.find("share the position (1.000000, 0.000000)"), std::string::npos) << error;
}
