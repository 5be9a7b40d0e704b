// The legacy particles: rate and one-shot emission (counts per frame, the cap, non-finite counts), the energy
// a particle lives on, the mesh emitter's systematic vertices and its short or degenerate strips, the stored
// forms' conversions, the world collider's bounce and its messages (a handler destroying at once), the
// generators replaying after a scene load, the emitter list's order and the animator's autodestruct.
#include "Runtime/Particles/Legacy/LegacyParticles.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using ParticleTest::ParticleSystemTest;

// A floor: the plane y = 0 seen from above, owned by one game object.
class LegacyFloorRaycast : public IRaycast {
public:
    // What GetHitOwner hands back for a hit. It stays null unless a test sets it, so a test about
    // messages must give the floor an owner before the collider runs.
    Vexil::GameObject* owner = nullptr;
    int rays = 0;
    // Reports no segment hits; the floor answers single rays through Raycast.
    int RaycastSegments(const dynamic_array<RaycastSegment>&, RaycastSegmentHit*, UInt32, bool) override { return 0; }
    // Solves origin.y + t * direction.y = 0 for t. From y 0.1 straight down with a unit direction,
    // t = -0.1 / -1 = 0.1, and the hit point lies at y 0. Since t is compared with the distance,
    // the direction has to be of unit length for the limit to be in world units.
    bool Raycast(const PhysicsRay& ray, float distance, UInt32 layerMask, RaycastHit& hit) override
    {
        ++rays;
        // An empty layer mask hits nothing, which the "no layers" case relies on. Level and rising
        // rays are turned away here too, so the division below never sees a zero direction.y.
        if (layerMask == 0 || ray.direction.y >= 0.0f)
            return false;
        const float t = -ray.origin.y / ray.direction.y;
        // A falling ray that starts below the plane gives a negative t (y -0.1 straight down gives
        // -0.1), so the floor can be hit from above but not from underneath.
        if (t < 0.0f || t > distance)
            return false;
        hit = RaycastHit{ray.origin + ray.direction * t, Vector3f(0.0f, 1.0f, 0.0f), -1, t, {0.0f, 0.0f}, nullptr};
        return true;
    }
    void RaycastAll(const PhysicsRay&, float, UInt32, dynamic_array<RaycastHit>&) override {}
    Vexil::GameObject* GetHitOwner(const RaycastHit&) override { return owner; }
};

// One "receiver <- other" entry per delivered message, in order of delivery. The handler is a
// plain function without access to the fixture, so it reports through these globals, and SetUp
// resets them for each test.
std::vector<std::string> g_LegacyCollisions;
// Instance ID of an object the handler tries to destroy at once, with 0 for none. The request is
// used up by the first message that sees it.
int32_t g_LegacyDestroyOnCollision = 0;
int32_t g_LegacyDeactivateOnCollision = 0;  // a game object the handler deactivates

// Logs the message before carrying out a pending request, so the names are read while both objects
// still exist. The message's data object is the other party of the collision.
void RecordLegacyCollision(Object* receiver, int, MessageData& data)
{
    g_LegacyCollisions.push_back(receiver->GetName() + std::string(" <- ") + data.GetObject()->GetName());
    if (g_LegacyDestroyOnCollision != 0) {
        // The request is cleared before the destruction is tried, so later messages in the same
        // collider update do not repeat it.
        const int32_t id = g_LegacyDestroyOnCollision;
        g_LegacyDestroyOnCollision = 0;
        DestroyObjectImmediate(PPtrToObject(id));
    }
    if (g_LegacyDeactivateOnCollision != 0) {
        const int32_t id = g_LegacyDeactivateOnCollision;
        g_LegacyDeactivateOnCollision = 0;
        static_cast<Vexil::GameObject*>(PPtrToObject(id))->Deactivate(kNormalDeactivate);
    }
}

