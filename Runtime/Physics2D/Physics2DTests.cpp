// The 2D physics module in a running object model: the world and its fixed step, the pose write-back by depth,
// interpolation, the settings and materials with their clamps, rigid bodies and their mass rule, and the box,
// circle and edge colliders on the bodies that carry them.
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Effectors2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Internal/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Objects/Physics2DRaycastHooks.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

// The recorder lives outside an unnamed namespace: its registration function has external linkage.
namespace Physics2DTest {

// Log shared by the recorder's handlers and the test bodies. A delivered message passes through a
// registered handler to Record, which appends one line here and then calls the hook below. Lines
// stand in delivery order, and the ordering and handler tests depend on that. SetUp empties it
// once per test; a test that wants to count the messages of particular steps clears it again just
// before them.
std::vector<std::string> g_Messages;
// Called after each recorded message with the receiver's name and the message.
std::function<void(const std::string&, const std::string&)> g_OnMessage;

// The class macro, the lifecycle callbacks in SetUp and the handler registrations must all use
// this same ID, or the handlers would be filed for another class than the recorder's.
constexpr int kMessageRecorderClassID = 1292;

// Records the 2D trigger and collision messages its game object receives, as "NAME: MESSAGE OTHER".
class MessageRecorder2D : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(MessageRecorder2D, Vexil::Component)
public:
    MessageRecorder2D(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    // The recorder stores nothing of its own, so only the base fields are transferred.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    // Not called from the tests directly: SetUp hands it to the class lifecycle, which is how the
    // handlers get registered.
    static void InitializeClass();
};
VEXIL_IMPLEMENT_OBJECT_CLASS(MessageRecorder2D, kMessageRecorderClassID, false)

std::string NameOf(Object* receiver) { return static_cast<Vexil::Component*>(receiver)->GetGameObject().GetName(); }

// Gives for example "crate: CollisionEnter floor", or "?" as the last word when there is no other
// collider. The line is appended before the hook runs, so a hook already finds its own message in
// the log. The name is copied first because the hook may disable or deactivate the receiver.
void Record(Object* receiver, const std::string& message, Collider2D* other)
{
    const std::string name = NameOf(receiver);
    g_Messages.push_back(name + ": " + message + " " + (other != nullptr ? other->GetGameObject().GetName() : "?"));
    // Calling an empty std::function throws, and in most tests no hook is set.
    if (g_OnMessage)
        g_OnMessage(name, message);
}

// The handler signature has no place for the message's name, so the name is a template argument
// and each message gets its own instantiated function.
template <const char* kName>
void RecordTrigger(Object* receiver, int, MessageData& data)
{
    Record(receiver, kName, static_cast<Collider2D*>(data.GetObject()));
}

template <const char* kName>
void RecordCollision(Object* receiver, int, MessageData& data)
{
    // One record serves both receivers of a pair. The swapped flag tells which side is the other
    // one for this send: colliderB when it is set, colliderA when it is 0. Reading a fixed side
    // would make one of the two receivers report itself.
    const Collision2DRecord& record = *static_cast<const Collision2DRecord*>(data.GetPointer());
    Record(receiver, kName, record.swapped != 0 ? record.colliderB : record.colliderA);
}

// Named arrays with static storage, because a string literal cannot be a template argument.
constexpr char kTriggerEnter[] = "TriggerEnter";
constexpr char kTriggerExit[] = "TriggerExit";
constexpr char kTriggerStay[] = "TriggerStay";
constexpr char kCollisionEnter[] = "CollisionEnter";
constexpr char kCollisionExit[] = "CollisionExit";
constexpr char kCollisionStay[] = "CollisionStay";

void MessageRecorder2D::InitializeClass()
{
    const int id = kMessageRecorderClassID;
    // The fourth argument goes with the way a handler reads its data: the trigger handlers take an
    // object out of the message, the collision handlers a pointer to a Collision2DRecord. A
    // handler moved from one group to the other needs both changed.
    RegisterMessageHandler(id, kOnTriggerEnter2D, RecordTrigger<kTriggerEnter>, 53);
    RegisterMessageHandler(id, kOnTriggerExit2D, RecordTrigger<kTriggerExit>, 53);
    RegisterMessageHandler(id, kOnTriggerStay2D, RecordTrigger<kTriggerStay>, 53);
    RegisterMessageHandler(id, kOnCollisionEnter2D, RecordCollision<kCollisionEnter>, kMessageParameterCollision2D);
    RegisterMessageHandler(id, kOnCollisionExit2D, RecordCollision<kCollisionExit>, kMessageParameterCollision2D);
    RegisterMessageHandler(id, kOnCollisionStay2D, RecordCollision<kCollisionStay>, kMessageParameterCollision2D);
}

}  // namespace Physics2DTest

namespace {
using namespace Physics2DTest;

// The caller owns the result. Game objects from MakeObject are removed through m_Made, components
// go with their object, and anything else, such as a lone material or settings object, must be
// given to DeleteObject by the test.
template <class T>
T* Make()
{
    return ObjectTest::MakeObject<T>();
}

constexpr float kPi = 3.14159265f;

// Gives each test a started engine with the object, player and 2D physics modules, a time manager
// and fresh settings in their context slots. Tests build objects through the helpers and advance
// physics by calling the manager themselves, so nothing moves between two calls of Steps.
class Physics2DFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Messages.clear();
        g_OnMessage = nullptr;
        // Set ahead of Start so that the recorder's callbacks are in place when the class
        // lifecycle runs.
        SetClassLifecycleCallbacks(kMessageRecorderClassID, &MessageRecorder2D::RegisterClass,
                                   &MessageRecorder2D::InitializeClass, nullptr, nullptr);
        m_Engine.Start({Module::Objects, Module::Player, Module::Physics2D});
        // The two managers are objects themselves, so they are made after the engine has started
        // and deleted before it stops.
        m_Time = Make<TimeManager>();
        m_Time->AwakeFromLoad(4);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
        m_Settings = Make<Physics2DSettings>();
        m_Settings->Reset();
        m_Settings->AwakeFromLoad(4);
        GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, m_Settings);
        // Only a borrowed pointer to what the module published; it is not deleted in TearDown.
        m_Manager = GetPhysics2DManager();
    }
    void TearDown() override
    {
        // Newest first, so children go before the parents they were made under. Tests destroy many
        // objects themselves; their IDs then find nothing and are skipped. The cast holds because
        // MakeObject is the only place that adds IDs.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            Object* object = GetInstanceIDMap()->FindObject(*it);
            if (object != nullptr)
                DestroyObjectImmediate(static_cast<Vexil::GameObject*>(object));
        }
        m_Made.clear();
        // Each slot is emptied before its manager is deleted, so the context does not hold a
        // pointer to a deleted object while the rest shuts down.
        GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        m_Engine.Stop();
        // Hooks often capture locals of the test body by reference, so none may outlive the test.
        g_OnMessage = nullptr;
    }

    // An inactive game object with a Transform; Activate it after adding components.
    Vexil::GameObject& MakeObject(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
        gameObject->SetName(name);
        Transform* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        if (parent != nullptr)
            transform->SetParent(parent);
        // Set after the parent, so the position is a world position whatever the parent's pose: a
        // child made at (6, 0, 0) under a parent at (5, 0, 0) ends up 1 to the right of it.
        transform->SetPosition(position);
        // The ID is kept rather than the pointer, so an object that a test has destroyed can be
        // recognised later without touching it.
        m_Made.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    template <class T>
    T& Add(Vexil::GameObject& gameObject)
    {
        // Reset runs before the component is attached, so it joins the object with its default
        // values, such as the edge collider's first points or the polygon's pentagon. The object
        // owns the component from then on.
        T* component = Make<T>();
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }
    // A dynamic body with a circle of radius 0.5, active.
    Rigidbody2D& MakeBall(const char* name, const Vector3f& position, float mass = 1.0f)
    {
        // The body and its collider are both attached before activation, so they come up together.
        // There is no recorder on the ball: a test that wants its messages adds one.
        Vexil::GameObject& gameObject = MakeObject(name, position);
        Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
        Add<CircleCollider2D>(gameObject);
        gameObject.Activate();
        body.SetMass(mass);
        return body;
    }
    void Steps(int count)
    {
        // Calls the module's fixed step alone; the expected numbers in the tests take 0.02 as its
        // length. Delayed calls and fixed behaviours are not part of it, so tests that need those
        // run their managers themselves.
        for (int i = 0; i < count; ++i)
            m_Manager->FixedUpdate();
    }
    static Transform& TransformOf(Vexil::Component& component) { return *component.GetGameObject().GetTransformPtr(); }

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    Physics2DSettings* m_Settings = nullptr;
    Physics2DManager* m_Manager = nullptr;
    // Instance IDs of the game objects from MakeObject, in the order they were made.
    std::vector<SInt32> m_Made;
};

TEST_F(Physics2DFixture, TheModulePublishesItsManagerWorldAndFrameSlots)
{
    ASSERT_NE(m_Manager, nullptr);
    EXPECT_EQ(GetPhysics2DInterface(), m_Manager);
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    ASSERT_NE(GetPhysics2DGroundBody(), nullptr);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetType(), b2_staticBody);
    EXPECT_NE(GetPlayerFrameCallbacks().slots[kFrameCallbackPhysics2DFixedStep], nullptr);
    EXPECT_NE(GetPlayerFrameCallbacks().slots[kFrameCallbackPhysics2DInterpolation], nullptr);
    // The collider classes whose transform messages the write-back withholds.
    const std::vector<SInt32>& classes = m_Manager->GetColliderClasses();
    // 58 and 61 are the IDs by which the helpers look up the circle and the box collider.
    for (int id : {58, 61, 68})
        EXPECT_NE(std::find(classes.begin(), classes.end(), id), classes.end()) << id;
    EXPECT_EQ(std::find(classes.begin(), classes.end(), 53), classes.end());
}

// 30 steps of 0.02 are 0.6 seconds, a fall of about 1.8 from y = 10, well below the 9 asked for.
// Both bodies must land on the same value although one weighs twice as much.
TEST_F(Physics2DFixture, GravityMovesBodiesAlikeWhateverTheirMassAndImpulsesDivideByIt)
{
    Rigidbody2D& light = MakeBall("light", Vector3f(0, 10, 0), 1.0f);
    Rigidbody2D& heavy = MakeBall("heavy", Vector3f(5, 10, 0), 2.0f);
    EXPECT_FLOAT_EQ(heavy.GetBody()->GetMass(), 2.0f);
    Steps(30);
    EXPECT_LT(TransformOf(light).GetPosition().y, 9.0f);
    EXPECT_FLOAT_EQ(TransformOf(light).GetPosition().y, TransformOf(heavy).GetPosition().y);
    // Gravity and the speed gathered so far are taken away first, so the impulse alone decides: 2
    // divided by mass 2 gives 1. It acts at once, with no step between, and through the centre, so
    // no spin appears.
    heavy.SetGravityScale(0.0f);
    heavy.SetVelocity(Vector2f(0, 0));
    heavy.AddForce(Vector2f(2, 0), kForceMode2DImpulse);
    EXPECT_FLOAT_EQ(heavy.GetVelocity().x, 1.0f);
    EXPECT_FLOAT_EQ(heavy.GetAngularVelocity(), 0.0f);
}

