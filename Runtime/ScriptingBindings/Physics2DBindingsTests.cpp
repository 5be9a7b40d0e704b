// The 2D physics classes from script: the ray and point queries with their zero-filled miss, the hit record's
// collider, body and transform, the edge points refused with an error, the shared material, the collision and
// trigger messages seen from each side, and calls on destroyed components.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/ClassRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// The script receiver lives outside an unnamed namespace: its registration function has external linkage.
namespace Physics2DBindingsTestScripts {

// Keeps what the 2D physics messages gave it.
struct ContactListener2D : VexilEngine::TransilBehaviour {
    // The test adds this script by class and keeps no pointer to the instance, so the handlers
    // store what they get in static members that the test can read. Statics outlive a test, so
    // whoever uses them must reset them first.
    TRANSIL_CLASS(ContactListener2D);
    void OnCollisionEnter2D(VexilEngine::Collision2D* collision)
    {
        // Counted as well as stored, so that a test can stop stepping at the first contact and
        // tell one message from several.
        ++s_Enters;
        s_LastCollision = collision;
    }
    void OnTriggerEnter2D(VexilEngine::Collider2D* other) { s_LastTrigger = other; }
    static int s_Enters;
    static VexilEngine::Collision2D* s_LastCollision;
    static VexilEngine::Collider2D* s_LastTrigger;
};
int ContactListener2D::s_Enters = 0;
VexilEngine::Collision2D* ContactListener2D::s_LastCollision = nullptr;
VexilEngine::Collider2D* ContactListener2D::s_LastTrigger = nullptr;

// Builds the class record that Transil::ClassOf looks up when the test adds the script. A new
// handler has to be listed in the body as well as declared in the struct.
TRANSIL_DEFINE_CLASS(ContactListener2D, "Game", "ContactListener2D", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnCollisionEnter2D);
    TRANSIL_METHOD(OnTriggerEnter2D);
}

}  // namespace Physics2DBindingsTestScripts

namespace VexilEngine {
namespace {

using Physics2DBindingsTestScripts::ContactListener2D;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Gives each test its own 2D physics manager and settings. The base set-up runs before either is
// made, and the base tear-down runs after both are gone.
class Physics2DBindingsTest : public SceneBindingsTest {
protected:
    void RegisterClasses() override { RegisterPhysics2DClassLifecycles(); }
    void SetUp() override
    {
        BindingsTest::SetUp();
        CreatePhysics2DManager();
        m_Settings = Make<Physics2DSettings>();
        m_Settings->Reset();
        // The settings are reset to their defaults before they are registered, so nothing can
        // fetch them half filled.
        GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, m_Settings);
    }
    void TearDown() override
    {
        // The scene goes first, while the physics manager and the settings its colliders and
        // bodies rely on still exist.
        DestroyRoots();
        // Unregistered before the delete, so the context does not keep a pointer to a dead object.
        GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        DestroyPhysics2DManager();
        ScriptBehaviourTest::TearDown();
    }
    BoxCollider2D* MakeBox(const char* name, const Vector3f& position)
    {
        // The box keeps its default size of 1, so its faces lie 0.5 from the position: a box at x
        // = 5 covers 4.5 to 5.5.
        return MakeWith<BoxCollider2D>(name, position, {::BoxCollider2D::GetClassIDStatic()});
    }
    // Runs the simulation by hand, one fixed update per count, as no player loop drives it here.
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }

    Physics2DSettings* m_Settings = nullptr;
};

TEST_F(Physics2DBindingsTest, RaycastsGiveAZeroRecordOnAMissAndTheWrappersOnAHit)
{
    BoxCollider2D* box = MakeBox("box", Vector3f(5, 0, 0));
    // The ray goes straight up while the box lies to the right. As a mask, -5 has every bit set
    // except bit 2, so layer 2 is left out.
    RaycastHit2D miss = Physics2D::Raycast(Vector2{0, 0}, Vector2{0, 1}, 100.0f, -5);
    EXPECT_EQ(miss.get_collider(), nullptr);
    EXPECT_EQ(miss.get_point().x, 0.0f);
    EXPECT_EQ(miss.get_fraction(), 0.0f);
    EXPECT_EQ(miss.get_transform(), nullptr);
    // The direction has length 3, yet the hit below is at 4.5, the near face of the box at 5. The
    // length of the direction therefore does not scale the result.
    RaycastHit2D hit = Physics2D::Raycast(Vector2{0, 0}, Vector2{3, 0}, kInfinity, -5);
    ASSERT_EQ(hit.get_collider(), box);
    EXPECT_NEAR(hit.get_point().x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.get_fraction(), 4.5f, 0.02f);  // an infinite ray reports its distance
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    // With no body attached, the hit falls back to the transform of the collider itself.
    EXPECT_EQ(hit.get_transform(), box->get_transform());
    // A miss gives an empty array, not null. The mask -1 has every bit set and so takes in all
    // layers.
    Transil::Array<RaycastHit2D>* none = Physics2D::RaycastAll(Vector2{0, 0}, Vector2{0, -1}, 100.0f, -1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_Length, 0);
    Transil::Array<RaycastHit2D>* all = Physics2D::RaycastAll(Vector2{0, 0}, Vector2{1, 0}, 100.0f, -1);
    ASSERT_EQ(all->m_Length, 1);
    EXPECT_EQ((*all)[0].get_collider(), box);
    // The same query again must build a new array, so script may change one result without
    // affecting another.
    EXPECT_NE(all, Physics2D::RaycastAll(Vector2{0, 0}, Vector2{1, 0}, 100.0f, -1));
    // The point is inside the box, which covers x 4.5 to 5.5 and y -0.5 to 0.5; the origin tested
    // next is outside.
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{5, 0.2f}, -1), box);
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{0, 0}, -1), nullptr);
}

