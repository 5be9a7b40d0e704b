// The particles module's frame against a plain loop: 8 systems of 1,250 live particles (Initial and Emission,
// gravity on) through one frame's update on the job scheduler and SyncJobs, with no workers and with the
// default workers, against one thread running a structure-of-arrays loop over as many particles (velocity,
// gravity, position, age, swap-remove of the dead, bounds). And one system of 100,000 with its colour, size,
// rotation, force and velocity-limit modules on (the frame and its drawing copies, no workers) against a plain
// loop doing the same arithmetic. And the legacy particle pass: one ellipsoid emitter at its cap of 16,250
// particles (16,250 per second for 1 s) with an animator (colour keys, force, damping) through one frame's pass,
// then the renderer's work for a sorted billboard (the back-to-front sort and the camera-space quads), against
// the same work over a plain array: emission with a few draws, ageing and swap-remove, the colour blend, force,
// damping, motion and bounds, then std::stable_sort of the indices by depth and the same quads. (One file: the
// virtual clock is one source file's to install.)
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

constexpr int kSystems = 8;
constexpr double kFrame = 1.0 / 60.0;

template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

class Gravity : public PhysicsModule {
public:
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void* CookCollisionMesh(Mesh&, bool, const Matrix4x4f&, UInt32) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
};

double s_Clock = 0.0;
double VirtualClock() { return s_Clock; }

void RegisterClasses()
{
    RegisterManagerClassLifecycles();
    RegisterTimeManagerClassLifecycle();
    RegisterParticleClassLifecycles();
}

// The object model, a time manager on a virtual clock, the particles module on a scheduler of the given workers,
// and the systems, each emitting 1,250 per second for a lifetime of 1 s, prewarmed to their steady count.
class ParticleScene {
public:
    ParticleScene(int workers, int liveParticles, bool modules = false)
    {
        StartObjectSystemForBenchmarks(&RegisterClasses);
        GetManagerContext().InitializeClassIDs();
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        SetPhysicsModuleInterface(&m_Gravity);
        s_Clock = 0.0;
        SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
        m_Time = Make<TimeManager>();
        m_Time->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
        m_Time->Update();
        ParticlesModuleInitialize();
        const int systems = modules ? 1 : kSystems;
        const float perSystem = float(liveParticles / systems);
        for (int i = 0; i < systems; ++i) {
            Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
            Transform* transform = Make<Transform>();
            transform->Reset();
            gameObject->AddComponentInternal(transform);
            transform->SetPosition(Vector3f(float(i) * 10.0f, 0.0f, 0.0f));
            auto* system = Make<ParticleSystem>();
            system->GetSettings().playOnAwake = false;
            system->GetSettings().randomSeed = uint32_t(100 + i);
            system->GetInitialModule().maxNumParticles = int(perSystem) * 2;
            system->GetInitialModule().startLifetime.scalar = 1.0f;
            system->GetInitialModule().gravityModifier = 1.0f;
            system->GetEmissionModule().rate.scalar = perSystem;
            if (modules)
                EnableModules(*system);
            gameObject->AddComponentInternal(system);
            gameObject->Activate();
            system->Simulate(0.0f, true);
            system->Play();
            m_Objects.push_back(gameObject);
            m_Systems.push_back(system);
        }
        for (int frame = 0; frame < 90; ++frame)
            Frame();
    }
    ~ParticleScene()
    {
        SyncParticleJobs();
        for (Vexil::GameObject* gameObject : m_Objects)
            DestroyObjectImmediate(gameObject);
        ParticlesModuleCleanup();
        GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        SetPhysicsModuleInterface(nullptr);
        SetPlayerClockHooks({.getTimeSinceStartup = &PlayerClockHooks::MonotonicSecondsSinceFirstCall});
        DestroyJobScheduler();
    }
    void Frame()
    {
        s_Clock += kFrame;
        m_Time->Update();
        CallPlayerFrameCallback(kFrameCallbackParticlesBegin);
        CallPlayerFrameCallback(kFrameCallbackParticlesFinish);
    }
    // Colour from red to blue over life, size shrinking linearly, a spin, a sideways force and a limit of 4.
    static void EnableModules(ParticleSystem& system)
    {
        system.GetShapeModule().SetEnabled(false);
        ColorModule& color = system.GetColorModule();
        color.SetEnabled(true);
        const GradientColorKey keys[2] = {{ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 0.0f},
                                          {ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f}};
        const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
        color.gradient.maxGradient.SetKeys(keys, 2, alphas, 2);
        color.gradient.minMaxState = kMinMaxSingleGradient;
        SizeModule& size = system.GetSizeModule();
        size.SetEnabled(true);
        size.curve.minMaxState = kMinMaxCurve;
        size.curve.maxCurve = AnimationCurve();
        Keyframe from, to;
        from.time = 0.0f;
        from.value = 1.0f;
        to.time = 1.0f;
        to.value = 0.0f;
        from.inSlope = from.outSlope = to.inSlope = to.outSlope = -1.0f;
        size.curve.maxCurve.AddKey(from);
        size.curve.maxCurve.AddKey(to);
        size.curve.isOptimized = size.curve.BuildCurves();
        RotationModule& rotation = system.GetRotationModule();
        rotation.SetEnabled(true);
        rotation.curve.scalar = 2.0f;
        ForceModule& force = system.GetForceModule();
        force.SetEnabled(true);
        force.x.scalar = 1.0f;
        force.y.scalar = 0.0f;
        force.z.scalar = 0.0f;
        ClampVelocityModule& limit = system.GetClampVelocityModule();
        limit.SetEnabled(true);
        limit.magnitude.scalar = 4.0f;
        limit.dampen = 0.5f;
    }
    // The drawing copies of the first system: colours and sizes through their modules.
    void RenderAttributes(std::vector<ColorRGBA32>& colors, std::vector<float>& sizes)
    {
        ParticleSystem& system = *m_Systems[0];
        const size_t count = system.GetParticleCount();
        colors.resize(count);
        sizes.resize(count);
        system.ComputeRenderAttributes(system.GetMainParticles(), colors.data(), sizes.data(), nullptr, 0, count);
    }
    size_t Live() const
    {
        size_t count = 0;
        for (const ParticleSystem* system : m_Systems)
            count += system->GetParticleCount();
        return count;
    }

private:
    Gravity m_Gravity;
    TimeManager* m_Time = nullptr;
    std::vector<Vexil::GameObject*> m_Objects;
    std::vector<ParticleSystem*> m_Systems;
};

