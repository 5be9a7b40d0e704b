// Sampling a clip's streamed, dense and constant curves: the streamed cache moves forwards only as far as a time
// asks and rescans after a step back, dense curves interpolate between the rows around a time and hold the end
// rows outside them, and every read of the loaded data stays inside it (bad keys, short streams and arrays, curve
// numbers and slots outside the clip).
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ClipSampling.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace kinetra;
using KinetraTest::Fill;

namespace {

struct TestKey {
    UInt32 curve;
    float c0, c1, c2, c3;
};
struct TestFrame {
    float time;
    std::vector<TestKey> keys;
};

// The key stream's words; keyCountOverride replaces a frame's stored key count (a damaged frame).
std::vector<UInt32> StreamWords(const std::vector<TestFrame>& frames, SInt64 keyCountOverride = -1)
{
    std::vector<UInt32> words;
    const auto put = [&](auto value) {
        UInt32 word;
        std::memcpy(&word, &value, 4);
        words.push_back(word);
    };
    for (const TestFrame& frame : frames) {
        put(frame.time);
        put(keyCountOverride >= 0 ? UInt32(keyCountOverride) : UInt32(frame.keys.size()));
        for (const TestKey& key : frame.keys) {
            put(key.curve);
            put(key.c0);
            put(key.c1);
            put(key.c2);
            put(key.c3);
        }
    }
    return words;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Two streamed curves: curve 0 linear from 1 (slope 2) at 0 and 10 at 1; curve 1 constant 5 then 7 from 0.5.
std::vector<TestFrame> TwoCurveStream()
{
    return {{0, {{0, 0, 0, 2, 1}, {1, 0, 0, 0, 5}}},
            {0.5f, {{1, 0, 0, 0, 7}}},
            {1, {{0, 0, 0, 0, 10}}},
            {kInfinity, {{0, 0, 0, 0, 0}}}};
}

struct ClipSamplingFixture : ::testing::Test {
    memory::ChainedAllocator blobs{4096};
    memory::KinetraAllocator heap{kMemAnimation};
    Clip clip;

    void SetStream(const std::vector<UInt32>& words, UInt32 curveCount)
    {
        Fill(clip.m_StreamedClip.data, words, blobs);
        clip.m_StreamedClip.curveCount = curveCount;
    }
    void SetDense(SInt32 frames, UInt32 curves, float rate, float begin, const std::vector<float>& samples)
    {
        clip.m_DenseClip.m_FrameCount = frames;
        clip.m_DenseClip.m_CurveCount = curves;
        clip.m_DenseClip.m_SampleRate = rate;
        clip.m_DenseClip.m_BeginTime = begin;
        Fill(clip.m_DenseClip.m_SampleArray, samples, blobs);
    }
    void SetConstants(const std::vector<float>& values) { Fill(clip.m_ConstantClip.data, values, blobs); }

    std::vector<float> Sample(ClipMemory& memory, float time, UInt32 count)
    {
        ClipOutput* output = CreateClipOutput(count, heap);
        EvaluateClip(clip, time, memory, *output);
        std::vector<float> values(output->values, output->values + count);
        DestroyClipOutput(output, heap);
        return values;
    }
};

TEST_F(ClipSamplingFixture, StreamedCacheMovesForwardAndRescansAfterAStepBack)
{
    SetStream(StreamWords(TwoCurveStream()), 2);
    ClipMemory* memory = CreateClipMemory(clip, 2, heap);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->readOffset, 0);
    EXPECT_EQ(memory->time, -kInfinity);

    // Before the first frame nothing is consumed.
    EXPECT_EQ(Sample(*memory, -1.0f, 2), (std::vector<float>{0, 0}));
    EXPECT_EQ(memory->readOffset, 0);
    EXPECT_EQ(memory->time, -1.0f);

    EXPECT_EQ(Sample(*memory, 0.25f, 2), (std::vector<float>{1.5f, 5}));
    const SInt32 afterFirst = memory->readOffset;
    EXPECT_EQ(afterFirst, 8 + 2 * 20);

    // The same time again touches nothing.
    const StreamedCurveKeys cache = memory->cache[0];
    EXPECT_EQ(Sample(*memory, 0.25f, 2), (std::vector<float>{1.5f, 5}));
    EXPECT_EQ(memory->readOffset, afterFirst);
    EXPECT_EQ(std::memcmp(&cache, memory->cache, sizeof(StreamedCurveKeys)), 0);

    // At a key's frame time the value is its c3; a curve keeps its segment until its next key.
    EXPECT_EQ(Sample(*memory, 1.0f, 2), (std::vector<float>{10, 7}));
    EXPECT_EQ(memory->readOffset, 8 + 40 + 28 + 28);

    // A step back rescans from the first frame and equals a fresh memory.
    const std::vector<float> back = Sample(*memory, 0.5f, 2);
    ClipMemory* fresh = CreateClipMemory(clip, 2, heap);
    EXPECT_EQ(back, Sample(*fresh, 0.5f, 2));
    EXPECT_EQ(back, (std::vector<float>{2, 7}));
    EXPECT_EQ(memory->readOffset, fresh->readOffset);
    DestroyClipMemory(fresh, heap);

    // The one-curve read moves the cache the same way.
    EXPECT_EQ(EvaluateClipCurve(clip, 0.75f, *memory, 0), 2.5f);
    EXPECT_EQ(memory->time, 0.75f);
    DestroyClipMemory(memory, heap);
}

TEST_F(ClipSamplingFixture, FourCurvesAtATimeEqualOneAtATime)
{
    std::vector<TestKey> keys;
    for (UInt32 c = 0; c < 7; ++c)
        keys.push_back({c, 0.1f * float(c), -0.3f, 1.7f + float(c), 0.25f * float(c)});
    SetStream(StreamWords({{0, keys}, {kInfinity, {{0, 0, 0, 0, 0}}}}), 7);
    ClipMemory* memory = CreateClipMemory(clip, 7, heap);
    ClipMemory* single = CreateClipMemory(clip, 7, heap);
    const std::vector<float> all = Sample(*memory, 0.37f, 7);
    for (UInt32 c = 0; c < 7; ++c)
        EXPECT_EQ(all[c], EvaluateClipCurve(clip, 0.37f, *single, c)) << c;
    DestroyClipMemory(memory, heap);
    DestroyClipMemory(single, heap);
}

TEST_F(ClipSamplingFixture, DenseCurvesInterpolateAndHoldTheEndRows)
{
    // Two curves at 10 frames a second from 1 s: rows (0, 100), (1, 110), (3, 130).
    SetDense(3, 2, 10, 1.0f, {0, 100, 1, 110, 3, 130});
    ClipMemory* memory = CreateClipMemory(clip, 2, heap);
    struct Case {
        float time;
        float first, second;
    };
    const Case kCases[] = {
        {1.0f, 0, 100},      // the begin time is row 0
        {1.15f, 2, 120},     // between rows 1 and 2
        {0.95f, -0.5f, 95},  // within one frame before: extrapolated from rows 0 and 1
        {0.8f, 0, 100},      // further before: row 0
        {1.2f, 3, 130},      // the last row
        {50.0f, 3, 130},     // after the end
        {kInfinity, 3, 130}, {-kInfinity, 0, 100},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.time);
        const std::vector<float> values = Sample(*memory, c.time, 2);
        EXPECT_NEAR(values[0], c.first, 1e-5f);
        EXPECT_NEAR(values[1], c.second, 1e-4f);
    }
    DestroyClipMemory(memory, heap);

