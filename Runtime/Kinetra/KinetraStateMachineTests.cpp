// State machines: exit times across loops and whole numbers, conditions by parameter type, triggers consumed
// once every machine ran, self transitions, interruption sources and their order, selector chains (a cycle ends
// in state 0), and the time a state and a transition advance by.
#include "TestSupport/KinetraEvaluationFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KinetraTest;

namespace {

TEST(StateMachine, ExitTimes)
{
    struct Case {
        float exitTime, previous, time;
        bool fires;
        float overshoot;
    };
    const Case kCases[] = {
        {0.75f, 0.7f, 0.8f, true, 0.05f}, {0.75f, 1.7f, 1.8f, true, 0.05f}, {0.75f, 0.9f, 1.1f, false, 0},
        {0.0f, 0.9f, 1.05f, true, 0.05f}, {0.0f, 0.0f, 0.1f, false, 0},     {2.5f, 2.4f, 2.6f, true, 0.1f},
        {2.5f, 3.4f, 3.6f, false, 0},     {2.5f, 2.5f, 2.6f, false, 0},     {1.0f, 0.95f, 1.02f, true, 0.02f},
        {0.75f, 0.75f, 0.75f, false, 0},
    };
    TransitionConstant transition;
    transition.m_HasExitTime = true;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.exitTime << ": " << c.previous << " to " << c.time);
        transition.m_ExitTime = c.exitTime;
        TransitionTestResult result;
        EXPECT_EQ(EvaluateTransition(transition, {c.time, c.previous}, result, nullptr, nullptr), c.fires);
        EXPECT_EQ(result.m_Passed, c.fires);
        if (c.fires) {
            EXPECT_NEAR(result.m_ExitOvershoot, c.overshoot, 1e-5f);
        }
    }
    // Neither an exit time nor a condition: never.
    transition.m_HasExitTime = false;
    TransitionTestResult result;
    EXPECT_FALSE(EvaluateTransition(transition, {0.8f, 0.7f}, result, nullptr, nullptr));
}

TEST(StateMachine, ConditionsByParameterType)
{
    memory::ChainedAllocator blobs(4096);
    ValueArrayConstant parameters;
    parameters.Resize(4, blobs);
    parameters.m_ValueArray[0] = {1, 0, kIntType, 0};
    parameters.m_ValueArray[1] = {2, 0, kFloatType, 0};
    parameters.m_ValueArray[2] = {3, 0, kBoolType, 0};
    parameters.m_ValueArray[3] = {4, 0, kTriggerType, 7};  // index outside the bools
    ValueArray* values = CreateValueArray(&parameters, blobs);
    values->m_IntValues[0] = 3;
    values->m_FloatValues[0] = 3;
    values->m_BoolValues[0] = true;
    struct Case {
        UInt32 mode, id;
        float threshold;
        bool passes;
    };
    const Case kCases[] = {
        {kConditionEquals, 1, 3.0f, true},
        {kConditionGreater, 1, 3.0f, false},
        {kConditionGreater, 1, 2.5f, true},
        {kConditionLess, 1, 3.5f, true},
        {kConditionNotEqual, 1, 3.0f, false},
        {kConditionEquals, 2, 3.0f, false},
        {kConditionNotEqual, 2, 4.0f, false},
        {kConditionGreater, 2, 2.0f, true},
        {kConditionLess, 2, 3.0f, false},
        {kConditionIf, 3, 0, true},
        {kConditionIfNot, 3, 0, false},
        {kConditionIf, 1, 0, false},
        {kConditionGreater, 3, -1, false},
        {kConditionIf, 4, 0, false},
        {kConditionIf, 99, 0, false},
        {0, 1, 0, false},
        {5, 1, 0, false},
        {8, 1, 3, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " parameter " << c.id << " against " << c.threshold);
        ConditionConstant condition;
        condition.m_ConditionMode = c.mode;
        condition.m_EventID = c.id;
        condition.m_EventThreshold = c.threshold;
        EXPECT_EQ(EvaluateCondition(condition, &parameters, values), c.passes);
    }
}

