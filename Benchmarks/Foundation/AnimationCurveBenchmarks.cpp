#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/AnimationCurve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
const int kKeyCount = 16;
const int kSamplesPerPass = 4096;

// 16 keys over about 0..15 with random values and slopes; fixed seed.
std::vector<Keyframe> MakeKeys()
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_real_distribution<float> gap(0.5f, 1.5f);
    std::vector<Keyframe> keys;
    float time = 0.0f;
    for (int i = 0; i < kKeyCount; ++i) {
        Keyframe key(time, value(random));
        key.inSlope = value(random);
        key.outSlope = value(random);
        keys.push_back(key);
        time += gap(random);
    }
    return keys;
}

// Sample times moving forward through the whole curve: about 270 samples per segment, as when a particle
// system or an animation advances frame by frame.
std::vector<float> MakeForwardTimes(const std::vector<Keyframe>& keys)
{
    std::vector<float> times(kSamplesPerPass);
    const float begin = keys.front().time;
    const float length = keys.back().time - begin;
    for (int i = 0; i < kSamplesPerPass; ++i)
        times[i] = begin + length * float(i) / float(kSamplesPerPass);
    return times;
}

// The cacheless way: a binary search for the segment and the Hermite form, every sample.
float EvaluateBySearch(const std::vector<Keyframe>& keys, float t)
{
    auto above =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& key) { return time < key.time; });
    const size_t rhs = std::min(size_t(above - keys.begin()), keys.size() - 1);
    const size_t lhs = rhs == 0 ? 0 : rhs - 1;
    const Keyframe& a = keys[lhs];
    const Keyframe& b = keys[rhs];
    const float dx = b.time - a.time;
    if (dx == 0.0f)
        return a.value;
    const float s = (t - a.time) / dx, s2 = s * s, s3 = s2 * s;
    return a.value * (2 * s3 - 3 * s2 + 1) + dx * a.outSlope * (s3 - 2 * s2 + s) + dx * b.inSlope * (s3 - s2) +
           b.value * (3 * s2 - 2 * s3);
}
}  // namespace

// Target: at least 50 million evaluations per second (items_per_second).
static void BM_AnimationCurve_Evaluate(benchmark::State& state)
{
    const std::vector<Keyframe> keys = MakeKeys();
    const std::vector<float> times = MakeForwardTimes(keys);
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    for (float t : times)
        benchmark::DoNotOptimize(curve.Evaluate(t));
    for (auto _ : state) {
        float sum = 0.0f;
        for (float t : times)
            sum += curve.Evaluate(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamplesPerPass);
}
BENCHMARK(BM_AnimationCurve_Evaluate);

static void BM_HermiteSearch_Evaluate(benchmark::State& state)
{
    const std::vector<Keyframe> keys = MakeKeys();
    const std::vector<float> times = MakeForwardTimes(keys);
    for (auto _ : state) {
        float sum = 0.0f;
        for (float t : times)
            sum += EvaluateBySearch(keys, t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamplesPerPass);
}
BENCHMARK(BM_HermiteSearch_Evaluate);

// With 16 keys a binary search in forward order is short and well predicted, so the cache mostly saves the
// per-sample Hermite set-up.
VEXIL_BENCHMARK_SPEEDUP("BM_AnimationCurve_Evaluate", "BM_HermiteSearch_Evaluate", 1.2);
