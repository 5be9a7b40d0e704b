// The legacy particle pass against a plain loop: one ellipsoid emitter at its cap of 16,250 particles (16,250
// per second for 1 s) with an animator (colour keys, force, damping) through one frame's pass, then the
// renderer's work for a sorted billboard: the back-to-front sort and the camera-space quads. The baseline runs
// the same work over a plain array: emission with a few draws, ageing and swap-remove, the colour blend, force,
// damping, motion and bounds, then std::stable_sort of the indices by depth and the same quads.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

constexpr double kLegacyFrame = 1.0 / 60.0;

template <class T>
T* MakeLegacyObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Time in seconds, moved only by LegacyScene. It sits outside the class because LegacyVirtualClock
// is handed over as a plain function and has no object to read it from.
double s_LegacyClock = 0.0;
double LegacyVirtualClock() { return s_LegacyClock; }

void RegisterLegacyBenchmarkClasses()
{
    RegisterManagerClassLifecycles();
    RegisterTimeManagerClassLifecycle();
    RegisterParticleClassLifecycles();
}

Matrix4x4f LegacyView()
{
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(2, 3) = -20.0f;  // the camera 20 units back, looking down -z
    return view;
}

// One emitter with an animator, run on a virtual clock so that the simulated step does not depend
// on how fast the benchmark runs. The constructor brings the particles to a steady count, Frame()
// simulates one step and Draw() sorts and writes the quads.
class LegacyScene {
public:
    explicit LegacyScene(int particles)
    {
        StartObjectSystemForBenchmarks(&RegisterLegacyBenchmarkClasses);
        GetManagerContext().InitializeClassIDs();
        s_LegacyClock = 0.0;
        // The clock is reset and hooked up before the TimeManager is made, so that its first
        // Update() does not start from real time.
        SetPlayerClockHooks({.getTimeSinceStartup = &LegacyVirtualClock});
        m_Time = MakeLegacyObject<TimeManager>();
        m_Time->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
        m_Time->Update();
        m_Object = MakeLegacyObject<Vexil::GameObject>();
        Transform* transform = MakeLegacyObject<Transform>();
        transform->Reset();
        m_Object->AddComponentInternal(transform);
        m_Emitter = MakeLegacyObject<EllipsoidParticleEmitter>();
        // Equal minimum and maximum fix the rate and the lifetime. 16,250 particles per second
        // living 1 s each keep about 16,250 alive.
        m_Emitter->minEmission = m_Emitter->maxEmission = float(particles);
        m_Emitter->minEnergy = m_Emitter->maxEnergy = 1.0f;
        m_Emitter->rndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
        m_Emitter->localVelocity = Vector3f(0.0f, 2.0f, 0.0f);
        m_Object->AddComponentInternal(m_Emitter);
        auto* animator = MakeLegacyObject<ParticleAnimator>();
        animator->force = Vector3f(0.0f, -1.0f, 0.0f);
        animator->damping = 0.9f;
        m_Object->AddComponentInternal(animator);
        m_Object->Activate();
        m_Emitter->AwakeFromLoad(kDefaultAwakeFromLoad);
        // 90 frames are 1.5 s, longer than a particle's life, so deaths already balance births
        // when timing starts.
        for (int frame = 0; frame < 90; ++frame)
            Frame();
    }
    // The game object goes first, while the time manager is still registered. The manager's slot
    // is then cleared before the manager is deleted, so the context never holds a dangling
    // pointer. Last, the real clock replaces the virtual one.
    ~LegacyScene()
    {
        DestroyObjectImmediate(m_Object);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        SetPlayerClockHooks({.getTimeSinceStartup = &PlayerClockHooks::MonotonicSecondsSinceFirstCall});
    }
    void Frame()
    {
        // The clock has to move before the time manager updates, and the manager before the
        // particles, or the pass would run on the previous frame's time.
        s_LegacyClock += kLegacyFrame;
        m_Time->Update();
        UpdateLegacyParticles();
    }
    // What the renderer does for a sorted billboard, into the given vertices.
    void Draw(std::vector<LegacyParticleVertex>& vertices)
    {
        // A reference to the emitter's own array: the sort reorders it in place, so the next frame
        // starts from the sorted order.
        LegacyParticleArray& particles = m_Emitter->GetParticles();
        const Matrix4x4f view = LegacyView();
        SortLegacyParticlesBackToFront(particles, view);
        // The quad writer gets a bare pointer, so room for four vertices per particle must exist
        // first: 65,000 for 16,250 particles.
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
    // Reported by both benchmarks, so a reader can check that they carried a similar load.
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
    const float dt = float(kLegacyFrame);
    const uint32_t keysColors[5] = {0x0AFFFFFFu, 0xB4FFFFFFu, 0xFFFFFFFFu, 0xB4FFFFFFu, 0x0AFFFFFFu};
    // 0.9 is the share of velocity kept per second. The factor for one frame is about 0.99825, and
    // 60 of them multiply back to 0.9.
    const float damping = std::pow(0.9f, dt);
    float accumulator = 0.0f;
    auto frame = [&] {
        // Carries the fraction of a particle from frame to frame. 16,250 / 60 is 270.83, so the
        // first frame emits 270 and keeps 0.83, and the second reaches 271.67 and emits 271. The
        // whole part is subtracted even when the cap allows fewer, so blocked particles are
        // dropped and not emitted later.
        accumulator += float(cap) * dt;
        const size_t count = std::min(size_t(accumulator), cap - particles.size());
        accumulator -= float(size_t(accumulator));
        for (size_t i = 0; i < count; ++i) {
            LegacyParticle p{};
            p.startEnergy = 1.0f;
            // The ageing loop below runs in the same frame and takes dt off at once, which leaves
            // a new particle at about 1.001.
            p.energy = 1.0f + dt + 0.001f;
            // A uniform point in the unit ball: u is the height on the sphere, phi the angle
            // around it and rho the distance from the centre. The cube root makes the density
            // even, since half the radius encloses an eighth of the volume: a draw of 0.125 gives
            // 0.5.
            const float u = 1.0f - 2.0f * next(), phi = next() * 6.2831855f, rho = std::cbrt(next());
            const float ring = std::sqrt(std::max(0.0f, 1.0f - u * u));
            p.position = Vector3f(ring * std::cos(phi), ring * std::sin(phi), u) * rho;
            p.velocity = Vector3f(next() - 0.5f, 2.0f + next() - 0.5f, next() - 0.5f);
            p.size = 0.1f;
            p.color = ColorRGBA32(255, 255, 255, 255);
            particles.push_back(p);
        }
        MinMaxAABB bounds;
        // A dead particle is overwritten by the last one and the array shrinks. The index stays
        // put in that case, because the particle moved into the slot has not been aged yet.
        for (size_t i = 0; i < particles.size();) {
            LegacyParticle& p = particles[i];
            p.energy -= dt;
            if (!(p.energy > 0.0f)) {
                p = particles.back();
                particles.pop_back();
                continue;
            }
            // Maps remaining energy to a place among the five keys: energy 0.5 gives t = 2, which
            // is key 2 exactly. The clamp holds j at 3 or less. A new particle at 1.001 would
            // otherwise give 4.004 and read past the last key.
            const float t = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
            const int j = int(t);
            p.color.SetUInt32(
                LerpPackedColor(keysColors[j], keysColors[j + 1], uint32_t((t - float(j)) * 255.0f + 0.5f)));
            // The results are discarded, but the draws advance the generator that later emission
            // reads, so their cost stays in the loop.
            next(), next(), next();
            // Velocity is damped and accelerated first, and the position then moves by the new
            // velocity.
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
        // Depth along the camera's z axis. The view's translation is left out, since it would add
        // the same -20 to each key and not change the order. The camera looks down -z, so the
        // smallest key is the farthest and an ascending sort runs back to front: z = -3 comes
        // before z = 2.
        for (size_t i = 0; i < n; ++i)
            keys[i] = view.Get(2, 0) * particles[i].position.x + view.Get(2, 1) * particles[i].position.y +
                      view.Get(2, 2) * particles[i].position.z;
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        // The particles are gathered into a second array because writing them in place would
        // overwrite some that are still to be read. Copying them back leaves the next frame in
        // sorted order, as Draw() does for the emitter.
        std::vector<LegacyParticle> sorted(n);
        for (size_t i = 0; i < n; ++i)
            sorted[i] = particles[order[i]];
        std::copy(sorted.begin(), sorted.end(), particles.begin());
        vertices.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            const LegacyParticle& p = particles[i];
            // Only the centre goes through the view. The corners are offset along camera x and y,
            // so the quad faces the camera whatever the view's rotation; a size of 0.1 puts them
            // 0.05 from the centre on each axis.
            const Vector3f c = view.MultiplyPoint3(p.position);
            const float h = p.size * 0.5f;
            const Vector3f corners[4] = {c + Vector3f(-h, h, 0.0f), c + Vector3f(h, h, 0.0f), c + Vector3f(h, -h, 0.0f),
                                         c + Vector3f(-h, -h, 0.0f)};
            // Listed in the same order as the corners: upper left, upper right, lower right, lower
            // left. Changing one order means changing the other.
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

// The legacy pass with its sort and quads at most 3x the plain loop.
VEXIL_BENCHMARK_RATIO("BM_LegacyParticlePass/16250", "BM_LegacyPlainLoop/16250", 3.0);
