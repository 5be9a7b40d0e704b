#pragma once
// Layer evaluation: after the state machines ran, each layer's active states become one result and the layers
// mix, in index order, into the output values. A state's weighted leaves are sampled (clip time, curves, the
// curves mapped onto the bound values, the additive reference and the loop blend) into a pool of leaf results;
// an interrupted transition's stored mixture joins as one leaf; the pool is blended into the layer's result,
// kept as its blending state, and mixed over the lower layers as an override or additive layer under the layer's
// mask. Values no layer wrote take their defaults, and parameters driven by a curve take the evaluated value.
// With motion evaluated (LayerMotion.h) each leaf also gives its root motion and, for a human, its human pose,
// blended and mixed beside the values. Nothing here allocates.
#include "Runtime/Kinetra/ControllerMemory.h"

namespace kinetra {

void EvaluateLayers(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& clipMemory);

// The parts of one layer's work, for the layer pass and the tests.
struct LayerContext {
    const EvaluationBindings* bindings = nullptr;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
    AnimationSetMemory* clipMemory = nullptr;
    UInt32 layerIndex = 0;
    bool additive = false;
    ValueArray* outputValues = nullptr;  // layer 0 only: its first leaf is sampled straight into them
    UInt32 poolCount = 0;
    const AvatarInput* input = nullptr;       // the target and velocity settings of the motion (null: none)
    HumanPose* humanReference = nullptr;      // an additive human layer's start pose is made here
    AvatarWorkspace* avatar = nullptr;        // its root-motion poses take a root-motion bone's chain (null: none)
    const ValueArray* layerValues = nullptr;  // set by EvaluateLayer: where the layer's result lies
};

// Returns the number of leaves the layer blended; directWrite is set when its one full-weight leaf was sampled
// into the output values, or an override layer 0's blend was written there (nothing left to mix).
UInt32 EvaluateLayer(LayerContext& context, bool& directWrite);
// One state's leaves of the layer added to the pool with the state's weight.
void EvaluateStateLeaves(LayerContext& context, const StateOutput& state, float stateWeight);
// The stored blending state joins the pool as one leaf.
void AddBlendingStateAsLeaf(LayerContext& context, const BlendingState& stored, float weight);

// Sampled curves (count floats) onto the bound values of one clip record. A curve number outside the sampled
// values reads 0 (a rotation that does not fit reads the identity); an int is the int table's entry at the
// value times the stride, 0 outside the table. Values without a curve take the source's and get
// unboundIsWritten in the leaf mask; bools are not written. A layer mask, when given, gains the leaf mask's
// flags (OrValueArrayMask in the same pass).
void ClipValuesToValueArray(const ValueArray& source, const float* values, UInt32 count, const AnimationSetClip& record,
                            SInt32 intTableStride, ValueArray& target, ValueArrayMask& leafMask, bool unboundIsWritten,
                            ValueArrayMask* layerMask = nullptr);
// The start and stop values of the curves the leaf mask has.
void ClipStartStopValues(const ClipMuscleConstant& clip, const AnimationSetClip& record, const ValueArrayMask& leafMask,
                         ValueArray& start, ValueArray& stop);

}  // namespace kinetra
