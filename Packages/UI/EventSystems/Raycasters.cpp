/*
 * Turns a pointer's screen position into a list of hit objects, with the event camera deciding
 * both the ray and the layers that count. Enabling a raycaster puts it in RaycasterManager's
 * registry and disabling it takes it out. Both physics versions get their camera through the
 * virtual getter, cast over the distance between its clip planes, copy the first hit's point and
 * normal into the event data and append one result per hit. They only append, so entries already
 * in the list stay in place.
 */
#include "Packages/UI/EventSystems/Raycasters.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/Array.h"

#include <algorithm>

namespace VexilEngine::EventSystems {

TRANSIL_DEFINE_RECORD(BaseRaycaster, "VexilEngine.EventSystems", "BaseRaycaster", "Packages",
                      &Transil::ParentClassOf<UIBehaviour>, Reference, Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD_AS(RaycastImpl, "Raycast").Virtual();
    TRANSIL_METHOD_AS(get_eventCameraImpl, "get_eventCamera").Virtual();
    TRANSIL_METHOD_AS(get_priorityImpl, "get_priority").Virtual();
    TRANSIL_METHOD_AS(get_sortOrderPriorityImpl, "get_sortOrderPriority").Virtual();
    TRANSIL_METHOD_AS(get_renderOrderPriorityImpl, "get_renderOrderPriority").Virtual();
    // No Virtual() here: UIBehaviour already records these two names as slots, and recording them
    // again overrides those. The five entries above open new slots.
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
}

void BaseRaycaster::OnEnableImpl() { RaycasterManager::AddRaycaster(this); }

void BaseRaycaster::OnDisableImpl() { RaycasterManager::RemoveRaycasters(this); }

TRANSIL_DEFINE_CLASS(PhysicsRaycaster, "VexilEngine.EventSystems", "PhysicsRaycaster", "Packages", BaseRaycaster)
{
    // Adding the raycaster to an object brings a Camera along, so get_eventCameraImpl normally
    // finds one on its own object.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(get_depthImpl, "get_depth").Virtual();
    TRANSIL_METHOD(get_finalEventMask);
    TRANSIL_METHOD(get_eventMask);
    TRANSIL_METHOD(set_eventMask);
    TRANSIL_METHOD_AS(get_eventCameraImpl, "get_eventCamera");
    TRANSIL_METHOD_AS(RaycastImpl, "Raycast");
}

Camera* PhysicsRaycaster::get_eventCameraImpl()
{
    // IsLive also fails for a destroyed camera, so a stale cached pointer leads to a new lookup
    // instead of being used.
    if (!IsLive(m_EventCamera))
        m_EventCamera = GetComponent<Camera>();
    // The main camera is a fallback that is not cached; a Camera added to this object later is
    // picked up on the next call.
    return IsLive(m_EventCamera) ? m_EventCamera : Camera::get_main();
}

int32_t PhysicsRaycaster::get_depthImpl()
{
    Camera* camera = get_eventCamera();
    // The conversion drops the fraction, so a depth of 1.9 gives 1. Without a camera the result is
    // 16777215.
    return IsLive(camera) ? int32_t(camera->get_depth()) : 0xFFFFFF;
}

int32_t PhysicsRaycaster::get_finalEventMask()
{
    Camera* camera = get_eventCamera();
    // The default event mask of -1 has every bit set and leaves the culling mask unchanged. A
    // culling mask of 0b0111 with an event mask of 0b0101 gives 0b0101.
    return IsLive(camera) ? (camera->get_cullingMask() & m_EventMask.m_Mask) : kNoEventMaskSet;
}

void PhysicsRaycaster::RaycastImpl(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Camera* camera = get_eventCamera();
    if (!IsLive(camera))
        return;
    Ray ray = camera->ScreenPointToRay(Vector3{eventData->position.x, eventData->position.y, 0.0f});
    // The ray starts on the near plane, so its length is the gap between the planes: near 0.3 and
    // far 1000 give 999.7.
    const float distance = camera->get_farClipPlane() - camera->get_nearClipPlane();
    Transil::Array<RaycastHit>* hits = Physics::RaycastAll(ray, distance, get_finalEventMask());
    const int32_t count = hits != nullptr ? hits->Length() : 0;
    // Sorts the returned array in place. Both the world point taken from element 0 and the order
    // of the appended results depend on it; hits at equal distance keep their relative order.
    if (count > 1)
        std::stable_sort(hits->Data(), hits->Data() + count,
                         [](const RaycastHit& a, const RaycastHit& b) { return a.m_Distance < b.m_Distance; });
    if (count > 0) {
        eventData->worldPosition = hits->Data()[0].m_Point;
        eventData->worldNormal = hits->Data()[0].m_Normal;
    }
    for (int32_t i = 0; i < count; ++i) {
        RaycastHit& hit = hits->Data()[i];
        RaycastResult result{};
        result.m_GameObject = hit.m_Collider != nullptr ? hit.m_Collider->get_gameObject() : nullptr;
        result.module = this;
        result.distance = hit.m_Distance;
        // The count before the Add is the result's position in the whole list: with two entries
        // already present, the first hit here gets index 2.
        result.index = float(resultAppendList->Count());
        resultAppendList->Add(result);
    }
}

// Camera, depth and masks are inherited from PhysicsRaycaster; only the cast and the filling of
// the results differ.
TRANSIL_DEFINE_CLASS(Physics2DRaycaster, "VexilEngine.EventSystems", "Physics2DRaycaster", "Packages", PhysicsRaycaster)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(RaycastImpl, "Raycast");
}

