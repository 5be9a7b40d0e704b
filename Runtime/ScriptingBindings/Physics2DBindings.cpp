// The 2D physics classes' internal calls: the ray and point queries of Physics2D, the rigid body's force at a
// position, the collider's offset, body and material, the box size and the edge and polygon points. A hit's collider
// becomes its script object.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include "Platform/Transil/Array.h"

#include <vector>

namespace VexilEngine::Bindings {

namespace {

// Writes straight into the caller's record and has no failure path, so it must be given a hit that
// really happened; Raycast calls it after a non-zero count and RaycastAll once for each hit in the
// list.
void ToScriptHit(const ::RaycastHit2D& hit, RaycastHit2D& out)
{
    out.m_Centroid = ToScript(hit.centroid);
    out.m_Point = ToScript(hit.point);
    out.m_Normal = ToScript(hit.normal);
    out.m_Distance = hit.distance;
    out.m_Fraction = hit.fraction;
    out.m_Collider = WrapperOf<Collider2D>(hit.collider);
}

::Rigidbody2D& Self(Rigidbody2D* self) { return GetNative<::Rigidbody2D>(self); }
::Collider2D& Self(Collider2D* self) { return GetNative<::Collider2D>(self); }
::BoxCollider2D& Self(BoxCollider2D* self) { return GetNative<::BoxCollider2D>(self); }
::EdgeCollider2D& Self(EdgeCollider2D* self) { return GetNative<::EdgeCollider2D>(self); }
::PolygonCollider2D& Self(PolygonCollider2D* self) { return GetNative<::PolygonCollider2D>(self); }

// Gives the setters a native vector to pass on as pointer and count. A null array comes out as an
// empty vector, exactly like an array of length 0.
std::vector<Vector2f> CopyPoints(Transil::ArrayBase* value)
{
    // The cast is unchecked: the caller must hand over an array whose elements are Vector2.
    auto* points = static_cast<Transil::Array<Vector2>*>(value);
    std::vector<Vector2f> copy;
    if (points != nullptr) {
        copy.reserve(size_t(points->m_Length));
        for (const Vector2& point : *points)
            copy.push_back(ToEngine(point));
    }
    return copy;
}

}  // namespace

// ---- Physics2D ----

int32_t Physics2D_INTERNAL_CALL_Internal_Raycast(Vector2* origin, Vector2* direction, float distance, int32_t layerMask,
                                                 float minDepth, float maxDepth, RaycastHit2D* hit)
{
    ::RaycastHit2D native;
    // Room for one hit is offered, so the answer is 0 or 1. On 0 the script record is left
    // untouched, which means the zero-filled miss depends on the caller passing in a zeroed
    // record.
    if (PhysicsQuery2D::Raycast(ToEngine(*origin), ToEngine(*direction), distance, UInt32(layerMask), &native, 1,
                                minDepth, maxDepth) == 0)
        return 0;
    ToScriptHit(native, *hit);
    return 1;
}

Transil::ArrayBase* Physics2D_INTERNAL_CALL_RaycastAll(Vector2* origin, Vector2* direction, float distance,
                                                       int32_t layerMask, float minDepth, float maxDepth)
{
    // The native hits live in a temporary list that ends with this call; what script receives is a
    // separate array with converted records.
    dynamic_array<::RaycastHit2D> hits(kMemTempAlloc);
    PhysicsQuery2D::RaycastAll(ToEngine(*origin), ToEngine(*direction), distance, UInt32(layerMask), hits, minDepth,
                               maxDepth);
    // Allocated even for no hits, so script gets an array of length 0 and can loop over it without
    // a null test.
    auto* array = Transil::Array<RaycastHit2D>::New(int32_t(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        ToScriptHit(hits[i], (*array)[int32_t(i)]);
    return array;
}

Collider2D* Physics2D_INTERNAL_CALL_OverlapPoint(Vector2* point, int32_t layerMask, float minDepth, float maxDepth)
{
    // A point that touches nothing comes back to script as null, so the result of the query needs
    // no branch here.
    return WrapperOf<Collider2D>(PhysicsQuery2D::OverlapPoint(ToEngine(*point), UInt32(layerMask), minDepth, maxDepth));
}

// ---- Components ----

void Rigidbody2D_INTERNAL_CALL_AddForceAtPosition(Rigidbody2D* self, Vector2* force, Vector2* position, int32_t mode)
{
    Self(self).AddForceAtPosition(ToEngine(*force), ToEngine(*position), mode);
}

void Collider2D_INTERNAL_set_offset(Collider2D* self, Vector2* value) { Self(self).SetOffset(ToEngine(*value)); }

Rigidbody2D* Collider2D_get_attachedRigidbody(Collider2D* self)
{
    // Null for a collider that has no body.
    return WrapperOf<Rigidbody2D>(Self(self).GetAttachedRigidbody());
}

void Collider2D_set_sharedMaterial(Collider2D* self, PhysicsMaterial2D* value)
{
    ::Collider2D& collider = Self(self);
    ::Object* material = GetNativeOrNull(value);
    // The material is handed over by instance ID. A null value becomes ID 0, which clears the
    // material. The collider is resolved first, so a destroyed one raises before the material is
    // looked at.
    collider.SetSharedMaterial(
        PPtr<::PhysicsMaterial2D>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0));
}

void BoxCollider2D_INTERNAL_set_size(BoxCollider2D* self, Vector2* value) { Self(self).SetSize(ToEngine(*value)); }

void EdgeCollider2D_set_points(EdgeCollider2D* self, Transil::ArrayBase* value)
{
    ::EdgeCollider2D& edge = Self(self);
    const std::vector<Vector2f> copy = CopyPoints(value);
    // Refused points are reported in the log and raise nothing in script; the collider keeps the
    // points it had. One point or a null array is refused this way.
    if (!edge.SetPoints(copy.data(), int(copy.size())))
        VEXIL_ERROR("Invalid points assigned to 2D edge collider.");
}

void PolygonCollider2D_set_points(PolygonCollider2D* self, Transil::ArrayBase* value)
{
    ::PolygonCollider2D& polygon = Self(self);
    const std::vector<Vector2f> copy = CopyPoints(value);
    // Four corners passed here become one path of four points. A null array arrives as a count of
    // 0.
    polygon.SetPoints(copy.data(), int(copy.size()));
}

}  // namespace VexilEngine::Bindings