void SimulateParticles(benchmark::State& state, int workers)
{
    ParticleScene scene(workers, int(state.range(0)));
    for (auto _ : state)
        scene.Frame();
    state.counters["live"] = double(scene.Live());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_SimulateParticles_Jobs(benchmark::State& state) { SimulateParticles(state, -1); }
BENCHMARK(BM_SimulateParticles_Jobs)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SimulateParticles_NoWorkers(benchmark::State& state) { SimulateParticles(state, 0); }
BENCHMARK(BM_SimulateParticles_NoWorkers)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The plain loop: the same live count, the dead swapped out and replaced by new ones at the origin.
struct SoAParticles {
    std::vector<float> px, py, pz, vx, vy, vz, lifetime, startLifetime;
    void Resize(size_t n)
    {
        for (std::vector<float>* array : {&px, &py, &pz, &vx, &vy, &vz, &lifetime, &startLifetime})
            array->resize(n);
    }
};

void BM_SoAParticleLoop_SingleThread(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    SoAParticles p;
    p.Resize(n);
    uint32_t random = 0x1337;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return float(random >> 8) / float(1 << 24);
    };
    for (size_t i = 0; i < n; ++i) {
        p.px[i] = p.py[i] = p.pz[i] = 0.0f;
        p.vx[i] = next() - 0.5f;
        p.vy[i] = 5.0f;
        p.vz[i] = next() - 0.5f;
        p.startLifetime[i] = 1.0f;
        p.lifetime[i] = next();
    }
    const float dt = float(kFrame);
    const float gravity = -9.81f * dt;
    float bounds[6] = {};
    for (auto _ : state) {
        size_t count = n;
        for (size_t i = 0; i < count;) {
            p.vy[i] += gravity;
            p.px[i] += p.vx[i] * dt;
            p.py[i] += p.vy[i] * dt;
            p.pz[i] += p.vz[i] * dt;
            p.lifetime[i] -= dt;
            if (p.lifetime[i] <= 0.0f) {
                --count;
                for (std::vector<float>* array :
                     {&p.px, &p.py, &p.pz, &p.vx, &p.vy, &p.vz, &p.lifetime, &p.startLifetime})
                    (*array)[i] = (*array)[count];
                continue;
            }
            ++i;
        }
        for (size_t i = count; i < n; ++i) {
            p.px[i] = p.py[i] = p.pz[i] = 0.0f;
            p.vx[i] = next() - 0.5f;
            p.vy[i] = 5.0f;
            p.vz[i] = next() - 0.5f;
            p.lifetime[i] = p.startLifetime[i] = 1.0f;
        }
        float minX = p.px[0], minY = p.py[0], minZ = p.pz[0], maxX = minX, maxY = minY, maxZ = minZ;
        for (size_t i = 0; i < n; ++i) {
            minX = std::min(minX, p.px[i]);
            minY = std::min(minY, p.py[i]);
            minZ = std::min(minZ, p.pz[i]);
            maxX = std::max(maxX, p.px[i]);
            maxY = std::max(maxY, p.py[i]);
            maxZ = std::max(maxZ, p.pz[i]);
        }
        bounds[0] = minX, bounds[1] = minY, bounds[2] = minZ, bounds[3] = maxX, bounds[4] = maxY, bounds[5] = maxZ;
        benchmark::DoNotOptimize(bounds);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SoAParticleLoop_SingleThread)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SimulateParticles_Modules(benchmark::State& state)
{
    ParticleScene scene(0, int(state.range(0)), true);
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    for (auto _ : state) {
        scene.Frame();
        scene.RenderAttributes(colors, sizes);
        benchmark::DoNotOptimize(colors.data());
        benchmark::DoNotOptimize(sizes.data());
    }
    state.counters["live"] = double(scene.Live());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SimulateParticles_Modules)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same arithmetic as plain arrays: gravity and a force, the damped speed limit, position and spin, age and
// swap-remove, replacements at the origin, bounds, then the drawing copies: colour from red to blue with fading
// alpha, size along its line.
void BM_SoAParticleLoop_Modules(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    SoAParticles p;
    p.Resize(n);
    std::vector<float> rotation(n, 0.0f), angular(n, 0.0f), size(n, 1.0f), drawnSize(n);
    std::vector<uint32_t> color(n, 0xFFFFFFFFu), drawnColor(n);
    uint32_t random = 0x1337;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return float(random >> 8) / float(1 << 24);
    };
    auto spawn = [&](size_t i) {
        p.px[i] = p.py[i] = p.pz[i] = 0.0f;
        p.vx[i] = next() - 0.5f;
        p.vy[i] = 5.0f;
        p.vz[i] = next() - 0.5f;
        p.startLifetime[i] = 1.0f;
        rotation[i] = 0.0f;
    };
    for (size_t i = 0; i < n; ++i) {
        spawn(i);
        p.lifetime[i] = next();
    }
    const float dt = float(kFrame);
    const float gravity = -9.81f * dt;
    const float force = 1.0f * dt;
    float bounds[6] = {};
    for (auto _ : state) {
        size_t count = n;
        for (size_t i = 0; i < count;) {
            angular[i] = 2.0f;
            p.vx[i] += force;
            p.vy[i] += gravity;
            const float speed = std::sqrt(p.vx[i] * p.vx[i] + p.vy[i] * p.vy[i] + p.vz[i] * p.vz[i]);
            if (speed > 4.0f) {
                const float limited = (4.0f * 0.5f + 0.5f * speed) / speed;
                p.vx[i] *= limited;
                p.vy[i] *= limited;
                p.vz[i] *= limited;
            }
            p.lifetime[i] -= dt;
            if (p.lifetime[i] <= 0.0f) {
                --count;
                for (std::vector<float>* array :
                     {&p.px, &p.py, &p.pz, &p.vx, &p.vy, &p.vz, &p.lifetime, &p.startLifetime, &rotation, &angular})
                    (*array)[i] = (*array)[count];
                continue;
            }
            p.px[i] += p.vx[i] * dt;
            p.py[i] += p.vy[i] * dt;
            p.pz[i] += p.vz[i] * dt;
            rotation[i] += angular[i] * dt;
            ++i;
        }
        for (size_t i = count; i < n; ++i) {
            spawn(i);
            p.lifetime[i] = 1.0f;
        }
        float minX = p.px[0], minY = p.py[0], minZ = p.pz[0], maxX = minX, maxY = minY, maxZ = minZ;
        for (size_t i = 0; i < n; ++i) {
            minX = std::min(minX, p.px[i]);
            minY = std::min(minY, p.py[i]);
            minZ = std::min(minZ, p.pz[i]);
            maxX = std::max(maxX, p.px[i]);
            maxY = std::max(maxY, p.py[i]);
            maxZ = std::max(maxZ, p.pz[i]);
        }
        bounds[0] = minX, bounds[1] = minY, bounds[2] = minZ, bounds[3] = maxX, bounds[4] = maxY, bounds[5] = maxZ;
        for (size_t i = 0; i < n; ++i) {
            const float age = (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
            const uint32_t f = uint32_t(std::clamp(age, 0.0f, 1.0f) * 256.0f);
            const uint32_t g = LerpPackedColor(0xFF0000FFu, 0x00FF0000u, f);
            drawnColor[i] = ModulatePackedColor(color[i], g);
            drawnSize[i] = size[i] * std::max(1.0f - age, 0.0f);
        }
        benchmark::DoNotOptimize(bounds);
        benchmark::DoNotOptimize(drawnColor.data());
        benchmark::DoNotOptimize(drawnSize.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SoAParticleLoop_Modules)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- The legacy particle pass ----

Matrix4x4f LegacyView()
{
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(2, 3) = -20.0f;  // the camera 20 units back, looking down -z
    return view;
}

class LegacyScene {
public:
    explicit LegacyScene(int particles)
    {
        StartObjectSystemForBenchmarks(&RegisterClasses);
        GetManagerContext().InitializeClassIDs();
        s_Clock = 0.0;
        SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
        m_Time = Make<TimeManager>();
        m_Time->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
        m_Time->Update();
        m_Object = Make<Vexil::GameObject>();
        Transform* transform = Make<Transform>();
        transform->Reset();
        m_Object->AddComponentInternal(transform);
        m_Emitter = Make<EllipsoidParticleEmitter>();
        m_Emitter->minEmission = m_Emitter->maxEmission = float(particles);
        m_Emitter->minEnergy = m_Emitter->maxEnergy = 1.0f;
        m_Emitter->rndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
        m_Emitter->localVelocity = Vector3f(0.0f, 2.0f, 0.0f);
        m_Object->AddComponentInternal(m_Emitter);
        auto* animator = Make<ParticleAnimator>();
        animator->force = Vector3f(0.0f, -1.0f, 0.0f);
        animator->damping = 0.9f;
        m_Object->AddComponentInternal(animator);
        m_Object->Activate();
        m_Emitter->AwakeFromLoad(kDefaultAwakeFromLoad);
        for (int frame = 0; frame < 90; ++frame)
            Frame();
    }
    ~LegacyScene()
    {
        DestroyObjectImmediate(m_Object);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        SetPlayerClockHooks({.getTimeSinceStartup = &PlayerClockHooks::MonotonicSecondsSinceFirstCall});
    }
    void Frame()
    {
        s_Clock += kFrame;
        m_Time->Update();
        UpdateLegacyParticles();
    }
    // What the renderer does for a sorted billboard, into the given vertices.
    void Draw(std::vector<LegacyParticleVertex>& vertices)
    {
        LegacyParticleArray& particles = m_Emitter->GetParticles();
        const Matrix4x4f view = LegacyView();
        SortLegacyParticlesBackToFront(particles, view);
        vertices.resize(particles.size() * 4);
        LegacyQuadSettings settings;
        WriteLegacyParticleQuads(particles.data(), particles.size(), view, settings, vertices.data());
    }
    size_t Live() const { return m_Emitter->GetParticles().size(); }

private:
    TimeManager* m_Time = nullptr;
    Vexil::GameObject* m_Object = nullptr;
    EllipsoidParticleEmitter* m_Emitter = nullptr;
};

void BM_LegacyParticlePass(benchmark::State& state)
{
    LegacyScene scene(int(state.range(0)));
    std::vector<LegacyParticleVertex> vertices;
    for (auto _ : state) {
        scene.Frame();
        scene.Draw(vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["live"] = double(scene.Live());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LegacyParticlePass)->Arg(16250)->Unit(benchmark::kMicrosecond);

void BM_LegacyPlainLoop(benchmark::State& state)
{
    const size_t cap = size_t(state.range(0));
    std::vector<LegacyParticle> particles;
    particles.reserve(cap);
    std::vector<uint32_t> order;
    std::vector<float> keys;
    std::vector<LegacyParticleVertex> vertices;
    uint32_t random = 0x1337;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return float(random >> 8) / float(1 << 24);
    };
    const float dt = float(kFrame);
    const uint32_t keysColors[5] = {0x0AFFFFFFu, 0xB4FFFFFFu, 0xFFFFFFFFu, 0xB4FFFFFFu, 0x0AFFFFFFu};
    const float damping = std::pow(0.9f, dt);
    float accumulator = 0.0f;
    auto frame = [&] {
        accumulator += float(cap) * dt;
        const size_t count = std::min(size_t(accumulator), cap - particles.size());
        accumulator -= float(size_t(accumulator));
        for (size_t i = 0; i < count; ++i) {
            LegacyParticle p{};
            p.startEnergy = 1.0f;
            p.energy = 1.0f + dt + 0.001f;
            const float u = 1.0f - 2.0f * next(), phi = next() * 6.2831855f, rho = std::cbrt(next());
            const float ring = std::sqrt(std::max(0.0f, 1.0f - u * u));
            p.position = Vector3f(ring * std::cos(phi), ring * std::sin(phi), u) * rho;
            p.velocity = Vector3f(next() - 0.5f, 2.0f + next() - 0.5f, next() - 0.5f);
            p.size = 0.1f;
            p.color = ColorRGBA32(255, 255, 255, 255);
            particles.push_back(p);
        }
        MinMaxAABB bounds;
        for (size_t i = 0; i < particles.size();) {
            LegacyParticle& p = particles[i];
            p.energy -= dt;
            if (!(p.energy > 0.0f)) {
                p = particles.back();
                particles.pop_back();
                continue;
            }
            const float t = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
            const int j = int(t);
            p.color.SetUInt32(
                LerpPackedColor(keysColors[j], keysColors[j + 1], uint32_t((t - float(j)) * 255.0f + 0.5f)));
            next(), next(), next();
            p.velocity = p.velocity * damping + Vector3f(0.0f, -dt, 0.0f);
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            bounds.Encapsulate(p.position);
            ++i;
        }
        benchmark::DoNotOptimize(bounds);
    };
    for (int i = 0; i < 90; ++i)
        frame();
    const Matrix4x4f view = LegacyView();
    for (auto _ : state) {
        frame();
        const size_t n = particles.size();
        keys.resize(n);
        order.resize(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = view.Get(2, 0) * particles[i].position.x + view.Get(2, 1) * particles[i].position.y +
                      view.Get(2, 2) * particles[i].position.z;
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        std::vector<LegacyParticle> sorted(n);
        for (size_t i = 0; i < n; ++i)
            sorted[i] = particles[order[i]];
        std::copy(sorted.begin(), sorted.end(), particles.begin());
        vertices.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            const LegacyParticle& p = particles[i];
            const Vector3f c = view.MultiplyPoint3(p.position);
            const float h = p.size * 0.5f;
            const Vector3f corners[4] = {c + Vector3f(-h, h, 0.0f), c + Vector3f(h, h, 0.0f), c + Vector3f(h, -h, 0.0f),
                                         c + Vector3f(-h, -h, 0.0f)};
            const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k = 0; k < 4; ++k) {
                LegacyParticleVertex& v = vertices[i * 4 + size_t(k)];
                v.position = corners[k];
                v.normal = Vector3f(0.0f, 0.0f, 1.0f);
                v.color = p.color;
                v.uv[0] = uvs[k][0];
                v.uv[1] = uvs[k][1];
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["live"] = double(particles.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LegacyPlainLoop)->Arg(16250)->Unit(benchmark::kMicrosecond);

}  // namespace

// With no workers the module's frame is at most 4x the plain loop; the default workers make it at least 3x
// faster than none (on 8 cores).
VEXIL_BENCHMARK_RATIO("BM_SimulateParticles_NoWorkers/10000", "BM_SoAParticleLoop_SingleThread/10000", 4.0);
VEXIL_BENCHMARK_SPEEDUP("BM_SimulateParticles_Jobs/10000", "BM_SimulateParticles_NoWorkers/10000", 3.0);
// One system with five modules at most 4x the plain loop doing the same arithmetic.
VEXIL_BENCHMARK_RATIO("BM_SimulateParticles_Modules/100000", "BM_SoAParticleLoop_Modules/100000", 4.0);

// The legacy pass with its sort and quads at most 3x the plain loop.
VEXIL_BENCHMARK_RATIO("BM_LegacyParticlePass/16250", "BM_LegacyPlainLoop/16250", 3.0);