class LegacyParticlesTest : public ParticleSystemTest {
protected:
    // Prepares the classes, the message handler and the random state that the tests share. The
    // handler must be registered before the message table is built, and the globals are cleared
    // because they outlive a single test.
    void SetUp() override
    {
        // The autodestruct's delayed destruction needs the delayed-call manager's class.
        SetClassLifecycleCallbacks(DelayedCallManager::GetClassIDStatic(), &DelayedCallManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        ParticleSystemTest::SetUp();
        // The recorder component receives particle collisions, and the message parameter is
        // declared as a game object, which is why the handler can read a name from it.
        RegisterMessageHandler(SceneTest::kRecorderClassID, kOnParticleCollision, RecordLegacyCollision,
                               Vexil::GameObject::GetClassIDStatic());
        BuildMessageHandlerTable();
        g_LegacyCollisions.clear();
        g_LegacyDestroyOnCollision = 0;
        g_LegacyDeactivateOnCollision = 0;
        // The generators are shared by the emitters and live on between tests. Reseeding kinds 0
        // to 3 makes a test's random numbers independent of the tests that ran before it.
        for (int kind = 0; kind < 4; ++kind)
            ReseedLegacyRandom(LegacyRandomKind(kind));
    }
    void TearDown() override
    {
        // The floor is a local variable of the test body and is already gone here, so the
        // interface must not go on pointing at it.
        SetPhysicsKitRaycastInterface(nullptr);
        ParticleSystemTest::TearDown();
        // The meshes are deleted after the base teardown, once the emitters that refer to them
        // have been dealt with.
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
    }
    // Builds a game object with an emitter and, on request, an animator and a message recorder.
    // The default settings are relied on by many tests: an untouched emitter makes one particle in
    // a frame of 0.02 s.
    template <class Emitter>
    Emitter& MakeEmitter(const char* name = "Legacy", bool withAnimator = false, bool withRecorder = false)
    {
        Vexil::GameObject& gameObject = MakeGameObject(name, nullptr, true, withRecorder);
        auto* emitter = Make<Emitter>();
        gameObject.AddComponentInternal(emitter);
        if (withAnimator) {
            auto* animator = Make<ParticleAnimator>();
            gameObject.AddComponentInternal(animator);
        }
        // Awake comes after the components are attached, so the emitter wakes up with its game
        // object and any animator already in place.
        emitter->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *emitter;
    }
    // One frame of the time manager, then the legacy pass.
    void LegacyFrame(double dt)
    {
        // The pass takes no time argument and reads the frame time from the clock, so the clock
        // has to move first.
        AdvanceClock(dt);
        UpdateLegacyParticles();
    }
    // Builds a mesh with one index list and normals that all point along +z, whatever the
    // triangles' real facing. Tests of the normal velocity can therefore expect a push along z.
    // The mesh is remembered in m_Meshes, which TearDown deletes.
    Mesh* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<SInt32>& indices, int topology)
    {
        auto* mesh = Make<Mesh>();
        mesh->SetVertices(positions.data(), UInt32(positions.size()));
        std::vector<Vector3f> normals(positions.size(), Vector3f(0.0f, 0.0f, 1.0f));
        mesh->SetNormals(normals.data(), UInt32(normals.size()));
        EXPECT_TRUE(mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, topology, 0));
        m_Meshes.push_back(mesh);
        return mesh;
    }
    // Meshes made by MakeMesh, owned by the fixture until TearDown deletes them.
    std::vector<Mesh*> m_Meshes;
};

}  // namespace

