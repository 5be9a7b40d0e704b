/*
 * Times the engine's Animation update against a bare curve loop doing the same sampling
 * arithmetic. MakeAllKeys feeds both benchmarks the same curves: the engine side copies them into
 * clips played on a small hierarchy, and the baseline evaluates them with Hermite and adds
 * weighted results into an array. Setup, the binding update and teardown stay outside the timed
 * loops. The ratio line at the end pairs the two by registered name and argument, so renaming a
 * benchmark or changing its argument means changing that line too.
 */
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const int kTransforms = 20;  // three curves each: position, rotation, scale
// Must be at least 2: MakeKeys divides by kKeys - 1, and Hermite reads a second key.
const int kKeys = 4;
const float kStep = 1.0f / 60.0f;

// Keys over [0, 2] with random values and slopes; the same seed for both sides.
template <class T, class Make>
std::vector<KeyframeTpl<T>> MakeKeys(std::mt19937& random, Make make)
{
    std::vector<KeyframeTpl<T>> keys;
    for (int k = 0; k < kKeys; ++k) {
        // Times are spread evenly with both ends included: for four keys 0, 0.667, 1.333 and 2.
        KeyframeTpl<T> key(2.0f * float(k) / float(kKeys - 1), make(random));
        // Slopes come from the same generator as values, so for rotations they are unit
        // quaternions too.
        key.inSlope = make(random);
        key.outSlope = make(random);
        keys.push_back(key);
    }
    return keys;
}

Vector3f RandomVector(std::mt19937& random)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    return Vector3f(value(random), value(random), value(random));
}
Quaternionf RandomQuaternion(std::mt19937& random)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // The fixed w of 1.5 keeps the length at 1.5 or more, so normalizing never divides by zero.
    return Normalize(Quaternionf(value(random), value(random), value(random), 1.5f));
}

// Outer vectors are indexed by transform and run in parallel; each inner vector holds one curve's
// keys in ascending time.
struct ClipKeys {
    std::vector<std::vector<KeyframeTpl<Vector3f>>> positions, scales;
    std::vector<std::vector<KeyframeTpl<Quaternionf>>> rotations;
};

std::vector<ClipKeys> MakeAllKeys(int states)
{
    // One generator runs through all clips, so each gets different curves. Changing the order of
    // draws changes every later key, but alike for both benchmarks.
    std::mt19937 random(23);
    std::vector<ClipKeys> clips(static_cast<size_t>(states));
    for (ClipKeys& clip : clips) {
        for (int t = 0; t < kTransforms; ++t) {
            clip.positions.push_back(MakeKeys<Vector3f>(random, RandomVector));
            clip.rotations.push_back(MakeKeys<Quaternionf>(random, RandomQuaternion));
            clip.scales.push_back(MakeKeys<Vector3f>(random, RandomVector));
        }
    }
    return clips;
}

// Evaluates one curve at t. Needs two or more keys with strictly rising times, since dx is a
// divisor.
template <class T>
T Hermite(const std::vector<KeyframeTpl<T>>& keys, float t)
{
    size_t rhs = 1;
    // Stops at the last key, so a late t uses the final segment. With t = 1 the scan passes 0.667
    // and stops at 1.333.
    while (rhs < keys.size() - 1 && keys[rhs].time < t)
        ++rhs;
    const KeyframeTpl<T>& a = keys[rhs - 1];
    const KeyframeTpl<T>& b = keys[rhs];
    const float dx = b.time - a.time;
    // Clamping holds the end values outside the keyed range: s = 0 gives a.value and s = 1 gives
    // b.value.
    const float s = std::min(std::max((t - a.time) / dx, 0.0f), 1.0f), s2 = s * s, s3 = s2 * s;
    // Slopes are per second while s runs from 0 to 1, hence the factor dx. At s = 0.5 each value
    // weighs 0.5 and the slopes weigh 0.125 * dx and -0.125 * dx.
    return a.value * (2 * s3 - 3 * s2 + 1) + a.outSlope * (dx * (s3 - 2 * s2 + s)) + b.inSlope * (dx * (s3 - s2)) +
           b.value * (3 * s2 - 2 * s3);
}

}  // namespace

