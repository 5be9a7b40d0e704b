#pragma once
// The 2D physics script classes: the static queries of Physics2D (over the whole depth range), the Rigidbody2D,
// Collider2D, box and edge collider wrappers, the RaycastHit2D record the engine fills, the material wrapper,
// and Collision2D with its ContactPoint2D values, which the engine makes for collision messages.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"

#include <cstdint>

namespace VexilEngine {

struct Collider2D;
struct Rigidbody2D;

enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };

// One hit of a 2D query (36 bytes, the engine's layout); the collider is null when nothing was hit.
struct RaycastHit2D {
    TRANSIL_CLASS(RaycastHit2D);
    TRANSIL_DECLARE_FIELD(Vector2, m_Centroid, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_Point, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_Normal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Distance, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Fraction, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider2D*, m_Collider, .Flags(Transil::kFieldPrivate));

    Vector2 get_point() { return m_Point; }
    Vector2 get_normal() { return m_Normal; }
    float get_fraction() { return m_Fraction; }
    Collider2D* get_collider() { return m_Collider; }
    // The collider's attached body while the collider lives; else null.
    Rigidbody2D* get_rigidbody();
    // The body's transform while it lives, else the collider's while it lives, else null.
    Transform* get_transform();
};

struct PhysicsMaterial2D : Object {
    TRANSIL_CLASS(PhysicsMaterial2D);
};

struct Physics2D : Transil::Object {
    TRANSIL_CLASS(Physics2D);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth);
    static Transil::Array<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask);
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask);

private:
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit);
};

struct Rigidbody2D : Component {
    TRANSIL_CLASS(Rigidbody2D);
    // With mode Force.
    void AddForceAtPosition(Vector2 force, Vector2 position);
};

struct Collider2D : Behaviour {
    TRANSIL_CLASS(Collider2D);
    void set_offset(Vector2 value);
    Rigidbody2D* get_attachedRigidbody();
    void set_sharedMaterial(PhysicsMaterial2D* value);
};

struct BoxCollider2D : Collider2D {
    TRANSIL_CLASS(BoxCollider2D);
    void set_size(Vector2 value);
};

struct CircleCollider2D : Collider2D {
    TRANSIL_CLASS(CircleCollider2D);
};

struct EdgeCollider2D : Collider2D {
    TRANSIL_CLASS(EdgeCollider2D);
    // Copied by the engine; fewer than 2 points are refused with an error.
    void set_points(Transil::Array<Vector2>* value);
};

struct PolygonCollider2D : Collider2D {
    TRANSIL_CLASS(PolygonCollider2D);
    // One path of these points, copied by the engine.
    void set_points(Transil::Array<Vector2>* value);
};

// One contact of a 2D collision as its receiver sees it.
struct ContactPoint2D {
    TRANSIL_CLASS(ContactPoint2D);
    TRANSIL_DECLARE_FIELD(Vector2, m_Point, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_Normal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider2D*, m_Collider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider2D*, m_OtherCollider, .Flags(Transil::kFieldPrivate));

    Vector2 get_point() { return m_Point; }
    Vector2 get_normal() { return m_Normal; }
    Collider2D* get_collider() { return m_Collider; }
    Collider2D* get_otherCollider() { return m_OtherCollider; }
};

// What a 2D collision message gives a script: the other body and collider, the contacts, the relative
// velocity and whether the contact was enabled, seen from the receiver. The engine makes it.
struct Collision2D : Transil::Object {
    TRANSIL_CLASS(Collision2D);
    TRANSIL_DECLARE_FIELD(Rigidbody2D*, m_Rigidbody, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider2D*, m_Collider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<ContactPoint2D>*, m_Contacts, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_RelativeVelocity, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Enabled, .Flags(Transil::kFieldPrivate));

    Rigidbody2D* get_rigidbody() { return m_Rigidbody; }
    Collider2D* get_collider() { return m_Collider; }
    Transil::Array<ContactPoint2D>* get_contacts() { return m_Contacts; }
    Vector2 get_relativeVelocity() { return m_RelativeVelocity; }
    bool get_enabled() { return m_Enabled; }
    // The body's transform when there is a body, else the collider's; null when neither lives.
    Transform* get_transform();
    GameObject* get_gameObject();
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::ForceMode2D);
