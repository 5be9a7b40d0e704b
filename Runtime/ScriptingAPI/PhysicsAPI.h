#pragma once
// The 3D physics script classes: the static queries of Physics, the Rigidbody, Collider and primitive collider
// wrappers, the RaycastHit record the engine fills, and the physic material wrapper. Queries without a layer
// mask use every layer but layer 2 ("Ignore Raycast").
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"

#include <cstdint>

namespace VexilEngine {

struct Collider;
struct Mesh;
struct Rigidbody;

enum class ForceMode : int32_t { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Every layer but layer 2.
inline constexpr int32_t kDefaultRaycastLayers = -5;

// One hit of a 3D query (48 bytes, the engine's layout); the collider is null when nothing was hit.
struct RaycastHit {
    TRANSIL_CLASS(RaycastHit);
    TRANSIL_DECLARE_FIELD(Vector3, m_Point, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Normal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_FaceID, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Distance, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, m_UV, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider*, m_Collider, .Flags(Transil::kFieldPrivate));

    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    float get_distance() { return m_Distance; }
    Collider* get_collider() { return m_Collider; }
    // The collider's attached body while the collider lives; else null.
    Rigidbody* get_rigidbody();
    // The body's transform while it lives, else the collider's while it lives, else null.
    Transform* get_transform();
};

struct PhysicMaterial : Object {
    TRANSIL_CLASS(PhysicMaterial);
};

struct Physics : Transil::Object {
    TRANSIL_CLASS(Physics);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);
    static bool Raycast(Ray ray, float maxDistance);
    static bool Raycast(Ray ray, float maxDistance, int32_t layerMask);
    static bool Raycast(Ray ray, RaycastHit& hitInfo);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);
    static Transil::Array<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask);
    static Transil::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int32_t layermask);
    // A capsule whose two end points are the ray's origin.
    static bool SphereCast(Ray ray, float radius, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);

private:
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                                 int32_t layermask);
    static bool Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layermask);
    static bool Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                     RaycastHit& hitInfo, float maxDistance, int32_t layermask);
};

struct Rigidbody : Component {
    TRANSIL_CLASS(Rigidbody);
    void set_velocity(Vector3 value);
    bool get_useGravity();
    void set_useGravity(bool value);
    bool get_isKinematic();
    void set_isKinematic(bool value);
    void set_freezeRotation(bool value);
    void set_centerOfMass(Vector3 value);
    Vector3 get_position();
    // With mode Force.
    void AddForceAtPosition(Vector3 force, Vector3 position);
    // With no upwards modifier and mode Force.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius);
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rot);
};

struct Collider : Component {
    TRANSIL_CLASS(Collider);
    bool get_enabled();
    void set_enabled(bool value);
    Rigidbody* get_attachedRigidbody();
    bool get_isTrigger();
    void set_isTrigger(bool value);
    void set_sharedMaterial(PhysicMaterial* value);
    Bounds get_bounds();
    // A ray test against this collider alone.
    bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance);
};

struct BoxCollider : Collider {
    TRANSIL_CLASS(BoxCollider);
    Vector3 get_center();
    void set_center(Vector3 value);
    Vector3 get_size();
    void set_size(Vector3 value);
};

struct SphereCollider : Collider {
    TRANSIL_CLASS(SphereCollider);
    Vector3 get_center();
    void set_center(Vector3 value);
    float get_radius();
    void set_radius(float value);
};

struct CapsuleCollider : Collider {
    TRANSIL_CLASS(CapsuleCollider);
    Vector3 get_center();
    void set_center(Vector3 value);
    float get_radius();
    void set_radius(float value);
    float get_height();
    void set_height(float value);
    int32_t get_direction();
    void set_direction(int32_t value);
};

// A collider whose shape is a mesh: its triangles, or its convex hull.
struct MeshCollider : Collider {
    TRANSIL_CLASS(MeshCollider);
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
    bool get_convex();
    void set_convex(bool value);
};

// The script face of a character controller: the engine moves it on root motion; scripts only receive its hits.
struct CharacterController : Collider {
    TRANSIL_CLASS(CharacterController);
};

// What "OnControllerColliderHit" gives a script: the moving controller, what it hit, where, and the move.
struct ControllerColliderHit : Transil::Object {
    TRANSIL_CLASS(ControllerColliderHit);
    TRANSIL_DECLARE_FIELD(CharacterController*, m_Controller, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider*, m_Collider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Point, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Normal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_MoveDirection, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_MoveLength, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Push, .Flags(Transil::kFieldPrivate));

    CharacterController* get_controller() { return m_Controller; }
    Collider* get_collider() { return m_Collider; }
    Rigidbody* get_rigidbody();
    GameObject* get_gameObject();
    Transform* get_transform();
    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    Vector3 get_moveDirection() { return m_MoveDirection; }
    float get_moveLength() { return m_MoveLength; }
};

// One contact of a collision as its receiver sees it (32 bytes, the engine's layout).
struct ContactPoint {
    TRANSIL_CLASS(ContactPoint);
    TRANSIL_DECLARE_FIELD(Vector3, m_Point, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Normal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_ThisColliderInstanceID, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_OtherColliderInstanceID, .Flags(Transil::kFieldPrivate));

    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
};

// What a collision message gives a script: the other body and collider, the relative velocity and the
// contacts, seen from the receiver. The engine makes it and fills the fields.
struct Collision : Transil::Object {
    TRANSIL_CLASS(Collision);
    TRANSIL_DECLARE_FIELD(Vector3, m_RelativeVelocity, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Rigidbody*, m_Rigidbody, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Collider*, m_Collider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<ContactPoint>*, m_Contacts, .Flags(Transil::kFieldPrivate));

    Vector3 get_relativeVelocity() { return m_RelativeVelocity; }
    Rigidbody* get_rigidbody() { return m_Rigidbody; }
    Collider* get_collider() { return m_Collider; }
    // The body's transform when there is a body, else the collider's; null when neither lives.
    Transform* get_transform();
    GameObject* get_gameObject();
    Transil::Array<ContactPoint>* get_contacts() { return m_Contacts; }
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::ForceMode);
