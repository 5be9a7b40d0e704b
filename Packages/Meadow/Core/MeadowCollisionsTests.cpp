// Collisions: planes (placing back, bouncing, sleep, lifetime loss), the 3D and 2D physics along the last step
// (bounce from the previous position, the push on a rigid body, the collision events), and the pass skipping a
// system that a calculation holds.
#include "Packages/Meadow/Core/MeadowCollisions.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include <cmath>

using Meadow::EVENTBROADCASTC;
using Meadow::EVENTTYPEC;
using Meadow::MeadowC;
using Meadow::MeadowColliderC;
using Meadow::MeadowEventC;
using Meadow::MeadowEventParticle;
using Meadow::MeadowParticlesC;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

// A system of four particles, one second into lives of 100 s, with collisions on and a floor plane at y = 0.
class MeadowCollisions : public MeadowEngineTest {
protected:
    MeadowParticlesC* Alive()
    {
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Colliding", 4, [](MeadowParticlesC* s) {
            s->sorting = Meadow::SORTINGC::Burst;
            s->lifetime = 100.0f;
        });
        UntilInitialized();
        Meadow::MeadowCache* c = system->meadowCache;
        for (int32_t p = 0; p < 4; ++p) {
            (*c->birth)[p] = 49.0f;
            (*c->life)[p] = 1.0f;
            (*c->noForce)[p] = false;
            (*c->position)[p] = (*c->collisionParticlePosition)[p] = Vector3{float(p) * 10.0f, 5, 0};
            (*c->velocity)[p] = Vector3{};
        }
        system->collision = true;
        system->bounciness = 1.0f;
        m_Floor = MakeObject("Floor");
        auto* plane = Transil::New<MeadowColliderC>();
        plane->transform = m_Floor->get_transform();
        system->colliders->Add(plane);
        m_System = system;
        return system;
    }
    Vector3& Position(int32_t p) { return (*m_System->meadowCache->position)[p]; }
    Vector3& Velocity(int32_t p) { return (*m_System->meadowCache->velocity)[p]; }
    MeadowParticlesC* m_System = nullptr;
    VexilEngine::GameObject* m_Floor = nullptr;
};

