// The Collision module: plane bounces (radius, bounce, dampen, energy loss, kill speed), world collisions through
// a raycast double over boxes (the budget's windows, the frame-in-five quality, the shared budget), and the
// "OnParticleCollision" messages (one pair per receiver, a handler destroying the system under the dispatch),
// and the collision sub-emitters bursting at the hits.
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ParticleTest::ParticleSystemTest;

// Axis-aligned boxes, each a collider with an owner; segments report their nearest face crossing.
class BoxRaycast : public IRaycast {
public:
    // The low and high corners bound the box. The two IDs are handed back in the hit as they
    // stand, so a test chooses which object counts as the receiver.
    struct Box {
        Vector3f low, high;
        int32_t collider, owner;
    };
    std::vector<Box> boxes;
    std::vector<std::vector<int32_t>> calls;  // the particle indices of each batch

    int RaycastSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* hits, UInt32, bool) override
    {
        // Every call opens its own list, even for an empty batch, so calls.size() is the number of
        // batches cast.
        calls.emplace_back();
        int written = 0;
        for (const RaycastSegment& segment : segments) {
            calls.back().push_back(segment.index);
            // Hits lie at fractions from 0 to 1 of the segment, so 2 means nothing found yet and
            // any valid crossing replaces it.
            float best = 2.0f;
            RaycastSegmentHit hit{};
            for (const Box& box : boxes) {
                const Vector3f d = segment.end - segment.start;
                for (int axis = 0; axis < 3; ++axis) {
                    for (int side = 0; side < 2; ++side) {
                        const float plane = side == 0 ? box.low[axis] : box.high[axis];
                        // A segment parallel to this pair of faces can't cross them, and skipping
                        // it also avoids a division by zero.
                        if (d[axis] == 0.0f)
                            continue;
                        // The fraction of the segment at which it meets the face's plane. From y
                        // 0.05 down to -0.05 with a box top at 0, t = (0 - 0.05) / -0.1 = 0.5.
                        const float t = (plane - segment.start[axis]) / d[axis];
                        // Comparing with best keeps the nearest crossing over all boxes and faces;
                        // on a tie the first one found stays.
                        if (t < 0.0f || t > 1.0f || t >= best)
                            continue;
                        const Vector3f p = segment.start + d * t;
                        bool inside = true;
                        // The crossing lies on the face's plane by construction, so only the other
                        // two axes need a bounds check. Testing this axis too could reject a hit
                        // through rounding.
                        for (int other = 0; other < 3; ++other)
                            if (other != axis && (p[other] < box.low[other] || p[other] > box.high[other]))
                                inside = false;
                        if (!inside)
                            continue;
                        best = t;
                        Vector3f normal(0.0f, 0.0f, 0.0f);
                        // The normal points out of the box whichever way the segment travels: -1
                        // on the low side, +1 on the high side.
                        normal[axis] = side == 0 ? -1.0f : 1.0f;
                        hit = RaycastSegmentHit{segment.index, p, normal, box.collider, box.owner};
                    }
                }
            }
            // Hits are packed without gaps, so a segment that misses leaves no entry. The index
            // stored in a hit, not its place in the array, ties it back to its segment.
            if (best <= 1.0f)
                hits[written++] = hit;
        }
        return written;
    }
    // The single-ray queries report nothing, so a hit in these tests can come only through
    // RaycastSegments.
    bool Raycast(const PhysicsRay&, float, UInt32, RaycastHit&) override { return false; }
    void RaycastAll(const PhysicsRay&, float, UInt32, dynamic_array<RaycastHit>&) override {}
    Vexil::GameObject* GetHitOwner(const RaycastHit&) override { return nullptr; }
};

// The handler is a plain function without access to the fixture, so its trace and its instruction
// to destroy are globals that SetUp resets for each test.
std::vector<std::string> g_CollisionTrace;
int32_t g_DestroyOnCollision = 0;  // an instance ID the handler destroys at once

