#pragma once
// The UI event scene's recorder (Content/SceneTests/UIEvents): implements every handler interface of the event
// system and logs each event it receives, one line each ("UIEventLog: <frame> <kind> <object> ..."): a pointer
// event's pointer id, click count and position, a move's direction and vector. The event trigger's two click
// entries call FirstClick and SecondClick.
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

namespace SceneTests {

struct UIEventLog : VexilEngine::EventSystems::UIBehaviour {
    TRANSIL_CLASS(UIEventLog);
    using PointerData = VexilEngine::EventSystems::PointerEventData;
    using BaseData = VexilEngine::EventSystems::BaseEventData;

    void OnPointerEnter(PointerData* data) { Pointer("Enter", data); }
    void OnPointerExit(PointerData* data) { Pointer("Exit", data); }
    void OnPointerDown(PointerData* data) { Pointer("Down", data); }
    void OnPointerUp(PointerData* data) { Pointer("Up", data); }
    void OnPointerClick(PointerData* data) { Pointer("Click", data); }
    void OnInitializePotentialDrag(PointerData* data) { Pointer("InitializePotentialDrag", data); }
    void OnBeginDrag(PointerData* data) { Pointer("BeginDrag", data); }
    void OnDrag(PointerData* data) { Pointer("Drag", data); }
    void OnEndDrag(PointerData* data) { Pointer("EndDrag", data); }
    void OnDrop(PointerData* data) { Pointer("Drop", data); }
    void OnScroll(PointerData* data) { Pointer("Scroll", data); }
    void OnUpdateSelected(BaseData*) {}
    void OnSelect(BaseData* data) { Base("Select", data); }
    void OnDeselect(BaseData* data) { Base("Deselect", data); }
    void OnMove(VexilEngine::EventSystems::AxisEventData* data);
    void OnSubmit(BaseData* data) { Base("Submit", data); }
    void OnCancel(BaseData* data) { Base("Cancel", data); }
    void FirstClick(BaseData* data) { Base("TriggerFirstClick", data); }
    void SecondClick(BaseData* data) { Base("TriggerSecondClick", data); }

    void Pointer(const char* kind, PointerData* data);
    void Base(const char* kind, BaseData* data);
};

}  // namespace SceneTests
