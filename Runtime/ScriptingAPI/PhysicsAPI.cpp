/*
 * Carries the 3D physics script calls over to the engine. The public Raycast overloads and
 * SphereCast fill in defaults, split a Ray into origin and direction, and end in one of three
 * private wrappers; those pass the addresses of their vectors to an internal call and turn its
 * int32 answer into a bool. The hit and collision classes hold data and work out the body,
 * transform or game object from it on request. The TRANSIL_DEFINE blocks record the fields and
 * methods under their script names.
 */
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/Internal/ContactOwner.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include <limits>

namespace VexilEngine {

// ---- RaycastHit ----

Rigidbody* RaycastHit::get_rigidbody()
{
    // The test comes before the member call, so a hit with no collider, or one whose collider has
    // since been destroyed, gives null.
    return Object::op_Implicit(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

// The body goes first: for a collider on a child of a rigidbody, the result is the body's
// transform, not the child's.
Transform* RaycastHit::get_transform() { return ContactTransform(get_rigidbody(), m_Collider); }

// The fields add up to the engine's 48 bytes: 12 + 12 + 4 + 4 + 8, then an 8-byte pointer at
// offset 40. m_FaceID and m_UV have no getter but must stay, since they hold the later fields at
// their offsets.
TRANSIL_DEFINE_STRUCT(RaycastHit, "VexilEngine", "RaycastHit", "VexilEngine")
{
    TRANSIL_FIELD(m_Point);
    TRANSIL_FIELD(m_Normal);
    TRANSIL_FIELD(m_FaceID);
    TRANSIL_FIELD(m_Distance);
    TRANSIL_FIELD(m_UV);
    TRANSIL_FIELD(m_Collider);
    TRANSIL_METHOD(get_point);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(get_distance);
    TRANSIL_METHOD(get_collider);
    TRANSIL_METHOD(get_rigidbody);
    TRANSIL_METHOD(get_transform);
}

TRANSIL_DEFINE_CLASS(PhysicMaterial, "VexilEngine", "PhysicMaterial", "VexilEngine", Object) {}

// ---- Physics ----

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
{
    // Without a RaycastHit to fill, the query uses the test call, which only answers whether
    // something was hit.
    return Internal_RaycastTest(origin, direction, maxDistance, layerMask);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
{
    return Internal_Raycast(origin, direction, hitInfo, maxDistance, layerMask);
}
// The default mask -5 is ~4, all bits set but bit 2, so layer 2 is skipped.
bool Physics::Raycast(Ray ray, float maxDistance) { return Raycast(ray, maxDistance, kDefaultRaycastLayers); }
bool Physics::Raycast(Ray ray, float maxDistance, int32_t layerMask)
{
    return Internal_RaycastTest(ray.get_origin(), ray.get_direction(), maxDistance, layerMask);
}
bool Physics::Raycast(Ray ray, RaycastHit& hitInfo)
{
    // An infinite distance leaves the ray without an end; the four-argument overload then splits
    // the ray.
    return Raycast(ray, hitInfo, std::numeric_limits<float>::infinity(), kDefaultRaycastLayers);
}
bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance)
{
    return Raycast(ray, hitInfo, maxDistance, kDefaultRaycastLayers);
}
bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
{
    return Internal_Raycast(ray.get_origin(), ray.get_direction(), hitInfo, maxDistance, layerMask);
}
Transil::Array<RaycastHit>* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
{
    return RaycastAll(ray.get_origin(), ray.get_direction(), maxDistance, layerMask);
}
Transil::Array<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layermask)
{
    // The call returns a plain ArrayBase and the cast is not checked, so it relies on the engine
    // making an array with RaycastHit elements.
    return static_cast<Transil::Array<RaycastHit>*>(
        VEXIL_INTERNAL_CALL(Physics_INTERNAL_CALL_RaycastAll)(&origin, &direction, maxDistance, layermask));
}
bool Physics::SphereCast(Ray ray, float radius, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
{
    // With both end points equal the capsule has no length and is a sphere: origin (0, 1, 0) and
    // radius 0.5 sweep a ball one unit wide.
    return Internal_CapsuleCast(ray.get_origin(), ray.get_origin(), radius, ray.get_direction(), hitInfo, maxDistance,
                                layerMask);
}
bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                               int32_t layermask)
{
    // hitInfo is the caller's own struct, passed on by address, so the engine writes the hit
    // straight into it.
    return VEXIL_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_Raycast)(&origin, &direction, &hitInfo, maxDistance,
                                                                       layermask) != 0;
}
bool Physics::Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layermask)
{
    return VEXIL_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_RaycastTest)(&origin, &direction, maxDistance,
                                                                           layermask) != 0;
}
bool Physics::Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hitInfo,
                                   float maxDistance, int32_t layermask)
{
    // The direction stands after the radius here, unlike in the ray calls; the three Vector3
    // pointers have one type, so the compiler would not notice a swap.
    return VEXIL_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_CapsuleCast)(&point1, &point2, radius, &direction,
                                                                           &hitInfo, maxDistance, layermask) != 0;
}