// Writes "receiver <- other object", which lets a test compare both the pairing and the order of
// the messages in one vector.
void RecordParticleCollision(Object* receiver, int, MessageData& data)
{
    g_CollisionTrace.push_back(receiver->GetName() + std::string(" <- ") + data.GetObject()->GetName());
    if (g_DestroyOnCollision != 0) {
        const int32_t id = g_DestroyOnCollision;
        // The ID is cleared before the destruction is tried, so only one message makes the attempt
        // and the following ones just record.
        g_DestroyOnCollision = 0;
        DestroyObjectImmediate(PPtrToObject(id));
    }
}

class ParticleCollisionTest : public ParticleSystemTest {
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        // The handler is registered before the table is built, so that the table includes it.
        RegisterMessageHandler(SceneTest::kRecorderClassID, kOnParticleCollision, RecordParticleCollision,
                               Vexil::GameObject::GetClassIDStatic());
        BuildMessageHandlerTable();
        g_CollisionTrace.clear();
        g_DestroyOnCollision = 0;
    }
    void TearDown() override
    {
        // The raycast double is a member of the fixture and dies with it, so the global interface
        // must let go of it first.
        SetPhysicsKitRaycastInterface(nullptr);
        ParticleSystemTest::TearDown();
    }
    // A playing, silent system simulating in world space with n particles at rest at the origin.
    ParticleSystem& MakeColliding(size_t n, int32_t type)
    {
        ParticleSystem& system = MakeSystem();
        // With no emission over time, the particle count changes only through the particles placed
        // here and the collisions that kill them.
        system.GetEmissionModule().rate.scalar = 0.0f;
        system.GetSettings().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = type;
        ParticleArrays& particles = system.GetMainParticles();
        particles.Resize(n);
        // No emission fills these particles, so every field that the update may read is written by
        // hand.
        for (size_t i = 0; i < n; ++i) {
            // The particles stand one unit apart along x, which keeps them distinguishable by
            // position.
            particles.position[i] = Vector3f(float(i), 0.0f, 0.0f);
            particles.velocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            particles.rotation[i] = 0.0f;
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = uint32_t(i);
            // Ten seconds far outlast the 0.01 s steps of these tests, so a particle that
            // disappears was killed by its collision and not by age.
            particles.startLifetime[i] = particles.lifetime[i] = 10.0f;
        }
        system.Play();
        return system;
    }
    // One frame handing the job a world-collision budget.
    static void FrameWithBudget(ParticleSystem& system, int64_t budget, float dt)
    {
        system.GetState().updatingThisFrame = true;
        system.PreUpdate(false, dt);
        system.UpdateJob(false, false, budget, dt);
        system.FinishUpdate();
        system.GetState().updatingThisFrame = false;
    }
    Transform& MakeFloor()
    {
        // Left at its initial pose, the transform gives the plane y = 0 facing up, which the
        // expected velocities assume.
        Vexil::GameObject& floor = MakeGameObject("Floor");
        return TransformOf(floor);
    }
    // It starts without boxes, so each ray misses until a test adds one; the batches are recorded
    // either way.
    BoxRaycast m_Raycast;
};

}  // namespace

