/*
 * Advances a controller's state machines by one time step. For each machine, the controller pass
 * gathers the layers' weights and the pending goto request, then the machine evaluates its current
 * state, starts a goto or the first transition that passes, evaluates the next state and computes
 * the blend. What must last until the next step (state indices, normalized times, transition
 * progress) lives in the machine's memory; outputs and workspaces are refilled. Triggers used
 * along the way are only marked, and are reset once the machines have run. Behaviour messages can
 * leave the sender uninitialized, which ends the evaluation early.
 */
#include "Runtime/Kinetra/StateMachineEvaluation.h"

#include <cmath>
#include <limits>

namespace kinetra {

namespace {

// The move and IK bits (24 together) are in all three masks; enter, exit and update add one bit of
// their own.
constexpr UInt32 kEnterMask = kOnStateEnter | kOnStateMove | kOnStateIK;    // 25
constexpr UInt32 kExitMask = kOnStateExit | kOnStateMove | kOnStateIK;      // 26
constexpr UInt32 kUpdateMask = kOnStateUpdate | kOnStateMove | kOnStateIK;  // 28

// A null sender counts as bound, so a machine without behaviours runs through. The test is
// repeated after messages are sent, because the answer may change during the call.
bool IsUnbound(const StateMachineInput& input)
{
    return input.m_BehaviourSender != nullptr && !input.m_BehaviourSender->IsInitialized();
}

// Negative indices cast to UInt32 become huge and fail the range test, so callers need no check of
// their own for -1 or kNoIndex; they only have to handle null.
const StateConstant* GetState(const StateMachineConstant& machine, UInt32 index)
{
    return index < machine.m_StateConstantArray.m_Count ? machine.m_StateConstantArray[index].Get() : nullptr;
}

// The parameter a condition or trigger names, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* parameters, UInt32 id)
{
    const SInt32 index = FindValueIndex(parameters, id);
    return index >= 0 ? &parameters->m_ValueArray[size_t(index)] : nullptr;
}

// Truncates toward zero, so the sign stays: 2.75 gives 0.75 and -0.25 stays -0.25.
float Fraction(float value) { return value - std::trunc(value); }

// Marks the triggers that let a transition pass, without changing their values. Only "if"
// conditions on trigger parameters count: a plain bool tested the same way keeps its value. The
// marks use the parameter's index among the bool values, which is how
// EvaluateControllerStateMachines finds the values to reset.
void ConsumeTriggers(const BlobArray<OffsetPtr<ConditionConstant>>& conditions, const ValueArrayConstant* parameters,
                     StateMachineWorkspace& workspace)
{
    for (const OffsetPtr<ConditionConstant>& condition : conditions) {
        if (condition.IsNull() || condition->m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(parameters, condition->m_EventID);
        if (parameter != nullptr && parameter->m_Type == kTriggerType &&
            parameter->m_Index < workspace.m_ConsumedTriggerCount && workspace.m_ConsumedTriggers != nullptr)
            workspace.m_ConsumedTriggers[parameter->m_Index] = true;
    }
}

// All conditions must hold. An empty list passes, while a null entry fails the whole list.
bool EvaluateConditions(const BlobArray<OffsetPtr<ConditionConstant>>& conditions, const ValueArrayConstant* parameters,
                        const ValueArray* values)
{
    for (const OffsetPtr<ConditionConstant>& condition : conditions) {
        if (condition.IsNull() || !EvaluateCondition(*condition, parameters, values))
            return false;
    }
    return true;
}

// The state's leaves, duration and times into its output and the memory's fields of that side.
float EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& output, BlendTreeWorkspaceSet* trees, UInt32 outputSets,
                    bool isCurrent, const AnimationSet* set, bool holdTime)
{
    // The smallest of the state's, the output's and the trees' motion set counts, so that r below
    // is in range for all three.
    UInt32 sets = state.m_MotionSetCount < outputSets ? state.m_MotionSetCount : outputSets;
    if (trees == nullptr)
        sets = 0;
    else if (trees->m_MotionSetCount < sets)
        sets = trees->m_MotionSetCount;
    for (UInt32 s = 0; s < sets; ++s)
        output.m_MotionSetLeaves[s].m_Count = 0;
    output.m_IKOnFeet = state.m_IKOnFeet;
    output.m_WriteDefaultValues = state.m_WriteDefaultValues;

    // Weighted durations, the later motion sets' weights taking the rest: sum of d(s) w(s) prod_{t>s} (1 - w(t)).
    float duration = 0;
    float later = 1;
    const SInt32* treeIndices = state.m_BlendTreeConstantIndexArray.Get();
    const LeafInfoConstant* leafInfos = state.m_LeafInfoArray.Get();
    // Going from the last set down lets later hold the product of the (1 - weight) factors above
    // r. With durations 2 and 4 and weights 1 and 0.5, set 1 adds 4 x 0.5 = 2 and leaves later at
    // 0.5, then set 0 adds 2 x 1 x 0.5 = 1, for a total of 3. A set skipped here leaves later
    // unchanged, so the sets below it keep their share.
    for (UInt32 r = sets; r-- > 0;) {
        const SInt32 treeIndex = treeIndices != nullptr ? treeIndices[r] : -1;
        if (treeIndex < 0 || UInt32(treeIndex) >= state.m_BlendTreeConstantArray.m_Count ||
            state.m_BlendTreeConstantArray[size_t(treeIndex)].IsNull() || trees->m_Inputs[r] == nullptr ||
            trees->m_Outputs[r] == nullptr || trees->m_Workspaces[r] == nullptr)
            continue;
        const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[size_t(treeIndex)];
        BlendTreeInput& treeInput = *trees->m_Inputs[r];
        treeInput.m_Parameters = parameters;
        treeInput.m_Values = input.m_Values;
        BlendTreeOutput& treeOutput = *trees->m_Outputs[r];
        const LeafInfoConstant* info = leafInfos != nullptr ? &leafInfos[r] : nullptr;
        const UInt32 offset = info != nullptr ? info->m_IndexOffset : 0;
        EvaluateBlendTree(tree, treeInput, treeOutput, *trees->m_Workspaces[r], set, offset);

        // Each leaf's clip is searched in the leaf info from after the previous match; one not found ends the
        // motion set's leaves.
        MotionSetLeaves& leaves = output.m_MotionSetLeaves[r];
        size_t searchFrom = 0;
        for (UInt32 k = 0; k < treeOutput.m_Capacity && treeOutput.m_Leaves[k].m_ClipID != kNoIndex; ++k) {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves[k];
            size_t found = searchFrom;
            const size_t ids = info != nullptr ? info->m_IDArray.size() : 0;
            while (found < ids && info->m_IDArray[found] != leaf.m_ClipID)
                ++found;
            if (found >= ids || leaves.m_Count >= leaves.m_Capacity)
                break;
            // Moving past the match lets a clip that occurs twice take two entries: IDs {7, 7, 9}
            // and leaves 7, 7 give entries 0 and 1. It also means that the leaves must come in the
            // order of the leaf info.
            searchFrom = found + 1;
            const UInt32 slot = leaves.m_Count++;
            leaves.m_Weight[slot] = leaf.m_Weight;
            // The state's speed keeps its sign here, so a negative speed shows up in the leaves'
            // time scale and not in the duration, which is divided by the absolute speed.
            leaves.m_TimeScale[slot] = leaf.m_TimeScale * state.m_Speed;
            // Two mirrors cancel out: a mirrored leaf in a mirrored state plays unmirrored.
            leaves.m_Mirror[slot] = leaf.m_Mirror != state.m_Mirror;
            // A mirrored state shifts its leaves by half a cycle, whatever the leaf's own mirror
            // flag: leaf offset 0.1 and state offset 0.2 give 0.8. The sum is not wrapped to 0..1
            // here.
            leaves.m_CycleOffset[slot] = leaf.m_CycleOffset + state.m_CycleOffset + (state.m_Mirror ? 0.5f : 0.0f);
            leaves.m_ClipIndex[slot] = SInt32(offset + found);
        }
        // A set without a supplied weight counts as 0: its leaves are still in the output but do
        // not affect the state's duration.
        const float weight = r < input.m_MotionSetWeightCount ? input.m_MotionSetWeights[r] : 0.0f;
        duration += treeOutput.m_Duration * weight * later;
        later *= 1.0f - weight;
    }
    duration /= std::fabs(state.m_Speed);  // speed 0: an infinite duration, a time that stands still

    // A state of zero length is timed as if it lasted one second, which avoids a division by zero.
    const float g = duration != 0 ? duration : 1.0f;
    // Times are in state lengths, not seconds: 0.1 s in a state lasting 2 s is a step of 0.05.
    const float step = input.m_DeltaTime / g;
    float time, previous;
    GotoStateInfo* request = input.m_GotoStateInfo;
    // A request with state ID 0 sets only the time of the state evaluated next; TryTransitions
    // leaves one for its destination. m_TimeOffset is in seconds and is divided by this state's
    // own length: normalized time 0.25 plus 0.5 s in a 2 s state starts at 0.5. Clearing the flag
    // and the offset keeps the request from being applied again on the next step.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID == 0) {
        time = request->m_NormalizedTime + request->m_TimeOffset / g;
        previous = time - step;
        memory.m_ActiveGotoState = false;
        request->m_TimeOffset = 0;
    } else if (holdTime) {
        // The goto has already stored the start time, so no step is added; the previous time is
        // placed one step before it.
        time = memory.m_NextStatePreviousTime;
        previous = time - step;
    } else {
        previous = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + step;
    }
    if (isCurrent) {
        // The time reached now is stored as the previous time, from which the next step goes on.
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    } else {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
    output.m_Time = time;
    output.m_PreviousTime = previous;
    output.m_FullPathID = state.m_FullPathID;
    // A mask that is already set stays: a transition or goto that has just started put the enter
    // mask there before this call.
    if (output.m_MessageMask == kNoStateMessage)
        output.m_MessageMask = input.m_FirstEvaluation ? kEnterMask : kUpdateMask;
    return duration;
}

// Tests count transitions of one list in order and starts the first that passes. lastTest receives the last
// test's result.
bool TryTransitions(const BlobArray<OffsetPtr<TransitionConstant>>& list, UInt32 count, const ExitTimeContext& times,
                    TransitionTestResult& lastTest, const StateMachineConstant& machine, StateMachineInput& input,
                    StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                    SInt32 sourceIndex)
{
    // The caller may pass a smaller count than the list holds, to test only the transitions ahead
    // of the running one.
    count = count < list.m_Count ? count : list.m_Count;
    for (UInt32 i = 0; i < count; ++i) {
        const TransitionConstant* transition = list[i].Get();
        if (transition == nullptr)
            continue;
        TransitionTestResult test;
        EvaluateTransition(*transition, times, test, workspace.m_Values, input.m_Values);
        lastTest = test;
        if (!test.m_Passed)
            continue;
        if (!transition->m_CanTransitionToSelf && !memory.m_InTransition &&
            transition->m_DestinationState == memory.m_CurrentStateIndex) {
            // Clearing the flag matters beyond this loop: the caller reads lastTest.m_Passed to
            // decide whether the transition time advances by the time step.
            lastTest.m_Passed = false;  // refused: a self transition only while another runs
            continue;
        }
        ConsumeTriggers(transition->m_ConditionConstantArray, workspace.m_Values, workspace);
        // Must be read before the next line sets m_InTransition, or every transition would count
        // as an interruption.
        memory.m_InInterruptedTransition = memory.m_InTransition;
        memory.m_InTransition = true;
        // Starts from bit 1; ResolveDestination then adds 2 for an entry selector and 4 for an
        // exit selector. A path through one of each ends as 1 | 4 | 2 = 7, so this assignment has
        // to come before that call.
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = ResolveDestination(machine, transition->m_DestinationState, input, memory, workspace);
        // A selector's message may have left the sender uninitialized. The memory is only partly
        // updated at this point, and the caller makes the same test and stops the step.
        if (IsUnbound(input))
            return false;
        // The index has a meaning only together with the source below: GetActiveTransition looks
        // it up in that state's list, or in the any-state list when the source is -1.
        memory.m_TransitionIndex = SInt32(i);
        memory.m_TransitionSourceStateIndex = sourceIndex;
        memory.m_TransitionDuration = transition->m_TransitionDuration;
        memory.m_TransitionOffset = transition->m_TransitionOffset;
        memory.m_TransitionTime = 0;
        memory.m_TransitionStartTime = transition->m_HasExitTime ? transition->m_ExitTime : times.m_Time;
        // The exit-time overshoot and the offset carry over to the destination's first evaluation.
        if (GotoStateInfo* request = input.m_GotoStateInfo) {
            memory.m_ActiveGotoState = true;
            request->m_StateID = 0;
            // EvaluateState picks this request up when it evaluates the destination later in the
            // same step. The overshoot is a fraction of the current state, so it is turned into
            // seconds first: 0.1 of a 2 s state starts the destination 0.2 s past its offset. An
            // infinite duration, as at speed 0, would give an infinite or NaN offset, hence the 0.
            request->m_NormalizedTime = memory.m_TransitionOffset;
            request->m_TimeOffset =
                std::isinf(memory.m_CurrentStateDuration) ? 0.0f : test.m_ExitOvershoot * memory.m_CurrentStateDuration;
        } else {
            memory.m_NextStatePreviousTime = memory.m_TransitionOffset;
        }
        const StateConstant* destination = GetState(machine, memory.m_NextStateIndex);
        output.m_NextState.m_FullPathID = destination != nullptr ? destination->m_FullPathID : 0;
        // Set before the destination is evaluated, so that EvaluateState does not put the update
        // mask there.
        output.m_NextState.m_MessageMask = kEnterMask;
        return true;
    }
    return false;
}

// The lists tested while a transition of this interruption source runs: 0 any-state, 1 current, 2 next.
struct InterruptionPasses {
    UInt32 count;
    UInt8 list[3];
};
InterruptionPasses GetInterruptionPasses(const TransitionConstant* running)
{
    // With no authored transition running, any-state transitions come before the current state's
    // own, and thus win when both would pass.
    if (running == nullptr)
        return {2, {0, 1, 0}};
    switch (running->m_InterruptionSource) {
    case 1:
        return {2, {0, 1, 0}};
    case 2:
        return {2, {0, 2, 0}};
    case 3:
        return {3, {0, 1, 2}};
    case 4:
        return {3, {0, 2, 1}};
    default:
        return {0, {0, 0, 0}};  // none, or a source outside those known
    }
}

}  // namespace

// The ID may match the full path, the path or the name. The lowest state index wins, whichever of
// the three matched, and null entries are skipped.
SInt32 FindStateIndex(const StateMachineConstant& machine, UInt32 id)
{
    for (UInt32 i = 0; i < machine.m_StateConstantArray.m_Count; ++i) {
        const StateConstant* state = machine.m_StateConstantArray[i].Get();
        if (state != nullptr && (state->m_FullPathID == id || state->m_PathID == id || state->m_NameID == id))
            return SInt32(i);
    }
    return -1;
}

const TransitionConstant* GetActiveTransition(const StateMachineConstant& machine, const StateMachineMemory& memory)
{
    // -1 means that no transition from the lists is running: either none at all, or one started by
    // a goto request.
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const UInt32 index = UInt32(memory.m_TransitionIndex);
    if (memory.m_TransitionSourceStateIndex < 0) {
        const auto& list = machine.m_AnyStateTransitionConstantArray;
        return index < list.m_Count ? list[index].Get() : nullptr;
    }
    const StateConstant* source = GetState(machine, UInt32(memory.m_TransitionSourceStateIndex));
    if (source == nullptr || index >= source->m_TransitionConstantArray.m_Count)
        return nullptr;
    return source->m_TransitionConstantArray[index].Get();
}

// Anything that cannot be tested gives false: no values, an unknown parameter, an index out of
// range, or a mode that does not suit the type. That holds for the negated modes too, so "if not"
// on an unknown parameter fails rather than passes.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* parameters,
                       const ValueArray* values)
{
    if (values == nullptr)
        return false;
    const ValueConstant* parameter = FindParameter(parameters, condition.m_EventID);
    if (parameter == nullptr)
        return false;
    const UInt32 mode = condition.m_ConditionMode;
    const UInt32 type = parameter->m_Type;
    const size_t index = parameter->m_Index;
    const float threshold = condition.m_EventThreshold;
    if (mode == kConditionIf || mode == kConditionIfNot) {
        // Triggers are stored among the bool values and are read like bools.
        if ((type != kBoolType && type != kTriggerType) || index >= values->m_BoolValues.size())
            return false;
        return values->m_BoolValues[index] == (mode == kConditionIf);
    }
    float value;
    if (type == kIntType && index < values->m_IntValues.size())
        value = float(values->m_IntValues[index]);
    else if (type == kFloatType && index < values->m_FloatValues.size() &&
             (mode == kConditionGreater || mode == kConditionLess))
        value = values->m_FloatValues[index];
    else
        return false;
    switch (mode) {
    case kConditionGreater:
        return value > threshold;
    case kConditionLess:
        return value < threshold;
    case kConditionEquals:
        return value == threshold;
    case kConditionNotEqual:
        return value != threshold;
    default:
        return false;
    }
}

