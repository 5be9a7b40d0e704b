#pragma once
// Raycasters: each finds what lies under a pointer in one source of hits and appends them to the event system's
// list. BaseRaycaster registers itself while enabled; PhysicsRaycaster casts the camera's ray through the pointer into
// the 3D physics scene, Physics2DRaycaster into the 2D world, sorting by the hit object's renderer's sorting layer and
// order.
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine::EventSystems {

struct BaseRaycaster : UIBehaviour {
    TRANSIL_CLASS(BaseRaycaster);
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
    {
        Transil::CallVirtual<&BaseRaycaster::RaycastImpl>(this, eventData, resultAppendList);
    }
    Camera* get_eventCamera() { return Transil::CallVirtual<&BaseRaycaster::get_eventCameraImpl>(this); }
    int32_t get_priority() { return Transil::CallVirtual<&BaseRaycaster::get_priorityImpl>(this); }
    int32_t get_sortOrderPriority() { return Transil::CallVirtual<&BaseRaycaster::get_sortOrderPriorityImpl>(this); }
    int32_t get_renderOrderPriority()
    {
        return Transil::CallVirtual<&BaseRaycaster::get_renderOrderPriorityImpl>(this);
    }

    void RaycastImpl(PointerEventData*, RaycastResultList*) {}
    Camera* get_eventCameraImpl() { return nullptr; }
    int32_t get_priorityImpl() { return 0; }
    int32_t get_sortOrderPriorityImpl() { return INT32_MIN; }
    int32_t get_renderOrderPriorityImpl() { return INT32_MIN; }
    void OnEnableImpl();
    void OnDisableImpl();
};

struct PhysicsRaycaster : BaseRaycaster {
    TRANSIL_CLASS(PhysicsRaycaster);
    static constexpr int32_t kNoEventMaskSet = -1;
    TRANSIL_DECLARE_FIELD(Camera*, m_EventCamera, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(LayerMask, m_EventMask, .Attribute<VexilEngine::SerializeField>());

    void Ctor() { m_EventMask.m_Mask = kNoEventMaskSet; }
    int32_t get_depth() { return Transil::CallVirtual<&PhysicsRaycaster::get_depthImpl>(this); }
    int32_t get_depthImpl();
    int32_t get_finalEventMask();
    LayerMask get_eventMask() { return m_EventMask; }
    void set_eventMask(LayerMask value) { m_EventMask = value; }
    Camera* get_eventCameraImpl();
    void RaycastImpl(PointerEventData* eventData, RaycastResultList* resultAppendList);
};

struct Physics2DRaycaster : PhysicsRaycaster {
    TRANSIL_CLASS(Physics2DRaycaster);
    void Ctor() { m_EventMask.m_Mask = kNoEventMaskSet; }
    void RaycastImpl(PointerEventData* eventData, RaycastResultList* resultAppendList);
};

}  // namespace VexilEngine::EventSystems
