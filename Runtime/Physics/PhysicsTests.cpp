// The physics module in a running object model: the fixed step and the pose write-back, kinematic moves,
// trigger and collision messages and their order, the scene queries, the settings' stored forms, and the
// setters that do nothing without the kit or an actor.
#include "Runtime/Physics/PhysicsManager.h"

#include "Runtime/Physics/Internal/PhysicsKitGlue.h"

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/Component.h"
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
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Objects/RootMotionRecord.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerPhysicsHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

// The recorder lives outside an unnamed namespace: its registration function has external linkage.
namespace PhysicsTest {

// Shared log of the handlers below, in the order the messages were delivered. Many tests compare
// that order, so a handler must append exactly one entry for a message. PhysicsFixture::Start
// empties it, and tests clear it again before the step they care about.
std::vector<std::string> g_Messages;

// Used for the class itself and again for each handler registration; the two must agree or the
// recorder hears nothing.
constexpr int kMessageRecorderClassID = 1291;

// Records the trigger and collision messages its game object receives, as "NAME: MESSAGE OTHER".
class MessageRecorder : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(MessageRecorder, Vexil::Component)
public:
    MessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The recorder has no stored state of its own, so the base part is all there is to
        // transfer.
        Super::Transfer(transfer);
    }
    UInt32 GetMessageMask() override { return 1; }
    static void InitializeClass();
};
VEXIL_IMPLEMENT_OBJECT_CLASS(MessageRecorder, kMessageRecorderClassID, false)

std::string NameOf(Object* receiver) { return static_cast<Vexil::Component*>(receiver)->GetGameObject().GetName(); }

// The message's name is a template argument, so each instance is a plain function with the handler
// signature and no state. A string literal cannot be a template argument, which is why the names
// below are constexpr arrays at namespace scope.
template <const char* kName>
void RecordTrigger(Object* receiver, int, MessageData& data)
{
    // A trigger message carries the other collider itself, while a collision message carries a
    // pointer to a record shared by both sides.
    Collider* other = static_cast<Collider*>(data.GetObject());
    g_Messages.push_back(NameOf(receiver) + ": " + kName + " " + other->GetGameObject().GetName());
}

template <const char* kName>
void RecordCollision(Object* receiver, int, MessageData& data)
{
    const CollisionRecord& record = *static_cast<const CollisionRecord*>(data.GetPointer());
    // Picks the side that is not receiving: with receiverSide 0 this is colliders[1], with 1 it is
    // colliders[0].
    Collider* other = record.colliders[1 - record.receiverSide];
    g_Messages.push_back(NameOf(receiver) + ": " + kName + " " + other->GetGameObject().GetName());
}

// Set by a test: what a controller-hit handler does to the controller after recording.
void (*g_OnControllerHit)(Object* receiver) = nullptr;

// The entry is logged before the test's hook runs, because the hook may switch the controller off
// and the message must still be counted.
void RecordControllerHit(Object* receiver, int, MessageData&)
{
    g_Messages.push_back(NameOf(receiver) + ": ControllerColliderHit");
    if (g_OnControllerHit != nullptr)
        g_OnControllerHit(receiver);
}

void RecordJointBreak(Object* receiver, int, MessageData& data)
{
    // The break force is rounded to a whole number to keep the text short; 9.81 would be logged as
    // 10. Tests compare only the part before the number.
    g_Messages.push_back(NameOf(receiver) + ": JointBreak " + std::to_string(int(std::lround(data.GetFloat()))));
}

constexpr char kTriggerEnter[] = "TriggerEnter";
constexpr char kTriggerExit[] = "TriggerExit";
constexpr char kTriggerStay[] = "TriggerStay";
constexpr char kCollisionEnter[] = "CollisionEnter";
constexpr char kCollisionExit[] = "CollisionExit";
constexpr char kCollisionStay[] = "CollisionStay";

// Ties each message to its recorder function. The parameter type given with a handler must match
// what the handler reads: RecordCollision takes a pointer from the collision parameter and
// RecordJointBreak a float.
void MessageRecorder::InitializeClass()
{
    RegisterMessageHandler(kMessageRecorderClassID, kOnTriggerEnter, RecordTrigger<kTriggerEnter>, 56);
    RegisterMessageHandler(kMessageRecorderClassID, kOnTriggerExit, RecordTrigger<kTriggerExit>, 56);
    RegisterMessageHandler(kMessageRecorderClassID, kOnTriggerStay, RecordTrigger<kTriggerStay>, 56);
    RegisterMessageHandler(kMessageRecorderClassID, kOnCollisionEnter, RecordCollision<kCollisionEnter>,
                           kMessageParameterCollision);
    RegisterMessageHandler(kMessageRecorderClassID, kOnCollisionExit, RecordCollision<kCollisionExit>,
                           kMessageParameterCollision);
    RegisterMessageHandler(kMessageRecorderClassID, kOnCollisionStay, RecordCollision<kCollisionStay>,
                           kMessageParameterCollision);
    RegisterMessageHandler(kMessageRecorderClassID, kOnJointBreak, RecordJointBreak, kMessageParameterFloat);
    RegisterMessageHandler(kMessageRecorderClassID, kOnControllerColliderHit, RecordControllerHit,
                           kMessageParameterScriptObject);
}

}  // namespace PhysicsTest

namespace {
using namespace PhysicsTest;

// Makes a bare object outside any game object. One that is not added to a game object has to be
// deleted by the test itself with DeleteObject.
template <class T>
T* Make()
{
    return ObjectTest::MakeObject<T>();
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Brings up an engine with the physics module, a time manager and a physics manager for each test,
// and takes it down again. The helpers build game objects while inactive and remember their IDs,
// so Stop can destroy whatever a test leaves behind. Tests drive the simulation by calling
// FixedStep themselves; no clock runs unless a derived fixture adds one.
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(false); }
    // Set-up with options, so that a derived fixture can ask for a failing kit or for the renderer
    // modules. The order matters: the failure switch and the recorder class come before the engine
    // starts, the managers after it.
    void Start(bool failKit, bool renderers = false)
    {
        g_Messages.clear();
        // The failure is switched on just for the engine's start and off again right after it, so
        // a test with a failing kit does not spoil the next one.
        physicskit::PkSetCreationFailure(failKit);
        // Handed over before m_Engine.Start, so that the recorder is among the classes the engine
        // brings up.
        SetClassLifecycleCallbacks(kMessageRecorderClassID, &MessageRecorder::RegisterClass,
                                   &MessageRecorder::InitializeClass, nullptr, nullptr);
        if (renderers)
            m_Engine.Start({Module::Objects, Module::Player, Module::Renderers, Module::Meshes, Module::MeshRenderers,
                            Module::Physics});
        else
            m_Engine.Start({Module::Objects, Module::Player, Module::Meshes, Module::Physics});
        physicskit::PkSetCreationFailure(false);
        // Both managers are made by hand and put into the context, where the engine's own code
        // looks them up. Stop has to take them out again before deleting them.
        m_Time = Make<TimeManager>();
        m_Time->AwakeFromLoad(4);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
        m_Physics = Make<PhysicsManager>();
        m_Physics->AwakeFromLoad(4);
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, m_Physics);
    }
    void TearDown() override { Stop(); }
    // Takes things down in the reverse order of Start: game objects, physics manager, time
    // manager, engine. Game objects go while the managers still exist, since destroying a body or
    // a collider works on the scene.
    void Stop()
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            // The list holds instance IDs instead of pointers because a test may have destroyed an
            // object already; its ID then finds nothing and is skipped.
            Object* object = GetInstanceIDMap()->FindObject(*it);
            if (object != nullptr)
                DestroyObjectImmediate(static_cast<Vexil::GameObject*>(object));
        }
        m_Made.clear();
        if (m_Physics != nullptr) {
            // The context forgets the manager before it is deleted, so no lookup can return a dead
            // one. Setting the member to null makes a second Stop skip this part, and covers a
            // test that never called Start.
            GetManagerContext().SetManager(ManagerContext::kPhysicsManager, nullptr);
            DeleteObject(m_Physics);
            m_Physics = nullptr;
        }
        if (m_Time != nullptr) {
            GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
            DeleteObject(m_Time);
            m_Time = nullptr;
        }
        m_Engine.Stop();
    }

    // An inactive game object at a position with a Transform; Activate it after adding components.
    Vexil::GameObject& MakeObject(const char* name, const Vector3f& position)
    {
        Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
        gameObject->SetName(name);
        Transform* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        // Recorded at creation, so the object is cleaned up even when an assertion ends the test
        // before it is activated.
        m_Made.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // The component joins the game object, which owns it from then on: destroying the object
    // destroys it too, and the returned reference ends with it.
    template <class T>
    T& Add(Vexil::GameObject& gameObject)
    {
        T* component = Make<T>();
        gameObject.AddComponentInternal(component);
        return *component;
    }
    // Size, layer and trigger flag are set while the object is inactive, so the shape is built
    // once on activation with its final settings. The size is the full edge length: a box of 1 at
    // x = 4 reaches from 3.5 to 4.5.
    BoxCollider& MakeBox(const char* name, const Vector3f& position, const Vector3f& size, bool trigger = false,
                         int layer = 0)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        gameObject.SetLayer(layer);
        BoxCollider& box = Add<BoxCollider>(gameObject);
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        Add<MessageRecorder>(gameObject);
        gameObject.Activate();
        return box;
    }
    // A ball of radius 0.5 with a recorder. Expected distances in the tests below count on that
    // radius.
    Rigidbody& MakeBody(const char* name, const Vector3f& position, bool kinematic, bool gravity)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        Rigidbody& body = Add<Rigidbody>(gameObject);
        Add<SphereCollider>(gameObject).SetRadius(0.5f);
        Add<MessageRecorder>(gameObject);
        gameObject.Activate();
        // Set after activation, so these go through the setters' path for a body that is already
        // in the scene.
        body.SetIsKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }
    // Runs bare fixed steps of 0.02 s of simulated time. The time manager's clocks do not move, so
    // 50 steps are one second for the bodies but none for the game time.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Physics->FixedStep();
    }
    // Reads the Transform, not the kit's actor, so these checks also cover the write-back of the
    // simulated pose.
    static Vector3f PositionOf(Vexil::Component& component)
    {
        return component.GetGameObject().GetTransformPtr()->GetPosition();
    }

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
    // Instance IDs of the game objects made by MakeObject, oldest first; Stop walks them from the
    // back.
    std::vector<SInt32> m_Made;
};

TEST_F(PhysicsFixture, ManagerIsTheContextsAndTheKitIsUp)
{
    EXPECT_EQ(GetPhysicsManagerPtr(), m_Physics);
    EXPECT_NE(GetPhysicsScene(), nullptr);
    EXPECT_NE(GetPhysicsKitRaycastInterface(), nullptr);
    EXPECT_NE(GetPhysicsModuleInterface(), nullptr);
    // The step length behind the numbers in this file: a body at 10 m/s moves 0.2 in one step.
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.02f);
    const Vector3f gravity = GetPhysicsModuleInterface()->GetGravity();
    EXPECT_FLOAT_EQ(gravity.y, -9.81f);
}

TEST_F(PhysicsFixture, LevelLoadsPushTheManagersSettingsIntoTheSceneAgain)
{
    // The player runs the hook after the main data and after every level load: whatever changed the scene's
    // gravity since, the manager's is the scene's again.
    GetPhysicsScene()->setGravity(physicskit::PkVec3{0.0f, 0.0f, 0.0f});
    // Gravity was just set to zero in the scene alone, so finding -9.81 afterwards shows that the
    // hook copied the manager's value over it.
    GetPlayerPhysicsHooks().physicsAfterLoad(2);
    EXPECT_FLOAT_EQ(GetPhysicsScene()->getGravity().y, -9.81f);
}

TEST_F(PhysicsFixture, FreeFallFollowsTheSemiImplicitStepWithinAHundredMicrons)
{
    Rigidbody& body = MakeBody("ball", Vector3f(0, 100, 0), false, true);
    const double dt = 0.02, g = 9.81;
    for (int n = 1; n <= 50; ++n) {
        m_Physics->FixedStep();
        // Velocity is updated before position, so step k moves the body by g dt dt k, and n steps
        // add up to g dt dt n (n + 1) / 2. With g dt dt = 0.003924 the first step ends at
        // 99.996076 and the fiftieth, 1275 times as far down, at about 94.997. An explicit step
        // would use n (n - 1) and miss the tolerance.
        const double expected = 100.0 - g * dt * dt * n * (n + 1) / 2.0;
        ASSERT_NEAR(PositionOf(body).y, expected, 1e-4) << "after step " << n;
    }
}

// The target is stored and applied by the step, which lets the step see the whole movement from
// the old pose to the new one. The second step checks that a reached target is not applied again
// as a movement.
TEST_F(PhysicsFixture, KinematicMovePositionReachesItsTargetOnTheNextStep)
{
    Rigidbody& body = MakeBody("mover", Vector3f(0, 0, 0), true, false);
    body.MovePosition(Vector3f(3, 1, -2));
    // Not moved before the step.
    EXPECT_EQ(PositionOf(body).x, 0.0f);
    m_Physics->FixedStep();
    EXPECT_NEAR(PositionOf(body).x, 3.0f, 1e-5);
    EXPECT_NEAR(PositionOf(body).y, 1.0f, 1e-5);
    EXPECT_NEAR(PositionOf(body).z, -2.0f, 1e-5);
    // And stays there.
    m_Physics->FixedStep();
    EXPECT_NEAR(PositionOf(body).x, 3.0f, 1e-5);
}

// An animator's root motion: a kinematic body is placed at the delta and the record's rotation and keeps it through
// the step (the transform left to physics); a dynamic body takes the delta as its horizontal velocity with the
// gravity weight's share of its own fall; a record taken already changes nothing.
TEST_F(PhysicsFixture, RootMotionPlacesAKinematicBodyAndDrivesADynamicOne)
{
    // A quarter turn about the y axis: both components are the sine and cosine of 45 degrees.
    const Quaternionf quarter(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    const auto send = [](Rigidbody& body, RootMotionRecord& record) {
        MessageData data;
        data.SetPointer(kMessageParameterRootMotion, &record);
        body.GetGameObject().SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    };
    Rigidbody& mover = MakeBody("mover", Vector3f(1, 0, 0), true, false);
    // The fields are the movement, the rotation, the gravity weight and the applied flag. The
    // receiver sets the flag, which is how a second receiver, or a second sending, knows the
    // motion was used.
    RootMotionRecord record{Vector3f(0.5f, 0, -0.25f), quarter, 1.0f, false};
    send(mover, record);
    EXPECT_TRUE(record.applied);
    m_Physics->FixedStep();
    // Start 1 plus delta 0.5. Sending the same record again below must leave it at 1.5 and not
    // move it to 2.
    EXPECT_NEAR(PositionOf(mover).x, 1.5f, 1e-5);
    EXPECT_NEAR(PositionOf(mover).z, -0.25f, 1e-5);
    EXPECT_NEAR(mover.GetRotation().y, quarter.y, 1e-5);
    send(mover, record);  // taken already
    m_Physics->FixedStep();
    EXPECT_NEAR(PositionOf(mover).x, 1.5f, 1e-5);

    Rigidbody& walker = MakeBody("walker", Vector3f(0, 10, 0), false, true);
    walker.SetVelocity(Vector3f(0, -2, 0));
    RootMotionRecord step{Vector3f(0.1f, 0.05f, 0), Quaternionf(0, 0, 0, 1), 0.5f, false};
    send(walker, step);
    EXPECT_TRUE(step.applied);
    const float invDelta = GetTimeManagerPtr()->GetInvDeltaTime();
    EXPECT_NEAR(walker.GetVelocity().x, 0.1f * invDelta, 1e-4f);
    // The vertical velocity blends the body's own fall with the animation's rise by the gravity
    // weight. With weight 0.5 and, for example, a frame of 0.02 s, it is 0.5 x -2 plus 0.5 x 0.05
    // x 50, which gives 0.25. The horizontal part takes the delta in full: 0.1 x 50 = 5.
    EXPECT_NEAR(walker.GetVelocity().y, 0.5f * -2.0f + 0.5f * 0.05f * invDelta, 1e-4f);
}

// A trigger on a kinematic body (the run's party) and a trigger without a body that its parent carries (a monster
// in its room) meet: both are told, and told again when they part.
TEST_F(PhysicsFixture, ATriggerOnAKinematicBodyAndATriggerWithoutOneEnterAndExit)
{
    // Built by hand instead of with MakeBody because the body needs a box trigger in place of the
    // solid sphere.
    Vexil::GameObject& party = MakeObject("party", Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(party);
    Add<BoxCollider>(party).SetIsTrigger(true);
    Add<MessageRecorder>(party);
    party.Activate();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    BoxCollider& monster = MakeBox("monster", Vector3f(4, 0, 0), Vector3f(1, 1, 1), true);
    Steps(2);
    // Four units apart the boxes do not touch, so these steps only settle the scene. A message
    // here would mean that the overlap test is too wide.
    EXPECT_TRUE(g_Messages.empty());
    // Moved through the Transform, since the monster has no body that could be given a target.
    monster.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(0.5f, 0, 0));
    Steps(2);
    monster.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(-4, 0, 0));
    Steps(2);
    // Stay messages are left out and the rest is sorted, because this test is about who is told,
    // not in which order. Order has its own tests below.
    std::vector<std::string> entersAndExits;
    for (const std::string& message : g_Messages)
        if (message.find("Stay") == std::string::npos)
            entersAndExits.push_back(message);
    std::sort(entersAndExits.begin(), entersAndExits.end());
    EXPECT_EQ(entersAndExits, (std::vector<std::string>{"monster: TriggerEnter party", "monster: TriggerExit party",
                                                        "party: TriggerEnter monster", "party: TriggerExit monster"}));
}

// The ball goes from x = 0 to x = 10 past a gate 0.1 thick at x = 5. It overlaps the gate neither
// before nor after the step, so a check of the end poses alone would send nothing; the movement in
// between has to be swept.
TEST_F(PhysicsFixture, CrossingAThinTriggerWithinOneStepEntersThenExits)
{
    MakeBox("gate", Vector3f(5, 0, 0), Vector3f(0.1f, 4, 4), true);
    Rigidbody& body = MakeBody("runner", Vector3f(0, 0, 0), true, false);
    // A step with the runner at rest before the move, so that its starting pose is in the scene
    // and the log is known to be empty.
    m_Physics->FixedStep();
    EXPECT_TRUE(g_Messages.empty());
    body.MovePosition(Vector3f(10, 0, 0));  // straight through the gate in one step
    m_Physics->FixedStep();
    m_Physics->FixedStep();
    const std::vector<std::string> expected = {"gate: TriggerEnter runner", "runner: TriggerEnter gate",
                                               "gate: TriggerExit runner", "runner: TriggerExit gate"};
    // Enter before exit for each receiver; no stay.
    std::vector<std::string> gate, runner;
    // Split by the receiver's name at the start of the entry. This checks the order for each
    // receiver without demanding how the two are interleaved.
    for (const std::string& message : g_Messages)
        (message.rfind("gate", 0) == 0 ? gate : runner).push_back(message);
    EXPECT_EQ(gate, (std::vector<std::string>{"gate: TriggerEnter runner", "gate: TriggerExit runner"}));
    EXPECT_EQ(runner, (std::vector<std::string>{"runner: TriggerEnter gate", "runner: TriggerExit gate"}));
}

// A step's completion is seen done only once the worker that ran it is through with it (its release clears the
// continuation first): the main thread prepares it for the next step as soon as it sees it done, and the worker's
// late write raced that under the thread sanitizer.
TEST(PhysicsCompletionTask, IsDoneOnlyOnceItsReleaseHasRun)
{
    CompletionTask task;
    task.done.store(false);
    // Running the work must leave the flag down. If run raised it, the main thread could reuse the
    // task while its worker had still to call release.
    task.run();
    EXPECT_FALSE(task.done.load());
    task.release();
    EXPECT_TRUE(task.done.load());
}

// Stay is sent in the entering step as well: three steps give one enter and three stays for the
// zone, not two.
TEST_F(PhysicsFixture, StayingInATriggerSendsStayEachStep)
{
    MakeBox("zone", Vector3f(0, 0, 0), Vector3f(4, 4, 4), true);
    MakeBody("guest", Vector3f(0, 0, 0), true, false);
    Steps(3);
    // Asserted before the entries are indexed, so that a short log fails the test instead of
    // reading past its end.
    ASSERT_GE(g_Messages.size(), 4u);
    EXPECT_EQ(g_Messages[0], "zone: TriggerEnter guest");
    EXPECT_EQ(g_Messages[1], "guest: TriggerEnter zone");
    EXPECT_EQ(LogCapture::CountOccurrences(testing::PrintToString(g_Messages), "zone: TriggerStay guest"), 3);
}