// A transition with an exit time needs that time to be crossed in this step and its conditions, if
// any, to hold. Without an exit time the conditions alone decide, and a transition that has
// neither does not pass.
bool EvaluateTransition(const TransitionConstant& transition, const ExitTimeContext& times,
                        TransitionTestResult& result, const ValueArrayConstant* parameters, const ValueArray* values)
{
    result.m_Passed = !transition.m_ConditionConstantArray.empty();
    result.m_ExitOvershoot = 0;
    if (transition.m_HasExitTime) {
        result.m_Passed = false;
        const float x = transition.m_ExitTime;
        const float t = times.m_Time, t0 = times.m_PreviousTime;
        bool fires = false;
        // An exit time above 1 is compared with the whole time, loops included, so it is crossed
        // once as time runs forward: 2.5 fires on the step from 2.4 to 2.6 with an overshoot of
        // 0.1. One up to 1 is compared with the fractions and can fire again in later loops.
        if (x > 1) {
            if (t0 < x && t >= x) {
                fires = true;
                result.m_ExitOvershoot = t - x;
            }
        } else {
            const float a = Fraction(t0), b = Fraction(t);
            float a1 = a, b1 = b;
            // Both ends of the wrapped step are then tried. From 0.9 to 1.1, a = 0.9, b = 0.1, a1
            // = -0.1 and b1 = 1.1. Exit time 0.05 passes the first test, overshoot 0.05; exit time
            // 0.95 passes the second, overshoot 0.15.
            if (a > b) {  // the time wrapped past a whole number
                a1 = a - 1;
                b1 = b + 1;
            }
            // The start is excluded and the end included, so a time that lands exactly on x fires
            // in the step that reaches it and not again in the step that leaves it.
            if (a1 < x && x <= b) {
                fires = true;
                result.m_ExitOvershoot = b - x;
            } else if (a < x && x <= b1) {
                fires = true;
                result.m_ExitOvershoot = b1 - x;
            }
        }
        if (!fires)
            return false;
        result.m_Passed = true;
    } else if (transition.m_ConditionConstantArray.empty()) {
        return false;
    }
    if (!EvaluateConditions(transition.m_ConditionConstantArray, parameters, values))
        result.m_Passed = false;
    return result.m_Passed;
}