// Two boxes of equal size at (-1, 0) and (1, 2) balance at (0, 1), and the set mass of 3 is spread
// over them rather than taken from their area.
TEST_F(Physics2DFixture, TheBodysMassIsItsOwnAndTriggersChangeNeitherMassNorCentre)
{
    Vexil::GameObject& gameObject = MakeObject("body", Vector3f(0, 0, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
    BoxCollider2D& left = Add<BoxCollider2D>(gameObject);
    BoxCollider2D& right = Add<BoxCollider2D>(gameObject);
    gameObject.Activate();
    left.SetOffset(Vector2f(-1, 0));
    right.SetOffset(Vector2f(1, 2));
    body.SetMass(3.0f);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    const b2Vec2 centre = body.GetBody()->GetLocalCenter();
    EXPECT_NEAR(centre.x, 0.0f, 1e-5);
    EXPECT_NEAR(centre.y, 1.0f, 1e-5);
    // Kept for comparison after the trigger is added: a circle of radius 3 at (10, -10) would
    // shift the mass, centre and inertia clearly if it weighed anything.
    const float inertia = body.GetBody()->GetInertia();
    CircleCollider2D& trigger = Add<CircleCollider2D>(gameObject);
    trigger.SetIsTrigger(true);
    trigger.SetOffset(Vector2f(10, -10));
    trigger.SetRadius(3.0f);
    // The trigger does have a fixture, so the unchanged values below come from its not weighing,
    // not from its being absent.
    ASSERT_EQ(trigger.GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    EXPECT_NEAR(body.GetBody()->GetLocalCenter().y, 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(body.GetBody()->GetInertia(), inertia);
    // A body without weighing fixtures: mass m_Mass at its origin.
    Rigidbody2D& bare = MakeBall("bare", Vector3f(0, 0, 0));
    // Turning the only collider into a trigger leaves the body with nothing that weighs.
    static_cast<CircleCollider2D*>(bare.GetGameObject().FindComponentByClassID(58))->SetIsTrigger(true);
    EXPECT_FLOAT_EQ(bare.GetBody()->GetMass(), 1.0f);
}

// The force at (3, 0) has a lever arm and the torque has none, in both modes, so each way of
// adding spin is tried. A body that cannot turn has an inverse inertia of 0, and dividing by its
// inertia would give an infinite or undefined spin; the exact comparisons with 0 would show even a
// trace of it.
TEST_F(Physics2DFixture, AFixedAngleBodyNeverTurnsAndItsImpulsesStayFinite)
{
    Rigidbody2D& body = MakeBall("fixed", Vector3f(0, 0, 0));
    body.SetFixedAngle(true);
    body.SetGravityScale(0.0f);
    for (int mode : {kForceMode2DForce, kForceMode2DImpulse}) {
        body.AddForceAtPosition(Vector2f(0, 5), Vector2f(3, 0), mode);
        body.AddTorque(10.0f, mode);
    }
    Steps(5);
    EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    EXPECT_EQ(body.GetBody()->GetAngle(), 0.0f);
    EXPECT_TRUE(std::isfinite(body.GetVelocity().y));
    EXPECT_GT(body.GetVelocity().y, 0.0f);
}

TEST_F(Physics2DFixture, RootMotionMovesKinematicBodiesAtOnceAndIsTakenOnlyOnce)
{
    Rigidbody2D& walker = MakeBall("walker", Vector3f(1, 2, 0));
    walker.SetIsKinematic(true);
    // From (1, 2) the motion of (0.5, -0.25) leads to (1.5, 1.75). No step runs before the check:
    // a kinematic body takes the motion while the message is being handled.
    RootMotionRecord record{Vector3f(0.5f, -0.25f, 3.0f), RotationZ(kPi / 2), 1.0f, false};
    MessageData data;
    data.SetPointer(kMessageParameterRootMotion, &record);
    walker.GetGameObject().SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    // The handler marks the record as taken. The same record sent again must leave x at 1.5 and
    // not move it on to 2.
    EXPECT_TRUE(record.applied);
    EXPECT_NEAR(walker.GetBody()->GetPosition().x, 1.5f, 1e-6);
    EXPECT_NEAR(walker.GetBody()->GetPosition().y, 1.75f, 1e-6);
    EXPECT_NEAR(walker.GetBody()->GetAngle(), kPi / 2, 1e-5);
    // A record already taken (by another body on the object) moves nothing.
    walker.GetGameObject().SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    EXPECT_NEAR(walker.GetBody()->GetPosition().x, 1.5f, 1e-6);

    // A dynamic body with gravity weight 1 keeps its own fall and takes the motion as velocity.
    Rigidbody2D& runner = MakeBall("runner", Vector3f(10, 2, 0));
    runner.SetVelocity(Vector2f(0, -3));
    // The motion is zero on purpose. If the whole velocity were replaced by it, the fall of -3
    // would become 0; with weight 1 the vertical speed stays and only x follows the motion.
    RootMotionRecord run{Vector3f(0, 0, 0), Quaternionf::identity(), 1.0f, false};
    MessageData runData;
    runData.SetPointer(kMessageParameterRootMotion, &run);
    runner.GetGameObject().SendMessageToComponents(kOnAnimatorMoveBuiltin, runData);
    EXPECT_TRUE(run.applied);
    EXPECT_NEAR(runner.GetVelocity().y, -3.0f, 1e-5);
    EXPECT_NEAR(runner.GetVelocity().x, 0.0f, 1e-6);
}

// A chain of 71 nested objects supplies parents at depths 0 to 70. A body under link 69 is at
// depth 70, one under link 63 at 64 and one under link 61 at 62. The buckets end at 63, so the
// first two share it while the third has bucket 62 to itself.
TEST_F(Physics2DFixture, DeepBodiesGoToTheLastBucketInFilingOrderAfterShallowerOnes)
{
    Transform* parent = nullptr;
    std::vector<Transform*> chain;
    for (int depth = 0; depth <= 70; ++depth) {
        Vexil::GameObject& link = MakeObject("link", Vector3f(0, 0, 0), parent);
        link.Activate();
        parent = link.GetTransformPtr();
        chain.push_back(parent);
    }
    // Filed in this order: depth 70, then 64; depth 62 in its own bucket.
    Vexil::GameObject& deepest = MakeObject("deepest", Vector3f(0, 0, 0), chain[69]);
    Vexil::GameObject& deep = MakeObject("deep", Vector3f(0, 0, 0), chain[63]);
    Vexil::GameObject& shallow = MakeObject("shallow", Vector3f(0, 0, 0), chain[61]);
    Rigidbody2D* bodies[3];
    int i = 0;
    for (Vexil::GameObject* gameObject : {&deepest, &deep, &shallow}) {
        bodies[i++] = &Add<Rigidbody2D>(*gameObject);
        gameObject->Activate();
    }
    EXPECT_EQ(m_Manager->FindBucketOf(*bodies[0]), 63);
    EXPECT_EQ(m_Manager->FindBucketOf(*bodies[1]), 63);
    EXPECT_EQ(m_Manager->FindBucketOf(*bodies[2]), 62);
    // Re-filing keeps one entry.
    m_Manager->AddRigidbody(*bodies[0]);
    EXPECT_EQ(m_Manager->FindBucketOf(*bodies[0]), 63);
    // A deactivated body is taken out of its bucket, and -1 is the answer for a body that is not
    // filed.
    bodies[1]->Deactivate(0);
    EXPECT_EQ(m_Manager->FindBucketOf(*bodies[1]), -1);
}

TEST_F(Physics2DFixture, ABodyThatBecameNonFiniteIsResetToTheOrigin)
{
    Rigidbody2D& body = MakeBall("lost", Vector3f(4, 5, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Written straight into the library's body, so none of the component's own setters can filter
    // the value out first.
    body.GetBody()->SetTransform(b2Vec2(nan, 1.0f), 0.0f);
    body.GetBody()->SetLinearVelocity(b2Vec2(3.0f, 3.0f));
    m_Manager->FixedUpdate();
    // The whole pose is reset, not only the broken coordinate: y was a finite 1 and must be 0 as
    // well. The speed is checked along x, where gravity adds nothing.
    const Vector3f p = TransformOf(body).GetPosition();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    EXPECT_EQ(body.GetBody()->GetAngle(), 0.0f);
}

TEST_F(Physics2DFixture, TheWriteBackKeepsATiltAboutXAndReplacesTheTwistAboutZ)
{
    Vexil::GameObject& gameObject = MakeObject("tilted", Vector3f(0, 0, 3));
    // A quaternion holds the sine and cosine of half the angle, hence 0.3 for a turn of 0.6.
    const Quaternionf tilt(std::sin(0.3f), 0.0f, 0.0f, std::cos(0.3f));  // 0.6 rad about X
    gameObject.GetTransformPtr()->SetRotation(tilt);
    Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
    gameObject.Activate();
    body.SetGravityScale(0.0f);
    // Only the library's pose changes here; the step that follows has to carry it into the
    // transform, which still has its z of 3 and the tilt.
    body.GetBody()->SetTransform(b2Vec2(1, 2), 0.5f);
    m_Manager->FixedUpdate();
    const Transform& transform = TransformOf(body);
    EXPECT_NEAR(transform.GetPosition().z, 3.0f, 1e-6);
    EXPECT_NEAR(TwistAngleZ(transform.GetRotation()), 0.5f, 1e-4);
    // The rotation is Rz(0.5) after the tilt: the tilt itself is unchanged.
    const Quaternionf expected = RotationZ(0.5f) * tilt;
    const Quaternionf q = transform.GetRotation();
    // q and -q are the same rotation, so the size of the dot product is compared: 1 means equal,
    // whichever sign the write-back came up with.
    EXPECT_NEAR(std::fabs(Dot(q, expected)), 1.0f, 1e-5);
}

TEST_F(Physics2DFixture, SleepingBodiesAreNotWrittenAndGravityScaleZeroDoesNotWakeThem)
{
    Rigidbody2D& body = MakeBall("sleeper", Vector3f(1, 1, 0));
    body.Sleep();
    // Moving the library's body does not wake it. The transform therefore still says x = 1 after
    // the step, which shows that the write-back passes sleepers by.
    body.GetBody()->SetTransform(b2Vec2(7, 7), 0.0f);
    EXPECT_TRUE(body.IsSleeping());
    m_Manager->FixedUpdate();
    EXPECT_EQ(TransformOf(body).GetPosition().x, 1.0f);
    // A scale of 0 gives a sleeper no reason to move, so it sleeps on; any pull, as with 0.5, has
    // to wake it or it would hang in the air.
    body.SetGravityScale(0.0f);
    EXPECT_TRUE(body.IsSleeping());
    body.SetGravityScale(0.5f);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(Physics2DFixture, AnEmptiedWorldIsMadeAgainWithTheCurrentGravityAndAFullOneIsKept)
{
    // Only the field changes; nothing hands it to the world yet. The kept world therefore still
    // has -9.81, and -20 shows up only when a new world is made from the settings.
    m_Settings->m_Gravity = Vector2f(0, -20);
    Rigidbody2D& body = MakeBall("keeper", Vector3f(0, 0, 0));
    ResetPhysics2DWorldIfEmpty();
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -9.81f);
    DestroyObjectImmediate(&body.GetGameObject());
    ResetPhysics2DWorldIfEmpty();
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -20.0f);
    // The one body left is the ground body, which a new world gets at once; an empty world is thus
    // one with nothing besides it.
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
}

TEST_F(Physics2DFixture, InterpolationFractionsUseDoubleTimesAndAZeroStepGivesOne)
{
    const struct {
        // 0.01 of 0.02 is halfway. A step of 0 or less cannot be divided by and gives 1, the
        // current pose. 0.05 of 0.02 would be 2.5 and is held at 1, so a late frame does not run
        // ahead of the last step.
        double elapsed, delta;
        float fraction;
    } cases[] = {{0.01, 0.02, 0.5f}, {0.0, 0.0, 1.0f}, {5.0, 0.0, 1.0f}, {0.0, -1.0, 1.0f}, {0.05, 0.02, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Physics2DManager::InterpolationFraction(c.elapsed, c.delta), c.fraction)
            << c.elapsed << " / " << c.delta;
    // A long run: the elapsed time between two large times keeps its precision.
    const double now = 100000.01, fixed = 100000.0;
    EXPECT_NEAR(Physics2DManager::InterpolationFraction(now - fixed, 0.02), 0.5f, 1e-4);
}

TEST_F(Physics2DFixture, InterpolatedBodiesBlendBetweenTheirLastTwoStepsAndATeleportStopsIt)
{
    Rigidbody2D& body = MakeBall("smooth", Vector3f(0, 0, 0));
    body.SetGravityScale(0.0f);
    body.SetInterpolation(1);
    // 50 units a second are 1 unit in a step of 0.02, the distance expected between the two
    // recorded poses.
    body.SetVelocity(Vector2f(50, 0));
    Steps(2);  // the first files it in the interpolation list, the second records a previous pose
    ASSERT_TRUE(m_Manager->IsInterpolating(body));
    ASSERT_TRUE(body.m_HasPreviousPose);
    const float previous = body.m_PreviousPose.position.x, current = body.m_CurrentPose.position.x;
    EXPECT_NEAR(current - previous, 1.0f, 1e-4);
    m_Manager->Interpolate();
    // No time went by since the fixed step in this test's clock: the pose of t = 0 is the previous one... or
    // the current one when the step of the clock is 0; either way a pose of the two.
    const float x = TransformOf(body).GetPosition().x;
    EXPECT_GE(x, previous - 1e-4f);
    EXPECT_LE(x, current + 1e-4f);
    // Setting the transform from outside drops the previous pose. Otherwise the next interpolation
    // would draw the body somewhere between its old place and 20.
    TransformOf(body).SetPosition(Vector3f(20, 0, 0));
    EXPECT_FALSE(body.m_HasPreviousPose);
    EXPECT_FLOAT_EQ(body.GetBody()->GetPosition().x, 20.0f);
}

TEST_F(Physics2DFixture, FastBodiesAreSubSteppedPastTheLibrarysTranslationCap)
{
    Rigidbody2D& body = MakeBall("fast", Vector3f(0, 0, 0));
    body.SetGravityScale(0.0f);
    // Without damping the distance is exactly speed times time, so a step cut short by the
    // library's cap would show.
    body.GetBody()->SetLinearDamping(0.0f);
    body.SetVelocity(Vector2f(200, 0));  // 4 units in a step of 0.02
    // The library moves a body at most 2 units in one of its steps, so 4 units take two sub-steps.
    EXPECT_EQ(m_Manager->ComputeSubStepCount(0.02f), 2);
    m_Manager->FixedUpdate();
    EXPECT_NEAR(TransformOf(body).GetPosition().x, 4.0f, 1e-3);
    // The settings' own cap still holds.
    m_Settings->m_MaxTranslationSpeed = 2.0f;
    EXPECT_EQ(m_Manager->ComputeSubStepCount(0.02f), 1);
    body.SetVelocity(Vector2f(100000, 0));
    m_Settings->m_MaxTranslationSpeed = 100.0f;
    EXPECT_EQ(m_Manager->ComputeSubStepCount(0.02f), 16);
}

// Values are written to the fields directly, as loaded data could do, and CheckConsistency brings
// each to its nearest bound: iterations to 1, the penetration limit to 1, the time to sleep to
// 0.0001, friction to 0 and bounciness to 100000.
TEST_F(Physics2DFixture, SettingsAndMaterialsAreClampedAndShortLayerMatricesPadded)
{
    m_Settings->m_VelocityIterations = -5;
    m_Settings->m_PositionIterations = 0;
    m_Settings->m_MinPenetrationForPenalty = 5.0f;
    m_Settings->m_TimeToSleep = -1.0f;
    m_Settings->CheckConsistency();
    EXPECT_EQ(m_Settings->m_VelocityIterations, 1);
    EXPECT_EQ(m_Settings->m_PositionIterations, 1);
    EXPECT_EQ(m_Settings->m_MinPenetrationForPenalty, 1.0f);
    EXPECT_EQ(m_Settings->m_TimeToSleep, 0.0001f);
    PhysicsMaterial2D* material = Make<PhysicsMaterial2D>();
    material->friction = -1.0f;
    material->bounciness = 1e9f;
    material->CheckConsistency();
    EXPECT_EQ(material->friction, 0.0f);
    EXPECT_EQ(material->bounciness, 100000.0f);
    DeleteObject(material);

    // Only three rows are stored. Reading must fill up to 32, keep row 2 as written and give the
    // new rows all bits set, so that layers unknown to the stored data collide with everything.
    m_Settings->m_LayerCollisionMatrix.assign(3, 0x0Fu);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*m_Settings);
    Physics2DSettings* loaded = Make<Physics2DSettings>();
    ObjectTest::ReadObject(*loaded, bytes, false);
    ASSERT_EQ(loaded->m_LayerCollisionMatrix.size(), 32u);
    EXPECT_EQ(loaded->m_LayerCollisionMatrix[2], 0x0Fu);
    EXPECT_EQ(loaded->m_LayerCollisionMatrix[31], 0xFFFFFFFFu);
    EXPECT_FALSE(loaded->GetIgnoreLayerCollision(31, 5));
    DeleteObject(loaded);
}

TEST_F(Physics2DFixture, OneMatrixRowDecidesAndLayersOutOfRangeCollideWithAnError)
{
    // Clears bit 7 in row 3 only. A query for (3, 7) reads that bit, while (7, 3) reads bit 3 of
    // row 7, which is still set. The two orders can differ, so the order of the arguments matters.
    m_Settings->m_LayerCollisionMatrix[3] &= ~(1u << 7);
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(3, 7));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(7, 3));
    // Started before the failing call so the error ends up in the capture, and Stop returns the
    // text gathered.
    LogCapture capture;
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(32, 0));
    EXPECT_NE(capture.Stop().find("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"),
              std::string::npos);
}

TEST_F(Physics2DFixture, GravityFromLoadedSettingsWakesSleepersOnlyWhenNotZero)
{
    Rigidbody2D& body = MakeBall("sleeper", Vector3f(0, 0, 0));
    body.Sleep();
    m_Settings->m_Gravity = Vector2f(0, 0);
    // Waking the settings is what carries their gravity into the existing world; changing the
    // field alone does not. Zero gravity gives resting bodies nothing to do, so they sleep on.
    m_Settings->AwakeFromLoad(0);
    EXPECT_TRUE(body.IsSleeping());
    m_Settings->m_Gravity = Vector2f(0, -20);
    m_Settings->AwakeFromLoad(0);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -20.0f);
}

// Mass and gravity scale are moved to the nearest bound, while an unknown interpolation or
// sleeping mode falls back to a fixed one, 0 and 1. The object is not activated here, so the
// setters also have to work that early.
TEST_F(Physics2DFixture, RigidbodyValuesOutOfRangeAreClampedOrReset)
{
    Vexil::GameObject& gameObject = MakeObject("body", Vector3f(0, 0, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
    body.SetMass(0.0f);
    EXPECT_EQ(body.GetMass(), 0.0001f);
    body.SetInterpolation(7);
    EXPECT_EQ(body.GetInterpolation(), 0);
    body.SetSleepingMode(9);
    EXPECT_EQ(body.GetSleepingMode(), 1);
    body.SetGravityScale(-5e7f);
    EXPECT_EQ(body.GetGravityScale(), -1000000.0f);
}

TEST_F(Physics2DFixture, KinematicBodiesFollowTheirTransformAndSwitchingToKinematicStops)
{
    // A speed left over from the dynamic time would carry the kinematic body along on its own, so
    // the switch has to drop it.
    Rigidbody2D& body = MakeBall("mover", Vector3f(0, 0, 0));
    body.SetVelocity(Vector2f(3, 4));
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    EXPECT_EQ(body.GetVelocity().y, 0.0f);
    // The move goes straight into the library's body. The step afterwards must not write the
    // earlier pose back over it.
    TransformOf(body).SetPosition(Vector3f(2, 3, 0));
    EXPECT_FLOAT_EQ(body.GetBody()->GetPosition().x, 2.0f);
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(TransformOf(body).GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(TransformOf(body).GetPosition().y, 3.0f);
}

TEST_F(Physics2DFixture, BoxSizeIsStoredAtLeastTinyAndSmallChangesDoNotRebuild)
{
    Vexil::GameObject& gameObject = MakeObject("box", Vector3f(0, 0, 0));
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    gameObject.Activate();
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    // Changes of a millionth are taken as no change, so the same fixture has to remain; a rebuild
    // would cost the contacts their fixtures for nothing.
    b2Fixture* before = box.GetFixtures()[0];
    box.SetSize(Vector2f(1.000001f, 1.0f));
    box.SetOffset(Vector2f(0.000001f, 0.0f));
    EXPECT_EQ(box.GetFixtures()[0], before);
    // A negative size is not mirrored but raised to the smallest stored one, 0.0001. The other
    // axis is kept as given.
    box.SetSize(Vector2f(-3, 2));
    EXPECT_EQ(box.GetSize().x, 0.0001f);
    EXPECT_EQ(box.GetSize().y, 2.0f);
    // Too thin for the library: no fixture and a rejected shape.
    EXPECT_TRUE(box.GetFixtures().empty());
    // The shape state is 1 when the collider could build nothing from its data and goes back to 0
    // with the next usable shape.
    EXPECT_EQ(box.GetShapeState(), 1);
    box.SetSize(Vector2f(2, 2));
    EXPECT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetShapeState(), 0);
}

// The world corners of a collider's one polygon fixture.
std::vector<b2Vec2> WorldCorners(const Collider2D& collider)
{
    // Expects a collider with at least one fixture whose shape is a polygon; neither is checked
    // here, so callers assert the fixture count first.
    std::vector<b2Vec2> corners;
    const b2Fixture* fixture = collider.GetFixtures()[0];
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // A polygon's vertices are kept in the frame of its body, and the body's transform takes them
    // into the world.
    for (int i = 0; i < polygon->m_count; ++i)
        corners.push_back(b2Mul(fixture->GetBody()->GetTransform(), polygon->m_vertices[i]));
    return corners;
}

float SpanAlong(const std::vector<b2Vec2>& points, bool alongY)
{
    // The start values lie far outside the coordinates used here, so the first point replaces
    // both. With no points the result would be -2e9.
    float low = 1e9f, high = -1e9f;
    for (const b2Vec2& p : points) {
        low = std::min(low, alongY ? p.y : p.x);
        high = std::max(high, alongY ? p.y : p.x);
    }
    return high - low;
}

// The box is 1.5 by 0.5, twice as long by the scale: 3 by 0.5, and the quarter turn stands it
// along y. Without a body the turn has to be in the vertices, as the ground body is not turned.
// With a body the library's body carries the turn, and vertices that held it too would be turned
// twice.
TEST_F(Physics2DFixture, ABoxTakesScaleAndRotationThroughItsMatrixAndABodyTakesTheTwistOut)
{
    for (bool withBody : {false, true}) {
        Vexil::GameObject& gameObject = MakeObject("box", Vector3f(0, 0, 0));
        gameObject.GetTransformPtr()->SetLocalScale(Vector3f(2, 1, 1));
        gameObject.GetTransformPtr()->SetRotation(RotationZ(kPi / 2));
        if (withBody)
            Add<Rigidbody2D>(gameObject);
        BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
        gameObject.Activate();
        box.SetSize(Vector2f(1.5f, 0.5f));
        ASSERT_EQ(box.GetFixtures().size(), 1u);
        EXPECT_EQ(box.GetBody() == GetPhysics2DGroundBody(), !withBody);
        // In the world the box spans 2 x 1.5 along y either way; in the body's frame along its x.
        EXPECT_NEAR(SpanAlong(WorldCorners(box), true), 3.0f, 1e-4) << withBody;
        const auto* polygon = static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
        std::vector<b2Vec2> local(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
        EXPECT_NEAR(SpanAlong(local, !withBody), 3.0f, 1e-4) << withBody;
        // Both rounds build at the origin, so the first box goes before the second is made;
        // TearDown then skips its ID.
        DestroyObjectImmediate(&gameObject);
    }
}

TEST_F(Physics2DFixture, ACircleIsSizedByTheLargerAxisOfItsLossyScale)
{
    Vexil::GameObject& gameObject = MakeObject("circle", Vector3f(0, 0, 0));
    gameObject.GetTransformPtr()->SetLocalScale(Vector3f(-3, 2, 1));
    CircleCollider2D& circle = Add<CircleCollider2D>(gameObject);
    gameObject.Activate();
    ASSERT_EQ(circle.GetFixtures().size(), 1u);
    // The sign of the scale does not count and the axes are not averaged: the larger of 3 and 2
    // times the default radius 0.5 gives 1.5.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetShape()->m_radius, 1.5f);
}

TEST_F(Physics2DFixture, EdgePointsAreWeldedAndTooFewOrRefusedPointsBuildNothing)
{
    Vexil::GameObject& gameObject = MakeObject("edge", Vector3f(0, 0, 0));
    EdgeCollider2D& edge = Add<EdgeCollider2D>(gameObject);
    gameObject.Activate();
    EXPECT_EQ(edge.GetFixtures().size(), 1u);  // the reset points
    // The first two points are 0.001 apart and become one, so three points leave a single segment
    // ending at x = 1.
    const Vector2f three[] = {{0, 0}, {0.001f, 0}, {1, 0}};
    ASSERT_TRUE(edge.SetPoints(three, 3));
    ASSERT_EQ(edge.GetFixtures().size(), 1u);
    const auto* shape = static_cast<const b2EdgeShape*>(edge.GetFixtures()[0]->GetShape());
    EXPECT_EQ(shape->m_vertex2.x, 1.0f);
    // A one-sided edge would let bodies through from its back; the collider stops them from both
    // sides.
    EXPECT_FALSE(shape->m_oneSided);
    const Vector2f close[] = {{0, 0}, {0.001f, 0}};
    // The points are accepted and stored, hence true, although after welding only one is left and
    // no segment can be built. The return value says that the points were taken, not that a shape
    // exists.
    ASSERT_TRUE(edge.SetPoints(close, 2));
    EXPECT_TRUE(edge.GetFixtures().empty());
    EXPECT_EQ(edge.GetShapeState(), 1);
    const Vector2f path[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
    ASSERT_TRUE(edge.SetPoints(path, 4));
    EXPECT_EQ(edge.GetFixtures().size(), 3u);
    // A single point is refused outright. The four stored points and their three segments stay as
    // they were.
    EXPECT_FALSE(edge.SetPoints(path, 1));
    EXPECT_EQ(edge.GetPoints().size(), 4u);
    EXPECT_EQ(edge.GetFixtures().size(), 3u);
}

TEST_F(Physics2DFixture, AChildColliderRidesItsParentsBodyAndFallsBackToTheGroundWhenItGoes)
{
    Vexil::GameObject& parent = MakeObject("parent", Vector3f(5, 0, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    parent.Activate();
    Vexil::GameObject& child = MakeObject("child", Vector3f(6, 0, 0), parent.GetTransformPtr());
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    child.Activate();
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    EXPECT_EQ(box.GetBody(), body.GetBody());
    // Relative to the parent's pose: centred 1 to the right of the body origin.
    const auto* polygon = static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    EXPECT_NEAR(polygon->m_centroid.x, 1.0f, 1e-5);
    std::vector<Collider2D*> attached;
    // The body's own object has no collider; the one counted sits on the child and is found
    // through the body.
    EXPECT_EQ(body.GetAttachedColliders(attached), 1);
    // Moving the body's transform keeps the matrix: no rebuild.
    b2Fixture* before = box.GetFixtures()[0];
    // Body and child move together, so the child's place relative to the body does not change and
    // its fixture can be kept.
    parent.GetTransformPtr()->SetPosition(Vector3f(9, 1, 0));
    EXPECT_EQ(box.GetFixtures()[0], before);
    // Only the rigid body goes: the collider stays, on the ground body, in world coordinates.
    DestroyObjectImmediate(&body);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(box.GetBody(), GetPhysics2DGroundBody());
    EXPECT_TRUE(box.OverlapPoint(Vector2f(10, 1)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(6, 0)));
    box.SetEnabled(false);
    EXPECT_FALSE(box.OverlapPoint(Vector2f(10, 1)));
}

TEST_F(Physics2DFixture, PolygonsAreAcceptedOnlyAsTheLibraryWouldTakeThem)
{
    // Either winding is accepted. Points about 0.014 apart count as one, so the third case has
    // only two left. Nine corners exceed the library's limit of 8. In the concave case (1, 0.5)
    // lies inside the hull of the others and is dropped, which leaves a usable shape.
    const struct {
        const char* name;
        std::vector<Vector2f> points;
        bool valid;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"welded to two", {{0, 0}, {1, 0}, {1.01f, 0.01f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"tiny", {{0, 0}, {0.04f, 0}, {0, 0.04f}}, false},
        {"nine points", {{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.3f}, {4, 1}, {3, 2}, {2, 2.5f}, {1, 2.6f}, {0, 2}}, false},
        {"concave kept as its hull", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, true},
        {"infinite", {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 1}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Collider2D::IsValidPolygon(c.points.data(), int(c.points.size())), c.valid) << c.name;
}

// ---- Contacts and their messages ----

class Collision2DFixture : public Physics2DFixture {
protected:
    // A static edge floor along y = 0 from x = -20 to 20, in the given number of segments.
    EdgeCollider2D& MakeFloor(int segments = 1)
    {
        Vexil::GameObject& gameObject = MakeObject("floor", Vector3f(0, 0, 0));
        EdgeCollider2D& edge = Add<EdgeCollider2D>(gameObject);
        Add<MessageRecorder2D>(gameObject);
        gameObject.Activate();
        std::vector<Vector2f> points;
        // One point more than segments: 4 segments give x = -20, -10, 0, 10 and 20. The number
        // must be at least 1, as it is divided by.
        for (int i = 0; i <= segments; ++i)
            points.push_back(Vector2f(-20.0f + 40.0f * float(i) / float(segments), 0.0f));
        edge.SetPoints(points.data(), int(points.size()));
        return edge;
    }
    // A dynamic box of the given size with a recorder.
    Rigidbody2D& MakeCrate(const char* name, const Vector3f& position, const Vector2f& size = Vector2f(1, 1))
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
        // The size is set before activation, so the first fixture already has it.
        Add<BoxCollider2D>(gameObject).SetSize(size);
        Add<MessageRecorder2D>(gameObject);
        gameObject.Activate();
        return body;
    }
    BoxCollider2D& MakeStaticBox(const char* name, const Vector3f& position, const Vector2f& size, bool trigger)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        // There is no Rigidbody2D, so the box is carried by the static ground body.
        BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        Add<MessageRecorder2D>(gameObject);
        gameObject.Activate();
        return box;
    }
    static BoxCollider2D* BoxOf(Rigidbody2D& body)
    {
        // 61 is the box collider's class ID. Meant for bodies that have a box, as those from
        // MakeCrate do, since callers use the result unchecked.
        return static_cast<BoxCollider2D*>(body.GetGameObject().FindComponentByClassID(61));
    }
    int Count(const std::string& message) const
    {
        // Matches whole lines, so receiver, message and other collider must all agree. "floor:
        // CollisionEnter crate" does not count for the crate's side.
        return int(std::count(g_Messages.begin(), g_Messages.end(), message));
    }
    // Steps until the crate rests (or the limit), then forgets what was recorded.
    void Settle(int steps = 200)
    {
        // The pairs begun in these steps stay known to the listener, only their messages are
        // dropped. Whatever is recorded next therefore belongs to what the test does next, and an
        // enter there means a new touch.
        Steps(steps);
        g_Messages.clear();
    }
};

TEST_F(Collision2DFixture, AMultiFixtureColliderGetsOneEnterAndOneExitForAllItsFixtures)
{
    EdgeCollider2D& floor = MakeFloor(4);  // segments of 10: the crate lands across the joint at x = 0
    // The crate is 4 wide over a joint, so it touches two floor segments. The underside is 0.1
    // above the floor, so the touch begins during the 20 steps and not at once.
    Rigidbody2D& crate = MakeCrate("crate", Vector3f(0, 0.6f, 0), Vector2f(4, 1));
    Steps(20);
    EXPECT_EQ(Count("crate: CollisionEnter floor"), 1);
    EXPECT_EQ(Count("floor: CollisionEnter crate"), 1);
    const Collision2DRecord* record = GetCollisionListener2D().FindRecord(*BoxOf(crate), floor);
    ASSERT_NE(record, nullptr);
    // Both fixture contacts are counted in one record for the two colliders. Only the first
    // contact to begin and the last to end may send, or each receiver would get two enters and two
    // exits.
    EXPECT_EQ(record->fixtureContacts, 2);
    EXPECT_EQ(record->state, kCollision2DStaying);
    g_Messages.clear();
    // Lifted far enough that two steps of falling cannot bring it back, so both contacts end and
    // the record is removed after its exit.
    TransformOf(crate).SetPosition(Vector3f(0, 10, 0));
    Steps(2);
    EXPECT_EQ(Count("crate: CollisionExit floor"), 1);
    EXPECT_EQ(Count("floor: CollisionExit crate"), 1);
    EXPECT_EQ(Count("crate: CollisionEnter floor"), 0);
    EXPECT_EQ(GetCollisionListener2D().FindRecord(*BoxOf(crate), floor), nullptr);
}

TEST_F(Collision2DFixture, ATouchThatEndsWithinOneStepSendsNothingAndASlowerOneEntersAndExits)
{
    MakeStaticBox("gate", Vector3f(2, 0, 0), Vector2f(0.6f, 4), true);
    // The gate spans x = 1.7 to 2.3, so a ball of radius 0.5 touches it while its centre is
    // between 1.2 and 2.8. At 300 the sub-steps end at 2, 4 and 6: the touch begins and ends
    // inside one step. At 20 the ball moves 0.4 a step and stays inside for several steps, enough
    // for stays.
    for (float speed : {300.0f, 20.0f}) {
        g_Messages.clear();
        Rigidbody2D& ball = MakeBall("ball", Vector3f(0, 0, 0));
        Add<MessageRecorder2D>(ball.GetGameObject());
        ball.SetGravityScale(0.0f);
        ball.SetVelocity(Vector2f(speed, 0));
        // 300: three sub-steps of 2 units; the ball overlaps the gate only between the first and the second.
        Steps(speed > 100.0f ? 1 : 30);
        if (speed > 100.0f) {
            EXPECT_EQ(m_Manager->ComputeSubStepCount(0.02f), 3);
            // The streamed front() is evaluated only when the expectation fails, which is when the
            // log is not empty.
            EXPECT_TRUE(g_Messages.empty()) << g_Messages.front();
        } else {
            EXPECT_EQ(Count("gate: TriggerEnter ball"), 1);
            EXPECT_EQ(Count("ball: TriggerEnter gate"), 1);
            EXPECT_EQ(Count("gate: TriggerExit ball"), 1);
            EXPECT_GE(Count("gate: TriggerStay ball"), 1);
        }
        DestroyObjectImmediate(&ball.GetGameObject());
    }
}

// The body sits on the parent and the collider on the child, so a touch of the floor is told to
// both objects. The floor hears of it once and is given the collider's object, the child, as the
// other.
TEST_F(Collision2DFixture, AChildColliderAndItsBodysObjectBothReceiveAndAnOwnColliderOnce)
{
    MakeFloor();
    Vexil::GameObject& parent = MakeObject("parent", Vector3f(0, 0.6f, 0));
    Add<Rigidbody2D>(parent);
    Add<MessageRecorder2D>(parent);
    parent.Activate();
    Vexil::GameObject& child = MakeObject("child", Vector3f(0, 0.6f, 0), parent.GetTransformPtr());
    Add<BoxCollider2D>(child);
    Add<MessageRecorder2D>(child);
    child.Activate();
    Steps(10);
    EXPECT_EQ(Count("parent: CollisionEnter floor"), 1);
    EXPECT_EQ(Count("child: CollisionEnter floor"), 1);
    EXPECT_EQ(Count("floor: CollisionEnter child"), 1);
    g_Messages.clear();
    MakeCrate("crate", Vector3f(5, 0.6f, 0));
    Steps(10);
    // Here the collider and the body are on the same object, which would get the message twice if
    // both were served without looking.
    EXPECT_EQ(Count("crate: CollisionEnter floor"), 1);
}

TEST_F(Collision2DFixture, RestingSleepersGetNoStayButASleeperOnStaticGroundDoes)
{
    MakeFloor();
    MakeCrate("bottom", Vector3f(0, 0.5f, 0));
    Rigidbody2D& top = MakeCrate("top", Vector3f(0, 1.5f, 0));
    Steps(150);
    // The checks below mean something only once the stack has fallen asleep; an awake pair would
    // get its stay.
    ASSERT_TRUE(top.IsSleeping());
    g_Messages.clear();
    Steps(1);
    // Two sleeping dynamic bodies are left out of the stays. The pair of the sleeping crate and
    // the static floor is not, so in the same step both sides of it get theirs.
    EXPECT_EQ(Count("top: CollisionStay bottom"), 0);
    EXPECT_EQ(Count("bottom: CollisionStay top"), 0);
    EXPECT_EQ(Count("bottom: CollisionStay floor"), 1);
    EXPECT_EQ(Count("floor: CollisionStay bottom"), 1);
}

// A step's pair messages go out in the order of the pairs' collider instance IDs, the lower then the higher, wherever
// the pairs sit in the listener's table: for a few pairs and for many, and again after pairs went (a crate
// destroyed) and began (a crate dropped) between two deliveries. The floor's collider is made between the crates',
// so that it is the lower ID of some pairs and the higher of others.
TEST_F(Collision2DFixture, PairMessagesGoOutInTheOrderOfTheirCollidersInstanceIDs)
{
    // With 24 stacks 1.5 apart, x runs from -18 to 16.5, which still fits on the floor and leaves
    // 18.5 free for the late crate. Crates 1 wide leave gaps of 0.5, so neighbouring stacks add no
    // pairs.
    for (int stacks : {2, 24}) {
        SCOPED_TRACE(testing::Message() << stacks << " stacks of two crates");
        std::map<std::string, SInt32> colliders;  // by name
        std::vector<Vexil::GameObject*> made;
        const auto crate = [&](const std::string& name, const Vector3f& position) {
            Rigidbody2D& body = MakeCrate(name.c_str(), position);
            // Keeps the crates awake. Sleeping crates resting on each other would send no stays,
            // and the number of pairs would no longer come out.
            body.SetSleepingMode(0);
            colliders[name] = BoxOf(body)->GetInstanceID();
            made.push_back(&body.GetGameObject());
        };
        const auto stack = [&](int i) {
            crate("crate" + std::to_string(i) + " bottom", Vector3f(-18.0f + 1.5f * float(i), 0.5f, 0));
            crate("crate" + std::to_string(i) + " top", Vector3f(-18.0f + 1.5f * float(i), 1.5f, 0));
        };
        for (int i = 0; i < stacks / 2; ++i)
            stack(i);
        EdgeCollider2D& floor = MakeFloor();
        colliders["floor"] = floor.GetInstanceID();
        made.push_back(&floor.GetGameObject());
        for (int i = stacks / 2; i < stacks; ++i)
            stack(i);
        // One step's messages, "NAME: MESSAGE OTHER", the two of a pair one after the other: their pairs, each
        // checked to come after the one before.
        const auto expectOrderedPairs = [&](size_t pairCount) {
            g_Messages.clear();
            Steps(1);
            std::vector<std::pair<SInt32, SInt32>> pairs;
            for (const std::string& message : g_Messages) {
                // Names contain spaces, so the line is cut at the colon and then at the first
                // space after the message: "crate0 top: CollisionStay crate0 bottom" gives "crate0
                // top" and "crate0 bottom". A name that was not registered makes at() throw.
                const SInt32 a = colliders.at(message.substr(0, message.find(':')));
                const SInt32 b = colliders.at(message.substr(message.find(' ', message.find(':') + 2) + 1));
                const std::pair<SInt32, SInt32> pair(std::min(a, b), std::max(a, b));
                // Merges only neighbouring lines. If another pair came between a pair's two
                // messages, it would be listed twice, and the count below would be too high.
                if (pairs.empty() || pairs.back() != pair)
                    pairs.push_back(pair);
            }
            EXPECT_EQ(g_Messages.size(), 2 * pairCount);
            EXPECT_EQ(pairs.size(), pairCount);
            // Looks for a neighbour that is not larger than the one before it. Finding none means
            // the pairs rise strictly, which also rules out repeats.
            EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end(), std::greater_equal<>()), pairs.end());
        };
        Settle(30);
        // Each stack gives two pairs, bottom on floor and top on bottom: 2 stacks make 4 pairs and
        // 8 messages, 24 stacks 48 pairs and 96 messages.
        expectOrderedPairs(size_t(2 * stacks));  // each crate on what is under it
        // Takes away one pair, and the late crate on the floor adds one, so the number stays the
        // same while the set of pairs has changed. The pointer leaves the list at once, as the
        // loop at the end destroys what is still in it.
        DestroyObjectImmediate(made[1]);         // the first stack's top crate
        made.erase(made.begin() + 1);
        crate("late", Vector3f(18.5f, 0.5f, 0));
        // The change of pairs is delivered in this step; the ordered step after it then covers the
        // new set.
        Steps(1);
        expectOrderedPairs(size_t(2 * stacks));
        for (Vexil::GameObject* gameObject : made)
            DestroyObjectImmediate(gameObject);
        g_Messages.clear();
    }
}

TEST_F(Collision2DFixture, RebuildingWhileTouchingSendsNothingAndDisablingEndsPairsSilently)
{
    MakeFloor();
    Rigidbody2D& crate = MakeCrate("crate", Vector3f(0, 0.5f, 0));
    Settle(20);
    // A new offset replaces the fixture while the crate rests on the floor. Pairs are kept by
    // collider and not by fixture, so the touch goes on and only stays are sent.
    BoxOf(crate)->SetOffset(Vector2f(0.2f, 0.0f));
    Steps(2);
    EXPECT_EQ(Count("crate: CollisionExit floor"), 0);
    EXPECT_EQ(Count("crate: CollisionEnter floor"), 0);
    EXPECT_GE(Count("crate: CollisionStay floor"), 1);
    // Rebuilt away from the floor: an exit.
    g_Messages.clear();
    // The box now sits 5 above its body, clear of the floor, so this time the rebuild really ends
    // the touch.
    BoxOf(crate)->SetOffset(Vector2f(0.0f, 5.0f));
    Steps(1);
    EXPECT_EQ(Count("crate: CollisionExit floor"), 1);
    // Touching again, then disabled: no exit.
    BoxOf(crate)->SetOffset(Vector2f(0.0f, 0.0f));
    TransformOf(crate).SetPosition(Vector3f(0, 0.5f, 0));
    Settle(10);
    // Disabling is not a parting of two colliders: the pair is dropped without an exit, and its
    // record goes too.
    BoxOf(crate)->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(g_Messages.empty()) << g_Messages.front();
    EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
}

TEST_F(Collision2DFixture, WithChangeStopsCallbacksAPairChangedDuringDeliveryGetsNoMoreSends)
{
    for (bool stops : {false, true}) {
        m_Settings->m_ChangeStopsCallbacks = stops;
        g_Messages.clear();
        BoxCollider2D& zone = MakeStaticBox("zone", Vector3f(0, 0, 0), Vector2f(4, 4), true);
        Rigidbody2D& ball = MakeBall("ball", Vector3f(0, 0, 0));
        Add<MessageRecorder2D>(ball.GetGameObject());
        ball.SetGravityScale(0.0f);
        // 58 is the circle collider's class ID; MakeBall adds one to each ball.
        CircleCollider2D* circle = static_cast<CircleCollider2D*>(ball.GetGameObject().FindComponentByClassID(58));
        // Whoever receives first disables the ball's collider.
        g_OnMessage = [circle](const std::string&, const std::string& message) {
            if (message == kTriggerEnter)
                circle->SetEnabled(false);
        };
        Steps(2);
        g_OnMessage = nullptr;
        const int enters = Count("zone: TriggerEnter ball") + Count("ball: TriggerEnter zone");
        // Which of the two receives first is left open, so both enters are added up: 2 when
        // changes do not stop callbacks, 1 when the first receiver's change cuts off the second
        // send.
        EXPECT_EQ(enters, stops ? 1 : 2) << stops;
        DestroyObjectImmediate(&ball.GetGameObject());
        DestroyObjectImmediate(&zone.GetGameObject());
    }
}

// Three crates resting on a floor, the three pairs delivered one after the other; at the step's first message a
// handler ends a pair: the one being delivered, or the last of the pass. What the step and the next deliver, as
// indices into a plain step's six messages (two per pair, in delivery order), with and without "change stops
// callbacks". A destruction a handler asks for waits for the delayed calls after the step (immediate destruction
// is refused during the delivery): the step delivers everything, the next step none of the pair.
TEST_F(Collision2DFixture, AHandlerEndingAPairDuringDeliveryChangesOnlyWhatTheRulesSay)
{
    enum Action { kDisableCollider, kDeactivateObject, kDestroyCollider, kDestroyObject };
    // Pair p owns the messages 2p and 2p + 1. With changes stopping, a last pair disabled at
    // message 0 still gets 4 but not 5, and the pair being delivered gets 0 but not 1: the check
    // falls between the two sends of a pair, so one send still goes out.
    const struct {
        const char* name;
        Action action;
        int pair;  // the pair whose crate is acted on, in delivery order
        bool stops;
        std::vector<int> step, next;
    } cases[] = {
        {"the last pair's collider disabled", kDisableCollider, 2, false, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}},
        {"the last pair's collider disabled, changes stopping",
         kDisableCollider,
         2,
         true,
         {0, 1, 2, 3, 4},
         {0, 1, 2, 3}},
        {"the last pair's object deactivated", kDeactivateObject, 2, false, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}},
        {"the last pair's object deactivated, changes stopping",
         kDeactivateObject,
         2,
         true,
         {0, 1, 2, 3, 4},
         {0, 1, 2, 3}},
        {"its own collider disabled", kDisableCollider, 0, false, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"its own collider disabled, changes stopping", kDisableCollider, 0, true, {0, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"its own object deactivated", kDeactivateObject, 0, false, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"its own collider destroyed, changes stopping", kDestroyCollider, 0, true, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"its own object destroyed", kDestroyObject, 0, false, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5}},
        {"the last pair's object destroyed, changes stopping",
         kDestroyObject,
         2,
         true,
         {0, 1, 2, 3, 4, 5},
         {0, 1, 2, 3}},
    };
    // Runs the destructions that the handlers ask for. The fixture does not know of it, so the
    // test deletes it itself at the end.
    DelayedCallManager* delayedCalls = Make<DelayedCallManager>();
    ASSERT_EQ(GetDelayedCallManager(), delayedCalls);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Settings->m_ChangeStopsCallbacks = c.stops;
        std::vector<SInt32> made;
        std::map<std::string, Rigidbody2D*> crates;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "crate" + std::to_string(i);
            Rigidbody2D& crate = MakeCrate(name.c_str(), Vector3f(-6.0f + 6.0f * float(i), 0.5f, 0));
            // The crates stay awake, so each step repeats the same stays and one step can be
            // compared with another.
            crate.SetSleepingMode(0);
            crates[name] = &crate;
            made.push_back(crate.GetGameObject().GetInstanceID());
        }
        made.push_back(MakeFloor().GetGameObject().GetInstanceID());
        Settle(30);
        Steps(1);
        // One undisturbed step serves as the reference: three pairs of two messages. The expected
        // index lists pick from it, so the cases need not know which pair comes first or which
        // side receives first.
        const std::vector<std::string> plain = g_Messages;
        ASSERT_EQ(plain.size(), 6u);
        // The crate of a pair: the receiver or the other of its first message, whichever is not the floor.
        const auto crateOf = [&](int pair) {
            const std::string& message = plain[size_t(2 * pair)];
            const std::string receiver = message.substr(0, message.find(':'));
            // With the floor as receiver, the crate is the last word of the line. Cutting at the
            // last space works because these crate names contain none.
            return crates.at(receiver != "floor" ? receiver : message.substr(message.rfind(' ') + 1));
        };
        Rigidbody2D* target = crateOf(c.pair);
        // The ID is taken now, because the pointer may not be used once the object is gone. 0
        // stands for the actions that destroy nothing.
        const SInt32 destroyed = c.action == kDestroyCollider ? BoxOf(*target)->GetInstanceID()
                                 : c.action == kDestroyObject ? target->GetGameObject().GetInstanceID()
                                                              : 0;
        g_Messages.clear();
        bool acted = false;
        g_OnMessage = [&](const std::string&, const std::string&) {
            // The hook runs for each message, but the pair may be changed only once, at the step's
            // first message.
            if (acted)
                return;
            acted = true;
            switch (c.action) {
            case kDisableCollider:
                BoxOf(*target)->SetEnabled(false);
                break;
            case kDeactivateObject:
                target->GetGameObject().SetActive(false);
                break;
            case kDestroyCollider:
                DestroyObjectDelayed(BoxOf(*target), 0.0f);
                break;
            case kDestroyObject:
                DestroyObjectDelayed(&target->GetGameObject(), 0.0f);
                break;
            }
        };
        Steps(1);
        // Cleared before the following step, which has to run undisturbed, and before the locals
        // the hook refers to go out of scope.
        g_OnMessage = nullptr;
        // The step itself has delivered all six messages because the destruction was only queued.
        // This call carries it out, so the next step no longer has the pair.
        delayedCalls->Update(kDelayedCallPassFixedStep);
        if (destroyed != 0) {
            EXPECT_EQ(GetInstanceIDMap()->FindObject(destroyed), nullptr);
        }
        const auto pick = [&](const std::vector<int>& indices) {
            std::vector<std::string> messages;
            for (int i : indices)
                messages.push_back(plain[size_t(i)]);
            return messages;
        };
        EXPECT_EQ(g_Messages, pick(c.step));
        g_Messages.clear();
        Steps(1);
        EXPECT_EQ(g_Messages, pick(c.next));
        // Looked up by ID, since one crate may already have been destroyed by the case.
        for (SInt32 id : made)
            if (Object* gameObject = GetInstanceIDMap()->FindObject(id))
                DestroyObjectImmediate(gameObject);
        g_Messages.clear();
        // Nothing may carry over into the next case: with all colliders gone the listener must
        // hold no pairs.
        EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
    }
    DeleteObject(delayedCalls);
    m_Settings->m_ChangeStopsCallbacks = false;
}

TEST_F(Collision2DFixture, StaticAndKinematicBodiesMeetOnlyThroughATrigger)
{
    MakeStaticBox("wall", Vector3f(0, 0, 0), Vector2f(1, 1), false);
    MakeStaticBox("sensor", Vector3f(5, 0, 0), Vector2f(1, 1), true);
    MakeStaticBox("overlapping", Vector3f(0.2f, 0, 0), Vector2f(1, 1), false);  // static against static
    Vexil::GameObject& mover = MakeObject("mover", Vector3f(0, 0, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(mover);
    Add<BoxCollider2D>(mover);
    Add<MessageRecorder2D>(mover);
    mover.Activate();
    // The mover overlaps two solid static boxes from the start. Neither static against static nor
    // kinematic against static makes a pair, so three steps stay silent.
    body.SetIsKinematic(true);
    Steps(3);
    EXPECT_TRUE(g_Messages.empty()) << g_Messages.front();
    // The sensor is a trigger, which a kinematic body does meet. Of the two steps the first sends
    // the enter and the second the only stay.
    TransformOf(body).SetPosition(Vector3f(5, 0, 0));
    Steps(2);
    EXPECT_EQ(Count("sensor: TriggerEnter mover"), 1);
    EXPECT_EQ(Count("mover: TriggerEnter sensor"), 1);
    EXPECT_EQ(Count("mover: TriggerStay sensor"), 1);
    TransformOf(body).SetPosition(Vector3f(10, 0, 0));
    Steps(1);
    EXPECT_EQ(Count("sensor: TriggerExit mover"), 1);
    EXPECT_EQ(Count("mover: TriggerExit sensor"), 1);
    EXPECT_EQ(Count("mover: CollisionEnter wall"), 0);
}

TEST_F(Collision2DFixture, IgnoredLayersPassThroughEachOther)
{
    MakeFloor();
    m_Settings->SetIgnoreLayerCollision(0, 8, true);
    Rigidbody2D& ghost = MakeCrate("ghost", Vector3f(0, 2, 0));
    // Set after activation, so the change of layer has to reach fixtures that already exist. The
    // floor keeps layer 0, the other half of the ignored pair.
    ghost.GetGameObject().SetLayer(8);
    Rigidbody2D& crate = MakeCrate("crate", Vector3f(3, 2, 0));
    Steps(60);
    // 60 steps are 1.2 seconds of free fall, about 7 units, so the ghost is far below the floor
    // while the crate on layer 0 rests on it.
    EXPECT_LT(TransformOf(ghost).GetPosition().y, -1.0f);
    EXPECT_GT(TransformOf(crate).GetPosition().y, 0.0f);
    EXPECT_EQ(Count("ghost: CollisionEnter floor"), 0);
    EXPECT_EQ(Count("crate: CollisionEnter floor"), 1);
}

TEST_F(Collision2DFixture, ImmediateDestructionFromATriggerMessageIsRefusedAndDeferredDestroyWorks)
{
    BoxCollider2D& zone = MakeStaticBox("zone", Vector3f(0, 0, 0), Vector2f(4, 4), true);
    Rigidbody2D& ball = MakeBall("ball", Vector3f(0, 0, 0));
    Add<MessageRecorder2D>(ball.GetGameObject());
    const SInt32 zoneID = zone.GetGameObject().GetInstanceID();
    bool refused = false;
    // Acts only on the ball's own enter. Destroying the zone here would remove a collider whose
    // pair is still being delivered, so the call is refused and logged, and the zone is still
    // found afterwards.
    g_OnMessage = [&](const std::string& receiver, const std::string& message) {
        if (receiver != "ball" || message != kTriggerEnter)
            return;
        LogCapture capture;
        DestroyObjectImmediate(&zone.GetGameObject());
        refused = capture.Stop().find("not permitted") != std::string::npos;
    };
    Steps(2);
    g_OnMessage = nullptr;
    EXPECT_TRUE(refused);
    EXPECT_NE(GetInstanceIDMap()->FindObject(zoneID), nullptr);
    // The ban holds only during delivery; left in force, it would block ordinary destruction after
    // the step.
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

// ---- Queries ----

class Query2DFixture : public Collision2DFixture {
protected:
    BoxCollider2D& BoxAt(const char* name, const Vector3f& position, const Vector2f& size = Vector2f(1, 1),
                         bool trigger = false)
    {
        return MakeStaticBox(name, position, size, trigger);
    }
    // Within these tests this hides the recorder's function of the same name. The hit must have a
    // collider.
    static std::string NameOf(const RaycastHit2D& hit) { return hit.collider->GetGameObject().GetName(); }
};

TEST_F(Query2DFixture, ARayStartingInsideAColliderReportsItFirstOnlyWhenAsked)
{
    BoxAt("inside", Vector3f(0, 0, 0), Vector2f(2, 2));
    BoxAt("ahead", Vector3f(5, 0, 0));
    for (bool startInColliders : {true, false}) {
        m_Settings->m_RaycastsStartInColliders = startInColliders;
        dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
        // The direction has length 2 but only points the way: the box ahead begins at 4.5 and is
        // reported there, with the fraction 4.5 / 10 = 0.45.
        PhysicsQuery2D::RaycastAll(Vector2f(0, 0), Vector2f(2, 0), 10.0f, ~0u, hits);
        ASSERT_EQ(hits.size(), startInColliders ? 2u : 1u);
        if (startInColliders) {
            EXPECT_EQ(NameOf(hits[0]), "inside");
            // A ray that starts inside has crossed no surface, so the hit is put at the start,
            // with distance and fraction 0 and a normal opposite to the ray.
            EXPECT_EQ(hits[0].fraction, 0.0f);
            EXPECT_EQ(hits[0].distance, 0.0f);
            EXPECT_FLOAT_EQ(hits[0].normal.x, -1.0f);
        }
        EXPECT_EQ(NameOf(hits[hits.size() - 1]), "ahead");
        EXPECT_NEAR(hits[hits.size() - 1].distance, 4.5f, 0.02f);
        EXPECT_NEAR(hits[hits.size() - 1].fraction, 0.45f, 0.002f);
    }
}

TEST_F(Query2DFixture, AnInfiniteRayReportsDistancesAndEachColliderOnceAtItsNearerCrossing)
{
    BoxAt("far", Vector3f(38, 0, 0));  // its face at 37.5
    Vexil::GameObject& zigzag = MakeObject("zigzag", Vector3f(0, 0, 0));
    EdgeCollider2D& edge = Add<EdgeCollider2D>(zigzag);
    zigzag.Activate();
    const Vector2f points[] = {{5, -1}, {5, 1}, {7, -1}};  // crossed at x = 5 and at x = 6
    edge.SetPoints(points, 3);
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    ASSERT_EQ(
        PhysicsQuery2D::RaycastAll(Vector2f(0, 0), Vector2f(1, 0), std::numeric_limits<float>::infinity(), ~0u, hits),
        2);
    EXPECT_EQ(NameOf(hits[0]), "zigzag");
    EXPECT_NEAR(hits[0].point.x, 5.0f, 0.02f);
    // A share of an infinite length would always be 0, so for an infinite ray the fraction holds
    // the distance itself, here 5 and 37.5.
    EXPECT_NEAR(hits[0].fraction, 5.0f, 0.02f);
    EXPECT_EQ(NameOf(hits[1]), "far");
    EXPECT_NEAR(hits[1].fraction, 37.5f, 0.02f);
    RaycastHit2D one[2];
    // Room for no hits gives 0. With room for one, the nearest has to be kept, not whichever
    // collider the search came to first.
    EXPECT_EQ(PhysicsQuery2D::Raycast(Vector2f(0, 0), Vector2f(1, 0), 100.0f, ~0u, one, 0), 0);
    ASSERT_EQ(PhysicsQuery2D::Raycast(Vector2f(0, 0), Vector2f(1, 0), 100.0f, ~0u, one, 1), 1);
    EXPECT_EQ(NameOf(one[0]), "zigzag");
    // A zero direction casts nothing.
    EXPECT_EQ(PhysicsQuery2D::Raycast(Vector2f(-3, 0), Vector2f(0, 0), 100.0f, ~0u, one, 2), 0);
}

TEST_F(Query2DFixture, DepthRangesLayersAndTriggersSelectTheColliders)
{
    BoxAt("near", Vector3f(0, 0, 1));
    BoxAt("deep", Vector3f(0, 0, -3));
    BoxAt("zone", Vector3f(0, 0, 0), Vector2f(1, 1), true);
    BoxCollider2D& hidden = BoxAt("hidden", Vector3f(0, 0, 0));
    hidden.GetGameObject().SetLayer(5);
    // With several colliders over the point the one with the lowest z is returned, here the box at
    // -3.
    Collider2D* top = PhysicsQuery2D::OverlapPoint(Vector2f(0, 0), ~0u);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->GetGameObject().GetName(), "deep");
    dynamic_array<Collider2D*> all(kMemTempAlloc);
    EXPECT_EQ(PhysicsQuery2D::OverlapPointAll(Vector2f(0, 0), ~0u, all), 4);
    // The mask leaves out layer 5 and with it the hidden box, so 3 of the 4 remain.
    EXPECT_EQ(PhysicsQuery2D::OverlapPointAll(Vector2f(0, 0), ~(1u << 5), all), 3);
    EXPECT_EQ(PhysicsQuery2D::OverlapPointAll(Vector2f(0, 0), ~0u, all, 5.0f, 0.5f), 1);  // (5, 0.5): [0.5, 5]
    EXPECT_STREQ(all[0]->GetGameObject().GetName(), "near");
    // Named for rays, but the setting also takes triggers out of point queries: the zone is
    // missing from both results below, and the boxes at the other depths stay.
    m_Settings->m_RaycastsHitTriggers = false;
    EXPECT_EQ(PhysicsQuery2D::OverlapPointAll(Vector2f(0, 0), ~0u, all), 3);
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    PhysicsQuery2D::RaycastAll(Vector2f(-5, 0), Vector2f(1, 0), 10.0f, ~0u, hits);
    for (const RaycastHit2D& hit : hits)
        EXPECT_NE(NameOf(hit), "zone");
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(Query2DFixture, ThreeDimensionalRaysMeetCollidersInTheirPlanesNearestFirst)
{
    for (float z : {0.0f, 5.0f, 6.0f, 9.0f})
        BoxAt(("at " + std::to_string(int(z))).c_str(), Vector3f(0, 0, z), Vector2f(4, 4));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // The ray runs at z = 3 parallel to the planes of the boxes and so never crosses one.
    EXPECT_EQ(PhysicsQuery2D::GetRayIntersectionAll(Vector3f(-10, 0, 3), Vector3f(1, 0, 0), ~0u, hits, 100.0f), 0);
    ASSERT_EQ(PhysicsQuery2D::GetRayIntersectionAll(Vector3f(0, 0, -10), Vector3f(0, 0, 1), ~0u, hits,
                                                    std::numeric_limits<float>::infinity()),
              4);
    EXPECT_EQ(NameOf(hits[0]), "at 0");
    EXPECT_FLOAT_EQ(hits[0].distance, 10.0f);
    EXPECT_EQ(NameOf(hits[1]), "at 5");
    // The ray starts in the plane of the box at 5, which is not reported, and moves away from the
    // one at 0. It reaches z = 6 at x = 1.1 and z = 9 at x = 1.4, both within the half size of 2.
    ASSERT_EQ(PhysicsQuery2D::GetRayIntersectionAll(Vector3f(1, 0, 5), Vector3f(0.1f, 0, 1), ~0u, hits,
                                                    std::numeric_limits<float>::infinity()),
              2);
    EXPECT_EQ(NameOf(hits[0]), "at 6");
    EXPECT_EQ(NameOf(hits[1]), "at 9");
    // The cameras' pick goes through the module.
    Vexil::GameObject* picked =
        GetPhysics2DRaycastHooks().raycastClosest(Vector3f(0, 0, -10), Vector3f(0, 0, 1), 100.0f, ~0u);
    ASSERT_NE(picked, nullptr);
    EXPECT_STREQ(picked->GetName(), "at 0");
    // A ray toward -z from z 7 meets 6 first, then 5 and 0.
    ASSERT_EQ(PhysicsQuery2D::GetRayIntersectionAll(Vector3f(0, 0, 7), Vector3f(0, 0, -1), ~0u, hits, 100.0f), 3);
    EXPECT_EQ(NameOf(hits[0]), "at 6");
    // The plane at 6 is 1 away on a ray of length 100.
    EXPECT_NEAR(hits[0].fraction, 0.01f, 1e-6);
}

// ---- Polygon collider ----

class Polygon2DFixture : public Physics2DFixture {
protected:
    PolygonCollider2D& MakePolygon(const char* name, const std::vector<std::vector<Vector2f>>& paths)
    {
        Vexil::GameObject& gameObject = MakeObject(name, Vector3f(0, 0, 0));
        PolygonCollider2D& polygon = Add<PolygonCollider2D>(gameObject);
        gameObject.Activate();
        // Changing the paths does not touch the fixtures, so after all paths are in, the shapes
        // are rebuilt once by hand.
        polygon.GetPolygon().SetPathCount(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            polygon.GetPolygon().SetPath(int(i), paths[i].data(), paths[i].size());
        polygon.RecreateShapes(true, nullptr);
        return polygon;
    }
    // The pieces' total area, each piece at most 8 vertices.
    static float PieceArea(const Collider2D& collider)
    {
        float area = 0.0f;
        for (const b2Fixture* fixture : collider.GetFixtures()) {
            const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
            EXPECT_LE(shape->m_count, 8);
            b2MassData mass;
            // With a density of 1 the mass of a piece equals its area, so the sum can be compared
            // with the area of the outline.
            shape->ComputeMass(&mass, 1.0f);
            area += mass.mass;
        }
        return area;
    }
    static std::vector<Vector2f> Square(float half)
    {
        // Corners run counter-clockwise, and the side is twice the argument.
        return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    }
};

TEST_F(Polygon2DFixture, ASquareIsOneFourCornerPieceAndAnLShapeSeveralConvexOnes)
{
    PolygonCollider2D& square = MakePolygon("square", {Square(1)});
    ASSERT_EQ(square.GetFixtures().size(), 1u);
    // The pieces are not left as triangles: a convex outline within the limit comes back as one
    // piece.
    EXPECT_EQ(static_cast<const b2PolygonShape*>(square.GetFixtures()[0]->GetShape())->m_count, 4);
    EXPECT_EQ(square.GetShapeState(), 0);
    PolygonCollider2D& l = MakePolygon("l", {{{10, 0}, {12, 0}, {12, 1}, {11, 1}, {11, 2}, {10, 2}}});
    EXPECT_GE(l.GetFixtures().size(), 2u);
    // The L is 2 by 1 with a 1 by 1 block on top, an area of 3. A piece covering the notch would
    // raise the sum, and a missing one would lower it.
    EXPECT_NEAR(PieceArea(l), 3.0f, 0.05f);
    EXPECT_TRUE(l.OverlapPoint(Vector2f(10.5f, 1.5f)));
    EXPECT_TRUE(l.OverlapPoint(Vector2f(11.5f, 0.5f)));
    EXPECT_FALSE(l.OverlapPoint(Vector2f(11.6f, 1.6f)));  // the notch
}

TEST_F(Polygon2DFixture, NestedSquaresMakeARingAndATwelveGonPiecesOfAtMostEight)
{
    PolygonCollider2D& ring = MakePolygon("ring", {Square(2), Square(1)});
    EXPECT_GE(ring.GetFixtures().size(), 2u);
    // A path inside another cuts a hole: 4 by 4 less 2 by 2 is 12. Had the inner square been
    // filled as well, the point at the centre would hit.
    EXPECT_NEAR(PieceArea(ring), 12.0f, 0.1f);
    EXPECT_FALSE(ring.OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(ring.OverlapPoint(Vector2f(1.5f, 0)));
    std::vector<Vector2f> gon;
    for (int k = 0; k < 12; ++k)
        gon.push_back(Vector2f(20.0f + std::cos(kPi * k / 6.0f), std::sin(kPi * k / 6.0f)));
    PolygonCollider2D& twelve = MakePolygon("twelve", {gon});
    EXPECT_GE(twelve.GetFixtures().size(), 2u);
    // A regular twelve-gon of radius 1 has the area 6 * sin(30 degrees) = 3. It is convex, so it
    // is split only because of the limit on corners.
    EXPECT_NEAR(PieceArea(twelve), 3.0f, 0.05f);
    EXPECT_TRUE(twelve.OverlapPoint(Vector2f(20.9f, 0.0f)));
}

TEST_F(Polygon2DFixture, UnusablePathsBuildNothingOrAreLeftOut)
{
    // A first path with fewer than three points stops the whole build, although the square after
    // it would be usable on its own.
    PolygonCollider2D& shortFirst = MakePolygon("short", {{{0, 0}, {1, 0}}, Square(1)});
    EXPECT_TRUE(shortFirst.GetFixtures().empty());
    EXPECT_EQ(shortFirst.GetShapeState(), 1);
    std::vector<Vector2f> far = Square(1);
    // A coordinate this large rules out its own path only. The small square around x = 5 is still
    // built, unlike in the case before.
    far[1] = Vector2f(2000000, 0);
    std::vector<Vector2f> near = Square(0.5f);
    for (Vector2f& point : near)
        point.x += 5.0f;
    PolygonCollider2D& mixed = MakePolygon("mixed", {far, near});
    EXPECT_EQ(mixed.GetFixtures().size(), 1u);
    EXPECT_TRUE(mixed.OverlapPoint(Vector2f(5, 0)));
    EXPECT_FALSE(mixed.OverlapPoint(Vector2f(0, 0)));
    // Null with a count of 0 is accepted and empties the outline. One path remains, so the path
    // count does not drop to 0, but there is nothing left to build from.
    mixed.SetPoints(nullptr, 0);
    EXPECT_EQ(mixed.GetPolygon().GetPathCount(), 1u);
    EXPECT_TRUE(mixed.GetFixtures().empty());
    EXPECT_EQ(mixed.GetShapeState(), 1);
    LogCapture capture;
    const Vector2f one[1] = {{0, 0}};
    // There is only one path, so index 3 is logged and ignored; setting a path does not add the
    // missing ones.
    mixed.GetPolygon().SetPath(3, one, 1);
    EXPECT_NE(capture.Stop().find("Failed setting path. Index is out of bounds."), std::string::npos);
    EXPECT_EQ(mixed.GetPolygon().GetPathCount(), 1u);
}

TEST_F(Polygon2DFixture, ResetMakesAPentagonFromTheTopAndOldDataNamesTheFieldPoly)
{
    Vexil::GameObject& gameObject = MakeObject("pentagon", Vector3f(0, 0, 0));
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(gameObject);
    ASSERT_EQ(polygon.GetPolygon().GetPathCount(), 1u);
    const dynamic_array<Vector2f>& path = polygon.GetPolygon().GetPath(0);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_NEAR(path[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(path[0].y, 1.0f, 1e-6);
    // The second corner is one fifth of a turn clockwise from the top, at 18 degrees: cos 18 =
    // 0.951 and sin 18 = 0.309.
    EXPECT_NEAR(path[1].x, 0.951f, 1e-3);
    EXPECT_NEAR(path[1].y, 0.309f, 1e-3);
    gameObject.Activate();
    EXPECT_EQ(polygon.GetFixtures().size(), 1u);  // a pentagon is one convex piece
    const FieldRenameRegistry::NameSet* renames = FieldRenameRegistry::Get().Find("PolygonCollider2D", "m_Points");
    ASSERT_NE(renames, nullptr);
    // The registry is asked by the field's present name and answers with the older names under
    // which stored data may hold it. Without the entry the old field would not be matched on
    // loading.
    EXPECT_EQ(renames->count("m_Poly"), 1u);
    const FieldRenameRegistry::NameSet* settings =
        FieldRenameRegistry::Get().Find("Physics2DSettings", "m_ChangeStopsCallbacks");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->count("m_DeleteStopsCallbacks"), 1u);
}

// ---- Joints ----

class Joint2DFixture : public Collision2DFixture {
protected:
    // A dynamic box without gravity, active, with a joint of the kind added before activation.
    template <class T>
    T& MakeJointed(const char* name, const Vector3f& position, Rigidbody2D** bodyOut = nullptr)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
        Add<BoxCollider2D>(gameObject);
        T& joint = Add<T>(gameObject);
        gameObject.Activate();
        if (bodyOut != nullptr)
            *bodyOut = &body;
        return joint;
    }
    static Vector2f PositionOf(Rigidbody2D& body) { return FromB2(body.GetBody()->GetPosition()); }
    // The object written with a stored type tree of its layout, changed by the edit, and read back checked.
    template <class Edit>
    static void ReadBackWithTree(Object& object, Edit edit)
    {
        // The object serves as both source and target: its bytes are written, the edit changes
        // only the tree that describes them, and reading goes back into the same object. An edit
        // must therefore leave the layout as it is and may change such things as a node's version.
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(object);
        TypeTree tree;
        GenerateTypeTreeForObject(object, tree, 0);
        edit(tree);
        ObjectTest::ReadObjectChecked(object, bytes, tree);
    }
    static TypeTreeCursor Child(TypeTreeCursor parent, const char* name)
    {
        // Looks at direct children only and returns a null cursor when the name is missing, which
        // callers check.
        for (TypeTreeCursor child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling())
            if (std::string(child.GetName()) == name)
                return child;
        return TypeTreeCursor();
    }
};

TEST_F(Joint2DFixture, AHingeWithoutAConnectedBodyPinsItsBodyToAWorldPoint)
{
    Rigidbody2D* body = nullptr;
    HingeJoint2D& hinge = MakeJointed<HingeJoint2D>("pendulum", Vector3f(2, 3, 0), &body);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    // The joint's own body is body A and the connected one body B. With nothing connected, the
    // ground body takes that place.
    EXPECT_EQ(hinge.GetJoint()->GetBodyB(), GetPhysics2DGroundBody());
    // The connected anchor of the ground body is a world position; the body hangs from a point 1 above it.
    hinge.SetAnchor(Vector2f(0, 1));
    // The body at (2, 3) with its anchor 1 above the centre already has the pivot at (2, 4), so
    // the joint starts without a jump and the arm length must stay 1.
    hinge.SetConnectedAnchor(Vector2f(2, 4));
    Steps(120);
    const Vector2f pivot = FromB2(hinge.GetJoint()->GetAnchorA());
    EXPECT_NEAR(pivot.x, 2.0f, 1e-3);
    EXPECT_NEAR(pivot.y, 4.0f, 1e-3);
    // Hanging below the pivot, as a pendulum comes to swing.
    const Vector2f arm = PositionOf(*body) - Vector2f(2, 4);
    EXPECT_NEAR(std::sqrt(arm.x * arm.x + arm.y * arm.y), 1.0f, 1e-2);
}

TEST_F(Joint2DFixture, RebuildsKeepTheReferenceAngleAndAnchorsTakeTheLossyScale)
{
    Vexil::GameObject& gameObject = MakeObject("scaled", Vector3f(0, 0, 0));
    TransformOf(Add<Rigidbody2D>(gameObject)).SetLocalScale(Vector3f(2, 3, 1));
    Add<BoxCollider2D>(gameObject);
    HingeJoint2D& hinge = Add<HingeJoint2D>(gameObject);
    // The fields are written before activation, so the first joint is already built with them;
    // setting them directly later would need a rebuild.
    hinge.m_UseLimits = true;
    hinge.m_AngleLimits = {90.0f, -90.0f};
    hinge.SetAnchor(Vector2f(1, 0));
    gameObject.Activate();
    auto* revolute = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(revolute, nullptr);
    // The anchor (1, 0) is given in the object's own units, and the scale (2, 3) makes it (2, 0)
    // in the body's frame, which knows no scale.
    EXPECT_NEAR(revolute->GetLocalAnchorA().x, 2.0f, 1e-6);
    EXPECT_NEAR(revolute->GetLocalAnchorA().y, 0.0f, 1e-6);
    // Limits given the wrong way round are swapped.
    EXPECT_NEAR(revolute->GetLowerLimit(), -kPi / 2, 1e-5);
    EXPECT_NEAR(revolute->GetUpperLimit(), kPi / 2, 1e-5);
    EXPECT_NEAR(revolute->GetReferenceAngle(), 0.0f, 1e-6);

    // Disabled, turned, enabled: the joint is made again with the angle it had.
    hinge.SetEnabled(false);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    Rigidbody2D& body = *static_cast<Rigidbody2D*>(gameObject.FindComponentByClassID(Rigidbody2D::GetClassIDStatic()));
    // Turned by 1 rad while there is no joint. A reference angle taken afresh from the current
    // poses would be off by that much, and the limits would turn along with it.
    body.GetBody()->SetTransform(body.GetBody()->GetPosition(), 1.0f);
    // Put to sleep to show that making the joint wakes its body; a sleeper would not respond to
    // the new constraint.
    body.GetBody()->SetAwake(false);
    hinge.SetEnabled(true);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 0.0f, 1e-6);
    EXPECT_TRUE(body.GetBody()->IsAwake());
}

TEST_F(Joint2DFixture, JointsWithoutAUsableBodyMakeNothingAndWarnWhenTheyHoldThemselves)
{
    // On an object without a Rigidbody2D: nothing is made, and destruction is safe.
    Vexil::GameObject& bare = MakeObject("bare", Vector3f(0, 0, 0));
    HingeJoint2D& loose = Add<HingeJoint2D>(bare);
    bare.Activate();
    EXPECT_EQ(loose.GetJoint(), nullptr);
    DestroyObjectImmediate(&bare);

    // Connected to its own body: the warning with the object's name, no joint.
    Vexil::GameObject& selfish = MakeObject("selfish", Vector3f(0, 0, 0));
    Rigidbody2D& own = Add<Rigidbody2D>(selfish);
    HingeJoint2D& hinge = Add<HingeJoint2D>(selfish);
    // Connected before activation, so the check is met on the first attempt to make the joint.
    hinge.SetConnectedBody(PPtr<Rigidbody2D>(&own));
    LogCapture log;
    selfish.Activate();
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_NE(log.Stop().find("Cannot create 2D joint on 'selfish' as it connects to itself."), std::string::npos);

    // A wheel never joins the ground body, while a hinge does.
    WheelJoint2D& wheel = MakeJointed<WheelJoint2D>("wheel", Vector3f(5, 0, 0));
    EXPECT_EQ(wheel.GetJoint(), nullptr);
}

TEST_F(Joint2DFixture, ABodyThatGoesTakesItsJointsWithItAndTheJointsForgetThem)
{
    Rigidbody2D* anchorBody = nullptr;
    MakeJointed<DistanceJoint2D>("anchor", Vector3f(0, 0, 0), &anchorBody);
    Rigidbody2D* ownBody = nullptr;
    DistanceJoint2D& rope = MakeJointed<DistanceJoint2D>("climber", Vector3f(0, -2, 0), &ownBody);
    rope.m_MaxDistanceOnly = true;
    rope.m_Distance = 2.0f;
    rope.SetConnectedBody(PPtr<Rigidbody2D>(anchorBody));
    // The fields above were written directly, so the library's joint still has the old values
    // until it is made again.
    rope.RecreateJoint(false);
    ASSERT_NE(rope.GetJoint(), nullptr);
    EXPECT_EQ(rope.GetJoint()->GetBodyB(), anchorBody->GetBody());
    // A rope: the bodies may come closer (down to the library's slop), never farther.
    auto* distance = static_cast<b2DistanceJoint*>(rope.GetJoint());
    EXPECT_LE(distance->GetMinLength(), 0.005f);
    EXPECT_EQ(distance->GetMaxLength(), 2.0f);

    // The connected body's object is destroyed: the joint goes first (no library joint left dangling), and a
    // later rebuild joins the ground body.
    DestroyObjectImmediate(&anchorBody->GetGameObject());
    EXPECT_EQ(rope.GetJoint(), nullptr);
    Steps(3);
    rope.RecreateJoint(false);
    ASSERT_NE(rope.GetJoint(), nullptr);
    EXPECT_EQ(rope.GetJoint()->GetBodyB(), GetPhysics2DGroundBody());
    // The own body going away takes the joint too.
    DestroyObjectImmediate(&ownBody->GetGameObject());
    // Covers both objects: the rope went with its own body, and the first object's joint had
    // already gone together with that object.
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
}

TEST_F(Joint2DFixture, StoredJointValuesAreClampedAndDefinitionsConvertDegrees)
{
    DistanceJoint2D& distance = MakeJointed<DistanceJoint2D>("distance", Vector3f(0, 0, 0));
    distance.m_Distance = 0.001f;
    distance.CheckConsistency();
    // 0.001 is raised to the smallest length, 0.005. The spring's values below are held the same
    // way, the damping ratio to at most 1 and the frequency to at least 0.
    EXPECT_EQ(distance.m_Distance, 0.005f);

    SpringJoint2D& spring = MakeJointed<SpringJoint2D>("spring", Vector3f(3, 0, 0));
    spring.m_DampingRatio = 1.5f;
    spring.m_Frequency = -2.0f;
    spring.CheckConsistency();
    EXPECT_EQ(spring.m_DampingRatio, 1.0f);
    EXPECT_EQ(spring.m_Frequency, 0.0f);
    spring.RecreateJoint(false);
    // Frequency 0 holds the distance rigidly.
    auto* rigid = static_cast<b2DistanceJoint*>(spring.GetJoint());
    ASSERT_NE(rigid, nullptr);
    EXPECT_EQ(rigid->GetMinLength(), rigid->GetMaxLength());

    SliderJoint2D& slider = MakeJointed<SliderJoint2D>("slider", Vector3f(6, 0, 0));
    slider.m_Angle = 90.0f;
    slider.m_Motor.m_MotorSpeed = 180.0f;
    slider.m_UseMotor = true;
    slider.m_TranslationLimits = {2.0f, -1.0f};
    slider.CheckConsistency();
    EXPECT_EQ(slider.m_TranslationLimits.m_UpperTranslation, 2.0f);  // raised to the lower one
    slider.RecreateJoint(false);
    auto* prismatic = static_cast<b2PrismaticJoint*>(slider.GetJoint());
    ASSERT_NE(prismatic, nullptr);
    // Stored angles and speeds are in degrees, the library's in radians: 180 degrees a second
    // become 3.1416, and an angle of 90 degrees becomes the axis (0, 1).
    EXPECT_NEAR(prismatic->GetMotorSpeed(), 3.1416f, 1e-4);
    EXPECT_NEAR(prismatic->GetLocalAxisA().x, 0.0f, 1e-6);
    EXPECT_NEAR(prismatic->GetLocalAxisA().y, 1.0f, 1e-6);
}

TEST_F(Joint2DFixture, OlderJointDataIsReadIntoTodaysFields)
{
    // A slider of version 1 measured its axis from the y axis: 90 is added.
    SliderJoint2D& slider = MakeJointed<SliderJoint2D>("old slider", Vector3f(0, 0, 0));
    slider.m_Angle = 0.0f;
    // Only the version of the root node changes; the bytes stay the same. The stored angle 0 is
    // then read as version 1 and becomes 90. In the second read the version is current, and 90
    // must not grow to 180.
    ReadBackWithTree(slider, [](TypeTree& tree) { tree.GetNode(tree.Root()).m_Version = 1; });
    EXPECT_EQ(slider.m_Angle, 90.0f);
    // Today's data keeps its angle.
    ReadBackWithTree(slider, [](TypeTree&) {});
    EXPECT_EQ(slider.m_Angle, 90.0f);

    // A suspension of version 1 kept an axis vector; none stored counts as (0, 0), an angle of 0.
    Vexil::GameObject& carObject = MakeObject("car", Vector3f(0, 0, 0));
    WheelJoint2D& wheel = Add<WheelJoint2D>(carObject);
    EXPECT_EQ(wheel.m_Suspension.m_Angle, 90.0f);
    ReadBackWithTree(wheel, [&](TypeTree& tree) {
        const TypeTreeCursor suspension = Child(tree.Root(), "m_Suspension");
        ASSERT_FALSE(suspension.IsNull());
        tree.GetNode(suspension).m_Version = 1;
    });
    EXPECT_EQ(wheel.m_Suspension.m_Angle, 0.0f);

    const FieldRenameRegistry::NameSet* renames = FieldRenameRegistry::Get().Find("Joint2D", "m_EnableCollision");
    ASSERT_NE(renames, nullptr);
    EXPECT_EQ(renames->count("m_CollideConnected"), 1u);
}

// ---- Effectors ----

class Effector2DFixture : public Collision2DFixture {
protected:
    void SetUp() override
    {
        Collision2DFixture::SetUp();
        // Without gravity a velocity change comes from the effector alone. The field is set after
        // the base has made the settings, and waking them takes it to the world.
        m_Settings->m_Gravity = Vector2f(0, 0);
        m_Settings->AwakeFromLoad(0);
    }
    // A static trigger box used by an effector of the kind, active.
    template <class T>
    T& MakeEffectorZone(const char* name, const Vector3f& position, const Vector2f& size, bool trigger = true)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        // The collider has to be marked and the effector attached before activation, so both are
        // ready when the first contact begins.
        box.SetUsedByEffector(true);
        T& effector = Add<T>(gameObject);
        gameObject.Activate();
        return effector;
    }
    static Vector2f PositionOf(Rigidbody2D& body) { return FromB2(body.GetBody()->GetPosition()); }
    // Steps until the ball's contact began, then answers the velocity change of one more step.
    Vector2f VelocityChangeOfOneStep(Rigidbody2D& body)
    {
        Steps(2);
        // Read only after the contact exists, so the difference covers exactly one step in which
        // the effector acts: a force of 10 on mass 1 gives 10 * 0.02 = 0.2.
        const Vector2f before = body.GetVelocity();
        Steps(1);
        return body.GetVelocity() - before;
    }
};

TEST_F(Effector2DFixture, AConstantForcePushesItsBodyEachStepAndDoesNothingWithoutOne)
{
    Vexil::GameObject& gameObject = MakeObject("rocket", Vector3f(0, 0, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(gameObject);
    Add<CircleCollider2D>(gameObject);
    ConstantForce2D& force = Add<ConstantForce2D>(gameObject);
    force.m_Force = Vector2f(5, 0);
    force.m_Torque = 90.0f;
    gameObject.Activate();
    // Angular drag would take a little off the spin in the same step and spoil the comparison.
    body.SetAngularDrag(0.0f);
    // The fixture's steps run physics only, so the component's own fixed update, which adds the
    // force, has to be run before the step.
    GetFixedBehaviourManager().Update();
    const float inverseInertia = 1.0f / body.GetBody()->GetInertia();
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().x, 5.0f * 0.02f, 1e-5);
    // The torque of 90 is converted like an angle, to 1.5708; divided by the inertia and
    // multiplied by 0.02 it gives the spin of one step.
    EXPECT_NEAR(body.GetBody()->GetAngularVelocity(), 1.5707963f * inverseInertia * 0.02f, 1e-4);

    Vexil::GameObject& lonely = MakeObject("lonely", Vector3f(5, 0, 0));
    ConstantForce2D& idle = Add<ConstantForce2D>(lonely);
    idle.m_Force = Vector2f(std::numeric_limits<float>::infinity(), 1);
    idle.CheckConsistency();
    EXPECT_EQ(idle.m_Force.x, 0.0f);
    lonely.Activate();
    LogCapture log;
    // On an object without a Rigidbody2D there is nothing to push, and the update returns without
    // logging anything. The infinite component was already replaced by 0 before.
    idle.FixedUpdate();
    EXPECT_EQ(log.Stop(), "");
}

TEST_F(Effector2DFixture, AreaForcesFollowTheAngleAndDragSlowsWhatTouches)
{
    struct Case {
        float angle;
        bool global;
        float zoneTurn;  // degrees about z
        Vector2f expected;
    };
    // A global angle ignores the turn of the zone, a local one is added to it: 0 degrees in a zone
    // turned by 30 gives 10 * cos 30 = 8.66 and 10 * sin 30 = 5.
    const Case kCases[] = {
        {90.0f, true, 0.0f, {0.0f, 10.0f}},
        {0.0f, false, 30.0f, {8.660254f, 5.0f}},
        {0.0f, true, 30.0f, {10.0f, 0.0f}},
    };
    float x = 0.0f;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.angle);
        AreaEffector2D& area = MakeEffectorZone<AreaEffector2D>("area", Vector3f(x, 0, 0), Vector2f(4, 4));
        area.m_ForceAngle = c.angle;
        area.m_UseGlobalAngle = c.global;
        TransformOf(area).SetRotation(RotationZ(c.zoneTurn * kPi / 180.0f));
        Rigidbody2D& ball = MakeBall("ball", Vector3f(x, 0, 0));
        const Vector2f dv = VelocityChangeOfOneStep(ball);
        EXPECT_NEAR(dv.x, c.expected.x * 0.02f, 1e-4);
        EXPECT_NEAR(dv.y, c.expected.y * 0.02f, 1e-4);
        // Earlier zones and balls stay in the world, so each case is placed 20 further on, clear
        // of the zones 4 wide.
        x += 20.0f;
    }

    AreaEffector2D& slow = MakeEffectorZone<AreaEffector2D>("slow", Vector3f(100, 0, 0), Vector2f(4, 4));
    slow.m_ForceMagnitude = 0.0f;
    slow.m_Drag = 1.0f;
    Rigidbody2D& drifter = MakeBall("drifter", Vector3f(100, 0, 0));
    // Slow enough that the body is still inside the zone after all the steps.
    drifter.SetVelocity(Vector2f(0.01f, 0));
    Steps(2);
    const float before = drifter.GetVelocity().x;
    Steps(1);
    // Drag divides the speed by 1 + drag * step, here 1.02. This never turns the motion round,
    // however large the drag.
    EXPECT_NEAR(drifter.GetVelocity().x, before / 1.02f, 1e-8);
}

TEST_F(Effector2DFixture, PointForcesWeakenWithDistanceByTheirMode)
{
    struct Case {
        UInt8 mode;
        float distance;
        float expected;
    };
    // Mode 0 keeps the force at 10, mode 1 divides by the distance (10 / 4 = 2.5), mode 2 by its
    // square (10 / 16 = 0.625). Distances under 1 count as 1, so at 0.5 the force is 10 and does
    // not grow without bound near the source.
    const Case kCases[] = {{0, 4.0f, 10.0f}, {1, 4.0f, 2.5f}, {2, 4.0f, 0.625f}, {1, 0.5f, 10.0f}, {2, 0.5f, 10.0f}};
    float x = 0.0f;
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.mode) * 100 + int(c.distance));
        PointEffector2D& point = MakeEffectorZone<PointEffector2D>("point", Vector3f(x, 0, 0), Vector2f(10, 10));
        point.m_ForceMode = c.mode;
        Rigidbody2D& ball = MakeBall("ball", Vector3f(x + c.distance, 0, 0));
        const Vector2f dv = VelocityChangeOfOneStep(ball);
        // Pulled towards the source (the magnitude is -10).
        EXPECT_NEAR(dv.x, -c.expected * 0.02f, 1e-4);
        EXPECT_NEAR(dv.y, 0.0f, 1e-6);
        x += 30.0f;
    }
    PointEffector2D& stored = MakeEffectorZone<PointEffector2D>("stored", Vector3f(500, 0, 0), Vector2f(1, 1));
    stored.m_ForceMode = 7;
    stored.CheckConsistency();
    EXPECT_EQ(stored.m_ForceMode, 2);
}