// Hands a freed block back to the next allocation of its size, the latest freed first: a shape made right after
// another was released takes its address.
class RecyclingKitAllocator : public physicskit::PkAllocatorCallback {
public:
    // m_Sizes keeps every block made, including those waiting in the free lists, so this loop
    // frees each block once.
    ~RecyclingKitAllocator() override
    {
        for (auto& [pointer, size] : m_Sizes)
            std::free(pointer);
    }
    void* allocate(size_t size, const char*, const char*, int) override
    {
        // Free blocks are grouped by the size asked for and taken from the back, so a block freed
        // a moment ago is the first to be reused for a request of the same size.
        std::vector<void*>& freed = m_Freed[size];
        if (!freed.empty()) {
            void* pointer = freed.back();
            freed.pop_back();
            return pointer;
        }
        // aligned_alloc wants a size that is a multiple of the alignment, so the request is
        // rounded up to 16: 20 becomes 32, and 32 stays 32. The size recorded is the one asked
        // for, which is the key the next request will look up.
        void* pointer = std::aligned_alloc(16, (size + 15) & ~size_t(15));
        m_Sizes[pointer] = size;
        return pointer;
    }
    // Nothing goes back to the heap here; the block waits in its size's list. A pointer this
    // allocator did not make has no entry, and at() throws for it.
    void deallocate(void* pointer) override
    {
        if (pointer != nullptr)
            m_Freed[m_Sizes.at(pointer)].push_back(pointer);
    }

private:
    std::unordered_map<void*, size_t> m_Sizes;
    std::unordered_map<size_t, std::vector<void*>> m_Freed;
};

// Runs the whole kit on the recycling allocator. The replacement is installed before the engine
// starts and removed after it has stopped, so each block is returned to the allocator that made
// it.
class RecyclingPhysicsFixture : public PhysicsFixture {
protected:
    void SetUp() override
    {
        GetPhysicsKitAllocator().replacement = &m_Allocator;
        PhysicsFixture::SetUp();
    }
    void TearDown() override
    {
        PhysicsFixture::TearDown();
        GetPhysicsKitAllocator().replacement = nullptr;
    }
    RecyclingKitAllocator m_Allocator;
};

// A trigger destroyed and another made in its place between two steps, its shape at the same address: the new
// pair is a new touch, not the old one's stay.
TEST_F(RecyclingPhysicsFixture, ATriggerMadeAtADestroyedOnesAddressEntersAfresh)
{
    BoxCollider& zone = MakeBox("zone", Vector3f(0, 0, 0), Vector3f(4, 4, 4), true);
    MakeBody("guest", Vector3f(0, 0, 0), true, false);
    Steps(2);
    // Kept for its address only. The shape is gone after the next line, so the pointer may be
    // compared but not followed.
    const physicskit::PkShape* oldShape = zone.GetShape();
    DestroyObjectImmediate(&zone.GetGameObject());
    BoxCollider& successor = MakeBox("successor", Vector3f(0, 0, 0), Vector3f(4, 4, 4), true);
    // The premise of the test: if the address were not reused, the case it guards against would
    // not arise, so the test stops here instead of passing for nothing.
    ASSERT_EQ(successor.GetShape(), oldShape) << "the allocator double hands the block back";
    // Drops what the first zone sent, including anything from its destruction, so the next step's
    // messages stand alone.
    g_Messages.clear();
    Steps(1);
    const std::vector<std::string> expected = {"successor: TriggerEnter guest", "guest: TriggerEnter successor",
                                               "successor: TriggerStay guest", "guest: TriggerStay successor"};
    EXPECT_EQ(g_Messages, expected);
}

// The guest jumps from inside one trigger to inside the other, 4 units away, in a single step.
// That step reports both changes, and the expected list fixes the order for the whole step: exits,
// then enters, then stays, with the trigger told before its visitor in each pair.
TEST_F(PhysicsFixture, MovingFromOneTriggerIntoAnotherExitsFirstThenEntersThenStays)
{
    MakeBox("first", Vector3f(0, 0, 0), Vector3f(1, 1, 1), true);
    MakeBox("second", Vector3f(4, 0, 0), Vector3f(1, 1, 1), true);
    Rigidbody& guest = MakeBody("guest", Vector3f(0, 0, 0), true, false);
    Steps(2);
    g_Messages.clear();
    guest.MovePosition(Vector3f(4, 0, 0));
    Steps(1);
    const std::vector<std::string> expected = {"first: TriggerExit guest",   "guest: TriggerExit first",
                                               "second: TriggerEnter guest", "guest: TriggerEnter second",
                                               "second: TriggerStay guest",  "guest: TriggerStay second"};
    EXPECT_EQ(g_Messages, expected);
}

// Switching a collider off releases its shape at once, and switching it on makes a new one. To the
// scene the new shape is a new visitor, so the messages must begin with an enter and not go on
// with a stay.
TEST_F(PhysicsFixture, DisablingAColliderInATriggerExitsAndEnablingItEntersAgain)
{
    BoxCollider& zone = MakeBox("zone", Vector3f(0, 0, 0), Vector3f(4, 4, 4), true);
    Rigidbody& guest = MakeBody("guest", Vector3f(0, 0, 0), true, false);
    Steps(2);
    ASSERT_FALSE(g_Messages.empty());
    EXPECT_EQ(g_Messages[0], "zone: TriggerEnter guest");
    // MakeBody returns the body, so its sphere has to be looked up by class.
    Collider& guestCollider =
        *static_cast<Collider*>(guest.GetGameObject().FindComponentByClassID(SphereCollider::GetClassIDStatic()));
    g_Messages.clear();
    guestCollider.SetEnabled(false);
    EXPECT_EQ(guestCollider.GetShape(), nullptr);
    Steps(2);
    // Only stays are ruled out here; an exit for the vanished shape is allowed.
    for (const std::string& message : g_Messages)
        EXPECT_FALSE(Contains(message, "Stay")) << message;
    g_Messages.clear();
    guestCollider.SetEnabled(true);
    EXPECT_NE(guestCollider.GetShape(), nullptr);
    Steps(1);
    ASSERT_FALSE(g_Messages.empty());
    EXPECT_EQ(g_Messages[0], "zone: TriggerEnter guest");
    // The trigger itself toggled: its shape goes and comes back the same way.
    g_Messages.clear();
    zone.SetEnabled(false);
    Steps(1);
    zone.SetEnabled(true);
    Steps(1);
    ASSERT_FALSE(g_Messages.empty());
    EXPECT_EQ(g_Messages[0], "zone: TriggerEnter guest");
}

// The ball's lowest point starts 0.1 above the floor. Falling 0.003924 n (n + 1) / 2 in n steps,
// it has gone 0.110 after the seventh, so ten steps cover the contact and some stays after it.
TEST_F(PhysicsFixture, CollisionMessagesGoToSideAThenSideBAndEnterBeforeStay)
{
    MakeBox("floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    MakeBody("ball", Vector3f(0, 0.6f, 0), false, true);
    Steps(10);
    ASSERT_GE(g_Messages.size(), 2u);
    // The first message of each side is the enter, and the two sides of one record follow each other.
    EXPECT_TRUE(Contains(g_Messages[0], "CollisionEnter")) << g_Messages[0];
    EXPECT_TRUE(Contains(g_Messages[1], "CollisionEnter")) << g_Messages[1];
    // The first four letters are enough to tell the two receivers apart: "floo" and "ball".
    EXPECT_NE(g_Messages[0].substr(0, 4), g_Messages[1].substr(0, 4));
    bool sawStay = false;
    for (size_t i = 2; i < g_Messages.size(); ++i) {
        EXPECT_FALSE(Contains(g_Messages[i], "CollisionEnter")) << g_Messages[i];
        sawStay = sawStay || Contains(g_Messages[i], "CollisionStay");
    }
    EXPECT_TRUE(sawStay);
}

// The ball starts resting, its centre one radius above the floor's top at y = 0, so the contact
// exists within the first steps and the log can be cleared.
TEST_F(PhysicsFixture, LeavingTheFloorSendsExitToBothSidesAndNothingAfter)
{
    MakeBox("floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    Rigidbody& ball = MakeBody("ball", Vector3f(0, 0.5f, 0), false, true);
    Steps(5);
    ASSERT_FALSE(g_Messages.empty());
    g_Messages.clear();
    // At 50 m/s the ball rises about one unit in a step, well clear of the floor, so the pair ends
    // without lingering at its edge.
    ball.SetVelocity(Vector3f(0, 50, 0));
    Steps(3);
    std::vector<std::string> exits;
    for (const std::string& message : g_Messages) {
        if (Contains(message, "CollisionExit"))
            exits.push_back(message);
    }
    ASSERT_EQ(exits.size(), 2u) << testing::PrintToString(g_Messages);
    // The two sides of the record, one after the other, each naming the other side.
    EXPECT_TRUE((exits[0] == "ball: CollisionExit floor" && exits[1] == "floor: CollisionExit ball") ||
                (exits[0] == "floor: CollisionExit ball" && exits[1] == "ball: CollisionExit floor"))
        << testing::PrintToString(exits);
    // The exit is the last collision message: no stay after it.
    EXPECT_TRUE(Contains(g_Messages.back(), "CollisionExit")) << testing::PrintToString(g_Messages);
}

TEST_F(PhysicsFixture, RaycastCases)
{
    MakeBox("near", Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    MakeBox("layer2", Vector3f(0, 0, 3), Vector3f(1, 1, 1), false, 2);
    RaycastHit hit{};
    // A zero direction hits nothing.
    EXPECT_FALSE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 100.0f, ~0u, hit));
    // Every layer: the layer-2 box first.
    ASSERT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 2), 100.0f, ~0u, hit));
    // The direction passed was (0, 0, 2). The distance is still in world units, 2.5, and not
    // halved to 1.25, so the direction's length does not matter.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
    // Mask -5 (every layer but 2) skips it.
    ASSERT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, UInt32(-5), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_EQ(static_cast<Collider*>(hit.collider)->GetGameObject().GetName(), std::string("near"));
    // The normal points back at the ray's start, against its direction.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);
    // An infinite distance works.
    ASSERT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 1),
                                                 std::numeric_limits<float>::infinity(), UInt32(-5), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    // Too short.
    EXPECT_FALSE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 2.0f, ~0u, hit));
    // From inside a box, the box behind it.
    ASSERT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 3), Vector3f(0, 0, 1), 100.0f, ~0u, hit));
    // From z = 3, inside the layer-2 box, that box is not reported although the mask allows it.
    // The next near face is at 4.5, which is 1.5 away.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
    EXPECT_EQ(static_cast<Collider*>(hit.collider)->GetGameObject().GetName(), std::string("near"));
    // Through the IRaycast interface too.
    RaycastHit viaInterface{};
    ASSERT_TRUE(GetPhysicsKitRaycastInterface()->Raycast(PhysicsRay{Vector3f(0, 0, 0), Vector3f(0, 0, 1)}, 100.0f,
                                                         UInt32(-5), viaInterface));
    EXPECT_NEAR(viaInterface.distance, 4.5f, 1e-4);
    // The walls and boxes have no Rigidbody, so the owner is the collider's own game object.
    EXPECT_EQ(GetPhysicsKitRaycastInterface()->GetHitOwner(viaInterface)->GetName(), std::string("near"));
}

// The walls stand one unit apart and are 0.2 thick, from z = 2 to z = 201, so none overlap and
// 1000 units reach past the last. A fixed hit buffer smaller than 200 would show up here as a
// short count.
TEST_F(PhysicsFixture, RaycastAllThroughTwoHundredCollidersGivesTwoHundred)
{
    for (int i = 0; i < 200; ++i)
        MakeBox("wall", Vector3f(0, 0, 2.0f + i), Vector3f(1, 1, 0.2f));
    // The result is a reference, not a copy. The second query goes into an array of the test's
    // own, because the interface appends to what it is given.
    const dynamic_array<RaycastHit>& hits =
        m_Physics->RaycastAll(PhysicsRay{Vector3f(0, 0, 0), Vector3f(0, 0, 1)}, 1000.0f, ~0u);
    EXPECT_EQ(hits.size(), 200u);
    dynamic_array<RaycastHit> appended;
    GetPhysicsKitRaycastInterface()->RaycastAll(PhysicsRay{Vector3f(0, 0, 0), Vector3f(0, 0, 1)},
                                                std::numeric_limits<float>::infinity(), ~0u, appended);
    EXPECT_EQ(appended.size(), 200u);
}

// Bit b of row a tells whether layers a and b collide. Both bits of the pair are cleared, row 0
// bit 3 and row 3 bit 0, so the answer is the same whichever layer is named first.
TEST_F(PhysicsFixture, IgnoredLayerPairsDoNotCollide)
{
    m_Physics->m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    m_Physics->m_LayerCollisionMatrix[0] &= ~(1u << 3);
    m_Physics->m_LayerCollisionMatrix[3] &= ~1u;
    EXPECT_TRUE(m_Physics->GetIgnoreLayerCollision(0, 3));
    EXPECT_TRUE(m_Physics->GetIgnoreLayerCollision(3, 0));
    EXPECT_FALSE(m_Physics->GetIgnoreLayerCollision(0, 0));
    {
        LogCapture capture;
        // Layers run from 0 to 31. Layer 40 is answered with false and a log entry, not with a
        // read past the matrix.
        EXPECT_FALSE(m_Physics->GetIgnoreLayerCollision(40, 0));
        EXPECT_NE(capture.Stop(), "");
    }
}

TEST_F(PhysicsFixture, AStoredLayerMatrixUnderThirtyTwoEntriesIsPaddedWithAllOnes)
{
    m_Physics->m_LayerCollisionMatrix.assign(3, 0x0Fu);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*m_Physics);
    // A second manager that is never put into the context: it exists only to be read into, and has
    // to be deleted here because Stop does not know of it.
    PhysicsManager* loaded = Make<PhysicsManager>();
    ObjectTest::ReadObject(*loaded, bytes, false);
    ASSERT_EQ(loaded->m_LayerCollisionMatrix.size(), 32u);
    // Entries 0 to 2 come from the data and keep 0x0F; entries 3 to 31 are filled with all ones,
    // so layers the data does not mention collide with everything.
    EXPECT_EQ(loaded->m_LayerCollisionMatrix[2], 0x0Fu);
    EXPECT_EQ(loaded->m_LayerCollisionMatrix[3], 0xFFFFFFFFu);
    EXPECT_EQ(loaded->m_LayerCollisionMatrix[31], 0xFFFFFFFFu);
    DeleteObject(loaded);
}

// Refused values leave the old one in place instead of being clamped, so after 0 and -1 the offset
// is still the default 0.01.
TEST_F(PhysicsFixture, ContactOffsetOfZeroOrLessIsRefused)
{
    LogCapture capture;
    m_Physics->SetDefaultContactOffset(0.0f);
    m_Physics->SetDefaultContactOffset(-1.0f);
    EXPECT_EQ(m_Physics->GetDefaultContactOffset(), 0.01f);
    EXPECT_NE(capture.Stop(), "");
    m_Physics->SetDefaultContactOffset(0.05f);
    EXPECT_EQ(m_Physics->GetDefaultContactOffset(), 0.05f);
}

// The stored direction and the axis in use are two things: 5 is kept and written out again, while
// the shape is built along axis 0. Data with such a value therefore survives loading and saving
// unchanged.
TEST_F(PhysicsFixture, CapsuleDirectionOutsideTheAxesUsesTheFirstAxisAndKeepsTheValue)
{
    Vexil::GameObject& gameObject = MakeObject("capsule", Vector3f(0, 0, 0));
    CapsuleCollider& capsule = Add<CapsuleCollider>(gameObject);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f);
    capsule.SetDirection(5);
    gameObject.Activate();
    EXPECT_EQ(capsule.GetDirection(), 5);
    EXPECT_EQ(capsule.GetAxis(), 0);
    // Along X: 2 long each way; along Y only the radius.
    RaycastHit hit{};
    ASSERT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(-10, 0, 0), Vector3f(1, 0, 0), 100.0f, ~0u, hit));
    // Height 4 counts the round ends, so along x the capsule reaches 2 from its centre: from -10
    // that is 8. Across it only the radius counts, 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 8.0f, 5e-3);
    ASSERT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(0, -10, 0), Vector3f(0, 1, 0), 100.0f, ~0u, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 5e-3);  // the kit's convex ray cast on a capsule
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(capsule);
    CapsuleCollider* loaded = Make<CapsuleCollider>();
    ObjectTest::ReadObject(*loaded, bytes, false);
    EXPECT_EQ(loaded->GetDirection(), 5);
    DeleteObject(loaded);
}

// The body exists but has no place in the scene, so rays miss it and setters, forces and moves
// pass without effect or error. Activation is what puts it in.
TEST_F(PhysicsFixture, ABodyOfAnInactiveGameObjectIsOutOfTheScene)
{
    Vexil::GameObject& gameObject = MakeObject("inactive", Vector3f(0, 0, 5));
    Rigidbody& body = Add<Rigidbody>(gameObject);
    Add<SphereCollider>(gameObject).SetRadius(0.5f);
    EXPECT_FALSE(body.IsInScene());
    RaycastHit hit{};
    EXPECT_FALSE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, ~0u, hit));
    body.SetVelocity(Vector3f(1, 2, 3));
    body.AddForce(Vector3f(1, 0, 0), 0);
    body.MovePosition(Vector3f(1, 1, 1));
    Steps(1);
    EXPECT_EQ(PositionOf(body).z, 5.0f);
    gameObject.Activate();
    EXPECT_TRUE(body.IsInScene());
    EXPECT_TRUE(m_Physics->RaycastAlongDirection(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, ~0u, hit));
}

// Reach is measured to the body's surface: the crate's centre is 2 away and its near side 1.5,
// both outside a radius of 1. The force is applied by the following step, so each check comes
// after a FixedStep.
TEST_F(PhysicsFixture, ExplosionForcePushesAwayAndNothingOutsideTheRadius)
{
    Rigidbody& body = MakeBody("crate", Vector3f(2, 0, 0), false, false);
    body.AddExplosionForce(10.0f, Vector3f(0, 0, 0), 1.0f, 0.0f, 1);  // out of reach (surface at 1.5)
    m_Physics->FixedStep();
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    body.AddExplosionForce(10.0f, Vector3f(0, 0, 0), 10.0f, 0.0f, 1);  // an impulse
    m_Physics->FixedStep();
    EXPECT_GT(body.GetVelocity().x, 0.0f);
    EXPECT_NEAR(body.GetVelocity().y, 0.0f, 1e-5);
    // Radius 0: no fall-off, full force.
    Rigidbody& other = MakeBody("barrel", Vector3f(0, 0, 30), false, false);
    other.AddExplosionForce(10.0f, Vector3f(0, 0, 20), 0.0f, 0.0f, 2);  // a velocity change
    m_Physics->FixedStep();
    // A velocity change ignores mass, and radius 0 means no fall-off, so the 10 arrives as 10 m/s,
    // pointing from z = 20 towards the barrel at z = 30.
    EXPECT_NEAR(other.GetVelocity().z, 10.0f, 1e-3);
}

// Two poses are in play: the simulated one, which steps must start from, and the drawn one, which
// Interpolate writes to the Transform. RestoreSimulatedPoses has to run before stepping, or the
// drawn pose would be taken for the simulated one.
TEST_F(PhysicsFixture, InterpolationShowsThePoseBeforeTheStepAtTheStepsStartAndTheStepRestoresIt)
{
    Rigidbody& body = MakeBody("ball", Vector3f(0, 100, 0), false, true);
    body.SetInterpolation(1);
    // The extra state exists only while interpolation is on; setting the mode to 0 releases it, as
    // the end of the test checks.
    ASSERT_NE(body.GetInterpolationState(), nullptr);
    m_Physics->FixedStep();
    const float simulated = PositionOf(body).y;
    EXPECT_LT(simulated, 100.0f);
    // The game clock stands at the fixed clock: the fraction is 0, the pose the one before the step.
    ASSERT_EQ(m_Time->GetCurTime(), m_Time->GetFixedTime());
    m_Physics->Interpolate();
    EXPECT_NEAR(PositionOf(body).y, 100.0f, 1e-4);
    // The first fixed step of the next frame puts the simulated pose back before stepping.
    m_Physics->RestoreSimulatedPoses();
    EXPECT_NEAR(PositionOf(body).y, simulated, 1e-4);
    // Switched off, the state goes.
    body.SetInterpolation(0);
    EXPECT_EQ(body.GetInterpolationState(), nullptr);
}

// The fraction is the time since the last step over the step's length: 0.01 / 0.02 = 0.5. A step
// of 0 or less would divide by zero or turn the sign, so it gives 1, the simulated pose itself.
TEST_F(PhysicsFixture, InterpolationFractionUsesDoubleTimeAndOneForNoStep)
{
    EXPECT_EQ(PhysicsManager::InterpolationFraction(0.5, 0.0), 1.0f);
    EXPECT_EQ(PhysicsManager::InterpolationFraction(0.5, -1.0), 1.0f);
    EXPECT_NEAR(PhysicsManager::InterpolationFraction(0.01, 0.02), 0.5f, 1e-6);
    // At 100000 s a float time has a resolution of about 8 ms; double keeps the fraction exact.
    const double fixedTime = 100000.0, now = 100000.005;
    EXPECT_NEAR(PhysicsManager::InterpolationFraction(now - fixedTime, 0.02), 0.25f, 1e-4);
}

