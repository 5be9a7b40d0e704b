// The particles module's frame against a plain loop: 8 systems of 1,250 live particles (Initial and Emission,
// gravity on) through one frame's update on the job scheduler and SyncJobs, with no workers and with the
// default workers, against one thread running a structure-of-arrays loop over as many particles (velocity,
// gravity, position, age, swap-remove of the dead, bounds).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The benchmark argument is divided among these with integer division, so 10000 gives 1250
// particles each. Keep the argument a multiple of 8, or the item count reported from it no longer
// equals what is simulated.
constexpr int kSystems = 8;
constexpr double kFrame = 1.0 / 60.0;

template <class T>
T* Make()
{
    // The cast is unchecked: it relies on T's own class ID yielding a T.
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Supplies the same -9.81 the plain loop uses, so both sides integrate equal gravity. The mesh
// hooks do nothing, and cooking returns null.
class Gravity : public PhysicsModule {
public:
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void* CookCollisionMesh(Mesh&, bool, const Matrix4x4f&, UInt32) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
};

// At namespace scope because the clock hook is a plain function pointer. All scenes share it, so
// only one may be alive at a time.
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
    ParticleScene(int workers, int liveParticles)
    {
        StartObjectSystemForBenchmarks(&RegisterClasses);
        GetManagerContext().InitializeClassIDs();
        // Replaces the scheduler so that this scene runs with its own worker count: -1 from the
        // jobs benchmark, 0 from the one without workers.
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        SetPhysicsModuleInterface(&m_Gravity);
        // Zeroed before the hook is installed and before the time manager's first update, so a
        // scene does not inherit the time an earlier one reached.
        s_Clock = 0.0;
        SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
        m_Time = Make<TimeManager>();
        m_Time->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
        m_Time->Update();
        ParticlesModuleInitialize();
        const float perSystem = float(liveParticles / kSystems);
        for (int i = 0; i < kSystems; ++i) {
            Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
            Transform* transform = Make<Transform>();
            transform->Reset();
            gameObject->AddComponentInternal(transform);
            transform->SetPosition(Vector3f(float(i) * 10.0f, 0.0f, 0.0f));
            auto* system = Make<ParticleSystem>();
            // Activation must not start the system; Play below does, once the settings are in
            // place.
            system->GetSettings().playOnAwake = false;
            system->GetSettings().randomSeed = uint32_t(100 + i);
            // The steady count is rate times lifetime, 1250 x 1 s = 1250. A cap of 2500 leaves
            // headroom, so emission is not cut short.
            system->GetInitialModule().maxNumParticles = int(perSystem) * 2;
            system->GetInitialModule().startLifetime.scalar = 1.0f;
            system->GetInitialModule().gravityModifier = 1.0f;
            system->GetEmissionModule().rate.scalar = perSystem;
            gameObject->AddComponentInternal(system);
            gameObject->Activate();
            system->Simulate(0.0f, true);
            system->Play();
            m_Objects.push_back(gameObject);
            m_Systems.push_back(system);
        }
        // 90 frames of 1/60 s are 1.5 s, longer than the 1 s lifetime, so particles are already
        // dying as fast as they are emitted when timing starts.
        for (int frame = 0; frame < 90; ++frame)
            Frame();
    }
    // Order matters: jobs are synced before the systems they work on are destroyed, and the time
    // manager is unregistered before it is deleted. The physics interface is cleared because it
    // points into this scene, and the scheduler goes last.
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
    // The clock moves before the time manager reads it, so each call is one 1/60 s step whatever
    // the real frame cost. Begin must come before Finish.
    void Frame()
    {
        s_Clock += kFrame;
        m_Time->Update();
        CallPlayerFrameCallback(kFrameCallbackParticlesBegin);
        CallPlayerFrameCallback(kFrameCallbackParticlesFinish);
    }
    size_t Live() const
    {
        size_t count = 0;
        for (const ParticleSystem* system : m_Systems)
            count += system->GetParticleCount();
        return count;
    }

private:
    // Registered by address, so the scene must stay where it was built until its destructor clears
    // the interface.
    Gravity m_Gravity;
    TimeManager* m_Time = nullptr;
    std::vector<Vexil::GameObject*> m_Objects;
    std::vector<ParticleSystem*> m_Systems;
};

// Construction and prewarming happen before the timed loop. The live counter shows the real
// particle count beside the nominal one used for items processed.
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
    // Parallel arrays: index i is one particle in all of them. An array added here must also join
    // the lists in Resize and in the swap-remove.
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
    // A linear congruential generator that relies on unsigned wraparound. The top 24 bits over
    // 2^24 give a float in [0, 1): 8388608 becomes 0.5.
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
        // Random remaining lifetimes spread the deaths out: about 10000 / 60, or 167, a frame
        // instead of all at once.
        p.lifetime[i] = next();
    }
    const float dt = float(kFrame);
    // Velocity change per frame, about -0.1635.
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
                // The last live particle fills the hole, and i stays put because that particle has
                // not been updated yet. With i = 3 and count = 10, particle 9 moves to slot 3 and
                // is processed next, with count now 9.
                --count;
                for (std::vector<float>* array :
                     {&p.px, &p.py, &p.pz, &p.vx, &p.vy, &p.vz, &p.lifetime, &p.startLifetime})
                    (*array)[i] = (*array)[count];
                continue;
            }
            ++i;
        }
        // Slots from count up hold dead or already moved particles, so every field is rewritten.
        // This restores n live particles for the next frame.
        for (size_t i = count; i < n; ++i) {
            p.px[i] = p.py[i] = p.pz[i] = 0.0f;
            p.vx[i] = next() - 0.5f;
            p.vy[i] = 5.0f;
            p.vz[i] = next() - 0.5f;
            p.lifetime[i] = p.startLifetime[i] = 1.0f;
        }
        // Seeded from particle 0, so n must be at least 1. The pass runs after the refill and
        // therefore includes the new particles.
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
        // Keeps the compiler from dropping the bounds pass, whose result nothing else reads.
        benchmark::DoNotOptimize(bounds);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SoAParticleLoop_SingleThread)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

// With no workers the module's frame is at most 4x the plain loop; the default workers make it at least 3x
// faster than none (on 8 cores).
VEXIL_BENCHMARK_RATIO("BM_SimulateParticles_NoWorkers/10000", "BM_SoAParticleLoop_SingleThread/10000", 4.0);
// The names include the argument, so they must change along with the Arg calls. If the frame takes
// 300 us without workers, the default workers must bring it to 100 us or less.
VEXIL_BENCHMARK_SPEEDUP("BM_SimulateParticles_Jobs/10000", "BM_SimulateParticles_NoWorkers/10000", 3.0);