// A rate carries its fraction from frame to frame: 50 x 0.015 = 0.75, so the running sums 0.75,
// 1.5, 2.25 and 3 give three particles in four frames. A burst has no later frame to carry into
// and rounds to the nearest count, halves going up.
TEST_F(LegacyParticlesTest, EmissionCountsFollowRateFrameTimeAndBursts)
{
    struct Case {
        const char* name;
        float emission;
        bool oneShot;
        double dt;
        int frames;
        // Particles alive after the last frame. The burst rows run three frames, so a burst
        // repeated while its particles still live would show as a multiple of 10 or 11.
        int expected;
    } cases[] = {
        {"50 per second at 0.02: one a frame", 50.0f, false, 0.02, 5, 5},
        {"50 per second at 0.015: three in four frames", 50.0f, false, 0.015, 4, 3},
        {"a burst of 10.4 makes 10", 10.4f, true, 0.02, 3, 10},
        {"a burst of 10.5 makes 11", 10.5f, true, 0.02, 3, 11},
        {"a non-finite rate makes none", std::numeric_limits<float>::quiet_NaN(), false, 0.02, 3, 0},
    };
    for (const Case& c : cases) {
        EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>(c.name);
        // Equal limits take the random choice out of the rate, so the count can be compared
        // exactly.
        emitter.minEmission = emitter.maxEmission = c.emission;
        emitter.m_OneShot = c.oneShot;
        for (int frame = 0; frame < c.frames; ++frame)
            LegacyFrame(c.dt);
        EXPECT_EQ(emitter.GetParticleCount(), c.expected) << c.name;
        // The emitter leaves the list, so it takes no part in the frames of the later cases.
        emitter.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// Checks the conversion on its own first, then that a bad time step does no lasting harm to an
// emitter that goes on running.
TEST_F(LegacyParticlesTest, NonFiniteCountsAndDeltasMakeNothingAndLeaveNoTrace)
{
    EXPECT_EQ(LegacyEmissionCount(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(LegacyEmissionCount(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(LegacyEmissionCount(-std::numeric_limits<float>::infinity()), 0);
    // A negative amount gives zero rather than a negative count, and 3.99 below is cut to 3, so
    // the conversion itself does not round.
    EXPECT_EQ(LegacyEmissionCount(-2.5f), 0);
    EXPECT_EQ(LegacyEmissionCount(3.99f), 3);

    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>();
    // The emitter is updated directly rather than through the pass, because the clock could not
    // supply a NaN or infinite step on demand.
    AdvanceClock(0.02);
    emitter.UpdateParticleSystem(std::numeric_limits<float>::quiet_NaN());
    emitter.UpdateParticleSystem(std::numeric_limits<float>::infinity());
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    // The accumulator did not keep the bad value: the next ordinary frame emits its one particle.
    emitter.UpdateParticleSystem(0.02f);
    EXPECT_EQ(emitter.GetParticleCount(), 1);
}

// Asks for 100 x 1000 = 100000 particles in a single step, more than the cap lets through.
TEST_F(LegacyParticlesTest, RateEmissionNeverPassesTheCap)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>();
    emitter.minEmission = emitter.maxEmission = 100.0f;
    emitter.minEnergy = emitter.maxEnergy = 200.0f;
    AdvanceClock(0.02);
    emitter.EmitOverTime(1000.0f);
    EXPECT_EQ(emitter.GetParticleCount(), kMaxLegacyParticles);
    // The storage holds room for at least one particle beyond the cap, even though the count never
    // goes there.
    EXPECT_GE(emitter.GetParticles().capacity(), size_t(kMaxLegacyParticles + 1));
    // A second call starts with a full array, so it must add nothing rather than allow another
    // capful.
    emitter.EmitOverTime(1000.0f);
    EXPECT_EQ(emitter.GetParticleCount(), kMaxLegacyParticles);
}

// Follows one particle to its death. It starts with 3.021 and loses 0.02 a pass: after pass 151 it
// has 3.021 - 3.02 = 0.001 left and lives, and pass 152 takes it below zero.
TEST_F(LegacyParticlesTest, EnergyOfThreeSecondsEndsOnThe152ndPass)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Legacy", true);
    emitter.minEmission = emitter.maxEmission = 1.0f;
    // One burst of one particle, so the array becomes empty exactly when this particle dies.
    emitter.m_OneShot = true;
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    EXPECT_NEAR(emitter.GetParticles()[0].energy, 3.001f, 1e-5f) << "3.021, aged once in its own frame";
    // Without this the one-shot emitter could burst again once it is empty, and the loop would not
    // end on the first particle's death.
    emitter.SetEmit(false);
    // Starts at 1 because the frame above has already aged the particle once.
    int pass = 1;
    // The limit of 1000 ends the loop even if the particle never dies; the comparison with 152
    // then fails instead of the test hanging.
    while (emitter.GetParticleCount() > 0 && pass < 1000) {
        LegacyFrame(0.02);
        ++pass;
    }
    EXPECT_EQ(pass, 152);
}

// Puts in one particle by hand and calls the animator directly, so the numbers depend on a single
// step of 0.5 s and not on the emitter.
TEST_F(LegacyParticlesTest, AnimatorBlendsColourDampsAndRotates)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Legacy", true);
    auto& animator = *static_cast<ParticleAnimator*>(
        emitter.GetGameObject().FindComponentDerivedFrom(ParticleAnimator::GetClassIDStatic()));
    emitter.m_Emit = false;
    animator.damping = 0.5f;
    // Entry 0 is the colour at birth and entry 4 the colour at death. Red and blue at the two ends
    // show at once if the animator walks the keys in the wrong direction.
    animator.colorAnimation[0] = ColorRGBA32(255, 0, 0, 255);
    animator.colorAnimation[4] = ColorRGBA32(0, 0, 255, 255);
    // The step takes 0.5 from the energy of 1.5 and leaves 1.0, equal to the start energy. That
    // puts the particle at the very beginning of its colour range.
    LegacyParticle particle{};
    particle.velocity = Vector3f(4.0f, 0.0f, 0.0f);
    particle.startEnergy = 1.0f;
    particle.energy = 1.0f + 0.5f;  // newborn after one second of ageing below
    particle.angularVelocity = 2.0f;
    particle.size = 1.0f;
    emitter.GetParticles().push_back(particle);
    animator.UpdateAnimator(emitter.GetParticles(), emitter.GetInfo(), 0.5f);
    const LegacyParticle& after = emitter.GetParticles()[0];
    EXPECT_NEAR(after.velocity.x, 4.0f * std::sqrt(0.5f), 1e-4f) << "damping 0.5 per second over half a second";
    // The position moves by the velocity after damping: 4 x 0.7071 = 2.828, and half a second of
    // that is 1.414. The undamped velocity would give 2.
    EXPECT_NEAR(after.position.x, after.velocity.x * 0.5f, 1e-4f);
    // 2 units of angular velocity over 0.5 s turn the particle by 1.
    EXPECT_FLOAT_EQ(after.rotation, 1.0f);
    // Newborn: colorAnimation[0] (red) at weight 255/256 over colorAnimation[1] (white).
    EXPECT_EQ(after.color.r, 255);
    // White's green of 255 comes in at a weight of 1/256, just under 1, so rounding may leave 0 or
    // 1. The alpha below may lose one in the same way.
    EXPECT_LE(after.color.g, 1);
    EXPECT_GE(after.color.a, 254);
    // The bounds are rebuilt in the step from the particles that survive it.
    EXPECT_FALSE(emitter.GetInfo().bounds.IsEmpty());
}

// Systematic emission walks the vertices in order and remembers its place between frames. With
// three particles a frame and four vertices, the second frame has to start at vertex 3 and wrap to
// 0.
TEST_F(LegacyParticlesTest, SystematicMeshEmissionCyclesTheVertices)
{
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>();
    const std::vector<Vector3f> vertices = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {4, 4, 0}};
    // The index list has six entries and starts 0, 1, 2, 1, so a walk over the indices instead of
    // the vertices would already differ at the fourth particle.
    emitter.m_Mesh = MakeMesh(vertices, {0, 1, 2, 1, 2, 3}, kPrimitiveTriangles);
    emitter.m_Systematic = true;
    emitter.minEmission = emitter.maxEmission = 150.0f;  // 3 a frame at 0.02
    emitter.minSize = emitter.maxSize = 0.0f;
    for (int frame = 0; frame < 3; ++frame)
        LegacyFrame(0.02);
    // A last frame of 50 x 0.02 = 1 particle brings the count to 3 x 3 + 1 = 10 and shows that a
    // changed rate leaves the place in the cycle alone.
    emitter.minEmission = emitter.maxEmission = 50.0f;
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    // Particle i sits on vertex i modulo 4.
    const int expected[10] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 10; ++i) {
        const Vector3f& p = emitter.GetParticles()[size_t(i)].position;
        const Vector3f& v = vertices[size_t(expected[i])];
        EXPECT_NEAR(p.x, v.x, 1e-5f) << i;
        EXPECT_NEAR(p.y, v.y, 1e-5f) << i;
        EXPECT_NEAR(p.z, v.z, 1e-5f) << i;
    }
}

// A strip that offers no usable triangle must neither loop forever nor read past its indices. The
// particle is still made, at the emitter's own position.
TEST_F(LegacyParticlesTest, ShortAndDegenerateStripsEmitAtTheEmitter)
{
    struct Case {
        const char* name;
        std::vector<SInt32> indices;
    } cases[] = {
        {"two indices", {0, 1}},
        {"every triangle degenerate", {0, 0, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>(c.name);
        // The emitter stands at x 5, away from the mesh's vertices, so a particle placed on the
        // mesh could not pass for one at the emitter.
        TransformOf(emitter.GetGameObject()).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
        // Makes the new place the start of the emitter's motion. Otherwise the jump from 0 to 5
        // would count as movement in this frame and spread the particle along that path.
        emitter.ResetEmitterPosition();
        emitter.m_Mesh = MakeMesh({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, c.indices, kPrimitiveTriangleStrip);
        emitter.m_InterpolateTriangles = true;
        LegacyFrame(0.02);
        ASSERT_EQ(emitter.GetParticleCount(), 1) << c.name;
        EXPECT_NEAR(emitter.GetParticles()[0].position.x, 5.0f, 1e-5f) << c.name;
        EXPECT_NEAR(emitter.GetParticles()[0].position.y, 0.0f, 1e-5f) << c.name;
        emitter.GetGameObject().Deactivate(kNormalDeactivate);
    }
    // A strip with one good triangle is found from any start.
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("one good triangle");
    // The windows are (0,0,0), (0,0,1), (0,1,2) and (1,2,2), so only the third is a real triangle.
    emitter.m_Mesh = MakeMesh({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0, 1, 2, 2}, kPrimitiveTriangleStrip);
    emitter.m_InterpolateTriangles = true;
    // 500 x 0.02 gives ten particles, so several random starting points in the strip are tried.
    emitter.minEmission = emitter.maxEmission = 500.0f;
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    // The triangle's corners all have coordinates that sum to 1, so every point on it does too. A
    // particle that fell back to the emitter at the origin would give 0.
    for (const LegacyParticle& particle : emitter.GetParticles())
        EXPECT_NEAR(particle.position.x + particle.position.y + particle.position.z, 1.0f, 1e-4f)
            << "on the triangle (0, 1, 2)";
}

// Checks two conversions made when stored data is loaded: the old velocity scale, which depends on
// the version in the type tree, and the limit on damping.
TEST_F(LegacyParticlesTest, StoredFormsConvertOldScalesAndClampDamping)
{
    // A version-1 emitter kept its velocity scale 40 times larger.
    EllipsoidParticleEmitter& stored = MakeEmitter<EllipsoidParticleEmitter>("Stored");
    stored.emitterVelocityScale = 2.0f;
    TypeTree tree;
    SerializationTest::DeclareStoredTypeTree(stored, "Base", tree);
    // The bytes have the current layout; the version in the tree alone marks them as old. On
    // reading, 2 / 40 gives 0.05.
    tree.GetNode(tree.Root()).m_Version = 1;
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(stored, "Base");
    auto* loaded = Make<EllipsoidParticleEmitter>();
    SerializationTest::ReadChecked(*loaded, "Base", bytes, tree);
    EXPECT_FLOAT_EQ(loaded->emitterVelocityScale, 0.05f);
    DeleteObject(loaded);

    // Damping read as 1.7 is kept as 1; autodestruct true arms.
    auto* animator = Make<ParticleAnimator>();
    animator->damping = 1.7f;
    animator->SetAutodestruct(true);
    const std::vector<UInt8> animatorBytes = SerializationTest::WriteToBytes(*animator, "Base");
    auto* read = Make<ParticleAnimator>();
    // No type tree is passed here, so this goes through the plain binary read, unlike the
    // versioned read above.
    SerializationTest::ReadFromBytes<BinaryReadTransfer>(*read, "Base", animatorBytes);
    EXPECT_FLOAT_EQ(read->damping, 1.0f);
    // State 1 is armed but without particles seen so far; the animator moves it to 2 when it first
    // meets a particle.
    EXPECT_EQ(read->GetAutodestructState(), 1);
    DeleteObject(animator);
    DeleteObject(read);
}

// Each case sends one particle through the floor. The collider looks back along the step: 10 x
// 0.02 = 0.2, so the ray starts at y 0.1 and meets the floor halfway.
TEST_F(LegacyParticlesTest, ColliderBouncesOffTheFloorAndKills)
{
    LegacyFloorRaycast floor;
    SetPhysicsKitRaycastInterface(&floor);
    struct Case {
        const char* name;
        float energyLoss, minKill;
        UInt32 layers;
        bool survives, bounced;
    } cases[] = {
        {"bounce", 0.0f, 0.0f, 0xFFFFFFFFu, true, true},
        {"energy loss kills", 10.0f, 0.0f, 0xFFFFFFFFu, false, true},
        {"too slow after the bounce", 0.0f, 6.0f, 0xFFFFFFFFu, false, true},
        {"no layers: no hit", 0.0f, 0.0f, 0u, true, false},
    };
    for (const Case& c : cases) {
        EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>(c.name);
        emitter.m_Emit = false;
        auto* collider = Make<WorldParticleCollider>();
        emitter.GetGameObject().AddComponentInternal(collider);
        collider->m_CollisionEnergyLoss = c.energyLoss;
        collider->m_MinKillVelocity = c.minKill;
        collider->m_CollidesWith.m_Bits = c.layers;
        // Set by hand because the collider is called directly, without the emitter's own update in
        // front of it.
        emitter.GetInfo().worldSpace = true;
        // Moved by the animator this frame from y 0.1 to -0.1 at 10 units per second downwards.
        LegacyParticle particle{};
        particle.position = Vector3f(0.0f, -0.1f, 0.0f);
        particle.velocity = Vector3f(0.0f, -10.0f, 0.0f);
        particle.size = 0.2f;
        particle.energy = particle.startEnergy = 1.0f;
        emitter.GetParticles().push_back(particle);
        collider->UpdateParticleCollider(emitter, 0.02f);
        ASSERT_EQ(emitter.GetParticleCount(), c.survives ? 1 : 0) << c.name;
        if (c.survives && c.bounced) {
            // The default bounce returns half the incoming speed: 10 down becomes 5 up.
            EXPECT_FLOAT_EQ(emitter.GetParticles()[0].velocity.y, 5.0f) << c.name;
            // The particle is put at 0.51 of its size above the hit, here 0.102. That is a little
            // more than its half size, so it does not start the next step touching the floor.
            EXPECT_FLOAT_EQ(emitter.GetParticles()[0].position.y, 0.51f * 0.2f) << c.name;
        }
        emitter.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// Both the emitter's object and the object it hit are told of a collision. The handler tries to
// destroy the emitter's object during the first message, while the collider is still walking that
// emitter's particles.
TEST_F(LegacyParticlesTest, CollisionMessagesReachBothAndImmediateDestroyIsRefused)
{
    LegacyFloorRaycast floor;
    SetPhysicsKitRaycastInterface(&floor);
    Vexil::GameObject& ground = MakeGameObject("Ground", nullptr, true, true);
    floor.owner = &ground;
    // Both objects carry a recorder; without one, an object's messages would leave no entry in the
    // log.
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Sparks", false, true);
    emitter.m_Emit = false;
    auto* collider = Make<WorldParticleCollider>();
    emitter.GetGameObject().AddComponentInternal(collider);
    collider->m_SendCollisionMessage = true;
    emitter.GetInfo().worldSpace = true;
    // Two particles, so that the update has work left after the refused destruction.
    for (int i = 0; i < 2; ++i) {
        LegacyParticle particle{};
        particle.position = Vector3f(float(i), -0.1f, 0.0f);
        particle.velocity = Vector3f(0.0f, -10.0f, 0.0f);
        particle.size = 0.2f;
        particle.energy = particle.startEnergy = 1.0f;
        emitter.GetParticles().push_back(particle);
    }
    g_LegacyDestroyOnCollision = emitter.GetGameObject().GetInstanceID();
    LogCapture log;
    collider->UpdateParticleCollider(emitter, 0.02f);
    // The attempt is turned down with a logged message, and the emitter is still there to be used
    // below.
    EXPECT_NE(log.Stop().find("not permitted"), std::string::npos);
    // Particle by particle, the emitter's object hears of the hit first and the floor's object
    // second.
    EXPECT_EQ(g_LegacyCollisions, (std::vector<std::string>{"Sparks <- Ground", "Ground <- Sparks", "Sparks <- Ground",
                                                            "Ground <- Sparks"}));
    EXPECT_EQ(emitter.GetParticleCount(), 2);
    // The ban on immediate destruction is lifted again when the update returns.
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

// After a scene load the legacy generators start from their seed again, so the same setup plays
// out the same way.
TEST_F(LegacyParticlesTest, SceneLoadReseedsSoTheStreamsReplay)
{
    RunClassInitializeCallbacks();
    // Runs a fresh emitter for five frames and returns what it made as plain numbers. The random
    // velocity and the wide gap between the rates make the result depend on many draws, so a
    // stream that differs would show.
    auto play = [this] {
        EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Replay", true);
        emitter.rndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
        emitter.minEmission = 20.0f;
        emitter.maxEmission = 300.0f;
        for (int frame = 0; frame < 5; ++frame)
            LegacyFrame(0.02);
        std::vector<float> values;
        for (const LegacyParticle& particle : emitter.GetParticles())
            values.insert(values.end(), {particle.position.x, particle.velocity.y, particle.size, particle.energy});
        // The generators are shared, so a first emitter left in the list would take numbers away
        // from the second run.
        emitter.GetGameObject().Deactivate(kNormalDeactivate);
        return values;
    };
    // The load is announced before the first run too, so that both runs begin from the same state.
    GetGlobalCallbacks().didLoadLevel.Invoke();
    const std::vector<float> first = play();
    ASSERT_FALSE(first.empty());
    GetGlobalCallbacks().didLoadLevel.Invoke();
    // Exact equality is wanted: the same draws through the same arithmetic give the same floats.
    EXPECT_EQ(play(), first);
    // Ties the ellipsoid generator to a concrete seed, 3, by comparing first draws. The load is
    // announced once more because the run above has moved the stream on.
    GlobalRandom seeded;
    seeded.Seed(3u);
    GetGlobalCallbacks().didLoadLevel.Invoke();
    EXPECT_EQ(GetLegacyRandom(kLegacyEllipsoidRandom).Next(), seeded.Next());
}

// The list holds emitters whose game object is active, and its order decides who is updated first.
// An emitter that leaves and returns counts as new.
TEST_F(LegacyParticlesTest, ListHoldsActiveEmittersOldestFirst)
{
    EllipsoidParticleEmitter& a = MakeEmitter<EllipsoidParticleEmitter>("A");
    EllipsoidParticleEmitter& b = MakeEmitter<EllipsoidParticleEmitter>("B");
    EXPECT_TRUE(a.IsInEmitterList());
    a.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_FALSE(a.IsInEmitterList());
    a.GetGameObject().Activate();
    a.AwakeFromLoad(kDefaultAwakeFromLoad);
    ListNode<ParticleEmitter>& head = GetParticleEmitterList();
    std::vector<ParticleEmitter*> order;
    // The head is the list's own node and marks the end of the walk. Going through prev visits the
    // oldest entry first, so B now comes before A, which came back last.
    for (ListNode<ParticleEmitter>* node = head.prev; node != &head; node = node->prev)
        order.push_back(node->owner);
    EXPECT_EQ(order, (std::vector<ParticleEmitter*>{&b, &a}));
    // Disabled: listed but idle.
    b.m_Enabled = false;
    LegacyFrame(0.02);
    EXPECT_EQ(b.GetParticleCount(), 0);
    EXPECT_EQ(a.GetParticleCount(), 1);
}

// An armed one-shot emitter must go away after its particles instead of bursting again. State 2,
// set once particles have been seen, marks that its life is over when the array is next found
// empty.
TEST_F(LegacyParticlesTest, AutodestructAfterTheLastParticleInsteadOfANewBurst)
{
    auto* calls = Make<DelayedCallManager>();
    ASSERT_NE(calls, nullptr);
    // The delayed destruction is queued with this manager, so it has to be in place before the
    // first frame. Its call count shows when the request is made.
    GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, calls);
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Pooled", true);
    auto& animator = *static_cast<ParticleAnimator*>(
        emitter.GetGameObject().FindComponentDerivedFrom(ParticleAnimator::GetClassIDStatic()));
    emitter.m_OneShot = true;
    emitter.minEmission = emitter.maxEmission = 3.0f;
    // An energy this short lets the burst die within a few frames, well inside the loop's limit of
    // ten.
    emitter.minEnergy = emitter.maxEnergy = 0.05f;
    animator.SetAutodestruct(true);
    LegacyFrame(0.02);
    EXPECT_EQ(emitter.GetParticleCount(), 3);
    // The animator found particles in the burst's own frame and moved the state from 1 to 2.
    EXPECT_EQ(animator.GetAutodestructState(), 2) << "particles have existed";
    int frames = 0;
    while (emitter.GetParticleCount() > 0 && frames < 10) {
        LegacyFrame(0.02);
        ++frames;
    }
    // On that frame the array still held a particle when the animator was called, so it took the
    // ageing path. The check for destruction belongs to an array that is empty on entry.
    EXPECT_EQ(calls->GetCallCount(), 0u) << "the frame the last one died";
    // The animator now finds an empty array in state 2 and queues the destruction, while the
    // emitter holds back its next burst.
    LegacyFrame(0.02);
    EXPECT_EQ(emitter.GetParticleCount(), 0) << "no second burst";
    EXPECT_EQ(calls->GetCallCount(), 1u) << "the game object's destruction is queued";
    // The fixture deletes its objects itself: the queued destruction is taken back, and the pooled object leaves
    // the pass (without a delayed-call pass it would queue its destruction again each frame).
    calls->CancelCallDelayed(PPtr<Object>(emitter.GetGameObjectPtr()), &DelayedDestroyCallback, nullptr, nullptr);
    emitter.GetGameObject().Deactivate(kNormalDeactivate);

    // Armed on an emitter that never emitted and is off: nothing happens.
    EllipsoidParticleEmitter& idle = MakeEmitter<EllipsoidParticleEmitter>("Idle", true);
    idle.SetEmit(false);
    static_cast<ParticleAnimator*>(idle.GetGameObject().FindComponentDerivedFrom(ParticleAnimator::GetClassIDStatic()))
        ->SetAutodestruct(true);
    LegacyFrame(0.02);
    EXPECT_EQ(calls->GetCallCount(), 0u);
    // The context must let go of the manager before it is deleted, or it would keep a pointer to
    // freed memory.
    GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, nullptr);
    DeleteObject(calls);
}

// Covers how an emitter's own movement is passed on to new particles and spread along its path,
// then the placing of particles on the ellipsoid's surface.
TEST_F(LegacyParticlesTest, EmitterMotionAndTheEllipsoidShell)
{
    // A world-space emitter moved 1 unit in a frame of 0.02 s gives its new particles 1 / 0.02 x 0.05 = 2.5 units
    // per second along the motion; the first burst and a burst right after emit is switched on carry none.
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Moving");
    // An ellipsoid of zero size puts particles at the emitter itself, so their positions show the
    // emitter's path and nothing else.
    emitter.m_Ellipsoid = Vector3f(0.0f, 0.0f, 0.0f);
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].velocity.x, 0.0f);
    TransformOf(emitter.GetGameObject()).SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 2);
    EXPECT_NEAR(emitter.GetParticles()[1].velocity.x, 2.5f, 1e-4f);
    EXPECT_GE(emitter.GetParticles()[1].position.x, 0.0f) << "somewhere on the frame's path";
    EXPECT_LE(emitter.GetParticles()[1].position.x, 1.0f);
    // The move to x 3 happens while emission is off. Counted as motion it would give 2 / 0.02 x
    // 0.05 = 5 units per second and a place somewhere between 1 and 3.
    emitter.SetEmit(false);
    TransformOf(emitter.GetGameObject()).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    emitter.SetEmit(true);
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 3);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[2].velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[2].position.x, 3.0f);

    // A minimum range of 1 puts every particle on the ellipsoid's surface.
    EllipsoidParticleEmitter& shell = MakeEmitter<EllipsoidParticleEmitter>("Shell");
    shell.m_MinEmitterRange = 1.0f;
    // Equal axes of 2 make the ellipsoid a sphere, so lying on the surface is the same as lying at
    // distance 2 from the centre. 1000 x 0.02 gives twenty samples.
    shell.m_Ellipsoid = Vector3f(2.0f, 2.0f, 2.0f);
    shell.minEmission = shell.maxEmission = 1000.0f;
    LegacyFrame(0.02);
    ASSERT_EQ(shell.GetParticleCount(), 20);
    for (const LegacyParticle& particle : shell.GetParticles())
        EXPECT_NEAR(Magnitude(particle.position), 2.0f, 1e-4f);
}

