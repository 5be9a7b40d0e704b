// The 3D physics classes from script: ray queries with their default mask and distance, the hit record's
// collider, rigid body and transform, the zero-direction rule, the collider's own ray test, the component
// properties, and calls on destroyed components.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/RootMotionRecord.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/ClassRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The script receiver lives outside an unnamed namespace: its registration function has external linkage.
namespace PhysicsBindingsTestScripts {

// Keeps what the physics messages gave it.
struct ContactListener : VexilEngine::TransilBehaviour {
    // The instance is made by AddScript and not kept by the test, so the handlers leave their
    // arguments in static members. These carry over between tests and have to be reset before use.
    TRANSIL_CLASS(ContactListener);
    void OnCollisionEnter(VexilEngine::Collision* collision)
    {
        // The count doubles as the signal that ends the stepping loop.
        ++s_Enters;
        s_LastCollision = collision;
    }
    void OnTriggerEnter(VexilEngine::Collider* other) { s_LastTrigger = other; }
    static int s_Enters;
    static VexilEngine::Collision* s_LastCollision;
    static VexilEngine::Collider* s_LastTrigger;
};
int ContactListener::s_Enters = 0;
VexilEngine::Collision* ContactListener::s_LastCollision = nullptr;
VexilEngine::Collider* ContactListener::s_LastTrigger = nullptr;

// Both handlers must be listed here as well as declared above; the record built here is what
// Transil::ClassOf finds when the script is added.
TRANSIL_DEFINE_CLASS(ContactListener, "Game", "ContactListener", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnCollisionEnter);
    TRANSIL_METHOD(OnTriggerEnter);
}

// Keeps the controller hits it was told of.
struct ControllerHitListener : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ControllerHitListener);
    // Adds to a list rather than keeping the last hit, because one move can report several and
    // their order is tested.
    void OnControllerColliderHit(VexilEngine::ControllerColliderHit* hit) { s_Hits.push_back(hit); }
    static std::vector<VexilEngine::ControllerColliderHit*> s_Hits;
};
std::vector<VexilEngine::ControllerColliderHit*> ControllerHitListener::s_Hits;

TRANSIL_DEFINE_CLASS(ControllerHitListener, "Game", "ControllerHitListener", "TestScripts",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnControllerColliderHit);
}

}  // namespace PhysicsBindingsTestScripts

namespace VexilEngine {
namespace {

using PhysicsBindingsTestScripts::ContactListener;
using PhysicsBindingsTestScripts::ControllerHitListener;

class PhysicsBindingsTest : public SceneBindingsTest {
protected:
    void RegisterClasses() override
    {
        // The mesh classes are needed as well, since one test makes a mesh for the mesh collider.
        RegisterMeshClassLifecycles();
        RegisterPhysicsClassLifecycles();
    }
    void SetUp() override
    {
        BindingsTest::SetUp();
        // The fixture's time manager is a stand-in: the step runs at its nominal 0.02 s without one.
        m_Physics = Make<PhysicsManager>();
        // The manager is woken before it is registered, so queries cannot find one that has not
        // been set up.
        m_Physics->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, m_Physics);
    }
    void TearDown() override
    {
        // Colliders and bodies must go while the physics manager is still registered and alive;
        // after them the manager is unregistered, and only then deleted.
        DestroyRoots();
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, nullptr);
        DeleteObject(m_Physics);
        ScriptBehaviourTest::TearDown();
    }
    // The box has its default size of 1, so its faces lie 0.5 from the position. The layer
    // defaults to 0, which the default query mask includes.
    BoxCollider* MakeBox(const char* name, const Vector3f& position, int layer = 0)
    {
        return MakeWith<BoxCollider>(name, position, {::BoxCollider::GetClassIDStatic()}, layer);
    }
    static Ray MakeRay(Vector3 origin, Vector3 direction)
    {
        Ray ray{};
        // The ray is built through its script constructor, so the tests get the same direction
        // that a script would.
        ray.Ctor(origin, direction);
        return ray;
    }

    PhysicsManager* m_Physics = nullptr;
};

