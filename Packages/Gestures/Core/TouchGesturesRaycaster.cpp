// The screen raycaster: what a screen position hits, through each of its cameras, in 2D or 3D physics.
#include "Packages/Gestures/Core/TouchGestures.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include <limits>

using namespace VexilEngine;

namespace Packages {

// Carries one hit of either physics kind. Is2D tells which of Hit2D and Hit3D to read, so it has
// to be set together with the hit.
TRANSIL_DEFINE_STRUCT(ScreenRaycastData, "Packages", "ScreenRaycastData", "Packages")
{
    TRANSIL_METHOD(get_GameObject);
}

VexilEngine::GameObject* ScreenRaycastData::get_GameObject()
{
    if (Is2D) {
        Collider2D* collider = Hit2D.get_collider();
        return Object::op_Implicit(collider) ? collider->get_gameObject() : nullptr;
    }
    Collider* collider = Hit3D.get_collider();
    return Object::op_Implicit(collider) ? collider->get_gameObject() : nullptr;
}

TRANSIL_DEFINE_CLASS(ScreenRaycaster, "Packages", "ScreenRaycaster", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Raycast);
    TRANSIL_METHOD(RaycastThrough);
}

void ScreenRaycaster::Ctor()
{
    VisualizeRaycasts = true;
    UsePhysics2D = true;
}

void ScreenRaycaster::Start()
{
    if (Cameras == nullptr || Cameras->Length() == 0) {
        Cameras = Transil::Array<Camera*>::New(1);
        (*Cameras)[0] = Camera::get_main();
    }
    if (IgnoreMasks == nullptr || IgnoreMasks->Length() == 0)
        IgnoreMasks = Transil::Array<int32_t>::New(1);
}

bool ScreenRaycaster::Raycast(Vector2 screenPos, ScreenRaycastData& hitData)
{
    // Raycast can be called before Start has run, and the loop below reads both arrays, so they
    // are filled here first.
    if (Cameras == nullptr || IgnoreMasks == nullptr)
        Start();
    // The first camera with a hit wins, whatever the distance, so the order of Cameras is their
    // priority.
    for (int32_t i = 0; i < Cameras->Length(); ++i) {
        Camera* cam = (*Cameras)[i];
        if (!Object::op_Implicit(cam) || !cam->get_enabled() || !cam->get_gameObject()->get_activeInHierarchy())
            continue;
        // A camera past the mask list ignores no layer.
        const int32_t mask = i < IgnoreMasks->Length() ? (*IgnoreMasks)[i] : 0;
        if (RaycastThrough(cam, hitData, mask, screenPos))
            return true;
    }
    // After a miss in each camera the caller gets an empty record, not a leftover of an earlier
    // hit.
    hitData = ScreenRaycastData{};
    return false;
}

bool ScreenRaycaster::RaycastThrough(Camera* cam, ScreenRaycastData& hitData, int32_t ignoreMask, Vector2 screenPos)
{
    const Ray ray = cam->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0});
    hitData = ScreenRaycastData{};
    const float infinity = std::numeric_limits<float>::infinity();
    // An orthographic camera's rays are parallel, so the x and y of the ray's origin are already
    // the touched point, and a 2D cast of zero direction tests just that point. The mask lists
    // ignored layers, hence the inversion: 4 leaves out layer 2 only.
    if (UsePhysics2D && cam->get_orthographic()) {
        hitData.Hit2D =
            Physics2D::Raycast(Vector2{ray.m_Origin.x, ray.m_Origin.y}, Vector2{0, 0}, infinity, ~ignoreMask);
        if (Object::op_Implicit(hitData.Hit2D.get_collider())) {
            hitData.Is2D = true;
            return true;
        }
    }
    // A miss in 2D falls through to 3D, so for one camera a 2D hit comes before any 3D hit.
    hitData.Is2D = false;
    // RayThickness is a diameter: 0.2 casts a sphere of radius 0.1. Zero or less casts a thin ray.
    if (RayThickness > 0)
        return Physics::SphereCast(ray, 0.5f * RayThickness, hitData.Hit3D, infinity, ~ignoreMask);
    return Physics::Raycast(ray, hitData.Hit3D, infinity, ~ignoreMask);
}

}  // namespace Packages