ControllerDescription TwoStates(std::vector<ConditionDescription> conditions, UInt32 parameterType = kTriggerType)
{
    ControllerDescription description;
    description.parameters = {{"Go", parameterType}, {"Speed", kFloatType}};
    LayerDescription layer;
    layer.name = "Base";
    layer.states = {{"A", "", 1, true, {0}, {}}, {"B", "", 1, true, {1}, {}}};
    TransitionDescription go;
    go.destination = "B";
    go.duration = 0.5f;
    go.conditions = std::move(conditions);
    layer.states[0].transitions.push_back(go);
    description.layers = {layer};
    return description;
}

TEST(StateMachine, TransitionsBlendAndComplete)
{
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(TwoStates({{kConditionGreater, "Speed", 0.1f}}, kFloatType), 2, {2.0f, 1.0f}));
    f.Bind();
    f.StepStateMachines(0.5f);
    EXPECT_EQ(f.CurrentState(), 0u);
    EXPECT_EQ(f.Output().m_CurrentState.m_MessageMask, 25u);   // entered at the first evaluation
    EXPECT_FLOAT_EQ(f.Output().m_CurrentState.m_Time, 0.25f);  // 0.5 s of a 2 s clip
    ASSERT_EQ(f.Output().m_CurrentState.m_MotionSetLeaves[0].m_Count, 1u);
    EXPECT_EQ(f.Output().m_CurrentState.m_MotionSetLeaves[0].m_Weight[0], 1.0f);
    f.StepStateMachines(0.5f);
    EXPECT_EQ(f.Output().m_CurrentState.m_MessageMask, 28u);

    // Starts on the condition: the next state enters, the blend grows by the current state's time.
    f.SetFloat("Speed", 1);
    f.StepStateMachines(0.5f);
    EXPECT_TRUE(f.Machine().m_InTransition);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 1u);
    EXPECT_EQ(f.Output().m_NextState.m_MessageMask, 25u);
    EXPECT_EQ(f.Output().m_NextState.m_FullPathID, NameID("Base.B"));
    EXPECT_FLOAT_EQ(f.Output().m_BlendFactor, 0);  // the evaluation it starts in does not advance it
    f.StepStateMachines(0.5f);                     // 0.25 of the 2 s state over a duration of 0.5
    EXPECT_FLOAT_EQ(f.Output().m_BlendFactor, 0.5f);
    f.StepStateMachines(0.5f);
    EXPECT_FALSE(f.Machine().m_InTransition);
    EXPECT_EQ(f.CurrentState(), 1u);
    EXPECT_EQ(f.Output().m_BlendFactor, 1.0f);
    EXPECT_EQ(f.Output().m_CurrentState.m_MessageMask, 26u);  // the old state exits
    EXPECT_EQ(f.Machine().m_ExitStateIndex, 0u);

    // A duration of 0 completes in the evaluation it starts in.
    EvaluationFixture g;
    ControllerDescription description = TwoStates({{kConditionIf, "Go"}});
    description.layers[0].states[0].transitions[0].duration = 0;
    ASSERT_TRUE(g.Build(description, 2));
    g.Bind();
    g.StepStateMachines(0.1f);
    g.SetBool("Go", true);
    g.StepStateMachines(0.1f);
    EXPECT_EQ(g.CurrentState(), 1u);
    EXPECT_FALSE(g.Machine().m_InTransition);
}

TEST(StateMachine, TriggersAreConsumedAfterEveryMachineRan)
{
    // Two layers test the same trigger: both start, and only then is it reset.
    ControllerDescription description = TwoStates({{kConditionIf, "Go"}});
    description.layers.push_back(description.layers[0]);
    description.layers[1].name = "Upper";
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(description, 2));
    f.Bind();
    f.StepStateMachines(0.1f);
    f.SetBool("Go", true);
    f.SetBool("Go", true);  // set twice before the machines run: consumed once
    f.StepStateMachines(0.1f);
    EXPECT_TRUE(f.Machine(0).m_InTransition);
    EXPECT_TRUE(f.Machine(1).m_InTransition);
    EXPECT_FALSE(f.GetBool("Go"));

    // A bool parameter with the same condition is not consumed.
    EvaluationFixture b;
    ASSERT_TRUE(b.Build(TwoStates({{kConditionIf, "Go"}}, kBoolType), 2));
    b.Bind();
    b.SetBool("Go", true);
    b.StepStateMachines(0.1f);
    EXPECT_TRUE(b.Machine().m_InTransition);
    EXPECT_TRUE(b.GetBool("Go"));
}

