#pragma once
// The particle tests' fixture: the scene-graph classes, meshes and the particle system registered, a time manager
// driven by a virtual clock of its own, the seed counter at its start, and a physics double whose gravity is
// (0, -9.81, 0) when a test installs it; and the renderers' fixture, which draws into the recording device.
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Particles/ParticleSystem.h"

class TimeManager;

namespace ParticleTest {

class GravityPhysics : public PhysicsModule {
public:
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void* CookCollisionMesh(Mesh&, bool, const Matrix4x4f&, UInt32) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
};

class ParticleSystemTest : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A particle system on a new active game object, stopped, emitting from a point (its Shape module off);
    // configure it, then Play.
    ParticleSystem& MakeSystem(const char* name = "Particles", Vexil::GameObject* parent = nullptr);
    // One frame of the system alone, on the main thread: pre-update, threaded update and finish.
    static void Frame(ParticleSystem& system, float dt);
    // Advances the virtual clock and runs the time manager's update (the frame's delta time).
    void AdvanceClock(double seconds);
    void InstallGravity();
    // A new time manager on a clock back at 0: runs that compare frames start alike.
    void RestartTime();

    TimeManager* m_Time = nullptr;
    GravityPhysics m_Gravity;
    bool m_GravityInstalled = false;
};

// The same with the recording device as the graphics device while the test runs.
class ParticleRenderingTest : public ParticleSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingGfxDevice m_Device;
    ShaderChannelAssignment m_Channels;
};

}  // namespace ParticleTest