TEST_F(Effector2DFixture, APlatformLetsBodiesUpThroughAndHoldsThemOnTop)
{
    // The fixture switched gravity off; here bodies have to fall back onto the platform.
    m_Settings->m_Gravity = Vector2f(0, -9.81f);
    m_Settings->AwakeFromLoad(0);
    MakeEffectorZone<PlatformEffector2D>("platform", Vector3f(0, 0, 0), Vector2f(6, 0.5f), false);
    // Thrown up from below: through the platform, then falling back onto it and resting there.
    Rigidbody2D& jumper = MakeBall("jumper", Vector3f(0, -1.5f, 0));
    // Thrown at 9 from -1.5, the ball could rise about 4.1 in free flight. A highest point above 1
    // shows that it passed the platform without being stopped.
    jumper.SetVelocity(Vector2f(0, 9));
    float highest = -10.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        highest = std::max(highest, PositionOf(jumper).y);
    }
    EXPECT_GT(highest, 1.0f);
    // The platform's top is at 0.25 and the ball's radius is 0.5, so it rests at 0.75.
    EXPECT_NEAR(PositionOf(jumper).y, 0.25f + 0.5f, 0.05f);

    // Turned by 180 degrees the way through is reversed: a body falling from above passes.
    PlatformEffector2D& ceiling =
        MakeEffectorZone<PlatformEffector2D>("ceiling", Vector3f(20, 0, 0), Vector2f(6, 0.5f), false);
    // The open side turns with the object, so the solid side now faces down.
    TransformOf(ceiling).SetRotation(RotationZ(kPi));
    Rigidbody2D& faller = MakeBall("faller", Vector3f(20, 2, 0));
    Steps(90);
    EXPECT_LT(PositionOf(faller).y, -1.0f);
}

