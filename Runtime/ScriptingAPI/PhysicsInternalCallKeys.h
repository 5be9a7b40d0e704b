/*
 * Lists the engine calls behind the 3D physics classes as macros that produce nothing until a user
 * supplies B and X. Each entry ties a key name, the one given to VEXIL_INTERNAL_CALL, to the C++
 * type of the call and to the text that names it; a B entry also gives the class, the member and
 * its parameters. The last macro joins the class lists, so one pair of B and X can go over all of
 * them. Physics has X entries only, and its wrappers in PhysicsAPI.cpp are written by hand.
 */
#pragma once
// The internal calls of the 3D physics script classes (Physics, Rigidbody, Collider, the primitive colliders
// and the mesh collider), a part of the engine's one list (InternalCallKeys.h), in the same form: a list per class,
// B for a member generated from its line, X for a key whose member is written by hand. Booleans cross as int32;
// value types by pointer.

namespace VexilEngine {
// Declarations are enough here, because the entries name these types only through pointers and
// references. The value types, such as Vector3, Ray and Bounds, must be declared before a list is
// expanded.
struct BoxCollider;
struct CapsuleCollider;
struct Collider;
struct Mesh;
struct MeshCollider;
struct PhysicMaterial;
struct RaycastHit;
struct Rigidbody;
struct SphereCollider;
}  // namespace VexilEngine

// clang-format off
#define VEXIL_CALLS_Physics(B, X) \
    X(Physics_INTERNAL_CALL_Internal_Raycast, int32_t(Vector3*, Vector3*, RaycastHit*, float, int32_t), \
      "VexilEngine.Physics::INTERNAL_CALL_Internal_Raycast(VexilEngine.Vector3&,VexilEngine.Vector3&," \
      "VexilEngine.RaycastHit&,System.Single,System.Int32)") \
    X(Physics_INTERNAL_CALL_Internal_CapsuleCast, int32_t(Vector3*, Vector3*, float, Vector3*, RaycastHit*, float, int32_t), \
      "VexilEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast(VexilEngine.Vector3&," \
      "VexilEngine.Vector3&,System.Single,VexilEngine.Vector3&,VexilEngine.RaycastHit&,System.Single,System.Int32)") \
    X(Physics_INTERNAL_CALL_Internal_RaycastTest, int32_t(Vector3*, Vector3*, float, int32_t), \
      "VexilEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(VexilEngine.Vector3&," \
      "VexilEngine.Vector3&,System.Single,System.Int32)") \
    X(Physics_INTERNAL_CALL_RaycastAll, Transil::ArrayBase*(Vector3*, Vector3*, float, int32_t), \
      "VexilEngine.Physics::INTERNAL_CALL_RaycastAll(VexilEngine.Vector3&,VexilEngine.Vector3&," \
      "System.Single,System.Int32)")

