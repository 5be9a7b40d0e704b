#pragma once
// GraphicRaycaster: the raycaster of a canvas. Asked by the event system for a pointer, it returns the canvas's
// graphics under it, front-most first, optionally blocked by 3D or 2D physics objects in front of a camera-space
// or world-space canvas, and skipping graphics seen from behind.
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/EventSystems/Raycasters.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <cstdint>

namespace VexilEngine::UI {

using GraphicList = Transil::List<Graphic*>;

struct GraphicRaycaster : EventSystems::BaseRaycaster {
    enum class BlockingObjects : int32_t { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    static constexpr int32_t kNoEventMaskSet = -1;

    TRANSIL_CLASS(GraphicRaycaster);
    TRANSIL_DECLARE_FIELD(bool, m_IgnoreReversedGraphics,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("ignoreReversedGraphics"));
    TRANSIL_DECLARE_FIELD(BlockingObjects, m_BlockingObjects,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("blockingObjects"));
    TRANSIL_DECLARE_FIELD(LayerMask, m_BlockingMask,
                          .Flags(Transil::kFieldFamily).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Canvas*, m_Canvas, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(GraphicList*, m_RaycastResults,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static GraphicList* s_SortedGraphics;

    void Ctor();
    bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }
    Canvas* get_canvas();

    void RaycastImpl(EventSystems::PointerEventData* eventData, EventSystems::RaycastResultList* resultAppendList);
    Camera* get_eventCameraImpl();
    int32_t get_sortOrderPriorityImpl();
    int32_t get_renderOrderPriorityImpl();

    // The canvas's graphics under the point that accept it, greatest depth first, appended to results.
    static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results);
    static void ResetForTests() { s_SortedGraphics = nullptr; }
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::GraphicRaycaster::BlockingObjects);
