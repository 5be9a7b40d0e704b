// The 3D physics classes' internal calls: the queries of Physics (the direction normalised here, a direction of
// length 1e-5 or less finding nothing), the rigid body's switches, forces and moves, the collider's state, bounds
// and own ray test, the primitive colliders' dimensions and the mesh collider's mesh and convex switch. A hit's
// collider becomes its script object.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"

#include "Platform/Transil/Array.h"

#include <cmath>

namespace VexilEngine::Bindings {

namespace {

// The unit direction of a script direction; false for one of length 1e-5 or less.
bool UnitDirection(const Vector3& direction, Vector3f& unit)
{
    const Vector3f d = ToEngine(direction);
    const float length = Magnitude(d);
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // is refused too. When refused, unit is not written.
    if (!(length > 1e-5f))
        return false;
    // For example (0, 0, 7) has length 7 and becomes (0, 0, 1), so distances given to the queries
    // count in world units whatever the direction's length.
    unit = d / length;
    return true;
}

// The scene's physics for a query along a script direction, its unit direction in unit; null when the
// direction is too short or there is no physics.
PhysicsManager* QueryManager(const Vector3& direction, Vector3f& unit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // One null covers both failures, so callers need a single test and must not read unit after
    // it.
    if (!UnitDirection(direction, unit) || manager == nullptr)
        return nullptr;
    return manager;
}

// The script record of a native hit, its collider as the script object.
void ToScriptHit(const ::RaycastHit& hit, RaycastHit& out)
{
    out.m_Point = ToScript(hit.point);
    out.m_Normal = ToScript(hit.normal);
    out.m_FaceID = hit.faceID;
    out.m_Distance = hit.distance;
    out.m_UV = Vector2{hit.uv.x, hit.uv.y};
    // The static_cast is unchecked: the hit must hold a ::Collider.
    // Collider_INTERNAL_CALL_Internal_Raycast sets that member itself before it calls this.
    out.m_Collider = WrapperOf<Collider>(static_cast<::Collider*>(hit.collider));
}

// A cast along a script direction into a script hit, whose collider is cleared first: 1 when cast(manager,
// unit direction, native hit) hit something, 0 when it missed, the direction was too short or there is no physics.
template <class Cast>
int32_t CastToScriptHit(const Vector3& direction, RaycastHit* hit, Cast cast)
{
    // Done before any return, so a record that script reuses cannot still name the collider of an
    // earlier hit. The other members keep their old values when nothing is hit.
    hit->m_Collider = nullptr;
    Vector3f unit;
    PhysicsManager* manager = QueryManager(direction, unit);
    if (manager == nullptr)
        return 0;
    ::RaycastHit native{};
    // The cast fills a local record, so whatever it wrote before reporting a miss does not reach
    // script.
    if (!cast(*manager, unit, native))
        return 0;
    ToScriptHit(native, *hit);
    return 1;
}

::Rigidbody& Self(Rigidbody* self) { return GetNative<::Rigidbody>(self); }
::Collider& Self(Collider* self) { return GetNative<::Collider>(self); }
::BoxCollider& Self(BoxCollider* self) { return GetNative<::BoxCollider>(self); }
::SphereCollider& Self(SphereCollider* self) { return GetNative<::SphereCollider>(self); }
::CapsuleCollider& Self(CapsuleCollider* self) { return GetNative<::CapsuleCollider>(self); }
::MeshCollider& Self(MeshCollider* self) { return GetNative<::MeshCollider>(self); }

}  // namespace

// ---- Physics ----

int32_t Physics_INTERNAL_CALL_Internal_Raycast(Vector3* origin, Vector3* direction, RaycastHit* hit, float distance,
                                               int32_t layerMask)
{
    // The lambda captures the parameters by reference, which holds because CastToScriptHit runs it
    // before returning. It is not run at all when the direction is refused, so origin is then not
    // read.
    return CastToScriptHit(*direction, hit, [&](PhysicsManager& manager, const Vector3f& unit, ::RaycastHit& native) {
        return manager.Raycast(PhysicsRay{ToEngine(*origin), unit}, distance, UInt32(layerMask), native);
    });
}

int32_t Physics_INTERNAL_CALL_Internal_CapsuleCast(Vector3* point1, Vector3* point2, float radius, Vector3* direction,
                                                   RaycastHit* hit, float distance, int32_t layerMask)
{
    // The unit direction goes into the sweep in place of the script's own. Both end points and the
    // radius are passed on unchanged.
    return CastToScriptHit(*direction, hit, [&](PhysicsManager& manager, const Vector3f& unit, ::RaycastHit& native) {
        return manager.CapsuleCast(ToEngine(*point1), ToEngine(*point2), radius, unit, distance, UInt32(layerMask),
                                   native);
    });
}

// The yes or no form of the ray query. It has no hit record to clear or fill, so it uses
// QueryManager directly instead of CastToScriptHit.
int32_t Physics_INTERNAL_CALL_Internal_RaycastTest(Vector3* origin, Vector3* direction, float distance,
                                                   int32_t layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = QueryManager(*direction, unit);
    if (manager == nullptr)
        return 0;
    return manager->RaycastTest(PhysicsRay{ToEngine(*origin), unit}, distance, UInt32(layerMask)) ? 1 : 0;
}

Transil::ArrayBase* Physics_INTERNAL_CALL_RaycastAll(Vector3* origin, Vector3* direction, float distance,
                                                     int32_t layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = QueryManager(*direction, unit);
    // A refused direction or absent physics looks to script like a ray that hit nothing: an array
    // of length 0, not null.
    if (manager == nullptr)
        return Transil::Array<RaycastHit>::New(0);
    // This is a reference to a list, not a copy. It is converted into a new script array at once,
    // so script does not hold on to the manager's result.
    const dynamic_array<::RaycastHit>& hits =
        manager->RaycastAll(PhysicsRay{ToEngine(*origin), unit}, distance, UInt32(layerMask));
    auto* array = Transil::Array<RaycastHit>::New(int32_t(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        ToScriptHit(hits[i], (*array)[int32_t(i)]);
    return array;
}

// ---- Rigidbody ----

void Rigidbody_INTERNAL_set_velocity(Rigidbody* self, Vector3* value) { Self(self).SetVelocity(ToEngine(*value)); }
int32_t Rigidbody_get_useGravity(Rigidbody* self) { return Self(self).GetUseGravity() ? 1 : 0; }
// Switches cross the script boundary as int32_t: any non-zero value turns one on, and the getters
// answer exactly 1 or 0.
void Rigidbody_set_useGravity(Rigidbody* self, int32_t value) { Self(self).SetUseGravity(value != 0); }
int32_t Rigidbody_get_isKinematic(Rigidbody* self) { return Self(self).GetIsKinematic() ? 1 : 0; }
void Rigidbody_set_isKinematic(Rigidbody* self, int32_t value) { Self(self).SetIsKinematic(value != 0); }
void Rigidbody_set_freezeRotation(Rigidbody* self, int32_t value) { Self(self).SetFreezeRotation(value != 0); }
void Rigidbody_INTERNAL_CALL_AddForceAtPosition(Rigidbody* self, Vector3* force, Vector3* position, int32_t mode)
{
    // The mode goes through as the plain number from script and is not checked or translated here;
    // the same holds for AddExplosionForce.
    Self(self).AddForceAtPosition(ToEngine(*force), ToEngine(*position), mode);
}
void Rigidbody_INTERNAL_CALL_AddExplosionForce(Rigidbody* self, float force, Vector3* position, float radius,
                                               float upwardsModifier, int32_t mode)
{
    Self(self).AddExplosionForce(force, ToEngine(*position), radius, upwardsModifier, mode);
}
void Rigidbody_INTERNAL_set_centerOfMass(Rigidbody* self, Vector3* value)
{
    Self(self).SetCenterOfMass(ToEngine(*value));
}
// Reads the position of the body, which is separate from the position of its transform.
void Rigidbody_INTERNAL_get_position(Rigidbody* self, Vector3* value) { *value = ToScript(Self(self).GetPosition()); }
void Rigidbody_INTERNAL_CALL_MovePosition(Rigidbody* self, Vector3* position)
{
    // Sets a target rather than moving at once: a kinematic body sent to (1, 2, 3) stands there
    // after the next fixed step.
    Self(self).MovePosition(ToEngine(*position));
}
void Rigidbody_INTERNAL_CALL_MoveRotation(Rigidbody* self, Quaternion* rotation)
{
    // The components are passed in the order x, y, z, w and are not normalised here.
    Self(self).MoveRotation(Quaternionf(rotation->x, rotation->y, rotation->z, rotation->w));
}

// ---- Collider ----

int32_t Collider_get_enabled(Collider* self) { return Self(self).GetEnabled() ? 1 : 0; }
void Collider_set_enabled(Collider* self, int32_t value) { Self(self).SetEnabled(value != 0); }
Rigidbody* Collider_get_attachedRigidbody(Collider* self)
{
    // Null when the collider has no body; a hit on such a collider likewise gives script no rigid
    // body.
    return WrapperOf<Rigidbody>(Self(self).GetAttachedRigidbody());
}
int32_t Collider_get_isTrigger(Collider* self) { return Self(self).GetIsTrigger() ? 1 : 0; }
void Collider_set_isTrigger(Collider* self, int32_t value) { Self(self).SetIsTrigger(value != 0); }
void Collider_set_sharedMaterial(Collider* self, PhysicMaterial* value)
{
    ::Collider& collider = Self(self);
    ::Object* material = GetNativeOrNull(value);
    // Passed by instance ID, with 0 for a null value, which leaves the collider without a material
    // of its own.
    collider.SetMaterial(PPtr<::PhysicMaterial>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0));
}
void Collider_INTERNAL_get_bounds(Collider* self, Bounds* value)
{
    // The extents are half sizes: a box of size 6 along z reports 3.
    const AABB box = Self(self).GetBounds();
    *value = Bounds{ToScript(box.m_Center), ToScript(box.m_Extent)};
}
// Asks this one collider and leaves the physics manager out, so objects in front of it do not
// matter. The ray's direction is used as it stands, without UnitDirection.
int32_t Collider_INTERNAL_CALL_Internal_Raycast(Collider* self, Ray* ray, RaycastHit* hit, float distance)
{
    ::Collider& collider = Self(self);
    // Comes after Self, so a destroyed collider raises before the script record is changed, and
    // before the test, so a miss leaves no old collider behind.
    hit->m_Collider = nullptr;
    ::RaycastHit native{};
    if (!collider.Raycast(PhysicsRay{ToEngine(ray->m_Origin), ToEngine(ray->m_Direction)}, distance, native))
        return 0;
    // Fills in the collider that ToScriptHit is about to turn into a script object.
    native.collider = &collider;
    ToScriptHit(native, *hit);
    // Makes the record name the very object the script made the call on.
    hit->m_Collider = self;
    return 1;
}

// ---- Primitive colliders ----

void BoxCollider_INTERNAL_get_center(BoxCollider* self, Vector3* value) { *value = ToScript(Self(self).GetCenter()); }
void BoxCollider_INTERNAL_set_center(BoxCollider* self, Vector3* value) { Self(self).SetCenter(ToEngine(*value)); }
// The full edge lengths, not the half sizes that the bounds use.
void BoxCollider_INTERNAL_get_size(BoxCollider* self, Vector3* value) { *value = ToScript(Self(self).GetSize()); }
void BoxCollider_INTERNAL_set_size(BoxCollider* self, Vector3* value) { Self(self).SetSize(ToEngine(*value)); }

void SphereCollider_INTERNAL_get_center(SphereCollider* self, Vector3* value)
{
    *value = ToScript(Self(self).GetCenter());
}
void SphereCollider_INTERNAL_set_center(SphereCollider* self, Vector3* value)
{
    Self(self).SetCenter(ToEngine(*value));
}
float SphereCollider_get_radius(SphereCollider* self) { return Self(self).GetRadius(); }
// Not clamped or checked at this level; the radius goes to the native setter as script gave it.
void SphereCollider_set_radius(SphereCollider* self, float value) { Self(self).SetRadius(value); }

void CapsuleCollider_INTERNAL_get_center(CapsuleCollider* self, Vector3* value)
{
    *value = ToScript(Self(self).GetCenter());
}
void CapsuleCollider_INTERNAL_set_center(CapsuleCollider* self, Vector3* value)
{
    Self(self).SetCenter(ToEngine(*value));
}
float CapsuleCollider_get_radius(CapsuleCollider* self) { return Self(self).GetRadius(); }
void CapsuleCollider_set_radius(CapsuleCollider* self, float value) { Self(self).SetRadius(value); }
float CapsuleCollider_get_height(CapsuleCollider* self) { return Self(self).GetHeight(); }
void CapsuleCollider_set_height(CapsuleCollider* self, float value) { Self(self).SetHeight(value); }
int32_t CapsuleCollider_get_direction(CapsuleCollider* self) { return Self(self).GetDirection(); }
// The engine keeps the number it is given, so a direction of 5 reads back as 5.
void CapsuleCollider_set_direction(CapsuleCollider* self, int32_t value) { Self(self).SetDirection(value); }

// ---- Mesh collider ----

int32_t MeshCollider_get_convex(MeshCollider* self) { return Self(self).GetConvex() ? 1 : 0; }
// Changes whether the collider can be hit, not just a flag: a flat mesh has no hull, so turning
// this on leaves it without a shape and rays pass through.
void MeshCollider_set_convex(MeshCollider* self, int32_t value) { Self(self).SetConvex(value != 0); }
Mesh* MeshCollider_get_sharedMesh(MeshCollider* self)
{
    // Null while no mesh is assigned. Otherwise it is the mesh's one script object, so script can
    // compare it with the object it assigned.
    return WrapperOf<Mesh>(static_cast<::Mesh*>(Self(self).GetSharedMesh()));
}
void MeshCollider_set_sharedMesh(MeshCollider* self, Mesh* value)
{
    ::Object* mesh = GetNativeOrNull(value);
    // As with materials, the mesh is passed by instance ID and null becomes 0, after which the
    // getter answers null.
    Self(self).SetSharedMesh(PPtr<::Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
}

}  // namespace VexilEngine::Bindings