// The two X entries take more than their members do: AddForceAtPosition adds a force mode,
// AddExplosionForce an upwards modifier and a mode, so their bodies are written by hand. In the
// texts, an INTERNAL_CALL_ name lists the body as its first parameter, while the INTERNAL_set_ and
// plain names leave it out; the C++ type starts with Rigidbody* in both forms. Position is read
// through a pointer: get_position() returns a Vector3, but its call returns void and fills the
// second argument.
#define VEXIL_CALLS_Rigidbody(B, X) \
    B(Rigidbody, Method, set_velocity, (Vector3), Rigidbody_INTERNAL_set_velocity, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_set_velocity(VexilEngine.Vector3&)") \
    B(Rigidbody, Method, get_useGravity, (), Rigidbody_get_useGravity, int32_t(Rigidbody*), \
      "VexilEngine.Rigidbody::get_useGravity()") \
    B(Rigidbody, Method, set_useGravity, (bool), Rigidbody_set_useGravity, void(Rigidbody*, int32_t), \
      "VexilEngine.Rigidbody::set_useGravity(System.Boolean)") \
    B(Rigidbody, Method, get_isKinematic, (), Rigidbody_get_isKinematic, int32_t(Rigidbody*), \
      "VexilEngine.Rigidbody::get_isKinematic()") \
    B(Rigidbody, Method, set_isKinematic, (bool), Rigidbody_set_isKinematic, void(Rigidbody*, int32_t), \
      "VexilEngine.Rigidbody::set_isKinematic(System.Boolean)") \
    B(Rigidbody, Method, set_freezeRotation, (bool), Rigidbody_set_freezeRotation, void(Rigidbody*, int32_t), \
      "VexilEngine.Rigidbody::set_freezeRotation(System.Boolean)") \
    X(Rigidbody_INTERNAL_CALL_AddForceAtPosition, void(Rigidbody*, Vector3*, Vector3*, int32_t), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition(VexilEngine.Rigidbody," \
      "VexilEngine.Vector3&,VexilEngine.Vector3&,VexilEngine.ForceMode)") \
    X(Rigidbody_INTERNAL_CALL_AddExplosionForce, void(Rigidbody*, float, Vector3*, float, float, int32_t), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce(VexilEngine.Rigidbody,System.Single," \
      "VexilEngine.Vector3&,System.Single,System.Single,VexilEngine.ForceMode)") \
    B(Rigidbody, Method, set_centerOfMass, (Vector3), Rigidbody_INTERNAL_set_centerOfMass, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_set_centerOfMass(VexilEngine.Vector3&)") \
    B(Rigidbody, Method, get_position, (), Rigidbody_INTERNAL_get_position, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_get_position(VexilEngine.Vector3&)") \
    B(Rigidbody, Method, MovePosition, (Vector3), Rigidbody_INTERNAL_CALL_MovePosition, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_MovePosition(VexilEngine.Rigidbody,VexilEngine.Vector3&)") \
    B(Rigidbody, Method, MoveRotation, (Quaternion), Rigidbody_INTERNAL_CALL_MoveRotation, void(Rigidbody*, Quaternion*), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_MoveRotation(VexilEngine.Rigidbody,VexilEngine.Quaternion&)")

// Raycast passes the whole Ray by pointer, where the Physics queries split it into origin and
// direction, and it has no layer mask because it tests one collider. Its parameter list stands in
// parentheses so that its commas do not split it into several macro arguments. The material is an
// object, so its pointer crosses as it is and its text has no &, unlike Bounds&. RaycastHit and
// ControllerColliderHit get their body through get_attachedRigidbody.
#define VEXIL_CALLS_Collider(B, X) \
    B(Collider, Method, get_enabled, (), Collider_get_enabled, int32_t(Collider*), \
      "VexilEngine.Collider::get_enabled()") \
    B(Collider, Method, set_enabled, (bool), Collider_set_enabled, void(Collider*, int32_t), \
      "VexilEngine.Collider::set_enabled(System.Boolean)") \
    B(Collider, Method, get_attachedRigidbody, (), Collider_get_attachedRigidbody, Rigidbody*(Collider*), \
      "VexilEngine.Collider::get_attachedRigidbody()") \
    B(Collider, Method, get_isTrigger, (), Collider_get_isTrigger, int32_t(Collider*), \
      "VexilEngine.Collider::get_isTrigger()") \
    B(Collider, Method, set_isTrigger, (bool), Collider_set_isTrigger, void(Collider*, int32_t), \
      "VexilEngine.Collider::set_isTrigger(System.Boolean)") \
    B(Collider, Method, set_sharedMaterial, (PhysicMaterial*), Collider_set_sharedMaterial, void(Collider*, PhysicMaterial*), \
      "VexilEngine.Collider::set_sharedMaterial(VexilEngine.PhysicMaterial)") \
    B(Collider, Method, get_bounds, (), Collider_INTERNAL_get_bounds, void(Collider*, Bounds*), \
      "VexilEngine.Collider::INTERNAL_get_bounds(VexilEngine.Bounds&)") \
    B(Collider, Method, Raycast, (Ray, RaycastHit&, float), Collider_INTERNAL_CALL_Internal_Raycast, int32_t(Collider*, Ray*, RaycastHit*, float), \
      "VexilEngine.Collider::INTERNAL_CALL_Internal_Raycast(VexilEngine.Collider,VexilEngine.Ray&," \
      "VexilEngine.RaycastHit&,System.Single)")

// All four members carry a Vector3, so each call returns void and takes a pointer: the setters
// read from it and the getters write to it. The class prefix in the key name keeps these apart
// from the sphere's and capsule's members of the same name.
#define VEXIL_CALLS_BoxCollider(B, X) \
    B(BoxCollider, Method, get_center, (), BoxCollider_INTERNAL_get_center, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_get_center(VexilEngine.Vector3&)") \
    B(BoxCollider, Method, set_center, (Vector3), BoxCollider_INTERNAL_set_center, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_set_center(VexilEngine.Vector3&)") \
    B(BoxCollider, Method, get_size, (), BoxCollider_INTERNAL_get_size, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_get_size(VexilEngine.Vector3&)") \
    B(BoxCollider, Method, set_size, (Vector3), BoxCollider_INTERNAL_set_size, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_set_size(VexilEngine.Vector3&)")

// Both ways of passing a value meet here: the center crosses by pointer under an INTERNAL_ name,
// while the radius is a plain float, passed and returned directly under the member's own name.
#define VEXIL_CALLS_SphereCollider(B, X) \
    B(SphereCollider, Method, get_center, (), SphereCollider_INTERNAL_get_center, void(SphereCollider*, Vector3*), \
      "VexilEngine.SphereCollider::INTERNAL_get_center(VexilEngine.Vector3&)") \
    B(SphereCollider, Method, set_center, (Vector3), SphereCollider_INTERNAL_set_center, void(SphereCollider*, Vector3*), \
      "VexilEngine.SphereCollider::INTERNAL_set_center(VexilEngine.Vector3&)") \
    B(SphereCollider, Method, get_radius, (), SphereCollider_get_radius, float(SphereCollider*), \
      "VexilEngine.SphereCollider::get_radius()") \
    B(SphereCollider, Method, set_radius, (float), SphereCollider_set_radius, void(SphereCollider*, float), \
      "VexilEngine.SphereCollider::set_radius(System.Single)")

// The direction is a real integer, though its getter has the same call shape, int32_t(T*), as
// boolean getters such as get_convex. The text of a getter does not give the return type, so only
// the member's declaration tells a number from a boolean. For the setters the text does tell:
// System.Int32 here, System.Boolean there.
#define VEXIL_CALLS_CapsuleCollider(B, X) \
    B(CapsuleCollider, Method, get_center, (), CapsuleCollider_INTERNAL_get_center, void(CapsuleCollider*, Vector3*), \
      "VexilEngine.CapsuleCollider::INTERNAL_get_center(VexilEngine.Vector3&)") \
    B(CapsuleCollider, Method, set_center, (Vector3), CapsuleCollider_INTERNAL_set_center, void(CapsuleCollider*, Vector3*), \
      "VexilEngine.CapsuleCollider::INTERNAL_set_center(VexilEngine.Vector3&)") \
    B(CapsuleCollider, Method, get_radius, (), CapsuleCollider_get_radius, float(CapsuleCollider*), \
      "VexilEngine.CapsuleCollider::get_radius()") \
    B(CapsuleCollider, Method, set_radius, (float), CapsuleCollider_set_radius, void(CapsuleCollider*, float), \
      "VexilEngine.CapsuleCollider::set_radius(System.Single)") \
    B(CapsuleCollider, Method, get_height, (), CapsuleCollider_get_height, float(CapsuleCollider*), \
      "VexilEngine.CapsuleCollider::get_height()") \
    B(CapsuleCollider, Method, set_height, (float), CapsuleCollider_set_height, void(CapsuleCollider*, float), \
      "VexilEngine.CapsuleCollider::set_height(System.Single)") \
    B(CapsuleCollider, Method, get_direction, (), CapsuleCollider_get_direction, int32_t(CapsuleCollider*), \
      "VexilEngine.CapsuleCollider::get_direction()") \
    B(CapsuleCollider, Method, set_direction, (int32_t), CapsuleCollider_set_direction, void(CapsuleCollider*, int32_t), \
      "VexilEngine.CapsuleCollider::set_direction(System.Int32)")

// The mesh crosses as an object pointer in both directions, so it needs no out parameter. Only
// what MeshCollider adds is listed; enabled, trigger, material and bounds are inherited and stand
// once, in the Collider list.
#define VEXIL_CALLS_MeshCollider(B, X) \
    B(MeshCollider, Method, get_sharedMesh, (), MeshCollider_get_sharedMesh, Mesh*(MeshCollider*), \
      "VexilEngine.MeshCollider::get_sharedMesh()") \
    B(MeshCollider, Method, set_sharedMesh, (Mesh*), MeshCollider_set_sharedMesh, void(MeshCollider*, Mesh*), \
      "VexilEngine.MeshCollider::set_sharedMesh(VexilEngine.Mesh)") \
    B(MeshCollider, Method, get_convex, (), MeshCollider_get_convex, int32_t(MeshCollider*), \
      "VexilEngine.MeshCollider::get_convex()") \
    B(MeshCollider, Method, set_convex, (bool), MeshCollider_set_convex, void(MeshCollider*, int32_t), \
      "VexilEngine.MeshCollider::set_convex(System.Boolean)")

// A new class list must be added here as well, or users of this macro will not see its entries. No
// separator stands between entries, so B and X must bring their own comma or semicolon if they
// need one. Each line but the last ends in a backslash, and a // comment inside would swallow the
// rest of the macro, because lines are joined before comments are removed. Texts split over
// several lines join without a space, so each piece must carry its own comma.
#define VEXIL_PHYSICS_INTERNAL_CALLS(B, X) \
    VEXIL_CALLS_Physics(B, X) \
    VEXIL_CALLS_Rigidbody(B, X) \
    VEXIL_CALLS_Collider(B, X) \
    VEXIL_CALLS_BoxCollider(B, X) \
    VEXIL_CALLS_SphereCollider(B, X) \
    VEXIL_CALLS_CapsuleCollider(B, X) \
    VEXIL_CALLS_MeshCollider(B, X)
// clang-format on