// The player's frame on a virtual clock: the time manager's update, the fixed steps it asks for (the first one
// putting the simulated poses back), then the interpolation of what is drawn.
double s_PhysicsTestClock = 0.0;

// Replaces the player's clock with a variable the test moves, so frames have exact lengths. Unlike
// Steps, Frame lets the time manager decide how many fixed steps a frame needs.
class InterpolationFixture : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        s_PhysicsTestClock = 100.0;
        // The hook is in place before ResetTime, so the time manager takes its new starting point
        // from the virtual clock.
        SetPlayerClockHooks({.getTimeSinceStartup = [] { return s_PhysicsTestClock; }});
        m_Time->ResetTime(true);
        m_Time->Update();  // the frame after a reset only counts
    }
    void TearDown() override
    {
        // The hooks outlive the fixture, so the real clock goes back for the tests that follow.
        SetPlayerClockHooks({.getTimeSinceStartup = &PlayerClockHooks::MonotonicSecondsSinceFirstCall});
        PhysicsFixture::TearDown();
    }
    // One player frame: advance the clock, run the fixed steps that are due, then place what is
    // drawn. A frame shorter than a step, such as 0.001 s, may run no step at all and only
    // interpolate.
    void Frame(double seconds)
    {
        s_PhysicsTestClock += seconds;
        m_Time->Update();
        bool first = true;
        while (m_Time->StepFixedTime()) {
            // Needed before the first step only. Interpolate has not run since, so later steps of
            // the same frame already start from the simulated pose.
            if (first)
                m_Physics->RestoreSimulatedPoses();
            first = false;
            m_Physics->FixedStep();
        }
        m_Physics->Interpolate();
    }
};