TEST_F(ParticleCollisionTest, PlanesReflectWithBounceDampenAndLosses)
{
    struct Case {
        const char* name;
        Vector3f velocity;
        float bounce, dampen, energyLoss, minKillSpeed;
        bool survives;
        Vector3f expected;
    };
    // The tangent part is scaled by 1 - dampen and the normal part by bounce * (1 - dampen) with
    // its sign turned. For {2, -1, 0} with bounce 1 and dampen 0.5 this gives {1, 0.5, 0}.
    const Case cases[] = {
        {"bounce 0: the normal part goes, the tangent stays", {2, -1, 0}, 0.0f, 0.0f, 0.0f, 0.0f, true, {2, 0, 0}},
        {"bounce 1: a mirror", {2, -1, 0}, 1.0f, 0.0f, 0.0f, 0.0f, true, {2, 1, 0}},
        {"bounce 2 doubles the normal speed", {2, -1, 0}, 2.0f, 0.0f, 0.0f, 0.0f, true, {2, 2, 0}},
        {"dampen 0.5 halves both parts", {2, -1, 0}, 1.0f, 0.5f, 0.0f, 0.0f, true, {1, 0.5f, 0}},
        {"within the radius, moving away, it still reflects", {2, 1, 0}, 1.0f, 0.0f, 0.0f, 0.0f, true, {2, -1, 0}},
        {"energy loss 1 kills at the first hit", {2, -1, 0}, 1.0f, 0.0f, 1.0f, 0.0f, false, {}},
        {"slower than the kill speed after the bounce", {0, -1, 0}, 0.0f, 0.0f, 0.0f, 1.0f, false, {}},
    };
    Transform& floor = MakeFloor();
    for (const Case& c : cases) {
        // Each case gets a new system, so no velocity, lifetime or setting carries over from the
        // case before.
        ParticleSystem& system = MakeColliding(1, CollisionModule::kPlanes);
        CollisionModule& collision = system.GetCollisionModule();
        collision.planes[0] = &floor;
        // With a radius of 0.5 and a start at height 0.3, the particle already touches the plane,
        // so one short step is enough for a hit in either direction.
        collision.particleRadius = 0.5f;
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        collision.energyLossOnCollision = c.energyLoss;
        collision.minKillSpeed = c.minKillSpeed;
        ParticleArrays& particles = system.GetMainParticles();
        particles.position[0] = Vector3f(0.0f, 0.3f, 0.0f);
        particles.velocity[0] = c.velocity;
        Frame(system, 0.01f);
        // The count is asserted before the velocity is read, since a killed particle leaves
        // nothing at index 0.
        ASSERT_EQ(system.GetParticleCount(), c.survives ? 1u : 0u) << c.name;
        if (!c.survives)
            continue;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(particles.velocity[0][axis], c.expected[axis], 1e-5f) << c.name;
        EXPECT_EQ(system.GetState().collisionPlanes, nullptr) << "the frame's planes are freed";
    }

    // Far from the plane nothing happens.
    ParticleSystem& far = MakeColliding(1, CollisionModule::kPlanes);
    far.GetCollisionModule().planes[0] = &floor;
    // The step moves the particle only 0.01 down from height 3, with the radius at its default of
    // 0.01, so the plane stays out of reach.
    far.GetMainParticles().position[0] = Vector3f(0.0f, 3.0f, 0.0f);
    far.GetMainParticles().velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    Frame(far, 0.01f);
    EXPECT_NEAR(far.GetMainParticles().velocity[0].y, -1.0f, 1e-6f);
}

TEST_F(ParticleCollisionTest, BudgetWindowsAndTheQualities)
{
    SetPhysicsKitRaycastInterface(&m_Raycast);
    // A budget of 10 over 25 particles takes three frames to go round. The third window is cut
    // short at 5 particles instead of wrapping, and the fourth frame starts again at index 0.
    ParticleSystem& system = MakeColliding(25, CollisionModule::kWorldColliders);
    system.GetCollisionModule().quality = 1;
    std::vector<std::vector<int32_t>> expected;
    for (int frame = 0; frame < 4; ++frame)
        FrameWithBudget(system, 10, 0.01f);
    ASSERT_EQ(m_Raycast.calls.size(), 4u);
    const std::pair<int32_t, int32_t> windows[4] = {{0, 9}, {10, 19}, {20, 24}, {0, 9}};
    for (int frame = 0; frame < 4; ++frame) {
        const std::vector<int32_t>& call = m_Raycast.calls[size_t(frame)];
        // The length is asserted first, so that front() and back() are never called on an empty
        // batch.
        ASSERT_EQ(call.size(), size_t(windows[frame].second - windows[frame].first + 1)) << "frame " << frame;
        EXPECT_EQ(call.front(), windows[frame].first);
        EXPECT_EQ(call.back(), windows[frame].second);
    }

    // Quality 0 casts every particle whatever the budget.
    m_Raycast.calls.clear();
    system.GetCollisionModule().quality = 0;
    // The last window ended at index 9, so a batch of all 25 also shows that quality 0 doesn't
    // continue from where the budgeted frames stopped.
    FrameWithBudget(system, 25, 0.01f);
    ASSERT_EQ(m_Raycast.calls.size(), 1u);
    EXPECT_EQ(m_Raycast.calls[0].size(), 25u);
}

