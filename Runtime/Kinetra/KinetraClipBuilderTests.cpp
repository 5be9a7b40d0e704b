// The clip muscle constant built from curves: the key stream read back the way the runtime's sampler reads it
// gives the curves' own values, and keeps the stream's guarantees (every curve keyed from the earliest sample,
// no empty frame, a terminating frame).
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ClipBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kinetra;

namespace {

AnimationCurve ClipTestCurve(std::initializer_list<AnimationCurve::Keyframe> keys)
{
    AnimationCurve curve;
    for (const AnimationCurve::Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

AnimationCurve::Keyframe ClipTestKey(float time, float value, float inSlope, float outSlope)
{
    AnimationCurve::Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// The runtime's reading of the stream: consume every frame whose time is not after t, keeping each curve's last
// key, then ((c0 d + c1) d + c2) d + c3 with d = t - key time. NaN for a curve never keyed.
std::vector<float> SampleDecodedStream(const std::vector<StreamedFrame>& frames, UInt32 curveCount, float t)
{
    std::vector<float> keyTime(curveCount, NAN);
    std::vector<StreamedKey> keys(curveCount);
    for (const StreamedFrame& frame : frames) {
        if (frame.time > t)
            break;
        for (const StreamedKey& key : frame.keys) {
            keyTime[key.curve] = frame.time;
            keys[key.curve] = key;
        }
    }
    std::vector<float> values(curveCount);
    for (UInt32 c = 0; c < curveCount; ++c) {
        const float d = t - keyTime[c];
        const float* k = keys[c].coefficients;
        values[c] = ((k[0] * d + k[1]) * d + k[2]) * d + k[3];
    }
    return values;
}

TEST(KinetraClipBuilder, TheStreamSamplesAsTheCurvesAndKeepsItsGuarantees)
{
    ClipDescription description;
    description.startTime = 0;
    description.stopTime = 2;
    description.loopTime = true;
    // A smooth rise and fall, a curve whose first key comes after the start (held before it), a step, and a
    // curve of one value only (a constant curve).
    description.curves.push_back(
        {ClipTestCurve({ClipTestKey(0, 0, 0, 1), ClipTestKey(1, 1, 0, 0), ClipTestKey(2, 0, -1, 0)}), 11, 1});
    description.curves.push_back({ClipTestCurve({ClipTestKey(0.5f, 3, 0, 0), ClipTestKey(1.5f, 5, 2, 2)}), 12, 1});
    description.curves.push_back({ClipTestCurve({ClipTestKey(7, 4, 0, 0)}), 13, 2});
    description.curves.push_back(
        {ClipTestCurve({ClipTestKey(0, 1, 0, INFINITY), ClipTestKey(1, 2, INFINITY, 0), ClipTestKey(2, 2, 0, 0)}), 14,
         1});
    memory::ChainedAllocator allocator(4096);
    std::string error;
    const BuiltClip built = BuildClipMuscleConstant(description, allocator, &error);
    ASSERT_NE(built.constant, nullptr) << error;
    const Clip& clip = *built.constant->m_Clip;
    ASSERT_EQ(clip.m_StreamedClip.curveCount, 3u);
    EXPECT_EQ(built.curveOrder, (std::vector<size_t>{0, 1, 3, 2})) << "streamed curves first, then constant ones";
    ASSERT_EQ(clip.m_ConstantClip.data.size(), 1u);
    EXPECT_EQ(clip.m_ConstantClip.data[0], 4.0f);

    std::vector<StreamedFrame> frames;
    ASSERT_TRUE(DecodeStreamedClip(clip.m_StreamedClip, frames));
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].time, 0.0f);
    EXPECT_EQ(frames[0].keys.size(), 3u) << "every streamed curve keyed at the earliest sample";
    EXPECT_TRUE(std::isinf(frames.back().time) && frames.back().time > 0) << "a terminating frame";
    for (size_t f = 0; f < frames.size(); ++f) {
        EXPECT_FALSE(frames[f].keys.empty()) << "frame " << f;
        if (f > 0) {
            EXPECT_GT(frames[f].time, frames[f - 1].time) << "frame " << f;
        }
        for (const StreamedKey& key : frames[f].keys)
            EXPECT_LT(key.curve, 3u);
    }

    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 0.999f, 1.0f, 1.3f, 1.5f, 1.75f, 2.0f, 2.5f}) {
        SCOPED_TRACE(t);
        const std::vector<float> sampled = SampleDecodedStream(frames, 3, t);
        for (size_t n = 0; n < 3; ++n) {
            AnimationCurve curve = description.curves[built.curveOrder[n]].curve;
            EXPECT_NEAR(sampled[n], curve.EvaluateClamp(t), 1e-5f) << "curve " << built.curveOrder[n];
        }
    }

