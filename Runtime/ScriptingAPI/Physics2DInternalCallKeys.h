#pragma once
// The internal calls of the 2D physics script classes (Physics2D, Rigidbody2D, Collider2D and the box, edge and
// polygon colliders), a part of the engine's one list (InternalCallKeys.h), in the same form: a list per class, B
// for a member generated from its line, X for a key whose member is written by hand. Value types by pointer.

namespace VexilEngine {
struct BoxCollider2D;
struct Collider2D;
struct EdgeCollider2D;
struct PolygonCollider2D;
struct PhysicsMaterial2D;
struct RaycastHit2D;
struct Rigidbody2D;
}  // namespace VexilEngine

// clang-format off
#define VEXIL_CALLS_Physics2D(B, X) \
    X(Physics2D_INTERNAL_CALL_Internal_Raycast, \
      int32_t(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*), \
      "VexilEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(VexilEngine.Vector2&,VexilEngine.Vector2&," \
      "System.Single,System.Int32,System.Single,System.Single,VexilEngine.RaycastHit2D&)") \
    X(Physics2D_INTERNAL_CALL_RaycastAll, Transil::ArrayBase*(Vector2*, Vector2*, float, int32_t, float, float), \
      "VexilEngine.Physics2D::INTERNAL_CALL_RaycastAll(VexilEngine.Vector2&,VexilEngine.Vector2&," \
      "System.Single,System.Int32,System.Single,System.Single)") \
    X(Physics2D_INTERNAL_CALL_OverlapPoint, Collider2D*(Vector2*, int32_t, float, float), \
      "VexilEngine.Physics2D::INTERNAL_CALL_OverlapPoint(VexilEngine.Vector2&,System.Int32,System.Single," \
      "System.Single)")

#define VEXIL_CALLS_Rigidbody2D(B, X) \
    X(Rigidbody2D_INTERNAL_CALL_AddForceAtPosition, void(Rigidbody2D*, Vector2*, Vector2*, int32_t), \
      "VexilEngine.Rigidbody2D::INTERNAL_CALL_AddForceAtPosition(VexilEngine.Rigidbody2D," \
      "VexilEngine.Vector2&,VexilEngine.Vector2&,VexilEngine.ForceMode2D)")

#define VEXIL_CALLS_Collider2D(B, X) \
    B(Collider2D, Method, set_offset, (Vector2), Collider2D_INTERNAL_set_offset, void(Collider2D*, Vector2*), \
      "VexilEngine.Collider2D::INTERNAL_set_offset(VexilEngine.Vector2&)") \
    B(Collider2D, Method, get_attachedRigidbody, (), Collider2D_get_attachedRigidbody, Rigidbody2D*(Collider2D*), \
      "VexilEngine.Collider2D::get_attachedRigidbody()") \
    B(Collider2D, Method, set_sharedMaterial, (PhysicsMaterial2D*), Collider2D_set_sharedMaterial, \
      void(Collider2D*, PhysicsMaterial2D*), \
      "VexilEngine.Collider2D::set_sharedMaterial(VexilEngine.PhysicsMaterial2D)")

#define VEXIL_CALLS_BoxCollider2D(B, X) \
    B(BoxCollider2D, Method, set_size, (Vector2), BoxCollider2D_INTERNAL_set_size, void(BoxCollider2D*, Vector2*), \
      "VexilEngine.BoxCollider2D::INTERNAL_set_size(VexilEngine.Vector2&)")

#define VEXIL_CALLS_EdgeCollider2D(B, X) \
    B(EdgeCollider2D, Method, set_points, (Transil::Array<Vector2>*), EdgeCollider2D_set_points, \
      void(EdgeCollider2D*, Transil::ArrayBase*), \
      "VexilEngine.EdgeCollider2D::set_points(VexilEngine.Vector2[])")

#define VEXIL_CALLS_PolygonCollider2D(B, X) \
    B(PolygonCollider2D, Method, set_points, (Transil::Array<Vector2>*), PolygonCollider2D_set_points, \
      void(PolygonCollider2D*, Transil::ArrayBase*), \
      "VexilEngine.PolygonCollider2D::set_points(VexilEngine.Vector2[])")

#define VEXIL_PHYSICS2D_INTERNAL_CALLS(B, X) \
    VEXIL_CALLS_Physics2D(B, X) \
    VEXIL_CALLS_Rigidbody2D(B, X) \
    VEXIL_CALLS_Collider2D(B, X) \
    VEXIL_CALLS_BoxCollider2D(B, X) \
    VEXIL_CALLS_EdgeCollider2D(B, X) \
    VEXIL_CALLS_PolygonCollider2D(B, X)
// clang-format on