// The candidate: one Animation with a state per clip, every state playing and weighted, each clip driving the
// same 60 transform channels of 20 children; every iteration is one update (step, sample, blend, write).
static void BM_SampleAnimationStates(benchmark::State& state)
{
    const int states = int(state.range(0));
    // Every engine object below is created and destroyed between this call and the matching stop.
    StartObjectSystemForBenchmarks(&RegisterAnimationClassLifecycles);
    {
        const std::vector<ClipKeys> keys = MakeAllKeys(states);
        Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
        for (int t = 0; t < kTransforms; ++t) {
            Vexil::GameObject& child =
                CreateGameObjectWithComponents(("c" + std::to_string(t)).c_str(), "Transform", nullptr);
            child.GetTransformPtr()->SetParent(root.GetTransformPtr());
        }
        auto* animation = static_cast<Animation*>(AddComponent(root, Animation::GetClassIDStatic(), nullptr, nullptr));
        std::vector<AnimationClip*> clips;
        for (int s = 0; s < states; ++s) {
            auto* clip = static_cast<AnimationClip*>(
                CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
            clip->SetName(("s" + std::to_string(s)).c_str());
            clip->m_Legacy = true;
            // Time grows without end while the keys cover two seconds; looping matches the
            // baseline's fmod.
            clip->m_WrapMode = kWrapModeLoop;
            for (int t = 0; t < kTransforms; ++t) {
                // Must equal the child's name given above, since the path is what ties a curve to
                // its transform.
                const std::string path = "c" + std::to_string(t);
                Vector3Curve position;
                position.path = path;
                // A first and past-the-end pointer pair, relying on each list holding exactly
                // kKeys keys.
                position.curve.Assign(keys[size_t(s)].positions[size_t(t)].data(),
                                      keys[size_t(s)].positions[size_t(t)].data() + kKeys);
                clip->m_PositionCurves.push_back(position);
                QuaternionCurve rotation;
                rotation.path = path;
                rotation.curve.Assign(keys[size_t(s)].rotations[size_t(t)].data(),
                                      keys[size_t(s)].rotations[size_t(t)].data() + kKeys);
                clip->m_RotationCurves.push_back(rotation);
                Vector3Curve scale;
                scale.path = path;
                scale.curve.Assign(keys[size_t(s)].scales[size_t(t)].data(),
                                   keys[size_t(s)].scales[size_t(t)].data() + kKeys);
                clip->m_ScaleCurves.push_back(scale);
            }
            clip->AwakeFromLoad(0);
            clips.push_back(clip);
            animation->m_Animations.push_back(clip);
        }
        animation->BuildAnimationStates();
        // All states take part with equal weight, which the baseline mirrors with 1 / states per
        // clip.
        for (AnimationState* each : animation->GetStates()) {
            each->SetEnabled(true);
            each->SetWeight(1.0f);
        }
        double time = 0.0;
        animation->UpdateAnimation(time);  // binds
        for (auto _ : state) {
            time += kStep;
            animation->UpdateAnimation(time);
        }
        benchmark::DoNotOptimize(root.GetTransformPtr()->GetChild(0).GetLocalPosition().x);
        // Three curves per transform: 100 states make 6000 items an iteration, counted the same
        // way in the baseline.
        state.SetItemsProcessed(int64_t(state.iterations()) * states * kTransforms * 3);
        // The root goes first because its Animation still refers to the clips deleted below.
        DestroyObjectImmediate(&root);
        for (AnimationClip* clip : clips)
            DeleteObject(clip);
    }
    StopObjectSystemForBenchmarks();
}
BENCHMARK(BM_SampleAnimationStates)->Arg(100);

// The baseline: the same keys evaluated by a plain Hermite loop into an array, with the same weighted sums.
static void BM_PlainCurveEval(benchmark::State& state)
{
    const int states = int(state.range(0));
    const std::vector<ClipKeys> keys = MakeAllKeys(states);
    // Ten floats per transform: three for position, four for rotation, three for scale.
    std::vector<float> out(size_t(kTransforms) * 10);
    double time = 0.0;
    const float weight = 1.0f / float(states);
    for (auto _ : state) {
        time += kStep;
        // Wraps into the keyed range, so a time of 2.5 samples at 0.5. The running sum stays a
        // double to lose less precision over many iterations.
        const float t = float(std::fmod(time, 2.0));
        // The loop below accumulates, so the last frame's sums must be cleared first.
        std::fill(out.begin(), out.end(), 0.0f);
        for (int s = 0; s < states; ++s) {
            const ClipKeys& clip = keys[size_t(s)];
            for (int c = 0; c < kTransforms; ++c) {
                // Start of this transform's ten floats; transform 3 begins at index 30.
                float* o = &out[size_t(c) * 10];
                const Vector3f p = Hermite(clip.positions[size_t(c)], t);
                const Quaternionf q = Hermite(clip.rotations[size_t(c)], t);
                const Vector3f k = Hermite(clip.scales[size_t(c)], t);
                o[0] += p.x * weight, o[1] += p.y * weight, o[2] += p.z * weight;
                o[3] += q.x * weight, o[4] += q.y * weight, o[5] += q.z * weight, o[6] += q.w * weight;
                o[7] += k.x * weight, o[8] += k.y * weight, o[9] += k.z * weight;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * states * kTransforms * 3);
}
BENCHMARK(BM_PlainCurveEval)->Arg(100);

// The engine also steps every state, keeps the blend masks and writes the transforms; the curves' cached
// segments save it the search.
VEXIL_BENCHMARK_RATIO("BM_SampleAnimationStates/100", "BM_PlainCurveEval/100", 3.0);