TEST_F(PhysicsBindingsTest, RaycastSearchesToInfinityAndSkipsLayerTwoByDefault)
{
    // On layer 2 and closer than the other box: if the default mask did not skip that layer, the
    // ray would stop here at 2.5.
    MakeBox("ignored", Vector3f(0, 0, 3), 2);
    BoxCollider* far = MakeBox("far", Vector3f(0, 0, 5000));
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), hit));
    EXPECT_EQ(hit.get_collider(), far);
    // The near face is at 5000 - 0.5. The tolerance is wide because neighbouring floats at this
    // size are already about 0.0005 apart.
    EXPECT_NEAR(hit.get_distance(), 4999.5f, 1e-2f);
    // The normal faces back along the ray.
    EXPECT_NEAR(hit.get_normal().z, -1.0f, 1e-5f);
    // The same wrapper again; the collider's own transform without a body.
    RaycastHit again{};
    ASSERT_TRUE(Physics::Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), again));
    // Equal pointers show that a second query returns the collider's existing script object and
    // does not make another.
    EXPECT_EQ(again.get_collider(), far);
    EXPECT_EQ(again.get_rigidbody(), nullptr);
    EXPECT_EQ(again.get_transform(), far->get_transform());
    // Every layer: the layer-2 box; a short ray hits nothing.
    ASSERT_TRUE(
        Physics::Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), hit, std::numeric_limits<float>::infinity(), -1));
    // With all layers in the mask, the box at z = 3 is found at its near face, 3 - 0.5.
    EXPECT_NEAR(hit.get_distance(), 2.5f, 1e-4f);
    // The ray ends at 2.0, short of the face at 2.5.
    EXPECT_FALSE(Physics::Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), 2.0f, -1));
    // The direction has length 7 and no hit record is asked for, so this goes through the yes or
    // no form, where it becomes (0, 0, 1).
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 7}, 10.0f, -1));
}

TEST_F(PhysicsBindingsTest, AZeroDirectionFindsNothingAndClearsTheHitsCollider)
{
    BoxCollider* box = MakeBox("box", Vector3f(0, 0, 0));
    RaycastHit hit{};
    // The record starts out naming the box, so the null expected below can only come from the call
    // clearing it.
    hit.m_Collider = box;
    // The origin lies in front of the box, and a ray along +z would hit it. The zero length, not
    // above 1e-5, is the reason for the miss.
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, -5}, Vector3{0, 0, 0}, hit, 100.0f, -1));
    EXPECT_EQ(hit.get_collider(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, -5}, Vector3{0, 0, 0}, 100.0f, -1));
    // Refusal still gives an array, with length 0, so a script may loop over the result without a
    // null test.
    Transil::Array<RaycastHit>* none = Physics::RaycastAll(Vector3{0, 0, -5}, Vector3{0, 0, 0}, 100.0f, -1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_Length, 0);
    hit.m_Collider = box;
    // A sphere sweep follows the same rule as a ray; only its return value is checked.
    EXPECT_FALSE(Physics::SphereCast(MakeRay(Vector3{0, 0, -5}, Vector3{0, 0, 0}), 0.5f, hit, 100.0f, -1));
}

TEST_F(PhysicsBindingsTest, RaycastAllGivesAFreshArrayOfEveryHit)
{
    MakeBox("a", Vector3f(0, 0, 3));
    MakeBox("b", Vector3f(0, 0, 6));
    // The mask -5 has every bit set except bit 2, so it takes in layer 0, where both boxes are.
    Transil::Array<RaycastHit>* first = Physics::RaycastAll(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), 100.0f, -5);
    Transil::Array<RaycastHit>* second = Physics::RaycastAll(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), 100.0f, -5);
    // The ray does not stop at the first box: the one at 6 is found behind the one at 3. ASSERT is
    // used because the loop relies on the array.
    ASSERT_EQ(first->m_Length, 2);
    // Two equal queries give two arrays, so a script that keeps one result does not see it
    // overwritten by the next query.
    EXPECT_NE(first, second);
    // The loop checks that each hit names a collider and assumes nothing about the order of the
    // hits.
    for (RaycastHit& hit : *first)
        EXPECT_NE(hit.get_collider(), nullptr);
    EXPECT_EQ(Physics::RaycastAll(MakeRay(Vector3{0, 0, 0}, Vector3{0, 1, 0}), 100.0f, -5)->m_Length, 0);
}

TEST_F(PhysicsBindingsTest, AHitOnABodysColliderGivesTheBodyAndItsTransform)
{
    // Body and sphere are on the same object, which attaches the sphere to the body.
    Rigidbody* body = MakeWith<Rigidbody>("body", Vector3f(0, 0, 4),
                                          {::Rigidbody::GetClassIDStatic(), ::SphereCollider::GetClassIDStatic()});
    body->set_isKinematic(true);
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), hit));
    EXPECT_EQ(hit.get_rigidbody(), body);
    // With a body, the hit's transform is the body's; the test without a body expects the
    // collider's own.
    EXPECT_EQ(hit.get_transform(), body->get_transform());
    EXPECT_EQ(hit.get_collider()->get_attachedRigidbody(), body);
    // The sphere at z = 4 has its default radius of 0.5, so the ray meets it at 3.5.
    EXPECT_NEAR(hit.get_distance(), 3.5f, 1e-4f);
}

