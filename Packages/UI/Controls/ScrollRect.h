/*
 * Declares a scrolling view whose public calls and property accessors share one set of state: the
 * content's anchored position, a velocity and the bounds of content and view. The event entry
 * points hold no logic; each dispatches virtually to the Impl method of the same name. A drag runs
 * as OnInitializePotentialDrag, OnBeginDrag, OnDrag and OnEndDrag, and LateUpdate takes over for
 * gliding and springing back. Code and scrollbars both set a position through
 * SetNormalizedPosition, one axis at a time, with 0 for x and 1 for y.
 */
#pragma once
// ScrollRect: a content rectangle that scrolls inside this object's rectangle (the view). Drags move the content,
// a release lets it glide (inertia), past the edges it stretches and springs back (elastic), stops (clamped) or goes
// anywhere (unrestricted); wheel deltas move it; coupled scrollbars show and set the normalized position. The
// physics run in the late update every frame.
#include "Packages/UI/Controls/Scrollbar.h"
#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/Events.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

namespace VexilEngine::UI {

// Gives the Vector2 form of the event template a class of its own, which the serialized field
// m_OnValueChanged can name as its type.
struct ScrollRectEvent : Events::VexilEvent<Vector2> {
    TRANSIL_CLASS(ScrollRectEvent);
};

struct ScrollRect : EventSystems::UIBehaviour {
    TRANSIL_CLASS(ScrollRect);
    // The numbers are written out because the serialized m_MovementType holds them; renumbering
    // would change the meaning of stored data.
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    TRANSIL_DECLARE_FIELD(RectTransform*, m_Content, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_Horizontal, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_Vertical, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(MovementType, m_MovementType, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_Elasticity, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_Inertia, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // The share of velocity left after one second, not after one frame. At 0.135 a velocity of
    // 1000 falls to 135 in a second, whether that second is 20 frames or 60.
    TRANSIL_DECLARE_FIELD(float, m_DecelerationRate, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_ScrollSensitivity, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Scrollbar*, m_HorizontalScrollbar,
                          .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Scrollbar*, m_VerticalScrollbar, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ScrollRectEvent*, m_OnValueChanged,
                          .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    // From here on the fields are run-time state, marked as not serialized, so they have to be
    // rebuilt after a load and cannot be relied on before that.
    TRANSIL_DECLARE_FIELD(Vector2, m_PointerStartLocalCursor,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_ContentStartPosition,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(RectTransform*, m_ViewRect, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Bounds, m_ContentBounds, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Bounds, m_ViewBounds, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_Velocity, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_Dragging, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, m_PrevPosition, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Bounds, m_PrevContentBounds, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Bounds, m_PrevViewBounds, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_HasRebuiltLayout, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, m_Corners,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    RectTransform* get_content() { return m_Content; }
    // Stores the pointer only. Nothing is measured or moved here, so positions and bounds catch up
    // in a later pass.
    void set_content(RectTransform* value) { m_Content = value; }
    bool get_horizontal() { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool get_vertical() { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    MovementType get_movementType() { return m_MovementType; }
    void set_movementType(MovementType value) { m_MovementType = value; }
    float get_elasticity() { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool get_inertia() { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float get_decelerationRate() { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float get_scrollSensitivity() { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    Scrollbar* get_horizontalScrollbar() { return m_HorizontalScrollbar; }
    // Null is a legal argument for both scrollbar setters and leaves that axis without a bar.
    void set_horizontalScrollbar(Scrollbar* value);
    Scrollbar* get_verticalScrollbar() { return m_VerticalScrollbar; }
    void set_verticalScrollbar(Scrollbar* value);
    ScrollRectEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(ScrollRectEvent* value) { m_OnValueChanged = value; }
    Vector2 get_velocity() { return m_Velocity; }
    // In content units per second. The value is used by the next late update, which sets it to 0
    // without moving the content when inertia is off.
    void set_velocity(Vector2 value) { m_Velocity = value; }
    RectTransform* get_viewRect();
    // On the vertical axis 1 is the top and 0 the bottom. Content 400 high in a view 200 high has
    // 200 units to travel, so content moved up by 100 reads 0.5.
    Vector2 get_normalizedPosition()
    {
        return Vector2{get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()};
    }
    // The axes are applied one after the other, so the vertical call works on the content as the
    // horizontal call left it.
    void set_normalizedPosition(Vector2 value)
    {
        SetNormalizedPosition(value.x, 0);
        SetNormalizedPosition(value.y, 1);
    }
    float get_horizontalNormalizedPosition() { return NormalizedPositionOn(0); }
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float get_verticalNormalizedPosition() { return NormalizedPositionOn(1); }
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    // The scrollbars' listeners.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    bool IsActiveImpl();
    void OnEnableImpl();
    void OnDisableImpl();

    // This wrapper and the ones below go through CallVirtual, so an override in a derived class is
    // honoured. Calling an Impl method directly runs this class's body and skips such an override.
    void Rebuild(CanvasUpdate executing) { Transil::CallVirtual<&ScrollRect::RebuildImpl>(this, executing); }
    void StopMovement() { Transil::CallVirtual<&ScrollRect::StopMovementImpl>(this); }
    void OnScroll(EventSystems::PointerEventData* data) { Transil::CallVirtual<&ScrollRect::OnScrollImpl>(this, data); }
    void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&ScrollRect::OnInitializePotentialDragImpl>(this, eventData);
    }
    void OnBeginDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&ScrollRect::OnBeginDragImpl>(this, eventData);
    }
    void OnEndDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&ScrollRect::OnEndDragImpl>(this, eventData);
    }
    void OnDrag(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&ScrollRect::OnDragImpl>(this, eventData);
    }
    void SetContentAnchoredPosition(Vector2 position)
    {
        Transil::CallVirtual<&ScrollRect::SetContentAnchoredPositionImpl>(this, position);
    }
    void LateUpdate() { Transil::CallVirtual<&ScrollRect::LateUpdateImpl>(this); }

    void RebuildImpl(CanvasUpdate executing);
    // Clears the velocity and leaves the content where it is.
    void StopMovementImpl() { m_Velocity = Vector2{0.0f, 0.0f}; }
    // With only vertical scrolling on, the larger of the two wheel deltas wins. A delta of (-5, 2)
    // moves the content by -5, keeping the sign of x, while (1, 3) moves it by -3, because the
    // wheel's y is negated.
    void OnScrollImpl(EventSystems::PointerEventData* data);
    // Runs on the press, before any drag has begun, so touching a gliding view stops it. The event
    // is not looked at, so this holds for every button.
    void OnInitializePotentialDragImpl(EventSystems::PointerEventData*) { m_Velocity = Vector2{0.0f, 0.0f}; }
    void OnBeginDragImpl(EventSystems::PointerEventData* eventData);
    void OnEndDragImpl(EventSystems::PointerEventData* eventData);
    // The target is the content's start position plus the pointer's whole travel since
    // OnBeginDrag, not a sum of steps, so OnBeginDrag must have run first.
    void OnDragImpl(EventSystems::PointerEventData* eventData);
    void SetContentAnchoredPositionImpl(Vector2 position);
    // A frame of dt 0 (a paused clock) takes no velocity from the motion.
    void LateUpdateImpl();

    // The content's pull back into the view after moving it by delta.
    Vector2 CalculateOffset(Vector2 delta);
    // Turns the distance dragged past an edge into the smaller stretch shown. In a view of 200, a
    // pull of 100 past the edge shows about 43.1, and more pull adds less and less.
    static float RubberDelta(float overStretching, float viewSize);
    // A change that would move the content by less than a hundredth of a unit is ignored and keeps
    // the velocity; a larger one moves the content and zeroes the velocity on that axis. The
    // tolerance matters because a bar that follows the content calls back into this method through
    // its listener, and rounding in that round trip would otherwise stop a glide.
    void SetNormalizedPosition(float value, int32_t axis);

private:
    // When the content is smaller than the view there is no travel to divide by, so the result is
    // then either 0 or 1 and nothing between.
    float NormalizedPositionOn(int32_t axis);
    void EnsureLayoutHasRebuilt();
    void UpdateBounds();
    Bounds GetBounds();
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::ScrollRect::MovementType);
