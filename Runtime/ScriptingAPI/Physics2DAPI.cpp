/*
 * Implements the 2D physics queries and registers the 2D physics classes, records and enum with
 * the runtime. Queries that take no depth range pass minus to plus infinity, so depth excludes
 * nothing. Both single raycasts end in Internal_Raycast, which has the engine fill a hit record.
 * Hits and collisions find their transform through shared contact helpers, which are given the
 * body first and the collider second.
 */
#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/Internal/ContactOwner.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include <limits>

namespace VexilEngine {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

// ---- RaycastHit2D ----

Rigidbody2D* RaycastHit2D::get_rigidbody()
{
    // A hit record can outlast the collider it names, so the collider is tested for life before it
    // is used. A miss has a null collider and takes the same way out.
    return Object::op_Implicit(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

// With the collider on a child object and its body on the parent, the answer is the parent's
// transform.
Transform* RaycastHit2D::get_transform() { return ContactTransform(get_rigidbody(), m_Collider); }

TRANSIL_DEFINE_STRUCT(RaycastHit2D, "VexilEngine", "RaycastHit2D", "VexilEngine")
{
    TRANSIL_FIELD(m_Centroid);
    TRANSIL_FIELD(m_Point);
    TRANSIL_FIELD(m_Normal);
    TRANSIL_FIELD(m_Distance);
    TRANSIL_FIELD(m_Fraction);
    TRANSIL_FIELD(m_Collider);
    TRANSIL_METHOD(get_point);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(get_fraction);
    TRANSIL_METHOD(get_collider);
    TRANSIL_METHOD(get_rigidbody);
    TRANSIL_METHOD(get_transform);
}

TRANSIL_DEFINE_CLASS(PhysicsMaterial2D, "VexilEngine", "PhysicsMaterial2D", "VexilEngine", Object) {}

// ---- Physics2D ----

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    // Zeroed before the call, so anything the engine leaves unwritten reads as zero and the
    // collider starts out null, which is the sign of a miss.
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}
Transil::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask)
{
    // The cast relies on the engine having made the array with RaycastHit2D elements. The vectors
    // go by address, and those addresses are of this method's own copies.
    return static_cast<Transil::Array<RaycastHit2D>*>(VEXIL_INTERNAL_CALL(Physics2D_INTERNAL_CALL_RaycastAll)(
        &origin, &direction, distance, layerMask, -kInfinity, kInfinity));
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask)
{
    return VEXIL_INTERNAL_CALL(Physics2D_INTERNAL_CALL_OverlapPoint)(&point, layerMask, -kInfinity, kInfinity);
}
void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit)
{
    // The hit is written straight into the caller's record, which must stay in place until the
    // call returns.
    VEXIL_INTERNAL_CALL(Physics2D_INTERNAL_CALL_Internal_Raycast)
    (&origin, &direction, distance, layerMask, minDepth, maxDepth, &raycastHit);
}

TRANSIL_DEFINE_CLASS(Physics2D, "VexilEngine", "Physics2D", "VexilEngine", Transil::Object)
{
    TRANSIL_OVERLOAD(Raycast, RaycastHit2D(*)(Vector2, Vector2, float, int32_t));
    TRANSIL_OVERLOAD(Raycast, RaycastHit2D(*)(Vector2, Vector2, float, int32_t, float, float));
    TRANSIL_METHOD(RaycastAll);
    TRANSIL_METHOD(OverlapPoint);
    TRANSIL_METHOD(Internal_Raycast);
}

// ---- Components ----

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position)
{
    // The last argument is the force mode, fixed here at 0 for ForceMode2D::Force; Impulse would
    // be 1.
    VEXIL_INTERNAL_CALL(Rigidbody2D_INTERNAL_CALL_AddForceAtPosition)(this, &force, &position, 0);
}

TRANSIL_DEFINE_CLASS(Rigidbody2D, "VexilEngine", "Rigidbody2D", "VexilEngine", Component)
{
    TRANSIL_METHOD(AddForceAtPosition);
}

// Classes registered in this form have members without a body here, such as set_offset.
// CircleCollider2D declares no members of its own, so its registration is empty.
VEXIL_DEFINE_BOUND_CLASS(Collider2D, "VexilEngine", "Collider2D", "VexilEngine", Behaviour)

VEXIL_DEFINE_BOUND_CLASS(BoxCollider2D, "VexilEngine", "BoxCollider2D", "VexilEngine", Collider2D)

TRANSIL_DEFINE_CLASS(CircleCollider2D, "VexilEngine", "CircleCollider2D", "VexilEngine", Collider2D) {}

VEXIL_DEFINE_BOUND_CLASS(EdgeCollider2D, "VexilEngine", "EdgeCollider2D", "VexilEngine", Collider2D)

VEXIL_DEFINE_BOUND_CLASS(PolygonCollider2D, "VexilEngine", "PolygonCollider2D", "VexilEngine", Collider2D)

// ---- Collision2D ----

TRANSIL_DEFINE_STRUCT(ContactPoint2D, "VexilEngine", "ContactPoint2D", "VexilEngine")
{
    TRANSIL_FIELD(m_Point);
    TRANSIL_FIELD(m_Normal);
    TRANSIL_FIELD(m_Collider);
    TRANSIL_FIELD(m_OtherCollider);
    TRANSIL_METHOD(get_point);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(get_collider);
    TRANSIL_METHOD(get_otherCollider);
}

// The body is a stored field here, so unlike in RaycastHit2D the collider is not asked for it.
Transform* Collision2D::get_transform() { return ContactTransform(m_Rigidbody, m_Collider); }
GameObject* Collision2D::get_gameObject() { return ContactGameObject(m_Rigidbody, m_Collider); }

TRANSIL_DEFINE_CLASS(Collision2D, "VexilEngine", "Collision2D", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Rigidbody);
    TRANSIL_FIELD(m_Collider);
    // The getter gives out this same array and not a copy, so an element changed by one reader is
    // changed for the next.
    TRANSIL_FIELD(m_Contacts);
    TRANSIL_FIELD(m_RelativeVelocity);
    TRANSIL_FIELD(m_Enabled);
    TRANSIL_METHOD(get_rigidbody);
    TRANSIL_METHOD(get_collider);
    TRANSIL_METHOD(get_contacts);
    TRANSIL_METHOD(get_relativeVelocity);
    TRANSIL_METHOD(get_enabled);
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(get_gameObject);
}

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::ForceMode2D, "VexilEngine", "ForceMode2D", "VexilEngine")
{
    b.Value("Force", 0);
    b.Value("Impulse", 1);
}
