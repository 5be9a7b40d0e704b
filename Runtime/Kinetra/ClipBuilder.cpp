/*
 * Turns float curves into a ClipMuscleConstant and can unpack the packed stream again. The build
 * refuses bad input before it takes memory from the allocator, splits the curves into streamed and
 * constant ones, and writes the streamed segments as time-sorted frames of 32-bit words. It then
 * fills the constant values, the binding and the start and stop values, which share one curve
 * numbering. The result pointer is set as the last step, so a null constant marks a failed build
 * even when curveOrder is already filled.
 */
#include "Runtime/Kinetra/ClipBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kinetra {

namespace {

// One cubic segment before packing. The curve is its position among the streamed curves, not its
// index in the description, and the coefficients run from the cubic term down to the value at the
// key's time.
struct ClipBuildKey {
    float time;
    UInt32 curve;
    float coefficients[4];
};

// Needs at least one key, which the caller checks first. The first key's in slope and the last
// key's out slope are ignored because no segment uses them. Two keys of value 5 with a nonzero
// slope between them are not constant, since the curve can leave 5 on the way.
bool ClipCurveIsConstant(const AnimationCurve& curve)
{
    const float first = curve.GetKey(0).value;
    for (int k = 0; k < curve.GetKeyCount(); ++k) {
        const AnimationCurve::Keyframe& key = curve.GetKey(k);
        if (key.value != first || (k > 0 && key.inSlope != 0) || (k + 1 < curve.GetKeyCount() && key.outSlope != 0))
            return false;
    }
    return true;
}

// Equal neighbouring times pass, because they express a jump. Slopes are refused only when NaN, so
// an infinite slope passes too.
bool ClipCurveIsWellFormed(const AnimationCurve& curve)
{
    for (int k = 0; k < curve.GetKeyCount(); ++k) {
        const AnimationCurve::Keyframe& key = curve.GetKey(k);
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inSlope) ||
            std::isnan(key.outSlope) || (k > 0 && key.time < curve.GetKey(k - 1).time))
            return false;
    }
    return true;
}

// A constant segment holding the value from the key's time on.
ClipBuildKey ClipHoldKey(float time, UInt32 curve, float value) { return {time, curve, {0, 0, 0, value}}; }

// The pointer must lead to a 4-byte value; its bytes are taken as they lie in memory, which lets
// floats and integers share one word stream.
void AppendWord(std::vector<UInt8>& bytes, const void* word)
{
    const UInt8* p = static_cast<const UInt8*>(word);
    bytes.insert(bytes.end(), p, p + 4);
}

}  // namespace