TEST(StateMachine, SelfTransitionsAreRefusedOnlyWhileNoneRuns)
{
    ControllerDescription description = TwoStates({{kConditionIf, "Go"}}, kBoolType);
    TransitionDescription self;
    self.destination = "A";
    self.conditions = {{kConditionGreater, "Speed", 0.5f}};
    description.layers[0].anyStateTransitions.push_back(self);
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(description, 2));
    f.Bind();
    f.SetFloat("Speed", 1);
    f.StepStateMachines(0.1f);
    EXPECT_FALSE(f.Machine().m_InTransition);  // A to A refused while idle

    // While A -> B runs, the any-state transition back to A (the current state) may start.
    f.SetFloat("Speed", 0);
    f.SetBool("Go", true);
    f.StepStateMachines(0.1f);
    ASSERT_TRUE(f.Machine().m_InTransition);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 1u);
    f.State(0, 0).m_TransitionConstantArray[0]->m_InterruptionSource = 1;
    f.SetBool("Go", false);
    f.SetFloat("Speed", 1);
    f.StepStateMachines(0.01f);
    EXPECT_TRUE(f.Machine().m_InInterruptedTransition);
    EXPECT_TRUE(f.Output().m_InterruptionStarted);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 0u);
    EXPECT_EQ(f.Machine().m_TransitionSourceStateIndex, -1);
}

// State A with transitions 0-3 to B-E on bools c0-c3, and an any-state transition to F on "any".
ControllerDescription FourWays()
{
    ControllerDescription description;
    description.parameters = {
        {"c0", kBoolType}, {"c1", kBoolType}, {"c2", kBoolType}, {"c3", kBoolType}, {"any", kBoolType}};
    LayerDescription layer;
    layer.name = "Base";
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        layer.states.push_back({name, "", 1, true, {0}, {}});
    for (int i = 0; i < 4; ++i) {
        TransitionDescription transition;
        transition.destination = std::string(1, char('B' + i));
        transition.duration = 1;
        transition.conditions = {{kConditionIf, "c" + std::to_string(i)}};
        layer.states[0].transitions.push_back(transition);
    }
    TransitionDescription any;
    any.destination = "F";
    any.conditions = {{kConditionIf, "any"}};
    layer.anyStateTransitions.push_back(any);
    description.layers = {layer};
    return description;
}

TEST(StateMachine, OrderedInterruptionTestsOnlyTheTransitionsAhead)
{
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(FourWays(), 1));
    for (int i = 0; i < 4; ++i) {
        TransitionConstant& transition = *f.State(0, 0).m_TransitionConstantArray[size_t(i)];
        transition.m_InterruptionSource = 1;  // the source state's list
        transition.m_OrderedInterruption = true;
    }
    f.Bind();
    f.StepStateMachines(0.01f);
    f.SetBool("c2", true);
    f.StepStateMachines(0.01f);
    ASSERT_EQ(f.Machine().m_TransitionIndex, 2);
    f.SetBool("c2", false);

    // Position 3 is behind the running one: not tested.
    f.SetBool("c3", true);
    f.StepStateMachines(0.01f);
    EXPECT_EQ(f.Machine().m_TransitionIndex, 2);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 3u);
    // Position 1 is ahead of it: interrupts.
    f.SetBool("c1", true);
    f.StepStateMachines(0.01f);
    EXPECT_EQ(f.Machine().m_TransitionIndex, 1);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 2u);
    EXPECT_TRUE(f.Machine().m_InInterruptedTransition);

    // Any-state transitions are all tested in pass 0.
    f.SetBool("c1", false);
    f.SetBool("any", true);
    f.StepStateMachines(0.01f);
    EXPECT_EQ(f.Machine().m_TransitionSourceStateIndex, -1);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 5u);
}

