// The Meadow against plain code doing the same work, in the same run:
// - BM_MeadowCalculation_NoThreads/10000: one calculation pass (ThreadedCalculations) on the calling thread over
//   a Transform-source system of 10,000 live particles with gravity, damping, a speed limit, overflow and a
//   lifetime colour, against BM_SoAMeadowLoop/10000, a plain structure-of-arrays loop of the same update over
//   float arrays (ageing, rebirth at the source with overflow, gravity, damping, clamp, position, the colour of
//   the same gradient, the 84-byte records written). Goal: at most 5x.
// - BM_MeadowFrame_Workers/10: the dispatch and calculations of one manager frame over 10 such systems,
//   Automatic after its start-up phase, on the pool's default workers, waited for as on the virtual clock. Its
//   counter Efficiency (Benchmarks/Common/BenchmarkRatio.h) is the speed-up over BM_MeadowFrame_NoThreads/10 (the
//   same systems with thread method NoThreads, timed again just before its loop) divided by the threads used (workers plus the main
//   thread). Goal: at least 0.5.
// - BM_MeadowMainThread/10: the main thread's steps of 10 such systems on game objects beside engine particle
//   systems (UpdateSystem with its hand-over of the records, PrepareThreadedCalculations), against
//   BM_PlainSetParticles/10, 10 ready arrays of 10,000 records handed to 10 engine systems with SetParticles.
//   Goal: at most 1.5x. They run on the engine of the package's tests (MeadowTestSupport: the engine's particle
//   systems, the script manager, the frame loop), built when the tests are.
// - BM_MeadowManipulators/10000: the pass over such a system under a local Attractor and a local Vortex sphere,
//   against BM_PlainAttractorLoop/10000, the plain loop above with the two distance tests, target velocities and
//   blends. Goal: at most 4x.
// - BM_MeadowTurbulence_Simplex/10000: the still simplex turbulence of such a system (the turbulence job's work),
//   against BM_PlainSimplexNoise3D/10000, the tests' plain rewrite of the noise, three calls per particle over
//   float arrays. Goal: at most 2x.
// - BM_MeadowShapedFrame_Workers/10: a manager frame over 10 such systems with simplex turbulence inside their
//   passes and two global manipulators in the jobs that follow them, with counter Efficiency over
//   BM_MeadowShapedFrame_NoThreads/10 as for the frame above. Goal: at least 0.5.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/TestSupport/PlainSimplexNoise.h"

#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Threading.h"

#if VEXIL_MEADOW_ENGINE_BENCHMARKS
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using VexilEngine::Color;
using VexilEngine::Vector3;

bool s_Started = false;
MeadowC* s_Manager = nullptr;

#if VEXIL_MEADOW_ENGINE_BENCHMARKS
// The tests' engine, started once for the whole run (its game objects live until the program ends).
class Engine : public MeadowTest::MeadowEngineTest {
public:
    void Start() { SetUp(); }
    void TestBody() override {}
    using MeadowEngineTest::Frames;
    using MeadowEngineTest::MakeObject;
    using MeadowEngineTest::MakeSystem;
    using MeadowEngineTest::UntilInitialized;
};
Engine* s_Engine = nullptr;
#endif

void Start()
{
    if (s_Started)
        return;
    s_Started = true;
#if VEXIL_MEADOW_ENGINE_BENCHMARKS
    s_Engine = new Engine();
    s_Engine->Start();
#else
    StartScriptEngine();
#endif
    MeadowC::waitForJobs = true;
}

// The manager, ready, past its start-up phase.
MeadowC* Manager(Meadow::ThreadMethod method)
{
    if (s_Manager == nullptr) {
        s_Manager = Transil::New<MeadowC>();
        Transil::GCHandleNew(s_Manager);
        s_Manager->isReady = true;
        s_Manager->autoGroup = false;  // no game object to group the systems under
        Meadow::Store(MeadowC::reference, s_Manager);
        s_Manager->frameCount = s_Manager->threadAggregatorRuns = 100;
        s_Manager->isFirstUnsafeAutomaticFrames = false;
        for (bool* flag : {&s_Manager->isDoneThread, &s_Manager->isDoneThreadLocal, &s_Manager->isDoneThreadSkinned,
                           &s_Manager->isDoneThreadTurbulence, &s_Manager->isDoneThreadGlobalManipulators})
            Meadow::Store(*flag, true);
    }
    s_Manager->threadMethod = method;
    return s_Manager;
}