// Follows selectors until a plain state index comes out, sending each selector's message and
// marking the triggers of the transitions taken. Every dead end gives state 0: no index, an index
// out of range, a null selector, or no passing transition.
UInt32 ResolveDestination(const StateMachineConstant& machine, UInt32 destination, StateMachineInput& input,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    const UInt32 selectors = machine.m_SelectorStateConstantArray.m_Count;
    // At most one hop per selector: a longer chain is a cycle and ends in state 0.
    for (UInt32 hops = 0;; ++hops) {
        if (IsUnbound(input) || destination == kNoIndex)
            return 0;
        // Values below the base are state indices; those from the base up are selector indices
        // with the base added.
        if (destination < kSelectorStateBase)
            return destination < machine.m_StateConstantArray.m_Count ? destination : 0;
        const UInt32 index = destination - kSelectorStateBase;
        if (hops >= selectors || index >= selectors || machine.m_SelectorStateConstantArray[index].IsNull())
            return 0;
        const SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[index];
        memory.m_TransitionType |= selector.m_IsEntry ? 2u : 4u;
        if (input.m_BehaviourSender != nullptr) {
            input.m_BehaviourSender->SendStateMachineMessage(
                selector.m_FullPathID, selector.m_IsEntry ? kOnStateMachineEnter : kOnStateMachineExit);
            if (IsUnbound(input))
                return 0;
        }
        const SelectorTransitionConstant* taken = nullptr;
        for (const OffsetPtr<SelectorTransitionConstant>& transition : selector.m_TransitionConstantArray) {
            if (!transition.IsNull() &&
                EvaluateConditions(transition->m_ConditionConstantArray, workspace.m_Values, input.m_Values)) {
                taken = transition.Get();
                break;
            }
        }
        if (taken == nullptr)
            return 0;
        ConsumeTriggers(taken->m_ConditionConstantArray, workspace.m_Values, workspace);
        destination = taken->m_Destination;
    }
}

