// The cameras' ray casts into the physics modules, through their ray-cast seams (no hit until a module fills
// them).
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Physics2DRaycastHooks.h"
#include "Runtime/Objects/PhysicsRaycastHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <cmath>

namespace VexilEngine::Bindings {

namespace {

// Layer 2 holds the objects that ray casts ignore.
constexpr UInt32 kIgnoreRaycastLayerBit = 1u << 2;

using RaycastClosest = Vexil::GameObject* (*)(const Vector3f&, const Vector3f&, float, UInt32);

// Shared by the 3D and 2D casts, which differ only in the function they pass in. The camera is
// resolved first, so a bad receiver is noticed even when the distance would end the cast early.
GameObject* CastFromCamera(Camera* self, const Ray& ray, float distance, RaycastClosest raycastClosest)
{
    ::Camera& camera = GetNative<::Camera>(self);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(distance >= 1.1920929e-7f))
        return nullptr;
    Vector3f direction(ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A direction this short cannot be normalised reliably, and a zero one would divide by zero
    // below.
    if (length <= 1e-5f)
        return nullptr;
    direction = Vector3f(direction.x / length, direction.y / length, direction.z / length);
    // A layer must be in both camera masks: culling 0b111 and event 0b110 give 0b110, and dropping
    // layer 2 leaves 0b010.
    const UInt32 mask = camera.GetCullingMask() & camera.GetEventMask() & ~kIgnoreRaycastLayerBit;
    const Vector3f origin(ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z);
    return WrapperOf<GameObject>(raycastClosest(origin, direction, distance, mask));
}

}  // namespace

GameObject* Camera_INTERNAL_CALL_RaycastTry(Camera* self, Ray* ray, float distance)
{
    // The hook is read on every call, so a module that fills it later is picked up.
    return CastFromCamera(self, *ray, distance, GetPhysicsRaycastHooks().raycastClosest);
}

GameObject* Camera_INTERNAL_CALL_RaycastTry2D(Camera* self, Ray* ray, float distance)
{
    return CastFromCamera(self, *ray, distance, GetPhysics2DRaycastHooks().raycastClosest);
}

}  // namespace VexilEngine::Bindings