    // One frame: its sample at every time.
    SetDense(1, 1, 30, 0, {4});
    memory = CreateClipMemory(clip, 1, heap);
    for (float time : {-1.0f, 0.0f, 0.01f, 3.0f})
        EXPECT_EQ(Sample(*memory, time, 1)[0], 4.0f) << time;
    DestroyClipMemory(memory, heap);
}

TEST_F(ClipSamplingFixture, CurvesAreNumberedStreamedThenDenseThenConstant)
{
    SetStream(
        StreamWords({{0, {{0, 0, 0, 0, 10}, {1, 0, 0, 0, 11}, {2, 0, 0, 0, 12}}}, {kInfinity, {{0, 0, 0, 0, 0}}}}), 3);
    SetDense(2, 2, 1, 0, {20, 21, 20, 21});
    SetConstants({30, 31, 32, 33});
    EXPECT_EQ(GetClipCurveCount(clip), 9u);
    ClipMemory* memory = CreateClipMemory(clip, 9, heap);
    EXPECT_EQ(memory->constantCount, 4);
    const std::vector<float> expected = {10, 11, 12, 20, 21, 30, 31, 32, 33};
    EXPECT_EQ(Sample(*memory, 0.5f, 9), expected);
    ClipMemory* single = CreateClipMemory(clip, 9, heap);
    for (UInt32 c = 0; c < 9; ++c)
        EXPECT_EQ(EvaluateClipCurve(clip, 0.5f, *single, c), expected[c]) << c;
    // A dense or constant curve leaves the cache where it was.
    ClipMemory* untouched = CreateClipMemory(clip, 9, heap);
    EvaluateClipCurve(clip, 0.5f, *untouched, 6);
    EvaluateClipCurve(clip, 0.5f, *untouched, 4);
    EXPECT_EQ(untouched->time, -kInfinity);
    EXPECT_EQ(untouched->readOffset, 0);
    // Past the last curve: 0.
    EXPECT_EQ(EvaluateClipCurve(clip, 0.5f, *single, 9), 0.0f);
    DestroyClipMemory(memory, heap);
    DestroyClipMemory(single, heap);
    DestroyClipMemory(untouched, heap);
}

