/*
 * Turns seventeen separate event methods into one lookup by kind. Dispatch finds the trigger
 * through its handler interfaces and calls the matching On method; that method adds its
 * EventTriggerType and hands the data to the private Execute, which invokes the entries of that
 * kind. An entry pairs one kind with one event, and several entries may share a kind. The list,
 * the kinds and the callbacks are public fields, so they can be filled from outside at run time as
 * well.
 */
#pragma once
// EventTrigger: receives every kind of UI event and forwards each to the serialized callbacks configured for that
// kind (scene data wires any event to methods of other objects without a handler script).
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/EventInterfaces.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Events.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <cstdint>

namespace VexilEngine::EventSystems {

// The values are written out and must stay in step with the table registered in EventTrigger.cpp.
// A new kind also needs an interface, an On method and its registration there.
enum class EventTriggerType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

}  // namespace VexilEngine::EventSystems

TRANSIL_DECLARE_ENUM(VexilEngine::EventSystems::EventTriggerType);

namespace VexilEngine::EventSystems {

// A serializable event with one BaseEventData argument.
struct TriggerEvent : Events::VexilEvent<BaseEventData*> {
    TRANSIL_CLASS(TriggerEvent);
};

struct EventTriggerEntry : Transil::Object {
    TRANSIL_CLASS(EventTriggerEntry);
    // Compared for equality with the incoming kind, so an entry answers to exactly one.
    TRANSIL_DECLARE_FIELD(EventTriggerType, eventID, .Flags(Transil::kFieldPublic));
    // Created by Ctor; if it is later set to null, the entry is skipped.
    TRANSIL_DECLARE_FIELD(TriggerEvent*, callback, .Flags(Transil::kFieldPublic));
    void Ctor();
};

using EventTriggerEntryList = Transil::List<EventTriggerEntry*>;

struct EventTrigger : TransilBehaviour {
    TRANSIL_CLASS(EventTrigger);
    // May be null, which counts as an empty list. List order is the order in which callbacks run.
    TRANSIL_DECLARE_FIELD(EventTriggerEntryList*, delegates, .Flags(Transil::kFieldPublic));

    // The data goes on as BaseEventData whatever its real type, so a callback that needs pointer
    // or axis fields has to cast it back.
    void OnPointerEnter(PointerEventData* eventData) { Execute(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData* eventData) { Execute(EventTriggerType::PointerExit, eventData); }
    void OnDrag(PointerEventData* eventData) { Execute(EventTriggerType::Drag, eventData); }
    void OnDrop(PointerEventData* eventData) { Execute(EventTriggerType::Drop, eventData); }
    void OnPointerDown(PointerEventData* eventData) { Execute(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData* eventData) { Execute(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData* eventData) { Execute(EventTriggerType::PointerClick, eventData); }
    void OnSelect(BaseEventData* eventData) { Execute(EventTriggerType::Select, eventData); }
    void OnDeselect(BaseEventData* eventData) { Execute(EventTriggerType::Deselect, eventData); }
    void OnScroll(PointerEventData* eventData) { Execute(EventTriggerType::Scroll, eventData); }
    void OnMove(AxisEventData* eventData) { Execute(EventTriggerType::Move, eventData); }
    void OnUpdateSelected(BaseEventData* eventData) { Execute(EventTriggerType::UpdateSelected, eventData); }
    void OnInitializePotentialDrag(PointerEventData* eventData)
    {
        Execute(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData* eventData) { Execute(EventTriggerType::BeginDrag, eventData); }
    void OnEndDrag(PointerEventData* eventData) { Execute(EventTriggerType::EndDrag, eventData); }
    void OnSubmit(BaseEventData* eventData) { Execute(EventTriggerType::Submit, eventData); }
    void OnCancel(BaseEventData* eventData) { Execute(EventTriggerType::Cancel, eventData); }

private:
    // Distinct from ExecuteEvents::Execute, which finds the handlers; this one runs inside a
    // single handler.
    void Execute(EventTriggerType id, BaseEventData* eventData);
};

}  // namespace VexilEngine::EventSystems