TEST_F(Physics2DBindingsTest, AHitOnABodysColliderGivesTheBodyAndItsTransform)
{
    // Body and circle share one object, which is what attaches the circle to the body.
    Rigidbody2D* body = MakeWith<Rigidbody2D>(
        "body", Vector3f(0, 4, 0), {::Rigidbody2D::GetClassIDStatic(), ::CircleCollider2D::GetClassIDStatic()});
    RaycastHit2D hit = Physics2D::Raycast(Vector2{0, 0}, Vector2{0, 1}, 10.0f, -1);
    ASSERT_NE(hit.get_collider(), nullptr);
    EXPECT_EQ(hit.get_rigidbody(), body);
    // With a body present, the transform comes from the body and not from a fallback to the
    // collider.
    EXPECT_EQ(hit.get_transform(), body->get_transform());
    EXPECT_EQ(hit.get_collider()->get_attachedRigidbody(), body);
    body->AddForceAtPosition(Vector2{0, 10}, Vector2{0, 4});
    Steps(1);
    // Falling for 0.02 s at 9.81 gives about -0.196, which is below the bound. Passing therefore
    // needs the upward force of 10 to have acted within the step.
    EXPECT_GT(static_cast<::Rigidbody2D*>(body->m_CachedPtr)->GetVelocity().y, -0.19f);
}

TEST_F(Physics2DBindingsTest, PropertiesReachTheEngineAndRefusedEdgePointsAreLogged)
{
    BoxCollider2D* box = MakeBox("box", Vector3f(0, 0, 0));
    // With size 2 by 4 and offset (1, 0) the box covers x 0 to 2 and y -2 to 2. The point (1.9,
    // 1.9) tested below is inside only if both values arrived: size alone ends at x = 1, offset
    // alone at x = 1.5.
    box->set_size(Vector2{2, 4});
    box->set_offset(Vector2{1, 0});
    auto& native = *static_cast<::BoxCollider2D*>(box->m_CachedPtr);
    EXPECT_EQ(native.GetSize().y, 4.0f);
    EXPECT_EQ(native.GetOffset().x, 1.0f);
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{1.9f, 1.9f}, -1), box);
    ::PhysicsMaterial2D* material = Make<::PhysicsMaterial2D>();
    // The native material needs a script object before it can go through the script setter.
    box->set_sharedMaterial(static_cast<PhysicsMaterial2D*>(GetOrCreateScriptingObject(material)));
    EXPECT_EQ(native.GetSharedMaterial().GetInstanceID(), material->GetInstanceID());
    box->set_sharedMaterial(nullptr);
    // Assigning null is seen on the native side as instance ID 0.
    EXPECT_EQ(native.GetSharedMaterial().GetInstanceID(), 0);
    DestroyObjectImmediate(material);

    EdgeCollider2D* edge = MakeWith<EdgeCollider2D>("edge", Vector3f(0, 0, 0), {::EdgeCollider2D::GetClassIDStatic()});
    auto* points = Transil::Array<Vector2>::New(3);
    (*points)[0] = Vector2{0, 0};
    (*points)[1] = Vector2{1, 0};
    (*points)[2] = Vector2{2, 1};
    edge->set_points(points);
    auto& nativeEdge = *static_cast<::EdgeCollider2D*>(edge->m_CachedPtr);
    EXPECT_EQ(nativeEdge.GetPoints().size(), 3u);
    LogCapture capture;
    // Two refusals in a row, one point and then null. The search of the log proves at least one
    // message, not one for each.
    edge->set_points(Transil::Array<Vector2>::New(1));
    edge->set_points(nullptr);
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("Invalid points assigned to 2D edge collider."), std::string::npos) << log;
    // The three points from the accepted call are still there, so a refusal changes nothing.
    EXPECT_EQ(nativeEdge.GetPoints().size(), 3u);

    PolygonCollider2D* polygon =
        MakeWith<PolygonCollider2D>("polygon", Vector3f(10, 0, 0), {::PolygonCollider2D::GetClassIDStatic()});
    auto* square = Transil::Array<Vector2>::New(4);
    (*square)[0] = Vector2{-1, -1};
    (*square)[1] = Vector2{1, -1};
    (*square)[2] = Vector2{1, 1};
    (*square)[3] = Vector2{-1, 1};
    polygon->set_points(square);
    auto& nativePolygon = *static_cast<::PolygonCollider2D*>(polygon->m_CachedPtr);
    // Checked with ASSERT because the next line indexes path 0.
    ASSERT_EQ(nativePolygon.GetPolygon().GetPathCount(), 1u);
    EXPECT_EQ(nativePolygon.GetPolygon().GetPath(0).size(), 4u);
    // The square reaches 1 to each side of x = 10, so it covers x 9 to 11 and y -1 to 1, and the
    // point sits just inside its upper right corner.
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{10.9f, 0.9f}, -1), polygon);
}