TEST(ClipSampling, ComputeClipTime)
{
    struct Case {
        bool loop, reverse;
        float normalized, cycleOffset;
        float u, cycle;
    };
    const Case kCases[] = {
        {true, false, 2.25f, 0, 0.25f, 2},       {true, true, 2.25f, 0, 0.75f, 2},
        {false, false, 2.25f, 0, 1, 2},          {false, false, -0.5f, 0, 0, -0.0f},
        {false, true, 0.25f, 0, 0.75f, 0},       {true, false, 0.5f, 0.75f, 0.25f, 1},
        {true, false, -0.25f, 0, -0.25f, -0.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.loop << c.reverse << " " << c.normalized << " " << c.cycleOffset);
        float u = -9, cycle = -9;
        const float time = ComputeClipTime(c.loop, c.reverse, c.normalized, 1.0f, 3.0f, c.cycleOffset, u, cycle);
        EXPECT_FLOAT_EQ(u, c.u);
        EXPECT_FLOAT_EQ(cycle, c.cycle);
        EXPECT_FLOAT_EQ(time, 1.0f + 2.0f * c.u);
    }
}

// Damaged clip data, each read inside the data (run under ASan by the sanitizer preset).
TEST_F(ClipSamplingFixture, DamagedStreamsAreReadWithinTheirWords)
{
    // A key naming a curve at or past the cache is skipped, the rest of its frame still read.
    SetStream(StreamWords({{0, {{5, 0, 0, 0, 99}, {0, 0, 0, 0, 3}, {0xFFFFFFFF, 0, 0, 0, 99}}}}), 1);
    ClipMemory* memory = CreateClipMemory(clip, 1, heap);
    EXPECT_EQ(Sample(*memory, 0.5f, 1)[0], 3.0f);
    // No terminating frame: the scan stops at the end of the words.
    EXPECT_EQ(memory->readOffset, 8 + 3 * 20);
    EXPECT_EQ(Sample(*memory, 100.0f, 1)[0], 3.0f);
    DestroyClipMemory(memory, heap);

    // A key count past the words: the frame is not read.
    SetStream(StreamWords({{0, {{0, 0, 0, 0, 3}}}}, 1000000), 1);
    memory = CreateClipMemory(clip, 1, heap);
    EXPECT_EQ(Sample(*memory, 0.5f, 1)[0], 0.0f);
    EXPECT_EQ(memory->readOffset, 0);
    DestroyClipMemory(memory, heap);

    // A stream cut inside a frame header, and a NaN time (which always rescans and consumes nothing).
    std::vector<UInt32> words = StreamWords(TwoCurveStream());
    words.resize(1);
    SetStream(words, 2);
    memory = CreateClipMemory(clip, 2, heap);
    EXPECT_EQ(Sample(*memory, 5.0f, 2), (std::vector<float>{0, 0}));
    DestroyClipMemory(memory, heap);
    SetStream(StreamWords(TwoCurveStream()), 2);
    memory = CreateClipMemory(clip, 2, heap);
    EXPECT_EQ(Sample(*memory, 0.25f, 2), (std::vector<float>{1.5f, 5}));
    const std::vector<float> nan = Sample(*memory, NAN, 2);
    EXPECT_EQ(memory->readOffset, 0);
    EXPECT_EQ(Sample(*memory, 0.25f, 2), (std::vector<float>{1.5f, 5}));
    (void)nan;
    DestroyClipMemory(memory, heap);

    // A memory made for fewer streamed curves than the clip has reads only what it caches.
    ClipMemory* small = CreateClipMemory(clip, 2, heap);
    clip.m_StreamedClip.curveCount = 4;
    EXPECT_EQ(Sample(*small, 0.25f, 4), (std::vector<float>{1.5f, 5, 0, 0}));
    EXPECT_EQ(EvaluateClipCurve(clip, 0.25f, *small, 3), 0.0f);
    DestroyClipMemory(small, heap);
}