TEST(StateMachine, InterruptionSourcesChooseTheListsAndTheirOrder)
{
    // While A -> D runs, "c0" starts A -> B (the current state's list) and "next" starts D -> F (the next one's).
    // Ordered, the lists after the running transition's own are not tested at all.
    struct Case {
        SInt32 source;
        bool ordered, current, next;
        UInt32 expected;  // the next state afterwards
    };
    const Case kCases[] = {
        {1, true, true, true, 1},  {1, true, false, true, 3},  {2, true, true, true, 5},   {2, true, true, false, 3},
        {3, true, true, true, 1},  {3, true, false, true, 3},  {3, false, false, true, 5}, {4, true, true, true, 5},
        {4, true, true, false, 1}, {4, false, true, false, 1}, {0, false, true, true, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " ordered " << c.ordered << " current " << c.current
                                        << " next " << c.next);
        ControllerDescription description = FourWays();
        description.parameters.push_back({"next", kBoolType});
        TransitionDescription onward;
        onward.destination = "F";
        onward.conditions = {{kConditionIf, "next"}};
        description.layers[0].states[3].transitions.push_back(onward);
        EvaluationFixture f;
        ASSERT_TRUE(f.Build(description, 1));
        f.State(0, 0).m_TransitionConstantArray[2]->m_InterruptionSource = c.source;
        f.State(0, 0).m_TransitionConstantArray[2]->m_OrderedInterruption = c.ordered;
        f.Bind();
        f.StepStateMachines(0.01f);
        f.SetBool("c2", true);
        f.StepStateMachines(0.01f);
        f.SetBool("c2", false);
        ASSERT_EQ(f.Machine().m_NextStateIndex, 3u);
        f.SetBool("c0", c.current);
        f.SetBool("next", c.next);
        f.StepStateMachines(0.01f);
        EXPECT_EQ(f.Machine().m_NextStateIndex, c.expected);
    }
}

TEST(StateMachine, InterruptionNoneBlocksEverything)
{
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(FourWays(), 1));
    f.Bind();
    f.StepStateMachines(0.01f);
    f.SetBool("c2", true);
    f.StepStateMachines(0.01f);
    ASSERT_EQ(f.Machine().m_TransitionIndex, 2);
    f.SetBool("c0", true);
    f.SetBool("any", true);
    f.StepStateMachines(0.01f);
    EXPECT_EQ(f.Machine().m_TransitionIndex, 2);
    EXPECT_EQ(f.Machine().m_NextStateIndex, 3u);
    EXPECT_FALSE(f.Machine().m_InInterruptedTransition);
}

TEST(StateMachine, NegativeSpeedAdvancesTimeAndReversesLeaves)
{
    ControllerDescription description = TwoStates({{kConditionIf, "Go"}});
    description.layers[0].states[0].speed = -1;
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(description, 2, {2.0f}));
    f.Bind();
    f.StepStateMachines(0.5f);
    EXPECT_FLOAT_EQ(f.Output().m_CurrentState.m_Time, 0.25f);
    EXPECT_FLOAT_EQ(f.Output().m_CurrentState.m_PreviousTime, 0);
    EXPECT_EQ(f.Output().m_CurrentState.m_MotionSetLeaves[0].m_TimeScale[0], -1.0f);
    // Speed 0: the time stands still.
    f.State(0, 0).m_Speed = 0;
    f.StepStateMachines(0.5f);
    EXPECT_FLOAT_EQ(f.Output().m_CurrentState.m_Time, 0.25f);
}

