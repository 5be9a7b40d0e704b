#pragma once
// Root motion and human poses through the layer pass: each clip leaf's motion (generic motion or root curves, or a
// human leaf's pose relative to its motion) beside its values, the leaves' motions and poses blended into the
// layer's result, the layers mixed under their body masks, the frame's motion turned back into velocities with the
// feet pivot of a human, and the accumulation of the frame's motion into the avatar transform. Nothing here
// allocates: the motions and poses are made when the animator binds.
#include "Runtime/Kinetra/LayerEvaluation.h"
#include "Runtime/Kinetra/RootMotion.h"

namespace kinetra {

// A human avatar with a skeleton: leaves give human poses and the avatar takes no generic root-motion path.
bool IsHumanoidEvaluation(const EvaluationBindings& bindings);
// Root motion is evaluated: a human, a root-motion bone, or an animation set with motion or root curves.
bool IsMotionEvaluated(const EvaluationBindings& bindings);

// Velocities, weights and delta time 0, every xform the identity except m_PrevMotionX, which is kept.
void ClearMotionOutput(MotionOutput& motion);
// The parts of the motion the flags select: root (generic root motion) the velocities and the motion, start and
// stop transforms; human the previous root, target and feet under the mask's root and feet bits.
void CopyMotionOutput(const MotionOutput& source, MotionOutput& destination, bool root, bool human,
                      const HumanPoseMask& mask);
// The weighted sum of the same selections (rotations sign-aligned, the weight missing to 1 filled with the
// identity; the gravity and pivot weights divided by the weight sum).
void BlendMotionOutputs(const MotionOutput* const* sources, const float* weights, UInt32 count,
                        MotionOutput& destination, bool root, bool human, const HumanPoseMask& mask);
// destination moves toward source by weight (1 or more copies).
void LerpMotionOutput(const MotionOutput& source, MotionOutput& destination, float weight, bool root, bool human,
                      const HumanPoseMask& mask);

// The leaf steps of the layer pass. Before sampling: the previous transforms of a human leaf, or a generic leaf's
// whole motion, into the pool's next motion.
void EvaluateLeafMotionBeforeSampling(LayerContext& context, const ClipMuscleConstant& constant, ClipMemory& memory,
                                      const LeafTimeInput& time);
// After sampling: a human leaf's pose and motion (the difference to its start pose on an additive layer), or the
// motion taken out of a root-motion bone's values (and its start and stop values when startStop), the gravity
// weight, and the velocities as the frame's displacement.
void EvaluateLeafMotionAfterSampling(LayerContext& context, const ClipMuscleConstant& constant, ClipMemory& memory,
                                     const LeafTimeInput& time, const float* values, UInt32 count, ValueArray& slot,
                                     const ValueArrayMask& leafMask, bool startStop);

// A generic avatar's root-motion bone: for each (motion transform, values) pair of the leaf (start, stop when
// startStop, and the current one) the chain from the root to the bone is read from the values (an unbound part
// from the avatar's pose; an unbound root, where the motion goes, as the identity), the root is given the motion,
// the bone keeps its global transform under it, and the chain goes back into the values with the root at the
// identity: the motion is taken out of the bone. Nothing without a root-motion skeleton and its two poses.
void ExtractGenericRootMotion(const EvaluationBindings& bindings, const MotionOutput& motion, ValueArray& values,
                              ValueArray* start, ValueArray* stop, AvatarWorkspace& workspace);
// A stored blending state's motion and pose into the pool's next slot.
void AddBlendingStateMotionAsLeaf(LayerContext& context, const BlendingState& stored);
// The stored result of a layer kept as its interrupted state.
void CaptureInterruptedMotion(LayerContext& context, const BlendingState& current, BlendingState& interrupted);
// The pool's n motions and poses blended into the layer result and kept in the layer's blending state.
void BlendLayerMotion(LayerContext& context, UInt32 count, BlendingState& blending);
// The layer result's motion and pose mixed into the output with the layer's weight (count: its leaves).
void MixLayerMotionAndPose(const EvaluationBindings& bindings, const LayerConstant& layer, UInt32 layerIndex,
                           UInt32 count, float weight, const ControllerWorkspace& workspace, AvatarOutput& output);
// Before the layers: the output motion cleared.
void BeginLayerMotion(const EvaluationBindings& bindings, AvatarOutput& output);
// After the layers: delta time and velocities, a human's feet pivot and the workspace's root transform.
void FinishLayerMotion(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace);

// The frame's motion added to m_AvatarX (a human's translation scaled by the human's scale).
void ApplyRootMotion(const AvatarConstant* avatar, const AvatarInput& input, const AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace);
// The frame's displacement in world space: the motion's velocity over its delta time, scaled by m_AvatarX's scale
// (and the human's scale for a human), turned by m_AvatarX's rotation; zero without motion.
float4 ComputeDeltaPosition(const AvatarConstant* avatar, const AnimationSet* set, const AvatarOutput& output,
                            const AvatarMemory& memory);

}  // namespace kinetra
