// Animators through both frame passes: 100 of them with 0 workers against a bare Hermite loop over the same
// keys of every clip they sample at the same times (at most 3 times), and 1000 of them with the scheduler's
// default workers (at most 7), its parallel efficiency over the same work with 0 workers measured in the same run
// (at least 0.5). The controller has two layers: a 1D tree of three clips on "Speed" (at 0.25, two of them
// weighted) and an override layer of one clip; every clip has 40 streamed curves (ten rotations), and the clips
// bind 20 transforms of each animator's hierarchy.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kAnimatorBones = 20;
constexpr int kRotationsPerClip = 10;  // 40 curves
constexpr int kKeysPerCurve = 9;
constexpr float kFrame = 1.0f / 60;

void RegisterAnimatorBenchmarkClasses()
{
    RegisterAnimationClassLifecycles();
    RegisterAnimatorClassLifecycles();
}

std::string BoneName(int i) { return "b" + std::to_string(i); }

// The keys of one curve of a clip: a smooth wave, different for each clip and curve.
std::vector<::Keyframe> CurveKeys(int clip, int curve)
{
    std::vector<::Keyframe> keys;
    for (int k = 0; k < kKeysPerCurve; ++k) {
        const float t = float(k) / float(kKeysPerCurve - 1);
        ::Keyframe key(t, 0.3f * std::sin(6.2831853f * t + 0.37f * float(curve) + float(clip)));
        key.inSlope = key.outSlope = 0.3f * 6.2831853f * std::cos(6.2831853f * t + 0.37f * float(curve) + float(clip));
        keys.push_back(key);
    }
    return keys;
}

struct AnimatorScene {
    std::vector<AnimationClip*> clips;
    AnimatorController* controller = nullptr;
    std::vector<Vexil::GameObject*> roots;
    std::vector<Animator*> animators;
};

// Clip c animates the rotations of bones firstBone .. firstBone + 9.
AnimationClip* MakeAnimatorClip(int c, int firstBone)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
    kinetra::ClipDescription description;
    description.loopTime = true;
    for (int r = 0; r < kRotationsPerClip; ++r) {
        for (int component = 0; component < 4; ++component) {
            const std::vector<::Keyframe> keys = CurveKeys(c, r * 4 + component);
            kinetra::ClipCurveDescription curve;
            curve.curve.Assign(keys.data(), keys.data() + keys.size());
            curve.id = HashBindingText(BoneName(firstBone + r).c_str());
            curve.typeID = 2;
            curve.keepStreamed = true;
            description.curves.push_back(curve);
        }
    }
    std::string error;
    const kinetra::BuiltClip built =
        kinetra::BuildClipMuscleConstant(description, clip->GetMuscleClipAllocator(), &error);
    size_t previous = SIZE_MAX;
    for (size_t curve : built.curveOrder) {
        if (curve / 4 == previous)
            continue;
        previous = curve / 4;
        StoredGenericBinding binding;
        binding.path = HashBindingText(BoneName(firstBone + int(curve / 4)).c_str());
        binding.attribute = 2;  // the rotation
        binding.classID = 4;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    }
    clip->SetMuscleClip(built.constant, 1);
    return clip;
}

AnimatorController* MakeAnimatorController(const std::vector<AnimationClip*>& clips)
{
    auto* controller = static_cast<AnimatorController*>(
        CreateObjectFromClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
    kinetra::ControllerDescription description;
    kinetra::ParameterDescription speed;
    speed.name = "Speed";
    speed.defaultFloat = 0.25f;
    description.parameters.push_back(speed);
    kinetra::LayerDescription base;
    base.name = "Base";
    kinetra::StateDescription move;
    move.name = "Move";
    move.motion.parameter = "Speed";
    for (int c = 0; c < 3; ++c) {
        kinetra::MotionDescription leaf;
        leaf.clip = c;
        move.motion.children.push_back(leaf);
        move.motion.thresholds.push_back(0.5f * float(c));
    }
    base.states.push_back(move);
    kinetra::LayerDescription upper;
    upper.name = "Upper";
    kinetra::StateDescription lean;
    lean.name = "Lean";
    lean.motion.clip = 3;
    upper.states.push_back(lean);
    description.layers = {base, upper};
    std::string error;
    const kinetra::BuiltController built =
        kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
    for (SInt32 leaf : built.leafClips)
        controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clips[size_t(leaf)]));
    controller->SetConstant(built.constant, 8192);
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    return controller;
}

AnimatorScene MakeAnimatorScene(int count)
{
    AnimatorScene scene;
    for (int c = 0; c < 4; ++c)
        scene.clips.push_back(MakeAnimatorClip(c, c < 3 ? 0 : kRotationsPerClip));
    scene.controller = MakeAnimatorController(scene.clips);
    for (int a = 0; a < count; ++a) {
        Vexil::GameObject& root = CreateGameObjectWithComponents("animated", "Transform", nullptr);
        for (int b = 0; b < kAnimatorBones; ++b) {
            Vexil::GameObject& bone = CreateGameObjectWithComponents(BoneName(b).c_str(), "Transform", nullptr);
            bone.GetTransformPtr()->SetParent(root.GetTransformPtr());
        }
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
        animator->m_Controller = scene.controller;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        scene.roots.push_back(&root);
        scene.animators.push_back(animator);
    }
    return scene;
}