BuiltClip BuildClipMuscleConstant(const ClipDescription& description, memory::Allocator& allocator, std::string* error)
{
    BuiltClip out;
    error->clear();
    // The finite tests are needed beside the comparison, since any comparison with NaN is false
    // and would let it through. Equal start and stop times are accepted.
    if (!std::isfinite(description.startTime) || !std::isfinite(description.stopTime) ||
        description.stopTime < description.startTime) {
        *error = "the clip's stop time is before its start time";
        return out;
    }
    std::vector<size_t> streamed, constant;
    float earliest = description.startTime;
    for (size_t c = 0; c < description.curves.size(); ++c) {
        const AnimationCurve& curve = description.curves[c].curve;
        if (curve.GetKeyCount() == 0) {
            *error = "curve " + std::to_string(c) + " has no keys";
            return out;
        }
        if (!ClipCurveIsWellFormed(curve)) {
            *error = "curve " + std::to_string(c) + " has keys out of time order or not finite";
            return out;
        }
        (ClipCurveIsConstant(curve) && !description.curves[c].keepStreamed ? constant : streamed).push_back(c);
        // Constant curves count here too. With a start time of 0 and first keys at 0.5 and -1, the
        // stream begins at -1.
        earliest = std::min(earliest, curve.GetKey(0).time);
    }

    // Every streamed curve's segments as keys: its first value held from the earliest time, each key's segment to
    // the next, and the last value held after the last key.
    std::vector<ClipBuildKey> keys;
    for (size_t s = 0; s < streamed.size(); ++s) {
        const AnimationCurve& curve = description.curves[streamed[s]].curve;
        const UInt32 index = UInt32(s);
        // When the first key already lies at the earliest time, its own segment or final hold
        // opens the curve and no extra key is needed.
        if (curve.GetKey(0).time > earliest)
            keys.push_back(ClipHoldKey(earliest, index, curve.GetKey(0).value));
        // Keys at times 0, 1, 1 and 2 give segments from 0 and from the second key at 1, then the
        // hold at 2. A curve with a single key skips this loop and gets only the hold.
        for (int k = 0; k + 1 < curve.GetKeyCount(); ++k) {
            const AnimationCurve::Keyframe& left = curve.GetKey(k);
            const AnimationCurve::Keyframe& right = curve.GetKey(k + 1);
            if (right.time == left.time)
                continue;  // a jump: the right key's segment starts at the same time
            ClipBuildKey key{left.time, index, {}};
            AnimationCurve::SegmentCoefficients(left, right, key.coefficients);
            keys.push_back(key);
        }
        const AnimationCurve::Keyframe& last = curve.GetKey(curve.GetKeyCount() - 1);
        keys.push_back(ClipHoldKey(last.time, index, last.value));
    }
    // Time order; a curve keyed twice at one time keeps its later segment (stable order, the later key last).
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ClipBuildKey& a, const ClipBuildKey& b) { return a.time < b.time; });
    std::vector<UInt8> bytes;
    // Keys with one time share a frame: keys at 0, 0 and 1 become a frame of 8 + 2 * 20 = 48 bytes
    // and one of 28.
    for (size_t first = 0; first < keys.size();) {
        size_t end = first;
        while (end < keys.size() && keys[end].time == keys[first].time)
            ++end;
        AppendWord(bytes, &keys[first].time);
        const UInt32 count = UInt32(end - first);
        AppendWord(bytes, &count);
        for (size_t k = first; k < end; ++k) {
            AppendWord(bytes, &keys[k].curve);
            for (const float& coefficient : keys[k].coefficients)
                AppendWord(bytes, &coefficient);
        }
        first = end;
    }
    // The terminating frame: never reached by a sample, it stops every scan.
    const float never = std::numeric_limits<float>::infinity();
    const UInt32 one = 1;
    const ClipBuildKey stop = ClipHoldKey(never, 0, 0);
    AppendWord(bytes, &never);
    AppendWord(bytes, &one);
    AppendWord(bytes, &stop.curve);
    for (const float& coefficient : stop.coefficients)
        AppendWord(bytes, &coefficient);

    ClipMuscleConstant* muscle = allocator.Construct<ClipMuscleConstant>();
    Clip* clip = muscle != nullptr ? allocator.Construct<Clip>() : nullptr;
    // Only whole words were appended, so the division by 4 leaves no remainder. Without streamed
    // curves the data is still the 7 words of the terminating frame.
    if (clip == nullptr || !clip->m_StreamedClip.data.Resize(bytes.size() / 4, allocator)) {
        *error = "out of memory";
        return out;
    }
    muscle->m_Clip = clip;
    std::memcpy(clip->m_StreamedClip.data.data(), bytes.data(), bytes.size());
    clip->m_StreamedClip.curveCount = UInt32(streamed.size());
    if (!constant.empty() && !clip->m_ConstantClip.data.Resize(constant.size(), allocator)) {
        *error = "out of memory";
        return out;
    }
    for (size_t c = 0; c < constant.size(); ++c)
        clip->m_ConstantClip.data[c] = description.curves[constant[c]].curve.GetKey(0).value;

    // If curves 1 and 3 of four are streamed, the order is 1, 3, 0, 2, and clip curve 2 is the
    // first constant value.
    out.curveOrder = streamed;
    out.curveOrder.insert(out.curveOrder.end(), constant.begin(), constant.end());
    const size_t total = out.curveOrder.size();
    if (total != 0) {
        clip->m_Binding = CreateValueArrayConstant(kFloatType, total, allocator);
        if (clip->m_Binding.IsNull() || !muscle->m_ValueArrayDelta.Resize(total, allocator)) {
            *error = "out of memory";
            return out;
        }
    }
    for (size_t n = 0; n < total; ++n) {
        ClipCurveDescription curve = description.curves[out.curveOrder[n]];
        clip->m_Binding->m_ValueArray[n].m_ID = curve.id;
        clip->m_Binding->m_ValueArray[n].m_TypeID = curve.typeID;
        // These end values are indexed by clip curve number, so the start and stop poses can be
        // read later without seeking in the stream.
        muscle->m_ValueArrayDelta[n].m_Start = curve.curve.EvaluateClamp(description.startTime);
        muscle->m_ValueArrayDelta[n].m_Stop = curve.curve.EvaluateClamp(description.stopTime);
    }
    // m_IndexArray is not written here and keeps the constructor's -1 in every slot, so the slot
    // readers find no curves until it is filled.
    muscle->m_StartTime = description.startTime;
    muscle->m_StopTime = description.stopTime;
    muscle->m_LoopTime = description.loopTime;
    out.constant = muscle;
    return out;
}

// An empty stream succeeds with no frames, and the terminating frame is returned like the others.
// On failure the frames decoded before the bad one stay in the vector.
bool DecodeStreamedClip(const StreamedClip& clip, std::vector<StreamedFrame>& frames)
{
    frames.clear();
    const size_t words = clip.data.size();
    const UInt32* data = clip.data.data();
    size_t at = 0;
    while (at < words) {
        if (words - at < 2)
            return false;
        StreamedFrame frame;
        std::memcpy(&frame.time, &data[at], 4);
        const UInt32 count = data[at + 1];
        at += 2;
        // Dividing the words left by 5 avoids multiplying a stored count that could overflow.
        if (count == 0 || (words - at) / 5 < count)
            return false;
        for (UInt32 k = 0; k < count; ++k, at += 5) {
            StreamedKey key;
            key.curve = data[at];
            std::memcpy(key.coefficients, &data[at + 1], 16);
            frame.keys.push_back(key);
        }
        frames.push_back(frame);
    }
    return true;
}

}  // namespace kinetra
