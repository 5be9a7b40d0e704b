/*
 * Turns the states chosen by the state machines into the animated output values, layer by layer.
 * EvaluateLayers runs EvaluateLayer for each usable layer; that samples clips into pooled leaves,
 * blends them by weight and hands back the layer's values, which are then mixed onto the output
 * under a mask. The leaf pool and the masks in the workspace are shared by the layers, so the
 * layer mask and the pool count are reset for each one, while the untouched mask lasts for the
 * whole call. The blending states in the controller memory carry a layer's result over to the next
 * evaluation. The state machines must have run beforehand, because their outputs and memory are
 * read here.
 */
#include "Runtime/Kinetra/LayerEvaluation.h"

#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/LayerMotion.h"

#include <cmath>
#include <cstring>

namespace kinetra {

namespace {

// Curve numbers are unsigned here, so a number past the sampled values reads as 0, and with a
// count of 0 the pointer is not touched and may be null.
float ReadCurve(const float* values, UInt32 count, UInt32 curve) { return curve < count ? values[curve] : 0.0f; }

// A value's curve number from an index array of the record, -1 without one.
SInt32 CurveOf(const SInt16* indices, size_t j) { return indices != nullptr ? SInt32(indices[j]) : -1; }

// The int table's entry at the sampled value times the stride; 0 for a value that is not a whole number in range.
SInt32 ReadIntTable(const AnimationSetClip& record, SInt32 stride, float value)
{
    // The negated comparison also turns away NaN, and the upper limit keeps the conversion to
    // UInt32 defined. A fraction is cut off by that conversion: 2.7 reads entry 2.
    if (record.m_IntValueTable == nullptr || stride <= 0 || !(value >= 0) || !(value < 4294967296.0f))
        return 0;
    // The stride is in bytes. The product is taken in 64 bits so that a large value cannot wrap
    // round to an offset that looks valid.
    const UInt64 offset = UInt64(UInt32(value)) * UInt64(stride);
    // The whole entry must fit: with a stride of 4 and a table of 12 bytes, value 2 reads at
    // offset 8, while value 3 would start at 12 and gives 0.
    if (offset + sizeof(SInt32) > record.m_IntValueTableSize)
        return 0;
    SInt32 entry;
    // Copied byte by byte because a stride need not keep the entries aligned for an SInt32.
    std::memcpy(&entry, static_cast<const UInt8*>(record.m_IntValueTable) + offset, sizeof(entry));
    return entry;
}

// Null for a layer whose machine index is out of range, so callers must check the result before
// using it.
const StateMachineMemory* LayerMachineMemory(const LayerContext& context, const LayerConstant& layer)
{
    const ControllerMemory& memory = *context.memory;
    return layer.m_StateMachineIndex < memory.m_StateMachineCount
               ? memory.m_StateMachineMemory[layer.m_StateMachineIndex].Get()
               : nullptr;
}

// Needs bindings with a controller, which EvaluateLayers checks before it builds a context. A
// layer index past the array gives null.
const LayerConstant* GetLayer(const LayerContext& context)
{
    const ControllerConstant* controller = context.bindings->m_Controller;
    return context.layerIndex < controller->m_LayerArray.m_Count ? controller->m_LayerArray[context.layerIndex].Get()
                                                                 : nullptr;
}

// The pool slot the next leaf goes to: the output values for layer 0's first leaf.
ValueArray* NextSlot(LayerContext& context)
{
    // Only looks up the slot: the count moves on when the caller has filled it and stored its
    // weight, so a leaf given up halfway uses nothing. For layer 0 the leaves go to the output
    // values, slot 0, slot 2, slot 3 and so on, leaving slot 1 out; for other layers leaf and slot
    // numbers agree.
    LeafOutputs& pool = *context.workspace->m_LeafOutputs;
    // Leaf 0 of layer 0 counts too although it takes no slot, because its weight still needs an
    // entry. Once the pool is full, further leaves are dropped.
    if (context.poolCount >= pool.m_Count)
        return nullptr;
    if (context.outputValues != nullptr && context.poolCount == 0)
        return context.outputValues;
    // Layer 0's second leaf takes the first slot, where the next layer's first leaf finds it still in the cache.
    if (context.outputValues != nullptr && context.poolCount == 1)
        return pool.m_Values[0];
    return pool.m_Values[context.poolCount];
}

// When the list is full the entry is dropped without notice. The signed count is tested for being
// negative before it is compared as unsigned, where it would look huge.
void AppendClipInfo(LayerContext& context, const EvaluatedClipInfo& info)
{
    ControllerWorkspace& workspace = *context.workspace;
    if (workspace.m_EvaluatedClipCount >= 0 &&
        UInt32(workspace.m_EvaluatedClipCount) < workspace.m_EvaluatedClipCapacity)
        workspace.m_EvaluatedClips[workspace.m_EvaluatedClipCount++] = info;
}

}  // namespace

namespace {

// The usual shape of ClipValuesIntoArray, every array as long as the target: no bounds in the loop, and the
// flags of a value without a curve known ahead (a layer flag or-ed with false stays as it is).
template <bool kUnboundIsWritten, class T, class Read>
void ClipValuesIntoLayer(const T* source, const SInt16* indices, T* target, bool* mask, bool* layer, size_t count,
                         Read& read)
{
    // The caller has made sure that the source, the index array and both masks hold at least count
    // items.
    for (size_t j = 0; j < count; ++j) {
        const SInt32 c = indices[j];
        // A negative index means that the clip has no curve for this value.
        if (c < 0) {
            target[j] = source[j];
            mask[j] = kUnboundIsWritten;
            // With false there is nothing to do: the layer flag may have been set by an earlier
            // leaf and must not be cleared by this one.
            if (kUnboundIsWritten)
                layer[j] = true;
        } else {
            // Chosen at compile time: a reader with a Store member, such as RotationCurves, writes
            // into the slot itself, while the lambdas return a value that is assigned.
            if constexpr (requires { read.Store(target[j], c); })
                read.Store(target[j], c);
            else
                target[j] = read(c);
            mask[j] = true;
            layer[j] = true;
        }
    }
}

// One typed array of the target from the sampled values: each value from its curve (read is given the curve
// number) or, without one, from the source. The arrays' items are reached through plain pointers taken once. With
// a layer array, the leaf flags are or-ed into it as OrValueArrayMask would (over the shorter of the two).
template <class T, class Read>
void ClipValuesIntoArray(const BlobArray<T>& sourceArray, const SInt16* indices, BlobArray<T>& targetArray,
                         BlobArray<bool>& maskArray, BlobArray<bool>* layerArray, bool unboundIsWritten, Read read)
{
    T* const target = targetArray.data();
    const size_t count = targetArray.size();
    const T* const source = sourceArray.data();
    const size_t sourceCount = sourceArray.size();
    bool* const mask = maskArray.data();
    const size_t maskCount = maskArray.size();
    bool* const layer = layerArray != nullptr ? layerArray->data() : nullptr;
    const size_t layerCount = layerArray != nullptr ? layerArray->size() : 0;
    // Only flags present in both masks can be or-ed.
    const size_t orCount = layerCount < maskCount ? layerCount : maskCount;
    // An empty target alone is not enough to leave: flags may still have to be or-ed into the
    // layer.
    if (count == 0 && orCount == 0)
        return;  // a type the bound values hold none of
    // The number of layer flags already handled by the fast path; the last loop carries on from
    // there.
    size_t ored = 0;
    if (indices != nullptr && sourceCount >= count && maskCount >= count) {
        // The usual shape, every array as long as the target: no bounds in the loop.
        if (layer != nullptr && orCount >= count) {
            if (unboundIsWritten)
                ClipValuesIntoLayer<true>(source, indices, target, mask, layer, count, read);
            else
                ClipValuesIntoLayer<false>(source, indices, target, mask, layer, count, read);
            ored = count;
        } else {
            for (size_t j = 0; j < count; ++j) {
                const SInt32 c = indices[j];
                if (c < 0) {
                    target[j] = source[j];
                    mask[j] = unboundIsWritten;
                } else {
                    target[j] = read(c);
                    mask[j] = true;
                }
            }
        }
    } else {
        // The general path, for a missing index array or for arrays of unequal length. Each access
        // has its own bounds check, and a value without a curve that lies past the source keeps
        // what the target held.
        for (size_t j = 0; j < count; ++j) {
            const SInt32 c = CurveOf(indices, j);
            if (c < 0) {
                if (j < sourceCount)
                    target[j] = source[j];
                if (j < maskCount)
                    mask[j] = unboundIsWritten;
                continue;
            }
            target[j] = read(c);
            if (j < maskCount)
                mask[j] = true;
        }
    }
    // Does the or-ing that is left. With 3 values and 5 flags in both masks, the fast path has
    // done flags 0 to 2 and this loop does 3 and 4; after the other paths it starts at 0.
    for (size_t j = ored; layer != nullptr && j < orCount; ++j)
        layer[j] = layer[j] || mask[j];
}

// A rotation's four curves, or the identity where they run past the sampled values; Store puts them straight
// into a slot (one unaligned load and one store, the same bits).
struct RotationCurves {
    const float* values;
    UInt32 count;