void DestroyAnimatorScene(AnimatorScene& scene)
{
    for (Vexil::GameObject* root : scene.roots)
        DestroyObjectImmediate(root);
    DestroyObjectImmediate(scene.controller);
    for (AnimationClip* clip : scene.clips)
        DestroyObjectImmediate(clip);
}

void StartAnimators(int workers)
{
    InitializeAnimationModule();
    StartObjectSystemForBenchmarks(&RegisterAnimatorBenchmarkClasses);
    DestroyJobScheduler();
    CreateJobScheduler(workers);
}

void StopAnimators()
{
    DestroyJobScheduler();
    StopObjectSystemForBenchmarks();
    CleanupAnimationModule();
}

// Both passes over the scene's animators, one frame each iteration.
void RunAnimatorFrames(benchmark::State& state, AnimatorScene& scene)
{
    for (auto _ : state)
        UpdateAnimators(scene.animators.data(), scene.animators.size(), true, true, kFrame, kFrame);
    benchmark::DoNotOptimize(scene.roots[0]->GetTransformPtr()->GetChild(0).GetLocalRotation());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.animators.size()));
}

int DefaultWorkers()
{
    SetDefaultJobWorkerCount(-1);
    CreateJobScheduler(-1);
    const int workers = std::min(GetJobScheduler()->GetWorkerCount(), 7);
    DestroyJobScheduler();
    return workers;
}

}  // namespace

static void BM_EvaluateAnimators(benchmark::State& state)
{
    StartAnimators(0);
    AnimatorScene scene = MakeAnimatorScene(int(state.range(0)));
    RunAnimatorFrames(state, scene);
    DestroyAnimatorScene(scene);
    StopAnimators();
}
BENCHMARK(BM_EvaluateAnimators)->Arg(100)->Unit(benchmark::kMicrosecond);

// The baseline: for every animator, every clip it samples (two of the tree's and the override layer's), a cursor
// per curve walks the same keys at the same times and evaluates the Hermite segment into an array.
static void BM_PlainHermiteCurves(benchmark::State& state)
{
    const int animators = int(state.range(0));
    const int sampledClips[] = {0, 1, 3};
    const int curves = kRotationsPerClip * 4;
    std::vector<std::vector<::Keyframe>> keys;
    for (int c : sampledClips)
        for (int curve = 0; curve < curves; ++curve)
            keys.push_back(CurveKeys(c, curve));
    std::vector<int> cursors(size_t(animators) * keys.size(), 0);
    std::vector<float> out(size_t(animators) * keys.size());
    float time = 0;
    for (auto _ : state) {
        time += kFrame;
        if (time >= 1.0f) {
            time -= 1.0f;
            std::fill(cursors.begin(), cursors.end(), 0);
        }
        size_t slot = 0;
        for (int a = 0; a < animators; ++a) {
            for (const std::vector<::Keyframe>& curve : keys) {
                int& k = cursors[slot];
                while (k + 2 < int(curve.size()) && curve[size_t(k) + 1].time <= time)
                    ++k;
                const ::Keyframe& p = curve[size_t(k)];
                const ::Keyframe& q = curve[size_t(k) + 1];
                const float dt = q.time - p.time;
                const float s = (time - p.time) / dt;
                const float s2 = s * s, s3 = s2 * s;
                out[slot] = (2 * s3 - 3 * s2 + 1) * p.value + (s3 - 2 * s2 + s) * dt * p.outSlope +
                            (-2 * s3 + 3 * s2) * q.value + (s3 - s2) * dt * q.inSlope;
                ++slot;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * animators);
}
BENCHMARK(BM_PlainHermiteCurves)->Arg(100)->Unit(benchmark::kMicrosecond);

// The state machines, the tree weights, the layer mix under the mask and the write-back come on top of the curves.
VEXIL_BENCHMARK_RATIO("BM_EvaluateAnimators/100", "BM_PlainHermiteCurves/100", 3.0);

// The 1000 animators with 0 workers, beside the jobs benchmark (which times its serial reference itself).
static void BM_EvaluateAnimators_Inline(benchmark::State& state)
{
    StartAnimators(0);
    AnimatorScene scene = MakeAnimatorScene(int(state.range(0)));
    UpdateAnimators(scene.animators.data(), scene.animators.size(), true, true, kFrame, kFrame);
    RunAnimatorFrames(state, scene);
    DestroyAnimatorScene(scene);
    StopAnimators();
}
BENCHMARK(BM_EvaluateAnimators_Inline)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_EvaluateAnimators_Jobs(benchmark::State& state)
{
    const int workers = DefaultWorkers();
    StartAnimators(0);
    AnimatorScene scene = MakeAnimatorScene(int(state.range(0)));
    // The serial reference of the efficiency, 20 frames of the same animators with 0 workers timed just before.
    RecordBenchmarkSerialTimeOf("EvaluateAnimators", 20, [&] {
        UpdateAnimators(scene.animators.data(), scene.animators.size(), true, true, kFrame, kFrame);
    });
    CreateJobScheduler(workers);
    UpdateAnimators(scene.animators.data(), scene.animators.size(), true, true, kFrame, kFrame);  // the workers started
    BenchmarkWallClock clock;
    RunAnimatorFrames(state, scene);
    ReportBenchmarkEfficiency(state, "EvaluateAnimators", clock.SecondsPerIteration(state), workers + 1);
    DestroyAnimatorScene(scene);
    StopAnimators();
}
BENCHMARK(BM_EvaluateAnimators_Jobs)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