void Physics2DRaycaster::RaycastImpl(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Camera* camera = get_eventCamera();
    if (!IsLive(camera))
        return;
    Ray ray = camera->ScreenPointToRay(Vector3{eventData->position.x, eventData->position.y, 0.0f});
    const float distance = camera->get_farClipPlane() - camera->get_nearClipPlane();
    const Vector3 origin = ray.get_origin();
    const Vector3 direction = ray.get_direction();
    // Only x and y of the ray survive. An unrotated orthographic camera looks along z, so its
    // direction becomes (0, 0) and the cast tests the point under the pointer.
    Transil::Array<RaycastHit2D>* hits = Physics2D::RaycastAll(
        Vector2{origin.x, origin.y}, Vector2{direction.x, direction.y}, distance, get_finalEventMask());
    const int32_t count = hits != nullptr ? hits->Length() : 0;
    if (count > 0) {
        const RaycastHit2D& first = hits->Data()[0];
        eventData->worldPosition = Vector3{first.m_Point.x, first.m_Point.y, 0.0f};
        eventData->worldNormal = Vector3{first.m_Normal.x, first.m_Normal.y, 0.0f};
    }
    const Vector3 cameraPosition = camera->get_transform()->get_position();
    for (int32_t i = 0; i < count; ++i) {
        RaycastHit2D& hit = hits->Data()[i];
        GameObject* hitObject = hit.m_Collider != nullptr ? hit.m_Collider->get_gameObject() : nullptr;
        // The engine's sprites draw through renderers; the hit object's renderer gives the sorting keys.
        Renderer* renderer = hitObject != nullptr ? hitObject->GetComponent<Renderer>() : nullptr;
        Transform* hitTransform = hit.get_transform();
        RaycastResult result{};
        result.m_GameObject = hitObject;
        result.module = this;
        // Measured to the object's transform, not to the hit point: a camera at z = -10 and an
        // object at the origin give 10.
        result.distance = IsLive(hitTransform) ? Vector3::Distance(cameraPosition, hitTransform->get_position()) : 0.0f;
        result.index = float(resultAppendList->Count());
        // An object without a live renderer carries 0 for both sorting keys.
        result.sortingLayer = IsLive(renderer) ? renderer->get_sortingLayerID() : 0;
        result.sortingOrder = IsLive(renderer) ? renderer->get_sortingOrder() : 0;
        resultAppendList->Add(result);
    }
}

}  // namespace VexilEngine::EventSystems