TEST_F(PhysicsBindingsTest, ColliderRaycastTestsThatColliderAloneAndNamesIt)
{
    BoxCollider* near = MakeBox("near", Vector3f(0, 0, 2));
    BoxCollider* behind = MakeBox("behind", Vector3f(0, 0, 6));
    RaycastHit hit{};
    // The other box stands in the way at z = 2, yet the hit is at 6 - 0.5 = 5.5, because only the
    // collider asked is tested.
    ASSERT_TRUE(behind->Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 0, 1}), hit, 100.0f));
    EXPECT_EQ(hit.get_collider(), behind);
    EXPECT_NEAR(hit.get_distance(), 5.5f, 1e-4f);
    // The record still names the far box from the call above, so this miss also shows that the
    // collider is cleared.
    EXPECT_FALSE(near->Raycast(MakeRay(Vector3{0, 0, 0}, Vector3{0, 1, 0}), hit, 100.0f));
    EXPECT_EQ(hit.get_collider(), nullptr);
}

TEST_F(PhysicsBindingsTest, ComponentPropertiesReachTheEngine)
{
    BoxCollider* box = MakeBox("box", Vector3f(0, 0, 0));
    // Size (2, 4, 6) about the centre (0, 1, 0) gives bounds centred at y = 1 with a half size of
    // 3 along z, as checked below.
    box->set_size(Vector3{2, 4, 6});
    box->set_center(Vector3{0, 1, 0});
    EXPECT_EQ(box->get_size().y, 4.0f);
    EXPECT_EQ(box->get_center().y, 1.0f);
    const Bounds bounds = box->get_bounds();
    EXPECT_NEAR(bounds.m_Center.y, 1.0f, 1e-4f);
    // A looser tolerance than for the centre, as the bounds need not fit the box exactly.
    EXPECT_NEAR(bounds.m_Extents.z, 3.0f, 1e-2f);
    box->set_isTrigger(true);
    EXPECT_TRUE(box->get_isTrigger());
    box->set_enabled(false);
    EXPECT_FALSE(box->get_enabled());
    RaycastHit hit{};
    // A disabled collider is not found by queries, although the ray points straight at it.
    EXPECT_FALSE(Physics::Raycast(MakeRay(Vector3{0, 0, -10}, Vector3{0, 0, 1}), hit));
    box->set_enabled(true);
    // The box is still a trigger here, so this also shows that the default ray query reports
    // triggers.
    EXPECT_TRUE(Physics::Raycast(MakeRay(Vector3{0, 0, -10}, Vector3{0, 0, 1}), hit));

    CapsuleCollider* capsule =
        MakeWith<CapsuleCollider>("capsule", Vector3f(10, 0, 0), {::CapsuleCollider::GetClassIDStatic()});
    capsule->set_radius(0.25f);
    capsule->set_height(3.0f);
    // The value 5 is expected back unchanged, which shows that nothing on the way to the engine or
    // back limits it.
    capsule->set_direction(5);
    EXPECT_EQ(capsule->get_radius(), 0.25f);
    EXPECT_EQ(capsule->get_height(), 3.0f);
    EXPECT_EQ(capsule->get_direction(), 5);
    SphereCollider* sphere =
        MakeWith<SphereCollider>("sphere", Vector3f(20, 0, 0), {::SphereCollider::GetClassIDStatic()});
    sphere->set_radius(2.0f);
    EXPECT_EQ(sphere->get_radius(), 2.0f);
}