// Raycast and RaycastAll are overloaded, so each entry needs its exact function type to pick one;
// a changed signature must be changed here too. The names with a single version need no type.
TRANSIL_DEFINE_CLASS(Physics, "VexilEngine", "Physics", "VexilEngine", Transil::Object)
{
    TRANSIL_OVERLOAD(Raycast, bool (*)(Vector3, Vector3, float, int32_t));
    TRANSIL_OVERLOAD(Raycast, bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t));
    TRANSIL_OVERLOAD(Raycast, bool (*)(Ray, float));
    TRANSIL_OVERLOAD(Raycast, bool (*)(Ray, float, int32_t));
    TRANSIL_OVERLOAD(Raycast, bool (*)(Ray, RaycastHit&));
    TRANSIL_OVERLOAD(Raycast, bool (*)(Ray, RaycastHit&, float));
    TRANSIL_OVERLOAD(Raycast, bool (*)(Ray, RaycastHit&, float, int32_t));
    TRANSIL_OVERLOAD(RaycastAll, Transil::Array<RaycastHit> * (*)(Ray, float, int32_t));
    TRANSIL_OVERLOAD(RaycastAll, Transil::Array<RaycastHit> * (*)(Vector3, Vector3, float, int32_t));
    TRANSIL_METHOD(SphereCast);
    TRANSIL_METHOD(Internal_Raycast);
    TRANSIL_METHOD(Internal_RaycastTest);
    TRANSIL_METHOD(Internal_CapsuleCast);
}

// ---- Rigidbody ----

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position)
{
    // The last argument is ForceMode::Force, passed as its number.
    VEXIL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForceAtPosition)(this, &force, &position, 0);
}
void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius)
{
    // 0.0f is the upwards modifier and the final 0 is ForceMode::Force.
    VEXIL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddExplosionForce)
    (this, explosionForce, &explosionPosition, explosionRadius, 0.0f, 0);
}

// Only the two hand-written methods are named here; the others come from the B lines of
// VEXIL_CALLS_Rigidbody.
TRANSIL_DEFINE_CLASS(Rigidbody, "VexilEngine", "Rigidbody", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(Rigidbody);
    TRANSIL_METHOD(AddForceAtPosition);
    TRANSIL_METHOD(AddExplosionForce);
}
VEXIL_DEFINE_BOUND_MEMBERS(Rigidbody)

// ---- Collider ----

VEXIL_DEFINE_BOUND_CLASS(Collider, "VexilEngine", "Collider", "VexilEngine", Component)

// ---- Primitive and mesh colliders ----

VEXIL_DEFINE_BOUND_CLASS(MeshCollider, "VexilEngine", "MeshCollider", "VexilEngine", Collider)