// A body at 10 m/s drawn between two steps: interpolated, it shows where it was at the frame's time, one step
// behind the simulation; extrapolated, where it will be, one step ahead. Frames of every length, none on a step.
TEST_F(InterpolationFixture, ABodyBetweenTwoStepsIsDrawnWhereItsTimeSaysAndTheStepResumesFromTheSimulation)
{
    struct Case {
        const char* name;
        int mode;
        float lead;  // metres ahead of 10 m/s x the frame's time
    };
    // Extrapolation leads by one step: 0.02 s at 10 m/s is 0.2.
    const Case cases[] = {{"interpolated", 1, 0.0f}, {"extrapolated", 2, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = MakeBody(c.name, Vector3f(0, 0, 0), false, false);
        body.SetInterpolation(c.mode);
        body.SetVelocity(Vector3f(10, 0, 0));
        const double start = m_Time->GetCurTime();
        for (double seconds : {0.013, 0.007, 0.031, 0.02, 0.045, 0.001, 0.0165}) {
            Frame(seconds);
            const double t = m_Time->GetCurTime() - start;
            SCOPED_TRACE(t);
            // Time past the last fixed step, which must stay within one step; outside that range
            // the drawn pose would leave the span between two poses.
            const double since = m_Time->GetCurTime() - m_Time->GetFixedTime();
            ASSERT_GE(since, 0.0);
            ASSERT_LT(since, 0.02);
            // Trace for t = 0.013: the simulation has made one step and stands at 0.2.
            // Interpolated, the body is drawn 0.013 / 0.02 = 0.65 of the way from 0 to 0.2, at
            // 0.13, which is 10 t. Extrapolated, it is drawn the same share of a step beyond 0.2,
            // at 0.33.
            EXPECT_NEAR(PositionOf(body).x, 10.0 * t + c.lead, 1e-3);
            // The simulation holds its own pose, a whole step on from the last one drawn from.
            EXPECT_NEAR(body.GetActor()->getGlobalPose().p.x, 10.0 * (t - since) + 0.2, 1e-3);
        }
        // The next frame's first step starts from the simulated pose, not from the one drawn.
        const float simulated = body.GetActor()->getGlobalPose().p.x;
        m_Physics->RestoreSimulatedPoses();
        EXPECT_NEAR(PositionOf(body).x, simulated, 1e-5);
        DestroyObjectImmediate(&body.GetGameObject());
        // Sets the clocks back to a common start, so the second case does not inherit the time
        // left over by the first.
        m_Time->ResetTime(true);
        m_Time->Update();
    }
}

TEST_F(PhysicsFixture, PhysicMaterialReadsTheOldBouncinessName)
{
    PhysicMaterial* source = Make<PhysicMaterial>();
    source->dynamicFriction = 0.25f;
    source->bounciness = 0.75f;
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    // The stored layout as older data declared it: the same fields, the bounciness under its old name.
    TypeTree stored;
    // Only the description of the data is changed, not the bytes. Reading checks the stored names
    // against today's, so renaming one field makes the same bytes look like older data.
    GenerateTypeTreeForObject(*source, stored, kTypeTreeForComparison);
    const TypeTreeCursor field = stored.Root().FindByPath("bounciness");
    ASSERT_FALSE(field.IsNull());
    stored.SetFieldName(field, "bouncyness");
    PhysicMaterial* loaded = Make<PhysicMaterial>();
    ObjectTest::ReadObjectChecked(*loaded, bytes, stored);
    EXPECT_EQ(loaded->dynamicFriction, 0.25f);
    // 0.75 can only have come through the old name, since the stored description no longer
    // contains the new one.
    EXPECT_EQ(loaded->bounciness, 0.75f);
    DeleteObject(loaded);
    DeleteObject(source);
}

// ---- Joints ----

class JointFixture : public PhysicsFixture {
protected:
    // An inactive body with a small sphere; the caller adds its joint and activates.
    Vexil::GameObject& MakeJointBody(const char* name, const Vector3f& position)
    {
        // Left inactive because a joint is built on activation, from the settings it has at that
        // moment. The sphere is small so that neighbouring bodies in the tests do not touch.
        Vexil::GameObject& gameObject = MakeObject(name, position);
        Add<Rigidbody>(gameObject);
        Add<SphereCollider>(gameObject).SetRadius(0.1f);
        Add<MessageRecorder>(gameObject);
        return gameObject;
    }
    // Looks the component up by T's own class ID and returns null when there is none, which is how
    // tests see that a broken joint was destroyed. It serves for Rigidbody as well.
    template <class T>
    T* JointOf(Vexil::GameObject& gameObject)
    {
        return static_cast<T*>(gameObject.FindComponentByClassID(T::GetClassIDStatic()));
    }
};

// The pendulum has length 2 and starts at its lowest point with 3 m/s. That is enough to climb 9 /
// 19.62 = 0.46, which is about 1.3 to the side, so a reach of more than 0.5 shows that it swings
// and is not frozen.
TEST_F(JointFixture, AHingeToTheWorldSwingsAtItsLengthInThePlaneOfItsAxis)
{
    Vexil::GameObject& bob = MakeJointBody("bob", Vector3f(0, -2, 0));
    auto& hinge = Add<Vexil::HingeJoint>(bob);
    hinge.Reset();
    // The anchor is in the body's own space: (0, 2, 0) seen from (0, -2, 0) is the origin.
    hinge.SetAnchor(Vector3f(0, 2, 0));  // the world origin
    hinge.SetAxis(Vector3f(0, 0, 1));
    bob.Activate();
    ASSERT_NE(hinge.GetPhysicsJoint(), nullptr);
    Rigidbody& body = *static_cast<Rigidbody*>(bob.FindComponentByClassID(Rigidbody::GetClassIDStatic()));
    body.SetVelocity(Vector3f(3, 0, 0));
    float furthest = 0.0f;
    for (int step = 0; step < 150; ++step) {
        m_Physics->FixedStep();
        const Vector3f p = PositionOf(body);
        // The length must hold at every step, not just at the end, since a soft joint would
        // stretch at the bottom of the swing where the pull is greatest.
        ASSERT_NEAR(Magnitude(p), 2.0f, 0.03f) << "step " << step;
        ASSERT_NEAR(p.z, 0.0f, 1e-3f) << "step " << step;
        furthest = std::max(furthest, std::fabs(p.x));
    }
    EXPECT_GT(furthest, 0.5f);
}

// The hinge's range is handed over in radians with its ends exchanged and negated: -30 to 60
// degrees becomes -60 to 30, which is -1.047 to 0.524. Ranges are held within 177 degrees either
// way, so 200 arrives as 3.089.
TEST_F(JointFixture, HingeSettingsReachTheKitInRadiansMirroredAndClamped)
{
    // Contact distances of 0 and 5 degrees both arrive as 0.2, while 20 degrees is 0.349 and
    // passes through: the kit gets 0.2 as the least in these cases. Equal ends, 10 and 10, stay
    // equal and become -10 degrees twice.
    struct Case {
        float min, max, contact;
        float lower, upper, contactDistance;
    } cases[] = {
        {-30, 60, 0, -1.0471976f, 0.5235988f, 0.2f},         {-90, 90, 5, -1.5707964f, 1.5707964f, 0.2f},
        {-90, 90, 20, -1.5707964f, 1.5707964f, 0.34906587f}, {10, 10, 0, -0.17453294f, -0.17453294f, 0.2f},
        {-200, 200, 0, -3.0892327f, 3.0892327f, 0.2f},
    };
    for (const Case& c : cases) {
        Vexil::GameObject& door = MakeJointBody("door", Vector3f(0, 0, 0));
        auto& hinge = Add<Vexil::HingeJoint>(door);
        hinge.Reset();
        hinge.m_UseLimits = true;
        hinge.m_Limits.min = c.min;
        hinge.m_Limits.max = c.max;
        hinge.m_Limits.contactDistance = c.contact;
        door.Activate();
        auto* revolute = static_cast<physicskit::PkRevoluteJoint*>(hinge.GetPhysicsJoint());
        ASSERT_NE(revolute, nullptr);
        // Returned by value, so it is a snapshot of the limit at this moment.
        const physicskit::PkJointAngularLimitPair limit = revolute->getLimit();
        EXPECT_NEAR(limit.lower, c.lower, 1e-6f) << c.min << ".." << c.max;
        EXPECT_NEAR(limit.upper, c.upper, 1e-6f) << c.min << ".." << c.max;
        EXPECT_NEAR(limit.contactDistance, c.contactDistance, 1e-6f) << c.contact;
    }

    Vexil::GameObject& wheel = MakeJointBody("wheel", Vector3f(0, 0, 0));
    auto& motor = Add<Vexil::HingeJoint>(wheel);
    motor.Reset();
    motor.m_UseMotor = true;
    motor.m_Motor.targetVelocity = 180.0f;
    motor.m_Motor.force = 10.0f;
    wheel.Activate();
    auto* revolute = static_cast<physicskit::PkRevoluteJoint*>(motor.GetPhysicsJoint());
    ASSERT_NE(revolute, nullptr);
    // Degrees per second become radians per second: 180 is pi.
    EXPECT_FLOAT_EQ(revolute->getDriveVelocity(), 3.1415927f);

    // The spring replaces the revolute joint with a D6 one; spring and motor together leave no joint at all.
    motor.SetUseMotor(false);
    motor.SetUseSpring(true);
    ASSERT_NE(motor.GetPhysicsJoint(), nullptr);
    // Changing these switches can replace the kit joint with one of another type, so a pointer
    // taken before, like revolute above, must not be used after it; the test fetches the joint
    // again.
    EXPECT_EQ(motor.GetPhysicsJoint()->getType(), physicskit::PkJointType::eD6);
    motor.SetUseMotor(true);
    EXPECT_EQ(motor.GetPhysicsJoint(), nullptr);
    m_Physics->FixedStep();
}

// The pair (1, 0) is the case of interest: the maximum lies below the minimum, and the kit must
// receive it as 0 to 1. Each case uses a new joint, so no value left by the one before can hide a
// refused setting.
TEST_F(JointFixture, ASpringJointsRangeIsPassedInOrderOrSwappedFromAFreshKitJoint)
{
    struct Case {
        float minDistance, maxDistance, kitMin, kitMax;
    } cases[] = {{1, 2, 1, 2}, {1, 0, 0, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        Vexil::GameObject& weight = MakeJointBody("weight", Vector3f(0, -1, 0));
        auto& spring = Add<Vexil::SpringJoint>(weight);
        spring.Reset();
        spring.m_MinDistance = c.minDistance;
        spring.m_MaxDistance = c.maxDistance;
        weight.Activate();
        auto* distance = static_cast<physicskit::PkDistanceJoint*>(spring.GetPhysicsJoint());
        ASSERT_NE(distance, nullptr);
        EXPECT_EQ(distance->getMinDistance(), c.kitMin) << c.minDistance << ", " << c.maxDistance;
        EXPECT_EQ(distance->getMaxDistance(), c.kitMax) << c.minDistance << ", " << c.maxDistance;
        EXPECT_EQ(distance->getStiffness(), 10.0f);
    }
}

// Two rules: a joint on an object without a Rigidbody builds nothing, and a connected anchor not
// set by hand is worked out from the anchor.
TEST_F(JointFixture, AJointWithoutABodyMakesNothingAndTheConnectedAnchorFollowsTheAnchor)
{
    Vexil::GameObject& loose = MakeObject("loose", Vector3f(0, 0, 0));
    auto& orphan = Add<Vexil::FixedJoint>(loose);
    orphan.Reset();
    loose.Activate();
    EXPECT_EQ(orphan.GetPhysicsJoint(), nullptr);

    Vexil::GameObject& other = MakeJointBody("other", Vector3f(3, 0, 0));
    other.Activate();
    Vexil::GameObject& own = MakeJointBody("own", Vector3f(0, 0, 0));
    auto& hinge = Add<Vexil::HingeJoint>(own);
    hinge.Reset();
    hinge.SetAnchor(Vector3f(1, 0, 0));
    // Given before activation, so the joint is made between the two bodies from the start and not
    // to the world first.
    hinge.SetConnectedBody(static_cast<Rigidbody*>(other.FindComponentByClassID(Rigidbody::GetClassIDStatic())));
    own.Activate();
    ASSERT_NE(hinge.GetPhysicsJoint(), nullptr);
    // The anchor (1, 0, 0) is also x = 1 in the world, and the other body stands at x = 3, so seen
    // from there the same point is at -2.
    EXPECT_EQ(hinge.GetConnectedAnchor(), Vector3f(-2, 0, 0));
    // Deactivating releases the kit joint; activating again makes a new one.
    own.Deactivate(kNormalDeactivate);
    EXPECT_EQ(hinge.GetPhysicsJoint(), nullptr);
    own.Activate();
    EXPECT_NE(hinge.GetPhysicsJoint(), nullptr);
}

// The message goes out before the joint component is destroyed, and once: ten further steps add
// nothing to the log. The strong joint with its default limit is the control, as it shares the
// same steps.
TEST_F(JointFixture, ABrokenJointSendsOnJointBreakOnceAndIsDestroyed)
{
    // Gravity pulls a 1 kg body with about 10 N: a 2 N joint breaks, an unbreakable one holds.
    Vexil::GameObject& weak = MakeJointBody("weak", Vector3f(0, 0, 0));
    auto& breaking = Add<Vexil::FixedJoint>(weak);
    breaking.Reset();
    // The weight of 1 kg is 9.81 N, nearly five times this limit, so the joint gives way within
    // the first steps.
    breaking.SetBreakForce(2.0f);
    weak.Activate();
    Vexil::GameObject& strong = MakeJointBody("strong", Vector3f(5, 0, 0));
    Add<Vexil::FixedJoint>(strong).Reset();
    strong.Activate();
    ASSERT_NE(breaking.GetPhysicsJoint(), nullptr);

    Steps(3);
    ASSERT_EQ(g_Messages.size(), 1u);
    EXPECT_TRUE(Contains(g_Messages[0], "weak: JointBreak ")) << g_Messages[0];
    EXPECT_EQ(JointOf<Vexil::FixedJoint>(weak), nullptr);
    EXPECT_NE(JointOf<Vexil::FixedJoint>(strong), nullptr);
    Steps(10);
    EXPECT_EQ(g_Messages.size(), 1u);
    // Once free, the body has fallen for at least ten steps, which is more than 0.2, while the
    // held one stays in place.
    EXPECT_LT(PositionOf(*JointOf<Rigidbody>(weak)).y, -0.1f);
    EXPECT_NEAR(PositionOf(*JointOf<Rigidbody>(strong)).y, 0.0f, 0.01f);
}

// Covers values that a wrong hand-over would change without any visible effect on the motion: the
// frame, the break limits and the response threshold.
TEST_F(JointFixture, FramesDefaultsAndBreakLimitsReachTheKit)
{
    Vexil::GameObject& plain = MakeJointBody("plain", Vector3f(0, 0, 0));
    auto& hinge = Add<Vexil::HingeJoint>(plain);
    hinge.Reset();
    plain.Activate();
    // The anchor at the origin leaves the normal to the axis's perpendicular: (0, 1, 0) for (1, 0, 0).
    Vector3f anchor, axis, normal;
    hinge.ComputeWorldFrame(anchor, axis, normal);
    EXPECT_EQ(axis, Vector3f(1, 0, 0));
    EXPECT_EQ(normal, Vector3f(0, 1, 0));
    float force = 0, torque = 0;
    hinge.GetPhysicsJoint()->getBreakForce(force, torque);
    // An unbreakable joint reaches the kit as the largest finite float, for force and torque
    // alike.
    EXPECT_EQ(force, 3.4028235e38f);
    EXPECT_EQ(torque, 3.4028235e38f);
    hinge.SetBreakForce(250.0f);
    hinge.GetPhysicsJoint()->getBreakForce(force, torque);
    // A new limit goes to the existing kit joint at once, with no reactivation.
    EXPECT_EQ(force, 250.0f);
    hinge.SetEnablePreprocessing(false);
    // Switching preprocessing off sets a small response threshold in its place; switching it on
    // puts that back to zero.
    EXPECT_EQ(hinge.GetPhysicsJoint()->getConstraint()->getMinResponseThreshold(), 1e-8f);
    hinge.SetEnablePreprocessing(true);
    EXPECT_EQ(hinge.GetPhysicsJoint()->getConstraint()->getMinResponseThreshold(), 0.0f);
}

TEST_F(JointFixture, ATenLinkHingeChainKeepsItsLinksForSixHundredSteps)
{
    // Released straight from 30 degrees off the vertical.
    constexpr int kLinks = 10;
    // Half a unit in the direction 30 degrees off straight down: (0.25, -0.433). Link i stands at
    // i + 1 times this vector, so neighbours are 0.5 apart and the last one starts at x = 2.5.
    const Vector3f along(0.5f * 0.5f, -0.5f * 0.8660254f, 0);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kLinks; ++i) {
        Vexil::GameObject& link = MakeJointBody("link", along * float(i + 1));
        auto& hinge = Add<Vexil::HingeJoint>(link);
        hinge.Reset();
        hinge.SetAxis(Vector3f(0, 0, 1));
        // From a link, the vector -along leads back to the one before it; for the first link that
        // is the origin. The joint therefore starts without any error to correct.
        hinge.SetAnchor(-along);  // the previous link, or the world origin
        if (!bodies.empty())
            hinge.SetConnectedBody(bodies.back());
        link.Activate();
        ASSERT_NE(hinge.GetPhysicsJoint(), nullptr);
        bodies.push_back(JointOf<Rigidbody>(link));
    }
    float worst = 0.0f, minimumX = 0.0f;
    for (int step = 0; step < 600; ++step) {
        m_Physics->FixedStep();
        Vector3f previous(0, 0, 0);
        for (Rigidbody* body : bodies) {
            const Vector3f p = PositionOf(*body);
            // Tracks the largest error of any link at any step, so a brief stretch in the middle
            // of the run fails the test too.
            worst = std::max(worst, std::fabs(Magnitude(p - previous) - 0.5f));
            previous = p;
        }
        // After the inner loop, previous holds the position of the last link, the one that swings
        // furthest.
        minimumX = std::min(minimumX, previous.x);
    }
    EXPECT_LT(worst, 1e-2f);
    // It did swing through.
    EXPECT_LT(minimumX, -1.0f);
}

// The kit works in radians: the twist range is -20 to 70 degrees and both swings are 40. The
// position axes are locked and the angular ones limited, which makes the joint a ball socket with
// bounds.
TEST_F(JointFixture, CharacterJointLimitsReachTheKitAsSpecified)
{
    Vexil::GameObject& arm = MakeJointBody("arm", Vector3f(0, 0, 0));
    auto& joint = Add<Vexil::CharacterJoint>(arm);
    joint.Reset();
    arm.Activate();
    auto* d6 = static_cast<physicskit::PkD6Joint*>(joint.GetPhysicsJoint());
    ASSERT_NE(d6, nullptr);
    using physicskit::PkD6Axis;
    using physicskit::PkD6Motion;
    for (PkD6Axis axis : {PkD6Axis::eX, PkD6Axis::eY, PkD6Axis::eZ})
        EXPECT_EQ(d6->getMotion(axis), PkD6Motion::eLOCKED);
    for (PkD6Axis axis : {PkD6Axis::eTWIST, PkD6Axis::eSWING1, PkD6Axis::eSWING2})
        EXPECT_EQ(d6->getMotion(axis), PkD6Motion::eLIMITED);
    EXPECT_FLOAT_EQ(d6->getTwistLimit().lower, -0.34906587f);
    EXPECT_FLOAT_EQ(d6->getTwistLimit().upper, 1.2217306f);
    EXPECT_FLOAT_EQ(d6->getTwistLimit().contactDistance, 0.2f);
    EXPECT_FLOAT_EQ(d6->getSwingLimit().yAngle, 0.69813174f);
    EXPECT_FLOAT_EQ(d6->getSwingLimit().zAngle, 0.69813174f);
    EXPECT_FLOAT_EQ(d6->getSwingLimit().contactDistance, 0.2f);
    // Projection off still sends both tolerances.
    EXPECT_FLOAT_EQ(d6->getProjectionLinearTolerance(), 0.1f);
    // This is 180 degrees, sent although the projection flag is off, so switching projection on
    // later finds sensible tolerances.
    EXPECT_FLOAT_EQ(d6->getProjectionAngularTolerance(), 3.1415927f);
    EXPECT_EQ(d6->getConstraintFlags() & physicskit::ePROJECTION, 0);

    // A crossed pair is stored in order; an equal pair locks the twist.
    joint.m_LowTwistLimit.limit = 50.0f;
    joint.m_HighTwistLimit.limit = 10.0f;
    // The fields were written directly, past the setters, so the check has to be called by hand.
    // It swaps 50 and 10 into order and does not clamp either.
    joint.CheckConsistency();
    EXPECT_EQ(joint.m_LowTwistLimit.limit, 10.0f);
    EXPECT_EQ(joint.m_HighTwistLimit.limit, 50.0f);
    joint.SetLowTwistLimit({0.0f, 0.0f, 0.0f});
    joint.SetHighTwistLimit({0.0f, 0.0f, 0.0f});
    // The d6 pointer taken at the start is still used here: these setters change the kit joint in
    // place.
    EXPECT_EQ(d6->getMotion(PkD6Axis::eTWIST), PkD6Motion::eLOCKED);
    // A zero swing locks its axis only; a one-degree swing is sent as three.
    joint.SetSwing1Limit({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(d6->getMotion(PkD6Axis::eSWING1), PkD6Motion::eLOCKED);
    EXPECT_EQ(d6->getMotion(PkD6Axis::eSWING2), PkD6Motion::eLIMITED);
    joint.SetSwing1Limit({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(d6->getMotion(PkD6Axis::eSWING1), PkD6Motion::eLIMITED);
    // Three degrees in radians. Zero means locked, but a small swing above zero is widened to this
    // least angle instead.
    EXPECT_FLOAT_EQ(d6->getSwingLimit().yAngle, 0.05235988f);
    // Negative limit springs become zero.
    joint.SetTwistLimitSpring({-4.0f, 2.0f});
    EXPECT_EQ(joint.m_TwistLimitSpring.spring, 0.0f);
    // The negative spring becomes 0 while the damper of 2 beside it is kept, so the two are
    // checked separately.
    EXPECT_EQ(d6->getTwistLimit().damping, 2.0f);
    m_Physics->FixedStep();
}

// A fresh configurable joint leaves all six axes free. Its limits are sent even so: 3 degrees for
// the swings and a twist of zero width.
TEST_F(JointFixture, ConfigurableJointSettingsReachTheKitAsSpecified)
{
    Vexil::GameObject& crate = MakeJointBody("crate", Vector3f(0, 0, 0));
    auto& joint = Add<Vexil::ConfigurableJoint>(crate);
    joint.Reset();
    crate.Activate();
    auto* d6 = static_cast<physicskit::PkD6Joint*>(joint.GetPhysicsJoint());
    ASSERT_NE(d6, nullptr);
    using physicskit::PkD6Axis;
    using physicskit::PkD6Drive;
    using physicskit::PkD6Motion;
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(d6->getMotion(PkD6Axis(axis)), PkD6Motion::eFREE) << axis;
    EXPECT_FLOAT_EQ(d6->getSwingLimit().yAngle, 0.05235988f);
    EXPECT_FLOAT_EQ(d6->getSwingLimit().zAngle, 0.05235988f);
    EXPECT_FLOAT_EQ(d6->getSwingLimit().contactDistance, 0.2f);
    EXPECT_EQ(d6->getTwistLimit().lower, 0.0f);
    EXPECT_EQ(d6->getTwistLimit().upper, 0.0f);
    EXPECT_FLOAT_EQ(d6->getTwistLimit().contactDistance, 0.2f);
    EXPECT_EQ(d6->getLinearLimit().value, physicskit::PkJointLinearLimit().value);  // none sent

    // The mode works as two bits: 1 passes the spring, 2 passes the damper, 3 both and 0 neither.
    // The part not passed goes over as 0, while the force limit of 50 is sent in each mode.
    struct DriveCase {
        SInt32 mode;
        float stiffness, damping;
    } drives[] = {{3, 100, 5}, {2, 0, 5}, {1, 100, 0}, {0, 0, 0}};
    for (const DriveCase& c : drives) {
        joint.m_AngularXDrive = {c.mode, 100.0f, 5.0f, 50.0f};
        // The settings are written straight into the fields, so nothing reaches the kit until this
        // call.
        joint.ApplySettings();
        const physicskit::PkD6JointDrive drive = d6->getDrive(PkD6Drive::eTWIST);
        EXPECT_EQ(drive.stiffness, c.stiffness) << c.mode;
        EXPECT_EQ(drive.damping, c.damping) << c.mode;
        EXPECT_EQ(drive.forceLimit, 50.0f) << c.mode;
    }
    // The slerp mode sends only the slerp drive among the angular ones.
    joint.m_RotationDriveMode = 1;
    joint.m_AngularXDrive = {3, 7.0f, 7.0f, 7.0f};
    joint.m_SlerpDrive = {1, 30.0f, 0.0f, 9.0f};
    joint.ApplySettings();
    EXPECT_EQ(d6->getDrive(PkD6Drive::eSLERP).stiffness, 30.0f);
    // The twist drive was given stiffness 7 just above, and reading 0 shows it was not sent: 0 is
    // what the last table row, mode 0, left in the kit.
    EXPECT_EQ(d6->getDrive(PkD6Drive::eTWIST).stiffness, 0.0f);  // as the last X-and-YZ push left it

    // A limited X with no linear limit locks; with 0.5 it is limited with a contact distance of 0.2.
    joint.m_XMotion = 1;
    joint.ApplySettings();
    // A limited axis with a range of 0 has nowhere to go, so it is sent as locked. That is why the
    // limit has to be raised before the motion becomes limited.
    EXPECT_EQ(d6->getMotion(PkD6Axis::eX), PkD6Motion::eLOCKED);
    joint.m_LinearLimit.limit = 0.5f;
    joint.ApplySettings();
    EXPECT_EQ(d6->getMotion(PkD6Axis::eX), PkD6Motion::eLIMITED);
    EXPECT_EQ(d6->getLinearLimit().value, 0.5f);
    EXPECT_FLOAT_EQ(d6->getLinearLimit().contactDistance, 0.2f);

    // Axes configured in world space ignore the owner's rotation.
    crate.GetTransformPtr()->SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    Vector3f anchor, axis, normal;
    joint.ComputeWorldFrame(anchor, axis, normal);
    // A quarter turn about y carries the x axis to -z. With the world-space switch on, the same
    // joint answers (1, 0, 0) again.
    EXPECT_NEAR(axis.z, -1.0f, 1e-5f);
    joint.m_ConfiguredInWorldSpace = true;
    joint.ComputeWorldFrame(anchor, axis, normal);
    EXPECT_EQ(axis, Vector3f(1, 0, 0));
    EXPECT_EQ(normal, Vector3f(0, 1, 0));
}

TEST_F(JointFixture, ASwappedConfigurableJointKeepsTheOwnersFrameOnTheOwnersActor)
{
    Vexil::GameObject& base = MakeJointBody("base", Vector3f(3, 0, 0));
    base.Activate();
    Rigidbody& baseBody = *JointOf<Rigidbody>(base);
    // Gravity is off for both bodies, so any movement later on can come only from the joint
    // pulling at a wrongly placed frame.
    baseBody.SetUseGravity(false);
    Vexil::GameObject& arm = MakeJointBody("arm", Vector3f(0, 0, 0));
    auto& joint = Add<Vexil::ConfigurableJoint>(arm);
    joint.Reset();
    joint.m_XMotion = joint.m_YMotion = joint.m_ZMotion = 0;
    joint.m_AngularXMotion = joint.m_AngularYMotion = joint.m_AngularZMotion = 0;
    // Swapping exchanges the actors: the connected body becomes actor 0 and the owner actor 1. The
    // frames have to change places with them, or each body would get the other's anchor.
    joint.m_SwapBodies = true;
    joint.SetAnchor(Vector3f(1, 0, 0));
    joint.SetConnectedBody(&baseBody);
    arm.Activate();
    Rigidbody& armBody = *JointOf<Rigidbody>(arm);
    armBody.SetUseGravity(false);
    ASSERT_NE(joint.GetPhysicsJoint(), nullptr);
    physicskit::PkRigidActor *actor0 = nullptr, *actor1 = nullptr;
    joint.GetPhysicsJoint()->getActors(actor0, actor1);
    EXPECT_EQ(actor1, armBody.GetActor());
    EXPECT_EQ(actor0, baseBody.GetActor());
    EXPECT_NEAR(joint.GetPhysicsJoint()->getLocalPose(1).p.x, 1.0f, 1e-6f);  // the owner's anchor
    // The shared point is at x = 1 in the world; from the base at x = 3 that is -2. With the two
    // frames exchanged the joint would drag the bodies apart or together.
    EXPECT_NEAR(joint.GetPhysicsJoint()->getLocalPose(0).p.x, -2.0f, 1e-6f);

    // Made again and framed again: nothing moves.
    auto still = [&](const char* when) {
        // Twenty steps give a misplaced frame time to show, since the kit joint would pull the
        // bodies towards it. The same check runs after remaking, reframing and changing the break
        // limit, because each may write the frames again.
        Steps(20);
        EXPECT_NEAR(PositionOf(armBody).x, 0.0f, 1e-3f) << when;
        EXPECT_NEAR(PositionOf(baseBody).x, 3.0f, 1e-3f) << when;
    };
    still("made");
    joint.Create();
    still("made again");
    joint.SetAnchor(Vector3f(1, 0, 0));
    still("framed again");
    joint.SetBreakForce(1e6f);
    still("break limit changed");
}

TEST_F(JointFixture, OlderJointDataLoadsIntoTodaysLimitsSpringsAndDrives)
{
    // An older limit stored its own spring where today's keeps the contact distance (and a damper after it).
    auto olderLimits = [](TypeTree& tree, std::initializer_list<const char*> names) {
        // Marking the root as version 1 makes the reader take the path for older data. Version and
        // field names have to be changed together to look like data from then.
        tree.GetNode(tree.Root()).m_Version = 1;
        for (const char* name : names) {
            const TypeTreeCursor limit = tree.Root().FindByPath(name);
            // An ASSERT inside a lambda leaves the lambda only; the test itself goes on.
            ASSERT_FALSE(limit.IsNull()) << name;
            tree.SetTypeName(limit, "SoftJointLimit_Vexil4");
            // The bytes stay as they are. The float written as the contact distance is now
            // described as the limit's spring, so a contact distance of 8 is read back as a spring
            // of 8.
            tree.SetFieldName(limit.FindByPath("contactDistance"), "spring");
        }
    };
    auto readBack = [](Object& object, const std::function<void(TypeTree&)>& edit) {
        // Written first and read into the same object afterwards, so every field that the data
        // does not carry keeps the value it has at that time unless the reader resets it.
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(object);
        TypeTree tree;
        GenerateTypeTreeForObject(object, tree, 0);
        edit(tree);
        ObjectTest::ReadObjectChecked(object, bytes, tree);
    };

    Vexil::GameObject& arm = MakeJointBody("arm", Vector3f(0, 0, 0));
    auto& character = Add<Vexil::CharacterJoint>(arm);
    character.Reset();
    character.m_LowTwistLimit = {-30.0f, 0.1f, 5.0f};
    character.m_HighTwistLimit = {45.0f, 0.0f, 8.0f};
    // A marker: 99 must be gone after loading, or the spring was not taken from the older limits.
    character.m_TwistLimitSpring = {99.0f, 99.0f};
    readBack(character, [&](TypeTree& tree) {
        olderLimits(tree, {"m_LowTwistLimit", "m_HighTwistLimit", "m_Swing1Limit", "m_Swing2Limit"});
    });
    // The low limit stored 5 and the high limit 8; there is one spring for both now, and it ends
    // with the high limit's value.
    EXPECT_EQ(character.m_TwistLimitSpring.spring, 8.0f);
    EXPECT_EQ(character.m_TwistLimitSpring.damper, 0.0f);  // no damper stored
    EXPECT_EQ(character.m_LowTwistLimit.limit, -30.0f);
    EXPECT_EQ(character.m_LowTwistLimit.bounciness, 0.1f);
    // The float was used up as a spring, so the contact distance starts at 0 instead of keeping 5.
    EXPECT_EQ(character.m_LowTwistLimit.contactDistance, 0.0f);
    EXPECT_EQ(character.m_HighTwistLimit.limit, 45.0f);
    EXPECT_EQ(character.m_Swing1Limit.limit, 40.0f);

    auto& configurable = Add<Vexil::ConfigurableJoint>(MakeJointBody("crate", Vector3f(2, 0, 0)));
    configurable.Reset();
    configurable.m_LinearLimit = {2.0f, 0.3f, 40.0f};
    // Two drives that differ in their mode only, both with a force limit of 10. In version 1 the
    // limit did not apply to a pure position drive, mode 1, so X loads with the largest float and
    // Y, mode 3, keeps 10.
    configurable.m_XDrive = {1, 10.0f, 0.0f, 10.0f};
    configurable.m_YDrive = {3, 10.0f, 0.0f, 10.0f};
    readBack(configurable, [&](TypeTree& tree) {
        olderLimits(
            tree, {"m_LinearLimit", "m_LowAngularXLimit", "m_HighAngularXLimit", "m_AngularYLimit", "m_AngularZLimit"});
        for (const char* drive : {"m_XDrive", "m_YDrive"})
            tree.GetNode(tree.Root().FindByPath(drive)).m_Version = 1;
    });
    EXPECT_EQ(configurable.m_LinearLimitSpring.spring, 40.0f);
    EXPECT_EQ(configurable.m_LinearLimit.limit, 2.0f);
    EXPECT_EQ(configurable.m_LinearLimit.bounciness, 0.3f);
    EXPECT_EQ(configurable.m_LinearLimit.contactDistance, 0.0f);
    EXPECT_EQ(configurable.m_XDrive.maximumForce, 3.4028235e38f);  // a position drive had no limit
    EXPECT_EQ(configurable.m_YDrive.maximumForce, 10.0f);

    // Today's data reads back as written.
    configurable.m_LinearLimit = {1.5f, 0.2f, 3.0f};
    // The same round trip with the description left alone: the contact distance of 3 must not be
    // mistaken for a spring.
    readBack(configurable, [](TypeTree&) {});
    EXPECT_EQ(configurable.m_LinearLimit.contactDistance, 3.0f);
}

// ---- Character controller ----

class ControllerFixture : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        g_OnControllerHit = nullptr;
        // The controller turns movement into velocity by the frame's length, so the frame time has
        // to be known: 0.02 s.
        m_Time->ResetTime(true);  // a frame's delta of 0.02
        // The floor is 1 thick and centred at -0.5, so its top is at y = 0 and a walker's feet are
        // at the height passed to MakeWalker.
        MakeBox("floor", Vector3f(0, -0.5f, 0), Vector3f(100, 1, 100));
    }
    void TearDown() override
    {
        g_OnControllerHit = nullptr;
        PhysicsFixture::TearDown();
    }
    // Radius 0.3, height 2, skin 0.08, standing on the floor (its centre 1.08 up).
    CharacterController& MakeWalker(const char* name, const Vector3f& feet, bool activate = true)
    {
        // From the feet to the centre: half the height, 1, plus the skin of 0.08.
        Vexil::GameObject& gameObject = MakeObject(name, feet + Vector3f(0, 1.08f, 0));
        auto& controller = Add<CharacterController>(gameObject);
        controller.Reset();
        controller.m_Radius = 0.3f;
        Add<MessageRecorder>(gameObject);
        if (activate)
            gameObject.Activate();
        return controller;
    }
    static RootMotionRecord Motion(const Vector3f& delta, float gravityWeight)
    {
        // The rotation is 45 degrees about y: the sine and cosine of 22.5. The last field starts
        // as false, so the record has not been used yet.
        return RootMotionRecord{delta, Quaternionf(0.0f, 0.38268343f, 0.0f, 0.9238795f), gravityWeight, false};
    }
    // The same message an animator sends; it reaches each component on the object that listens for
    // it, and the record is changed in place.
    static void SendMotion(CharacterController& controller, RootMotionRecord& record)
    {
        MessageData data;
        data.SetPointer(kMessageParameterRootMotion, &record);
        controller.GetGameObject().SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    }
};

TEST_F(ControllerFixture, RootMotionMovesAlongTheFloorAndFallsByTheGravityWeight)
{
    CharacterController& walker = MakeWalker("walker", Vector3f(0, 0, 0));
    ASSERT_NE(walker.GetController(), nullptr);
    // Weight 0: exactly the delta.
    RootMotionRecord record = Motion(Vector3f(1, 0, 0.5f), 0.0f);
    SendMotion(walker, record);
    EXPECT_TRUE(record.applied);
    EXPECT_NEAR(PositionOf(walker).x, 1.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(walker).z, 0.5f, 1e-4f);
    EXPECT_NEAR(PositionOf(walker).y, 1.08f, 1e-3f);
    EXPECT_NEAR(walker.GetGameObject().GetTransformPtr()->GetRotation().y, 0.38268343f, 1e-6f);
    // In the controller's flags 4 stands for contact below and 1 for contact at the sides, as the
    // cases here show; the two add up to 5.
    EXPECT_EQ(walker.GetCollisionFlags(), 4);
    EXPECT_NEAR(walker.GetVelocity().x, 50.0f, 1e-2f);  // one metre over a 0.02 s frame

    // Weight 1 in the air: the vertical part is the fall gathered so far, until it lands.
    CharacterController& jumper = MakeWalker("jumper", Vector3f(5, 1, 0));
    float previous = PositionOf(jumper).y;
    int steps = 0;
    // Bounded at 100 so that a walker that never lands fails the test instead of hanging it.
    for (; steps < 100 && (jumper.GetCollisionFlags() & 4) == 0; ++steps) {
        // An upward movement of 0.7 with weight 1: the weight hands the vertical part wholly to
        // gravity, so the jumper must not rise at all. Any share of the delta leaking through
        // would break the check below.
        RootMotionRecord fall = Motion(Vector3f(0, 0.7f, 0), 1.0f);
        SendMotion(jumper, fall);
        EXPECT_LE(PositionOf(jumper).y, previous);
        previous = PositionOf(jumper).y;
    }
    EXPECT_LT(steps, 100);
    EXPECT_NEAR(PositionOf(jumper).y, 1.08f, 1e-3f);
    // If landing kept the gathered speed, walking off the next edge would start at that speed.
    EXPECT_EQ(jumper.GetVerticalSpeed(), 0.0f);  // landing stops the fall
    // Standing, each frame's fall ends on the floor at once.
    RootMotionRecord again = Motion(Vector3f(0, 0, 0), 1.0f);
    SendMotion(jumper, again);
    EXPECT_EQ(jumper.GetCollisionFlags(), 4);
    EXPECT_EQ(jumper.GetVerticalSpeed(), 0.0f);
    EXPECT_NEAR(PositionOf(jumper).y, 1.08f, 1e-3f);
    // Moving the Transform by hand teleports the controller and forgets the fall.
    jumper.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(8, 3, 0));
    EXPECT_EQ(jumper.GetVerticalSpeed(), 0.0f);
    // The kit's controller has a position of its own, apart from the Transform. Setting the
    // Transform has to move both, or the next movement would start from the old place.
    EXPECT_NEAR(float(jumper.GetController()->getPosition().x), 8.0f, 1e-5f);
}

TEST_F(ControllerFixture, ItsOwnHierarchyNeverBlocksAndOtherCollidersDo)
{
    CharacterController& walker = MakeWalker("walker", Vector3f(0, 0, 0));
    // A box child right ahead of it, and a wall further on.
    Vexil::GameObject& shield = MakeObject("shield", Vector3f(0.8f, 1.08f, 0));
    Add<BoxCollider>(shield).SetSize(Vector3f(0.2f, 1, 1));
    shield.Activate();
    // Parented only after activation, so the collider becomes part of the walker's hierarchy while
    // its shape is already in the scene.
    shield.GetTransformPtr()->SetParent(walker.GetGameObject().GetTransformPtr());
    MakeBox("wall", Vector3f(3, 1, 0), Vector3f(0.2f, 2, 4));
    // The shield's near face is at 0.7, inside the way of 2, yet the walker gets through. The
    // slight downward part keeps the walker in contact with the floor, hence flag 4.
    EXPECT_EQ(walker.Move(Vector3f(2, -0.01f, 0)), 4);
    EXPECT_NEAR(PositionOf(walker).x, 2.0f, 1e-3f);
    g_Messages.clear();
    EXPECT_EQ(walker.Move(Vector3f(2, -0.01f, 0)), 5);
    // The wall's near face is at 2.9 and the radius is 0.3, so the centre cannot pass 2.6. The
    // skin stops it a little earlier.
    EXPECT_LT(PositionOf(walker).x, 2.6f);
    // The wall and the floor, each told to the walker.
    EXPECT_EQ(std::count(g_Messages.begin(), g_Messages.end(), "walker: ControllerColliderHit"), 2);
}

// Walked into a ramp through the engine: one below the slope limit is climbed, one above it stops the walker at
// its foot with the sides flag, as does a wall; the walker stays on its ground throughout.
TEST_F(ControllerFixture, AWalkerClimbsARampBelowItsSlopeLimitAndIsStoppedByOneAbove)
{
    struct Case {
        const char* name;
        float degrees;  // the ramp's rise
        bool climbs;
    };
    const Case cases[] = {{"gentle ramp", 30.0f, true}, {"steep ramp", 60.0f, false}, {"wall", 90.0f, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plank 10 long rising from x = 2 along +x; its top face starts at the floor.
        const float angle = c.degrees * 3.1415927f / 180.0f;
        const float cosine = std::cos(angle), sine = std::sin(angle);
        // The plank's centre is 5 along the slope from its foot at x = 2 and 0.1, half its
        // thickness, below the top face. At 30 degrees that is (6.38, 2.41), and the top face
        // starts exactly at floor level, so there is no edge to climb.
        const Vector3f centre(2.0f + 5.0f * cosine + 0.1f * sine, 5.0f * sine - 0.1f * cosine, z);
        BoxCollider& ramp = MakeBox("ramp", centre, Vector3f(10, 0.2f, 3));
        // The quaternion for a turn about z takes half the angle.
        ramp.GetGameObject().GetTransformPtr()->SetRotation(
            Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
        CharacterController& walker = MakeWalker("walker", Vector3f(0, 0, z));
        UInt8 flags = 0;
        // Forty moves of 0.1 cover 4 units, twice the way to the ramp's foot. Each presses down as
        // well, so the walker follows the ground instead of floating off it.
        for (int i = 0; i < 40; ++i)
            flags = walker.Move(Vector3f(0.1f, -0.1f, 0));
        const Vector3f feet = PositionOf(walker) - Vector3f(0, 1.08f, 0);
        if (c.climbs) {
            EXPECT_GT(feet.x, 3.5f);
            // On the ramp's face below it: the rise over the run from the ramp's foot.
            EXPECT_NEAR(feet.y, (feet.x - 2.0f) * sine / cosine, 0.35f);
            EXPECT_EQ(flags & 4, 4) << "standing on the ramp";
        } else {
            EXPECT_LT(feet.x, 2.0f);
            EXPECT_LT(feet.y, 0.35f) << "no higher than a step";
            EXPECT_EQ(flags & 1, 1) << "its side against the ramp";
        }
        // Each case gets a lane of its own. The ramps are 3 wide, so 10 units of distance keep the
        // earlier ramp and walker out of the way.
        z += 10.0f;
    }
}

TEST_F(ControllerFixture, AHandlerThatSwitchesTheControllerOffKeepsThatMovesFlagsAndNothingElse)
{
    CharacterController& walker = MakeWalker("walker", Vector3f(0, 0, 0));
    MakeBox("wall", Vector3f(1, 1, 0), Vector3f(0.2f, 2, 4));
    // A lambda without captures converts to the plain function pointer the hook needs; it
    // therefore finds the controller through the message's receiver.
    g_OnControllerHit = [](Object* receiver) {
        auto& gameObject = static_cast<Vexil::Component*>(receiver)->GetGameObject();
        static_cast<CharacterController*>(gameObject.FindComponentByClassID(CharacterController::GetClassIDStatic()))
            ->SetEnabled(false);
    };
    // The handler runs inside Move and destroys the kit controller there. Move has to return the
    // flags it had gathered without touching the controller again, and must not write a position
    // to the Transform.
    const UInt8 flags = walker.Move(Vector3f(2, -0.01f, 0));
    EXPECT_EQ(flags & 1, 1);
    EXPECT_EQ(walker.GetController(), nullptr);
    EXPECT_EQ(PositionOf(walker).x, 0.0f);  // the Transform is left
    EXPECT_EQ(walker.GetCollisionFlags(), 0);
    EXPECT_EQ(walker.GetVelocity().x, 0.0f);
    EXPECT_EQ(walker.Move(Vector3f(1, 0, 0)), 0);
}

TEST_F(ControllerFixture, SettingsChecksTriggerRefusalSlopeLimitsAndOlderData)
{
    {
        LogCapture capture;
        CharacterController& bad = MakeWalker("bad", Vector3f(0, 0, 5), false);
        // A skin of 0 is the bad setting. It is checked when the controller is built, so the
        // message comes on activation and not when the field is written.
        bad.m_SkinWidth = 0.0f;
        bad.GetGameObject().Activate();
        EXPECT_TRUE(Contains(capture.Stop(), "CharacterController settings are invalid."));
        EXPECT_EQ(bad.GetController(), nullptr);
        // Root motion still turns it and is taken, but nothing moves.
        RootMotionRecord record = Motion(Vector3f(1, 0, 0), 0.0f);
        SendMotion(bad, record);
        // The record counts as used even though nothing moved; otherwise another receiver could
        // apply the same motion.
        EXPECT_TRUE(record.applied);
        EXPECT_EQ(PositionOf(bad).x, 0.0f);
        EXPECT_NEAR(bad.GetGameObject().GetTransformPtr()->GetRotation().y, 0.38268343f, 1e-6f);
    }
    CharacterController& walker = MakeWalker("walker", Vector3f(0, 0, 0));
    {
        LogCapture capture;
        walker.SetIsTrigger(true);
        EXPECT_TRUE(Contains(capture.Stop(), "A Character Controller cannot be a trigger."));
        // The refused flag must be absent in both places, the component's setting and the kit
        // shape's flags.
        EXPECT_FALSE(walker.GetIsTrigger());
        EXPECT_EQ(walker.GetShape()->getFlags() & physicskit::eTRIGGER_SHAPE, 0);
    }
    // The kit takes the limit as a cosine: 45 degrees is 0.707 and 0 degrees is 1. The cosine of
    // 120 would be -0.5, so angles past 90 are held at 0.
    struct Slope {
        float degrees, kit;
    } slopes[] = {{45.0f, 0.70710677f}, {90.0f, 0.0f}, {120.0f, 0.0f}, {0.0f, 1.0f}};
    for (const Slope& slope : slopes) {
        CharacterController& c = MakeWalker("slope", Vector3f(10, 0, 0), false);
        c.m_SlopeLimit = slope.degrees;
        c.GetGameObject().Activate();
        ASSERT_NE(c.GetController(), nullptr);
        EXPECT_NEAR(c.GetController()->getSlopeLimit(), slope.kit, 1e-6f) << slope.degrees;
    }
    // Older data kept steeper limits: a version-1 limit of 60 loads as 45; today's keeps 60.
    walker.m_SlopeLimit = 60.0f;
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(walker);
    TypeTree tree;
    GenerateTypeTreeForObject(walker, tree, 0);
    ObjectTest::ReadObjectChecked(walker, bytes, tree);
    EXPECT_EQ(walker.m_SlopeLimit, 60.0f);
    // Bytes and limit are the same as in the read before; the version number alone makes the
    // reader apply the older limit of 45.
    tree.GetNode(tree.Root()).m_Version = 1;
    ObjectTest::ReadObjectChecked(walker, bytes, tree);
    EXPECT_EQ(walker.m_SlopeLimit, 45.0f);
}

// SetUp is empty so that the test can start the engine itself, with the log already captured and
// the kit told to fail. TearDown still stops whatever was started.
class PhysicsWithoutKit : public PhysicsFixture {
protected:
    void SetUp() override {}
};

TEST_F(PhysicsWithoutKit, AFailedKitIsLoggedAndEverythingAnswersNothing)
{
    LogCapture capture;
    // With true the kit cannot be created; the engine and both managers come up all the same, so
    // game objects can be made without a scene.
    Start(true);
    EXPECT_TRUE(Contains(capture.Stop(), "Couldn't load physics"));
    EXPECT_EQ(GetPhysicsScene(), nullptr);
    Rigidbody& body = MakeBody("orphan", Vector3f(0, 1, 0), false, true);
    EXPECT_EQ(body.GetActor(), nullptr);
    // Every setter and force is a no-op without an actor.
    body.SetVelocity(Vector3f(1, 0, 0));
    body.SetAngularVelocity(Vector3f(1, 0, 0));
    body.AddForce(Vector3f(1, 0, 0), 0);
    body.AddTorque(Vector3f(1, 0, 0), 0);
    body.AddExplosionForce(10.0f, Vector3f(0, 0, 0), 5.0f, 0.0f, 0);
    body.MovePosition(Vector3f(1, 1, 1));
    body.SetMass(3.0f);
    body.SetIsKinematic(true);
    body.SetCenterOfMass(Vector3f(1, 0, 0));
    body.WakeUp();
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    // A step without a scene must return without moving anything: the body has gravity on and
    // still ends at y = 1.
    m_Physics->FixedStep();
    RaycastHit hit{};
    EXPECT_FALSE(m_Physics->RaycastAlongDirection(Vector3f(0, 1, -5), Vector3f(0, 0, 1), 100.0f, ~0u, hit));
    EXPECT_EQ(PositionOf(body).y, 1.0f);
}

}  // namespace

// ---- Mesh colliders and cooking ----

namespace {

// A mesh of sub-meshes, each given as (topology, indices), over the given positions.
Mesh* MakeMesh(const char* name, const std::vector<Vector3f>& positions,
               const std::vector<std::pair<SInt32, std::vector<SInt32>>>& subMeshes)
{
    Mesh* mesh = Make<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(positions.data(), UInt32(positions.size()));
    mesh->SetSubMeshCount(UInt32(subMeshes.size()));
    // Index data needs its sub-mesh to exist, so the count is set before this loop. The vertices
    // come first as well, as the indices refer to them.
    for (UInt32 i = 0; i < subMeshes.size(); ++i)
        mesh->SetIndexData(subMeshes[i].second.data(), UInt32(subMeshes[i].second.size()), i, subMeshes[i].first,
                           Mesh::kIndexDataDirtyCollision);
    return mesh;
}

// A 4 x 4 floor at y = 0 of two triangles facing up (triangle 0 where x > z).
Mesh* MakeFloorMesh(const char* name = "floor")
{
    // Seen from above, triangle 0 has the corners (-2, -2), (2, 2) and (2, -2), and triangle 1 the
    // other half of the square. The winding makes both face up, towards the rays of RayDown.
    return MakeMesh(name, {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                    {{kPrimitiveTriangles, {0, 2, 1, 0, 3, 2}}});
}

// A tetrahedron of side 2 around the origin.
Mesh* MakeTetraMesh()
{
    // The corners are four of the eight corners of a cube of side 2, no two of them neighbours.
    return MakeMesh("tetra", {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}},
                    {{kPrimitiveTriangles, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}}});
}

}  // namespace

class MeshColliderFixture : public PhysicsFixture {
protected:
    void TearDown() override
    {
        // The meshes go before the game objects, so the colliders lose their mesh while still
        // alive. That runs the release tested in DeletingTheMeshReleasesTheShape at the end of
        // each test here.
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        Stop();
    }
    // Leaves the mesh to the fixture for deletion. A test that deletes its mesh itself must not
    // pass it through here, or it would be deleted twice.
    Mesh* Keep(Mesh* mesh)
    {
        m_Meshes.push_back(mesh);
        return mesh;
    }
    MeshCollider& MakeMeshCollider(const char* name, const Vector3f& position, Mesh* mesh, bool convex,
                                   bool activate = true)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        MeshCollider& collider = Add<MeshCollider>(gameObject);
        collider.SetConvex(convex);
        // Convexity is chosen before the mesh is set, and both before activation, so one shape of
        // the right kind is built.
        collider.SetSharedMesh(PPtr<Mesh>(mesh));
        if (activate)
            gameObject.Activate();
        return collider;
    }
    // Casts straight down from y = 10, so a surface at height h answers with a distance of 10 - h.
    static bool RayDown(float x, float z, RaycastHit& hit)
    {
        return GetPhysicsManager().Raycast(PhysicsRay{Vector3f(x, 10, z), Vector3f(0, -1, 0)}, 100.0f, 0xFFFFFFFFu,
                                           hit);
    }
    std::vector<Mesh*> m_Meshes;
};

TEST_F(MeshColliderFixture, StaticTrianglesAnswerRaysWithTheSourceTriangleAndItsCoordinates)
{
    MeshCollider& floor = MakeMeshCollider("floor", Vector3f(0, 1, 0), Keep(MakeFloorMesh()), false);
    ASSERT_NE(floor.GetShape(), nullptr);
    EXPECT_EQ(floor.GetShape()->getGeometryType(), physicskit::PkGeometryType::eTRIANGLEMESH);
    // At unit scale the collider uses the mesh's own cooked data instead of a copy.
    EXPECT_TRUE(floor.UsesSharedKitMesh());
    RaycastHit hit;
    ASSERT_TRUE(RayDown(1.0f, -0.5f, hit));
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // The face ID is the triangle's place in the source mesh, even if cooking reorders triangles.
    // At (1, -0.5) x is greater than z, which is triangle 0.
    EXPECT_EQ(hit.faceID, 0);
    ASSERT_TRUE(RayDown(-1.0f, 0.5f, hit));
    EXPECT_EQ(hit.faceID, 1);
    // The coordinates weigh the triangle's second and third corners. From (-2, -2) to (-1, 0.5) is
    // (1, 2.5), and the edges are (0, 4) and (4, 4): the third corner gets 1 / 4 = 0.25 and the
    // second (2.5 - 1) / 4 = 0.375.
    EXPECT_NEAR(hit.uv.x, 0.375f, 1e-4f);
    EXPECT_NEAR(hit.uv.y, 0.25f, 1e-4f);
    // Other shapes keep -1; a ball dropped on the mesh rests on it.
    Rigidbody& ball = MakeBody("ball", Vector3f(0.5f, 3, 0.2f), false, true);
    RaycastHit ballHit;
    ASSERT_TRUE(GetPhysicsManager().Raycast(PhysicsRay{Vector3f(0.5f, 10, 0.2f), Vector3f(0, -1, 0)}, 100.0f,
                                            0xFFFFFFFFu, ballHit));
    EXPECT_EQ(ballHit.faceID, -1);
    Steps(100);
    // The mesh lies at y = 1 and the ball's radius is 0.5.
    EXPECT_NEAR(PositionOf(ball).y, 1.5f, 0.05f);
}

TEST_F(MeshColliderFixture, ConcaveMeshesRefuseMovingBodiesAndTriggers)
{
    Mesh* mesh = Keep(MakeTetraMesh());
    mesh->SetName("ramp");
    Vexil::GameObject& cart = MakeObject("cart", Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(cart);
    MeshCollider& collider = Add<MeshCollider>(cart);
    collider.SetSharedMesh(PPtr<Mesh>(mesh));
    cart.Activate();
    // The body is not kinematic by default here, so the concave mesh gets no shape. The reason is
    // logged at the next step, not on activation, which leaves time for the body to become
    // kinematic first.
    EXPECT_EQ(collider.GetShape(), nullptr) << "triangles under a moving body build nothing";
    {
        LogCapture capture;
        // Two steps, one message: the warning must not be repeated as long as nothing changes.
        Steps(1);
        Steps(1);
        const std::string log = capture.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(log, "Non-convex MeshCollider with non-kinematic Rigidbody"), 1)
            << "logged once, at the next step";
        EXPECT_TRUE(Contains(log, "Scene hierarchy path \"cart\", Mesh asset path \"\" Mesh name \"ramp\"")) << log;
    }
    // The body's setter has to make its colliders try again; the collider itself is not touched
    // here.
    body.SetIsKinematic(true);
    ASSERT_NE(collider.GetShape(), nullptr) << "kinematic, it builds";
    EXPECT_EQ(collider.GetShape()->getGeometryType(), physicskit::PkGeometryType::eTRIANGLEMESH);
    {
        LogCapture capture;
        collider.SetIsTrigger(true);
        EXPECT_TRUE(Contains(capture.Stop(), "Triggers on concave MeshColliders are not supported"));
        EXPECT_FALSE(collider.GetIsTrigger());
    }
    // A convex trigger cannot go concave.
    collider.SetConvex(true);
    collider.SetIsTrigger(true);
    EXPECT_TRUE(collider.GetIsTrigger());
    {
        LogCapture capture;
        collider.SetConvex(false);
        // The rule holds from both directions: a concave collider refuses to become a trigger, and
        // a trigger refuses to become concave. The refused call leaves the convex flag and the
        // shape as they were.
        EXPECT_TRUE(Contains(capture.Stop(), "Triggers on concave MeshColliders are not supported"));
    }
    EXPECT_TRUE(collider.GetConvex());
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getGeometryType(), physicskit::PkGeometryType::eCONVEXMESH);
    // A mesh set on an inactive object builds nothing until it is active.
    MeshCollider& idle = MakeMeshCollider("idle", Vector3f(5, 0, 0), mesh, false, false);
    EXPECT_EQ(idle.GetShape(), nullptr);
    EXPECT_EQ(idle.GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
    idle.GetGameObject().Activate();
    EXPECT_NE(idle.GetShape(), nullptr);
    EXPECT_EQ(GetPhysicsModuleInterface()->GetMeshColliderMesh(idle), mesh->GetInstanceID());
}

TEST_F(MeshColliderFixture, ScaleSharesTheCookedMeshUnlessItMirrorsOrSkewsAndPrivateCopiesAreFreed)
{
    Mesh* mesh = Keep(MakeTetraMesh());
    // Live cooked meshes are counted against this starting value, so leaks show as a difference.
    const size_t baseline = GetLiveCollisionMeshCount();
    Vexil::GameObject& parent = MakeObject("parent", Vector3f(0, 0, 0));
    parent.Activate();
    MeshCollider& hull = MakeMeshCollider("hull", Vector3f(0, 0, 0), mesh, true, false);
    // The scale is applied to the parent, which checks that a collider follows the scale of its
    // whole hierarchy and not only its own.
    hull.GetGameObject().GetTransformPtr()->SetParent(parent.GetTransformPtr());
    hull.GetGameObject().Activate();
    parent.GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_NE(hull.GetShape(), nullptr);
    EXPECT_TRUE(hull.UsesSharedKitMesh());
    // Copied out of the shape, so it has to be fetched again after each change of scale.
    physicskit::PkGeometry geometry = hull.GetShape()->getGeometry();
    EXPECT_EQ(geometry.convexMesh, mesh->GetSharedConvexCollisionMesh());
    EXPECT_FLOAT_EQ(geometry.meshScale.scale.y, 2.0f);
    // One more than at the start: the shared mesh. A plain scale is passed along with it, so no
    // second mesh is cooked.
    EXPECT_EQ(GetLiveCollisionMeshCount(), baseline + 1);

    // Mirrored: a private copy with the scale baked in, and each rescale frees the copy it replaces.
    struct Case {
        Vector3f scale;
        bool shared;
    };
    // From the first row to the second one private copy replaces another, so the count stays at
    // two more than the baseline. The third row returns to the shared mesh and drops to one, and
    // the last makes a private copy again.
    const Case cases[] = {{{-2, 2, 2}, false}, {{-3, 2, 2}, false}, {{3, 3, 3}, true}, {{2, -1, 2}, false}};
    for (const Case& c : cases) {
        parent.GetTransformPtr()->SetLocalScale(c.scale);
        ASSERT_NE(hull.GetShape(), nullptr);
        EXPECT_EQ(hull.UsesSharedKitMesh(), c.shared);
        geometry = hull.GetShape()->getGeometry();
        // A shared mesh carries the scale beside it, so x reads 3 for (3, 3, 3). A private copy
        // has the scale in its vertices, and applying it again would scale twice, so it reads 1.
        EXPECT_FLOAT_EQ(geometry.meshScale.scale.x, c.shared ? c.scale.x : 1.0f);
        EXPECT_EQ(GetLiveCollisionMeshCount(), baseline + (c.shared ? 1 : 2)) << "the shared one, and one copy";
        // The hull reaches as far as the scaled mesh: the ray from above meets the top vertex's height.
        RaycastHit hit;
        ASSERT_TRUE(RayDown(0.0f, 0.0f, hit));
        EXPECT_GT(hit.point.y, 0.0f);
    }
    // A zero axis: warned and the shape kept as it was.
    {
        LogCapture capture;
        parent.GetTransformPtr()->SetLocalScale(Vector3f(2, 0, 2));
        EXPECT_TRUE(Contains(capture.Stop(),
                             "Setting scale failed, ignoring request. Please check all scaling axes are non-zero."));
    }
    ASSERT_NE(hull.GetShape(), nullptr);
    // Still 1, from the private copy of the last table row: the refused scale did not replace it.
    EXPECT_FLOAT_EQ(hull.GetShape()->getGeometry().meshScale.scale.x, 1.0f);
    DestroyObjectImmediate(&hull.GetGameObject());
    EXPECT_EQ(GetLiveCollisionMeshCount(), baseline + 1) << "the last private copy went with the shape";

    // A mesh changed after its shared meshes were cooked makes colliders cook their own.
    const Vector3f moved[4] = {{1, 2, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
    // The change makes the shared cooked mesh out of date. The new collider must not use it, since
    // its shape would differ from the visible mesh.
    mesh->SetVertices(moved, 4);
    MeshCollider& later = MakeMeshCollider("later", Vector3f(10, 0, 0), mesh, true);
    ASSERT_NE(later.GetShape(), nullptr);
    EXPECT_FALSE(later.UsesSharedKitMesh());
}

TEST_F(MeshColliderFixture, DeletingTheMeshReleasesTheShape)
{
    Mesh* mesh = MakeFloorMesh();
    MeshCollider& floor = MakeMeshCollider("floor", Vector3f(0, 0, 0), mesh, false);
    ASSERT_NE(floor.GetShape(), nullptr);
    // The collider is still active and is told of the deletion, so its shape must go now; a shape
    // left behind would refer to freed triangles.
    DeleteObject(mesh);
    EXPECT_EQ(floor.GetShape(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(RayDown(0.5f, 0.5f, hit));
    EXPECT_EQ(GetLiveCollisionMeshCount(), 0u);
}

TEST_F(MeshColliderFixture, CookingRefusesQuadsAndLinesAndCooksStripsAsTheirLists)
{
    const std::vector<Vector3f> square = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    Matrix4x4f identity;
    identity.SetIdentity();
    struct Case {
        SInt32 topology;
        std::vector<SInt32> indices;
        const char* expected;
    };
    const Case refused[] = {
        {kPrimitiveQuads,
         {0, 1, 2, 3},
         "Submesh 0 uses unsupported primitive type \"Quads\". Please use either \"TriangleStrip\" or \"Triangles\". "
         "Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings."},
        {kPrimitiveLines, {0, 1, 2, 3}, "unsupported primitive type \"Lines\". Please use either"},
    };
    for (const Case& c : refused) {
        Mesh* mesh = Keep(MakeMesh("square", square, {{c.topology, c.indices}}));
        LogCapture capture;
        EXPECT_EQ(CreateCollisionMesh(*mesh, false, identity, 0), nullptr);
        const std::string log = capture.Stop();
        EXPECT_TRUE(Contains(log, c.expected)) << log;
        EXPECT_TRUE(Contains(log, "Mesh name \"square\"")) << log;
        // The hint about import settings belongs to the message for quads and must not appear for
        // other primitive types.
        EXPECT_FALSE(Contains(log, "Keep Quads") && c.topology != kPrimitiveQuads);
    }
    // The list spells out what the strip means: its second triangle starts at index 1 and is
    // turned around to face the same way, so 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3).
    Mesh* list = Keep(MakeMesh("list", square, {{kPrimitiveTriangles, {0, 1, 2, 2, 1, 3}}}));
    Mesh* strip = Keep(MakeMesh("strip", square, {{kPrimitiveTriangleStrip, {0, 1, 2, 3}}}));
    auto* fromList = static_cast<physicskit::PkTriangleMesh*>(CreateCollisionMesh(*list, false, identity, 0));
    auto* fromStrip = static_cast<physicskit::PkTriangleMesh*>(CreateCollisionMesh(*strip, false, identity, 0));
    ASSERT_NE(fromList, nullptr);
    ASSERT_NE(fromStrip, nullptr);
    ASSERT_EQ(fromStrip->getNbTriangles(), fromList->getNbTriangles());
    // Two triangles, so six indices are compared, in order.
    EXPECT_TRUE(std::equal(fromList->getTriangles(), fromList->getTriangles() + 6, fromStrip->getTriangles()));
    ReleaseCollisionTriangleMesh(fromList);
    ReleaseCollisionTriangleMesh(fromStrip);
    // Welding: a seam of duplicated positions cooks to the shared vertices.
    Mesh* seam = Keep(MakeMesh("seam", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                               {{kPrimitiveTriangles, {0, 2, 1, 3, 5, 4}}}));
    auto* welded = static_cast<physicskit::PkTriangleMesh*>(CreateCollisionMesh(*seam, false, identity, 0));
    ASSERT_NE(welded, nullptr);
    // Two of the six positions occur twice, along the seam between the triangles, which leaves
    // four. Without welding, the seam would be two open edges.
    EXPECT_EQ(welded->getNbVertices(), 4u);
    ReleaseCollisionTriangleMesh(welded);
}

TEST_F(MeshColliderFixture, PlatformBytesRestoreTheParametersAndCreateTheSameMesh)
{
    Mesh* mesh = Keep(MakeFloorMesh());
    PhysicsModule& physics = *GetPhysicsModuleInterface();
    physicskit::PkCooking& cooking = *GetCookingObject();
    // The cooking object is shared and its target platform is changed for the cook, so it has to
    // be put back; a later cook for this machine would otherwise use the wrong one.
    const physicskit::PkPlatform before = cooking.getParams().targetPlatform;
    dynamic_array<UInt8> bytes;
    ASSERT_TRUE(physics.CookCollisionMeshBytes(*mesh, false, 3, bytes));
    EXPECT_EQ(cooking.getParams().targetPlatform, before);
    // Makes sure the header read below is within the bytes.
    ASSERT_GT(bytes.size(), 24u);
    UInt32 platform = 0;
    // Copied with memcpy because the bytes carry no alignment for a 32-bit read.
    memcpy(&platform, bytes.data() + 8, 4);
    EXPECT_EQ(platform, 3u) << "the bytes name their platform";

    // The bytes give the same hits as the mesh cooked directly.
    void* fromBytes = physics.CreateCollisionMeshFromData(false, bytes.data(), bytes.size());
    ASSERT_NE(fromBytes, nullptr);
    Matrix4x4f identity;
    identity.SetIdentity();
    void* direct = physics.CookCollisionMesh(*mesh, false, identity, 0);
    ASSERT_NE(direct, nullptr);
    // Seven rays along x, at the same z, cross both triangles. Agreement on face, distance and
    // coordinate shows that the two meshes are the same for queries, without comparing their
    // memory.
    for (float x = -1.5f; x <= 1.5f; x += 0.5f) {
        physicskit::PkRaycastHit a, b;
        const physicskit::PkVec3 origin{x, 5, 0.3f}, down{0, -1, 0};
        ASSERT_EQ(
            physicskit::PkGeometryQuery::raycast(
                origin, down, physicskit::PkTriangleMeshGeometry(static_cast<physicskit::PkTriangleMesh*>(direct)),
                physicskit::PkTransform(), 10.0f, physicskit::eDEFAULT_HIT | physicskit::eUV, 1, &a),
            1u);
        ASSERT_EQ(
            physicskit::PkGeometryQuery::raycast(
                origin, down, physicskit::PkTriangleMeshGeometry(static_cast<physicskit::PkTriangleMesh*>(fromBytes)),
                physicskit::PkTransform(), 10.0f, physicskit::eDEFAULT_HIT | physicskit::eUV, 1, &b),
            1u);
        EXPECT_EQ(a.faceIndex, b.faceIndex);
        EXPECT_FLOAT_EQ(a.distance, b.distance);
        EXPECT_FLOAT_EQ(a.u, b.u);
    }
    physics.ReleaseTriangleMesh(direct);
    physics.ReleaseTriangleMesh(fromBytes);

    // Bytes that fail the kit's checks are refused, logged, and make nothing; the same for a failed cook.
    {
        LogCapture capture;
        std::vector<UInt8> damaged(bytes.begin(), bytes.end());
        // With its last byte at 0xFF the final index points past the four vertices, so the data
        // looks whole but fails the check of its contents.
        damaged[damaged.size() - 1] = 0xFF;  // the last index past the vertices
        EXPECT_EQ(physics.CreateCollisionMeshFromData(false, damaged.data(), damaged.size()), nullptr);
        // Intact data of the other kind: triangle bytes offered as a convex mesh are refused as
        // well.
        EXPECT_EQ(physics.CreateCollisionMeshFromData(true, bytes.data(), bytes.size()), nullptr);
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "cooked from its vertices instead"), 2);
    }
    Mesh* quads =
        Keep(MakeMesh("quads", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{kPrimitiveQuads, {0, 1, 2, 3}}}));
    LogCapture capture;
    EXPECT_FALSE(physics.CookCollisionMeshBytes(*quads, false, 0, bytes));
    capture.Stop();
    // The array held the floor's bytes from before; a failed cook must empty it, so that old bytes
    // are not taken for the result.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(cooking.getParams().targetPlatform, before);
}

TEST_F(MeshColliderFixture, HeightFieldsAreMadeAndReleasedThroughTheModule)
{
    PhysicsModule& physics = *GetPhysicsModuleInterface();
    physicskit::PkHeightFieldSample samples[4];
    for (int i = 0; i < 4; ++i)
        samples[i].height = 100;
    physicskit::PkHeightFieldDesc desc;
    desc.nbRows = 2;
    desc.nbColumns = 2;
    desc.samples.data = samples;
    desc.samples.count = 4;
    const size_t before = GetLiveCollisionMeshCount();
    void* field = physics.CreateHeightField(&desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GetLiveCollisionMeshCount(), before + 1);

    // A static actor on it answers rays at the scaled height.
    physicskit::PkRigidStatic* ground = GetPhysicsObject()->createRigidStatic(physicskit::PkTransform());
    ASSERT_NE(
        ground->createShape(
            physicskit::PkHeightFieldGeometry(static_cast<physicskit::PkHeightField*>(field), 0, 0.01f, 4.0f, 4.0f),
            *GetDefaultKitMaterial(), physicskit::eSIMULATION_SHAPE | physicskit::eSCENE_QUERY_SHAPE),
        nullptr);
    GetPhysicsScene()->addActor(*ground);
    physicskit::PkHitBuffer<physicskit::PkRaycastHit> hits;
    ASSERT_TRUE(GetPhysicsScene()->raycast(physicskit::PkVec3{2, 5, 2}, physicskit::PkVec3{0, -1, 0}, 10.0f, hits));
    // The sample height 100 times the height scale 0.01 is 1. The ray meets the middle of the one
    // cell, which is 4 by 4.
    EXPECT_NEAR(hits.block.position.y, 1.0f, 1e-3f);
    ground->release();

    physics.ReleaseKitObject(field);
    EXPECT_EQ(GetLiveCollisionMeshCount(), before);
    physics.ReleaseKitObject(field);  // not the module's any more: left alone
    int unrelated = 0;
    physics.ReleaseKitObject(&unrelated);

    desc.nbRows = 1;  // refused by the kit
    EXPECT_EQ(physics.CreateHeightField(&desc), nullptr);
    EXPECT_EQ(physics.CreateHeightField(nullptr), nullptr);
    // One left alive goes with the module.
    desc.nbRows = 2;
    ASSERT_NE(physics.CreateHeightField(&desc), nullptr);
    EXPECT_EQ(GetLiveCollisionMeshCount(), before + 1);
}

// ---- Wheel colliders and vehicles ----

class WheelFixture : public PhysicsFixture {
protected:
    // An inactive cart: a heavy body with a flat box; activate it after adding wheels.
    Vexil::GameObject& MakeCart(const Vector3f& position, float mass = 1000.0f)
    {
        // No wheel is added here, and the object stays inactive, so that all wheels exist when the
        // vehicle is built on activation.
        Vexil::GameObject& cart = MakeObject("cart", position);
        Rigidbody& body = Add<Rigidbody>(cart);
        body.SetMass(mass);
        Add<BoxCollider>(cart).SetSize(Vector3f(1.6f, 0.4f, 2.4f));
        return cart;
    }
    WheelCollider& AddWheel(Vexil::GameObject& cart, const Vector3f& centre)
    {
        WheelCollider& wheel = Add<WheelCollider>(cart);
        // Reset gives the wheel its default sizes and springs; it has to come first, since it
        // would overwrite a centre set before it.
        wheel.Reset();
        wheel.SetCenter(centre);
        return wheel;
    }
    // A cart on four wheels at its corners, their centres at height wheelY in its space, made active.
    Vexil::GameObject& MakeFourWheelCart(const Vector3f& position, float mass = 1000.0f, float wheelY = 0.0f)
    {
        Vexil::GameObject& cart = MakeCart(position, mass);
        // The corners are at x = -0.7 and 0.7 and z = -1 and 1, symmetrical about the body, so the
        // load is shared evenly.
        for (float x : {-0.7f, 0.7f})
            for (float z : {-1.0f, 1.0f})
                AddWheel(cart, Vector3f(x, wheelY, z));
        cart.Activate();
        return cart;
    }
    static Rigidbody& BodyOf(Vexil::GameObject& cart)
    {
        return *static_cast<Rigidbody*>(cart.FindComponentByClassID(Rigidbody::GetClassIDStatic()));
    }
};

TEST_F(WheelFixture, AReleasedSlotIsTakenAgainWithoutANewVehicle)
{
    Vexil::GameObject& cart = MakeCart(Vector3f(0, 2, 0));
    WheelCollider& front = AddWheel(cart, Vector3f(0, 0, 1));
    WheelCollider& middle = AddWheel(cart, Vector3f(0, 0, 0));
    WheelCollider& back = AddWheel(cart, Vector3f(0, 0, -1));
    // Slots are handed out on activation in the order in which the wheels were added: 0, 1 and 2.
    cart.Activate();
    Rigidbody& body = BodyOf(cart);
    physicskit::PkVehicleNoDrive* vehicle = body.GetVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->getNbWheels(), 3u);
    EXPECT_EQ(front.GetWheelIndex(), 0);
    EXPECT_EQ(middle.GetWheelIndex(), 1);
    EXPECT_EQ(back.GetWheelIndex(), 2);
    EXPECT_EQ(PhysicsManager::GetVehicleCount(), 1u);
    EXPECT_EQ(body.GetWheelResults().size(), 3u);

    middle.SetEnabled(false);
    EXPECT_EQ(body.GetVehicle(), vehicle);
    // The vehicle keeps three slots and marks the middle one as disabled, while the wheel gives up
    // its index. Rebuilding the vehicle instead would reset the motion of the other two wheels.
    EXPECT_TRUE(vehicle->mWheelsSimData.getIsWheelDisabled(1));
    EXPECT_EQ(middle.GetWheelIndex(), -1);
    middle.SetEnabled(true);
    EXPECT_EQ(body.GetVehicle(), vehicle) << "the free slot is reused, the vehicle stays";
    EXPECT_EQ(middle.GetWheelIndex(), 1);
    EXPECT_FALSE(vehicle->mWheelsSimData.getIsWheelDisabled(1));

    middle.SetEnabled(false);
    WheelCollider& fourth = AddWheel(cart, Vector3f(1, 0, 0));
    // The wheel was added to a cart that is already active; toggling it makes it ask for a slot,
    // and it gets the free slot 1 instead of a fourth.
    fourth.SetEnabled(false);
    fourth.SetEnabled(true);
    EXPECT_EQ(body.GetVehicle(), vehicle);
    EXPECT_EQ(fourth.GetWheelIndex(), 1);

    fourth.SetEnabled(false);
    front.SetEnabled(false);
    back.SetEnabled(false);
    // The vehicle goes with its last wheel, and the body's index into the vehicles becomes -1.
    EXPECT_EQ(body.GetVehicle(), nullptr);
    EXPECT_EQ(body.GetVehicleIndex(), -1);
    EXPECT_EQ(PhysicsManager::GetVehicleCount(), 0u);
}

TEST_F(WheelFixture, TheTwentyFirstWheelIsRefusedAndTheOthersKeepWorking)
{
    Vexil::GameObject& cart = MakeCart(Vector3f(0, 2, 0));
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 20; ++i)
        wheels.push_back(&AddWheel(cart, Vector3f(float(i % 4) - 1.5f, 0, float(i / 4) - 2.0f)));
    cart.Activate();
    Rigidbody& body = BodyOf(cart);
    ASSERT_NE(body.GetVehicle(), nullptr);
    EXPECT_EQ(body.GetVehicle()->getNbWheels(), 20u);
    physicskit::PkVehicleNoDrive* vehicle = body.GetVehicle();
    WheelCollider& extra = AddWheel(cart, Vector3f(0, 0, 3));
    LogCapture capture;
    // The capture is started first, and the toggle then makes the extra wheel ask for a slot that
    // does not exist. The refusal must be logged once and leave the index at -1.
    extra.SetEnabled(false);
    extra.SetEnabled(true);
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(
                  log, "Could not create wheel collider.  Maximum number of wheels per actor is 20."),
              1)
        << log;
    EXPECT_EQ(extra.GetWheelIndex(), -1);
    EXPECT_EQ(body.GetVehicle(), vehicle) << "the vehicle is unchanged";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(wheels[size_t(i)]->GetWheelIndex(), i);
    Steps(5);
    // A suspension line with a length shows that the rays are still cast for the vehicle after the
    // refusal.
    EXPECT_FALSE(body.GetWheelResults()[0].suspLineLength == 0.0f) << "the twenty still cast";
}

