/*
 * Evaluates a clip's curves at a time and builds transforms and human poses from the values.
 * Curves are numbered streamed first, then dense, then constant, and every reader here uses that
 * numbering. A ClipMemory keeps the current segment of each streamed curve and the place in the
 * stream, so moving forward reads only new frames while moving back scans again from the start. It
 * therefore belongs to one clip and changes on each seek to another time. The pose functions go
 * through m_IndexArray, which maps fixed slots to curve numbers, and use defaults for slots
 * without a curve.
 */
#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/ClipSampling.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kinetra {

namespace {

// A frame: time (float), key count (uint32), then keys of curve (uint32) and c0-c3 (floats).
constexpr size_t kFrameHeaderBytes = 8;
constexpr size_t kKeyBytes = 20;

// Copies the bytes out instead of casting the pointer, so the read depends on neither the
// alignment nor the declared type of the stream.
template <class T>
T ReadStreamWord(const UInt8* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// Brings the cache to clip time t. The stream is loaded data: a scan also stops at the end of the words and
// before a frame whose keys run past it, and keys of a curve outside the cache are skipped.
void SeekStreamedClip(const StreamedClip& clip, float time, ClipMemory& memory)
{
    if (time == memory.time)
        return;
    // The negated test catches a step back and also NaN on either side. After a seek to NaN the
    // stored time is NaN, so the next seek rewinds and recovers. The cached keys are not cleared;
    // a built stream sets every curve again in its first frame.
    if (!(time > memory.time)) {
        memory.time = -std::numeric_limits<float>::infinity();
        memory.readOffset = 0;
    }
    const UInt8* bytes = reinterpret_cast<const UInt8*>(clip.data.data());
    const size_t byteCount = size_t(clip.data.size()) * 4;
    // The cache may hold fewer curves than the clip claims, so the smaller count bounds the writes
    // below.
    const UInt32 curves = clip.curveCount < memory.curveCount ? clip.curveCount : memory.curveCount;
    size_t offset = memory.readOffset > 0 ? size_t(memory.readOffset) : 0;
    // The offset is compared with the size before the subtraction, which is unsigned and would
    // otherwise wrap.
    while (bytes != nullptr && offset <= byteCount && byteCount - offset >= kFrameHeaderBytes) {
        const float frameTime = ReadStreamWord<float>(bytes, offset);
        // A frame exactly at the time is applied. With frames at 0, 1 and infinity, a seek to 1
        // applies the first two and stops before the third. A NaN frame time also ends the scan.
        if (!(frameTime <= time))
            break;
        const UInt32 keyCount = ReadStreamWord<UInt32>(bytes, offset + 4);
        if (keyCount > (byteCount - offset - kFrameHeaderBytes) / kKeyBytes)
            break;  // a frame cut short: the stream ends before it
        const size_t keys = offset + kFrameHeaderBytes;
        for (size_t k = 0; k < keyCount; ++k) {
            const size_t at = keys + k * kKeyBytes;
            const UInt32 curve = ReadStreamWord<UInt32>(bytes, at);
            if (curve >= curves)
                continue;
            // Four curves share a group, so curve 6 lives in group 1, lane 2.
            StreamedCurveKeys& group = memory.cache[curve / 4];
            const UInt32 lane = curve % 4;
            group.time[lane] = frameTime;
            group.c0[lane] = ReadStreamWord<float>(bytes, at + 4);
            group.c1[lane] = ReadStreamWord<float>(bytes, at + 8);
            group.c2[lane] = ReadStreamWord<float>(bytes, at + 12);
            group.c3[lane] = ReadStreamWord<float>(bytes, at + 16);
        }
        offset = keys + size_t(keyCount) * kKeyBytes;
        if (offset > size_t(std::numeric_limits<SInt32>::max()))
            break;
    }
    // The offset is that of the first frame not yet applied, where a later seek to a greater time
    // resumes.
    memory.time = time;
    memory.readOffset = SInt32(offset);
}

// The polynomial runs on the time since the segment's key, not on clip time. With a key at 1 and
// coefficients 0, 0, 2, 1, time 1.5 gives 2 * 0.5 + 1 = 2. Keep the order of operations equal to
// the four-lane version in EvaluateClip, or results would depend on a curve's position.
float StreamedValue(const StreamedCurveKeys* cache, UInt32 curve, float time)
{
    const StreamedCurveKeys& group = cache[curve / 4];
    const UInt32 lane = curve % 4;
    const float d = time - group.time[lane];
    return ((group.c0[lane] * d + group.c1[lane]) * d + group.c2[lane]) * d + group.c3[lane];
}

// The frames the sample array really holds (it may be shorter than the frame count says).
SInt32 DenseFrameCount(const DenseClip& clip)
{
    if (clip.m_CurveCount == 0 || clip.m_FrameCount <= 0)
        return 0;
    // Only whole rows count: 10 samples for 3 curves make 3 rows, even if the clip claims 5
    // frames.
    const size_t rows = clip.m_SampleArray.size() / clip.m_CurveCount;
    return size_t(clip.m_FrameCount) < rows ? clip.m_FrameCount : SInt32(rows < 0x7FFFFFFF ? rows : 0x7FFFFFFF);
}

// Both pointers lead into the clip's sample array and are valid only as long as it is. A null
// first row means there are no frames.
struct DenseFrames {
    const float* first = nullptr;
    const float* second = nullptr;
    float fraction = 0;
};

// The two rows a time falls between; null rows for a clip without frames (its curves read 0).
DenseFrames FindDenseFrames(const DenseClip& clip, float time)
{
    DenseFrames frames;
    const SInt32 frameCount = DenseFrameCount(clip);
    if (frameCount == 0)
        return frames;
    // With begin time 0 and sample rate 10, time 0.25 gives 2.5: rows 2 and 3, blended at 0.5.
    // Beyond the last frame both rows clamp to it, so its values are held.
    const float f = (time - clip.m_BeginTime) * clip.m_SampleRate;
    float whole = 0;
    frames.fraction = std::modf(f, &whole);
    // A NaN time would otherwise pass into every value; with the fraction zeroed and both rows
    // clamped to 0, it reads the first frame.
    if (!std::isfinite(frames.fraction))
        frames.fraction = 0;
    // Clamped as floats first, so a huge or non-finite time never overflows the conversion.
    const float last = float(frameCount - 1);
    const auto clampFrame = [&](float frame) -> SInt32 {
        if (!(frame > 0))
            return 0;
        return frame >= last ? frameCount - 1 : SInt32(frame);
    };
    const SInt32 i0 = clampFrame(whole);
    const SInt32 i1 = clampFrame(whole + 1);
    frames.first = clip.m_SampleArray.data() + size_t(i0) * clip.m_CurveCount;
    frames.second = clip.m_SampleArray.data() + size_t(i1) * clip.m_CurveCount;
    return frames;
}

// The curve counts from the first dense curve and must be below the dense curve count, since it is
// not checked here.
float DenseValue(const DenseFrames& frames, UInt32 curve)
{
    if (frames.first == nullptr)
        return 0;
    const float s0 = frames.first[curve];
    return s0 + frames.fraction * (frames.second[curve] - s0);
}

// Taking the smaller count keeps the copy in EvaluateClip inside the stored constants, and a
// negative count in the memory reads as none.
UInt32 ConstantValueCount(const Clip& clip, const ClipMemory& memory)
{
    const UInt32 stored = clip.m_ConstantClip.data.m_Count;
    const UInt32 wanted = memory.constantCount > 0 ? UInt32(memory.constantCount) : 0;
    return wanted < stored ? wanted : stored;
}

}  // namespace

UInt32 GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.data.m_Count;
}

