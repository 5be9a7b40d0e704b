/*
 * Declares the scrollbar's state and its two ways in: properties that code sets, and event
 * handlers the UI system calls. The value setter funnels into the two-argument Set, with the
 * callback switched on. Direction is split into an axis and a reverse flag, and the move and
 * navigation code works from those two instead of the four directions. The neighbour finders
 * answer null where a move should change the value, which ties this class to the stepping logic in
 * Selectable.
 */
#pragma once
// Scrollbar: a selectable handle sliding inside its parent rectangle. The value (0 to 1) places the handle, the size
// (0 to 1) is its share of the parent's length. Dragging moves the handle, holding a press on the track moves it
// towards the pointer by one handle size per frame, move events step the value. Scroll views drive and follow it.
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Core/CanvasUpdateRegistry.h"

#include "Runtime/ScriptingAPI/Events.h"

#include "Platform/Transil/Coroutine.h"

namespace VexilEngine::UI {

// Gives the float event a concrete class of its own, which the serialized m_OnValueChanged field
// refers to.
struct ScrollEvent : Events::VexilEvent<float> {
    TRANSIL_CLASS(ScrollEvent);
};

struct Scrollbar : Selectable {
    TRANSIL_CLASS(Scrollbar);
    // The direction is serialized as its number, so renumbering these would turn bars already
    // saved.
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    TRANSIL_DECLARE_FIELD(RectTransform*, m_HandleRect, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Direction, m_Direction, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // Holds the value as set, before any rounding to steps. With 5 steps, storing 0.3 makes
    // get_value return 0.25, while this field is what further calculations start from.
    TRANSIL_DECLARE_FIELD(float, m_Value, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_Size, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, m_NumberOfSteps, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ScrollEvent*, m_OnValueChanged, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(RectTransform*, m_ContainerRect,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_Offset, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(DrivenRectTransformTracker, m_Tracker,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Coroutine*, m_PointerDownRepeat,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isPointerDownAndNotDragging,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    RectTransform* get_handleRect() { return m_HandleRect; }
    void set_handleRect(RectTransform* value);
    Direction get_direction() { return m_Direction; }
    void set_direction(Direction value);
    // With more than one step, the nearest step (halves away from zero).
    float get_value();
    void set_value(float input) { Set(input); }
    float get_size() { return m_Size; }
    void set_size(float value);
    int32_t get_numberOfSteps() { return m_NumberOfSteps; }
    void set_numberOfSteps(int32_t value);
    ScrollEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(ScrollEvent* value) { m_OnValueChanged = value; }
    // The steps include both ends, so 5 steps leave 4 gaps of 0.25. Zero or one step means a
    // continuous bar, which moves by 0.1; the test for more than one also keeps the division away
    // from zero.
    float get_stepSize() { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    Axis get_axis()
    {
        return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                              : Axis::Vertical;
    }
    // Anchors grow rightwards and upwards, so the two directions that run against them are the
    // reversed ones. BottomToTop therefore counts as unreversed.
    bool get_reverseValue() { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    void Set(float input) { Set(input, true); }
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);

    void OnEnableImpl();
    void OnDisableImpl();
    void OnRectTransformDimensionsChangeImpl() { UpdateVisuals(); }
    void OnPointerDownImpl(EventSystems::PointerEventData* eventData);
    void OnPointerUpImpl(EventSystems::PointerEventData* eventData);
    void OnMoveImpl(EventSystems::AxisEventData* eventData);
    // These four replace the base finders, so the move code in Selectable gets its neighbours
    // through FindOffAxis. In automatic mode a horizontal bar answers null for left and right, and
    // that null is what lets a move step the value.
    Selectable* FindSelectableOnLeftImpl() { return FindOffAxis(EventSystems::MoveDirection::Left); }
    Selectable* FindSelectableOnRightImpl() { return FindOffAxis(EventSystems::MoveDirection::Right); }
    Selectable* FindSelectableOnUpImpl() { return FindOffAxis(EventSystems::MoveDirection::Up); }
    Selectable* FindSelectableOnDownImpl() { return FindOffAxis(EventSystems::MoveDirection::Down); }
    // The public handler dispatches virtually to the Impl body, so a derived class's override is
    // reached from a call through a Scrollbar pointer.
    void OnBeginDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Scrollbar::OnBeginDragImpl>(this, eventData);
    }
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Scrollbar::OnInitializePotentialDragImpl>(this, eventData);
    }
    void OnDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Scrollbar::OnDragImpl>(this, eventData);
    }
    void OnBeginDragImpl(EventSystems::PointerEventData* eventData);
    void OnInitializePotentialDragImpl(EventSystems::PointerEventData* eventData)
    {
        // Without a threshold the drag begins with the first movement, so the handle does not lag
        // behind the pointer and then jump.
        eventData->useDragThreshold = false;
    }
    void OnDragImpl(EventSystems::PointerEventData* eventData);
    // Nothing is deferred to a canvas rebuild: a change of dimensions, for one, calls
    // UpdateVisuals at once.
    void RebuildImpl(CanvasUpdate) {}
    // The track repeat: while the press holds and no drag began, one handle size towards the pointer per frame.
    Transil::Enumerator ClickRepeat(EventSystems::PointerEventData* eventData);

private:
    Selectable* FindOffAxis(EventSystems::MoveDirection dir)
    {
        return FindSelectableOffAxis(dir, get_axis() == Axis::Horizontal);
    }
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData);
    bool MayDrag(EventSystems::PointerEventData* eventData);
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::Scrollbar::Direction);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Scrollbar::Axis);