// The tangent's x component turns particles about the y axis at that speed, and its z component
// pushes them outward along their offset.
TEST_F(LegacyParticlesTest, TangentVelocityTurnsAboutTheYAxisOrPushesOutward)
{
    // On the unit sphere around a still emitter each particle's position is its offset o.
    struct Case {
        const char* name;
        Vector3f ellipsoid;
        Vector3f tangent;
    };
    const Case kCases[] = {
        {"about y", {1, 1, 1}, {1, 0, 0}},
        {"outward", {1, 1, 1}, {0, 0, 2}},
        {"on the y axis: no turn", {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>(c.name);
        emitter.m_MinEmitterRange = 1.0f;
        emitter.m_Ellipsoid = c.ellipsoid;
        emitter.tangentVelocity = c.tangent;
        emitter.minEmission = emitter.maxEmission = 1000.0f;
        LegacyFrame(0.02);
        ASSERT_EQ(emitter.GetParticleCount(), 20);
        for (const LegacyParticle& particle : emitter.GetParticles()) {
            const Vector3f& o = particle.position;
            const Vector3f& v = particle.velocity;
            if (c.tangent.x != 0.0f && c.ellipsoid.x != 0.0f) {
                // (z, 0, -x) over its length: level, at right angles to the offset, of length 1.
                EXPECT_NEAR(v.y, 0.0f, 1e-5f);
                EXPECT_NEAR(v.x * o.x + v.z * o.z, 0.0f, 1e-4f);
                EXPECT_NEAR(Magnitude(v), 1.0f, 1e-4f);
                // For an offset of (1, 0, 0) the direction is (0, 0, -1) and this comes to +1.
                // Turning the other way would pass the checks above but give -1 here.
                EXPECT_GT(v.x * o.z - v.z * o.x, 0.0f) << "one way round";
            } else if (c.tangent.z != 0.0f) {
                // The offset has length 1, so a push of 2 along it is simply twice the offset.
                EXPECT_NEAR(v.x, 2.0f * o.x, 1e-4f);
                EXPECT_NEAR(v.y, 2.0f * o.y, 1e-4f);
                EXPECT_NEAR(v.z, 2.0f * o.z, 1e-4f);
            } else {
                EXPECT_EQ(o.x, 0.0f);
                EXPECT_EQ(o.z, 0.0f);
                EXPECT_EQ(v, Vector3f(0.0f, 0.0f, 0.0f));
            }
        }
        emitter.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

// An emitter with no mesh assigned still emits, from its own position and with its base velocity
// alone.
TEST_F(LegacyParticlesTest, MeshEmitterWithoutAMeshEmitsAtTheEmitter)
{
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("No mesh");
    TransformOf(emitter.GetGameObject()).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    emitter.ResetEmitterPosition();
    emitter.worldVelocity = Vector3f(0.0f, 3.0f, 0.0f);
    // Set to a value that would show: without a mesh there is no surface normal, and the
    // velocities below must not contain these 2 units.
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 2.0f;  // no normal to push along
    emitter.minEmission = emitter.maxEmission = 500.0f;
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    for (const LegacyParticle& particle : emitter.GetParticles()) {
        EXPECT_EQ(particle.velocity, Vector3f(0.0f, 3.0f, 0.0f));
        EXPECT_FLOAT_EQ(particle.position.x, 5.0f);
        EXPECT_FLOAT_EQ(particle.position.z, 0.0f);
        // Born at a moment of the frame, moved on by the base velocity since.
        EXPECT_GE(particle.position.y, 0.0f);
        // A particle born at the very start of the frame has moved 3 x 0.02 = 0.06 by its end, one
        // born at the end has not moved at all.
        EXPECT_LE(particle.position.y, 3.0f * 0.02f + 1e-6f);
    }
}

// Emits first from the vertices and then from the triangle's surface, with the emitter stretched
// to twice its width.
TEST_F(LegacyParticlesTest, MeshEmitterScalesPointsAndPushesAlongNormals)
{
    // Random vertices of a scaled emitter: points on the scaled surface, pushed at 2 along the normals (the
    // inverse transpose keeps them perpendicular to the stretched surface).
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>("Scaled");
    // The scale takes (1,0,0) to (2,0,0) and (1,1,0) to (2,1,0), and leaves (0,1,0) where it is.
    // Hence x is 2 or 0 and y is 0 or 1 in the check below.
    TransformOf(emitter.GetGameObject()).SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    emitter.m_Mesh = MakeMesh({{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2}, kPrimitiveTriangles);
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 2.0f;
    emitter.minEmission = emitter.maxEmission = 500.0f;
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    for (const LegacyParticle& particle : emitter.GetParticles()) {
        const Vector3f& p = particle.position;
        const bool onAVertex = (std::fabs(p.x - 2.0f) < 1e-4f || std::fabs(p.x) < 1e-4f) &&
                               (std::fabs(p.y) < 1e-4f || std::fabs(p.y - 1.0f) < 1e-4f);
        EXPECT_TRUE(onAVertex) << p.x << ", " << p.y;
        // The mesh normals point along z, which the stretch in x does not tilt, so the whole push
        // of 2 stays on z.
        EXPECT_NEAR(particle.velocity.z, 2.0f, 1e-4f);
        EXPECT_NEAR(particle.velocity.x, 0.0f, 1e-4f);
    }
    // Interpolated triangles: every particle inside the scaled triangle, in its plane.
    emitter.ClearParticles();
    emitter.m_InterpolateTriangles = true;
    LegacyFrame(0.02);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    for (const LegacyParticle& particle : emitter.GetParticles()) {
        // The normal push of 2 could carry a particle up to 0.04 in a frame; its absence shows
        // that a newborn has not yet been moved by it.
        EXPECT_NEAR(particle.position.z, 0.0f, 1e-5f);
        // Halving x undoes the scale. The mesh triangle lies where x + y is at least 1, with its
        // third corner at (1, 1).
        EXPECT_GE(particle.position.x / 2.0f + particle.position.y, 1.0f - 1e-4f) << "on the far side of (1, 0)-(0, 1)";
        EXPECT_LE(particle.position.x, 2.0f + 1e-4f);
        EXPECT_LE(particle.position.y, 1.0f + 1e-4f);
    }
}

// The collider has to take the particle into world space for the ray and bring the result back
// into the emitter's space.
TEST_F(LegacyParticlesTest, LocalSpaceParticlesCollideInTheWorld)
{
    // Turned a quarter about z, the emitter's local -x is the world's -y: a local-space particle moving along
    // local -x falls onto the floor and leaves it along local +x.
    LegacyFloorRaycast floor;
    SetPhysicsKitRaycastInterface(&floor);
    EllipsoidParticleEmitter& emitter = MakeEmitter<EllipsoidParticleEmitter>("Turned");
    TransformOf(emitter.GetGameObject()).SetRotation(Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    emitter.m_Emit = false;
    auto* collider = Make<WorldParticleCollider>();
    emitter.GetGameObject().AddComponentInternal(collider);
    // Marks the particle's position and velocity as relative to the emitter; with true they would
    // be read as world values and the particle would slide level with the floor.
    emitter.GetInfo().worldSpace = false;
    LegacyParticle particle{};
    particle.position = Vector3f(-0.1f, 0.0f, 0.0f);  // world (0, -0.1, 0)
    particle.velocity = Vector3f(-10.0f, 0.0f, 0.0f);
    particle.size = 0.2f;
    particle.energy = particle.startEnergy = 1.0f;
    emitter.GetParticles().push_back(particle);
    collider->UpdateParticleCollider(emitter, 0.02f);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    const LegacyParticle& after = emitter.GetParticles()[0];
    // The world bounce of 5 upwards reads as +5 along local x, and the height of 0.102 above the
    // floor becomes the local x position.
    EXPECT_NEAR(after.velocity.x, 5.0f, 1e-4f);
    EXPECT_NEAR(after.velocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(after.position.x, 0.51f * 0.2f, 1e-5f);
    EXPECT_NEAR(after.position.y, 0.0f, 1e-5f);
}

// The walk over the emitter list must survive an entry leaving it while an earlier entry is being
// updated.
TEST_F(LegacyParticlesTest, AnEmitterTakenOutDuringThePassIsSkipped)
{
    // The first emitter's collision message deactivates the next one's object in the middle of the pass.
    LegacyFloorRaycast floor;
    SetPhysicsKitRaycastInterface(&floor);
    Vexil::GameObject& ground = MakeGameObject("Ground", nullptr, true, true);
    floor.owner = &ground;
    // Created in this order, the three are updated in this order, so the message from the first
    // arrives before the second has had its turn.
    EllipsoidParticleEmitter& first = MakeEmitter<EllipsoidParticleEmitter>("First", false, true);
    EllipsoidParticleEmitter& second = MakeEmitter<EllipsoidParticleEmitter>("Second");
    EllipsoidParticleEmitter& third = MakeEmitter<EllipsoidParticleEmitter>("Third");
    // Its one particle is added by hand below. There is no animator to move it, so it is still at
    // y -0.1 when the collider runs.
    first.m_Emit = false;
    auto* collider = Make<WorldParticleCollider>();
    first.GetGameObject().AddComponentInternal(collider);
    collider->m_SendCollisionMessage = true;
    LegacyParticle particle{};
    particle.position = Vector3f(0.0f, -0.1f, 0.0f);
    particle.velocity = Vector3f(0.0f, -10.0f, 0.0f);
    particle.size = 0.2f;
    particle.energy = particle.startEnergy = 1.0f;
    first.GetParticles().push_back(particle);
    g_LegacyDeactivateOnCollision = second.GetGameObject().GetInstanceID();
    LegacyFrame(0.02);
    // One particle hit gives two messages, one to each object.
    EXPECT_EQ(g_LegacyCollisions.size(), 2u);
    EXPECT_FALSE(second.IsInEmitterList());
    EXPECT_EQ(second.GetParticleCount(), 0) << "skipped";
    EXPECT_EQ(third.GetParticleCount(), 1) << "the walk went on";
}
