#pragma once
// Sampling a clip muscle constant's curves: the per-animator memory that caches the current segment of every
// streamed curve, the float buffer a whole clip is sampled into, sampling one curve or all of them at a clip
// time, the mapping of a state's normalised time to clip time, and the readers that assemble the motion, root and
// goal transforms and a human pose from curve values through the constant's slot table. Clip data is loaded
// input: every read is bounded by the data's own sizes, keys naming a curve outside the cache are skipped, and
// slots or curve numbers outside the clip read as absent. Only create and destroy allocate.
#include "Runtime/Kinetra/ClipMuscleConstant.h"

namespace kinetra {

// The segments four neighbouring streamed curves are in (curve 4 g + k in lane k of group g): the frame time each
// starts at and its cubic's coefficients, lane by lane, so the four are sampled with whole-register reads.
struct alignas(16) StreamedCurveKeys {
    float time[4] = {};
    float c0[4] = {}, c1[4] = {}, c2[4] = {}, c3[4] = {};
};

// The sampling state of one clip for one animator. The cache starts zeroed (a curve the stream never keyed
// reads 0) and is only valid together with time and readOffset, for the clip it was created for.
struct ClipMemory {
    StreamedCurveKeys* cache = nullptr;  // curveCount keys in groups of four (the last group padded), null for 0
    UInt32 curveCount = 0;
    float time = 0;         // -infinity after creation: before the first frame
    SInt32 readOffset = 0;  // byte offset of the first frame not consumed yet
    SInt32 constantCount = 0;
};

// A clip's sampled curves, in curve order (streamed, dense, constant).
struct ClipOutput {
    float* values = nullptr;  // count floats, null for 0
    UInt32 count = 0;
};

// Streamed + dense + constant curve counts of the clip (0 without a clip).
UInt32 GetClipCurveCount(const ClipMuscleConstant& constant);
UInt32 GetClipCurveCount(const Clip& clip);

// The curve count the clip's data can back: a stored count larger than its data (a damaged clip) counts only what
// the data holds. Buffers are sized by this, never by a stored count alone.
UInt32 GetClipStoredCurveCount(const Clip& clip);

// constantCount = totalCurveCount - streamed - dense, kept within [0, the clip's constant values]. The cache holds
// no more keys than the stream has room for (every streamed curve is keyed at least once).
ClipMemory* CreateClipMemory(const Clip& clip, UInt32 totalCurveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(UInt32 count, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Every curve's value at clip time into output, in curve order; writes no more than output.count floats.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// One curve's value; a curve number past the clip's curves reads 0. A streamed curve moves the cache as
// EvaluateClip does; a dense or constant one leaves it untouched.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, UInt32 curveIndex);

// Clip time in seconds of a normalised time. Looping: u = the signed fraction of normalizedTime + cycleOffset;
// otherwise normalizedTime clamped to [0, 1]. cycle = the whole part of normalizedTime + cycleOffset. Reverse
// gives 1 - u.
float ComputeClipTime(bool loop, bool reverse, float normalizedTime, float startTime, float stopTime, float cycleOffset,
                      float& normalizedClipTime, float& cycle);

// A quaternion scaled to unit length; a zero (or not finite) one gives the identity, never NaN.
float4 NormalizeQuaternionSafe(const float4& q);

// Transforms from slots 0-6 (motion), 7-13 (root) and 14 + 7 x goal (goals 0-3) of the slot table: a missing
// slot reads 0 (1 for the rotation's w), the rotation is normalised safely, the scale is 1.
xform GetMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform GetRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform GetGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int goalIndex, float time);
// The same from the start and stop values of the curves.
xform GetMotionStartX(const ClipMuscleConstant& constant);
xform GetMotionStopX(const ClipMuscleConstant& constant);
xform GetRootStartX(const ClipMuscleConstant& constant);
xform GetRootStopX(const ClipMuscleConstant& constant);
bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);

// A human pose from sampled values (count floats by curve number), or from the curves' start values; fields the
// slot table does not feed are left as they were.
void ClipValuesToHumanPose(const ClipMuscleConstant& constant, const float* values, UInt32 count, HumanPose& pose);
void DeltaStartToHumanPose(const ClipMuscleConstant& constant, HumanPose& pose);

}  // namespace kinetra