void EvaluateStateMachine(const StateMachineConstant& machine, StateMachineInput& input, StateMachineOutput& output,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace, const AnimationSet* set)
{
    output.m_BlendFactor = 0;
    output.m_InterruptionStarted = false;
    // A side that is not evaluated in this step must read as having no motion, since the weights
    // below depend on the leaf counts.
    for (UInt32 m = 0; m < output.m_MotionSetCount; ++m) {
        output.m_CurrentState.m_MotionSetLeaves[m].m_Count = 0;
        output.m_NextState.m_MotionSetLeaves[m].m_Count = 0;
    }
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    const UInt32 weightCount = autoWeights != nullptr ? memory.m_MotionSetCount : 0;
    const StateConstant* current = GetState(machine, memory.m_CurrentStateIndex);
    if (machine.m_StateConstantArray.empty() || current == nullptr) {
        for (UInt32 m = 0; m < weightCount; ++m)
            autoWeights[m] = 0;
        return;
    }
    output.m_CurrentState.m_MessageMask = kNoStateMessage;
    output.m_NextState.m_MessageMask = kNoStateMessage;
    // Kept from before any change: both a goto and a new transition set m_InTransition, and
    // whether they interrupt something depends on the old value.
    const bool wasInTransition = memory.m_InTransition;

    // The current state goes first because the exit times are tested against the time span it
    // covers in this step.
    EvaluateState(workspace.m_Values, *current, input, memory, output.m_CurrentState, workspace.m_BlendTrees,
                  output.m_MotionSetCount, true, set, false);
    const ExitTimeContext times{output.m_CurrentState.m_Time, output.m_CurrentState.m_PreviousTime};
    // Full weight for motion sets in which the current state has leaves, none for the rest; a
    // running transition adjusts this further down.
    for (UInt32 m = 0; m < weightCount; ++m)
        autoWeights[m] =
            m < output.m_MotionSetCount && output.m_CurrentState.m_MotionSetLeaves[m].m_Count != 0 ? 1.0f : 0.0f;

    bool gotoStarted = false;
    GotoStateInfo* request = input.m_GotoStateInfo;
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID != 0) {
        const SInt32 destination = FindStateIndex(machine, request->m_StateID);
        if (destination >= 0) {  // a request naming no state stays pending
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_InDynamicTransition = true;
            memory.m_NextStateIndex = UInt32(destination);
            // Makes GetActiveTransition return null, so a transition that was running no longer
            // limits or orders anything.
            memory.m_TransitionIndex = -1;
            memory.m_TransitionSourceStateIndex = -1;
            memory.m_TransitionDuration = request->m_TransitionDuration;
            memory.m_TransitionOffset = request->m_NormalizedTime;
            memory.m_TransitionTime = request->m_TransitionTime;
            // The destination starts at this time exactly, because the evaluation below is told to
            // hold it: transition time 0.2 and normalized time 0.5 start it at 0.7.
            memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
            memory.m_InInterruptedTransition = wasInTransition;
            output.m_InterruptionStarted = wasInTransition;
            // The request may have named the state by a shorter ID; EvaluateState replaces this
            // with the state's full path ID.
            output.m_NextState.m_FullPathID = request->m_StateID;
            output.m_NextState.m_MessageMask = kEnterMask;
            gotoStarted = true;
        }
    }

    const TransitionConstant* running = GetActiveTransition(machine, memory);
    const InterruptionPasses passes = GetInterruptionPasses(running);
    // Ordered interruption: the pass holding the running transition tests only the transitions ahead of it.
    UInt32 runningPosition = 0;
    // The pass whose list holds the running transition. Pass 0 stands for the any-state list and
    // stays when the source is negative. With source 4 the passes are any-state, next, current, so
    // a transition from the current state sits in pass 2 and any other in pass 1. kNoIndex is
    // larger than any pass number, so no pass is cut short.
    UInt32 runningPass = 0;
    if (running != nullptr && memory.m_TransitionSourceStateIndex >= 0) {
        runningPosition = UInt32(memory.m_TransitionSourceStateIndex) == memory.m_CurrentStateIndex ? 1 : 2;
        const bool fromCurrent = runningPosition == 1;
        switch (running->m_InterruptionSource) {
        case 1:
            runningPass = fromCurrent ? 1 : kNoIndex;
            break;
        case 2:
            runningPass = fromCurrent ? kNoIndex : 1;
            break;
        case 3:
            runningPass = fromCurrent ? 1 : 2;
            break;
        case 4:
            runningPass = fromCurrent ? 2 : 1;
            break;
        default:
            runningPass = kNoIndex;
            break;
        }
    }

    bool started = false;
    TransitionTestResult lastTest;
    // A transition started by a goto request is not interrupted by listed transitions; only
    // another goto request can replace it.
    if (!memory.m_InDynamicTransition && !gotoStarted) {
        for (UInt32 p = 0; p < passes.count; ++p) {
            const BlobArray<OffsetPtr<TransitionConstant>>* list = nullptr;
            SInt32 source = -1;
            switch (passes.list[p]) {
            case 0:
                list = &machine.m_AnyStateTransitionConstantArray;
                break;
            case 1:
                list = &current->m_TransitionConstantArray;
                source = SInt32(memory.m_CurrentStateIndex);
                break;
            default:
                if (const StateConstant* next = GetState(machine, memory.m_NextStateIndex)) {
                    list = &next->m_TransitionConstantArray;
                    source = SInt32(memory.m_NextStateIndex);
                }
                break;
            }
            if (list == nullptr)
                continue;
            UInt32 count = list->m_Count;
            // Running any-state transition 3 leaves any-state transitions 0 to 2 to test and
            // nothing after them. Running transition 2 of the current state leaves the whole
            // any-state list and the current state's first two. If the source is another state,
            // the index counts into that state's list and not the next state's, so that pass keeps
            // its full count.
            if (running != nullptr && wasInTransition && running->m_OrderedInterruption) {
                if (p > runningPass)
                    count = 0;
                else if (p == runningPass && runningPosition != 2)
                    count = UInt32(memory.m_TransitionIndex);
            }
            started = TryTransitions(*list, count, times, lastTest, machine, input, output, memory, workspace, source);
            if (IsUnbound(input))
                return;
            // Starting a transition is an interruption only if one was already under way at the
            // start of the step.
            output.m_InterruptionStarted = started ? wasInTransition : false;
            if (started || memory.m_InDynamicTransition)
                break;
        }
    }

    if (memory.m_InTransition) {
        const float currentDuration = memory.m_CurrentStateDuration != 0 ? memory.m_CurrentStateDuration : 1.0f;
        // A transition that has just started gets only its exit-time overshoot, not the whole
        // step. The step and m_TransitionDuration are both fractions of the current state: 0.1 s
        // in a 2 s state is 0.05, which moves a transition of duration 0.25 on by 0.2.
        const float step = lastTest.m_Passed ? 0.0f : input.m_DeltaTime / currentDuration;
        if (memory.m_TransitionDuration != 0)
            memory.m_TransitionTime += (step + lastTest.m_ExitOvershoot) / memory.m_TransitionDuration;
        else
            memory.m_TransitionTime += 1;
        const float blend = memory.m_TransitionTime;
        output.m_BlendFactor = blend < 0 ? 0.0f : (blend > 1 ? 1.0f : blend);
        // Catches NaN, which gets past both comparisons above; infinities have been clamped
        // already.
        if (!std::isfinite(output.m_BlendFactor))
            output.m_BlendFactor = 1;
        if (const StateConstant* next = GetState(machine, memory.m_NextStateIndex)) {
            // In the step a goto starts, the destination stays at the requested time instead of
            // moving on by the time step.
            const bool hold = (started || gotoStarted) && memory.m_InDynamicTransition;
            EvaluateState(workspace.m_Values, *next, input, memory, output.m_NextState, workspace.m_BlendTrees,
                          output.m_MotionSetCount, false, set, hold);
        }
        // Only motion sets that one side lacks are faded: at blend 0.25, one only the current
        // state has gets 0.75, and one only the next state has gets 0.25. Sets that both or
        // neither have keep the 1 or 0 from above.
        for (UInt32 m = 0; m < weightCount && m < output.m_MotionSetCount; ++m) {
            const bool currentHas = output.m_CurrentState.m_MotionSetLeaves[m].m_Count != 0;
            const bool nextHas = output.m_NextState.m_MotionSetLeaves[m].m_Count != 0;
            if (currentHas && !nextHas)
                autoWeights[m] = 1.0f - output.m_BlendFactor;
            else if (nextHas && !currentHas)
                autoWeights[m] = output.m_BlendFactor;
        }
        if (memory.m_TransitionTime >= 1 || !std::isfinite(memory.m_TransitionTime)) {
            // The state being left is saved first, since the current fields are overwritten below.
            // The output keeps its sides for this step: m_CurrentState is still the state just
            // left, now with the exit mask, although the memory has moved on.
            memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
            memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
            output.m_CurrentState.m_MessageMask = kExitMask;
            memory.m_InTransition = false;
            memory.m_InInterruptedTransition = false;
            memory.m_InDynamicTransition = false;
            memory.m_TransitionTime = 0;
            memory.m_TransitionOffset = 0;
            memory.m_TransitionIndex = -1;
            memory.m_TransitionSourceStateIndex = -1;
            memory.m_CurrentStateIndex = memory.m_NextStateIndex;
            // The next state's time carries over, so the state plays on from there in the next
            // step instead of starting again.
            memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
            memory.m_CurrentStateDuration = memory.m_NextStateDuration;
            output.m_BlendFactor = 1;
        }
    }
}