// Limits the claimed counts to what the data could back: a streamed curve needs at least one
// 20-byte key and a dense curve at least one sample. A stream of 10 words backs at most 2 curves,
// whatever its curve count says. The sum is 64-bit so that it cannot wrap before the comparison.
UInt32 GetClipStoredCurveCount(const Clip& clip)
{
    const UInt32 keysInStream = UInt32((size_t(clip.m_StreamedClip.data.m_Count) * 4) / kKeyBytes);
    const UInt32 streamed =
        clip.m_StreamedClip.curveCount < keysInStream ? clip.m_StreamedClip.curveCount : keysInStream;
    const UInt32 samples = clip.m_DenseClip.m_SampleArray.m_Count;
    const UInt32 dense = clip.m_DenseClip.m_CurveCount < samples ? clip.m_DenseClip.m_CurveCount : samples;
    const UInt64 backed = UInt64(streamed) + dense + clip.m_ConstantClip.data.m_Count;
    const UInt32 total = GetClipCurveCount(clip);
    return backed < total ? UInt32(backed) : total;
}

UInt32 GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}

ClipMemory* CreateClipMemory(const Clip& clip, UInt32 totalCurveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = allocator.Construct<ClipMemory>();
    if (memory == nullptr)
        return nullptr;
    const UInt32 keysInStream = UInt32((size_t(clip.m_StreamedClip.data.m_Count) * 4) / kKeyBytes);
    // Sizing by the keys the data can hold stops a false curve count from asking for a huge cache.
    // Curves past this limit read 0.
    memory->curveCount = clip.m_StreamedClip.curveCount < keysInStream ? clip.m_StreamedClip.curveCount : keysInStream;
    // Rounds up to whole groups, so 5 curves take 2.
    memory->cache = allocator.ConstructArray<StreamedCurveKeys>((size_t(memory->curveCount) + 3) / 4);
    // A failed cache does not fail the creation: with no cached curves, the seek skips every key
    // and streamed curves read 0.
    if (memory->cache == nullptr)
        memory->curveCount = 0;
    // Earlier than any finite time, so the first seek always scans from the first frame.
    memory->time = -std::numeric_limits<float>::infinity();
    memory->readOffset = 0;
    // Never negative and never past the stored constants: EvaluateClip copies this many.
    const SInt64 constants =
        SInt64(totalCurveCount) - SInt64(clip.m_StreamedClip.curveCount) - SInt64(clip.m_DenseClip.m_CurveCount);
    const SInt64 stored = SInt64(clip.m_ConstantClip.data.m_Count);
    memory->constantCount = SInt32(constants < 0 ? 0 : (constants < stored ? constants : stored));
    return memory;
}