VEXIL_DEFINE_BOUND_CLASS(BoxCollider, "VexilEngine", "BoxCollider", "VexilEngine", Collider)

VEXIL_DEFINE_BOUND_CLASS(SphereCollider, "VexilEngine", "SphereCollider", "VexilEngine", Collider)

VEXIL_DEFINE_BOUND_CLASS(CapsuleCollider, "VexilEngine", "CapsuleCollider", "VexilEngine", Collider)

// ---- Character controller ----

TRANSIL_DEFINE_CLASS(CharacterController, "VexilEngine", "CharacterController", "VexilEngine", Collider) {}

Rigidbody* ControllerColliderHit::get_rigidbody()
{
    return VexilEngine::Object::op_Implicit(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

// Gives the collider's own object even when a body is attached, whereas Collision::get_gameObject
// prefers the body's.
GameObject* ControllerColliderHit::get_gameObject()
{
    return VexilEngine::Object::op_Implicit(m_Collider) ? m_Collider->get_gameObject() : nullptr;
}

Transform* ControllerColliderHit::get_transform()
{
    return VexilEngine::Object::op_Implicit(m_Collider) ? m_Collider->get_transform() : nullptr;
}

TRANSIL_DEFINE_CLASS(ControllerColliderHit, "VexilEngine", "ControllerColliderHit", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Controller);
    TRANSIL_FIELD(m_Collider);
    TRANSIL_FIELD(m_Point);
    TRANSIL_FIELD(m_Normal);
    TRANSIL_FIELD(m_MoveDirection);
    TRANSIL_FIELD(m_MoveLength);
    TRANSIL_FIELD(m_Push);
    TRANSIL_METHOD(get_controller);
    TRANSIL_METHOD(get_collider);
    TRANSIL_METHOD(get_rigidbody);
    TRANSIL_METHOD(get_gameObject);
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(get_point);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(get_moveDirection);
    TRANSIL_METHOD(get_moveLength);
}

// ---- Collision ----

TRANSIL_DEFINE_STRUCT(ContactPoint, "VexilEngine", "ContactPoint", "VexilEngine")
{
    // The record is 32 bytes: two vectors of 12 and two ids of 4. The ids have no getter.
    TRANSIL_FIELD(m_Point);
    TRANSIL_FIELD(m_Normal);
    TRANSIL_FIELD(m_ThisColliderInstanceID);
    TRANSIL_FIELD(m_OtherColliderInstanceID);
    TRANSIL_METHOD(get_point);
    TRANSIL_METHOD(get_normal);
}

// Uses the body stored in the message and does not ask the collider for it, as RaycastHit does.
Transform* Collision::get_transform() { return ContactTransform(m_Rigidbody, m_Collider); }
GameObject* Collision::get_gameObject() { return ContactGameObject(m_Rigidbody, m_Collider); }

TRANSIL_DEFINE_CLASS(Collision, "VexilEngine", "Collision", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_RelativeVelocity);
    TRANSIL_FIELD(m_Rigidbody);
    TRANSIL_FIELD(m_Collider);
    TRANSIL_FIELD(m_Contacts);
    TRANSIL_METHOD(get_relativeVelocity);
    TRANSIL_METHOD(get_rigidbody);
    TRANSIL_METHOD(get_collider);
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(get_gameObject);
    TRANSIL_METHOD(get_contacts);
}

}  // namespace VexilEngine

// The numbers must equal those of the C++ enum, as the mode crosses to the engine as an int32.
// They are not consecutive: Acceleration is 5, and 3 and 4 have no name.
TRANSIL_DEFINE_ENUM(VexilEngine::ForceMode, "VexilEngine", "ForceMode", "VexilEngine")
{
    b.Value("Force", 0);
    b.Value("Impulse", 1);
    b.Value("VelocityChange", 2);
    b.Value("Acceleration", 5);
}