TEST_F(MeadowCollisions, APlanePlacesBackAndBouncesWhatIsBehindIt)
{
    MeadowParticlesC* s = Alive();
    Position(0) = Vector3{0, -0.5f, 0};  // behind: placed on the plane, bounced at the same speed
    Velocity(0) = Vector3{0, -3, 0};
    Position(1) = Vector3{10, 0, 0};  // exactly on it: bounced where it is
    Velocity(1) = Vector3{1, -2, 0};
    Position(2) = Vector3{20, 0.5f, 0};  // above: untouched
    Velocity(2) = Vector3{0, -2, 0};
    Position(3) = Vector3{30, -1, 0};  // too slow: loses all its velocity after the bounce
    Velocity(3) = Vector3{0, -0.005f, 0};
    ASSERT_TRUE(MeadowParticlesC::Collisions(s));
    EXPECT_EQ(Position(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(Velocity(0), (Vector3{0, 3, 0}));
    EXPECT_EQ(Position(1), (Vector3{10, 0, 0}));
    EXPECT_EQ(Velocity(1), (Vector3{1, 2, 0}));
    EXPECT_EQ(Velocity(2), (Vector3{0, -2, 0}));
    EXPECT_EQ(Velocity(3), Vector3::get_zero());
    // A lifetime loss of 0.5 moves the birth back by twice the life; 1 or more ends the life.
    s->lifetimeLoss = 0.5f;
    Position(0) = Vector3{0, -0.5f, 0};
    Velocity(0) = Vector3{0, -3, 0};
    MeadowParticlesC::Collisions(s);
    EXPECT_FLOAT_EQ((*s->meadowCache->birth)[0], 49.0f - 2.0f);
    EXPECT_TRUE((*s->meadowCache->changedByPropertyDeath)[0]);
    s->lifetimeLoss = 1.0f;
    Position(0) = Vector3{0, -0.5f, 0};
    MeadowParticlesC::Collisions(s);
    EXPECT_EQ((*s->meadowCache->life)[0], s->lifetime);
    // Not tested: a particle just born, one whose life is over, one without forces; and nothing at radius 0.
    s->lifetimeLoss = 0.0f;
    (*s->meadowCache->life)[1] = 0.0f;
    (*s->meadowCache->noForce)[2] = true;
    for (int32_t p = 0; p < 3; ++p) {
        Position(p) = Vector3{float(p) * 10.0f, -1, 0};
        Velocity(p) = Vector3{0, -1, 0};
    }
    MeadowParticlesC::Collisions(s);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(Velocity(p), (Vector3{0, -1, 0})) << p;
    (*s->meadowCache->life)[0] = 1.0f;
    s->collisionRadius = 0.0f;
    EXPECT_FALSE(MeadowParticlesC::Collisions(s));
    EXPECT_EQ(Velocity(0), (Vector3{0, -1, 0}));
}

TEST_F(MeadowCollisions, APhysicsHitBouncesFromThePreviousPositionPushesTheBodyAndRaisesTheEvent)
{
    MeadowParticlesC* s = Alive();
    s->colliders->Clear();
    s->collisionMask = -1;
    VexilEngine::GameObject* crate = MakeObject("Crate");
    auto* box = crate->AddComponent<VexilEngine::BoxCollider>();
    auto* body = crate->AddComponent<VexilEngine::Rigidbody>();
    body->set_useGravity(false);
    crate->get_transform()->set_position(Vector3{0, 0, 0});
    // Particle 0 stepped from (0, 2, 0) to (0, 0.8, 0), short of the crate's top at 0.5: the radius reaches it.
    (*s->meadowCache->collisionParticlePosition)[0] = Vector3{0, 2, 0};
    Position(0) = Vector3{0, 0.8f, 0};
    Velocity(0) = Vector3{0, -4, 0};
    // Particle 1 falls far from the crate.
    (*s->meadowCache->collisionParticlePosition)[1] = Vector3{10, 2, 0};
    Position(1) = Vector3{10, 1, 0};
    Velocity(1) = Vector3{0, -4, 0};
    std::vector<int32_t> hits;
    std::vector<VexilEngine::Collider*> colliders;
    auto* e = Transil::New<MeadowEventC>();
    e->eventType = EVENTTYPEC::Collision;
    e->broadcastType = EVENTBROADCASTC::EventListeners;
    e->collisionThreshold = 10.0f;  // a speed of 4 (16) fires
    auto* seen = &hits;
    auto* seenColliders = &colliders;
    e->particleEvent +=
        Transil::NewDelegateFromLambda<Meadow::OnMeadowParticle>([seen, seenColliders](MeadowEventParticle* p) {
            seen->push_back(p->particleId);
            seenColliders->push_back(p->collisionCollider);
        });
    e->Initialize();
    s->events->Add(e);
    const Vector3 before = body->get_position();
    ASSERT_TRUE(MeadowParticlesC::Collisions(s));
    EXPECT_EQ(Position(0), (Vector3{0, 2, 0})) << "back where the step began";
    EXPECT_NEAR(Velocity(0).y, 4.0f, 1e-4f);
    EXPECT_EQ(Position(1), (Vector3{10, 1, 0}));
    EXPECT_EQ(hits, (std::vector<int32_t>{0}));
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders[0], box);
    // The push (velocity x mass at the particle) moves the free body once the physics steps.
    s->collision = false;
    Frames(10, 0.02);
    EXPECT_GT(body->get_position().y, before.y);
}

TEST_F(MeadowCollisions, TwoDimensionalCollidersAtDepthZeroAreHit)
{
    MeadowParticlesC* s = Alive();
    s->colliders->Clear();
    s->collisionMask = -1;
    s->collisionType = Meadow::COLLISIONTYPEC::Physics2D;
    VexilEngine::GameObject* ground = MakeObject("Ground");
    ground->AddComponent<VexilEngine::BoxCollider2D>();
    Frame();
    (*s->meadowCache->collisionParticlePosition)[0] = Vector3{0, 2, 0};
    Position(0) = Vector3{0, 1, 0};
    Velocity(0) = Vector3{0, -4, 0};
    ASSERT_TRUE(MeadowParticlesC::Collisions(s));
    EXPECT_EQ(Position(0), (Vector3{0, 2, 0}));
    EXPECT_NEAR(Velocity(0).y, 4.0f, 1e-4f);
}

TEST_F(MeadowCollisions, ASystemHeldByACalculationSkipsThePass)
{
    MeadowParticlesC* s = Alive();
    Position(0) = Vector3{0, -0.5f, 0};
    Velocity(0) = Vector3{0, -3, 0};
    ASSERT_TRUE(Meadow::Claim(s->isDoneThread));
    EXPECT_FALSE(MeadowParticlesC::Collisions(s));
    EXPECT_EQ(Velocity(0), (Vector3{0, -3, 0}));
    Meadow::Store(s->isDoneThread, true);
    EXPECT_TRUE(MeadowParticlesC::Collisions(s));
    EXPECT_EQ(Velocity(0), (Vector3{0, 3, 0}));
}

}  // namespace
}  // namespace MeadowTest
