#pragma once
// The internal calls of the 3D physics script classes (Physics, Rigidbody, Collider, the primitive colliders
// and the mesh collider), a part of the engine's one list (InternalCallKeys.h), in the same form: id, call-site signature,
// key. Booleans cross as int32; value types by pointer.

namespace VexilEngine {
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
#define VEXIL_PHYSICS_INTERNAL_CALLS(X) \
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
      "System.Single,System.Int32)") \
    X(Rigidbody_INTERNAL_set_velocity, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_set_velocity(VexilEngine.Vector3&)") \
    X(Rigidbody_get_useGravity, int32_t(Rigidbody*), \
      "VexilEngine.Rigidbody::get_useGravity()") \
    X(Rigidbody_set_useGravity, void(Rigidbody*, int32_t), \
      "VexilEngine.Rigidbody::set_useGravity(System.Boolean)") \
    X(Rigidbody_get_isKinematic, int32_t(Rigidbody*), \
      "VexilEngine.Rigidbody::get_isKinematic()") \
    X(Rigidbody_set_isKinematic, void(Rigidbody*, int32_t), \
      "VexilEngine.Rigidbody::set_isKinematic(System.Boolean)") \
    X(Rigidbody_set_freezeRotation, void(Rigidbody*, int32_t), \
      "VexilEngine.Rigidbody::set_freezeRotation(System.Boolean)") \
    X(Rigidbody_INTERNAL_CALL_AddForceAtPosition, void(Rigidbody*, Vector3*, Vector3*, int32_t), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition(VexilEngine.Rigidbody," \
      "VexilEngine.Vector3&,VexilEngine.Vector3&,VexilEngine.ForceMode)") \
    X(Rigidbody_INTERNAL_CALL_AddExplosionForce, void(Rigidbody*, float, Vector3*, float, float, int32_t), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce(VexilEngine.Rigidbody,System.Single," \
      "VexilEngine.Vector3&,System.Single,System.Single,VexilEngine.ForceMode)") \
    X(Rigidbody_INTERNAL_set_centerOfMass, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_set_centerOfMass(VexilEngine.Vector3&)") \
    X(Rigidbody_INTERNAL_get_position, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_get_position(VexilEngine.Vector3&)") \
    X(Rigidbody_INTERNAL_CALL_MovePosition, void(Rigidbody*, Vector3*), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_MovePosition(VexilEngine.Rigidbody,VexilEngine.Vector3&)") \
    X(Rigidbody_INTERNAL_CALL_MoveRotation, void(Rigidbody*, Quaternion*), \
      "VexilEngine.Rigidbody::INTERNAL_CALL_MoveRotation(VexilEngine.Rigidbody,VexilEngine.Quaternion&)") \
    X(Collider_get_enabled, int32_t(Collider*), \
      "VexilEngine.Collider::get_enabled()") \
    X(Collider_set_enabled, void(Collider*, int32_t), \
      "VexilEngine.Collider::set_enabled(System.Boolean)") \
    X(Collider_get_attachedRigidbody, Rigidbody*(Collider*), \
      "VexilEngine.Collider::get_attachedRigidbody()") \
    X(Collider_get_isTrigger, int32_t(Collider*), \
      "VexilEngine.Collider::get_isTrigger()") \
    X(Collider_set_isTrigger, void(Collider*, int32_t), \
      "VexilEngine.Collider::set_isTrigger(System.Boolean)") \
    X(Collider_set_sharedMaterial, void(Collider*, PhysicMaterial*), \
      "VexilEngine.Collider::set_sharedMaterial(VexilEngine.PhysicMaterial)") \
    X(Collider_INTERNAL_get_bounds, void(Collider*, Bounds*), \
      "VexilEngine.Collider::INTERNAL_get_bounds(VexilEngine.Bounds&)") \
    X(Collider_INTERNAL_CALL_Internal_Raycast, int32_t(Collider*, Ray*, RaycastHit*, float), \
      "VexilEngine.Collider::INTERNAL_CALL_Internal_Raycast(VexilEngine.Collider,VexilEngine.Ray&," \
      "VexilEngine.RaycastHit&,System.Single)") \
    X(BoxCollider_INTERNAL_get_center, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_get_center(VexilEngine.Vector3&)") \
    X(BoxCollider_INTERNAL_set_center, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_set_center(VexilEngine.Vector3&)") \
    X(BoxCollider_INTERNAL_get_size, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_get_size(VexilEngine.Vector3&)") \
    X(BoxCollider_INTERNAL_set_size, void(BoxCollider*, Vector3*), \
      "VexilEngine.BoxCollider::INTERNAL_set_size(VexilEngine.Vector3&)") \
    X(SphereCollider_INTERNAL_get_center, void(SphereCollider*, Vector3*), \
      "VexilEngine.SphereCollider::INTERNAL_get_center(VexilEngine.Vector3&)") \
    X(SphereCollider_INTERNAL_set_center, void(SphereCollider*, Vector3*), \
      "VexilEngine.SphereCollider::INTERNAL_set_center(VexilEngine.Vector3&)") \
    X(SphereCollider_get_radius, float(SphereCollider*), \
      "VexilEngine.SphereCollider::get_radius()") \
    X(SphereCollider_set_radius, void(SphereCollider*, float), \
      "VexilEngine.SphereCollider::set_radius(System.Single)") \
    X(CapsuleCollider_INTERNAL_get_center, void(CapsuleCollider*, Vector3*), \
      "VexilEngine.CapsuleCollider::INTERNAL_get_center(VexilEngine.Vector3&)") \
    X(CapsuleCollider_INTERNAL_set_center, void(CapsuleCollider*, Vector3*), \
      "VexilEngine.CapsuleCollider::INTERNAL_set_center(VexilEngine.Vector3&)") \
    X(CapsuleCollider_get_radius, float(CapsuleCollider*), \
      "VexilEngine.CapsuleCollider::get_radius()") \
    X(CapsuleCollider_set_radius, void(CapsuleCollider*, float), \
      "VexilEngine.CapsuleCollider::set_radius(System.Single)") \
    X(CapsuleCollider_get_height, float(CapsuleCollider*), \
      "VexilEngine.CapsuleCollider::get_height()") \
    X(CapsuleCollider_set_height, void(CapsuleCollider*, float), \
      "VexilEngine.CapsuleCollider::set_height(System.Single)") \
    X(CapsuleCollider_get_direction, int32_t(CapsuleCollider*), \
      "VexilEngine.CapsuleCollider::get_direction()") \
    X(CapsuleCollider_set_direction, void(CapsuleCollider*, int32_t), \
      "VexilEngine.CapsuleCollider::set_direction(System.Int32)") \
    X(MeshCollider_get_convex, int32_t(MeshCollider*), \
      "VexilEngine.MeshCollider::get_convex()") \
    X(MeshCollider_get_sharedMesh, Mesh*(MeshCollider*), \
      "VexilEngine.MeshCollider::get_sharedMesh()") \
    X(MeshCollider_set_convex, void(MeshCollider*, int32_t), \
      "VexilEngine.MeshCollider::set_convex(System.Boolean)") \
    X(MeshCollider_set_sharedMesh, void(MeshCollider*, Mesh*), \
      "VexilEngine.MeshCollider::set_sharedMesh(VexilEngine.Mesh)")
// clang-format on
