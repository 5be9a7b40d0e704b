/*
 * Checks a rigid-body physics kit from the outside: creation, stepping, contact and trigger
 * events, filtering, scene queries, joints, character controllers, cooked meshes, vehicles and
 * height fields. A fixture builds foundation, physics, material and scene for a test, wires in
 * counting and recording test doubles, and tears them down in reverse. Tests place actors with the
 * box and sphere helpers, advance time with the fixture's step, then read poses, query hits or the
 * events recorded in the callback. Events pile up across steps until a test clears them, so the
 * counts a test expects cover everything since the last clear. Teardown requires the allocator's
 * live count to be zero, which makes these tests leak checks as well.
 */
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Platform/PhysicsKit/TestSupport/PhysicsKitTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace physicskit;

namespace {

// Everything collides and reports found, persists and lost with points; triggers report found and lost.
uint16_t ReportingShader(uint32_t a0, PkFilterData, uint32_t a1, PkFilterData, uint16_t& pairFlags, const void*,
                         uint32_t)
{
    // One trigger on either side is enough to make this a trigger pair. Such a pair gets no solve
    // flag, no persist reports and no contact points, so it must never be expected to push a body.
    if (((a0 | a1) & eFILTER_TRIGGER) != 0)
        pairFlags = eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_LOST;
    else
        pairFlags = eSOLVE_CONTACT | eDETECT_DISCRETE_CONTACT | eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_PERSISTS |
                    eNOTIFY_TOUCH_LOST | eNOTIFY_CONTACT_POINTS;
    return eDEFAULT;
}

// Layer 3 (word0) never collides with anything.
uint16_t LayerShader(uint32_t a0, PkFilterData f0, uint32_t a1, PkFilterData f1, uint16_t& pairFlags, const void* c,
                     uint32_t n)
{
    // Either side's word0 is enough, so a test needs to mark only one shape. Suppressing returns
    // before pairFlags is written; other pairs go on to ReportingShader, which fills it in.
    if (f0.word0 == 3 || f1.word0 == 3)
        return eSUPPRESS;
    return ReportingShader(a0, f0, a1, f1, pairFlags, c, n);
}

PkTransform At(float x, float y, float z) { return PkTransform{PkQuat(), PkVec3{x, y, z}}; }

// Shared world for the tests. Whatever a test creates and leaves behind must be something the
// scene or physics object gives back on release, or the live count in TearDown fails; objects with
// a reference or lifetime of their own, such as cooked meshes and joints, are released by the
// tests.
class PhysicsKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order is fixed by what each call takes: physics needs the foundation, the material
        // and the scene need physics. The allocator and the error sink are passed by reference and
        // must outlive all of them, which holds because fixture members are destroyed only after
        // TearDown.
        m_Foundation = PkCreateFoundation(PK_PHYSICS_VERSION, m_Allocator, m_Errors);
        ASSERT_NE(m_Foundation, nullptr);
        m_Physics = PkCreatePhysics(PK_PHYSICS_VERSION, *m_Foundation, PkTolerancesScale());
        ASSERT_NE(m_Physics, nullptr);
        m_Material = m_Physics->createMaterial(0.6f, 0.6f, 0.0f);
        // The scene description starts from the scale the physics object was created with, so the
        // two agree.
        PkSceneDesc desc(m_Physics->getTolerancesScale());
        desc.gravity = PkVec3{0, -9.81f, 0};
        // LayerShader stands in for the plain reporting shader in the whole fixture: unless a
        // shape's word0 is 3, pairs behave as ReportingShader says.
        desc.filterShader = &LayerShader;
        desc.cpuDispatcher = &m_Dispatcher;
        desc.simulationEventCallback = &m_Events;
        m_Scene = m_Physics->createScene(desc);
        ASSERT_NE(m_Scene, nullptr);
    }
    void TearDown() override
    {
        // Reverse of creation, so nothing is released after the object it was made from. The
        // material has no release of its own here; the zero check below relies on it going with
        // the physics object.
        m_Scene->release();
        m_Physics->release();
        m_Foundation->release();
        EXPECT_EQ(m_Allocator.live, 0) << "every kit and Bullet block goes back to the host";
    }
    // Runs one full step and waits for its end, so poses and recorded events can be read right
    // after. The default of 0.02 makes 50 steps one second. A fatal assertion in here leaves only
    // Step: the calling test carries on to its next statement.
    void Step(float dt = 0.02f)
    {
        ASSERT_TRUE(m_Scene->simulate(dt));
        ASSERT_TRUE(m_Scene->fetchResults(true));
    }
    // Sizes are half extents, so {10, 0.5, 10} centred at y = -0.5 has its top at y = 0. Pass
    // shape to get the created shape for comparing with reports; leave it null otherwise.
    PkRigidStatic* StaticBox(PkVec3 centre, PkVec3 half, uint8_t flags = eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE,
                             PkShape** shape = nullptr)
    {
        PkRigidStatic* actor = m_Physics->createRigidStatic(At(centre.x, centre.y, centre.z));
        PkShape* created = actor->createShape(PkBoxGeometry(half.x, half.y, half.z), *m_Material, flags);
        if (shape != nullptr)
            *shape = created;
        m_Scene->addActor(*actor);
        return actor;
    }
    // Mass 1 throughout, which lets tests use 9.81 directly as the body's weight.
    PkRigidDynamic* DynamicSphere(PkVec3 centre, float radius, PkShape** shape = nullptr)
    {
        PkRigidDynamic* actor = m_Physics->createRigidDynamic(At(centre.x, centre.y, centre.z));
        PkShape* created =
            actor->createShape(PkSphereGeometry(radius), *m_Material, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
        if (shape != nullptr)
            *shape = created;
        // Comes after createShape because the mass frame is worked out from the shapes the body
        // has; a shape added or moved later would not be counted.
        PkRigidBodyExt::setMassAndUpdateInertia(*actor, 1.0f);
        m_Scene->addActor(*actor);
        return actor;
    }

    // The doubles are plain members, so every test gets fresh counts and empty records.
    CountingAllocator m_Allocator;
    RecordingErrors m_Errors;
    InlineDispatcher m_Dispatcher;
    RecordingEventCallback m_Events;
    PkFoundation* m_Foundation = nullptr;
    PkPhysics* m_Physics = nullptr;
    PkMaterial* m_Material = nullptr;
    PkScene* m_Scene = nullptr;
};

TEST(PhysicsKitCreation, FailsForTheSwitchTheVersionAndASecondFoundation)
{
    CountingAllocator allocator;
    RecordingErrors errors;
    // The switch is a free function and not tied to an object, so it stays on until set back. Each
    // use here is closed with false at once; otherwise the creations that follow, in this test and
    // later ones, would fail too.
    PkSetCreationFailure(true);
    EXPECT_EQ(PkCreateFoundation(PK_PHYSICS_VERSION, allocator, errors), nullptr);
    PkSetCreationFailure(false);
    // A version number other than the kit's own is refused, with the switch already off so that
    // the version alone is the cause.
    EXPECT_EQ(PkCreateFoundation(0x3030000, allocator, errors), nullptr);
    PkFoundation* foundation = PkCreateFoundation(PK_PHYSICS_VERSION, allocator, errors);
    ASSERT_NE(foundation, nullptr);
    // Only one foundation may exist at a time. The first is still alive here, so the second
    // request gives null and leaves the first usable, as the calls below show.
    EXPECT_EQ(PkCreateFoundation(PK_PHYSICS_VERSION, allocator, errors), nullptr);
    PkSetCreationFailure(true);
    EXPECT_EQ(PkCreatePhysics(PK_PHYSICS_VERSION, *foundation, PkTolerancesScale()), nullptr);
    PkSetCreationFailure(false);
    foundation->release();
    // Covers the refused creations as well: none of them may leave a block behind.
    EXPECT_EQ(allocator.live, 0);
}

TEST_F(PhysicsKit, FreeFallFollowsTheSemiImplicitStep)
{
    PkRigidDynamic* body = DynamicSphere({0, 100, 0}, 0.5f);
    const float dt = 0.02f, g = 9.81f;
    for (int n = 1; n <= 50; ++n) {
        Step(dt);
        // The velocity is updated before the position, so step k falls by k * g * dt^2 and n steps
        // add up to n(n+1)/2 of these. With g * dt^2 = 0.003924, the first step drops 0.003924 and
        // 50 steps drop 0.003924 * 1275 = 5.003, giving y near 94.997. Updating the position first
        // would give n(n-1)/2, or 4.807 after 50 steps, far outside the tolerance.
        const float expected = 100.0f - g * dt * dt * float(n * (n + 1)) / 2.0f;
        ASSERT_NEAR(body->getGlobalPose().p.y, expected, 1e-4f) << "after " << n << " steps";
    }
    // One task per step reaches the dispatcher, so 50 steps give 50.
    EXPECT_EQ(m_Dispatcher.submitted, 50);
}