TEST_F(ClipSamplingFixture, DamagedDenseAndConstantBlocksAreBounded)
{
    // Curves but no frame: every dense curve reads 0 rather than the row before the array.
    SetDense(0, 2, 10, 0, {});
    ClipMemory* memory = CreateClipMemory(clip, 2, heap);
    EXPECT_EQ(Sample(*memory, 0.0f, 2), (std::vector<float>{0, 0}));
    DestroyClipMemory(memory, heap);

    // A frame count past the sample array: only the rows stored are read (the last stored row holds).
    SetDense(100, 2, 1, 0, {1, 2, 3, 4});
    memory = CreateClipMemory(clip, 2, heap);
    EXPECT_EQ(Sample(*memory, 50.0f, 2), (std::vector<float>{3, 4}));
    DestroyClipMemory(memory, heap);

    // Constant counts never go negative nor past the stored values.
    SetDense(1, 2, 1, 0, {1, 2});
    SetConstants({7, 8});
    memory = CreateClipMemory(clip, 1, heap);  // fewer than the dense curves
    EXPECT_EQ(memory->constantCount, 0);
    DestroyClipMemory(memory, heap);
    memory = CreateClipMemory(clip, 40, heap);  // more than the clip has
    EXPECT_EQ(memory->constantCount, 2);
    // An output smaller than the clip is written only as far as it goes; a larger one keeps its tail.
    EXPECT_EQ(Sample(*memory, 0.0f, 3), (std::vector<float>{1, 2, 7}));
    EXPECT_EQ(Sample(*memory, 0.0f, 5), (std::vector<float>{1, 2, 7, 8, 0}));
    ClipOutput empty;
    EvaluateClip(clip, 0.0f, *memory, empty);
    DestroyClipMemory(memory, heap);

    // Stored counts far past the data size nothing by themselves: the cache holds what the stream can key and
    // the backed count what the arrays hold.
    SetStream(StreamWords({{0, {{0, 0, 0, 0, 3}}}}), 0xFFFFFFF0u);
    SetDense(1, 1000000000, 1, 0, {1, 2});
    memory = CreateClipMemory(clip, 0xFFFFFFFFu, heap);
    EXPECT_EQ(memory->curveCount, 1u);
    EXPECT_LE(GetClipStoredCurveCount(clip), 1u + 2u + 2u);
    EXPECT_EQ(Sample(*memory, 0.0f, 3), (std::vector<float>{3, 0, 0}));
    DestroyClipMemory(memory, heap);
}