TEST_F(Effector2DFixture, SurfacesDriveBodiesToTheBeltSpeedOnFloorsAndWalls)
{
    // On a floor: speed 2, force scale 0.1, mass 1: 0.2 in the first step of the contact.
    SurfaceEffector2D& floor =
        MakeEffectorZone<SurfaceEffector2D>("belt", Vector3f(0, -0.75f, 0), Vector2f(10, 0.5f), false);
    floor.m_Speed = 2.0f;
    Rigidbody2D& crate = MakeCrate("crate", Vector3f(0, 0.0f, 0));
    // There is no gravity here, so a small downward speed keeps the crate on the belt, whose top
    // at -0.5 is level with its underside.
    crate.SetVelocity(Vector2f(0, -0.5f));
    float before = 0.0f;
    // Stops after the first step that gives any speed along x, so the difference is the work of
    // that single step, whenever the contact begins.
    for (int i = 0; i < 20 && crate.GetVelocity().x == 0.0f; ++i) {
        before = crate.GetVelocity().x;
        Steps(1);
    }
    EXPECT_NEAR(crate.GetVelocity().x - before, 0.2f, 0.02f);

    // On a wall the belt runs along the wall and the body settles at the belt's speed, never running away.
    SurfaceEffector2D& wall =
        MakeEffectorZone<SurfaceEffector2D>("wall", Vector3f(30, 0, 0), Vector2f(0.5f, 20), false);
    wall.m_Speed = 3.0f;
    wall.m_UseFriction = false;
    // The wall's face is at 30.25 and the ball's radius is 0.5, so it starts 0.01 away. The steady
    // force in the loop presses it on, as nothing else would hold it against a wall.
    Rigidbody2D& climber = MakeBall("climber", Vector3f(30.76f, 0, 0));
    for (int i = 0; i < 120; ++i) {
        climber.AddForce(Vector2f(-2, 0), kForceMode2DForce);
        Steps(1);
    }
    const Vector2f v = climber.GetVelocity();
    ASSERT_TRUE(std::isfinite(v.y));
    // The wall's normal towards the body is +x, so the belt's tangent is (0, -1).
    EXPECT_NEAR(-v.y, 3.0f, 0.05f);
}

