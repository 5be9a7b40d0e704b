#pragma once
// The internal calls of the 2D physics script classes (Physics2D, Rigidbody2D, Collider2D and the box, edge and
// polygon colliders), a part of the engine's one list (InternalCallKeys.h), in the same form: id, call-site signature,
// key. Value types by pointer.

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
#define VEXIL_PHYSICS2D_INTERNAL_CALLS(X) \
    X(Physics2D_INTERNAL_CALL_Internal_Raycast, \
      int32_t(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*), \
      "VexilEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(VexilEngine.Vector2&,VexilEngine.Vector2&," \
      "System.Single,System.Int32,System.Single,System.Single,VexilEngine.RaycastHit2D&)") \
    X(Physics2D_INTERNAL_CALL_RaycastAll, Transil::ArrayBase*(Vector2*, Vector2*, float, int32_t, float, float), \
      "VexilEngine.Physics2D::INTERNAL_CALL_RaycastAll(VexilEngine.Vector2&,VexilEngine.Vector2&," \
      "System.Single,System.Int32,System.Single,System.Single)") \
    X(Physics2D_INTERNAL_CALL_OverlapPoint, Collider2D*(Vector2*, int32_t, float, float), \
      "VexilEngine.Physics2D::INTERNAL_CALL_OverlapPoint(VexilEngine.Vector2&,System.Int32,System.Single," \
      "System.Single)") \
    X(Rigidbody2D_INTERNAL_CALL_AddForceAtPosition, void(Rigidbody2D*, Vector2*, Vector2*, int32_t), \
      "VexilEngine.Rigidbody2D::INTERNAL_CALL_AddForceAtPosition(VexilEngine.Rigidbody2D," \
      "VexilEngine.Vector2&,VexilEngine.Vector2&,VexilEngine.ForceMode2D)") \
    X(Collider2D_INTERNAL_set_offset, void(Collider2D*, Vector2*), \
      "VexilEngine.Collider2D::INTERNAL_set_offset(VexilEngine.Vector2&)") \
    X(Collider2D_get_attachedRigidbody, Rigidbody2D*(Collider2D*), \
      "VexilEngine.Collider2D::get_attachedRigidbody()") \
    X(Collider2D_set_sharedMaterial, void(Collider2D*, PhysicsMaterial2D*), \
      "VexilEngine.Collider2D::set_sharedMaterial(VexilEngine.PhysicsMaterial2D)") \
    X(BoxCollider2D_INTERNAL_set_size, void(BoxCollider2D*, Vector2*), \
      "VexilEngine.BoxCollider2D::INTERNAL_set_size(VexilEngine.Vector2&)") \
    X(EdgeCollider2D_set_points, void(EdgeCollider2D*, Transil::ArrayBase*), \
      "VexilEngine.EdgeCollider2D::set_points(VexilEngine.Vector2[])") \
    X(PolygonCollider2D_set_points, void(PolygonCollider2D*, Transil::ArrayBase*), \
      "VexilEngine.PolygonCollider2D::set_points(VexilEngine.Vector2[])")
// clang-format on
