#pragma once
// State machine evaluation: per machine, a pending state request is started, the current state advances, the
// transitions are searched in priority order (any-state, then the running transition's interruption lists) and
// at most one starts, the next state advances during a transition, and a finished transition makes the next
// state current. The products are the weighted leaves of the active states, the blend factor between them, each
// motion set's automatic weight, the behaviour message masks and the triggers a started transition consumed
// (reset once every machine ran). Nothing here allocates.
#include "Runtime/Kinetra/ControllerMemory.h"

namespace kinetra {

struct StateMachineInput {
    float m_DeltaTime = 0;
    const ValueArray* m_Values = nullptr;       // the parameters
    const float* m_MotionSetWeights = nullptr;  // one per motion set of the machine
    UInt32 m_MotionSetWeightCount = 0;
    GotoStateInfo* m_GotoStateInfo = nullptr;  // the layer of motion set 0, or null
    bool m_FirstEvaluation = false;
    IStateMachineBehaviourSender* m_BehaviourSender = nullptr;
};

// The current state's normalised time now and at the previous evaluation: the times every exit time is tested
// against.
struct ExitTimeContext {
    float m_Time = 0;
    float m_PreviousTime = 0;
};

struct TransitionTestResult {
    bool m_Passed = false;
    float m_ExitOvershoot = 0;
};

// Runs every machine of the controller in index order, then resets the triggers a started transition consumed.
// Stops at once, without the reset, when a behaviour message unbound the animator.
void EvaluateControllerStateMachines(AvatarInput& input, AvatarMemory& memory, AvatarWorkspace& workspace,
                                     const ControllerConstant* controller, const AnimationSet* set);
void EvaluateStateMachine(const StateMachineConstant& machine, StateMachineInput& input, StateMachineOutput& output,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace, const AnimationSet* set);

// Whether the transition fires for these times; the conditions decide after the exit time.
bool EvaluateTransition(const TransitionConstant& transition, const ExitTimeContext& times,
                        TransitionTestResult& result, const ValueArrayConstant* parameters, const ValueArray* values);
// A missing parameter, a mode outside those known and a mode that does not fit the parameter's type fail.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* parameters,
                       const ValueArray* values);
// The state a destination leads to through the selector states. A chain longer than the selectors (a cycle),
// a selector without a passing transition and a destination outside the states lead to state 0.
UInt32 ResolveDestination(const StateMachineConstant& machine, UInt32 destination, StateMachineInput& input,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace);
// The first state whose full path, path or name ID is id; -1 for none.
SInt32 FindStateIndex(const StateMachineConstant& machine, UInt32 id);
const TransitionConstant* GetActiveTransition(const StateMachineConstant& machine, const StateMachineMemory& memory);

}  // namespace kinetra
