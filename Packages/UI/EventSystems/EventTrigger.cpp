/*
 * Registers the trigger, its entry and its event type with the script class system, and runs the
 * configured callbacks when an event arrives. The handler methods in the header pass their kind to
 * Execute, which scans the entry list for matches. The interface list decides which events reach
 * the trigger at all, while the entries decide only what then happens.
 */
#include "Packages/UI/EventSystems/EventTrigger.h"

// Names and numbers repeat the C++ enum in the header; change both together, or the script side
// will see a different kind from the one Execute compares.
TRANSIL_DEFINE_ENUM(VexilEngine::EventSystems::EventTriggerType, "VexilEngine.EventSystems", "EventTriggerType",
                    "Packages")
{
    b.Value("PointerEnter", 0);
    b.Value("PointerExit", 1);
    b.Value("PointerDown", 2);
    b.Value("PointerUp", 3);
    b.Value("PointerClick", 4);
    b.Value("Drag", 5);
    b.Value("Drop", 6);
    b.Value("Scroll", 7);
    b.Value("UpdateSelected", 8);
    b.Value("Select", 9);
    b.Value("Deselect", 10);
    b.Value("Move", 11);
    b.Value("InitializePotentialDrag", 12);
    b.Value("BeginDrag", 13);
    b.Value("EndDrag", 14);
    b.Value("Submit", 15);
    b.Value("Cancel", 16);
}

namespace VexilEngine::EventSystems {

TRANSIL_DEFINE_RECORD(TriggerEvent, "VexilEngine.EventSystems", "EventTrigger/TriggerEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<BaseEventData*>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&TriggerEvent::Ctor>();
}

TRANSIL_DEFINE_RECORD(EventTriggerEntry, "VexilEngine.EventSystems", "EventTrigger/Entry", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

// A new entry reacts to PointerClick and already has an empty event, so listeners can be added at
// once.
void EventTriggerEntry::Ctor()
{
    eventID = EventTriggerType::PointerClick;
    // Allocation and construction are separate steps here: NewObject is given the class, then Ctor
    // is called explicitly.
    callback = static_cast<TriggerEvent*>(Transil::NewObject(TriggerEvent::StaticClass()));
    callback->Ctor();
}

TRANSIL_DEFINE_CLASS(EventTrigger, "VexilEngine.EventSystems", "EventTrigger", "Packages", TransilBehaviour)
{
    // Implementing all seventeen interfaces makes a live trigger a handler of every kind, so an
    // upward search stops at it even when no entry matches.
    b.Interface<IPointerEnterHandler>();
    b.Interface<IPointerExitHandler>();
    b.Interface<IPointerDownHandler>();
    b.Interface<IPointerUpHandler>();
    b.Interface<IPointerClickHandler>();
    b.Interface<IBeginDragHandler>();
    b.Interface<IInitializePotentialDragHandler>();
    b.Interface<IDragHandler>();
    b.Interface<IEndDragHandler>();
    b.Interface<IDropHandler>();
    b.Interface<IScrollHandler>();
    b.Interface<IUpdateSelectedHandler>();
    b.Interface<ISelectHandler>();
    b.Interface<IDeselectHandler>();
    b.Interface<IMoveHandler>();
    b.Interface<ISubmitHandler>();
    b.Interface<ICancelHandler>();
    // Virtual, so a derived script class can replace the reaction to one kind.
    TRANSIL_METHOD(OnPointerEnter).Virtual();
    TRANSIL_METHOD(OnPointerExit).Virtual();
    TRANSIL_METHOD(OnDrag).Virtual();
    TRANSIL_METHOD(OnDrop).Virtual();
    TRANSIL_METHOD(OnPointerDown).Virtual();
    TRANSIL_METHOD(OnPointerUp).Virtual();
    TRANSIL_METHOD(OnPointerClick).Virtual();
    TRANSIL_METHOD(OnSelect).Virtual();
    TRANSIL_METHOD(OnDeselect).Virtual();
    TRANSIL_METHOD(OnScroll).Virtual();
    TRANSIL_METHOD(OnMove).Virtual();
    TRANSIL_METHOD(OnUpdateSelected).Virtual();
    TRANSIL_METHOD(OnInitializePotentialDrag).Virtual();
    TRANSIL_METHOD(OnBeginDrag).Virtual();
    TRANSIL_METHOD(OnEndDrag).Virtual();
    TRANSIL_METHOD(OnSubmit).Virtual();
    TRANSIL_METHOD(OnCancel).Virtual();
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData)
{
    if (delegates == nullptr)
        return;
    // The count is taken once, so an entry that a callback appends waits for the next event.
    const int32_t count = delegates->Count();
    for (int32_t i = 0; i < count; ++i) {
        EventTriggerEntry* entry = delegates->get_Item(i);
        // Empty slots and entries without a callback are skipped. For PointerClick, a list of
        // click, enter, null, click invokes indexes 0 and 3, in that order.
        if (entry != nullptr && entry->eventID == id && entry->callback != nullptr)
            entry->callback->Invoke(eventData);
    }
}

}  // namespace VexilEngine::EventSystems
