/*
 * Builds the world a particle test runs in and steps it by hand. Set-up registers the classes,
 * then points the player clock at a file-level double, so test time moves when AdvanceClock adds
 * to it and not with real time. Frame steps one system with the delta its caller gives and leaves
 * that clock alone. The manager context is shared global state, which is why both set-up and
 * tear-down replace it with a fresh one.
 */
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/TimeManager.h"

namespace ParticleTest {

namespace {
double s_Clock = 0.0;
double VirtualClock() { return s_Clock; }
}  // namespace

void ParticleSystemTest::SetUp()
{
    GetManagerContext() = ManagerContext();
    RegisterManagerClassLifecycles();
    RegisterTimeManagerClassLifecycle();
    RegisterParticleClassLifecycles();
    RegisterMeshClassLifecycles();
    SceneGraphTest::SetUp();
    GetManagerContext().InitializeClassIDs();
    s_Clock = 0.0;
    // The hook goes in before the time manager is made and first updated, so its first reading is
    // already the virtual 0.
    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
    m_Time = Make<TimeManager>();
    m_Time->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    m_Time->Update();  // the first frame after a reset only counts
    ResetParticleSeedCounter();
}

void ParticleSystemTest::TearDown()
{
    // Particle jobs end before the objects they may work on are deactivated and destroyed.
    SyncParticleJobs();
    for (Vexil::GameObject* gameObject : m_Made)
        if (gameObject != nullptr)
            gameObject->Deactivate(kNormalDeactivate);
    SceneGraphTest::TearDown();
    if (m_GravityInstalled)
        SetPhysicsModuleInterface(nullptr);
    // The slot is emptied before the delete, so the context does not hold a dangling manager.
    GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
    DeleteObject(m_Time);
    m_Time = nullptr;
    SetPlayerClockHooks({.getTimeSinceStartup = &PlayerClockHooks::MonotonicSecondsSinceFirstCall});
    GetManagerContext() = ManagerContext();
}

ParticleSystem& ParticleSystemTest::MakeSystem(const char* name, Vexil::GameObject* parent)
{
    Vexil::GameObject& gameObject = MakeGameObject(name, parent, true, false);
    auto* system = Make<ParticleSystem>();
    gameObject.AddComponentInternal(system);
    system->AwakeFromLoad(kDefaultAwakeFromLoad);
    system->GetShapeModule().SetEnabled(false);
    return *system;
}

void ParticleSystemTest::Frame(ParticleSystem& system, float dt)
{
    // The flag brackets the three phases by hand, for this one system.
    system.GetState().updatingThisFrame = true;
    system.PreUpdate(false, dt);
    system.UpdateJob(false, false, 0, dt);
    system.FinishUpdate();
    system.GetState().updatingThisFrame = false;
}

void ParticleSystemTest::AdvanceClock(double seconds)
{
    s_Clock += seconds;
    m_Time->Update();
}

// The seed counter is not reset here, unlike in SetUp.
void ParticleSystemTest::RestartTime()
{
    GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
    DeleteObject(m_Time);
    s_Clock = 0.0;
    m_Time = Make<TimeManager>();
    m_Time->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    m_Time->Update();
}

void ParticleSystemTest::InstallGravity()
{
    SetPhysicsModuleInterface(&m_Gravity);
    m_GravityInstalled = true;
}

void ParticleRenderingTest::SetUp()
{
    ParticleSystemTest::SetUp();
    SetGfxDevice(&m_Device);
}

void ParticleRenderingTest::TearDown()
{
    SetGfxDevice(nullptr);
    ParticleSystemTest::TearDown();
}

}  // namespace ParticleTest