TEST_F(WheelFixture, SizesFollowTheAbsoluteYScaleAndTheClamps)
{
    Vexil::GameObject& cart = MakeCart(Vector3f(0, 2, 0));
    WheelCollider& wheel = AddWheel(cart, Vector3f(0, 0, 0));
    wheel.SetForceAppPointDistance(0.1f);
    cart.Activate();
    Transform& transform = *cart.GetTransformPtr();
    transform.SetLocalScale(Vector3f(1, 2, 1));
    // The defaults seen here are a radius of 0.5 and a travel of 0.3. Only y was doubled, so sizes
    // of 1 and 0.6 show which axis is used.
    EXPECT_FLOAT_EQ(wheel.ScaledRadius(), 1.0f);
    EXPECT_FLOAT_EQ(wheel.ScaledSuspensionDistance(), 0.6f);
    EXPECT_FLOAT_EQ(wheel.ScaledForceAppPointDistance(), 0.2f);
    transform.SetLocalScale(Vector3f(1, -2, 1));
    EXPECT_FLOAT_EQ(wheel.ScaledRadius(), 1.0f) << "a negative scale gives the same sizes";
    EXPECT_FLOAT_EQ(wheel.ScaledSuspensionDistance(), 0.6f);
    transform.SetLocalScale(Vector3f(1, 0, 1));
    // A scale of zero would give a wheel without size, which the simulation would divide by, so
    // sizes stop at a small positive value.
    EXPECT_FLOAT_EQ(wheel.ScaledRadius(), 1e-5f);
    EXPECT_FLOAT_EQ(wheel.ScaledSuspensionDistance(), 1e-5f);
    EXPECT_FLOAT_EQ(wheel.ScaledForceAppPointDistance(), 1e-5f);
    transform.SetLocalScale(Vector3f(1, 1, 1));

    // The target position splits the travel; the consistency check clamps it.
    Rigidbody& body = BodyOf(cart);
    ASSERT_NE(body.GetVehicle(), nullptr);
    const auto& sim = body.GetVehicle()->mWheelsSimData;
    wheel.SetSuspensionSpring(Vexil::JointSpring{35000.0f, 4500.0f, 1.0f});
    // The travel of 0.3 is split by the target position t: compression gets (1 - t) of it and
    // droop gets t. At t = 1 that is 0 and 0.3, at t = 0 the other way round.
    EXPECT_FLOAT_EQ(sim.getSuspensionData(0).mMaxCompression, 0.0f);
    EXPECT_FLOAT_EQ(sim.getSuspensionData(0).mMaxDroop, 0.3f);
    wheel.SetSuspensionSpring(Vexil::JointSpring{35000.0f, 4500.0f, 0.0f});
    EXPECT_FLOAT_EQ(sim.getSuspensionData(0).mMaxCompression, 0.3f);
    EXPECT_FLOAT_EQ(sim.getSuspensionData(0).mMaxDroop, 0.0f);
    wheel.SetSuspensionSpring(Vexil::JointSpring{35000.0f, 4500.0f, 1.5f});
    // The setter stored 1.5 as given; the consistency check is what brings it back into the range
    // from 0 to 1.
    wheel.CheckConsistency();
    EXPECT_FLOAT_EQ(wheel.GetSuspensionSpring().targetPosition, 1.0f);
    wheel.SetSuspensionSpring(Vexil::JointSpring{35000.0f, 4500.0f, -0.2f});
    wheel.CheckConsistency();
    EXPECT_FLOAT_EQ(wheel.GetSuspensionSpring().targetPosition, 0.0f);
    wheel.SetWheelMass(0.0f);
    // A wheel mass of 0 is raised to a small positive value by the setter itself, and the damping
    // rate likewise.
    EXPECT_FLOAT_EQ(wheel.GetWheelMass(), 1e-5f);
    wheel.SetWheelDampingRate(0.0f);
    EXPECT_FLOAT_EQ(wheel.GetWheelDampingRate(), 0.001f);
}

