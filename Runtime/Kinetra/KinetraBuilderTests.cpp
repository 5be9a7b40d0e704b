#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace kinetra;

namespace {

UInt32 BuilderCrc(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); }

// Base layer: Idle (clip 0) and Move (a 1D tree of clips 1, 2 and 3 over Speed), with transitions both ways on
// Speed; an additive upper layer with one state of clip 4 and a mask.
ControllerDescription MakeLocomotionDescription()
{
    ControllerDescription description;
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
    EXPECT_EQ(built.leafClips, (std::vector<SInt32>{0, 1, 2, 3, 4})) << "leaf records in state order";

    ASSERT_EQ(constant.m_LayerArray.size(), 2u);
    EXPECT_EQ(constant.m_LayerArray[1]->m_StateMachineIndex, 1u);
    EXPECT_EQ(constant.m_LayerArray[1]->m_LayerBlendingMode, 1);
    EXPECT_EQ(constant.m_LayerArray[1]->m_SkeletonMask->m_Data[0].m_PathHash, BuilderCrc("Hips/Spine"));
    const StateMachineConstant& machine = *constant.m_StateMachineArray[0];
    EXPECT_EQ(machine.m_DefaultState, 0u);
    const StateConstant& move = *machine.m_StateConstantArray[1];
    EXPECT_EQ(move.m_NameID, BuilderCrc("Move"));
    EXPECT_EQ(move.m_PathID, BuilderCrc("Base.Move"));
    EXPECT_EQ(built.names.at(BuilderCrc("Base.Move")), "Base.Move");
    EXPECT_EQ(move.m_LeafInfoArray[0].m_IndexOffset, 1u);
    ASSERT_EQ(move.m_LeafInfoArray[0].m_IDArray.size(), 3u);
    const BlendTreeConstant& tree = *move.m_BlendTreeConstantArray[0];
    ASSERT_EQ(tree.m_NodeArray.size(), 4u);
    EXPECT_EQ(tree.m_NodeArray[0]->m_BlendEventID, BuilderCrc("Speed"));
    EXPECT_EQ(tree.m_NodeArray[0]->m_ChildIndices[2], 3u);
    EXPECT_EQ(tree.m_NodeArray[3]->m_ClipID, 3u);
    EXPECT_EQ(tree.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray[1], 0.5f);
    const TransitionConstant& toIdle = *move.m_TransitionConstantArray[0];
    EXPECT_EQ(toIdle.m_DestinationState, 0u);
    EXPECT_EQ(toIdle.m_ConditionConstantArray[0]->m_ConditionMode, UInt32(kConditionLess));
    EXPECT_EQ(machine.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID, BuilderCrc("Jump"));

    const ValueArrayConstant& values = *constant.m_Values;
    ASSERT_EQ(values.m_ValueArray.size(), 3u);
    EXPECT_EQ(values.m_ValueArray[1].m_Type, UInt32(kTriggerType));
    EXPECT_EQ(constant.m_DefaultValues->m_FloatValues[0], 0.5f);
    EXPECT_EQ(constant.m_DefaultValues->m_IntValues[0], 3);
    EXPECT_EQ(CreateAnimationSet(constant, built.leafClips.size(), chain)->m_MaxBlendCount, 4u);

    // The built constant writes and reads back as itself.
    memory::ChainedAllocator reads(4096);
    KinetraTest::ExpectRoundTripsInEveryReadKind(*built.constant, chain, reads);
}

TEST(KinetraBuilderTest, UnknownNamesAndMismatchedBlendDataAreRefusedWithTheirName)
{
    struct Case {
        const char* name;
        std::function<void(ControllerDescription&)> spoil;
        const char* error;
    };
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