// Takes the allocator that created the memory. The cache goes first, since its pointer is read
// from the record freed after it.
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->cache);
    allocator.Deallocate(memory);
}

// Null only when the record itself cannot be made. If the values fail, the output comes back with
// count 0, so callers must look at the count before using it.
ClipOutput* CreateClipOutput(UInt32 count, memory::Allocator& allocator)
{
    ClipOutput* output = allocator.Construct<ClipOutput>();
    if (output == nullptr)
        return nullptr;
    output->values = allocator.ConstructArray<float>(count);
    output->count = output->values != nullptr ? count : 0;
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->values);
    allocator.Deallocate(output);
}

// Fills the output in curve number order and stops at its count. With 2 streamed, 3 dense and 4
// constant curves, an output of 6 gets only the first constant. Entries beyond the clip's curves
// are left as they were.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* out = output.values;
    const UInt32 room = out != nullptr ? output.count : 0;
    UInt32 written = 0;

    const UInt32 streamed = clip.m_StreamedClip.curveCount;
    if (streamed != 0) {
        SeekStreamedClip(clip.m_StreamedClip, time, memory);
        const UInt32 cached = streamed < memory.curveCount ? streamed : memory.curveCount;
        const UInt32 count = streamed < room ? streamed : room;
        // Bounded by both the output and the cache; streamed curves that have room but no cached
        // segment are set to 0 further down, so later curves keep their places.
        const UInt32 sampled = count < cached ? count : cached;
        const StreamedCurveKeys* const cache = memory.cache;
        UInt32 i = 0;
#if VEXIL_SIMD_SSE2
        // Four curves at a time, each lane StreamedValue's operations in its order (the same bits).
        const __m128 at = _mm_set1_ps(time);
        for (; i + 4 <= sampled; i += 4) {
            const StreamedCurveKeys& group = cache[i / 4];
            // This load needs the cached arrays on 16-byte boundaries, while the result goes out
            // through an unaligned store because the output has no such rule. With 7 sampled
            // curves, 0 to 3 run here and 4 to 6 in the scalar loop.
            const __m128 d = _mm_sub_ps(at, _mm_load_ps(group.time));
            const __m128 value = _mm_add_ps(
                _mm_mul_ps(
                    _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(group.c0), d), _mm_load_ps(group.c1)), d),
                               _mm_load_ps(group.c2)),
                    d),
                _mm_load_ps(group.c3));
            _mm_storeu_ps(out + i, value);
        }
#endif
        for (; i < sampled; ++i)
            out[i] = StreamedValue(cache, i, time);
        for (UInt32 i = sampled; i < count; ++i)
            out[i] = 0.0f;
        written = count;
    }

    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0 && written < room) {
        const DenseFrames frames = FindDenseFrames(dense, time);
        const UInt32 count = dense.m_CurveCount < room - written ? dense.m_CurveCount : room - written;
        for (UInt32 c = 0; c < count; ++c)
            out[written + c] = DenseValue(frames, c);
        written += count;
    } else if (dense.m_CurveCount != 0) {
        written = room;
    }

    const UInt32 constants = ConstantValueCount(clip, memory);
    if (constants != 0 && written < room) {
        const UInt32 count = constants < room - written ? constants : room - written;
        std::memcpy(out + written, clip.m_ConstantClip.data.data(), size_t(count) * sizeof(float));
    }
}