TEST_F(ParticleCollisionTest, SharedBudgetAndOneFrameInFive)
{
    ParticleSystem& big = MakeColliding(300, CollisionModule::kWorldColliders);
    ParticleSystem& small = MakeColliding(10, CollisionModule::kWorldColliders);
    ParticleSystem& full = MakeColliding(7, CollisionModule::kWorldColliders);
    big.GetCollisionModule().quality = 1;
    small.GetCollisionModule().quality = 1;
    full.GetCollisionModule().quality = 0;
    ParticleSystem* systems[3] = {&big, &small, &full};
    // The small system needs just 10, and the big one gets the remaining 256 - 10 = 246 of its
    // 300. The 7 rays of the quality 0 system come on top, since 246 + 10 already uses up the 256.
    DistributeCollisionBudget(systems, 3, 256);
    EXPECT_EQ(big.m_CollisionBudget, 246);
    EXPECT_EQ(small.m_CollisionBudget, 10);
    EXPECT_EQ(full.m_CollisionBudget, 7) << "quality 0 takes its whole count";

    small.GetCollisionModule().quality = 2;
    std::vector<int> frames;
    // Only the distribution runs here, so its calls stand for frames. The earlier call at quality
    // 1 doesn't shift the count: the first grant comes on the fifth call of this loop.
    for (int frame = 1; frame <= 15; ++frame) {
        DistributeCollisionBudget(systems, 3, 256);
        if (small.m_CollisionBudget > 0)
            frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{5, 10, 15}));
}

TEST_F(ParticleCollisionTest, OneMessagePairPerReceiverAndFrame)
{
    SetPhysicsKitRaycastInterface(&m_Raycast);
    Vexil::GameObject& body = MakeGameObject("Body", nullptr, true, true);
    const int32_t bodyID = body.GetComponentAtIndex(1).GetInstanceID();
    // The box's top face is y = 0 and reaches from x -10 to 40, under both particles. Its owner is
    // a component of Body, which is how the hit leads to that game object.
    m_Raycast.boxes.push_back({Vector3f(-10.0f, -1.0f, -10.0f), Vector3f(40.0f, 0.0f, 10.0f), 12345, bodyID});
    ParticleSystem& system = MakeColliding(2, CollisionModule::kWorldColliders);
    // The system's own game object needs a recorder too, or its half of the message pair would
    // leave no trace.
    system.GetGameObject().AddComponentInternal(Make<SceneTest::RecorderComponent>());
    system.GetGameObject().SetName("Sparks");
    system.GetCollisionModule().collisionMessages = true;
    for (size_t i = 0; i < 2; ++i) {
        // In 0.01 s at speed 10 a particle falls 0.1, from 0.05 above the box to 0.05 below its
        // top, so both cross the face.
        system.GetMainParticles().position[i] = Vector3f(float(i), 0.05f, 0.0f);
        system.GetMainParticles().velocity[i] = Vector3f(0.0f, -10.0f, 0.0f);
    }
    FrameWithBudget(system, 2, 0.01f);
    // Both hits are recorded as events, yet the trace below holds a single pair, so the merging
    // per receiver happens at the dispatch.
    EXPECT_EQ(
        system.GetMainParticles().collisionEvents.events[system.GetMainParticles().collisionEvents.current].size(), 2u);
    EXPECT_GT(system.GetMainParticles().velocity[0].y, 0.0f) << "bounced up";
    // The messages go out here and not in the frame itself; the system's object is told first,
    // then the receiver.
    ParticlesEndUpdate();
    EXPECT_EQ(g_CollisionTrace, (std::vector<std::string>{"Sparks <- Body", "Body <- Sparks"}));

    // A handler destroying the system at once is refused (destruction must wait while the walk reads the
    // system's events); both messages still arrive and the system lives on.
    g_CollisionTrace.clear();
    // The first half left the particles moving upwards, so they are put back to fall onto the box
    // again.
    for (size_t i = 0; i < 2; ++i) {
        system.GetMainParticles().position[i] = Vector3f(float(i), 0.05f, 0.0f);
        system.GetMainParticles().velocity[i] = Vector3f(0.0f, -10.0f, 0.0f);
    }
    FrameWithBudget(system, 2, 0.01f);
    // Armed after the frame and just before the dispatch, so the destruction is tried from inside
    // a message handler.
    g_DestroyOnCollision = system.GetInstanceID();
    LogCapture log;
    ParticlesEndUpdate();
    EXPECT_NE(log.Stop().find("Destroying components immediately is not permitted"), std::string::npos);
    EXPECT_EQ(g_CollisionTrace, (std::vector<std::string>{"Sparks <- Body", "Body <- Sparks"}));
    EXPECT_EQ(GetActiveParticleSystemCount(), 1u);
    EXPECT_FALSE(IsImmediateDestroyForbidden()) << "the flag is given back";
}