    // A rotation needs its four curves together: with 8 sampled values curve 4 fits, and curve 5
    // would end at 9 and does not. The sum is taken in 64 bits, so a large curve number cannot
    // wrap.
    bool Fit(SInt32 curve) const { return UInt64(UInt32(curve)) + 4 <= count; }
    float4 operator()(SInt32 curve) const
    {
        if (!Fit(curve))
            return float4{0, 0, 0, 1};
        const UInt32 k = UInt32(curve);
        return float4{values[k], values[k + 1], values[k + 2], values[k + 3]};
    }
    void Store(float4& slot, SInt32 curve) const
    {
#if VEXIL_SIMD_SSE2
        // The load accepts any address because a rotation may start at any curve, but the store is
        // the aligned kind, so the slot must lie on a 16-byte boundary.
        if (Fit(curve))
            _mm_store_ps(&slot.x, _mm_loadu_ps(values + UInt32(curve)));
        else
            slot = float4{0, 0, 0, 1};
#else
        slot = (*this)(curve);
#endif
    }
};

}  // namespace

// Fills the target and the leaf mask from one clip's sampled curves, type by type. With
// unboundIsWritten, values taken from the source are flagged as written too. With a count of 0,
// values may be null: bound values then read as 0, or the identity for rotations, and are still
// flagged. The bools of the target are not touched.
void ClipValuesToValueArray(const ValueArray& source, const float* values, UInt32 count, const AnimationSetClip& record,
                            SInt32 intTableStride, ValueArray& target, ValueArrayMask& leafMask, bool unboundIsWritten,
                            ValueArrayMask* layerMask)
{
    // Picks the layer's flag array of one type, or null when no layer mask was given, which turns
    // the or-ing off.
    const auto layerArray = [&](BlobArray<bool> ValueArrayMask::*field) {
        return layerMask != nullptr ? &(layerMask->*field) : nullptr;
    };
    // A position takes three consecutive curves, and its fourth component is fixed at 0.
    ClipValuesIntoArray(source.m_PositionValues, record.m_PositionIndices, target.m_PositionValues,
                        leafMask.m_PositionValues, layerArray(&ValueArrayMask::m_PositionValues), unboundIsWritten,
                        [&](SInt32 c) {
                            const UInt32 k = UInt32(c);
                            return float4{ReadCurve(values, count, k), ReadCurve(values, count, k + 1),
                                          ReadCurve(values, count, k + 2), 0};
                        });
    ClipValuesIntoArray(source.m_QuaternionValues, record.m_RotationIndices, target.m_QuaternionValues,
                        leafMask.m_QuaternionValues, layerArray(&ValueArrayMask::m_QuaternionValues), unboundIsWritten,
                        RotationCurves{values, count});
    // As for positions, but with 1 as the fourth component.
    ClipValuesIntoArray(source.m_ScaleValues, record.m_ScaleIndices, target.m_ScaleValues, leafMask.m_ScaleValues,
                        layerArray(&ValueArrayMask::m_ScaleValues), unboundIsWritten, [&](SInt32 c) {
                            const UInt32 k = UInt32(c);
                            return float4{ReadCurve(values, count, k), ReadCurve(values, count, k + 1),
                                          ReadCurve(values, count, k + 2), 1};
                        });
    ClipValuesIntoArray(source.m_FloatValues, record.m_FloatIndices, target.m_FloatValues, leafMask.m_FloatValues,
                        layerArray(&ValueArrayMask::m_FloatValues), unboundIsWritten,
                        [&](SInt32 c) { return ReadCurve(values, count, UInt32(c)); });
    ClipValuesIntoArray(source.m_IntValues, record.m_IntIndices, target.m_IntValues, leafMask.m_IntValues,
                        layerArray(&ValueArrayMask::m_IntValues), unboundIsWritten, [&](SInt32 c) {
                            // The curve holds a number that selects an entry of the record's int
                            // table, so it is looked up rather than converted. The bound is
                            // checked here because values is indexed directly.
                            return UInt32(c) < count ? ReadIntTable(record, intTableStride, values[c]) : 0;
                        });
}

// Collects the values of a leaf at the start and at the stop of its clip, for additive layers and
// loop blending. It reads the flags that ClipValuesToValueArray has just written, so it must run
// after it for the same leaf. Values without a curve or a flag are left as they are in both
// arrays, and ints get neither a start nor a stop.
void ClipStartStopValues(const ClipMuscleConstant& clip, const AnimationSetClip& record, const ValueArrayMask& leafMask,
                         ValueArray& start, ValueArray& stop)
{
    const BlobArray<ValueDelta>& deltas = clip.m_ValueArrayDelta;
    // Reads one end of a curve's delta; a curve past the deltas gives the neutral value passed in
    // by the caller.
    const auto delta = [&](UInt32 curve, bool first, float missing) {
        return curve < deltas.size() ? (first ? deltas[curve].m_Start : deltas[curve].m_Stop) : missing;
    };
    const auto flagged = [](const BlobArray<bool>& mask, size_t j) { return j < mask.size() && mask[j]; };
    for (size_t j = 0; j < start.m_PositionValues.size() && j < stop.m_PositionValues.size(); ++j) {
        const SInt32 c = CurveOf(record.m_PositionIndices, j);
        if (c < 0 || !flagged(leafMask.m_PositionValues, j))
            continue;
        const UInt32 k = UInt32(c);
        start.m_PositionValues[j] = {delta(k, true, 0), delta(k + 1, true, 0), delta(k + 2, true, 0), 0};
        stop.m_PositionValues[j] = {delta(k, false, 0), delta(k + 1, false, 0), delta(k + 2, false, 0), 0};
    }
    for (size_t j = 0; j < start.m_QuaternionValues.size() && j < stop.m_QuaternionValues.size(); ++j) {
        const SInt32 c = CurveOf(record.m_RotationIndices, j);
        if (c < 0 || !flagged(leafMask.m_QuaternionValues, j))
            continue;
        const UInt32 k = UInt32(c);
        // As in sampling, a rotation is read whole or replaced by the identity, so it is not put
        // together from real and substitute components.
        const bool fits = UInt64(k) + 4 <= deltas.size();
        start.m_QuaternionValues[j] =
            fits ? float4{delta(k, true, 0), delta(k + 1, true, 0), delta(k + 2, true, 0), delta(k + 3, true, 1)}
                 : float4{0, 0, 0, 1};
        stop.m_QuaternionValues[j] =
            fits ? float4{delta(k, false, 0), delta(k + 1, false, 0), delta(k + 2, false, 0), delta(k + 3, false, 1)}
                 : float4{0, 0, 0, 1};
    }
    for (size_t j = 0; j < start.m_ScaleValues.size() && j < stop.m_ScaleValues.size(); ++j) {
        const SInt32 c = CurveOf(record.m_ScaleIndices, j);
        if (c < 0 || !flagged(leafMask.m_ScaleValues, j))
            continue;
        const UInt32 k = UInt32(c);
        // For scales the neutral value is 1: with 5 deltas and a scale at curve 3, x and y come
        // from the deltas and z is 1.
        start.m_ScaleValues[j] = {delta(k, true, 1), delta(k + 1, true, 1), delta(k + 2, true, 1), 1};
        stop.m_ScaleValues[j] = {delta(k, false, 1), delta(k + 1, false, 1), delta(k + 2, false, 1), 1};
    }
    for (size_t j = 0; j < start.m_FloatValues.size() && j < stop.m_FloatValues.size(); ++j) {
        const SInt32 c = CurveOf(record.m_FloatIndices, j);
        if (c < 0 || !flagged(leafMask.m_FloatValues, j))
            continue;
        start.m_FloatValues[j] = delta(UInt32(c), true, 0);
        stop.m_FloatValues[j] = delta(UInt32(c), false, 0);
    }
}

// Adds stored values to the pool as if they were a sampled clip. Without a free slot or stored
// values nothing is added, and the weight is not handed to another leaf.
void AddBlendingStateAsLeaf(LayerContext& context, const BlendingState& stored, float weight)
{
    ValueArray* slot = NextSlot(context);
    const ValueArray* values = stored.m_DynamicValuesBlending.Get();
    if (slot == nullptr || values == nullptr)
        return;
    ValueArrayCopy(*values, *slot);
    // The layer mask gains the stored flags; without a stored mask it stays as the other leaves
    // made it.
    if (const ValueArrayMask* mask = stored.m_DynamicValuesBlendingMask.Get())
        OrValueArrayMask(*context.workspace->m_LayerMask, *mask);
    // Called while poolCount is still the number of this leaf; the line after it stores the weight
    // and moves the count on.
    AddBlendingStateMotionAsLeaf(context, stored);
    context.workspace->m_LeafOutputs->m_Weights[context.poolCount++] = weight;
}

// Adds one leaf to the pool for each usable clip of a state in the layer's motion set. For each
// clip the order is fixed: find the time, sample, convert to typed values, fetch the start and
// stop values, correct the slot, and only then count the leaf. The weights in the pool are the
// clip's weight times stateWeight.
void EvaluateStateLeaves(LayerContext& context, const StateOutput& state, float stateWeight)
{
    const EvaluationBindings& bindings = *context.bindings;
    const AnimationSet& set = *bindings.m_AnimationSet;
    ControllerWorkspace& workspace = *context.workspace;
    const LayerConstant* layer = GetLayer(context);
    const StateMachineMemory* machine = layer != nullptr ? LayerMachineMemory(context, *layer) : nullptr;
    const StateMachineOutput* machineOutput =
        layer != nullptr && layer->m_StateMachineIndex < workspace.m_StateMachineCount
            ? workspace.m_StateMachineOutput[layer->m_StateMachineIndex]
            : nullptr;
    if (layer == nullptr || machine == nullptr || machineOutput == nullptr)
        return;
    const UInt32 motionSet = layer->m_StateMachineMotionSetIndex;
    // A motion set the output does not have is treated like a state without leaves.
    const MotionSetLeaves* leaves =
        motionSet < machineOutput->m_MotionSetCount ? &state.m_MotionSetLeaves[motionSet] : nullptr;
    const UInt32 leafCount = leaves != nullptr ? leaves->m_Count : 0;
    const bool writeDefaults = state.m_WriteDefaultValues;
    const ValueArray* previous = context.memory->m_BlendingStateArray[context.layerIndex].m_DynamicValuesBlending.Get();
    // Where a value without a curve comes from: the defaults, or the layer's own last result for a
    // state that does not write defaults. In the second case these values are also flagged as
    // written, so that they hold through the blend.
    const ValueArray* source = writeDefaults ? bindings.m_DefaultValues : previous;
    ClipOutput* clipOutput = context.clipMemory->m_ClipOutput;

    for (UInt32 k = 0; k < leafCount; ++k) {
        const SInt32 clipIndex = leaves->m_ClipIndex[k];
        // A clip missing from the set or from its memory takes no slot, and the weights of the
        // others are not scaled up to make good for it.
        if (clipIndex < 0 || UInt32(clipIndex) >= set.m_ClipCount ||
            UInt32(clipIndex) >= context.clipMemory->m_ClipCount)
            continue;
        const AnimationSetClip& record = set.m_ClipConstant[clipIndex];
        const ClipMuscleConstant* constant = record.m_Clip;
        const Clip* clip = constant != nullptr ? constant->m_Clip.Get() : nullptr;
        ClipMemory* memory = context.clipMemory->m_ClipMemory[clipIndex];
        ValueArray* slot = NextSlot(context);
        if (constant == nullptr || slot == nullptr)
            continue;

        const float timeScale = leaves->m_TimeScale[k];
        const bool reverse = timeScale < 0;
        // The clip's own offset and the leaf's add up: 0.25 and 0.5 start the clip at 0.75 of a
        // cycle.
        const float cycleOffset = constant->m_CycleOffset + leaves->m_CycleOffset[k];
        float u = 0, cycle = 0;
        float clipTime = ComputeClipTime(constant->m_LoopTime, reverse, state.m_Time, constant->m_StartTime,
                                         constant->m_StopTime, cycleOffset, u, cycle);
        LeafTimeInput time;
        time.m_CurrentTime = state.m_Time;
        time.m_PreviousTime = state.m_PreviousTime;
        time.m_TimeScale = timeScale;
        time.m_Mirror = leaves->m_Mirror != nullptr && leaves->m_Mirror[k];
        time.m_CycleOffset = leaves->m_CycleOffset[k];
        if (memory != nullptr)
            EvaluateLeafMotionBeforeSampling(context, *constant, *memory, time);
        // Stays 0 when there is no clip, memory or output to sample with, which also keeps old
        // curve values in the output buffer from being read.
        UInt32 sampled = 0;
        if (clip != nullptr && memory != nullptr && clipOutput != nullptr) {
            EvaluateClip(*clip, clipTime, *memory, *clipOutput);
            sampled = clipOutput->count;
        }
        // One mask shared by the leaves: the conversion writes it anew for each clip, and the
        // steps below depend on the flags of this clip.
        ValueArrayMask& leafMask = *workspace.m_LeafMask;
        // Without a source (no defaults bound) the slot keeps what it held for the unbound values.
        ClipValuesToValueArray(source != nullptr ? *source : *slot,
                               clipOutput != nullptr ? clipOutput->values : nullptr, sampled, record,
                               set.m_IntTableStride, *slot, leafMask, !writeDefaults, workspace.m_LayerMask);
        const bool loopBlend = constant->m_LoopTime && constant->m_LoopBlend;
        // Both corrections below read these two arrays, so they are filled if either one applies.
        if (context.additive || loopBlend)
            ClipStartStopValues(*constant, record, leafMask, *workspace.m_StartValues, *workspace.m_StopValues);
        if (memory != nullptr)
            EvaluateLeafMotionAfterSampling(context, *constant, *memory, time,
                                            clipOutput != nullptr ? clipOutput->values : nullptr, sampled, *slot,
                                            leafMask, context.additive || loopBlend);
        // An additive leaf holds its distance from the clip's first pose: a value of 5 in a clip
        // that starts at 3 becomes 2.
        if (context.additive)
            ValueArraySubtract(*workspace.m_StartValues, *slot, leafMask);
        // Adds the start less the stop, scaled by u. For a value going from 1 to 3, nothing is
        // added at u = 0 and -2 at u = 1, so the end comes out as 1 again.
        if (loopBlend)  // the end of the loop meets its start
            ValueArrayAddDifference(*workspace.m_StartValues, *workspace.m_StopValues, *slot, leafMask, u);

        // A clip at 0.5 in a state at 0.4 enters the blend with 0.2.
        const float weight = leaves->m_Weight[k] * stateWeight;
        workspace.m_LeafOutputs->m_Weights[context.poolCount++] = weight;

        EvaluatedClipInfo info;
        info.m_ClipID = record.m_ClipIndex;
        info.m_LayerIndex = SInt32(context.layerIndex);
        info.m_Weight = weight;
        // Only there to take the result the function insists on; the u used for the loop blend
        // above is not changed by it.
        float previousU = 0;
        info.m_PreviousTime =
            ComputeClipTime(constant->m_LoopTime, reverse, state.m_PreviousTime, constant->m_StartTime,
                            constant->m_StopTime, cycleOffset, previousU, cycle);
        // A stop time of 0 leaves no range to wrap round in, so a small negative time is used;
        // otherwise the previous time is worked out as if the clip looped.
        if ((state.m_MessageMask & kOnStateEnter) != 0 && !constant->m_LoopTime && clipTime == 0) {
            // Entering at the clip's start: the window reaches back before it, so an event at 0 fires.
            info.m_PreviousTime = constant->m_StopTime == 0
                                      ? -0.02f
                                      : ComputeClipTime(true, reverse, state.m_PreviousTime, constant->m_StartTime,
                                                        constant->m_StopTime, cycleOffset, previousU, cycle);
        }
        if ((state.m_MessageMask & kOnStateExit) != 0 && constant->m_LoopTime) {
            // The clip time at the moment the transition ends, its start time plus its duration,
            // worked out on the looping clip.
            const float exit =
                ComputeClipTime(true, reverse, machine->m_TransitionStartTime + machine->m_TransitionDuration,
                                constant->m_StartTime, constant->m_StopTime, cycleOffset, previousU, cycle);
            // Changes only the reported times; the slot keeps the values sampled at the earlier
            // clipTime. The previous time is pulled back as well if it lies later, so that the
            // reported window does not run backwards.
            if (exit <= constant->m_StopTime) {
                clipTime = exit;
                if (exit < info.m_PreviousTime)
                    info.m_PreviousTime = exit;
            }
        }
        info.m_Time = clipTime;
        info.m_TimeScale = timeScale;
        info.m_StateFullPathID = state.m_FullPathID;
        info.m_FirstEvaluation = context.memory->m_FirstEval == 1;
        AppendClipInfo(context, info);
    }
    // A state without leaves that keeps what the layer had: the layer's last result joins as one leaf.
    if (!writeDefaults && leafCount == 0 && stateWeight > 0)
        AddBlendingStateAsLeaf(context, context.memory->m_BlendingStateArray[context.layerIndex], stateWeight);
}

// Evaluates one layer and returns how many leaves it had, 0 also when a part it needs is absent.
// The values are left in context.layerValues. When directWrite comes back true they already lie in
// the output values, and the caller must not mix them again.
UInt32 EvaluateLayer(LayerContext& context, bool& directWrite)
{
    // Set before the first return, so that a layer that gives up early is not taken as written.
    directWrite = false;
    const EvaluationBindings& bindings = *context.bindings;
    ControllerWorkspace& workspace = *context.workspace;
    ControllerMemory& memory = *context.memory;
    const LayerConstant* layer = GetLayer(context);
    if (layer == nullptr || layer->m_StateMachineIndex >= workspace.m_StateMachineCount ||
        context.layerIndex >= memory.m_LayerCount)
        return 0;
    const StateMachineOutput* output = workspace.m_StateMachineOutput[layer->m_StateMachineIndex];
    const StateMachineMemory* machine = LayerMachineMemory(context, *layer);
    ValueArray* result = workspace.m_LayerResult.m_DynamicValuesBlending.Get();
    if (output == nullptr || machine == nullptr || result == nullptr || workspace.m_LeafOutputs == nullptr)
        return 0;
    BlendingState& blending = memory.m_BlendingStateArray[context.layerIndex];
    BlendingState& interrupted = memory.m_InteruptedTransitionsBlendingStateArray[context.layerIndex];
    // The leaves only ever add flags to this mask, so flags of the previous layer would otherwise
    // leak into this one.
    SetValueArrayMask(*workspace.m_LayerMask, false);
    context.poolCount = 0;

    // Freezes the layer's last result as the place the new transition starts from. It has to
    // happen before the end of this method, where the stored result is replaced.
    if (output->m_InterruptionStarted) {
        if (blending.m_DynamicValuesBlending.Get() != nullptr && interrupted.m_DynamicValuesBlending.Get() != nullptr)
            ValueArrayCopy(*blending.m_DynamicValuesBlending, *interrupted.m_DynamicValuesBlending);
        // The mask copy takes its destination first, the opposite of ValueArrayCopy above.
        if (blending.m_DynamicValuesBlendingMask.Get() != nullptr &&
            interrupted.m_DynamicValuesBlendingMask.Get() != nullptr)
            CopyValueArrayMask(*interrupted.m_DynamicValuesBlendingMask, *blending.m_DynamicValuesBlendingMask);
        CaptureInterruptedMotion(context, blending, interrupted);
    }
    const UInt32 motionSet = layer->m_StateMachineMotionSetIndex;
    const auto hasLeaves = [&](const StateOutput& state) {
        return motionSet < output->m_MotionSetCount && state.m_MotionSetLeaves[motionSet].m_Count != 0;
    };
    const float blend = output->m_BlendFactor;
    // The frozen values stand in for the current state: at a blend factor of 0.3 they weigh 0.7
    // and the next state 0.3.
    if (machine->m_InInterruptedTransition) {
        AddBlendingStateAsLeaf(context, interrupted, 1.0f - blend);
    } else {
        // A next state that writes defaults but has no leaves adds nothing to the pool. At a blend
        // factor of 0.4 the current state would be left at 0.6 and be pulled towards the defaults;
        // at 1 it keeps its full values.
        const bool nextEmptyDefaults = output->m_NextState.m_WriteDefaultValues && !hasLeaves(output->m_NextState);
        EvaluateStateLeaves(context, output->m_CurrentState, nextEmptyDefaults ? 1.0f : 1.0f - blend);
    }
    // The next side only while a transition runs or completes this evaluation.
    if (machine->m_InTransition || blend > 0) {
        // The same rule the other way round. It does not apply to an interrupted transition, where
        // the frozen values have already joined with their own weight.
        const bool currentEmptyDefaults = output->m_CurrentState.m_WriteDefaultValues &&
                                          !hasLeaves(output->m_CurrentState) && !machine->m_InInterruptedTransition;
        EvaluateStateLeaves(context, output->m_NextState, currentEmptyDefaults ? 1.0f : blend);
    }

    const UInt32 n = context.poolCount;
    LeafOutputs& pool = *workspace.m_LeafOutputs;
    const ValueArray* defaults = bindings.m_DefaultValues;
    const ValueArrayMask& layerMask = *workspace.m_LayerMask;
    const bool firstInOutput = context.outputValues != nullptr;
    // The workspace result is what the caller reads unless a branch below finds the values
    // elsewhere.
    const ValueArray* layerValues = result;
    if (n == 0) {
        // With no leaves the result still gets the defaults for the flagged values, if there are
        // defaults.
        if (defaults != nullptr)
            ValueArrayCopyByMask(*defaults, *result, layerMask);
    } else if (n == 1 && std::fabs(pool.m_Weights[0] - 1.0f) <= 1e-6f) {
        // The one leaf is the result: it is read where it lies.
        if (firstInOutput)
            directWrite = true;
        else
            layerValues = pool.m_Values[0];
    } else {
        // Layer 0's first leaf lies in the output values: the blend reads it there. An override layer 0 mixes at
        // weight 1 onto nothing, a copy of its result: the blend writes it there (each value is read before it
        // is written), and nothing is left to mix.
        // Its second lies in the first slot (see NextSlot): the pool's pointers are put in leaf order meanwhile.
        ValueArray* first = pool.m_Values[0];
        // Saved for the restore below, because the entry for leaf 1 is about to be overwritten.
        ValueArray* second = n > 1 ? pool.m_Values[1] : nullptr;
        if (firstInOutput) {
            // For layer 0, leaf 0 lies in the output and leaf 1 in the first slot, so entries 0
            // and 1 are redirected; from leaf 2 on the order is right already.
            pool.m_Values[0] = context.outputValues;
            if (n > 1)
                pool.m_Values[1] = first;
        }
        // An additive layer 0 is still to be added to its base, so its blend goes to the workspace
        // result. It also gets no defaults: its leaves are differences, and filling up a missing
        // weight with absolute values would shift them.
        directWrite = firstInOutput && !context.additive;
        ValueArrayBlend(context.additive ? nullptr : defaults, directWrite ? *context.outputValues : *result,
                        pool.m_Values, pool.m_Weights, n, layerMask);
        // Without the restore, the pool's first entry would go on pointing at the output values,
        // and the next layer's first leaf would be written over the finished output.
        pool.m_Values[0] = first;
        if (n > 1)
            pool.m_Values[1] = second;
    }
    if (directWrite)
        layerValues = context.outputValues;
    context.layerValues = layerValues;
    // The result is kept for what reads it at the next evaluation: a state that keeps the layer's values, or an
    // interruption, which starts only while a transition runs (the state machine ran before this).
    const StateMachineWorkspace* machineWorkspace = workspace.m_StateMachineWorkspace != nullptr
                                                        ? workspace.m_StateMachineWorkspace[layer->m_StateMachineIndex]
                                                        : nullptr;
    // Without a machine workspace there is nothing to say whether the values will be needed, so
    // they are kept.
    const bool keep = machineWorkspace == nullptr || machineWorkspace->m_KeepsLayerValues || machine->m_InTransition;
    // Values that no leaf flagged are stored as their defaults, which makes the stored array
    // complete. Without defaults they keep what was stored before.
    if (ValueArray* kept = blending.m_DynamicValuesBlending.Get(); kept != nullptr && keep) {
        if (defaults != nullptr)
            ValueArraySelectByMask(*layerValues, *defaults, *kept, layerMask);
        else
            ValueArrayCopyByMask(*layerValues, *kept, layerMask);
    }
    // The stored values count as written throughout, so a leaf made from them later flags the
    // whole layer. This is set even when the values were not stored this time.
    if (ValueArrayMask* keptMask = blending.m_DynamicValuesBlendingMask.Get())
        SetValueArrayMask(*keptMask, true);
    BlendLayerMotion(context, n, blending);
    return n;
}

// Evaluates the layers in order and writes the final values and motion to the output. Layer 0
// forms the base and later layers are mixed over it, so the order of the array matters. When a
// required part is null, the call returns before it changes anything.
void EvaluateLayers(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& clipMemory)
{
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* controllerWorkspace = workspace.m_ControllerWorkspace;
    ValueArray* out = output.m_DynamicValuesOutput;
    if (bindings.m_Controller == nullptr || bindings.m_AnimationSet == nullptr || controllerMemory == nullptr ||
        controllerWorkspace == nullptr || out == nullptr || controllerWorkspace->m_LayerMask == nullptr ||
        controllerWorkspace->m_UntouchedMask == nullptr || controllerWorkspace->m_LeafMask == nullptr)
        return;
    const ControllerConstant& controller = *bindings.m_Controller;
    const AnimationSet& set = *bindings.m_AnimationSet;
    // A true flag means that no layer has written the value yet in this call. It makes the first
    // mix start from the defaults, and at the end it marks what still has to be filled in.
    ValueArrayMask& untouched = *controllerWorkspace->m_UntouchedMask;
    SetValueArrayMask(untouched, true);
    // Starts the list afresh, so it holds only the clips of this call; the layers append to it.
    controllerWorkspace->m_EvaluatedClipCount = 0;
    BeginLayerMotion(bindings, output);
    const float* layerWeights = controllerMemory->m_LayerWeights.Get();

    // Runs to the shorter of the two layer counts, because the index is used in the constant and
    // in the memory. Without state machines no layer runs, and the values come from the final fill
    // with defaults.
    for (UInt32 i = 0; controllerMemory->m_StateMachineCount != 0 && i < controllerMemory->m_LayerCount &&
                       i < controller.m_LayerArray.m_Count;
         ++i) {
        const LayerConstant* layer = controller.m_LayerArray[i].Get();
        if (layer == nullptr || layer->m_StateMachineIndex >= controllerMemory->m_StateMachineCount)
            continue;
        const StateMachineMemory* machine = controllerMemory->m_StateMachineMemory[layer->m_StateMachineIndex].Get();
        float weight = 1;
        // Layer 0 has a weight of 1 whatever the stored weights say. For other layers the two
        // factors multiply, 0.5 and 0.8 giving 0.4, and a missing auto weight counts as 0.
        if (i != 0) {
            const float* autoWeights = machine != nullptr ? machine->m_MotionSetAutoWeightArray.Get() : nullptr;
            const float autoWeight =
                autoWeights != nullptr && layer->m_StateMachineMotionSetIndex < machine->m_MotionSetCount
                    ? autoWeights[layer->m_StateMachineMotionSetIndex]
                    : 0.0f;
            // The weight scales only the mix. A layer at 0 is still evaluated, so its clips are
            // reported and its stored values stay current.
            weight = layerWeights[i] * autoWeight;
        }
        LayerContext context;
        context.bindings = &bindings;
        context.memory = controllerMemory;
        context.workspace = controllerWorkspace;
        context.clipMemory = &clipMemory;
        context.layerIndex = i;
        context.additive = layer->m_LayerBlendingMode == 1;
        // Only layer 0 may use the output as a leaf slot; a later layer would overwrite what the
        // layers before it have mixed there.
        context.outputValues = i == 0 ? out : nullptr;
        context.input = &input;
        context.humanReference = workspace.m_HumanPoseWs;
        context.avatar = &workspace;
        bool directWrite = false;
        const UInt32 leaves = EvaluateLayer(context, directWrite);

        ValueArrayMask& layerMask = *controllerWorkspace->m_LayerMask;
        // Takes away the values that the set does not allow this layer. It comes after
        // EvaluateLayer, so the values stored for the next evaluation are not cut by it.
        if (set.m_LayerMasks != nullptr && i < set.m_LayerCount && set.m_LayerMasks[i] != nullptr)
            AndValueArrayMask(layerMask, *set.m_LayerMasks[i]);
        if (directWrite) {
            // The values are in place already, so only the flags need work: a layer mask of {true,
            // false} makes untouched {false, true}. Overwriting loses nothing, since only layer 0
            // writes directly and no layer has cleared a flag before it.
            CopyValueArrayMask(untouched, layerMask);
            InvertValueArrayMask(untouched);
        } else if (bindings.m_DefaultValues != nullptr) {
            // Falls back to the workspace result if the layer left no values. The mix clears the
            // untouched flags of what it writes, so the next layer builds on this output.
            ValueArrayLayerMix(*bindings.m_DefaultValues,
                               context.layerValues != nullptr
                                   ? *context.layerValues
                                   : *controllerWorkspace->m_LayerResult.m_DynamicValuesBlending,
                               layerMask, context.additive, *out, untouched, weight);
        }
        MixLayerMotionAndPose(bindings, *layer, i, leaves, weight, *controllerWorkspace, output);
    }
    // Fills in what no layer wrote. It also replaces what a direct write left in the output
    // outside its mask, so it has to follow the loop.
    if (bindings.m_DefaultValues != nullptr)
        ValueArrayCopyByMask(*bindings.m_DefaultValues, *out, untouched);
    // Parameters driven by a clip curve take the evaluated value.
    ValueArray* parameters = controllerMemory->m_Values.Get();
    // The map is read with one entry per parameter, so it is used only if its length matches the
    // controller's values. Coming after the fill with defaults, the copy gives a mapped parameter
    // its default when no layer wrote the bound value.
    if (bindings.m_BoundValues != nullptr && controller.m_Values.Get() != nullptr && parameters != nullptr &&
        set.m_ValueToBoundValue != nullptr && set.m_ValueCount == controller.m_Values->m_ValueArray.m_Count)
        ValueArrayCopyByDestinationMap(*bindings.m_BoundValues, *out, *controller.m_Values, *parameters,
                                       set.m_ValueToBoundValue);
    FinishLayerMotion(bindings, input, output, memory, workspace);
}

}  // namespace kinetra
