/*
 * Gives each event kind a C++ type whose single method forwards to the runtime's interface
 * dispatch. Calling OnSelect on an ISelectHandler pointer, for instance, passes the object, the
 * interface's class and the name "OnSelect" to CallInterface, which finds the target.
 */
#pragma once
// The handler interfaces: a component receives an event kind when its class implements the kind's interface and
// records the interface's method. A call through an interface goes to the implementing class's own method.
#include "Packages/UI/EventSystems/EventData.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace VexilEngine::EventSystems {

// The marker every handler interface extends.
struct IEventSystemHandler : Transil::Object {
    TRANSIL_CLASS(IEventSystemHandler);
};

// The generated method is not virtual; the dispatch happens inside CallInterface, by interface
// class and method name. Renaming a method therefore means renaming it in the registration list
// and in the implementing classes as well. The closing brace has no semicolon because each use
// supplies it.
#define VEXIL_UI_HANDLER_INTERFACE(Iface, Method, Data)                                                                \
    struct Iface : IEventSystemHandler {                                                                               \
        TRANSIL_CLASS(Iface);                                                                                          \
        void Method(Data* eventData) { Transil::CallInterface<void, Data*>(this, StaticClass(), #Method, eventData); } \
    }

// Pointer, drag, drop and scroll events share PointerEventData, so their handlers can read
// position, button and raycasts.
VEXIL_UI_HANDLER_INTERFACE(IPointerEnterHandler, OnPointerEnter, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IPointerExitHandler, OnPointerExit, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IPointerDownHandler, OnPointerDown, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IPointerUpHandler, OnPointerUp, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IPointerClickHandler, OnPointerClick, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IBeginDragHandler, OnBeginDrag, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IDragHandler, OnDrag, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IEndDragHandler, OnEndDrag, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IDropHandler, OnDrop, PointerEventData);
VEXIL_UI_HANDLER_INTERFACE(IScrollHandler, OnScroll, PointerEventData);
// The selection, submit and cancel kinds take only the base type. This lets SetSelectedGameObject
// pass on either a pointer event or the event system's cached plain one.
VEXIL_UI_HANDLER_INTERFACE(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData);
VEXIL_UI_HANDLER_INTERFACE(ISelectHandler, OnSelect, BaseEventData);
VEXIL_UI_HANDLER_INTERFACE(IDeselectHandler, OnDeselect, BaseEventData);
// Takes the axis type, since a move needs a direction that the base data lacks.
VEXIL_UI_HANDLER_INTERFACE(IMoveHandler, OnMove, AxisEventData);
VEXIL_UI_HANDLER_INTERFACE(ISubmitHandler, OnSubmit, BaseEventData);
VEXIL_UI_HANDLER_INTERFACE(ICancelHandler, OnCancel, BaseEventData);

#undef VEXIL_UI_HANDLER_INTERFACE

}  // namespace VexilEngine::EventSystems