VexilEngine::Gradient* LifetimeGradient()
{
    auto* gradient = Transil::New<VexilEngine::Gradient>();
    auto* colors = Transil::Array<VexilEngine::GradientColorKey>::New(2);
    auto* alphas = Transil::Array<VexilEngine::GradientAlphaKey>::New(2);
    (*colors)[0] = {Color{1, 0.5f, 0, 1}, 0.0f};
    (*colors)[1] = {Color{0, 0.2f, 1, 1}, 1.0f};
    (*alphas)[0] = {1.0f, 0.0f};
    (*alphas)[1] = {0.0f, 1.0f};
    gradient->SetKeys(colors, alphas);
    return gradient;
}

// A system of `count` live particles on a Transform source at the origin, timed Linear over 2 s.
MeadowParticlesC* System(int32_t count)
{
    MeadowParticlesC* s = Transil::New<MeadowParticlesC>();
    Transil::GCHandleNew(s);
    s->thisInstance = s;
    s->source = Meadow::SOURCEC::Transform;
    s->sorting = Meadow::SORTINGC::Linear;
    s->gravity = Vector3{0.0f, 9.81f, 0.0f};
    s->damping = 0.2f;
    s->maxVelocity = 5.0f;
    s->overflowOffset = Vector3{0.01f, 0.0f, 0.0f};
    s->overflow = true;
    s->colorSource = Meadow::COLORSOURCEC::LifetimeColor;
    s->lifetimeColor = LifetimeGradient();
    s->applyLifetimeSize = false;
    s->internalRandom01 = Transil::Random::New(1);
    s->t = 1.0f / 60.0f;
    s->localDeltaTime = s->t;
    MeadowParticlesC::SetParticleCount(s, count);
    MeadowParticlesC::SetLifetime(s, s->sorting, 2.0f);
    MeadowC::WaitForJobs();
    s->RefreshColorTable();  // the preparation's check of the lifetime gradient, every frame on the main thread
    Meadow::Store(s->isReadyForThreadedCalculations, true);
    // Every particle alive: a pass over a running system.
    for (int32_t p = 0; p < count; ++p) {
        (*s->meadowCache->isNonBirthed)[p] = false;
        (*s->meadowCache->maskAlpha)[p] = 1.0f;
    }
    return s;
}

void Advance() { Meadow::Store(MeadowC::globalTime, Meadow::Load(MeadowC::globalTime) + 1.0f / 60.0f); }