    // The binding and the start and stop values follow the clip curve order.
    ASSERT_FALSE(clip.m_Binding.IsNull());
    ASSERT_EQ(clip.m_Binding->m_ValueArray.size(), 4u);
    const UInt32 ids[] = {11, 12, 14, 13};
    const float starts[] = {0, 3, 1, 4};
    const float stops[] = {0, 5, 2, 4};
    ASSERT_EQ(built.constant->m_ValueArrayDelta.size(), 4u);
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(clip.m_Binding->m_ValueArray[n].m_ID, ids[n]);
        EXPECT_EQ(clip.m_Binding->m_ValueArray[n].m_Index, UInt32(n));
        EXPECT_FLOAT_EQ(built.constant->m_ValueArrayDelta[n].m_Start, starts[n]);
        EXPECT_FLOAT_EQ(built.constant->m_ValueArrayDelta[n].m_Stop, stops[n]);
    }
    EXPECT_EQ(built.constant->m_StartTime, 0.0f);
    EXPECT_EQ(built.constant->m_StopTime, 2.0f);
    EXPECT_TRUE(built.constant->m_LoopTime);
}

// A clip of no curves is the terminating frame alone; a start before every key keys the curves there.
TEST(KinetraClipBuilder, EmptyClipsAndEarlyStartsStillKeyFromTheStart)
{
    memory::ChainedAllocator allocator(4096);
    std::string error;
    ClipDescription empty;
    const BuiltClip none = BuildClipMuscleConstant(empty, allocator, &error);
    ASSERT_NE(none.constant, nullptr) << error;
    std::vector<StreamedFrame> frames;
    ASSERT_TRUE(DecodeStreamedClip(none.constant->m_Clip->m_StreamedClip, frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(std::isinf(frames[0].time));
    EXPECT_TRUE(none.constant->m_Clip->m_Binding.IsNull());

    ClipDescription early;
    early.startTime = -1;
    early.stopTime = 1;
    early.curves.push_back({ClipTestCurve({ClipTestKey(0, 2, 0, 0), ClipTestKey(1, 3, 0, 0)}), 1, 1});
    const BuiltClip built = BuildClipMuscleConstant(early, allocator, &error);
    ASSERT_NE(built.constant, nullptr) << error;
    ASSERT_TRUE(DecodeStreamedClip(built.constant->m_Clip->m_StreamedClip, frames));
    EXPECT_EQ(frames[0].time, -1.0f);
    EXPECT_EQ(SampleDecodedStream(frames, 1, -1)[0], 2.0f) << "the first value, held";
}

TEST(KinetraClipBuilder, CurvesTheStreamCannotHoldAreRefused)
{
    struct Case {
        const char* what;
        AnimationCurve curve;
        float stopTime;
        const char* error;
    };
    AnimationCurve backwards;
    std::vector<AnimationCurve::Keyframe> keys = {ClipTestKey(1, 0, 0, 0), ClipTestKey(0, 1, 0, 0)};
    backwards.Assign(keys.data(), keys.data() + keys.size());
    const Case kCases[] = {
        {"no keys", AnimationCurve(), 1, "curve 0 has no keys"},
        {"keys out of order", backwards, 1, "curve 0 has keys out of time order or not finite"},
        {"a value not finite", ClipTestCurve({ClipTestKey(0, NAN, 0, 0)}), 1,
         "curve 0 has keys out of time order or not finite"},
        {"a stop before the start", ClipTestCurve({ClipTestKey(0, 1, 0, 0)}), -1,
         "the clip's stop time is before its start time"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ClipDescription description;
        description.stopTime = c.stopTime;
        description.curves.push_back({c.curve, 1, 1});
        memory::ChainedAllocator allocator(4096);
        std::string error;
        EXPECT_EQ(BuildClipMuscleConstant(description, allocator, &error).constant, nullptr);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
