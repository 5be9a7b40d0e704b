// Sampling a clip of 40 streamed curves at 60 frames a second over its two-second loop, through the clip memory's
// cache (one cursor for every curve, a rescan at each loop), against a bare loop over the same keys with a cursor
// per curve evaluating the same cubics into an array: the cache costs at most twice the bare loop.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ClipSampling.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace kinetra;

constexpr float kLoopSeconds = 2.0f;
constexpr int kFramesPerLoop = 120;

// Curves keyed every 0.1 s with varying values and slopes.
BuiltClip BuildBenchmarkClip(size_t curves, memory::Allocator& allocator)
{
    ClipDescription description;
    description.stopTime = kLoopSeconds;
    description.loopTime = true;
    for (size_t c = 0; c < curves; ++c) {
        ClipCurveDescription curve;
        curve.id = UInt32(c + 1);
        for (int k = 0; k <= 20; ++k) {
            AnimationCurve::Keyframe key(0.1f * float(k), std::sin(0.3f * float(k) + float(c)));
            key.inSlope = key.outSlope = std::cos(0.3f * float(k) + float(c));
            curve.curve.AddKey(key);
        }
        description.curves.push_back(curve);
    }
    std::string error;
    return BuildClipMuscleConstant(description, allocator, &error);
}

float FrameTime(int frame) { return kLoopSeconds * float(frame % kFramesPerLoop) / float(kFramesPerLoop); }

void BM_EvaluateClip(benchmark::State& state)
{
    memory::ChainedAllocator blobs(1 << 16);
    memory::KinetraAllocator heap(kMemAnimation);
    const size_t curves = size_t(state.range(0));
    const BuiltClip built = BuildBenchmarkClip(curves, blobs);
    const Clip& clip = *built.constant->m_Clip;
    ClipMemory* memory = CreateClipMemory(clip, GetClipCurveCount(clip), heap);
    ClipOutput* output = CreateClipOutput(GetClipCurveCount(clip), heap);
    int frame = 0;
    for (auto _ : state) {
        EvaluateClip(clip, FrameTime(frame++), *memory, *output);
        benchmark::DoNotOptimize(output->values);
        benchmark::ClobberMemory();
    }
    DestroyClipOutput(output, heap);
    DestroyClipMemory(memory, heap);
}
BENCHMARK(BM_EvaluateClip)->Arg(40);

void BM_PlainHermiteCurves(benchmark::State& state)
{
    memory::ChainedAllocator blobs(1 << 16);
    const size_t curves = size_t(state.range(0));
    const BuiltClip built = BuildBenchmarkClip(curves, blobs);
    std::vector<StreamedFrame> frames;
    DecodeStreamedClip(built.constant->m_Clip->m_StreamedClip, frames);
    // Per curve its keys in time order.
    struct Key {
        float time, c0, c1, c2, c3;
    };
    std::vector<std::vector<Key>> keys(curves);
    for (const StreamedFrame& f : frames) {
        for (const StreamedKey& key : f.keys) {
            if (key.curve < curves)
                keys[key.curve].push_back(
                    {f.time, key.coefficients[0], key.coefficients[1], key.coefficients[2], key.coefficients[3]});
        }
    }
    std::vector<size_t> cursor(curves, 0);
    std::vector<float> values(curves);
    float previous = -INFINITY;
    int frame = 0;
    for (auto _ : state) {
        const float t = FrameTime(frame++);
        if (t < previous)
            std::fill(cursor.begin(), cursor.end(), 0);
        previous = t;
        for (size_t c = 0; c < curves; ++c) {
            const std::vector<Key>& k = keys[c];
            size_t i = cursor[c];
            while (i + 1 < k.size() && k[i + 1].time <= t)
                ++i;
            cursor[c] = i;
            const float d = t - k[i].time;
            values[c] = ((k[i].c0 * d + k[i].c1) * d + k[i].c2) * d + k[i].c3;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainHermiteCurves)->Arg(40);

VEXIL_BENCHMARK_RATIO("BM_EvaluateClip/40", "BM_PlainHermiteCurves/40", 2.0);

}  // namespace