void BM_MeadowCalculation_NoThreads(benchmark::State& state)
{
    Start();
    Transil::ThreadPool::SetWorkerCount(0);
    Manager(Meadow::ThreadMethod::NoThreads);
    MeadowParticlesC* system = System(int32_t(state.range(0)));
    for (auto _ : state) {
        Advance();
        Meadow::Store(system->isDoneThread, false);
        MeadowParticlesC::ThreadedCalculations(system);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeadowCalculation_NoThreads)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same update on plain float arrays.
struct Plain {
    std::vector<float> px, py, pz, vx, vy, vz, life, birth, death, size;
    std::vector<uint8_t> r, g, b, a;
    struct Record {
        float position[3], velocity[3], animatedVelocity[3], axis[3], rotation, angularVelocity, size;
        uint8_t color[4];
        uint32_t seed;
        float lifetime, startLifetime, emit0, emit1;
    };
    static_assert(sizeof(Record) == 84, "the engine's record");
    std::vector<Record> records;
    std::vector<uint32_t> gradient;  // 256 samples of the lifetime gradient, packed
};

void BM_SoAMeadowLoop(benchmark::State& state)
{
    Start();
    const int32_t n = int32_t(state.range(0));
    Plain s;
    for (auto* v : {&s.px, &s.py, &s.pz, &s.vx, &s.vy, &s.vz, &s.life, &s.birth, &s.death, &s.size})
        v->assign(n, 0.0f);
    for (auto* v : {&s.r, &s.g, &s.b, &s.a})
        v->assign(n, 0);
    s.records.assign(n, Plain::Record{});
    VexilEngine::Gradient* gradient = LifetimeGradient();
    for (int32_t i = 0; i < 256; ++i) {
        const Color c = gradient->Evaluate(float(i) / 255.0f);
        const VexilEngine::Color32 b = VexilEngine::Color32::op_ImplicitFromColor(c);
        s.gradient.push_back(uint32_t(b.r) | uint32_t(b.g) << 8 | uint32_t(b.b) << 16 | uint32_t(b.a) << 24);
    }
    const float lifetime = 2.0f, t = 1.0f / 60.0f, gravity = 9.81f, damping = 0.2f, maxVelocity = 5.0f;
    for (int32_t p = 0; p < n; ++p) {
        s.life[p] = lifetime * float(n - 1 - p) / float(n);
        s.birth[p] = -s.life[p];
        s.death[p] = s.birth[p] + lifetime;
    }
    float g = 0.0f;
    for (auto _ : state) {
        g += t;
        for (int32_t p = 0; p < n; ++p) {
            const float nl = std::clamp(s.life[p] / lifetime, 0.0f, 1.0f);
            const uint32_t c = s.gradient[size_t(nl * 255.0f)];
            Plain::Record& record = s.records[p];
            std::memcpy(record.color, &c, 4);
            if (s.life[p] >= lifetime) {
                s.birth[p] = s.death[p];
                s.death[p] += lifetime;
                s.life[p] = 0.0f;
                s.vx[p] = s.vy[p] = s.vz[p] = 0.0f;
                s.px[p] = 0.01f * float(p);
                s.py[p] = s.pz[p] = 0.0f;
                continue;
            }
            s.vy[p] -= gravity * t;
            const float speed = std::sqrt(s.vx[p] * s.vx[p] + s.vy[p] * s.vy[p] + s.vz[p] * s.vz[p]);
            if (speed > maxVelocity) {
                const float k = maxVelocity / speed;
                s.vx[p] *= k;
                s.vy[p] *= k;
                s.vz[p] *= k;
            }
            const float keep = 1.0f - std::min(t * damping, 1.0f);
            s.vx[p] *= keep;
            s.vy[p] *= keep;
            s.vz[p] *= keep;
            s.px[p] += s.vx[p] * t;
            s.py[p] += s.vy[p] * t;
            s.pz[p] += s.vz[p] * t;
            s.life[p] = g - s.birth[p];
            record.position[0] = s.px[p];
            record.position[1] = s.py[p];
            record.position[2] = s.pz[p];
            record.size = 1.0f;
            record.lifetime = std::clamp(lifetime - s.life[p], 0.1f, lifetime);
        }
        benchmark::DoNotOptimize(s.records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoAMeadowLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_MeadowCalculation_NoThreads/10000", "BM_SoAMeadowLoop/10000", 5.0);

std::vector<MeadowParticlesC*>& FrameSystems(int32_t count)
{
    static std::vector<MeadowParticlesC*> systems;
    while (int32_t(systems.size()) < count)
        systems.push_back(System(10000));
    return systems;
}

// One manager frame's dispatch and calculations over the systems, waited for.
void ManagerFrame(MeadowC* manager, std::vector<MeadowParticlesC*>& systems)
{
    Advance();
    manager->hasLocalNoThreads = manager->hasLocalOnePerSystem = manager->hasLocalOneForAll = false;
    for (MeadowParticlesC* s : systems)
        Meadow::Store(s->isReadyForThreadedCalculations, true);
    manager->ThreadAggregator();
    MeadowC::WaitForJobs();
}

void FillManager(MeadowC* manager, std::vector<MeadowParticlesC*>& systems)
{
    manager->particleSystems->Clear();
    for (MeadowParticlesC* s : systems)
        manager->particleSystems->Add(s);
}

// The serial reference of a workers benchmark, timed in place just before its loop (the benchmark program
// interleaves its benchmarks, so the no-threads benchmark may run after it, or under other load): the pool with
// no workers, one frame to warm up, then `runs` frames on the clock.
template <class Frame>
void RecordMeadowSerialTime(const char* key, int runs, Frame&& frame)
{
    Transil::ThreadPool::SetWorkerCount(0);
    frame();
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run)
        frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordBenchmarkSerialTime(key, seconds / double(runs));
}

void BM_MeadowFrame_NoThreads(benchmark::State& state)
{
    Start();
    Transil::ThreadPool::SetWorkerCount(0);
    MeadowC* manager = Manager(Meadow::ThreadMethod::NoThreads);
    std::vector<MeadowParticlesC*>& systems = FrameSystems(int32_t(state.range(0)));
    FillManager(manager, systems);
    for (auto _ : state)
        ManagerFrame(manager, systems);
}
BENCHMARK(BM_MeadowFrame_NoThreads)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_MeadowFrame_Workers(benchmark::State& state)
{
    Start();
    std::vector<MeadowParticlesC*>& systems = FrameSystems(int32_t(state.range(0)));
    FillManager(Manager(Meadow::ThreadMethod::NoThreads), systems);
    RecordMeadowSerialTime("MeadowFrame", 8, [&] { ManagerFrame(Manager(Meadow::ThreadMethod::NoThreads), systems); });
    Transil::ThreadPool::SetWorkerCount(-1);
    const int32_t workers = Transil::ThreadPool::WorkerCount();
    MeadowC* manager = Manager(Meadow::ThreadMethod::Automatic);
    MeadowC::processorCount = workers + 1;  // a group per worker
    ManagerFrame(manager, systems);         // the workers started
    BenchmarkWallClock clock;
    for (auto _ : state)
        ManagerFrame(manager, systems);
    ReportBenchmarkEfficiency(state, "MeadowFrame", clock.SecondsPerIteration(state), workers + 1);
}
BENCHMARK(BM_MeadowFrame_Workers)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sphere manipulator of radius 3 around (0.5, -1, 0) whose snapshot is taken by hand (no engine transform).
Meadow::ManipulatorObjectC* Sphere(Meadow::MANIPULATORTYPEC type, float strength)
{
    auto* m = Transil::New<Meadow::ManipulatorObjectC>();
    Transil::GCHandleNew(m);
    m->type = type;
    m->size = 3.0f;
    m->strength = strength;
    m->strengthDistanceEffect = 1.0f;
    m->transform->available = true;
    m->transform->position = m->transform->localPosition = Vector3{0.5f, -1.0f, 0.0f};
    m->transform->up = Vector3{0.0f, 1.0f, 0.0f};
    m->manipulatorId = 7;
    return m;
}

void BM_MeadowManipulators(benchmark::State& state)
{
    Start();
    Transil::ThreadPool::SetWorkerCount(0);
    Manager(Meadow::ThreadMethod::NoThreads);
    MeadowParticlesC* system = System(int32_t(state.range(0)));
    system->manipulators->Add(Sphere(Meadow::MANIPULATORTYPEC::Attractor, 2.0f));
    system->manipulators->Add(Sphere(Meadow::MANIPULATORTYPEC::Vortex, 1.0f));
    for (auto _ : state) {
        Advance();
        Meadow::Store(system->isDoneThread, false);
        MeadowParticlesC::ThreadedCalculations(system);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeadowManipulators)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainAttractorLoop(benchmark::State& state)
{
    Start();
    const int32_t n = int32_t(state.range(0));
    Plain s;
    for (auto* v : {&s.px, &s.py, &s.pz, &s.vx, &s.vy, &s.vz, &s.life, &s.birth, &s.death, &s.size})
        v->assign(n, 0.0f);
    s.records.assign(n, Plain::Record{});
    VexilEngine::Gradient* gradient = LifetimeGradient();
    for (int32_t i = 0; i < 256; ++i) {
        const VexilEngine::Color32 b =
            VexilEngine::Color32::op_ImplicitFromColor(gradient->Evaluate(float(i) / 255.0f));
        s.gradient.push_back(uint32_t(b.r) | uint32_t(b.g) << 8 | uint32_t(b.b) << 16 | uint32_t(b.a) << 24);
    }
    const float lifetime = 2.0f, t = 1.0f / 60.0f, gravity = 9.81f, damping = 0.2f, maxVelocity = 5.0f;
    const float mx = 0.5f, my = -1.0f, mz = 0.0f, radius = 3.0f;
    for (int32_t p = 0; p < n; ++p) {
        s.life[p] = lifetime * float(n - 1 - p) / float(n);
        s.birth[p] = -s.life[p];
        s.death[p] = s.birth[p] + lifetime;
    }
    float g = 0.0f;
    for (auto _ : state) {
        g += t;
        for (int32_t p = 0; p < n; ++p) {
            const float nl = std::clamp(s.life[p] / lifetime, 0.0f, 1.0f);
            const uint32_t c = s.gradient[size_t(nl * 255.0f)];
            Plain::Record& record = s.records[p];
            std::memcpy(record.color, &c, 4);
            if (s.life[p] >= lifetime) {
                s.birth[p] = s.death[p];
                s.death[p] += lifetime;
                s.life[p] = 0.0f;
                s.vx[p] = s.vy[p] = s.vz[p] = 0.0f;
                s.px[p] = 0.01f * float(p);
                s.py[p] = s.pz[p] = 0.0f;
                continue;
            }
            // The two spheres: an attractor of strength 2 and a vortex of strength 1 about y.
            const float tx = mx - s.px[p], ty = my - s.py[p], tz = mz - s.pz[p];
            const float d = std::sqrt(tx * tx + ty * ty + tz * tz);
            if (d <= radius && d > 0.0f) {
                const float k = 2.0f / d, f = std::min(k * t, 1.0f);
                s.vx[p] += (tx * k - s.vx[p]) * f;
                s.vy[p] += (ty * k - s.vy[p]) * f;
                s.vz[p] += (tz * k - s.vz[p]) * f;
            }
            if (d <= radius && d > 0.0f) {
                const float k = 1.0f / d, f = std::min(t / d, 1.0f);
                const float cx = tz, cz = -tx;  // up x towards
                s.vx[p] += ((tx - cx) * k - s.vx[p]) * f;
                s.vy[p] += (ty * k - s.vy[p]) * f;
                s.vz[p] += ((tz - cz) * k - s.vz[p]) * f;
            }
            s.vy[p] -= gravity * t;
            const float speed = std::sqrt(s.vx[p] * s.vx[p] + s.vy[p] * s.vy[p] + s.vz[p] * s.vz[p]);
            if (speed > maxVelocity) {
                const float k = maxVelocity / speed;
                s.vx[p] *= k;
                s.vy[p] *= k;
                s.vz[p] *= k;
            }
            const float keep = 1.0f - std::min(t * damping, 1.0f);
            s.vx[p] *= keep;
            s.vy[p] *= keep;
            s.vz[p] *= keep;
            s.px[p] += s.vx[p] * t;
            s.py[p] += s.vy[p] * t;
            s.pz[p] += s.vz[p] * t;
            s.life[p] = g - s.birth[p];
            record.position[0] = s.px[p];
            record.position[1] = s.py[p];
            record.position[2] = s.pz[p];
            record.size = 1.0f;
            record.lifetime = std::clamp(lifetime - s.life[p], 0.1f, lifetime);
        }
        benchmark::DoNotOptimize(s.records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainAttractorLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_MeadowManipulators/10000", "BM_PlainAttractorLoop/10000", 4.0);

// A system of live particles spread over a few units, with still simplex turbulence.
MeadowParticlesC* TurbulentSystem(int32_t count)
{
    MeadowParticlesC* s = System(count);
    s->turbulenceType = Meadow::TURBULENCETYPE::Simplex;
    s->turbulenceStrength = 2.0f;
    s->turbulenceScale = 0.7f;
    s->turbulenceTimeScale = 0.0f;
    for (int32_t p = 0; p < count; ++p) {
        (*s->meadowCache->position)[p] = Vector3{0.003f * float(p), 0.5f * std::sin(float(p)), 0.25f};
        (*s->meadowCache->simulate)[p] = true;
        (*s->meadowCache->noForce)[p] = false;
    }
    return s;
}

void BM_MeadowTurbulence_Simplex(benchmark::State& state)
{
    Start();
    Transil::ThreadPool::SetWorkerCount(0);
    Manager(Meadow::ThreadMethod::NoThreads);
    MeadowParticlesC* system = TurbulentSystem(int32_t(state.range(0)));
    for (auto _ : state) {
        MeadowParticlesC::TurbulenceOfSystem(system);
        benchmark::DoNotOptimize(system->meadowCache->velocity->Data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeadowTurbulence_Simplex)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainSimplexNoise3D(benchmark::State& state)
{
    Start();
    const int32_t n = int32_t(state.range(0));
    std::vector<float> px(n), py(n), pz(n), vx(n, 0.0f), vy(n, 0.0f), vz(n, 0.0f);
    for (int32_t p = 0; p < n; ++p) {
        px[p] = 0.003f * float(p);
        py[p] = 0.5f * std::sin(float(p));
        pz[p] = 0.25f;
    }
    const float s = 0.7f, k = 2.0f, t = 1.0f / 60.0f;
    for (auto _ : state) {
        for (int32_t p = 0; p < n; ++p) {
            const double x = s * (px[p] + 1.0f), y = s * (py[p] + 2.0f), z = s * (pz[p] + 3.0f);
            vx[p] += float(MeadowTest::PlainNoise::Noise3(x, y, z)) * k * t;
            vy[p] += float(MeadowTest::PlainNoise::Noise3(y, x, z)) * k * t;
            vz[p] += float(MeadowTest::PlainNoise::Noise3(z, x, y)) * k * t;
        }
        benchmark::DoNotOptimize(vx.data());
        benchmark::DoNotOptimize(vy.data());
        benchmark::DoNotOptimize(vz.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSimplexNoise3D)->Arg(10000)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_MeadowTurbulence_Simplex/10000", "BM_PlainSimplexNoise3D/10000", 2.0);

// Ten turbulent systems under two global manipulators that the preparation would have taken for them.
std::vector<MeadowParticlesC*>& ShapedSystems(MeadowC* manager, int32_t count)
{
    static std::vector<MeadowParticlesC*> systems;
    if (manager->manipulators->get_Count() == 0) {
        manager->manipulators->Add(Sphere(Meadow::MANIPULATORTYPEC::Attractor, 2.0f));
        manager->manipulators->Add(Sphere(Meadow::MANIPULATORTYPEC::Vortex, 1.0f));
    }
    while (int32_t(systems.size()) < count) {
        MeadowParticlesC* s = TurbulentSystem(10000);
        s->turbulenceTimeScale = 0.5f;
        s->globalManipulatorPositions = Transil::Array<Vector3>::New(2);
        s->globalManipulatorAffected = Transil::Array<bool>::New(2);
        for (int32_t i = 0; i < 2; ++i) {
            (*s->globalManipulatorPositions)[i] = Vector3{0.5f, -1.0f, 0.0f};
            (*s->globalManipulatorAffected)[i] = true;
        }
        Meadow::Store(s->initialized, true);
        systems.push_back(s);
    }
    return systems;
}

void ShapedFrame(MeadowC* manager, std::vector<MeadowParticlesC*>& systems)
{
    manager->hasActiveTurbulence = true;
    ManagerFrame(manager, systems);
}

void BM_MeadowShapedFrame_NoThreads(benchmark::State& state)
{
    Start();
    Transil::ThreadPool::SetWorkerCount(0);
    MeadowC* manager = Manager(Meadow::ThreadMethod::NoThreads);
    std::vector<MeadowParticlesC*>& systems = ShapedSystems(manager, int32_t(state.range(0)));
    FillManager(manager, systems);
    for (auto _ : state)
        ShapedFrame(manager, systems);
}
BENCHMARK(BM_MeadowShapedFrame_NoThreads)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_MeadowShapedFrame_Workers(benchmark::State& state)
{
    Start();
    std::vector<MeadowParticlesC*>& systems =
        ShapedSystems(Manager(Meadow::ThreadMethod::NoThreads), int32_t(state.range(0)));
    FillManager(Manager(Meadow::ThreadMethod::NoThreads), systems);
    RecordMeadowSerialTime("MeadowShapedFrame", 4,
                           [&] { ShapedFrame(Manager(Meadow::ThreadMethod::NoThreads), systems); });
    Transil::ThreadPool::SetWorkerCount(-1);
    const int32_t workers = Transil::ThreadPool::WorkerCount();
    MeadowC* manager = Manager(Meadow::ThreadMethod::Automatic);
    MeadowC::processorCount = workers + 1;
    ShapedFrame(manager, systems);
    BenchmarkWallClock clock;
    for (auto _ : state)
        ShapedFrame(manager, systems);
    ReportBenchmarkEfficiency(state, "MeadowShapedFrame", clock.SecondsPerIteration(state), workers + 1);
    manager->manipulators->Clear();
}
BENCHMARK(BM_MeadowShapedFrame_Workers)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

#if VEXIL_MEADOW_ENGINE_BENCHMARKS
constexpr int32_t kRecords = 10000;

// Systems on game objects beside engine particle systems, initialised and calculated once (every record live).
std::vector<MeadowParticlesC*>& EngineSystems(int32_t count)
{
    static std::vector<MeadowParticlesC*> systems;
    if (int32_t(systems.size()) >= count)
        return systems;
    Transil::ThreadPool::SetWorkerCount(0);
    Manager(Meadow::ThreadMethod::NoThreads);
    while (int32_t(systems.size()) < count) {
        const std::string name = "Meadow " + std::to_string(systems.size());
        systems.push_back(s_Engine->MakeSystem(name.c_str(), kRecords, [](MeadowParticlesC* s) {
            s->gravity = Vector3{0.0f, 9.81f, 0.0f};
            s->damping = 0.2f;
            s->maxVelocity = 5.0f;
            s->overflowOffset = Vector3{0.01f, 0.0f, 0.0f};
            s->colorSource = Meadow::COLORSOURCEC::LifetimeColor;
            s->lifetimeColor = LifetimeGradient();
        }));
    }
    s_Engine->UntilInitialized();
    for (MeadowParticlesC* s : systems) {
        Advance();
        s->UpdateSystem();
        s->PrepareThreadedCalculations();
        if (Meadow::Claim(s->isDoneThread))
            MeadowParticlesC::ThreadedCalculations(s);
    }
    return systems;
}

void BM_MeadowMainThread(benchmark::State& state)
{
    Start();
    std::vector<MeadowParticlesC*>& systems = EngineSystems(int32_t(state.range(0)));
    int32_t handedOver = 0;
    for (auto _ : state) {
        Advance();
        for (int32_t i = 0; i < int32_t(state.range(0)); ++i) {
            MeadowParticlesC* s = systems[size_t(i)];
            handedOver += s->UpdateSystem() ? 1 : 0;
            s->PrepareThreadedCalculations();
        }
    }
    if (handedOver != int32_t(state.iterations() * state.range(0)))
        state.SkipWithError("a system skipped its main-thread steps");
    state.SetItemsProcessed(state.iterations() * state.range(0) * kRecords);
}
BENCHMARK(BM_MeadowMainThread)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_PlainSetParticles(benchmark::State& state)
{
    Start();
    static std::vector<VexilEngine::ParticleSystem*> engines;
    static std::vector<Transil::Array<VexilEngine::ParticleSystem::Particle>*> records;
    while (int32_t(engines.size()) < state.range(0)) {
        const std::string name = "Plain " + std::to_string(engines.size());
        VexilEngine::GameObject* object = s_Engine->MakeObject(name.c_str());
        VexilEngine::ParticleSystem* engine = object->AddComponent<VexilEngine::ParticleSystem>();
        engine->set_emissionRate(0.0f);
        auto* array = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(kRecords);
        Transil::GCHandleNew(array);
        for (int32_t p = 0; p < kRecords; ++p) {
            VexilEngine::ParticleSystem::Particle& record = (*array)[p];
            record.m_Position = Vector3{0.01f * float(p), 0.0f, 0.0f};
            record.m_Size = 1.0f;
            record.m_Color = VexilEngine::Color32{255, 128, 0, 255};
            record.m_Lifetime = 1.0f;
            record.m_StartLifetime = 2.0f;
        }
        engines.push_back(engine);
        records.push_back(array);
    }
    for (auto _ : state) {
        for (int32_t i = 0; i < int32_t(state.range(0)); ++i)
            engines[size_t(i)]->SetParticles(records[size_t(i)], kRecords);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kRecords);
}
BENCHMARK(BM_PlainSetParticles)->Arg(10)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_MeadowMainThread/10", "BM_PlainSetParticles/10", 1.5);
#endif

}  // namespace