TEST_F(WheelFixture, FourSymmetricWheelsTakeAQuarterOfTheMassEach)
{
    Vexil::GameObject& cart = MakeFourWheelCart(Vector3f(0, 2, 0), 800.0f, -0.1f);
    Rigidbody& body = BodyOf(cart);
    ASSERT_NE(body.GetVehicle(), nullptr);
    const auto& sim = body.GetVehicle()->mWheelsSimData;
    for (UInt32 slot = 0; slot < 4; ++slot)
        EXPECT_NEAR(sim.getSuspensionData(slot).mSprungMass, 200.0f, 1e-2f) << slot;
    body.SetMass(400.0f);
    for (UInt32 slot = 0; slot < 4; ++slot)
        EXPECT_NEAR(sim.getSuspensionData(slot).mSprungMass, 100.0f, 1e-2f) << "the mass change follows";

    // Three wheels in a row and the centre of mass well beside them: the kit's shares go negative, and every
    // wheel then takes an equal share.
    float shares[3];
    // The three wheels lie on one line and the centre of mass far outside it, at z = 5. No set of
    // positive loads can balance there.
    const physicskit::PkVec3 row[3] = {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}};
    physicskit::PkVehicleComputeSprungMasses(3, row, physicskit::PkVec3{0, 0, 5}, 300.0f, 1, shares);
    // Confirms the premise first: the kit's own answer holds a negative share. A wheel with such a
    // share would be pulled down by its spring.
    EXPECT_LT(*std::min_element(shares, shares + 3), 0.0f);
    Vexil::GameObject& trike = MakeCart(Vector3f(5, 2, 0), 300.0f);
    BodyOf(trike).SetCenterOfMass(Vector3f(0, 0, 5));
    for (const auto& p : row)
        AddWheel(trike, Vector3f(p.x, p.y, p.z));
    trike.Activate();
    ASSERT_NE(BodyOf(trike).GetVehicle(), nullptr);
    // 300 / 3 for each wheel, in place of the kit's answer.
    for (UInt32 slot = 0; slot < 3; ++slot)
        EXPECT_NEAR(BodyOf(trike).GetVehicle()->mWheelsSimData.getSuspensionData(slot).mSprungMass, 100.0f, 1e-2f);
}