TEST_F(PhysicsKit, KinematicTargetIsReachedInTheNextStep)
{
    PkRigidDynamic* body = DynamicSphere({0, 0, 0}, 0.5f);
    body->setRigidBodyFlag(eKINEMATIC, true);
    body->setKinematicTarget(At(1, 2, 3));
    PkTransform target;
    // The target is pending until a step consumes it; after that the same query returns false and
    // the body stays where it was put.
    EXPECT_TRUE(body->getKinematicTarget(target));
    Step();
    EXPECT_NEAR(body->getGlobalPose().p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->getGlobalPose().p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(body->getGlobalPose().p.z, 3.0f, 1e-5f);
    EXPECT_FALSE(body->getKinematicTarget(target));
    Step();
    EXPECT_NEAR(body->getGlobalPose().p.y, 2.0f, 1e-5f) << "no gravity on a kinematic body";
}

TEST_F(PhysicsKit, MassFrameKeepsTheActorPose)
{
    PkRigidDynamic* body = m_Physics->createRigidDynamic(At(5, 0, 0));
    body->setActorFlag(eDISABLE_GRAVITY, true);
    PkShape* shape = body->createShape(PkBoxGeometry(0.5f, 0.5f, 0.5f), *m_Material, eSIMULATION_SHAPE);
    // Moves the shape 2 above the actor's origin before the mass is computed, so the centre of
    // mass and the actor's origin differ. The checks below tell apart code that mixes up the two
    // frames.
    shape->setLocalPose(At(0, 2, 0));
    PkRigidBodyExt::setMassAndUpdateInertia(*body, 2.0f);
    m_Scene->addActor(*body);
    EXPECT_NEAR(body->getCMassLocalPose().p.y, 2.0f, 1e-6f);
    // A solid cube of side 1 and mass 2 has a moment of 2 * (1 + 1) / 12 = 1/3 about each axis,
    // the same as 2/3 * 0.5.
    EXPECT_NEAR(body->getMassSpaceInertiaTensor().x, 2.0f / 3.0f * 0.5f, 1e-5f);
    EXPECT_NEAR(body->getGlobalPose().p.x, 5.0f, 1e-6f);
    EXPECT_NEAR(body->getGlobalPose().p.y, 0.0f, 1e-6f);
    // Half a turn about the centre of mass carries the actor origin to the other side of it.
    body->setAngularDamping(0.0f);
    // Pi radians a second for 50 steps of 0.02 s is half a turn. The centre of mass stays at (5,
    // 2, 0) since gravity is off, so the origin swings from y = 0 to y = 4.
    body->setAngularVelocity(PkVec3{0, 0, 3.14159265f});
    for (int i = 0; i < 50; ++i)
        Step(0.02f);
    EXPECT_NEAR(body->getGlobalPose().p.y, 4.0f, 2e-3f);
    PkRaycastHit hit;
    // Composes the actor's pose with the shape's local pose. The cube is still centred at y = 2
    // with its top at 2.5, so a ray from y = 10 travels 7.5. If the shape had kept its place above
    // the moved origin, the distance would be off by 4.
    EXPECT_EQ(PkGeometryQuery::raycast(PkVec3{5, 10, 0}, PkVec3{0, -1, 0}, PkBoxGeometry(0.5f, 0.5f, 0.5f),
                                       PkTransformMultiply(body->getGlobalPose(), shape->getLocalPose()), 100.0f,
                                       eDEFAULT_HIT, 1, &hit),
              1u);
    EXPECT_NEAR(hit.distance, 10.0f - 2.5f, 2e-3f) << "the shape turned about its own centre";
}

TEST_F(PhysicsKit, ContactReportsFoundPersistsAndLostByShapePair)
{
    PkShape* ground = nullptr;
    StaticBox({0, -0.5f, 0}, {10, 0.5f, 10}, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE, &ground);
    PkShape* ball = nullptr;
    PkRigidDynamic* body = DynamicSphere({0, 0.6f, 0}, 0.5f, &ball);
    // The ball starts 0.1 above the ground and needs about 0.14 s, some seven steps, to land.
    // Twenty steps therefore cover both the first touch and a stretch of resting contact.
    for (int i = 0; i < 20; ++i)
        Step();
    ASSERT_FALSE(m_Events.contacts.empty());
    EXPECT_EQ(m_Events.contacts.front().events, eNOTIFY_TOUCH_FOUND);
    EXPECT_FALSE(m_Events.contacts.front().points.empty());
    EXPECT_EQ(m_Events.contacts.back().events, eNOTIFY_TOUCH_PERSISTS);
    EXPECT_NEAR(body->getGlobalPose().p.y, 0.5f, 0.02f) << "resting on the ground";
    // The normal points towards shape 0.
    const RecordingEventCallback::Contact& last = m_Events.contacts.back();
    // Either shape may come first in the pair, so the sign is flipped when the ball is shape 1.
    // The result is then the normal pointing at the ball, expected straight up.
    const float towardsBall = last.shapes[0] == ball ? 1.0f : -1.0f;
    EXPECT_NEAR(last.points[0].normal.y * towardsBall, 1.0f, 1e-3f);
    // Clearing here makes the count of one below cover only what the detachment causes.
    m_Events.Clear();
    // Detaching a touching shape ends the contact without any movement. The loss is delivered in
    // the next step, with a flag saying that one of the pair's shapes is gone, so a handler must
    // look at the flags before it uses the shape pointers.
    body->detachShape(*ball);
    Step();
    ASSERT_EQ(m_Events.contacts.size(), 1u);
    EXPECT_EQ(m_Events.contacts[0].events, eNOTIFY_TOUCH_LOST);
    EXPECT_NE(m_Events.contacts[0].flags & (eREMOVED_SHAPE_0 | eREMOVED_SHAPE_1), 0);
}

TEST_F(PhysicsKit, FilterShaderSuppressesPairs)
{
    PkShape* ground = nullptr;
    StaticBox({0, -0.5f, 0}, {10, 0.5f, 10}, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE, &ground);
    // Marking the ground alone is enough, since LayerShader looks at both sides. Nothing holds the
    // ball then: 20 steps of free fall drop it by 0.003924 * 210 = 0.82, from 0.6 to about -0.22.
    ground->setSimulationFilterData(PkFilterData{3, 0, 0, 0});
    PkRigidDynamic* body = DynamicSphere({0, 0.6f, 0}, 0.5f);
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_LT(body->getGlobalPose().p.y, 0.0f) << "fell through the suppressed ground";
    EXPECT_TRUE(m_Events.contacts.empty());
}

TEST_F(PhysicsKit, ThinTriggerCrossedWithinOneStepReportsFoundThenLost)
{
    PkShape* trigger = nullptr;
    // The trigger is only 0.02 thick, so overlap tests at the end of a step alone would miss the
    // crossing.
    StaticBox({0, 0, 0}, {5, 0.01f, 5}, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE, &trigger);
    PkShape* ball = nullptr;
    PkRigidDynamic* body = DynamicSphere({0, 2, 0}, 0.25f, &ball);
    body->setActorFlag(eDISABLE_GRAVITY, true);
    // At 200 a second a step covers 4, taking the ball from y = 2 to y = -2. It overlaps the
    // trigger at neither end, so both reports must come from the path between, and in the order
    // found, lost.
    body->setLinearVelocity(PkVec3{0, -200, 0});
    Step();
    ASSERT_LT(body->getGlobalPose().p.y, -1.0f);
    ASSERT_EQ(m_Events.triggers.size(), 2u);
    EXPECT_EQ(m_Events.triggers[0].status, eNOTIFY_TOUCH_FOUND);
    EXPECT_EQ(m_Events.triggers[1].status, eNOTIFY_TOUCH_LOST);
    EXPECT_EQ(m_Events.triggers[0].trigger, trigger);
    EXPECT_EQ(m_Events.triggers[0].other, ball);
    EXPECT_GT(body->getLinearVelocity().y, -200.1f) << "a trigger never pushes";
}

// The ball starts inside the trigger, so the first step reports the touch. The second step adds
// nothing, because triggers have no persist report. Moving the body out by setGlobalPose counts as
// leaving, but the report comes only with the next step.
TEST_F(PhysicsKit, TriggerOverlapReportsFoundOnceAndLostWhenLeft)
{
    StaticBox({0, 0, 0}, {1, 1, 1}, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
    PkRigidDynamic* body = DynamicSphere({0, 0, 0}, 0.25f);
    body->setActorFlag(eDISABLE_GRAVITY, true);
    Step();
    Step();
    ASSERT_EQ(m_Events.triggers.size(), 1u);
    EXPECT_EQ(m_Events.triggers[0].status, eNOTIFY_TOUCH_FOUND);
    body->setGlobalPose(At(0, 10, 0));
    Step();
    ASSERT_EQ(m_Events.triggers.size(), 2u);
    EXPECT_EQ(m_Events.triggers[1].status, eNOTIFY_TOUCH_LOST);
}

// A kinematic body's trigger meets static triggers moved onto it (a lane's boxes scrolling past a still party):
// the two triggers pair, once, while a pair of static triggers never does.
TEST_F(PhysicsKit, KinematicTriggerPairsWithStaticTriggersMovedOntoIt)
{
    // Kinematic and never moved in this test: the movement comes from the static side alone.
    PkRigidDynamic* party = m_Physics->createRigidDynamic(At(0, 0, 0));
    PkShape* partyTrigger =
        party->createShape(PkBoxGeometry(0.5f, 0.5f, 0.5f), *m_Material, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
    party->setRigidBodyFlag(eKINEMATIC, true);
    m_Scene->addActor(*party);
    PkShape* monster = nullptr;
    PkRigidStatic* moved = StaticBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE, &monster);
    // This box and the next overlap each other all the time and stay clear of the party at y = 0.
    // The single event expected below therefore also proves that two static triggers stay silent.
    StaticBox({5, 3, 0}, {0.5f, 0.5f, 0.5f}, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
    StaticBox({5, 3.5f, 0}, {0.5f, 0.5f, 0.5f}, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);  // overlaps the one above
    for (int i = 0; i < 12; ++i) {
        // Goes from x = 5 down to -0.5 in half steps. Both boxes have half extent 0.5, so they
        // first overlap for certain at x = 0.5, in the tenth round, and still overlap at the end.
        // That is why one found report and no lost one is expected.
        moved->setGlobalPose(At(5.0f - 0.5f * float(i), 0, 0));
        Step();
    }
    ASSERT_EQ(m_Events.triggers.size(), 1u);
    EXPECT_EQ(m_Events.triggers[0].status, eNOTIFY_TOUCH_FOUND);
    // Both shapes are triggers, so either may be named as the trigger of the pair; the test
    // accepts both orders.
    const bool partyFirst = m_Events.triggers[0].trigger == partyTrigger;
    EXPECT_EQ(partyFirst ? m_Events.triggers[0].other : m_Events.triggers[0].trigger, monster);
}

// Keeps every hit at a positive distance: a ray that starts inside a shape does not report it.
class PositiveDistanceFilter : public PkQueryFilterCallback {
public:
    explicit PositiveDistanceFilter(PkQueryHitType type) : m_Type(type) {}
    // Runs before the hit is computed, when no distance exists yet, so it can only give the type.
    // The decision on distance has to wait for postFilter.
    PkQueryHitType preFilter(const PkFilterData&, const PkShape*, const PkRigidActor*, uint16_t&) override
    {
        return m_Type;
    }
    PkQueryHitType postFilter(const PkFilterData&, const PkQueryHit& hit) override
    {
        // The cast needs a hit that carries a distance, which holds for the raycasts this filter
        // is used with. A ray starting inside a shape gives distance 0, and the strict comparison
        // drops it.
        return static_cast<const PkLocationHit&>(hit).distance > 0.0f ? m_Type : PkQueryHitType::eNONE;
    }
    PkQueryHitType m_Type;
};

// Gathers hits without an upper bound from a fixed buffer of 128. The query calls processTouches
// with a batch at a time, and the hits are copied out because the buffer serves the next batch
// too. Returning true asks the query to go on.
class CollectingRayCallback : public PkHitCallback<PkRaycastHit> {
public:
    CollectingRayCallback() : PkHitCallback<PkRaycastHit>(m_Buffer, 128) {}
    bool processTouches(const PkRaycastHit* buffer, uint32_t count) override
    {
        all.insert(all.end(), buffer, buffer + count);
        return true;
    }
    PkRaycastHit m_Buffer[128];
    std::vector<PkRaycastHit> all;
};

TEST_F(PhysicsKit, RaycastFromInsideABoxHitsTheBoxBehind)
{
    PkShape* inside = nullptr;
    PkShape* behind = nullptr;
    StaticBox({0, 0, 0}, {1, 1, 1}, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE, &inside);
    StaticBox({0, 0, 5}, {1, 1, 1}, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE, &behind);
    PositiveDistanceFilter filter(PkQueryHitType::eBLOCK);
    PkQueryFilterData data;
    // The two filter flags are what make the query call the filter; without ePOSTFILTER the box
    // around the origin would not be dropped.
    data.flags = eSTATIC | eDYNAMIC | ePREFILTER | ePOSTFILTER;
    PkHitBuffer<PkRaycastHit> hits;
    ASSERT_TRUE(m_Scene->raycast(PkVec3{0, 0, 0}, PkVec3{0, 0, 1}, PK_MAX_F32, hits, eDEFAULT_HIT, data, &filter));
    // The second box is centred at z = 5 with half extent 1, so its near face is at z = 4 and its
    // normal points back at the ray.
    EXPECT_EQ(hits.block.shape, behind);
    EXPECT_NEAR(hits.block.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hits.block.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hits.block.position.z, 4.0f, 1e-3f);
}

// Boxes stand at z = 2, 4 and so on to 400, apart from each other. Touch hits do not stop the ray,
// so all 200 must arrive and no blocking hit may be set. As 200 is more than the callback's 128
// places, at least two batches are needed.
TEST_F(PhysicsKit, RaycastAllThroughTwoHundredShapesGivesEveryOne)
{
    for (int i = 0; i < 200; ++i)
        StaticBox({0, 0, 2.0f * float(i) + 2.0f}, {0.5f, 0.5f, 0.5f});
    PositiveDistanceFilter filter(PkQueryHitType::eTOUCH);
    PkQueryFilterData data;
    data.flags = eSTATIC | eDYNAMIC | ePREFILTER | ePOSTFILTER;
    CollectingRayCallback hits;
    m_Scene->raycast(PkVec3{0, 0, 0}, PkVec3{0, 0, 1}, PK_MAX_F32, hits, eDEFAULT_HIT, data, &filter);
    EXPECT_EQ(hits.all.size(), 200u);
    EXPECT_FALSE(hits.hasBlock);
}

TEST_F(PhysicsKit, TinyBoxHasNoMarginAndSweepsHitIt)
{
    // Bullet's usual collision margin of 0.04 is forty times this half extent, so any margin left
    // on the box would show clearly in the ray's distance: 3 - 0.001 = 2.999 is expected.
    StaticBox({0, 0, 3}, {0.001f, 0.001f, 0.001f});
    PkHitBuffer<PkRaycastHit> ray;
    ASSERT_TRUE(m_Scene->raycast(PkVec3{0, 0, 0}, PkVec3{0, 0, 1}, 10.0f, ray));
    EXPECT_NEAR(ray.block.distance, 2.999f, 1e-4f);
    PkHitBuffer<PkSweepHit> sweep;
    ASSERT_TRUE(m_Scene->sweep(PkCapsuleGeometry(0.5f, 1.0f), At(0, 0, 0), PkVec3{0, 0, 1}, PK_MAX_F32, sweep));
    // The capsule's radius of 0.5 is taken off the ray's distance: 2.999 - 0.5 = 2.499. The looser
    // tolerance leaves room for the sweep's iterative solution.
    EXPECT_NEAR(sweep.block.distance, 2.499f, 1e-2f);
}

TEST_F(PhysicsKit, CombineModeMaximumUsesTheLargerFriction)
{
    // When the two materials name different modes, one of them wins for the pair. These lines fix
    // the ranking: maximum beats average, giving 0.8, and multiply beats minimum, giving 0.16 and
    // not 0.2. Two averages give 0.5.
    EXPECT_FLOAT_EQ(PkCombine(0.2f, PkCombineMode::eMAX, 0.8f, PkCombineMode::eAVERAGE), 0.8f);
    EXPECT_FLOAT_EQ(PkCombine(0.2f, PkCombineMode::eAVERAGE, 0.8f, PkCombineMode::eAVERAGE), 0.5f);
    EXPECT_FLOAT_EQ(PkCombine(0.2f, PkCombineMode::eMIN, 0.8f, PkCombineMode::eMULTIPLY), 0.2f * 0.8f);
    // A box sliding on a frictionless ground under the maximum rule is held by its own friction.
    PkMaterial* ice = m_Physics->createMaterial(0.0f, 0.0f, 0.0f);
    PkMaterial* rubber = m_Physics->createMaterial(1.0f, 1.0f, 0.0f);
    // Set on one material only. The pair still uses the maximum, so friction is 1 although the
    // ground has 0.
    rubber->setFrictionCombineMode(PkCombineMode::eMAX);
    PkRigidStatic* ground = m_Physics->createRigidStatic(At(0, -0.5f, 0));
    ground->createShape(PkBoxGeometry(50, 0.5f, 50), *ice, eSIMULATION_SHAPE);
    m_Scene->addActor(*ground);
    PkRigidDynamic* box = m_Physics->createRigidDynamic(At(0, 0.5f, 0));
    box->createShape(PkBoxGeometry(0.5f, 0.5f, 0.5f), *rubber, eSIMULATION_SHAPE);
    PkRigidBodyExt::setMassAndUpdateInertia(*box, 1.0f);
    m_Scene->addActor(*box);
    box->setLinearVelocity(PkVec3{5, 0, 0});
    // Friction 1 slows the box by 9.81 a second, so a speed of 5 is gone after about 0.51 s. Sixty
    // steps are 1.2 s; without friction the box would still move at 5.
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_LT(std::fabs(box->getLinearVelocity().x), 0.5f);
}

TEST_F(PhysicsKit, InvalidPoseIsReportedAndIgnored)
{
    PkRigidDynamic* body = DynamicSphere({1, 2, 3}, 0.5f);
    // NaN in one coordinate makes the whole pose invalid. The call has no return value, so the
    // error sink is the only sign of refusal, and the old pose stays.
    body->setGlobalPose(At(std::nanf(""), 0, 0));
    ASSERT_FALSE(m_Errors.codes.empty());
    EXPECT_EQ(m_Errors.codes.back(), eINVALID_PARAMETER);
    EXPECT_FLOAT_EQ(body->getGlobalPose().p.x, 1.0f);
    // The level is a bit mask of the codes to pass on. Clearing this bit silences the report, and
    // the count taken next must not change on the second bad pose.
    m_Foundation->setErrorLevel(PkErrorCode(eMASK_ALL & ~eINVALID_PARAMETER));
    const size_t reported = m_Errors.codes.size();
    body->setGlobalPose(At(std::nanf(""), 0, 0));
    EXPECT_EQ(m_Errors.codes.size(), reported);
}

TEST_F(PhysicsKit, ShapeSerialsAreNeverReused)
{
    PkRigidStatic* actor = m_Physics->createRigidStatic(At(0, 0, 0));
    PkShape* first = actor->createShape(PkSphereGeometry(1), *m_Material, eSIMULATION_SHAPE);
    // Read before the detachment, which may drop the last reference to the shape and leave the
    // pointer unusable.
    const uint64_t serial = first->getSerial();
    actor->detachShape(*first);
    PkShape* second = actor->createShape(PkSphereGeometry(1), *m_Material, eSIMULATION_SHAPE);
    EXPECT_GT(second->getSerial(), serial);
    // This actor was never added to the scene, so the test releases it itself.
    actor->release();
}

// A trigger's reports carry both shapes' serials, a removed shape's too, whose address may be taken again.
TEST_F(PhysicsKit, TriggerReportsCarryTheShapesSerialsRemovedOnesToo)
{
    PkShape* zone = nullptr;
    PkRigidStatic* holder = StaticBox({0, 0, 0}, {1, 1, 1}, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE, &zone);
    PkShape* ball = nullptr;
    DynamicSphere({0, 0, 0}, 0.25f, &ball)->setActorFlag(eDISABLE_GRAVITY, true);
    Step();
    ASSERT_EQ(m_Events.triggers.size(), 1u);
    EXPECT_EQ(m_Events.triggers[0].triggerSerial, zone->getSerial());
    EXPECT_EQ(m_Events.triggers[0].otherSerial, ball->getSerial());
    // Kept in a variable because zone must not be used once it is detached.
    const uint64_t zoneSerial = zone->getSerial();
    holder->detachShape(*zone);
    // The new trigger has the same size and place and is made before the next step. That one step
    // therefore has to report both changes: the loss of the old shape, flagged as removed, and
    // then the touch of the new one. The serials tell the two apart even if the addresses are
    // equal.
    PkShape* successor = holder->createShape(PkBoxGeometry(1, 1, 1), *m_Material, eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
    m_Events.Clear();
    Step();
    ASSERT_EQ(m_Events.triggers.size(), 2u);
    EXPECT_EQ(m_Events.triggers[0].status, eNOTIFY_TOUCH_LOST);
    EXPECT_EQ(m_Events.triggers[0].flags, eREMOVED_SHAPE_TRIGGER);
    EXPECT_EQ(m_Events.triggers[0].triggerSerial, zoneSerial);
    EXPECT_EQ(m_Events.triggers[1].status, eNOTIFY_TOUCH_FOUND);
    EXPECT_EQ(m_Events.triggers[1].triggerSerial, successor->getSerial());
    EXPECT_EQ(m_Events.triggers[1].otherSerial, ball->getSerial());
}

// ---- Joints ----

// A frame whose x axis (the joints' axis) is the world's z axis.
PkTransform AxisAlongZ(float x, float y, float z)
{
    // A turn of -90 degrees about y: the half angle is 45 degrees, whose sine and cosine are both
    // sqrt(0.5). It carries (1, 0, 0) to (0, 0, 1).
    const float h = std::sqrt(0.5f);
    return PkTransform{PkQuat{0, -h, 0, h}, PkVec3{x, y, z}};
}

float DistanceBetween(const PkVec3& a, const PkVec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST_F(PhysicsKit, ARevolutePendulumSwingsInItsPlaneAtItsLength)
{
    // The bob starts level with the pivot, so gravity swings it through the plane at right angles
    // to the hinge, that of x and y.
    PkRigidDynamic* bob = DynamicSphere({1, 0, 0}, 0.1f);
    // The bob's frame sits 1 to its left, at the world's pivot.
    PkRevoluteJoint* hinge = PkRevoluteJointCreate(*m_Physics, nullptr, AxisAlongZ(0, 0, 0), bob, AxisAlongZ(-1, 0, 0));
    ASSERT_NE(hinge, nullptr);
    float lowest = 0.0f;
    // 120 steps are 2.4 s, roughly one swing across and back for length 1 from the horizontal. The
    // bottom is passed after about 0.6 s, so the lowest point must come near -1. The length is
    // checked in every step because a drifting joint could look right at the end.
    for (int i = 0; i < 120; ++i) {
        Step();
        const PkVec3 p = bob->getGlobalPose().p;
        lowest = std::min(lowest, p.y);
        EXPECT_NEAR(DistanceBetween(p, PkVec3{0, 0, 0}), 1.0f, 2e-2f) << "step " << i;
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    }
    EXPECT_LT(lowest, -0.9f);
    // A limit keeps it near where it started.
    hinge->setLimit(PkJointAngularLimitPair(-0.1f, 0.1f));
    // Setting the limit only stores its range; the flag turns it on.
    hinge->setRevoluteJointFlag(eLIMIT_ENABLED, true);
    hinge->release();
}

TEST_F(PhysicsKit, AFixedJointHoldsAndBreaksPastItsForceOnceReported)
{
    PkRigidDynamic* held = DynamicSphere({0, 5, 0}, 0.5f);
    PkFixedJoint* weld = PkFixedJointCreate(*m_Physics, nullptr, At(0, 5, 0), held, PkTransform());
    ASSERT_NE(weld, nullptr);
    int marker = 0;
    // The break report hands back this pointer, which is how the event is matched to the joint
    // below.
    weld->userData = &marker;
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_NEAR(held->getGlobalPose().p.y, 5.0f, 1e-2f);
    PkVec3 linear, angular;
    // The force has a sign that depends on which side of the joint it is taken for, so the check
    // uses the absolute value against mass 1 times 9.81.
    weld->getConstraint()->getForce(linear, angular);
    // The weld carries the body's weight.
    EXPECT_NEAR(std::fabs(linear.y), 9.81f, 0.5f);
    EXPECT_TRUE(m_Events.breaks.empty());

    // A limit below the weight: it breaks, is reported once, and the body falls.
    weld->setBreakForce(5.0f, 5.0f);
    // The weld carries 9.81 and may bear 5, so it gives way at the start. Thirty steps of free
    // fall are about 1.8, taking the body from 5 to near 3.2.
    for (int i = 0; i < 30; ++i)
        Step();
    ASSERT_EQ(m_Events.breaks.size(), 1u);
    EXPECT_EQ(m_Events.breaks[0], &marker);
    // A broken joint remains a valid object: its flags can be read, and it still has to be
    // released.
    EXPECT_NE(weld->getConstraintFlags() & eBROKEN, 0);
    EXPECT_LT(held->getGlobalPose().p.y, 4.0f);
    weld->release();
}

TEST_F(PhysicsKit, ADistanceJointHoldsItsRangeAndASpringIsSoft)
{
    // Starts at distance 1, inside the range of 2, so the rope is slack and the body falls freely
    // until the limit catches it.
    PkRigidDynamic* hanging = DynamicSphere({0, -1, 0}, 0.1f);
    PkDistanceJoint* rope = PkDistanceJointCreate(*m_Physics, nullptr, PkTransform(), hanging, PkTransform());
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->getMinDistance(), 0.0f);
    rope->setMaxDistance(2.0f);
    rope->setDistanceJointFlags(eMAX_DISTANCE_ENABLED);
    for (int i = 0; i < 120; ++i)
        Step();
    EXPECT_NEAR(hanging->getGlobalPose().p.y, -2.0f, 2e-2f);
    EXPECT_NEAR(rope->getDistance(), 2.0f, 2e-2f);

    // A soft limit: the spring stretches under the weight (k = 50: about 0.2 past the range once settled).
    rope->setStiffness(50.0f);
    rope->setDamping(5.0f);
    rope->setDistanceJointFlags(eMAX_DISTANCE_ENABLED | eSPRING_ENABLED);
    // With k = 50 and mass 1 the spring stretches by 9.81 / 50 = 0.196, so the body settles at
    // about -2.196. Damping 5 makes the swing die down with a time constant of 0.4 s; 600 steps
    // are 12 s, ample for it to come to rest.
    for (int i = 0; i < 600; ++i)
        Step();
    EXPECT_NEAR(hanging->getGlobalPose().p.y, -2.0f - 9.81f / 50.0f, 5e-2f);
    rope->release();
}

TEST_F(PhysicsKit, AJointOutlivesItsActorsAndRefusesBadArguments)
{
    PkRigidDynamic* a = DynamicSphere({0, 0, 0}, 0.5f);
    PkRigidDynamic* b = DynamicSphere({2, 0, 0}, 0.5f);
    // The bodies are 2 apart and the second frame is offset by -2, so both frames meet at the
    // origin and the joint starts without error.
    PkD6Joint* d6 = PkD6JointCreate(*m_Physics, a, PkTransform(), b, At(-2, 0, 0));
    ASSERT_NE(d6, nullptr);
    Step();
    // Its actor released: the joint holds the world there and the step goes on.
    b->release();
    PkRigidActor *actor0 = nullptr, *actor1 = nullptr;
    d6->getActors(actor0, actor1);
    EXPECT_EQ(actor0, a);
    EXPECT_EQ(actor1, nullptr);
    Step();
    d6->release();

    const size_t before = m_Errors.messages.size();
    // Refused because no end has an actor: null stands for the world, and the world cannot be
    // joined to itself. The next call is refused for naming one actor twice. Each refusal gives
    // exactly one message.
    EXPECT_EQ(PkFixedJointCreate(*m_Physics, nullptr, PkTransform(), nullptr, PkTransform()), nullptr);
    EXPECT_EQ(PkFixedJointCreate(*m_Physics, a, PkTransform(), a, PkTransform()), nullptr);
    EXPECT_EQ(m_Errors.messages.size(), before + 2);
}

}  // namespace

// ---- Character controllers ----

namespace {

// Counts add up over all moves of the controller it is given to and are never reset, so a test
// compares running totals. Only the last shape normal is kept.
struct HitCounter final : PkUserControllerHitReport {
    int shapeHits = 0, controllerHits = 0;
    PkVec3 lastNormal;
    void onShapeHit(const PkControllerShapeHit& hit) override
    {
        ++shapeHits;
        lastNormal = hit.worldNormal;
    }
    void onControllerHit(const PkControllersHit&) override { ++controllerHits; }
    void onObstacleHit(const PkControllerObstacleHit&) override {}
};

// A unit quaternion holds half the angle: 60 degrees, 1.0472 radians, gives z = sin 30 = 0.5 and w
// = cos 30 = 0.866.
PkQuat AboutZ(float radians) { return PkQuat{0.0f, 0.0f, std::sin(radians / 2.0f), std::cos(radians / 2.0f)}; }

}  // namespace

// Adds a maker of one standard capsule to the shared world. The height of the description is only
// the straight part, so the full height is 1.4 + 2 * 0.3 = 2. The position is the capsule's
// centre: standing on y = 0 it is at 0.7 + 0.3 + 0.08 = 1.08, the skin keeping it off the floor.
class PhysicsKitController : public PhysicsKit {
protected:
    // A capsule 2 high, radius 0.3, skin 0.08, step offset 0.3, slope limit 45 degrees, standing on y = 0.
    static constexpr double kStandingY = 1.08;
    PkController* Make(PkControllerManager& manager, double x, double z, HitCounter* report = nullptr)
    {
        PkCapsuleControllerDesc desc;
        desc.position = PkExtendedVec3{x, kStandingY, z};
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.contactOffset = 0.08f;
        desc.stepOffset = 0.3f;
        // The limit is given as a cosine, 0.707 for 45 degrees, so a smaller value allows steeper
        // slopes.
        desc.slopeLimit = std::cos(3.1415927f / 4.0f);
        desc.material = m_Material;
        desc.reportCallback = report;
        desc.climbingMode = PkCapsuleClimbingMode::eCONSTRAINED;
        return manager.createController(desc);
    }
};

TEST_F(PhysicsKitController, MovesSlideClimbAndStopWithTheirFlags)
{
    // Lanes along z, each with its obstacle from x = 1 on; the floor's top at y = 0.
    StaticBox({0, -0.5f, 0}, {50, 0.5f, 50});
    StaticBox({1.5f, 2, 0}, {0.5f, 2, 0.5f});     // lane 0: a wall
    StaticBox({0, 2.6f, 4}, {1, 0.1f, 1});        // lane 4: a ceiling 2.5 up
    StaticBox({2, 0.1f, 8}, {1, 0.1f, 0.5f});     // lane 8: a step of 0.2
    StaticBox({2, 0.25f, 12}, {1, 0.25f, 0.5f});  // lane 12: a step of 0.5
    // A thin plate tilted about its centre at (1.5, 0), so its lower half lies under the floor and
    // its upper half rises out of it towards larger x.
    PkRigidStatic* steep = m_Physics->createRigidStatic(PkTransform{AboutZ(1.0471976f), PkVec3{1.5f, 0, 16}});
    steep->createShape(PkBoxGeometry(1.5f, 0.01f, 0.5f), *m_Material, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
    m_Scene->addActor(*steep);  // lane 16: a slope of 60 degrees
    PkRigidStatic* gentle = m_Physics->createRigidStatic(PkTransform{AboutZ(0.5235988f), PkVec3{1.5f, 0, 20}});
    gentle->createShape(PkBoxGeometry(1.5f, 0.01f, 0.5f), *m_Material, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
    m_Scene->addActor(*gentle);  // lane 20: a slope of 30 degrees

    PkControllerManager* manager = PkCreateControllerManager(*m_Scene);
    ASSERT_NE(manager, nullptr);
    const PkControllerFilters filters;
    // Flags must match exactly, positions only within a range. A wall at x = 1 stops the centre at
    // 1 - 0.3 - 0.08 = 0.62. A ceiling at 2.5 stops it at 2.5 - 1.08 = 1.42. The step of 0.2 is
    // under the offset of 0.3, so the full 2 is walked and the centre ends at 1.28; the step of
    // 0.5 acts as a wall.
    struct Case {
        const char* what;
        double z;
        PkVec3 move;
        uint8_t flags;
        float minX, maxX, minY, maxY;
    } cases[] = {
        {"open floor", 24, {1, -0.1f, 0}, eCOLLISION_DOWN, 0.99f, 1.01f, 1.07f, 1.09f},
        {"level walk", 26, {1, 0, 0.5f}, eCOLLISION_DOWN, 0.99f, 1.01f, 1.07f, 1.09f},
        {"fall onto the floor", 28, {0, -0.5f, 0}, eCOLLISION_DOWN, -0.01f, 0.01f, 1.07f, 1.09f},
        {"wall", 0, {2, -0.05f, 0}, eCOLLISION_SIDES | eCOLLISION_DOWN, 0.5f, 0.63f, 1.07f, 1.09f},
        {"ceiling", 4, {0, 1, 0}, eCOLLISION_UP, -0.01f, 0.01f, 1.3f, 1.43f},
        {"step below the offset", 8, {2, -0.05f, 0}, eCOLLISION_DOWN, 1.99f, 2.01f, 1.27f, 1.29f},
        {"step above the offset", 12, {2, -0.05f, 0}, eCOLLISION_SIDES | eCOLLISION_DOWN, 0.5f, 0.63f, 1.07f, 1.09f},
        {"slope too steep", 16, {2, -0.05f, 0}, eCOLLISION_SIDES | eCOLLISION_DOWN, 0.5f, 1.5f, 1.07f, 1.09f},
        {"walkable slope", 20, {2, -0.05f, 0}, eCOLLISION_DOWN, 1.5f, 2.01f, 1.15f, 1.7f},
    };
    for (const Case& c : cases) {
        // A fresh controller for each case, released at the end of the round, keeps earlier cases
        // from standing in the way or passing on their state.
        PkController* controller = Make(*manager, 0, c.z);
        ASSERT_NE(controller, nullptr);
        // No scene step is run in this test: a move takes effect within the call, and so must the
        // pose of the controller's actor checked below.
        const uint8_t flags = controller->move(c.move, 0.001f, 0.02f, filters);
        const PkExtendedVec3 p = controller->getPosition();
        // Cast to int because the test framework prints a uint8_t as a character.
        EXPECT_EQ(int(flags), int(c.flags)) << c.what;
        EXPECT_GE(p.x, c.minX) << c.what;
        EXPECT_LE(p.x, c.maxX) << c.what;
        EXPECT_GE(p.y, c.minY) << c.what;
        EXPECT_LE(p.y, c.maxY) << c.what;
        // The actor follows at once.
        EXPECT_NEAR(controller->getActor()->getGlobalPose().p.x, float(p.x), 1e-5f) << c.what;
        controller->release();
    }
    EXPECT_EQ(manager->getNbControllers(), 0u);
    manager->release();
}

TEST_F(PhysicsKitController, HitsAreReportedAndFiltersDecide)
{
    StaticBox({0, -0.5f, 0}, {50, 0.5f, 50});
    PkControllerManager* manager = PkCreateControllerManager(*m_Scene);
    HitCounter report;
    PkController* walker = Make(*manager, 0, 0, &report);
    PkController* other = Make(*manager, 1.0, 0);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(other, nullptr);
    // Standing still on the floor moving down: one hit, the floor, normal up.
    walker->move({0, -0.1f, 0}, 0.001f, 0.02f, PkControllerFilters());
    EXPECT_EQ(report.shapeHits, 1);
    EXPECT_NEAR(report.lastNormal.y, 1.0f, 1e-3f);
    // Into the other controller: blocked and reported, unless the controller filter lets it through.
    walker->move({1, 0, 0}, 0.001f, 0.02f, PkControllerFilters());
    EXPECT_EQ(report.controllerHits, 1);
    // The centres start 1.0 apart and the two radii take up 0.6, so the walker can get to 0.4 at
    // most, less with the skin.
    EXPECT_LT(walker->getPosition().x, 0.45);
    struct PassThrough final : PkControllerFilterCallback {
        // False means that the two do not block each other. It is passed for one move only, and
        // the walker then covers its full distance of 1, ending past the other's position.
        bool filter(const PkController&, const PkController&) override { return false; }
    } passThrough;
    walker->move({1, 0, 0}, 0.001f, 0.02f, PkControllerFilters(nullptr, nullptr, &passThrough));
    EXPECT_GT(walker->getPosition().x, 1.0);
    // Below the minimum distance nothing moves.
    const double x = walker->getPosition().x;
    // 0.0005 is under the minimum distance of 0.001, so the move is dropped as a whole: no flags,
    // and a position that is exactly equal, not just close.
    EXPECT_EQ(walker->move({0.0005f, 0, 0}, 0.001f, 0.02f, PkControllerFilters()), 0);
    EXPECT_EQ(walker->getPosition().x, x);
    // Bad descriptions and moves are refused.
    PkCapsuleControllerDesc bad;
    bad.material = m_Material;
    bad.radius = 0.3f;
    bad.height = 1.0f;
    bad.contactOffset = 0.0f;
    EXPECT_EQ(manager->createController(bad), nullptr);
    bad.contactOffset = 0.1f;
    // The contact offset of 0 was the first fault; with that mended, the step offset is the only
    // one left. At 5 it is larger than the whole capsule, which is 1 + 2 * 0.3 = 1.6 high.
    bad.stepOffset = 5.0f;
    EXPECT_EQ(manager->createController(bad), nullptr);
    // The minimum distance is 0 here, so the refusal comes from the NaN and not from the move
    // being too short.
    EXPECT_EQ(walker->move({NAN, 0, 0}, 0.0f, 0.02f, PkControllerFilters()), 0);
    // The manager goes with the scene's physics object even when left unreleased.
    (void)other;
}

// ---- Meshes and cooking ----

namespace {

// Memory stream for both directions. Writing appends at the end and reading goes on from position,
// independently, so a stream can be cooked into and then read from its start without a rewind. To
// read the same bytes again, make a new stream.
class ByteStream : public PkOutputStream, public PkInputStream {
public:
    uint32_t write(const void* source, uint32_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        data.insert(data.end(), bytes, bytes + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        // A read past the end gives what is left, then 0, and does not fail; the reader has to
        // compare the count. As position grows only by what was there, it never passes the size
        // and the subtraction cannot wrap.
        const uint32_t n = std::min<uint32_t>(count, uint32_t(data.size() - position));
        // An empty vector may give a null data pointer, which memcpy does not accept even for zero
        // bytes.
        if (n != 0)
            memcpy(destination, data.data() + position, n);
        position += n;
        return n;
    }
    std::vector<uint8_t> data;
    size_t position = 0;
};

// A 2x2 quad in the xz plane at y = 0 made of two triangles, facing up.
const PkVec3 kQuadPoints[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
// The winding gives the side. For 0, 2, 1 the edges are (2, 0, 2) and (2, 0, 0), and their cross
// product is (0, 4, 0), straight up.
const uint16_t kQuadTriangles[6] = {0, 2, 1, 0, 3, 2};

PkTriangleMeshDesc QuadDesc()
{
    PkTriangleMeshDesc desc;
    desc.points = PkBoundedData{4, sizeof(PkVec3), kQuadPoints};
    // The count is of triangles, not indices, and the stride of 6 is three 16-bit indices. The
    // flag set next must agree with it. The description only points at the arrays, which is fine
    // to return because they are constants of the file.
    desc.triangles = PkBoundedData{2, 6, kQuadTriangles};
    desc.flags = e16_BIT_INDICES;
    return desc;
}

}  // namespace

class PhysicsKitMeshes : public PhysicsKit {
protected:
    void SetUp() override
    {
        PhysicsKit::SetUp();
        // Needs the foundation, so the base set-up has to run first.
        m_Cooking = PkCreateCooking(PK_PHYSICS_VERSION, *m_Foundation, PkCookingParams(PkTolerancesScale()));
        ASSERT_NE(m_Cooking, nullptr);
    }
    void TearDown() override
    {
        // Released before the base tear-down, which releases the foundation and then expects no
        // live block.
        m_Cooking->release();
        PhysicsKit::TearDown();
    }
    // Cooks into memory and creates the mesh from it, giving null if cooking is refused. The
    // stream ends with the call, so the mesh must not depend on it. The caller owns one reference
    // and has to release it.
    PkTriangleMesh* CookTriangles(const PkTriangleMeshDesc& desc)
    {
        ByteStream stream;
        if (!m_Cooking->cookTriangleMesh(desc, stream))
            return nullptr;
        return m_Physics->createTriangleMesh(stream);
    }
    PkCooking* m_Cooking = nullptr;
};

TEST_F(PhysicsKitMeshes, RaysOnATriangleMeshGiveTheCookedTriangleAndItsBarycentricCoordinates)
{
    PkTriangleMesh* mesh = CookTriangles(QuadDesc());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbTriangles(), 2u);
    PkRigidStatic* actor = m_Physics->createRigidStatic(At(0, 1, 0));
    // Scaled by 2 in x: the quad spans x in [-2, 2].
    PkShape* shape = actor->createShape(PkTriangleMeshGeometry(mesh, PkMeshScale{{2, 1, 1}, {}}), *m_Material,
                                        eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
    ASSERT_NE(shape, nullptr);
    m_Scene->addActor(*actor);
    // One reference is the test's and one the shape's. After the release below, the shape alone
    // keeps the mesh alive.
    EXPECT_EQ(mesh->getReferenceCount(), 2u) << "the shape holds the mesh";
    mesh->release();

    // Barycentric values belong to the second and third corner in stored order. The ray at x = 1,
    // z = -0.5 is x = 0.5 before scaling, so it lies (1.5, 0.5) from corner 0. Along the edges (2,
    // 2) and (2, 0) this is u = 0.25 and v = 0.5. The second ray mirrors it in triangle 1, with u
    // = 0.5 and v = 0.25.
    struct Case {
        float x, z;
        uint32_t face;
        float u, v;
    };
    // Triangle 0 is (0, 2, 1): points with x/2 > z; triangle 1 is (0, 3, 2).
    const Case cases[] = {{1.0f, -0.5f, 0, 0.25f, 0.5f}, {-1.0f, 0.5f, 1, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        PkRaycastHit hits[1];
        PkHitBuffer<PkRaycastHit> buffer(hits, 1);
        // The coordinates are asked for with eUV on top of the default hit data. The ray falls
        // from y = 5 to the mesh at y = 1, hence the distance of 4.
        ASSERT_TRUE(m_Scene->raycast(PkVec3{c.x, 5, c.z}, PkVec3{0, -1, 0}, 10.0f, buffer, eDEFAULT_HIT | eUV));
        ASSERT_TRUE(buffer.hasBlock);
        EXPECT_EQ(buffer.block.shape, shape);
        EXPECT_NEAR(buffer.block.distance, 4.0f, 1e-4f);
        EXPECT_EQ(buffer.block.faceIndex, c.face);
        EXPECT_NEAR(buffer.block.u, c.u, 1e-4f);
        EXPECT_NEAR(buffer.block.v, c.v, 1e-4f);
        // The same hit on the shape's geometry alone.
        PkRaycastHit single;
        ASSERT_EQ(PkGeometryQuery::raycast(PkVec3{c.x, 5, c.z}, PkVec3{0, -1, 0}, shape->getGeometry(),
                                           actor->getGlobalPose(), 10.0f, eDEFAULT_HIT | eUV, 1, &single),
                  1u);
        EXPECT_EQ(single.faceIndex, c.face);
        EXPECT_NEAR(single.u, c.u, 1e-4f);
    }
    // A ball dropped on it comes to rest on the mesh.
    PkRigidDynamic* ball = DynamicSphere({0.5f, 2.0f, 0.2f}, 0.25f);
    for (int i = 0; i < 100; ++i)
        Step();
    // The mesh lies at y = 1 and the ball's radius is 0.25.
    EXPECT_NEAR(ball->getGlobalPose().p.y, 1.25f, 0.05f);
    ball->release();
    actor->release();  // takes the last reference of the mesh: the allocator's count checks it went
}

TEST_F(PhysicsKitMeshes, FlippedNormalsTurnTheWindingAndStayReadable)
{
    PkTriangleMeshDesc desc = QuadDesc();
    desc.flags |= eFLIPNORMALS;
    PkTriangleMesh* mesh = CookTriangles(desc);
    ASSERT_NE(mesh, nullptr);
    const uint16_t* t = mesh->getTriangles();
    // Flipping swaps the last two corners of each triangle and keeps the first: 0, 2, 1 becomes 0,
    // 1, 2. The order of the triangles stays too, so face numbers keep their meaning.
    EXPECT_EQ((std::vector<uint16_t>(t, t + 6)), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    mesh->release();
}

TEST_F(PhysicsKitMeshes, ConvexHullsAreCutToTheVertexLimitAndKeepTheirExtent)
{
    // 2000 points on a sphere of radius 2: the hull holds nearly all of them.
    std::vector<PkVec3> points;
    for (int i = 0; i < 2000; ++i) {
        // The offset of a half keeps y strictly inside the range: it runs from 0.9995 to -0.9995.
        // So 1 - y * y is never negative and the root is always defined.
        const float y = 1.0f - 2.0f * (float(i) + 0.5f) / 2000.0f, r = std::sqrt(1.0f - y * y);
        const float a = float(i) * 2.39996323f;
        points.push_back(PkVec3{2 * r * std::cos(a), 2 * y, 2 * r * std::sin(a)});
    }
    PkConvexMeshDesc desc;
    desc.points = PkBoundedData{uint32_t(points.size()), sizeof(PkVec3), points.data()};
    desc.flags = eCOMPUTE_CONVEX;
    desc.vertexLimit = 256;
    ByteStream stream;
    ASSERT_TRUE(m_Cooking->cookConvexMesh(desc, stream));
    PkConvexMesh* mesh = m_Physics->createConvexMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_LE(mesh->getNbVertices(), 256u);
    // The lower bound makes sure that the hull is cut to near the limit and not reduced to a
    // coarse shape.
    EXPECT_GE(mesh->getNbVertices(), 200u);
    PkRaycastHit hit;
    // The sphere's surface is 8 away from x = 10. A cut hull lies inside the sphere, so its facet
    // may be hit a little later, which the tolerance allows for.
    ASSERT_EQ(PkGeometryQuery::raycast(PkVec3{10, 0, 0}, PkVec3{-1, 0, 0}, PkConvexMeshGeometry(mesh), At(0, 0, 0),
                                       20.0f, eDEFAULT_HIT, 1, &hit),
              1u);
    EXPECT_NEAR(hit.distance, 8.0f, 0.15f) << "the cut hull still spans the sphere";
    // Flat points span no volume.
    desc.points = PkBoundedData{4, sizeof(PkVec3), kQuadPoints};
    ByteStream flat;
    EXPECT_FALSE(m_Cooking->cookConvexMesh(desc, flat));
    // A refused cooking leaves the stream untouched, so a caller never finds half a mesh in it.
    EXPECT_TRUE(flat.data.empty());
    mesh->release();
}

TEST_F(PhysicsKitMeshes, CookedDataIsCheckedBeforeAnyMeshIsMade)
{
    ByteStream good;
    ASSERT_TRUE(m_Cooking->cookTriangleMesh(QuadDesc(), good));
    const std::vector<uint8_t> bytes = good.data;
    // Takes a copy of the bytes into a new stream each time, since reading uses a stream up. A
    // mesh that does get made is released at once, so that only success is reported and the final
    // block count stays at zero.
    auto create = [&](const std::vector<uint8_t>& data, bool convex) {
        ByteStream stream;
        stream.data = data;
        if (convex) {
            PkConvexMesh* mesh = m_Physics->createConvexMesh(stream);
            if (mesh != nullptr)
                mesh->release();
            return mesh != nullptr;
        }
        PkTriangleMesh* mesh = m_Physics->createTriangleMesh(stream);
        if (mesh != nullptr)
            mesh->release();
        return mesh != nullptr;
    };
    // The untouched bytes must work first; only then do the failures below show that the damage
    // was the cause.
    EXPECT_TRUE(create(bytes, false));
    EXPECT_FALSE(create(bytes, true)) << "the other kind";
    // Every truncation fails.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(create(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)), false)) << n;
    struct Corruption {
        size_t offset;
        uint32_t value;
        const char* what;
    };
    // The cooked data has the vertex count at offset 16, the triangle count at 20 and the points
    // from 24. 70000 vertices are more than a 16-bit index can reach. 0x40000000 triangles have
    // 0xC0000000 indices, whose size at two bytes each no longer fits 32 bits, so a size check in
    // 32 bits would wrap. A count of 3 leaves the quad's index 3 out of range.
    const Corruption corruptions[] = {{0, 0x12345678, "magic"},
                                      {4, 2, "version"},
                                      {16, 0, "no vertices"},
                                      {16, 70000, "too many vertices"},
                                      {20, 0, "no triangles"},
                                      {20, 0x40000000, "a count the data lacks"},
                                      {16, 3, "an index past the vertices"}};
    for (const Corruption& c : corruptions) {
        // Each case damages its own copy, so the faults do not add up.
        std::vector<uint8_t> data = bytes;
        memcpy(data.data() + c.offset, &c.value, 4);
        // Emptied so that the check below sees a message from this very case.
        m_Errors.messages.clear();
        EXPECT_FALSE(create(data, false)) << c.what;
        EXPECT_FALSE(m_Errors.messages.empty()) << c.what;
    }
    std::vector<uint8_t> notFinite = bytes;
    const float nan = std::nanf("");
    // Overwrites the x of the first point. The counts and the size stay right, so only a check of
    // the values themselves can catch it.
    memcpy(notFinite.data() + 24, &nan, 4);
    EXPECT_FALSE(create(notFinite, false));
    // A description naming a missing vertex is refused at cooking.
    const uint16_t bad[3] = {0, 1, 9};
    PkTriangleMeshDesc desc = QuadDesc();
    // One triangle whose last index is 9, while the description has 4 points.
    desc.triangles = PkBoundedData{1, 6, bad};
    ByteStream refused;
    EXPECT_FALSE(m_Cooking->cookTriangleMesh(desc, refused));
}

using PhysicsKitVehicles = PhysicsKit;

TEST_F(PhysicsKitVehicles, SprungMassesBalanceTheMomentsAndWheelCountsAreBounded)
{
    const PkVec3 square[4] = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
    float shares[4] = {};
    PkVehicleComputeSprungMasses(4, square, PkVec3{0, 0, 0}, 1000.0f, 1, shares);
    for (float share : shares)
        EXPECT_NEAR(share, 250.0f, 1e-2f);
    // Two wheels, the centre a quarter of the way from the first: three quarters on it.
    const PkVec3 pair[2] = {{0, 0, -1}, {0, 0, 3}};
    // The moments about the centre must cancel: the first wheel is 1 away and the second 3, so the
    // first carries three times as much. Of 400 that is 300 and 100.
    PkVehicleComputeSprungMasses(2, pair, PkVec3{0, 0, 0}, 400.0f, 1, shares);
    EXPECT_NEAR(shares[0], 300.0f, 1e-2f);
    EXPECT_NEAR(shares[1], 100.0f, 1e-2f);
    // The allowed range is 1 to PK_MAX_NB_WHEELS; both neighbours of the range give null and the
    // upper end itself is accepted below.
    EXPECT_EQ(PkVehicleNoDrive::allocate(0), nullptr);
    EXPECT_EQ(PkVehicleNoDrive::allocate(PK_MAX_NB_WHEELS + 1), nullptr);
    // A baseline and not zero, because the fixture's own objects hold blocks at this point.
    const int live = m_Allocator.live;
    PkVehicleNoDrive* vehicle = PkVehicleNoDrive::allocate(PK_MAX_NB_WHEELS);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->getNbWheels(), PK_MAX_NB_WHEELS);
    // Wheels start out disabled after allocation, so a user has to enable the ones in use.
    EXPECT_TRUE(vehicle->mWheelsSimData.getIsWheelDisabled(0));
    vehicle->free();
    EXPECT_EQ(m_Allocator.live, live) << "a freed vehicle gives every block back";
}

// ---- Height fields ----

namespace {

// A 3 x 3 field rising along the rows: sample (row, column) has height row x step.
PkHeightField* MakeRisingField(PkPhysics& physics, int16_t step)
{
    // Samples are stored row by row, at row * 3 + column. The array ends with this function while
    // the tests go on reading the field, so creation has to copy it. The highest row stores twice
    // the step, so the step must stay within 16383 either way to fit 16 bits.
    PkHeightFieldSample samples[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            samples[row * 3 + column].height = int16_t(row * step);
    PkHeightFieldDesc desc;
    desc.nbRows = 3;
    desc.nbColumns = 3;
    desc.samples.data = samples;
    desc.samples.stride = sizeof(PkHeightFieldSample);
    desc.samples.count = 9;
    return physics.createHeightField(desc);
}

}  // namespace

TEST_F(PhysicsKit, AHeightFieldSpansFromItsOriginAlongRowsAndColumns)
{
    // Heights 0, 1, 2 at x = 0, 2, 4 (height scale 0.01, row and column scale 2), placed at (10, 0, 0).
    PkHeightField* field = MakeRisingField(*m_Physics, 100);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getNbRows(), 3u);
    // Heights are given back unscaled: 2 * 100 = 200. The scale of 0.01 belongs to the geometry,
    // which makes it 2 in the world.
    EXPECT_EQ(field->getHeight(2, 1), 200.0f);
    EXPECT_EQ(field->getHeight(3, 0), 0.0f) << "outside the grid";
    const PkGeometry geometry = PkHeightFieldGeometry(field, 0, 0.01f, 2.0f, 2.0f);
    ASSERT_TRUE(geometry.isValid());
    const PkBounds3 bounds = PkGeometryQuery::getWorldBounds(geometry, At(10, 0, 0), 1.0f);
    // The field starts at its pose and is not centred on it: two cells of 2 span x from 10 to 14
    // and z from 0 to 4.
    EXPECT_NEAR(bounds.minimum.x, 10.0f, 0.05f);
    EXPECT_NEAR(bounds.maximum.x, 14.0f, 0.05f);
    EXPECT_NEAR(bounds.minimum.y, 0.0f, 0.05f);
    EXPECT_NEAR(bounds.maximum.y, 2.0f, 0.05f);
    EXPECT_NEAR(bounds.minimum.z, 0.0f, 0.05f);
    EXPECT_NEAR(bounds.maximum.z, 4.0f, 0.05f);

    PkRigidStatic* ground = m_Physics->createRigidStatic(At(10, 0, 0));
    ASSERT_NE(ground->createShape(geometry, *m_Material, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE), nullptr);
    m_Scene->addActor(*ground);
    EXPECT_EQ(field->getReferenceCount(), 2u) << "the shape holds the field";
    // The surface climbs 1 over every 2 in x and does not change with z. At x = 11 it is 1 past
    // the origin, so 0.5 high; x = 13 gives 1.5 and x = 10.2 gives 0.1. The normal's y is 1 /
    // sqrt(1.25) = 0.894, hence the bound of 0.8.
    struct Case {
        float x, z, height;
    };
    for (const Case& c : {Case{11, 1, 0.5f}, Case{13, 3.5f, 1.5f}, Case{10.2f, 0.2f, 0.1f}}) {
        PkHitBuffer<PkRaycastHit> hits;
        ASSERT_TRUE(m_Scene->raycast(PkVec3{c.x, 10, c.z}, PkVec3{0, -1, 0}, 100.0f, hits)) << c.x;
        EXPECT_NEAR(hits.block.position.y, c.height, 1e-3f) << c.x;
        EXPECT_GT(hits.block.normal.y, 0.8f) << c.x;
    }
    PkHitBuffer<PkRaycastHit> outside;
    EXPECT_FALSE(m_Scene->raycast(PkVec3{9, 10, 1}, PkVec3{0, -1, 0}, 100.0f, outside)) << "before the first row";
    PkRaycastHit one;
    // The same ray on the bare geometry, without a scene, must give the same height.
    ASSERT_EQ(PkGeometryQuery::raycast(PkVec3{11, 10, 1}, PkVec3{0, -1, 0}, geometry, At(10, 0, 0), 100.0f,
                                       eDEFAULT_HIT, 1, &one),
              1u);
    EXPECT_NEAR(one.position.y, 0.5f, 1e-3f);

    // A ball comes to rest on the flat end of a level field, its centre one radius above it.
    PkHeightField* level = MakeRisingField(*m_Physics, 0);
    // With a scale of 5 the field spans 10, so this pose puts its middle sample under the ball at
    // x = 0, z = 0, at height 1. The ball of radius 0.5 then rests at 1.5.
    PkRigidStatic* floor = m_Physics->createRigidStatic(At(-5, 1, -5));
    floor->createShape(PkHeightFieldGeometry(level, 0, 1.0f, 5.0f, 5.0f), *m_Material,
                       eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
    m_Scene->addActor(*floor);
    // The floor's shape still holds the field, which has to outlast this release for the ball to
    // land on it.
    level->release();
    PkRigidDynamic* ball = DynamicSphere({0, 3, 0}, 0.5f);
    for (int i = 0; i < 200; ++i)
        Step();
    EXPECT_NEAR(ball->getGlobalPose().p.y, 1.5f, 0.03f);
    EXPECT_NEAR(ball->getGlobalPose().p.x, 0.0f, 0.05f);
    field->release();
    ground->release();
}

TEST_F(PhysicsKit, HeightFieldDescriptionsAndGeometriesAreChecked)
{
    PkHeightFieldSample samples[4];
    struct Case {
        uint32_t rows, columns, stride, count;
        bool data;
    };
    // Each case breaks one rule and keeps the others: a single row, a single column, a stride
    // smaller than a sample, three samples for a 2 x 2 grid, and no data.
    for (const Case& c : {Case{1, 4, 4, 4, true}, Case{2, 1, 4, 2, true}, Case{2, 2, 2, 4, true},
                          Case{2, 2, 4, 3, true}, Case{2, 2, 4, 4, false}}) {
        PkHeightFieldDesc desc;
        desc.nbRows = c.rows;
        desc.nbColumns = c.columns;
        desc.samples.stride = c.stride;
        desc.samples.count = c.count;
        desc.samples.data = c.data ? samples : nullptr;
        const size_t reported = m_Errors.codes.size();
        EXPECT_EQ(m_Physics->createHeightField(desc), nullptr) << c.rows << "x" << c.columns << " " << c.stride;
        // Exactly one report for each refusal, so the count is taken anew in every round.
        ASSERT_EQ(m_Errors.codes.size(), reported + 1);
        EXPECT_EQ(m_Errors.codes.back(), eINVALID_PARAMETER);
    }
    PkHeightField* field = MakeRisingField(*m_Physics, 1);
    // Each scale in turn gets the bad value while the other two stay at 1. NaN is in the list
    // because it compares false with everything: a test for "zero or less" would let it through.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_FALSE(PkHeightFieldGeometry(field, 0, bad, 1, 1).isValid());
        EXPECT_FALSE(PkHeightFieldGeometry(field, 0, 1, bad, 1).isValid());
        EXPECT_FALSE(PkHeightFieldGeometry(field, 0, 1, 1, bad).isValid());
    }
    EXPECT_FALSE(PkHeightFieldGeometry(nullptr, 0, 1, 1, 1).isValid());
    PkRigidStatic* actor = m_Physics->createRigidStatic(At(0, 0, 0));
    // An invalid geometry must be stopped here as well: the actor gives null and gets no shape, so
    // the field's only reference remains the test's own.
    EXPECT_EQ(actor->createShape(PkHeightFieldGeometry(field, 0, 0, 1, 1), *m_Material, eSIMULATION_SHAPE), nullptr);
    actor->release();
    field->release();
}