void EvaluateControllerStateMachines(AvatarInput& input, AvatarMemory& memory, AvatarWorkspace& workspace,
                                     const ControllerConstant* controller, const AnimationSet* set)
{
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
    if (controller == nullptr || controllerMemory == nullptr || controllerWorkspace == nullptr)
        return;
    workspace.m_IKOnFeet = false;
    // The marks are shared by all machines and last for one call.
    for (UInt32 b = 0; b < controllerWorkspace->m_ConsumedTriggerCount; ++b)
        controllerWorkspace->m_ConsumedTriggers[b] = false;
    ValueArray* parameters = controllerMemory->m_Values.Get();
    const float* layerWeights = controllerMemory->m_LayerWeights.Get();
    // The smaller count keeps i inside the memory's and the workspace's arrays; the loop also
    // stops at the controller's own count.
    const UInt32 machines = controllerMemory->m_StateMachineCount < controllerWorkspace->m_StateMachineCount
                                ? controllerMemory->m_StateMachineCount
                                : controllerWorkspace->m_StateMachineCount;
    for (UInt32 i = 0; i < machines && i < controller->m_StateMachineArray.m_Count; ++i) {
        const StateMachineConstant* machine = controller->m_StateMachineArray[i].Get();
        StateMachineMemory* machineMemory = controllerMemory->m_StateMachineMemory[i].Get();
        StateMachineOutput* output = controllerWorkspace->m_StateMachineOutput[i];
        StateMachineWorkspace* machineWorkspace = controllerWorkspace->m_StateMachineWorkspace[i];
        if (machine == nullptr || machineMemory == nullptr || output == nullptr || machineWorkspace == nullptr)
            continue;
        StateMachineInput machineInput;
        float* weights = controllerWorkspace->m_MotionSetWeights;
        const UInt32 weightCount = controllerWorkspace->m_MotionSetWeightCount;
        // The machines share this one buffer, so the weights left by the previous machine must be
        // cleared.
        for (UInt32 m = 0; m < weightCount; ++m)
            weights[m] = 0;
        for (UInt32 j = 0; j < controller->m_LayerArray.m_Count; ++j) {
            const LayerConstant* layer = controller->m_LayerArray[j].Get();
            if (layer == nullptr || layer->m_StateMachineIndex != i)
                continue;
            const UInt32 k = layer->m_StateMachineMotionSetIndex;
            if (k >= weightCount)
                continue;
            // Motion set 0 belongs to the layer that drives the machine: it has full weight and
            // supplies the goto request, found by layer index j and not machine index i. The other
            // sets come from synced layers, which pull the state's duration toward their own only
            // if they affect timing; their weight is 0 otherwise.
            if (k == 0) {
                weights[0] = 1;
                machineInput.m_GotoStateInfo =
                    input.m_GotoStateInfos != nullptr && j < input.m_LayerCount ? &input.m_GotoStateInfos[j] : nullptr;
            } else {
                weights[k] =
                    layer->m_SyncedLayerAffectsTiming && layerWeights != nullptr && j < controllerMemory->m_LayerCount
                        ? layerWeights[j]
                        : 0.0f;
            }
        }
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = parameters;
        machineInput.m_MotionSetWeights = weights;
        machineInput.m_MotionSetWeightCount = weightCount;
        machineInput.m_FirstEvaluation = controllerMemory->m_FirstEval == 1;
        machineInput.m_BehaviourSender = input.m_BehaviourSender;
        machineWorkspace->m_Values = controller->m_Values.Get();
        machineWorkspace->m_ConsumedTriggers = controllerWorkspace->m_ConsumedTriggers;
        machineWorkspace->m_ConsumedTriggerCount = controllerWorkspace->m_ConsumedTriggerCount;
        EvaluateStateMachine(*machine, machineInput, *output, *machineMemory, *machineWorkspace, set);
        // Leaves out the remaining machines and the trigger reset below.
        if (IsUnbound(machineInput))
            return;
        workspace.m_IKOnFeet =
            workspace.m_IKOnFeet || output->m_CurrentState.m_IKOnFeet || output->m_NextState.m_IKOnFeet;
    }
    // Resetting after the loop lets several machines act on one trigger in the same step; clearing
    // it as soon as it was used would hide it from the machines that come later.
    if (parameters != nullptr) {
        const UInt32 bools = parameters->m_BoolValues.m_Count < controllerWorkspace->m_ConsumedTriggerCount
                                 ? parameters->m_BoolValues.m_Count
                                 : controllerWorkspace->m_ConsumedTriggerCount;
        for (UInt32 b = 0; b < bools; ++b) {
            if (controllerWorkspace->m_ConsumedTriggers[b])
                parameters->m_BoolValues[b] = false;
        }
    }
}

}  // namespace kinetra