TEST_F(WheelFixture, TyreForcesFollowTheFrictionCurves)
{
    struct Case {
        float longSlip, latSlip, longForce, latForce;
    };
    // Each curve reads as extremum slip, extremum value, asymptote slip, asymptote value and
    // stiffness. The first is for the rolling direction and the second for the sideways one.
    const WheelFrictionCurve curves[2] = {{0.4f, 1.0f, 0.8f, 0.5f, 2.0f}, {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}};
    // The load on the tyre. A force is the curve's value times this times the stiffness: at the
    // first extremum 1 x 1000 x 2 = 2000.
    const float N = 1000.0f;
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.4f, 0.0f, 1.0f * N * 2.0f, 0.0f},    // at the extremum: the ellipse sum is 1, nothing scaled
        {-0.4f, 0.0f, -1.0f * N * 2.0f, 0.0f},  // opposite slip, opposite force
        {3.0f, 0.0f, 0.5f * N * 2.0f, 0.0f},    // beyond the asymptote
        {0.0f, 0.6f, 0.0f, -0.75f * N},         // lateral force opposes the slip
        {0.0f, -0.6f, 0.0f, 0.75f * N},
    };
    for (const Case& c : cases) {
        // The outputs start at 1 so that one left unwritten fails the test; several cases expect
        // 0.
        float torque = 1, longForce = 1, latForce = 1, align = 1;
        WheelCollider::WheelTireForce(curves, 1.0f, c.longSlip, c.latSlip, 0, 0, 0.5f, 2.0f, N, 1.0f, N, 9.81f,
                                      1.0f / 9.81f, torque, longForce, latForce, align);
        EXPECT_NEAR(longForce, c.longForce, 1e-2f) << c.longSlip << " " << c.latSlip;
        EXPECT_NEAR(latForce, c.latForce, 1e-2f) << c.longSlip << " " << c.latSlip;
        // The torque on the wheel is the rolling force times the radius of 0.5, turned against it:
        // a force of 2000 brakes the wheel with 1000.
        EXPECT_NEAR(torque, -longForce * 0.5f, 1e-2f);
        EXPECT_EQ(align, 0.0f);
    }
    // Both at the extremum: the sum is 2 and both forces shrink by the square root.
    float torque, longForce, latForce, align;
    WheelCollider::WheelTireForce(curves, 1.0f, 0.4f, 0.2f, 0, 0, 0.5f, 2.0f, N, 1.0f, N, 9.81f, 1.0f / 9.81f, torque,
                                  longForce, latForce, align);
    // Each direction asks for its full extremum, so the ellipse sum is 1 + 1 = 2. Both are divided
    // by its root: 2000 becomes 1414 and 1000 becomes 707.
    EXPECT_NEAR(longForce, 2.0f * N / std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(latForce, -N / std::sqrt(2.0f), 1e-2f);
    // A zero extremum value takes no share of the ellipse: the other force stays finite and unscaled.
    const WheelFrictionCurve flat[2] = {{0.4f, 0.0f, 0.8f, 0.0f, 1.0f}, {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}};
    WheelCollider::WheelTireForce(flat, 1.0f, 0.4f, 0.2f, 0, 0, 0.5f, 2.0f, N, 1.0f, N, 9.81f, 1.0f / 9.81f, torque,
                                  longForce, latForce, align);
    EXPECT_TRUE(std::isfinite(longForce) && std::isfinite(latForce) && std::isfinite(torque));
    EXPECT_EQ(longForce, 0.0f);
    EXPECT_NEAR(latForce, -N, 1e-2f);
}

