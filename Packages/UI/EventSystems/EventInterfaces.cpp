/*
 * Records each handler interface with the runtime, so that a call made by interface and method
 * name can be resolved. Every interface except the marker extends IEventSystemHandler and declares
 * exactly one public method, which takes one event data pointer and returns nothing.
 */
#include "Packages/UI/EventSystems/EventInterfaces.h"

namespace VexilEngine::EventSystems {

// The body is empty on purpose: the marker has no method and serves as the common base of the
// others.
TRANSIL_DEFINE_INTERFACE(IEventSystemHandler, "VexilEngine.EventSystems", "IEventSystemHandler", "Packages") {}

// Both the interface name and the method name are turned into strings from the macro arguments.
// IDragHandler with OnDrag, for example, records an interface "IDragHandler" with a method
// "OnDrag" taking a PointerEventData pointer.
#define VEXIL_UI_DEFINE_HANDLER_INTERFACE(Iface, Method, Data)                                               \
    TRANSIL_DEFINE_INTERFACE(Iface, "VexilEngine.EventSystems", #Iface, "Packages")                          \
    {                                                                                                        \
        b.Interface<IEventSystemHandler>();                                                                  \
        b.Declaration(#Method, {Transil::TypeOf<Data*>()}, Transil::TypeOf<void>(), Transil::kMethodPublic); \
    }

// Each line must match its counterpart in the header in interface, method and data type: the
// header's call looks the method up by the name declared here.
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IPointerEnterHandler, OnPointerEnter, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IPointerExitHandler, OnPointerExit, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IPointerDownHandler, OnPointerDown, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IPointerUpHandler, OnPointerUp, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IPointerClickHandler, OnPointerClick, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IBeginDragHandler, OnBeginDrag, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IDragHandler, OnDrag, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IEndDragHandler, OnEndDrag, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IDropHandler, OnDrop, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IScrollHandler, OnScroll, PointerEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(ISelectHandler, OnSelect, BaseEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IDeselectHandler, OnDeselect, BaseEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(IMoveHandler, OnMove, AxisEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(ISubmitHandler, OnSubmit, BaseEventData)
VEXIL_UI_DEFINE_HANDLER_INTERFACE(ICancelHandler, OnCancel, BaseEventData)

#undef VEXIL_UI_DEFINE_HANDLER_INTERFACE

}  // namespace VexilEngine::EventSystems