TEST(StateMachine, SelectorChainsEndInAStateAndACycleInStateZero)
{
    ControllerDescription description = TwoStates({{kConditionIf, "Go"}});
    description.layers[0].states.push_back({"C", "", 1, true, {1}, {}});
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(description, 2));
    StateMachineConstant& machine = *f.built.constant->m_StateMachineArray[0];
    // Selector 0 (entry) leads to selector 1, which leads to state 2 while "Go" holds, else back to selector 0.
    KinetraTest::Links(machine.m_SelectorStateConstantArray, 2, f.blobs);
    machine.m_SelectorStateConstantArray[0]->m_IsEntry = true;
    KinetraTest::Links(machine.m_SelectorStateConstantArray[0]->m_TransitionConstantArray, 1, f.blobs);
    machine.m_SelectorStateConstantArray[0]->m_TransitionConstantArray[0]->m_Destination = kSelectorStateBase + 1;
    KinetraTest::Links(machine.m_SelectorStateConstantArray[1]->m_TransitionConstantArray, 2, f.blobs);
    SelectorTransitionConstant& toState = *machine.m_SelectorStateConstantArray[1]->m_TransitionConstantArray[0];
    toState.m_Destination = 2;
    KinetraTest::Links(toState.m_ConditionConstantArray, 1, f.blobs);
    toState.m_ConditionConstantArray[0]->m_EventID = NameID("Go");
    machine.m_SelectorStateConstantArray[1]->m_TransitionConstantArray[1]->m_Destination = kSelectorStateBase;
    f.Bind();

    StateMachineInput input;
    input.m_Values = f.Memory().m_Values.Get();
    StateMachineWorkspace& workspace = *f.Workspace().m_StateMachineWorkspace[0];
    workspace.m_Values = f.built.constant->m_Values.Get();
    workspace.m_ConsumedTriggers = f.Workspace().m_ConsumedTriggers;
    workspace.m_ConsumedTriggerCount = f.Workspace().m_ConsumedTriggerCount;
    f.SetBool("Go", true);
    EXPECT_EQ(ResolveDestination(machine, kSelectorStateBase, input, f.Machine(), workspace), 2u);
    EXPECT_EQ(f.Machine().m_TransitionType & 6u, 6u);  // through an entry and an exit selector
    EXPECT_TRUE(workspace.m_ConsumedTriggers[0]);      // the trigger the chain passed is consumed
    // Without "Go" the two selectors lead to each other: the walk stops and gives state 0.
    f.SetBool("Go", false);
    EXPECT_EQ(ResolveDestination(machine, kSelectorStateBase, input, f.Machine(), workspace), 0u);
    // Destinations outside the selectors or states, and none.
    EXPECT_EQ(ResolveDestination(machine, kSelectorStateBase + 9, input, f.Machine(), workspace), 0u);
    EXPECT_EQ(ResolveDestination(machine, 77, input, f.Machine(), workspace), 0u);
    EXPECT_EQ(ResolveDestination(machine, kNoIndex, input, f.Machine(), workspace), 0u);
    EXPECT_EQ(FindStateIndex(machine, NameID("C")), 2);
    EXPECT_EQ(FindStateIndex(machine, NameID("Base.B")), 1);
    EXPECT_EQ(FindStateIndex(machine, 12345), -1);
}

// A sender whose animator unbinds at the first sub-state-machine message.
struct UnbindingSender : IStateMachineBehaviourSender {
    bool bound = true;
    int messages = 0;
    bool IsInitialized() const override { return bound; }
    void SendStateMachineMessage(UInt32, UInt32) override
    {
        ++messages;
        bound = false;
    }
};

TEST(StateMachine, AnUnbindingMessageEndsTheEvaluation)
{
    ControllerDescription description = TwoStates({{kConditionIf, "Go"}});
    EvaluationFixture f;
    ASSERT_TRUE(f.Build(description, 2));
    StateMachineConstant& machine = *f.built.constant->m_StateMachineArray[0];
    KinetraTest::Links(machine.m_SelectorStateConstantArray, 1, f.blobs);
    KinetraTest::Links(machine.m_SelectorStateConstantArray[0]->m_TransitionConstantArray, 1, f.blobs);
    machine.m_SelectorStateConstantArray[0]->m_TransitionConstantArray[0]->m_Destination = 1;
    f.State(0, 0).m_TransitionConstantArray[0]->m_DestinationState = kSelectorStateBase;
    f.Bind();
    UnbindingSender sender;
    f.state.input->m_BehaviourSender = &sender;
    f.StepStateMachines(0.1f);
    f.SetBool("Go", true);
    f.StepStateMachines(0.1f);
    EXPECT_EQ(sender.messages, 1);
    EXPECT_TRUE(f.GetBool("Go"));  // no trigger reset after an unbind
}

}  // namespace
