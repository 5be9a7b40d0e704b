// Transform: positions, rotations and scales in world and local space, the parent and children, and point and
// direction conversions.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"

#include <cmath>
#include <cstring>

namespace VexilEngine::Bindings {

// The script value types are the engine's, byte for byte: they cross by copy.
static_assert(sizeof(Vector3) == sizeof(Vector3f) && offsetof(Vector3f, z) == offsetof(Vector3, z));
// The last member is compared as well as the size: equal totals with w at the same offset rule out
// padding that differs before it.
static_assert(sizeof(Quaternion) == sizeof(Quaternionf) && offsetof(Quaternionf, w) == offsetof(Quaternion, w));
// CopyMatrix relies on this, as it copies by the size of the script type.
static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f));

namespace {

// A raw copy with no transposing: element order in memory must be the same on both sides.
void CopyMatrix(const Matrix4x4f& from, Matrix4x4* to) { std::memcpy(to, &from, sizeof(Matrix4x4)); }

::Transform& Self(Transform* self) { return GetNative<::Transform>(self); }

}  // namespace

// Vectors and quaternions cross by address in these accessors: a getter fills the caller's struct,
// a setter reads it, and neither tests the address for null.
void Transform_INTERNAL_get_position(Transform* self, Vector3* value) { *value = ToScript(Self(self).GetPosition()); }
void Transform_INTERNAL_set_position(Transform* self, Vector3* value) { Self(self).SetPosition(ToEngine(*value)); }
void Transform_INTERNAL_get_localPosition(Transform* self, Vector3* value)
{
    *value = ToScript(Self(self).GetLocalPosition());
}
void Transform_INTERNAL_set_localPosition(Transform* self, Vector3* value)
{
    Self(self).SetLocalPosition(ToEngine(*value));
}
void Transform_INTERNAL_get_localEulerAngles(Transform* self, Vector3* value)
{
    *value = ToScript(Self(self).GetLocalEulerAngles());
}
void Transform_INTERNAL_set_localEulerAngles(Transform* self, Vector3* value)
{
    Self(self).SetLocalEulerAngles(ToEngine(*value));
}
void Transform_INTERNAL_get_rotation(Transform* self, Quaternion* value)
{
    *value = ToScript(Self(self).GetRotation());
}
void Transform_INTERNAL_set_rotation(Transform* self, Quaternion* value) { Self(self).SetRotation(ToEngine(*value)); }
void Transform_INTERNAL_get_localRotation(Transform* self, Quaternion* value)
{
    *value = ToScript(Self(self).GetLocalRotation());
}
void Transform_INTERNAL_set_localRotation(Transform* self, Quaternion* value)
{
    Self(self).SetLocalRotation(ToEngine(*value));
}
void Transform_INTERNAL_get_localScale(Transform* self, Vector3* value)
{
    *value = ToScript(Self(self).GetLocalScale());
}
void Transform_INTERNAL_set_localScale(Transform* self, Vector3* value) { Self(self).SetLocalScale(ToEngine(*value)); }
void Transform_INTERNAL_get_lossyScale(Transform* self, Vector3* value)
{
    *value = ToScript(Self(self).GetLossyScale());
}
void Transform_INTERNAL_get_worldToLocalMatrix(Transform* self, Matrix4x4* value)
{
    CopyMatrix(Self(self).GetWorldToLocalMatrix(), value);
}
void Transform_INTERNAL_get_localToWorldMatrix(Transform* self, Matrix4x4* value)
{
    CopyMatrix(Self(self).GetLocalToWorldMatrix(), value);
}

Transform* Transform_get_parentInternal(Transform* self) { return WrapperOf<Transform>(Self(self).GetParent()); }

void Transform_set_parentInternal(Transform* self, Transform* parent)
{
    ::Transform& transform = Self(self);
    // A null or destroyed parent becomes a null pointer and is passed on as such. This setter
    // keeps the world position in every case; Transform_SetParent lets the caller choose.
    transform.SetParent(static_cast<::Transform*>(GetNativeOrNull(parent)), kWorldPositionStays);
}

void Transform_SetParent(Transform* self, Transform* parent, int32_t worldPositionStays)
{
    ::Transform& transform = Self(self);
    // Nonzero keeps the object where it is in the world, while zero keeps its local values, so it
    // moves along with the new parent.
    transform.SetParent(static_cast<::Transform*>(GetNativeOrNull(parent)),
                        worldPositionStays != 0 ? kWorldPositionStays : kLocalPositionStays);
}

void Transform_INTERNAL_CALL_LookAt(Transform* self, Vector3* worldPosition, Vector3* worldUp)
{
    ::Transform& transform = Self(self);
    // Points from the transform to the target in world space and is not normalised yet.
    Vector3f forward = ToEngine(*worldPosition) - transform.GetPosition();
    float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    // A target at practically the same place gives no direction, so the rotation stays as it was;
    // a distance of 0.000005 returns here. This also guards the divisions by length further down.
    if (length <= 1e-5f)
        return;
    Quaternionf rotation;
    // When forward and up yield no rotation, the direction alone decides and the up vector is
    // dropped. The fallback is given a unit vector: (0, 3, 4) has length 5 and becomes (0, 0.6,
    // 0.8).
    if (!LookRotationToQuaternion(forward, ToEngine(*worldUp), rotation))
        rotation = RotationFromForward(Vector3f(forward.x / length, forward.y / length, forward.z / length));
    transform.SetRotation(rotation);
}

Vector3 Transform_INTERNAL_CALL_TransformDirection(Transform* self, Vector3* direction)
{
    // The four conversions return their result by value, unlike the property getters above, which
    // write through a pointer.
    return ToScript(Self(self).TransformDirection(ToEngine(*direction)));
}
Vector3 Transform_INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3* direction)
{
    return ToScript(Self(self).InverseTransformDirection(ToEngine(*direction)));
}
Vector3 Transform_INTERNAL_CALL_TransformPoint(Transform* self, Vector3* position)
{
    return ToScript(Self(self).TransformPoint(ToEngine(*position)));
}
Vector3 Transform_INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3* position)
{
    return ToScript(Self(self).InverseTransformPoint(ToEngine(*position)));
}

int32_t Transform_get_childCount(Transform* self) { return Self(self).GetChildrenCount(); }

Transform* Transform_GetChild(Transform* self, int32_t index)
{
    ::Transform& transform = Self(self);
    // Valid indices run from 0 to the count minus 1, so a transform without children raises for
    // every index. The check is needed because GetChild returns a reference and has no way to
    // answer "none".
    if (index < 0 || index >= transform.GetChildrenCount())
        RaiseVexilException("Transform child out of bounds");
    return WrapperOf<Transform>(&transform.GetChild(index));
}

void Transform_SetAsFirstSibling(Transform* self) { Self(self).SetSiblingIndex(0, true); }
// Flags cross the script boundary as integers: the getter gives exactly 1 or 0, and the setter
// takes any nonzero value as true.
int32_t Transform_get_hasChanged(Transform* self) { return Self(self).GetHasChanged() ? 1 : 0; }
void Transform_set_hasChanged(Transform* self, int32_t value) { Self(self).SetHasChanged(value != 0); }

}  // namespace VexilEngine::Bindings