// Gives one curve by the numbering EvaluateClip writes. The index is rebased at each kind: with 2
// streamed and 3 dense curves, index 4 is dense curve 2 and index 6 is constant 1. An index past
// the last curve gives 0. Only a streamed curve touches the memory.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, UInt32 curveIndex)
{
    const UInt32 streamed = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamed) {
        SeekStreamedClip(clip.m_StreamedClip, time, memory);
        return curveIndex < memory.curveCount ? StreamedValue(memory.cache, curveIndex, time) : 0.0f;
    }
    curveIndex -= streamed;
    const DenseClip& dense = clip.m_DenseClip;
    if (curveIndex < dense.m_CurveCount)
        return DenseValue(FindDenseFrames(dense, time), curveIndex);
    curveIndex -= dense.m_CurveCount;
    return curveIndex < clip.m_ConstantClip.data.m_Count ? clip.m_ConstantClip.data[curveIndex] : 0.0f;
}

// When looping, normalized time 2.25 with offset 0.5 gives cycle 2 and position 0.75, which is
// time 2.5 in a clip from 1 to 3, or 1.5 in reverse.
float ComputeClipTime(bool loop, bool reverse, float normalizedTime, float startTime, float stopTime, float cycleOffset,
                      float& normalizedClipTime, float& cycle)
{
    float whole = 0;
    const float fraction = std::modf(normalizedTime + cycleOffset, &whole);
    // Without looping the offset affects only the reported cycle, not the position. The inner fmax
    // turns a NaN time into 0.
    float u = loop ? fraction : std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    cycle = whole;
    if (reverse)
        u = 1.0f - u;
    normalizedClipTime = u;
    return startTime + (stopTime - startTime) * u;
}

// The negated comparison sends NaN to the identity as well, and the finite test catches a squared
// length that overflowed.
float4 NormalizeQuaternionSafe(const float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // A zero rotation (all-zero curves or weights) has no direction: the identity, not a division by zero.
    if (!(lengthSquared > 1e-30f) || !std::isfinite(lengthSquared))
        return {0, 0, 0, 1};
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return {q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
}

namespace {

// The clip curve number of a slot, or -1 when the slot is unused or names no curve of the clip.
SInt32 SlotCurve(const ClipMuscleConstant& constant, int slot)
{
    const SInt32 curve = constant.m_IndexArray[size_t(slot)];
    return curve >= 0 && UInt32(curve) < GetClipCurveCount(constant) ? curve : -1;
}

// Reads seven slots in a row: translation x, y, z, then rotation x, y, z, w. A missing w defaults
// to 1, so an entirely unmapped group is the identity. Scale has no slots and stays 1. The reader
// supplies a value by curve number, which lets sampled, delta and array values share this code.
template <class Read>
xform SlotsToXform(const ClipMuscleConstant& constant, int first, Read read)
{
    const auto value = [&](int slot, float missing) {
        const SInt32 curve = SlotCurve(constant, slot);
        return curve >= 0 ? read(UInt32(curve)) : missing;
    };
    xform x;
    x.t = {value(first, 0), value(first + 1, 0), value(first + 2, 0), 0};
    x.q = NormalizeQuaternionSafe({value(first + 3, 0), value(first + 4, 0), value(first + 5, 0), value(first + 6, 1)});
    x.s = {1, 1, 1, 1};
    return x;
}

xform SampledSlotsToXform(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int first)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return xform();
    // The seven reads use one time, so after the first streamed read the seek returns at once for
    // the others.
    return SlotsToXform(constant, first, [&](UInt32 curve) { return EvaluateClipCurve(*clip, time, memory, curve); });
}

// A curve without a delta entry reads 0 even for w; if all four rotation values are 0,
// normalization still gives the identity.
xform DeltaSlotsToXform(const ClipMuscleConstant& constant, int first, bool start)
{
    return SlotsToXform(constant, first, [&](UInt32 curve) {
        if (curve >= constant.m_ValueArrayDelta.size())
            return 0.0f;
        const ValueDelta& delta = constant.m_ValueArrayDelta[curve];
        return start ? delta.m_Start : delta.m_Stop;
    });
}

// Looks only at the slot table, so it needs neither a clip nor a ClipMemory.
bool AnySlotUsed(const ClipMuscleConstant& constant, int first)
{
    for (int slot = first; slot < first + 7; ++slot) {
        if (constant.m_IndexArray[size_t(slot)] != -1)
            return true;
    }
    return false;
}

// The groups follow one another without gaps: 7 motion, 7 root, 4 * 7 goal, 52 body, then 20 slots
// for each hand, ending at 114 + 20 = 134, which is kValueSlotCount.
constexpr int kMotionSlot = 0;
constexpr int kRootSlot = 7;
constexpr int kGoalSlot = 14;
constexpr int kBodyDoFSlot = 42;
constexpr int kLeftHandDoFSlot = 94;
constexpr int kRightHandDoFSlot = 114;

// Overwrites the root, the goals' translation and rotation, and the body and hand DoF arrays.
// Other pose fields, such as goal weights, hints, look-at and hand grab values, keep what the
// caller had in them.
template <class Read>
void SlotsToHumanPose(const ClipMuscleConstant& constant, HumanPose& pose, Read read)
{
    const auto value = [&](int slot) {
        const SInt32 curve = SlotCurve(constant, slot);
        return curve >= 0 ? read(UInt32(curve)) : 0.0f;
    };
    const xform root = SlotsToXform(constant, kRootSlot, read);
    pose.m_RootX = root;
    for (int goal = 0; goal < 4; ++goal) {
        // Goal 2 starts at slot 14 + 7 * 2 = 28.
        const xform x = SlotsToXform(constant, kGoalSlot + 7 * goal, read);
        pose.m_GoalArray[size_t(goal)].m_X.t = x.t;
        pose.m_GoalArray[size_t(goal)].m_X.q = x.q;
    }
    for (int j = 0; j < 52; ++j)
        pose.m_DoFArray[size_t(j)] = value(kBodyDoFSlot + j);
    for (int j = 0; j < 20; ++j) {
        pose.m_LeftHandPose.m_DoFArray[size_t(j)] = value(kLeftHandDoFSlot + j);
        pose.m_RightHandPose.m_DoFArray[size_t(j)] = value(kRightHandDoFSlot + j);
    }
}

}  // namespace