// A collision sub-emitter bursts at each hit; a particle killed by the hit still spawns it.
TEST_F(ParticleCollisionTest, HitsSpawnTheCollisionSubEmitter)
{
    Transform& floor = MakeFloor();
    for (const float energyLoss : {0.0f, 1.0f}) {
        ParticleSystem& system = MakeColliding(2, CollisionModule::kPlanes);
        CollisionModule& collision = system.GetCollisionModule();
        collision.planes[0] = &floor;
        collision.bounce = 1.0f;
        collision.energyLossOnCollision = energyLoss;
        collision.particleRadius = 0.5f;
        ParticleSystem& child = MakeSystem("Sparkle");
        // The child emits nothing over time and 3 particles per burst, so its count tells how many
        // bursts ran.
        child.GetEmissionModule().rate.scalar = 0.0f;
        child.GetEmissionModule().burstCount = 1;
        child.GetEmissionModule().burstCounts[0] = 3;
        child.GetInitialModule().startLifetime.scalar = 10.0f;
        // Without speed the spawned particles stay where they appeared, so their position shows
        // which particle caused the burst.
        child.GetInitialModule().startSpeed.scalar = 0.0f;
        system.GetSubModule().SetEnabled(true);
        // The slots are laid out two per kind of event, and this is the first one for collisions.
        system.GetSubModule().subEmitters[SubModule::kCollision * 2] = PPtr<ParticleSystem>(&child);
        ParticleArrays& particles = system.GetMainParticles();
        particles.position[0] = Vector3f(0.0f, 0.3f, 0.0f);
        particles.velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
        particles.position[1] = Vector3f(5.0f, 3.0f, 0.0f);  // far above: no hit
        particles.velocity[1] = Vector3f(0.0f, -1.0f, 0.0f);
        Frame(system, 0.01f);
        EXPECT_EQ(system.GetParticleCount(), energyLoss > 0.0f ? 1u : 2u);
        // Exactly 3 means one burst from the one particle that hit, in both rounds, including the
        // one where the hit killed it.
        ASSERT_EQ(child.GetParticleCount(), 3u) << "energy loss " << energyLoss;
        for (const Vector3f& p : child.GetMainParticles().position)
            EXPECT_NEAR(p.x, 0.0f, 1e-4f) << "at the hit particle";
    }
}