TEST_F(PhysicsBindingsTest, MeshColliderTakesItsMeshAndConvexSwitchFromScript)
{
    auto* mesh = Make<::Mesh>();
    // A flat square of side 4 at y = 0, split along the diagonal x = z. Both triangles are wound
    // so that the cross product of their edges points up, toward the ray that comes from above.
    const Vector3f positions[4] = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    const SInt32 triangles[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(positions, 4);
    mesh->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, ::Mesh::kIndexDataDirtyCollision);
    MeshCollider* collider = MakeWith<MeshCollider>("floor", Vector3f(0, 0, 0), {::MeshCollider::GetClassIDStatic()});
    // A new mesh collider has no mesh, and the getter answers null without raising.
    EXPECT_EQ(collider->get_sharedMesh(), nullptr);
    auto* wrapper = static_cast<Mesh*>(GetOrCreateScriptingObject(mesh));
    collider->set_sharedMesh(wrapper);
    // The getter must return the very object that was assigned.
    EXPECT_EQ(collider->get_sharedMesh(), wrapper);
    EXPECT_FALSE(collider->get_convex());
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(MakeRay(Vector3{-1, 5, 0.5f}, Vector3{0, -1, 0}), hit));
    // The ray comes down at x = -1, z = 0.5. There z is greater than x, the side of vertex 3, so
    // it meets the second triangle (0, 3, 2), which is face 1.
    EXPECT_EQ(hit.m_FaceID, 1);
    EXPECT_EQ(hit.m_Collider, collider);
    // A flat mesh has no hull: convex, it has no shape and the ray passes.
    collider->set_convex(true);
    EXPECT_TRUE(collider->get_convex());
    EXPECT_FALSE(Physics::Raycast(MakeRay(Vector3{-1, 5, 0.5f}, Vector3{0, -1, 0}), hit));
    // The mesh is taken off the collider before it is deleted, so the collider does not refer to a
    // deleted mesh.
    collider->set_sharedMesh(nullptr);
    EXPECT_EQ(collider->get_sharedMesh(), nullptr);
    DeleteObject(mesh);
}

TEST_F(PhysicsBindingsTest, RigidbodySwitchesAndAScriptedMoveReachTheTargetOnTheNextStep)
{
    Rigidbody* body = MakeWith<Rigidbody>("mover", Vector3f(0, 0, 0),
                                          {::Rigidbody::GetClassIDStatic(), ::SphereCollider::GetClassIDStatic()});
    EXPECT_TRUE(body->get_useGravity());
    // Without gravity, and kinematic from the lines below, the body can change place only through
    // the scripted move.
    body->set_useGravity(false);
    EXPECT_FALSE(body->get_useGravity());
    body->set_isKinematic(true);
    EXPECT_TRUE(body->get_isKinematic());
    body->MovePosition(Vector3{1, 2, 3});
    // MovePosition sets the target, and it takes this one step to reach it.
    m_Physics->FixedStep();
    EXPECT_NEAR(body->get_position().y, 2.0f, 1e-5f);
    // Read from the transform, this shows that the step also writes the body's new place back to
    // the scene object.
    EXPECT_NEAR(body->get_transform()->get_position().z, 3.0f, 1e-5f);
}

TEST_F(PhysicsBindingsTest, ScriptsReceiveTheCollisionSeenFromTheirSideAndTheTriggersCollider)
{
    // Leftovers from an earlier run are cleared; an old count above 0 would skip the stepping loop
    // altogether.
    ContactListener::s_Enters = 0;
    ContactListener::s_LastCollision = nullptr;
    ContactListener::s_LastTrigger = nullptr;
    BoxCollider* floor = MakeBox("floor", Vector3f(0, -0.5f, 0));
    // With height 1 about y = -0.5 the top of the floor is at y = 0, where the contact is
    // expected.
    floor->set_size(Vector3{20, 1, 20});
    BoxCollider* zone = MakeBox("zone", Vector3f(0, 3, 0));
    // The zone covers y 2.5 to 3.5 and 2 to each side of the axis, so the ball falling from y = 5
    // passes through it before it lands.
    zone->set_size(Vector3{4, 1, 4});
    zone->set_isTrigger(true);
    Rigidbody* ball = MakeWith<Rigidbody>("ball", Vector3f(0, 5, 0),
                                          {::Rigidbody::GetClassIDStatic(), ::SphereCollider::GetClassIDStatic()});
    Vexil::GameObject& ballObject = *static_cast<::Rigidbody*>(ball->m_CachedPtr)->GetGameObjectPtr();
    ASSERT_NE(AddScript(ballObject, Transil::ClassOf<ContactListener>()), nullptr);
    // Ends at the first contact. The 200 steps of 0.02 s allow 4 s, while a fall of about 4.5
    // units at 9.81 takes just under 1 s, and the limit keeps a failure from looping for ever.
    for (int i = 0; i < 200 && ContactListener::s_Enters == 0; ++i)
        m_Physics->FixedStep();
    // The zone only triggers: it is reported through the trigger message and does not stop the
    // ball or count as a collision.
    EXPECT_EQ(ContactListener::s_LastTrigger, zone);
    ASSERT_EQ(ContactListener::s_Enters, 1);
    Collision* collision = ContactListener::s_LastCollision;
    ASSERT_NE(collision, nullptr);
    // Seen from the ball, the collision names the floor; as that has no body, the rigid body is
    // null and the transform is the floor's.
    EXPECT_EQ(collision->get_collider(), floor);
    EXPECT_EQ(collision->get_rigidbody(), nullptr);
    EXPECT_EQ(collision->get_transform(), floor->get_transform());
    // Taken after the step, when the contact has stopped the ball.
    EXPECT_LT(std::fabs(collision->get_relativeVelocity().y), 1.0f);
    Transil::Array<ContactPoint>* contacts = collision->get_contacts();
    ASSERT_NE(contacts, nullptr);
    ASSERT_GE(contacts->m_Length, 1);
    EXPECT_NEAR((*contacts)[0].get_point().y, 0.0f, 0.15f);  // within the first step's overlap
    // Only the axis of the normal is tested here, not which way along it the normal points.
    EXPECT_NEAR(std::fabs((*contacts)[0].get_normal().y), 1.0f, 1e-3f);
    // A contact point refers to the other collider by instance ID, so it is compared with the
    // native floor's ID and not with a script object.
    EXPECT_EQ((*contacts)[0].m_OtherColliderInstanceID, static_cast<::Object*>(floor->m_CachedPtr)->GetInstanceID());
}