TEST_F(Physics2DBindingsTest, ScriptsReceiveTheCollisionSeenFromTheirSideAndTheTriggersCollider)
{
    // Clears what an earlier run may have left, since a stale count would end the stepping loop
    // before it began.
    ContactListener2D::s_Enters = 0;
    ContactListener2D::s_LastCollision = nullptr;
    ContactListener2D::s_LastTrigger = nullptr;
    BoxCollider2D* floor = MakeBox("floor", Vector3f(0, -0.5f, 0));
    // Centred at y = -0.5 with height 1, the floor has its top at y = 0, the height expected of
    // the contact point.
    floor->set_size(Vector2{20, 1});
    // The zone covers y 2.5 to 3.5, between the ball's start at 5 and the floor, so the ball must
    // fall through it first.
    BoxCollider2D* zone = MakeBox("zone", Vector3f(0, 3, 0));
    static_cast<::BoxCollider2D*>(zone->m_CachedPtr)->SetIsTrigger(true);
    Rigidbody2D* ball = MakeWith<Rigidbody2D>(
        "ball", Vector3f(0, 5, 0), {::Rigidbody2D::GetClassIDStatic(), ::CircleCollider2D::GetClassIDStatic()});
    Vexil::GameObject& ballObject = *static_cast<::Rigidbody2D*>(ball->m_CachedPtr)->GetGameObjectPtr();
    ASSERT_NE(AddScript(ballObject, Transil::ClassOf<ContactListener2D>()), nullptr);
    // Stops at the first contact, with 200 steps as the limit so that a missing message fails the
    // test instead of hanging it.
    for (int i = 0; i < 200 && ContactListener2D::s_Enters == 0; ++i)
        Steps(1);
    EXPECT_EQ(ContactListener2D::s_LastTrigger, zone);
    ASSERT_EQ(ContactListener2D::s_Enters, 1);
    Collision2D* collision = ContactListener2D::s_LastCollision;
    ASSERT_NE(collision, nullptr);
    // The script sits on the ball, so the collision names the other party: the floor, which has no
    // body and so gives its own transform.
    EXPECT_EQ(collision->get_collider(), floor);
    EXPECT_EQ(collision->get_rigidbody(), nullptr);
    EXPECT_EQ(collision->get_transform(), floor->get_transform());
    EXPECT_TRUE(collision->get_enabled());
    Transil::Array<ContactPoint2D>* contacts = collision->get_contacts();
    ASSERT_NE(contacts, nullptr);
    ASSERT_GE(contacts->m_Length, 1);
    // The tolerance allows for the ball sinking a little into the floor within the step that finds
    // the contact.
    EXPECT_NEAR((*contacts)[0].get_point().y, 0.0f, 0.15f);
    // From the ball's side the normal points from the floor toward the ball.
    EXPECT_NEAR((*contacts)[0].get_normal().y, 1.0f, 1e-3f);
    EXPECT_EQ((*contacts)[0].get_collider(), floor);
    EXPECT_NE((*contacts)[0].get_otherCollider(), nullptr);
}

TEST_F(Physics2DBindingsTest, CallsOnADestroyedColliderRaiseNullReference)
{
    BoxCollider2D* box = MakeBox("box", Vector3f(0, 0, 0));
    // Destroys the native collider and keeps the script object, the state of a script that holds
    // on to a destroyed component.
    DestroyObjectImmediate(static_cast<::Object*>(box->m_CachedPtr));
    // The setter and the getter both resolve their native object through Self, and that is where
    // the exception is raised, before the engine is reached.
    EXPECT_EQ(RaisedText([&] { box->set_size(Vector2{1, 1}); }), "System.NullReferenceException: ");
    EXPECT_EQ(RaisedText([&] { box->get_attachedRigidbody(); }), "System.NullReferenceException: ");
}

}  // namespace
}  // namespace VexilEngine
