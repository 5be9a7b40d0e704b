/*
 * Supplies the non-template half of event dispatch: the list pools, the walk up the transform
 * chain, the mismatch report and one small function per event kind. A sender takes a kind's
 * function from its getter and passes it to the templates in the header, which find the handlers
 * and call the function on each. Pointer and axis kinds have their data checked on the way; the
 * others receive it unchanged.
 */
#include "Packages/UI/EventSystems/ExecuteEvents.h"

VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::EventSystems::HandlerList, "ObjectPool`1[List`1[IEventSystemHandler]]")
VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::EventSystems::TransformList, "ObjectPool`1[List`1[Transform]]")

namespace VexilEngine::EventSystems {

// Both pools stay null until StaticInit runs. The pool accessors in the header call it on demand,
// so use them instead of reading these directly.
UI::ObjectPool<HandlerList>* ExecuteEvents::s_HandlerListPool = nullptr;
UI::ObjectPool<TransformList>* ExecuteEvents::s_TransformListPool = nullptr;

TRANSIL_DEFINE_CLASS(ExecuteEvents, "VexilEngine.EventSystems", "ExecuteEvents", "Packages", Transil::Object)
{
    b.StaticConstructor(&ExecuteEvents::StaticInit);
    TRANSIL_METHOD(GetEventChain);
}

// Can be reached both as the class's static constructor and from the pool accessors. The null
// checks keep a second run from replacing a pool that is already in use.
void ExecuteEvents::StaticInit()
{
    if (s_HandlerListPool == nullptr)
        s_HandlerListPool = UI::ObjectPool<HandlerList>::New(
            nullptr, Transil::NewDelegateFromLambda<UI::ObjectPool<HandlerList>::ElementAction>(
                         [](HandlerList* list) { list->Clear(); }));
    if (s_TransformListPool == nullptr)
        s_TransformListPool = UI::ObjectPool<TransformList>::New(
            nullptr, Transil::NewDelegateFromLambda<UI::ObjectPool<TransformList>::ElementAction>(
                         [](TransformList* list) { list->Clear(); }));
}

void ExecuteEvents::GetEventChain(GameObject* root, TransformList* eventChain)
{
    // Cleared before the root is checked, so a dead root leaves an empty chain and not the
    // caller's old contents.
    eventChain->Clear();
    if (!IsLive(root))
        return;
    // Nearest first: for a Child under a Button the chain is Child, then Button. The walk ends at
    // the first parent that is not live, normally the null above the top.
    for (Transform* t = root->get_transform(); IsLive(t); t = t->get_parent())
        eventChain->Add(t);
}

// Reports without throwing to the caller, so Execute can go on to its next handler. The received
// object must not be null, since its class is read.
void ExecuteEvents::LogTypeMismatch(Transil::Class* expected, IEventSystemHandler* received)
{
    const std::string text =
        std::string("Type ") + expected->Name() + " expected " + received->m_Class->Name() + " received.";
    // Throws the cast failure just to obtain its exception object, which then becomes the inner
    // exception of the one that is logged.
    try {
        Transil::ThrowInvalidCast(received->m_Class, expected);
    } catch (const Transil::ScriptException& cast) {
        try {
            Transil::Raise<Transil::Exception>(text.c_str(), static_cast<Transil::Exception*>(cast.Get()));
        } catch (const Transil::ScriptException& e) {
            Debug::LogException(e.Get());
        }
    }
}

namespace {
// The event functions: the data validated (pointer and axis kinds) or passed as it is, then the handler's method.
#define VEXIL_UI_EVENT_FUNCTION(Property, Interface, Method, Data)          \
    void Execute##Interface(Interface* handler, BaseEventData* eventData)   \
    {                                                                       \
        handler->Method(ExecuteEvents::ValidateEventData<Data>(eventData)); \
    }
// These kinds take plain BaseEventData, so there is no narrower type to check.
#define VEXIL_UI_PASSED_EVENT_FUNCTION(Property, Interface, Method) \
    void Execute##Interface(Interface* handler, BaseEventData* eventData) { handler->Method(eventData); }
// Generates ExecuteIPointerEnterHandler and so on. Data of the wrong type, such as AxisEventData
// for a pointer kind, raises the argument exception before the handler's method is entered.
VEXIL_UI_EVENT_FUNCTION(pointerEnterHandler, IPointerEnterHandler, OnPointerEnter, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(pointerExitHandler, IPointerExitHandler, OnPointerExit, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(pointerDownHandler, IPointerDownHandler, OnPointerDown, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(pointerUpHandler, IPointerUpHandler, OnPointerUp, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(pointerClickHandler, IPointerClickHandler, OnPointerClick, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(initializePotentialDrag, IInitializePotentialDragHandler, OnInitializePotentialDrag,
                        PointerEventData)
VEXIL_UI_EVENT_FUNCTION(beginDragHandler, IBeginDragHandler, OnBeginDrag, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(dragHandler, IDragHandler, OnDrag, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(endDragHandler, IEndDragHandler, OnEndDrag, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(dropHandler, IDropHandler, OnDrop, PointerEventData)
VEXIL_UI_EVENT_FUNCTION(scrollHandler, IScrollHandler, OnScroll, PointerEventData)
VEXIL_UI_PASSED_EVENT_FUNCTION(updateSelectedHandler, IUpdateSelectedHandler, OnUpdateSelected)
VEXIL_UI_PASSED_EVENT_FUNCTION(selectHandler, ISelectHandler, OnSelect)
VEXIL_UI_PASSED_EVENT_FUNCTION(deselectHandler, IDeselectHandler, OnDeselect)
VEXIL_UI_EVENT_FUNCTION(moveHandler, IMoveHandler, OnMove, AxisEventData)
VEXIL_UI_PASSED_EVENT_FUNCTION(submitHandler, ISubmitHandler, OnSubmit)
VEXIL_UI_PASSED_EVENT_FUNCTION(cancelHandler, ICancelHandler, OnCancel)
#undef VEXIL_UI_EVENT_FUNCTION
#undef VEXIL_UI_PASSED_EVENT_FUNCTION
}  // namespace

// Builds the function's name from the interface, so get_pointerEnterHandler returns the address of
// ExecuteIPointerEnterHandler. The generated functions are local to this source file, and these
// getters are how other code reaches them.
#define VEXIL_UI_EVENT_PROPERTY(Property, Interface) \
    ExecuteEvents::EventFunction<Interface> ExecuteEvents::get_##Property() { return &Execute##Interface; }
// A new kind needs a row here, a row in the function list above and a getter declared in the
// header, with the same interface in all three.
VEXIL_UI_EVENT_PROPERTY(pointerEnterHandler, IPointerEnterHandler)
VEXIL_UI_EVENT_PROPERTY(pointerExitHandler, IPointerExitHandler)
VEXIL_UI_EVENT_PROPERTY(pointerDownHandler, IPointerDownHandler)
VEXIL_UI_EVENT_PROPERTY(pointerUpHandler, IPointerUpHandler)
VEXIL_UI_EVENT_PROPERTY(pointerClickHandler, IPointerClickHandler)
VEXIL_UI_EVENT_PROPERTY(initializePotentialDrag, IInitializePotentialDragHandler)
VEXIL_UI_EVENT_PROPERTY(beginDragHandler, IBeginDragHandler)
VEXIL_UI_EVENT_PROPERTY(dragHandler, IDragHandler)
VEXIL_UI_EVENT_PROPERTY(endDragHandler, IEndDragHandler)
VEXIL_UI_EVENT_PROPERTY(dropHandler, IDropHandler)
VEXIL_UI_EVENT_PROPERTY(scrollHandler, IScrollHandler)
VEXIL_UI_EVENT_PROPERTY(updateSelectedHandler, IUpdateSelectedHandler)
VEXIL_UI_EVENT_PROPERTY(selectHandler, ISelectHandler)
VEXIL_UI_EVENT_PROPERTY(deselectHandler, IDeselectHandler)
VEXIL_UI_EVENT_PROPERTY(moveHandler, IMoveHandler)
VEXIL_UI_EVENT_PROPERTY(submitHandler, ISubmitHandler)
VEXIL_UI_EVENT_PROPERTY(cancelHandler, ICancelHandler)
#undef VEXIL_UI_EVENT_PROPERTY

}  // namespace VexilEngine::EventSystems