TEST_F(PhysicsBindingsTest, ScriptsReceiveTheControllersHitsWithWhatWasHitAndTheMove)
{
    // The list is static and grows with each hit, so the count of 2 expected below holds only if
    // it starts empty.
    ControllerHitListener::s_Hits.clear();
    BoxCollider* floor = MakeBox("floor", Vector3f(0, -0.5f, 0));
    floor->set_size(Vector3{20, 1, 20});
    BoxCollider* wall = MakeBox("wall", Vector3f(2, 1, 0));
    // The wall is 0.2 thick about x = 2, so its near face is at 1.9, and it stands from y = 0 to 2
    // in the walker's way.
    wall->set_size(Vector3{0.2f, 2, 4});
    CharacterController* walker =
        MakeWith<CharacterController>("walker", Vector3f(0, 1.08f, 0), {::CharacterController::GetClassIDStatic()});
    ASSERT_NE(walker, nullptr);
    auto* native = static_cast<::CharacterController*>(walker->m_CachedPtr);
    ASSERT_NE(AddScript(*native->GetGameObjectPtr(), Transil::ClassOf<ControllerHitListener>()), nullptr);
    // Asks for 3 units along x with no turn, the rotation being the identity. That is more than
    // the way to the wall, so the move must run into it.
    RootMotionRecord record{Vector3f(3, 0, 0), Quaternionf(0, 0, 0, 1), 0.0f, false};
    native->ApplyRootMotion(record);
    // Stops the test on a wrong count, because entries 0 and 1 are read below.
    ASSERT_EQ(ControllerHitListener::s_Hits.size(), 2u);  // the wall on the way, then the floor
    ControllerColliderHit* hit = ControllerHitListener::s_Hits[0];
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->get_controller(), walker);
    EXPECT_EQ(hit->get_collider(), wall);
    EXPECT_EQ(hit->get_gameObject(), wall->get_gameObject());
    EXPECT_EQ(hit->get_rigidbody(), nullptr);
    // The normal points from the wall back at the walker.
    EXPECT_NEAR(hit->get_normal().x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit->get_moveDirection().x, 1.0f, 1e-5f);
    // The length is that of the move asked for, 3, although the wall stops the walker sooner; the
    // direction above is that move as a unit vector.
    EXPECT_NEAR(hit->get_moveLength(), 3.0f, 1e-5f);
    EXPECT_NEAR(hit->get_point().x, 1.9f, 1e-2f);
    EXPECT_EQ(ControllerHitListener::s_Hits[1]->get_collider(), floor);
}

TEST_F(PhysicsBindingsTest, CallsOnADestroyedColliderRaiseNullReference)
{
    BoxCollider* box = MakeBox("box", Vector3f(0, 0, 0));
    ::Object* native = static_cast<::Object*>(box->m_CachedPtr);
    // Only the native collider is destroyed. The script object stays, as it does for a script that
    // keeps a reference.
    DestroyObjectImmediate(native);
    // One setter and one getter: both reach their native object through Self, which raises before
    // anything is read or written.
    EXPECT_EQ(RaisedText([&] { box->set_enabled(false); }), "System.NullReferenceException: ");
    EXPECT_EQ(RaisedText([&] { box->get_size(); }), "System.NullReferenceException: ");
}

}  // namespace
}  // namespace VexilEngine