TEST_F(Effector2DFixture, AnEffectorsColliderMaskDecidesWhichLayersItMeets)
{
    struct Case {
        UInt32 mask;
        bool useMask;
        bool meets;
    };
    // The ball is on layer 3. The first mask has every layer but that one, the second only that
    // one, and the third is empty but switched off, so it must not keep the ball out.
    const Case kCases[] = {{~(1u << 3), true, false}, {1u << 3, true, true}, {0u, false, true}};
    float x = 0.0f;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mask);
        Vexil::GameObject& zoneObject = MakeObject("zone", Vector3f(x, 0, 0));
        BoxCollider2D& zone = Add<BoxCollider2D>(zoneObject);
        zone.SetSize(Vector2f(4, 4));
        zone.SetIsTrigger(true);
        zone.SetUsedByEffector(true);
        AreaEffector2D& area = Add<AreaEffector2D>(zoneObject);
        area.m_ColliderMask.m_Bits = c.mask;
        area.m_UseColliderMask = c.useMask;
        // Without force the ball stays where it is, and only the mask decides whether the two are
        // in contact.
        area.m_ForceMagnitude = 0.0f;
        Add<MessageRecorder2D>(zoneObject);
        zoneObject.Activate();
        Rigidbody2D& ball = MakeBall("ball", Vector3f(x, 0, 0));
        ball.GetGameObject().SetLayer(3);
        Add<MessageRecorder2D>(ball.GetGameObject());
        g_Messages.clear();
        Steps(2);
        EXPECT_EQ(Count("zone: TriggerEnter ball"), c.meets ? 1 : 0);
        EXPECT_EQ(area.GetContacts().size(), c.meets ? 1u : 0u);
        x += 20.0f;
    }
    // A masked effector collider never meets a static body, whatever its layer.
    Vexil::GameObject& keeper = MakeObject("keeper", Vector3f(200, 0, 0));
    BoxCollider2D& keeperBox = Add<BoxCollider2D>(keeper);
    keeperBox.SetUsedByEffector(true);
    AreaEffector2D& keeperArea = Add<AreaEffector2D>(keeper);
    keeper.Activate();
    BoxCollider2D& wall = MakeStaticBox("wall", Vector3f(200, 0, 0), Vector2f(1, 1), true);
    // The wall has no body of its own and so sits on the static ground body, which is enough to
    // rule the pair out.
    EXPECT_FALSE(Effector2D::ShouldCollide(&keeperBox, &wall));
    keeperArea.m_UseColliderMask = false;
    EXPECT_FALSE(Effector2D::UsesColliderMask(keeperBox));
}

}  // namespace
