/*
 * Holds the slider's state and the small accessors that derive the rest from it. Direction is the
 * one stored orientation, and get_axis and get_reverseValue split it into the two facts that
 * drawing, dragging and stepping use. The serialized fields carry the settings, while the
 * unserialized ones are lookups and pointer state filled in at run time. OnDrag and
 * OnInitializePotentialDrag dispatch through CallVirtual to their Impl bodies.
 */
#pragma once
// Slider: a selectable number between a minimum and a maximum, shown by a fill (stretched from one end of its
// parent, or an image filled by amount) and a handle placed at the value inside its parent. Pressing the track
// jumps to the pointer, dragging follows it, move events step the value.
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Core/CanvasUpdateRegistry.h"

#include "Runtime/ScriptingAPI/Events.h"

namespace VexilEngine::UI {

// Carries the new value as its float argument; Set passes the clamped and, where asked for,
// rounded number.
struct SliderEvent : Events::VexilEvent<float> {
    TRANSIL_CLASS(SliderEvent);
};

struct Slider : Selectable {
    TRANSIL_CLASS(Slider);
    // Each name runs from the minimum's end to the maximum's end, so RightToLeft puts the minimum
    // at the right.
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    TRANSIL_DECLARE_FIELD(RectTransform*, m_FillRect, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(RectTransform*, m_HandleRect, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Direction, m_Direction, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_MinValue, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_MaxValue, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_WholeNumbers, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // Set writes it clamped and rounded, but loading can put other numbers here, so OnEnableImpl
    // passes it through Set again.
    TRANSIL_DECLARE_FIELD(float, m_Value, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(SliderEvent*, m_OnValueChanged, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // Looked up on the fill's own object by UpdateCachedReferences. UpdateVisuals reads its type
    // on each update, so switching the image to Filled takes effect at the next redraw.
    TRANSIL_DECLARE_FIELD(Image*, m_FillImage, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transform*, m_FillTransform, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The fill's parent, also used to measure drags when there is no live handle container.
    TRANSIL_DECLARE_FIELD(RectTransform*, m_FillContainerRect,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transform*, m_HandleTransform, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(RectTransform*, m_HandleContainerRect,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Where the handle was caught, in the handle's local space and so measured from its pivot.
    // Zero after a press on the track, which puts the value right under the pointer.
    TRANSIL_DECLARE_FIELD(Vector2, m_Offset, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Records that the slider drives the anchors of the fill and the handle. UpdateVisuals renews
    // the claims and OnDisableImpl drops them.
    TRANSIL_DECLARE_FIELD(DrivenRectTransformTracker, m_Tracker,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    RectTransform* get_fillRect() { return m_FillRect; }
    void set_fillRect(RectTransform* value);
    RectTransform* get_handleRect() { return m_HandleRect; }
    void set_handleRect(RectTransform* value);
    Direction get_direction() { return m_Direction; }
    void set_direction(Direction value);
    float get_minValue() { return m_MinValue; }
    void set_minValue(float value);
    float get_maxValue() { return m_MaxValue; }
    void set_maxValue(float value);
    bool get_wholeNumbers() { return m_WholeNumbers; }
    void set_wholeNumbers(bool value);
    // With whole numbers the nearest integer, halves away from zero.
    float get_value();
    // Notifies on a change; call Set with false as its second argument to change the value
    // silently.
    void set_value(float input) { Set(input); }
    // 0 when the bounds are about equal.
    float get_normalizedValue();
    void set_normalizedValue(float value);
    SliderEvent* get_onValueChanged() { return m_OnValueChanged; }
    // Listeners stay with the old event object and are not carried over. Set invokes whatever is
    // held here, so pass a constructed event.
    void set_onValueChanged(SliderEvent* value) { m_OnValueChanged = value; }
    // A tenth of the range, so bounds 0 to 2 step by 0.2. Whole numbers step by 1, since a smaller
    // step could round back to the same value and never move.
    float get_stepSize() { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    Axis get_axis()
    {
        return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                              : Axis::Vertical;
    }
    // True where the value grows against the coordinate, as x grows to the right and y upwards.
    // Positions are then mirrored as 1 - n.
    bool get_reverseValue() { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    void Set(float input) { Set(input, true); }
    void Set(float input, bool sendCallback);
    void SetDirection(Direction direction, bool includeRectLayouts);

    void OnEnableImpl();
    void OnDisableImpl();
    // Reapplies the anchors from the current value; the value itself does not change and no event
    // is raised.
    void OnRectTransformDimensionsChangeImpl() { UpdateVisuals(); }
    void OnPointerDownImpl(EventSystems::PointerEventData* eventData);
    void OnMoveImpl(EventSystems::AxisEventData* eventData);
    Selectable* FindSelectableOnLeftImpl() { return FindOffAxis(EventSystems::MoveDirection::Left); }
    Selectable* FindSelectableOnRightImpl() { return FindOffAxis(EventSystems::MoveDirection::Right); }
    Selectable* FindSelectableOnUpImpl() { return FindOffAxis(EventSystems::MoveDirection::Up); }
    Selectable* FindSelectableOnDownImpl() { return FindOffAxis(EventSystems::MoveDirection::Down); }
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Slider::OnInitializePotentialDragImpl>(this, eventData);
    }
    void OnDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Slider::OnDragImpl>(this, eventData);
    }
    // Turns the threshold off for this pointer's event data, before any drag, and leaves the value
    // alone.
    void OnInitializePotentialDragImpl(EventSystems::PointerEventData* eventData)
    {
        eventData->useDragThreshold = false;
    }
    void OnDragImpl(EventSystems::PointerEventData* eventData);
    // Empty because the setters and Set write the anchors at once through UpdateVisuals, leaving
    // no work for a canvas rebuild.
    void RebuildImpl(CanvasUpdate) {}

private:
    // Shared by the four direction searches. The axis is read on each call, so a changed direction
    // counts from the next search.
    Selectable* FindOffAxis(EventSystems::MoveDirection dir)
    {
        return FindSelectableOffAxis(dir, get_axis() == Axis::Horizontal);
    }
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(EventSystems::PointerEventData* eventData, Camera* camera);
    // Gate for both presses and drags: the slider must be active and interactable, and the button
    // the left one.
    bool MayDrag(EventSystems::PointerEventData* eventData);
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::Slider::Direction);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Slider::Axis);