TEST_F(WheelFixture, ACartAtRestSitsAtItsSuspensionRestHeight)
{
    MakeBox("ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    Vexil::GameObject& cart = MakeFourWheelCart(Vector3f(0, 1.0f, 0));
    Rigidbody& body = BodyOf(cart);
    // Six seconds, enough for the suspension to stop bouncing.
    Steps(300);
    // The wheel centre rests (1 - targetPosition) of the travel below its point, a radius above the ground.
    EXPECT_NEAR(PositionOf(body).y, 0.5f + 0.5f * 0.3f, 0.01f);
    EXPECT_NEAR(PositionOf(body).x, 0.0f, 0.01f);
    EXPECT_NEAR(PositionOf(body).z, 0.0f, 0.01f);
    for (const auto& result : body.GetWheelResults()) {
        EXPECT_FALSE(result.isInAir);
        EXPECT_NEAR(result.suspJounce, 0.0f, 0.01f);
        // Each spring carries a quarter of the 1000 kg: 250 x 9.81 = 2452.5 N, within one per
        // cent.
        EXPECT_NEAR(result.suspSpringForce, 250.0f * 9.81f, 25.0f);
    }
}

TEST_F(WheelFixture, AGoneBodyTakesItsVehicleAndWheelResultsWithIt)
{
    Vexil::GameObject& cart = MakeCart(Vector3f(0, 2, 0));
    WheelCollider& wheel = AddWheel(cart, Vector3f(0, 0, 0));
    cart.Activate();
    ASSERT_EQ(PhysicsManager::GetVehicleCount(), 1u);
    // Only the body component is destroyed. The wheel component lives on, so it has to be told
    // that its slot is gone; an old index would point into a vehicle that no longer exists.
    DestroyObjectImmediate(&BodyOf(cart));
    EXPECT_EQ(PhysicsManager::GetVehicleCount(), 0u);
    EXPECT_EQ(wheel.GetWheelIndex(), -1);
}

TEST_F(WheelFixture, ACartRollsDownAMeshRampOnItsWheels)
{
    // A static triangle-mesh ramp falling 0.2 for every 1 along z.
    Mesh* ramp = MakeMesh("ramp", {{-3, 2, -10}, {3, 2, -10}, {3, -2, 10}, {-3, -2, 10}},
                          {{kPrimitiveTriangles, {0, 2, 1, 0, 3, 2}}});
    Vexil::GameObject& rampObject = MakeObject("ramp", Vector3f(0, 0, 0));
    Add<MeshCollider>(rampObject).SetSharedMesh(PPtr<Mesh>(ramp));
    rampObject.Activate();
    // At z = -6 the ramp is at y = 1.2 and the rest height adds 0.65, so the cart starts about
    // 0.25 above its place and settles while it begins to roll.
    Vexil::GameObject& cart = MakeFourWheelCart(Vector3f(0, 2.1f, -6));
    Rigidbody& body = BodyOf(cart);
    Steps(150);
    const Vector3f p = PositionOf(body);
    EXPECT_GT(p.z, -4.0f) << "downhill";
    EXPECT_NEAR(p.x, 0.0f, 0.05f) << "straight";
    ASSERT_NE(body.GetVehicle(), nullptr);
    const float speed = body.GetVelocity().z;
    EXPECT_GT(speed, 0.5f);
    for (UInt32 slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(body.GetWheelResults()[slot].isInAir) << slot;
        // The wheels roll: their rims keep up with the ground.
        EXPECT_NEAR(body.GetVehicle()->mWheelsDynData.getWheelRotationSpeed(slot) * 0.5f, speed, 0.2f * speed) << slot;
    }
    // The collider goes before its mesh. The mesh was not given to Keep, so the test deletes it
    // itself.
    DestroyObjectImmediate(&rampObject);
    DeleteObject(ramp);
}

TEST_F(WheelFixture, ShapesAddedToTheBodyLaterNeverCatchItsOwnSuspensionRays)
{
    MakeBox("ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    // Placed at the rest height of 0.65 from the start, so any change of height later comes from
    // the skirt.
    Vexil::GameObject& cart = MakeFourWheelCart(Vector3f(0, 0.65f, 0));
    Rigidbody& body = BodyOf(cart);
    Steps(10);
    // A skirt across every suspension ray, added once the vehicle exists.
    BoxCollider& skirt = Add<BoxCollider>(cart);
    // The skirt is wide enough to cover the wheels at 0.7 and 1.0, and at 0.25 below the centre it
    // lies between the wheel points and the ground. A ray that caught it would lift the cart.
    skirt.SetSize(Vector3f(1.8f, 0.1f, 2.4f));
    skirt.SetCenter(Vector3f(0, -0.25f, 0));
    skirt.SetEnabled(false);
    // Toggled off and on to build the shape on the cart that is already active.
    skirt.SetEnabled(true);
    ASSERT_NE(skirt.GetShape(), nullptr);
    Steps(200);
    EXPECT_NEAR(PositionOf(body).y, 0.65f, 0.01f);
    for (const auto& result : body.GetWheelResults()) {
        EXPECT_NEAR(result.suspJounce, 0.0f, 0.01f);
        // The ray's contact must be the ground's shape; the height alone could be right by chance.
        EXPECT_NE(result.tireContactShape, skirt.GetShape());
    }
}

namespace {

// The first stored forms: a body with only a rotation freeze, a box with half sizes as extents. The component
// parts come from the live objects' own walks.
struct RigidbodyFirstForm {
    // Used to write the part that belongs to the component base, so that it matches what a live
    // body would store. It must be set before the form is written.
    Rigidbody* body = nullptr;
    float mass = 3.0f, drag = 0.0f, angularDrag = 0.05f;
    bool useGravity = true, isKinematic = false;
    UInt8 interpolate = 0;
    bool freezeRotation = false;
    static const char* GetTypeString() { return "Rigidbody"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The qualified call runs the base's transfer alone; the body's own would write today's
        // fields.
        body->Vexil::Component::Transfer(transfer);
        transfer.Transfer(mass, "m_Mass", 0x800);
        transfer.Transfer(drag, "m_Drag", 0x800);
        transfer.Transfer(angularDrag, "m_AngularDrag", 0x800);
        transfer.Transfer(useGravity, "m_UseGravity", 0x800);
        transfer.Transfer(isKinematic, "m_IsKinematic");
        transfer.Transfer(interpolate, "m_Interpolate");
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        // The one-byte fields before this leave the position unaligned, so the older layout pads
        // here.
        transfer.AlignTo4();
    }
};

struct BoxColliderFirstForm {
    BoxCollider* box = nullptr;
    // Half sizes: doubled they give the size (1, 3, 4) that the test expects.
    Vector3f extents{0.5f, 1.5f, 2.0f};
    Vector3f center{0.0f, 1.0f, 0.0f};
    static const char* GetTypeString() { return "BoxCollider"; }
    template <class T>
    void Transfer(T& transfer)
    {
        box->Collider::Transfer(transfer);
        transfer.AlignTo4();
        transfer.Transfer(extents, "m_Extents");
        transfer.Transfer(center, "m_Center");
    }
};

template <class Old>
void ReadFirstForm(Old& old, Object& into, const char* typeName)
{
    // Describes and writes the older form through the same Transfer, so names and bytes belong
    // together. The live object is then read from them by the checked path, which converts where
    // the description differs from today's.
    TypeTree tree;
    SerializationTest::GenerateTypeTree(old, typeName, tree);
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(old, typeName);
    ObjectTest::ReadObjectChecked(into, bytes, tree);
}

}  // namespace

TEST_F(PhysicsFixture, TheFirstStoredFormsOfBodiesAndBoxesAreConverted)
{
    // A rotation freeze becomes the three rotation constraints (112); none clears them.
    Rigidbody& body = MakeBody("old body", Vector3f(0, 0, 0), false, true);
    for (bool freeze : {true, false}) {
        // Set to the opposite of the expected result, so that a reader that leaves the constraints
        // alone fails in both rounds.
        body.SetConstraints(freeze ? 0 : 112);
        RigidbodyFirstForm old;
        old.body = &body;
        old.freezeRotation = freeze;
        ReadFirstForm(old, body, "Rigidbody");
        EXPECT_EQ(body.GetConstraints(), freeze ? 112 : 0) << freeze;
    }
    // Today's form keeps its constraints.
    body.SetConstraints(10);
    {
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(body);
        TypeTree tree;
        GenerateTypeTreeForObject(body, tree, 0);
        // Cleared between writing and reading, so 10 can only come back from the data.
        body.SetConstraints(0);
        ObjectTest::ReadObjectChecked(body, bytes, tree);
        EXPECT_EQ(body.GetConstraints(), 10);
    }

    // Half sizes double into the size; today's size is read as it is.
    BoxCollider& box = MakeBox("old box", Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    BoxColliderFirstForm old;
    old.box = &box;
    ReadFirstForm(old, box, "BoxCollider");
    EXPECT_EQ(box.GetSize(), Vector3f(1.0f, 3.0f, 4.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f(0.0f, 1.0f, 0.0f));
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(box);
    TypeTree tree;
    GenerateTypeTreeForObject(box, tree, 0);
    ObjectTest::ReadObjectChecked(box, bytes, tree);
    // Read by the checked path as well, but with today's description: the size must not be doubled
    // a second time to (2, 6, 8).
    EXPECT_EQ(box.GetSize(), Vector3f(1.0f, 3.0f, 4.0f));
}

// ---- Cloth ----

namespace {

// A banner of n x n vertices, spacing 0.25, in the x-y plane hanging down from its top row at y = 0.
Mesh* MakeBannerMesh(int n, const char* name = "banner")
{
    // Vertices run row by row, so the first n are the top row, which is what MakeCloth holds when
    // it is given n. The last row starts at n x (n - 1).
    std::vector<Vector3f> positions;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            positions.push_back(Vector3f(0.25f * column, -0.25f * row, 0));
    std::vector<SInt32> triangles;
    for (int row = 0; row + 1 < n; ++row) {
        for (int column = 0; column + 1 < n; ++column) {
            // The four corners of a cell: a and b on the upper row, c and d below them. With n =
            // 3, row 1 and column 0 they are 3, 4, 6 and 7, giving the triangles (3, 6, 4) and (4,
            // 6, 7). A banner has 2 (n - 1) (n - 1) triangles, 8 for n = 3.
            const SInt32 a = row * n + column, b = a + 1, c = a + n, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    return MakeMesh(name, positions, {{kPrimitiveTriangles, triangles}});
}

}  // namespace

class ClothFixture : public MeshColliderFixture {
protected:
    void SetUp() override
    {
        // Calls Start with the renderer modules on instead of the base's SetUp, because a cloth
        // needs a skinned renderer.
        Start(false, true);
        m_Time->ResetTime(true);
    }
    // A visible skinned renderer over the mesh at the position and its cloth, the first `fixed` particles
    // (the top row of a banner) fixed; active unless asked.
    Vexil::Cloth& MakeCloth(const char* name, const Vector3f& position, Mesh* mesh, int fixed, bool activate = true)
    {
        Vexil::GameObject& gameObject = MakeObject(name, position);
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(gameObject);
        renderer.SetMesh(mesh->GetInstanceID());
        Vexil::Cloth& cloth = Add<Vexil::Cloth>(gameObject);
        // One coefficient for each vertex, made before any is changed and before activation builds
        // the cloth. A maximum distance of 0 holds the particle on its skinned position.
        cloth.m_Coefficients.resize(mesh->GetVertexCount());
        for (int i = 0; i < fixed; ++i)
            cloth.m_Coefficients[size_t(i)].maxDistance = 0.0f;
        if (activate) {
            gameObject.Activate();
            renderer.SetEnabled(true);
            // Without a camera in the test the renderer has to be told that it is visible, or it
            // would not be skinned and the cloth would have no output to write into.
            renderer.BecameVisible();
        }
        return cloth;
    }
    static SkinnedMeshRenderer& RendererOf(Vexil::Cloth& cloth)
    {
        return *static_cast<SkinnedMeshRenderer*>(
            cloth.GetGameObject().FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
    }
    // One frame's cloth work: the late update, the end of frame with its skinning and step, the upload.
    void Frames(Vexil::Cloth& cloth, int count)
    {
        for (int i = 0; i < count; ++i) {
            // The three calls keep the order of a real frame: the late update feeds the cloth its
            // forces and root motion, EndFrame starts the work and FinishEndFrame completes it.
            // Reading the vertices is meaningful only after the last.
            cloth.LateUpdate();
            m_Physics->EndFrame();
            m_Physics->FinishEndFrame();
        }
    }
    static Vector3f SkinnedVertex(SkinnedMeshRenderer& renderer, size_t index)
    {
        Vector3f v;
        // The vertex layout is not known here, so its size is taken from the buffer: total bytes
        // over vertex count. The position is expected at the start of each vertex.
        const size_t stride = renderer.GetCPUVertexCopy().size() / renderer.GetMesh()->GetVertexCount();
        memcpy(&v, renderer.GetCPUVertexCopy().data() + index * stride, sizeof(v));
        return v;
    }
};

TEST_F(ClothFixture, SettersLogAndClampOutOfRangeValues)
{
    Vexil::Cloth& cloth = MakeCloth("banner", Vector3f(0, 0, 0), Keep(MakeBannerMesh(3)), 3);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    struct Case {
        std::function<void(float)> set;
        std::function<float()> get;
        // What is set and what must be read back; they differ where the setter clamps.
        float value, stored;
        const char* message;  // null: none
    };
    const char* kAtLeast0 = "value must be greater than or equal to 0";
    const char* kAtMost1 = "value must be smaller than or equal to 1";
    // The lambdas below capture this pointer by value.
    Vexil::Cloth* c = &cloth;
    // The rows run in order on one cloth, so the last row for a setting decides what the kit is
    // checked against below: stretching ends at 0.5, bending and damping at 1.
    const std::vector<Case> cases = {
        {[c](float v) { c->SetStretchingStiffness(v); }, [c] { return c->GetStretchingStiffness(); }, 0.0f, 0.0f,
         "value must be greater than 0"},
        {[c](float v) { c->SetStretchingStiffness(v); }, [c] { return c->GetStretchingStiffness(); }, 1.5f, 1.0f,
         kAtMost1},
        {[c](float v) { c->SetStretchingStiffness(v); }, [c] { return c->GetStretchingStiffness(); }, 0.5f, 0.5f,
         nullptr},
        {[c](float v) { c->SetBendingStiffness(v); }, [c] { return c->GetBendingStiffness(); }, -1.0f, 0.0f, kAtLeast0},
        {[c](float v) { c->SetBendingStiffness(v); }, [c] { return c->GetBendingStiffness(); }, 2.0f, 1.0f, kAtMost1},
        {[c](float v) { c->SetDamping(v); }, [c] { return c->GetDamping(); }, -0.5f, 0.0f, kAtLeast0},
        {[c](float v) { c->SetDamping(v); }, [c] { return c->GetDamping(); }, 3.0f, 1.0f, kAtMost1},
        {[c](float v) { c->SetFriction(v); }, [c] { return c->GetFriction(); }, 1.1f, 1.0f, kAtMost1},
        {[c](float v) { c->SetCollisionMassScale(v); }, [c] { return c->GetCollisionMassScale(); }, -2.0f, 0.0f,
         kAtLeast0},
        {[c](float v) { c->SetCollisionMassScale(v); }, [c] { return c->GetCollisionMassScale(); }, 7.0f, 7.0f,
         nullptr},
        {[c](float v) { c->SetSleepThreshold(v); }, [c] { return c->GetSleepThreshold(); }, -1.0f, 0.0f, kAtLeast0},
        {[c](float v) { c->SetSolverFrequency(UInt32(v)); }, [c] { return float(c->GetSolverFrequency()); }, 0.0f, 1.0f,
         "value must be greater than or equal to 1"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        LogCapture capture;
        cases[i].set(cases[i].value);
        const std::string log = capture.Stop();
        EXPECT_EQ(cases[i].get(), cases[i].stored) << i;
        // A message is expected exactly once, and a value in range must log nothing at all.
        if (cases[i].message != nullptr)
            EXPECT_EQ(LogCapture::CountOccurrences(log, cases[i].message), 1) << i << log;
        else
            EXPECT_TRUE(log.empty()) << i << log;
    }
    // Applied to the kit cloth.
    physicskit::PkCloth& kit = *cloth.GetKitCloth();
    EXPECT_EQ(kit.getStretchConfig(physicskit::PkClothFabricPhaseType::eVERTICAL).stiffness, 0.5f);
    EXPECT_EQ(kit.getStretchConfig(physicskit::PkClothFabricPhaseType::eHORIZONTAL).stiffness, 0.5f);
    EXPECT_EQ(kit.getStretchConfig(physicskit::PkClothFabricPhaseType::eBENDING).stiffness, 1.0f);
    EXPECT_EQ(kit.getDampingCoefficient().y, 1.0f);
    EXPECT_EQ(kit.getSolverFrequency(), 1.0f);
    EXPECT_EQ(kit.getCollisionMassScale(), 7.0f);
    // The banner of 3 x 3 vertices has 8 triangles.
    EXPECT_EQ(kit.getNbVirtualParticles(), 8u) << "one a triangle";
    cloth.SetUseVirtualParticles(false);
    EXPECT_EQ(kit.getNbVirtualParticles(), 0u);
}

TEST_F(ClothFixture, BuildingReportsWhatItCannotUse)
{
    {
        // No renderer.
        Vexil::GameObject& lone = MakeObject("lone", Vector3f(0, 0, 0));
        // The object has a cloth but no renderer to take a mesh from. The message must come once,
        // on activation.
        Vexil::Cloth& cloth = Add<Vexil::Cloth>(lone);
        LogCapture capture;
        lone.Activate();
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                               "Cannot initialize Cloth: Missing SkinnedMeshRenderer component"),
                  1);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    }
    {
        // Every particle fixed: logged, no kit cloth.
        LogCapture capture;
        // A banner of 2 x 2 with four particles held has none left to simulate.
        Vexil::Cloth& cloth = MakeCloth("fixed", Vector3f(0, 0, 0), Keep(MakeBannerMesh(2)), 4);
        EXPECT_EQ(LogCapture::CountOccurrences(
                      capture.Stop(), "All cloth particles are fixed so the Cloth component is not initialized"),
                  1);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr);
        // The renderer still named it; destroyed, it is forgotten there.
        SkinnedMeshRenderer& renderer = RendererOf(cloth);
        // The cloth is known to the renderer although it built nothing, so its destruction has to
        // clear that link; a later frame would otherwise follow a dead pointer.
        EXPECT_EQ(renderer.GetCloth(), &cloth);
        DestroyObjectImmediate(&cloth);
        EXPECT_EQ(renderer.GetCloth(), nullptr);
    }
    {
        // A mesh of quads cannot be extracted.
        Mesh* quads =
            Keep(MakeMesh("quads", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{kPrimitiveQuads, {0, 1, 2, 3}}}));
        LogCapture capture;
        // One particle held, so the cloth cannot be refused for having none free; what fails is
        // the mesh.
        Vexil::Cloth& cloth = MakeCloth("quads", Vector3f(0, 0, 0), quads, 1);
        EXPECT_EQ(
            LogCapture::CountOccurrences(capture.Stop(), "Cannot initialize Cloth: Unable to extract collision mesh"),
            1);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    }
}

TEST_F(ClothFixture, TethersHoldOnlyWithFixedParticles)
{
    // A fresh cloth's coefficients leave every particle free: no tethers, no motion constraint once faded in.
    Vexil::Cloth& loose = MakeCloth("loose", Vector3f(0, 0, 0), Keep(MakeBannerMesh(3)), 0);
    ASSERT_NE(loose.GetKitCloth(), nullptr);
    EXPECT_FALSE(loose.HasFixedParticles());
    EXPECT_EQ(loose.GetKitCloth()->getTetherConfig().stiffness, 0.0f);
    EXPECT_EQ(loose.GetKitCloth()->getFabric()->getNbTethers(), 0u);
    for (const Vexil::ClothConstrainCoefficients& c : loose.m_Coefficients)
        EXPECT_EQ(c.maxDistance, Vexil::kClothUnconstrained);
    // Eight frames are enough for the blend weight to reach 1. Until then motion constraints hold
    // the cloth near its skinned pose, so they are counted only afterwards.
    Frames(loose, 8);
    EXPECT_EQ(loose.GetBlendWeight(), 1.0f);
    EXPECT_EQ(loose.GetKitCloth()->getNbMotionConstraints(), 0u);

    Vexil::Cloth& hung = MakeCloth("hung", Vector3f(5, 0, 0), Keep(MakeBannerMesh(3)), 3);
    ASSERT_NE(hung.GetKitCloth(), nullptr);
    EXPECT_TRUE(hung.HasFixedParticles());
    EXPECT_EQ(hung.GetKitCloth()->getTetherConfig().stiffness, 1.0f);
    // One tether for each free particle: 9 vertices less the 3 held.
    EXPECT_EQ(hung.GetKitCloth()->getFabric()->getNbTethers(), 6u);
    hung.SetUseTethers(false);
    EXPECT_EQ(hung.GetKitCloth()->getTetherConfig().stiffness, 0.0f);

    // Moving the root pushes only a cloth with fixed particles: by v |v| x the world velocity scale, v the
    // root's motion against the frame's.
    const float dt = m_Time->GetDeltaTime();
    ASSERT_GT(dt, 0.0f);
    for (Vexil::Cloth* cloth : {&loose, &hung}) {
        // A known push along y, so that what the root's motion adds along x can be told apart from
        // it.
        cloth->m_ExternalAcceleration = Vector3f(0, 1, 0);
        // Lets the cloth note where the root stands, so the next update sees exactly the movement
        // made in between.
        cloth->LateUpdate();
        Transform& root = *cloth->GetGameObject().GetTransformPtr();
        root.SetPosition(root.GetPosition() + Vector3f(dt, 0, 0));  // 1 per second
        cloth->LateUpdate();
    }
    EXPECT_EQ(ToVector(loose.GetKitCloth()->getExternalAcceleration()), Vector3f(0, 1, 0));
    const Vector3f pushed = ToVector(hung.GetKitCloth()->getExternalAcceleration());
    // The root moves at 1 per second along x, so v |v| is 1; the default scale of 0.5 and a push
    // against the motion give -0.5. The loose cloth above keeps (0, 1, 0) untouched.
    EXPECT_NEAR(pushed.x, -0.5f, 1e-3f);
    EXPECT_NEAR(pushed.y, 1.0f, 1e-6f);
}

TEST_F(ClothFixture, ABannerHungByItsTopRowSettlesThroughTheEndOfFrame)
{
    ASSERT_GT(m_Time->GetDeltaTime(), 0.0f);
    // Away from the origin, so that the checks at the end can tell world bounds, which include (2,
    // 3), from bounds in the root's frame, which do not.
    Vexil::Cloth& banner = MakeCloth("banner", Vector3f(2, 3, 0), Keep(MakeBannerMesh(5)), 5);
    ASSERT_NE(banner.GetKitCloth(), nullptr);
    EXPECT_EQ(banner.GetParticleCount(), 25u);
    banner.SetDamping(0.1f);
    // A side wind for the first frames, so it swings before it settles.
    banner.m_ExternalAcceleration = Vector3f(0, 0, 4);
    Frames(banner, 10);
    SkinnedMeshRenderer& skinned = RendererOf(banner);
    // Vertex 22 is in the middle of the bottom row, which runs from 20 to 24.
    EXPECT_GT(SkinnedVertex(skinned, 22).z, 0.02f) << "the wind blew it out";
    EXPECT_FALSE(banner.GetKitCloth()->isSleeping());
    banner.m_ExternalAcceleration = Vector3f(0, 0, 0);
    Frames(banner, 400);
    // Sleep shows that the cloth came to rest by itself, before its resting shape is compared.
    EXPECT_TRUE(banner.GetKitCloth()->isSleeping());
    SkinnedMeshRenderer& renderer = RendererOf(banner);
    ASSERT_FALSE(renderer.GetCPUVertexCopy().empty());
    for (int column = 0; column < 5; ++column) {
        const Vector3f top = SkinnedVertex(renderer, size_t(column));
        EXPECT_NEAR(top.y, 0.0f, 1e-5f) << "fixed particles stay on the skinned pose";
        const Vector3f bottom = SkinnedVertex(renderer, size_t(20 + column));
        // Four rows of 0.25 below the top: the banner has neither stretched nor shrunk beyond
        // 0.03.
        EXPECT_NEAR(bottom.y, -1.0f, 0.03f) << column;
        EXPECT_NEAR(bottom.z, 0.0f, 0.03f) << column;
        EXPECT_NEAR(bottom.x, 0.25f * column, 0.03f) << column;
    }
    // The cloth's bounds are in the world, the renderer's in the root's frame.
    EXPECT_NEAR(banner.GetWorldBoundsCentre().y, 2.5f, 0.02f);
    EXPECT_NEAR(banner.GetWorldBoundsCentre().x, 2.5f, 0.02f);
    EXPECT_NEAR(renderer.GetLocalAABB().m_Center.y, -0.5f, 0.02f);
}

TEST_F(ClothFixture, AClothWritesOnlyIntoTheOutputOfItsFrame)
{
    // Skinned once, then off screen: the cloth goes on simulating, but the renderer's copy (which it may
    // resize or free) is not written again until the renderer is skinned again.
    Vexil::Cloth& banner = MakeCloth("banner", Vector3f(0, 0, 0), Keep(MakeBannerMesh(3)), 3);
    banner.m_ExternalAcceleration = Vector3f(0, 0, 5);
    Frames(banner, 3);
    SkinnedMeshRenderer& renderer = RendererOf(banner);
    // A copy of the bytes, because the renderer's own array may be written or resized later.
    const std::vector<UInt8> before(renderer.GetCPUVertexCopy().begin(), renderer.GetCPUVertexCopy().end());
    renderer.BecameInvisible();
    Frames(banner, 3);
    EXPECT_EQ(std::vector<UInt8>(renderer.GetCPUVertexCopy().begin(), renderer.GetCPUVertexCopy().end()), before);
    renderer.BecameVisible();
    Frames(banner, 1);
    // Vertex 7 is the middle of the bottom row of the 3 x 3 banner, blown towards positive z by
    // the acceleration.
    EXPECT_GT(SkinnedVertex(renderer, 7).z, 0.0f);
    EXPECT_NE(std::vector<UInt8>(renderer.GetCPUVertexCopy().begin(), renderer.GetCPUVertexCopy().end()), before);
}

TEST_F(ClothFixture, TheStoredFormListsTheSettingsThenTheColliders)
{
    SphereCollider& a = Add<SphereCollider>(MakeObject("a", Vector3f(0, -1, 0)));
    CapsuleCollider& capsule = Add<CapsuleCollider>(MakeObject("capsule", Vector3f(0, -2, 0)));
    // Left inactive: the test is about stored data, and no kit cloth is needed for that.
    Vexil::Cloth& source = MakeCloth("source", Vector3f(0, 0, 0), Keep(MakeBannerMesh(2)), 1, false);
    source.m_Coefficients[1] = {0.5f, 0.25f};
    source.m_SphereColliders.push_back({PPtr<SphereCollider>(&a), PPtr<SphereCollider>()});
    source.m_CapsuleColliders.push_back(PPtr<CapsuleCollider>(&capsule));
    source.SetDamping(0.3f);
    TypeTree tree;
    GenerateTypeTreeForObject(source, tree, kTypeTreeForComparison);
    std::vector<std::string> names;
    // Starts at the first setting of the cloth and follows the siblings, so the fields of the
    // component base before it are not in the list. The order is part of the stored form, and
    // moving a field in Transfer fails here.
    for (TypeTreeCursor field = tree.Root().FindByPath("m_StretchingStiffness"); !field.IsNull();
         field = field.NextSibling())
        names.push_back(field.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "m_StretchingStiffness", "m_BendingStiffness", "m_UseTethers", "m_UseGravity", "m_Damping",
                         "m_ExternalAcceleration", "m_RandomAcceleration", "m_WorldVelocityScale",
                         "m_WorldAccelerationScale", "m_Friction", "m_CollisionMassScale", "m_UseContinuousCollision",
                         "m_UseVirtualParticles", "m_SolverFrequency", "m_SleepThreshold", "m_Coefficients",
                         "m_CapsuleColliders", "m_SphereColliders"}));
    auto typeOf = [&tree](const char* path) {
        const TypeTreeCursor field = tree.Root().FindByPath(path);
        return field.IsNull() ? std::string("(none)") : std::string(field.GetTypeName());
    };
    EXPECT_EQ(typeOf("m_SolverFrequency"), "unsigned int");
    EXPECT_EQ(typeOf("m_Coefficients.Array.data"), "ClothConstrainCoefficients");
    EXPECT_EQ(typeOf("m_SphereColliders.Array.data"), "pair");
    ASSERT_EQ(typeOf("m_ExternalAcceleration"), "Vector3f");
    EXPECT_EQ(tree.Root().FindByPath("m_ExternalAcceleration").GetNode().m_MetaFlag & 0x200000u, 0x200000u);

    // Written and read into another cloth, the values and references come back.
    Vexil::Cloth& copy = Add<Vexil::Cloth>(MakeObject("copy", Vector3f(0, 0, 0)));
    ObjectTest::ReadObject(copy, ObjectTest::WriteObject(source), false);
    // Four, the vertex count of the source's 2 x 2 banner, though the copy has no mesh of its own.
    ASSERT_EQ(copy.m_Coefficients.size(), 4u);
    EXPECT_EQ(copy.m_Coefficients[0].maxDistance, 0.0f);
    EXPECT_EQ(copy.m_Coefficients[1].collisionSphereDistance, 0.25f);
    EXPECT_EQ(copy.GetDamping(), 0.3f);
    ASSERT_EQ(copy.m_SphereColliders.size(), 1u);
    // References are stored as IDs and resolve to the same live colliders, not to copies.
    EXPECT_EQ(static_cast<SphereCollider*>(copy.m_SphereColliders[0].first), &a);
    ASSERT_EQ(copy.m_CapsuleColliders.size(), 1u);
    EXPECT_EQ(static_cast<CapsuleCollider*>(copy.m_CapsuleColliders[0]), &capsule);
}

TEST_F(ClothFixture, TheClothSceneLastsWhileItHoldsCloths)
{
    // No scene exists before the first cloth, so the cost is paid only by games that use one.
    EXPECT_EQ(GetClothScene(), nullptr);
    Vexil::Cloth& banner = MakeCloth("banner", Vector3f(0, 0, 0), Keep(MakeBannerMesh(3)), 3);
    ASSERT_NE(GetClothScene(), nullptr);
    EXPECT_EQ(GetClothScene()->getNbActors(physicskit::eSELECT_CLOTH), 1u);
    EXPECT_NEAR(GetClothScene()->getGravity().y, -9.81f, 1e-4f) << "the manager's gravity";
    Frames(banner, 2);
    EXPECT_NE(GetClothScene(), nullptr);
    banner.GetGameObject().Deactivate(0);
    // Deactivation releases the kit cloth and the renderer's link at once, but the scene waits for
    // the end of the frame, where it is known that no cloth is left in it.
    EXPECT_EQ(banner.GetKitCloth(), nullptr);
    EXPECT_EQ(RendererOf(banner).GetCloth(), nullptr);
    m_Physics->EndFrame();
    EXPECT_EQ(GetClothScene(), nullptr) << "the end of a frame without cloths releases it";
}

TEST_F(ClothFixture, ANewMeshRebuildsTheClothAndResetsItsCoefficients)
{
    Vexil::Cloth& banner = MakeCloth("banner", Vector3f(0, 0, 0), Keep(MakeBannerMesh(3)), 3);
    Frames(banner, 2);
    ASSERT_EQ(banner.GetParticleCount(), 9u);
    EXPECT_EQ(banner.m_Coefficients[0].maxDistance, 0.0f);
    Mesh* larger = Keep(MakeBannerMesh(4, "larger"));
    // The renderer hands the new mesh to the cloth inside this call, so the counts change without
    // a frame in between.
    RendererOf(banner).SetMesh(larger->GetInstanceID());
    EXPECT_EQ(banner.GetParticleCount(), 16u) << "rebuilt when the new mesh was handed over";
    ASSERT_EQ(banner.m_Coefficients.size(), 16u);
    // The coefficients belonged to the 9 old vertices and say nothing about the 16 new ones, so
    // they start again unconstrained. The banner is therefore no longer held at the top.
    EXPECT_EQ(banner.m_Coefficients[0].maxDistance, Vexil::kClothUnconstrained);
    EXPECT_FALSE(banner.HasFixedParticles());
}

TEST_F(ClothFixture, SphereCollidersAndPairsBecomeCollisionSpheresAndCapsules)
{
    SphereCollider& a = Add<SphereCollider>(MakeObject("a", Vector3f(0.25f, -1, 0)));
    SphereCollider& b = Add<SphereCollider>(MakeObject("b", Vector3f(0.25f, -1, 1)));
    a.GetGameObject().Activate();
    b.GetGameObject().Activate();
    Vexil::Cloth& banner = MakeCloth("banner", Vector3f(0, 0, 0), Keep(MakeBannerMesh(3)), 3, false);
    // A pair with the same collider on both ends describes a sphere; two different ones describe a
    // capsule between them.
    banner.m_SphereColliders.push_back({PPtr<SphereCollider>(&a), PPtr<SphereCollider>(&a)});
    banner.GetGameObject().Activate();
    ASSERT_NE(banner.GetKitCloth(), nullptr);
    EXPECT_EQ(banner.GetKitCloth()->getNbCollisionSpheres(), 1u) << "one collider twice is one sphere";
    EXPECT_EQ(banner.GetKitCloth()->getNbCollisionCapsules(), 0u);
    banner.m_SphereColliders.push_back({PPtr<SphereCollider>(&a), PPtr<SphereCollider>(&b)});
    // The list was changed directly, so the kit is told by hand. The second pair reuses the sphere
    // of a and adds b: two spheres and one capsule.
    banner.SetUpColliders();
    EXPECT_EQ(banner.GetKitCloth()->getNbCollisionSpheres(), 2u);
    EXPECT_EQ(banner.GetKitCloth()->getNbCollisionCapsules(), 1u);
}

class ClothJobsFixture : public ClothFixture {
protected:
    void SetUp() override
    {
        ClothFixture::SetUp();
        // The processor count is overridden before the scheduler is created, so that workers exist
        // even on a machine with one core. The fixture's engine is already running by then.
        SetProcessorCountOverride(4);
        CreateJobScheduler();
    }
    void TearDown() override
    {
        // The scheduler goes first, so that no job is running while the engine and its renderers
        // are taken down.
        DestroyJobScheduler();
        SetProcessorCountOverride(0);
        ClothFixture::TearDown();
    }
};

// Eight banners skinned on the workers: the end of the frame waits for every deformation before the cloths take
// it, so all of them, placed apart but alike, swing alike.
TEST_F(ClothJobsFixture, TheEndOfFrameWaitsForTheSkinningJobs)
{
    std::vector<Vexil::Cloth*> banners;
    for (int i = 0; i < 8; ++i) {
        Vexil::Cloth& banner = MakeCloth("banner", Vector3f(3.0f * float(i), 0, 0), Keep(MakeBannerMesh(4)), 4);
        ASSERT_NE(banner.GetKitCloth(), nullptr);
        banner.m_ExternalAcceleration = Vector3f(0, 0, 3);
        banners.push_back(&banner);
    }
    for (int frame = 0; frame < 30; ++frame) {
        // All the cloths are updated before the single EndFrame, as in a real frame, so eight
        // skinning results are pending at once.
        for (Vexil::Cloth* banner : banners)
            banner->LateUpdate();
        m_Physics->EndFrame();
        m_Physics->FinishEndFrame();
    }
    const SkinnedMeshRenderer& first = RendererOf(*banners[0]);
    // Vertex 13 is in the bottom row of the 4 x 4 banner. It must have moved, or eight untouched
    // banners would compare equal and prove nothing.
    EXPECT_GT(SkinnedVertex(RendererOf(*banners[0]), 13).z, 0.02f);
    const std::vector<UInt8> expected(first.GetCPUVertexCopy().begin(), first.GetCPUVertexCopy().end());
    for (Vexil::Cloth* banner : banners) {
        const dynamic_array<UInt8>& copy = RendererOf(*banner).GetCPUVertexCopy();
        // Vertices are in each root's own frame, so banners 3 units apart can match byte for byte.
        // One that was simulated before its skinning had finished would differ.
        EXPECT_EQ(std::vector<UInt8>(copy.begin(), copy.end()), expected);
    }
}