TEST_F(ClipSamplingFixture, TransformReadersSkipMissingSlotsAndNeverGiveNaN)
{
    ClipMuscleConstant constant;
    constant.m_Clip = &clip;
    SetConstants({1, 2, 3, 0, 0, 0, 0});
    ClipMemory* memory = CreateClipMemory(clip, 7, heap);

    // No motion or root curves: identity transforms.
    EXPECT_FALSE(HasMotionCurves(constant));
    EXPECT_FALSE(HasRootCurves(constant));
    for (const xform& x : {GetMotionX(constant, *memory, 0), GetRootX(constant, *memory, 0), GetRootStartX(constant),
                           GetMotionStopX(constant)}) {
        EXPECT_EQ(x.t.x, 0);
        EXPECT_EQ(x.q.w, 1);
        EXPECT_EQ(x.s.x, 1);
    }

    // Root curves whose rotation is all zero: the identity rotation, not NaN.
    for (int slot = 0; slot < 7; ++slot)
        constant.m_IndexArray[size_t(7 + slot)] = slot;
    EXPECT_TRUE(HasRootCurves(constant));
    const xform root = GetRootX(constant, *memory, 0);
    EXPECT_EQ(root.t.x, 1);
    EXPECT_EQ(root.t.z, 3);
    EXPECT_EQ(root.q.x, 0);
    EXPECT_EQ(root.q.w, 1);
    const xform start = GetRootStartX(constant);  // no start values stored: read as absent
    EXPECT_TRUE(std::isfinite(start.q.w));

    // Slots naming curves past the clip (or any negative number) read as missing.
    constant.m_IndexArray[7] = 1000;
    constant.m_IndexArray[8] = -7;
    constant.m_IndexArray[13] = 0x7FFFFFFF;
    const xform damaged = GetRootX(constant, *memory, 0);
    EXPECT_EQ(damaged.t.x, 0);
    EXPECT_EQ(damaged.t.y, 0);
    EXPECT_EQ(damaged.q.w, 1);
    HumanPose pose;
    float values[3] = {4, 5, 6};
    constant.m_IndexArray[42] = 2;
    constant.m_IndexArray[43] = 500;
    ClipValuesToHumanPose(constant, values, 3, pose);
    EXPECT_EQ(pose.m_DoFArray[0], 6);
    EXPECT_EQ(pose.m_DoFArray[1], 0);
    EXPECT_TRUE(std::isfinite(pose.m_RootX.q.w));
    DeltaStartToHumanPose(constant, pose);
    EXPECT_EQ(pose.m_DoFArray[0], 0);
    DestroyClipMemory(memory, heap);
    constant.m_Clip = nullptr;
}

TEST(ClipSampling, NormalizeQuaternionSafe)
{
    const float4 unit = NormalizeQuaternionSafe({0, 0, 3, 4});
    EXPECT_FLOAT_EQ(unit.z, 0.6f);
    EXPECT_FLOAT_EQ(unit.w, 0.8f);
    for (const float4& q : {float4{0, 0, 0, 0}, float4{NAN, 0, 0, 1}, float4{kInfinity, 0, 0, 0}}) {
        const float4 n = NormalizeQuaternionSafe(q);
        EXPECT_EQ(n.x, 0);
        EXPECT_EQ(n.w, 1);
    }
}

}  // namespace