xform GetMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return SampledSlotsToXform(constant, memory, time, kMotionSlot);
}

xform GetRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return SampledSlotsToXform(constant, memory, time, kRootSlot);
}

xform GetGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int goalIndex, float time)
{
    // Without this bound, index 4 would start at slot 42 and read body DoF values as a transform.
    if (goalIndex < 0 || goalIndex > 3)
        return xform();
    return SampledSlotsToXform(constant, memory, time, kGoalSlot + 7 * goalIndex);
}

// The start and stop getters need no ClipMemory, but they do need the clip: slots are checked
// against its curve count, so a null clip gives the identity.
xform GetMotionStartX(const ClipMuscleConstant& constant) { return DeltaSlotsToXform(constant, kMotionSlot, true); }
xform GetMotionStopX(const ClipMuscleConstant& constant) { return DeltaSlotsToXform(constant, kMotionSlot, false); }
xform GetRootStartX(const ClipMuscleConstant& constant) { return DeltaSlotsToXform(constant, kRootSlot, true); }
xform GetRootStopX(const ClipMuscleConstant& constant) { return DeltaSlotsToXform(constant, kRootSlot, false); }
// An unmapped group reads as the identity, so this test tells a missing motion from one that
// really stands there.
bool HasMotionCurves(const ClipMuscleConstant& constant) { return AnySlotUsed(constant, kMotionSlot); }
bool HasRootCurves(const ClipMuscleConstant& constant) { return AnySlotUsed(constant, kRootSlot); }

// The values are indexed by clip curve number, as EvaluateClip writes them to its output. Curves
// at or past the count read 0, and a null array reads 0 for all of them, which leaves the
// rotations at the identity.
void ClipValuesToHumanPose(const ClipMuscleConstant& constant, const float* values, UInt32 count, HumanPose& pose)
{
    SlotsToHumanPose(constant, pose,
                     [&](UInt32 curve) { return values != nullptr && curve < count ? values[curve] : 0.0f; });
}

// Builds the pose at the clip's start time from the stored delta values, without touching the
// stream.
void DeltaStartToHumanPose(const ClipMuscleConstant& constant, HumanPose& pose)
{
    SlotsToHumanPose(constant, pose, [&](UInt32 curve) {
        return curve < constant.m_ValueArrayDelta.size() ? constant.m_ValueArrayDelta[curve].m_Start : 0.0f;
    });
}

}  // namespace kinetra
