/*
 * Scrolls a content rectangle inside a view by wheel, drag, scrollbar or code. The input handlers
 * work out a wanted position and pass it to SetContentAnchoredPosition, which holds the axes that
 * do not scroll. LateUpdate then springs or coasts a released content, measures the speed of a
 * dragged one, and reports changes to the scrollbars and listeners. Everything is measured in the
 * view's local space from m_ViewBounds and m_ContentBounds, so UpdateBounds has to run before
 * CalculateOffset or a normalized position is trusted.
 */
#include "Packages/UI/Controls/ScrollRect.h"

#include "Packages/UI/EventSystems/EventData.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/UIAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <cmath>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::ScrollRect::MovementType, "VexilEngine.UI", "ScrollRect/MovementType", "Packages")
{
    b.Value("Unrestricted", 0);
    b.Value("Elastic", 1);
    b.Value("Clamped", 2);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
// Axis 0 is x and any other value is y. These helpers let one loop or method serve both
// directions.
float ScrollAxisOf(Vector3 v, int32_t axis) { return axis == 0 ? v.x : v.y; }
float ScrollAxisOf(Vector2 v, int32_t axis) { return axis == 0 ? v.x : v.y; }
void SetScrollAxis(Vector2& v, int32_t axis, float value) { (axis == 0 ? v.x : v.y) = value; }
void SetScrollAxis(Vector3& v, int32_t axis, float value) { (axis == 0 ? v.x : v.y) = value; }
bool IsLeftButton(EventSystems::PointerEventData* eventData)
{
    return eventData->button == EventSystems::PointerEventData::InputButton::Left;
}
}  // namespace

TRANSIL_DEFINE_RECORD(ScrollRectEvent, "VexilEngine.UI", "ScrollRect/ScrollRectEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<Vector2>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&ScrollRectEvent::Ctor>();
}

TRANSIL_DEFINE_CLASS(ScrollRect, "VexilEngine.UI", "ScrollRect", "Packages", EventSystems::UIBehaviour)
{
    b.Interface<EventSystems::IInitializePotentialDragHandler>();
    b.Interface<EventSystems::IBeginDragHandler>();
    b.Interface<EventSystems::IEndDragHandler>();
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IScrollHandler>();
    b.Interface<ICanvasElement>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_content);
    TRANSIL_METHOD(set_content);
    TRANSIL_METHOD(get_horizontal);
    TRANSIL_METHOD(set_horizontal);
    TRANSIL_METHOD(get_vertical);
    TRANSIL_METHOD(set_vertical);
    TRANSIL_METHOD(get_movementType);
    TRANSIL_METHOD(set_movementType);
    TRANSIL_METHOD(get_elasticity);
    TRANSIL_METHOD(set_elasticity);
    TRANSIL_METHOD(get_inertia);
    TRANSIL_METHOD(set_inertia);
    TRANSIL_METHOD(get_decelerationRate);
    TRANSIL_METHOD(set_decelerationRate);
    TRANSIL_METHOD(get_scrollSensitivity);
    TRANSIL_METHOD(set_scrollSensitivity);
    TRANSIL_METHOD(get_horizontalScrollbar);
    TRANSIL_METHOD(set_horizontalScrollbar);
    TRANSIL_METHOD(get_verticalScrollbar);
    TRANSIL_METHOD(set_verticalScrollbar);
    TRANSIL_METHOD(get_onValueChanged);
    TRANSIL_METHOD(set_onValueChanged);
    TRANSIL_METHOD(get_velocity);
    TRANSIL_METHOD(set_velocity);
    TRANSIL_METHOD(get_viewRect);
    TRANSIL_METHOD(get_normalizedPosition);
    TRANSIL_METHOD(set_normalizedPosition);
    TRANSIL_METHOD(get_horizontalNormalizedPosition);
    TRANSIL_METHOD(set_horizontalNormalizedPosition);
    TRANSIL_METHOD(get_verticalNormalizedPosition);
    TRANSIL_METHOD(set_verticalNormalizedPosition);
    TRANSIL_METHOD(SetHorizontalNormalizedPosition);
    TRANSIL_METHOD(SetVerticalNormalizedPosition);
    TRANSIL_METHOD_AS(IsActiveImpl, "IsActive");
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(RebuildImpl, "Rebuild").Virtual();
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
    TRANSIL_METHOD_AS(StopMovementImpl, "StopMovement").Virtual();
    TRANSIL_METHOD_AS(OnScrollImpl, "OnScroll").Virtual();
    TRANSIL_METHOD_AS(OnInitializePotentialDragImpl, "OnInitializePotentialDrag").Virtual();
    TRANSIL_METHOD_AS(OnBeginDragImpl, "OnBeginDrag").Virtual();
    TRANSIL_METHOD_AS(OnEndDragImpl, "OnEndDrag").Virtual();
    TRANSIL_METHOD_AS(OnDragImpl, "OnDrag").Virtual();
    TRANSIL_METHOD_AS(SetContentAnchoredPositionImpl, "SetContentAnchoredPosition").Virtual();
    TRANSIL_METHOD_AS(LateUpdateImpl, "LateUpdate").Virtual();
}

void ScrollRect::Ctor()
{
    m_Horizontal = true;
    m_Vertical = true;
    m_MovementType = MovementType::Elastic;
    m_Elasticity = 0.1f;
    m_Inertia = true;
    // The share of its speed that a coasting content keeps after one second.
    m_DecelerationRate = 0.135f;
    m_ScrollSensitivity = 1.0f;
    m_OnValueChanged = static_cast<ScrollRectEvent*>(Transil::NewObject(ScrollRectEvent::StaticClass()));
    m_OnValueChanged->Ctor();
    // Room for the four corners of the content, reused by each GetBounds call instead of
    // allocating anew.
    m_Corners = Transil::Array<Vector3>::New(4);
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* value)
{
    // The old bar must lose its listener before it is replaced, or it would go on moving this
    // content. The delegate is built afresh for the removal, so it has to match by target and
    // method, not by identity.
    if (IsLive(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->RemoveListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetHorizontalNormalizedPosition>(this));
    m_HorizontalScrollbar = value;
    if (IsLive(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->AddListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetHorizontalNormalizedPosition>(this));
}

void ScrollRect::set_verticalScrollbar(Scrollbar* value)
{
    // Same exchange as for the horizontal bar, with the vertical setter as the listener.
    if (IsLive(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->RemoveListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetVerticalNormalizedPosition>(this));
    m_VerticalScrollbar = value;
    if (IsLive(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->AddListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetVerticalNormalizedPosition>(this));
}

RectTransform* ScrollRect::get_viewRect()
{
    // Without a live view rectangle the component's own one is used and remembered. A destroyed
    // one is replaced in the same way on the next call.
    if (!IsLive(m_ViewRect))
        m_ViewRect = Transil::As<RectTransform>(get_transform());
    return m_ViewRect;
}

// Content is part of being active, so the handlers that check IsActive can use m_Content without a
// check of their own.
bool ScrollRect::IsActiveImpl() { return UIBehaviour::IsActiveImpl() && IsLive(m_Content); }

void ScrollRect::OnEnableImpl()
{
    if (IsLive(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->AddListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetHorizontalNormalizedPosition>(this));
    if (IsLive(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->AddListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetVerticalNormalizedPosition>(this));
    // Asks for a layout pass, at whose end RebuildImpl takes the first bounds and scrollbar sizes.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(reinterpret_cast<ICanvasElement*>(this));
}

void ScrollRect::OnDisableImpl()
{
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
    if (IsLive(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->RemoveListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetHorizontalNormalizedPosition>(this));
    if (IsLive(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->RemoveListener(
            Transil::NewDelegate<Events::VexilAction<float>, &ScrollRect::SetVerticalNormalizedPosition>(this));
    // The layout may change while the component is disabled, so the next use has to wait for a new
    // rebuild.
    m_HasRebuiltLayout = false;
}

void ScrollRect::RebuildImpl(CanvasUpdate executing)
{
    // Sizes are final only after layout; bounds taken in an earlier step could be outdated at
    // once.
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(Vector2{0.0f, 0.0f});
    // Records the new bounds as already seen, so the next LateUpdate does not report the rebuild
    // itself as a scroll.
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Makes sure the bounds rest on a finished layout when scrolling starts before the first rebuild.
// During a layout rebuild it does nothing, as forcing an update there would re-enter the pass.
void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}

void ScrollRect::OnScrollImpl(EventSystems::PointerEventData* data)
{
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data->scrollDelta;
    // Wheel deltas count up as positive, but to show what lies above, the content has to move
    // down.
    delta.y = -delta.y;
    // With a single scrolling axis the larger of the two deltas drives it, so a sideways wheel
    // also scrolls a vertical list. A delta of (3, -1) becomes (0, 3).
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 current = m_Content->get_anchoredPosition();
    Vector2 position = current + delta * m_ScrollSensitivity;
    // Only a clamped content is stopped at the edge here. An elastic one may pass it and is pulled
    // back by LateUpdate.
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnBeginDragImpl(EventSystems::PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    UpdateBounds();
    // Stays at zero if the pointer cannot be mapped onto the view's plane.
    m_PointerStartLocalCursor = Vector2{0.0f, 0.0f};
    Vector2 local{};
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->position,
                                                                 eventData->get_pressEventCamera(), local))
        m_PointerStartLocalCursor = local;
    // The drag is measured from this position and the pointer's start, not from frame to frame, so
    // errors do not add up.
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    // While this is set, LateUpdate neither springs nor coasts the content, leaving it to the
    // pointer.
    m_Dragging = true;
}

void ScrollRect::OnEndDragImpl(EventSystems::PointerEventData* eventData)
{
    // There is no check for being active, so a drag also ends when the component was switched off
    // in the meantime.
    if (IsLeftButton(eventData))
        m_Dragging = false;
}

void ScrollRect::OnDragImpl(EventSystems::PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->position,
                                                                  eventData->get_pressEventCamera(), local))
        return;
    UpdateBounds();
    // If the content started at (0, 0) and the pointer went from (10, 10) to (10, 60), the wanted
    // position is (0, 50).
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    // The bounds describe the content where it is now, so the offset is asked for the step from
    // there to the wanted position.
    const Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
    // This puts the content exactly on the edge. The elastic case below then gives back a part of
    // the overstretch, while an unrestricted one has a zero offset.
    position = position + offset;
    if (m_MovementType == MovementType::Elastic) {
        const Vector3 viewSize = m_ViewBounds.get_size();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// The common way for wheel, drag and LateUpdate to move the content. An axis that does not scroll
// keeps its current value, whatever the caller computed for it.
void ScrollRect::SetContentAnchoredPositionImpl(Vector2 position)
{
    const Vector2 current = m_Content->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    // A position that is not a number (a damaged elasticity or velocity) is never given to the content.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    // An unchanged position is not written, which spares the transform a change and the bounds an
    // update.
    if (position != current) {
        m_Content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdateImpl()
{
    if (!IsLive(m_Content))
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Unscaled time keeps the scrolling alive while the game's time scale is zero.
    const float dt = Time::get_unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2{0.0f, 0.0f});
    const Vector2 zero{0.0f, 0.0f};
    // A content at rest within its bounds needs no work, and a dragged one belongs to the pointer.
    if (!m_Dragging && (offset != zero || m_Velocity != zero)) {
        const Vector2 current = m_Content->get_anchoredPosition();
        Vector2 position = current;
        for (int32_t axis = 0; axis < 2; ++axis) {
            const float axisOffset = ScrollAxisOf(offset, axis);
            // Out of bounds an elastic content springs back over about m_Elasticity seconds; else, with inertia, a
            // released content coasts, its speed multiplied by the deceleration rate each second, until it falls
            // under one unit a second.
            if (m_MovementType == MovementType::Elastic && axisOffset != 0.0f) {
                // SmoothDamp reads and updates the speed, so a coasting content runs into the
                // spring without a jump, and the speed has to be stored for the next frame.
                float speed = ScrollAxisOf(m_Velocity, axis);
                const float from = ScrollAxisOf(current, axis);
                // The offset is the way back to the edge, so the target is the current position
                // plus the offset.
                SetScrollAxis(position, axis,
                              Mathf::SmoothDamp(from, from + axisOffset, speed, m_Elasticity, INFINITY, dt));
                SetScrollAxis(m_Velocity, axis, speed);
            } else if (m_Inertia) {
                // The power makes the slowdown independent of the frame rate. At a rate of 0.135,
                // a speed of 1000 falls to about 961 after a 0.02 s frame and to 135 after a
                // second.
                float speed = ScrollAxisOf(m_Velocity, axis) * Mathf::Pow(m_DecelerationRate, dt);
                if (std::fabs(speed) < 1.0f)
                    speed = 0.0f;
                SetScrollAxis(m_Velocity, axis, speed);
                SetScrollAxis(position, axis, ScrollAxisOf(position, axis) + speed * dt);
            } else {
                // Without inertia a released content stops at once.
                SetScrollAxis(m_Velocity, axis, 0.0f);
            }
        }
        if (m_Velocity != zero) {
            if (m_MovementType == MovementType::Clamped) {
                // The coasting step may have passed an edge, so it is trimmed before the content
                // moves. The new offset is also the one handed to the scrollbars below.
                offset = CalculateOffset(position - current);
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
    }
    // A paused frame has no motion to measure: dividing by its dt would make the velocity infinite.
    if (m_Dragging && m_Inertia && dt > 0.0f) {
        // m_PrevPosition still holds the position last recorded, so the difference is this frame's
        // movement. With a dt of 0.02 the blend below moves a fifth of the way to the new speed.
        const Vector2 newVelocity = (m_Content->get_anchoredPosition() - m_PrevPosition) / dt;
        // Smoothed over about a tenth of a second, so one uneven frame does not set the release's speed.
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, dt * 10.0f);
    }
    // Any change of view, content or position counts, so a resize also updates the bars and tells
    // the listeners, even without scrolling.
    if (Bounds::op_Inequality(m_ViewBounds, m_PrevViewBounds) ||
        Bounds::op_Inequality(m_ContentBounds, m_PrevContentBounds) ||
        m_Content->get_anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        m_OnValueChanged->Invoke(get_normalizedPosition());
        // Comes last: the velocity and the comparison above need the old values, and a move that a
        // listener makes through the normalized position is recorded here as already reported.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData()
{
    // Without content there is no position to read, so zero stands in.
    m_PrevPosition = IsLive(m_Content) ? m_Content->get_anchoredPosition() : Vector2{0.0f, 0.0f};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    const Vector3 contentSize = m_ContentBounds.get_size();
    const Vector3 viewSize = m_ViewBounds.get_size();
    if (IsLive(m_HorizontalScrollbar)) {
        // The handle's size is the visible share of the content: a view of 100 over a content of
        // 400 gives 0.25, and 20 units past the edge shrink it to 0.2. An empty content fills the
        // bar instead of dividing by zero.
        m_HorizontalScrollbar->set_size(
            contentSize.x > 0.0f ? Mathf::Clamp01((viewSize.x - std::fabs(offset.x)) / contentSize.x) : 1.0f);
        m_HorizontalScrollbar->set_value(get_horizontalNormalizedPosition());
    }
    if (IsLive(m_VerticalScrollbar)) {
        m_VerticalScrollbar->set_size(
            contentSize.y > 0.0f ? Mathf::Clamp01((viewSize.y - std::fabs(offset.y)) / contentSize.y) : 1.0f);
        m_VerticalScrollbar->set_value(get_verticalNormalizedPosition());
    }
}

// Gives 0 when the lower edges of content and view meet and 1 when the upper ones do. With a view
// from 0 to 100 and a content from -150 to 250 it is 150 / 300 = 0.5. The result is not clamped,
// so a content pulled past an edge gives a value below 0 or above 1.
float ScrollRect::NormalizedPositionOn(int32_t axis)
{
    UpdateBounds();
    const float contentSize = ScrollAxisOf(m_ContentBounds.get_size(), axis);
    const float viewSize = ScrollAxisOf(m_ViewBounds.get_size(), axis);
    const float contentMin = ScrollAxisOf(m_ContentBounds.get_min(), axis);
    const float viewMin = ScrollAxisOf(m_ViewBounds.get_min(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just one end or the
    // other.
    if (contentSize <= viewSize)
        return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (!IsLive(m_Content))
        return;
    // The length that does not fit into the view. For a content of 400 in a view of 100 it is 300,
    // so a value of 0.5 wants the content's lower edge 150 below the view's.
    const float hidden = ScrollAxisOf(m_ContentBounds.get_size(), axis) - ScrollAxisOf(m_ViewBounds.get_size(), axis);
    const float wantedMin = ScrollAxisOf(m_ViewBounds.get_min(), axis) - value * hidden;
    Vector3 local = m_Content->get_localPosition();
    const float current = ScrollAxisOf(local, axis);
    // The content is shifted by the distance between its wanted and its present lower edge.
    const float next = current + wantedMin - ScrollAxisOf(m_ContentBounds.get_min(), axis);
    // Tiny differences are ignored, so a scrollbar that passes back the value it was just given
    // does not nudge the content by rounding errors.
    if (std::isfinite(next) && std::fabs(current - next) > 0.01f) {
        SetScrollAxis(local, axis, next);
        m_Content->set_localPosition(local);
        // Otherwise the content would coast away from the position just set.
        SetScrollAxis(m_Velocity, axis, 0.0f);
        UpdateBounds();
    }
}

// How far a drag past the edge shows: it grows with the overstretch but never reaches the view's size, so the
// content follows the pointer less and less the further it is pulled out.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    // Pulled 100 units past the edge of a 100-unit view, the content shows 1 - 1 / 1.55 of the
    // view's size, about 35 units. The sign follows the overstretch.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

// Refreshes both boxes that the other methods calculate with. It has to run again after the
// content moves, or offsets and normalized positions would refer to the old place.
void ScrollRect::UpdateBounds()
{
    Rect view = get_viewRect()->get_rect();
    const Vector2 viewCentre = view.get_center();
    m_ViewBounds = Bounds{};
    m_ViewBounds.Ctor(Vector3{viewCentre.x, viewCentre.y, 0.0f}, Vector3{view.get_width(), view.get_height(), 0.0f});
    m_ContentBounds = GetBounds();
    if (!IsLive(m_Content))
        return;
    Vector3 contentSize = m_ContentBounds.get_size();
    Vector3 contentPos = m_ContentBounds.get_center();
    const Vector3 viewSize = m_ViewBounds.get_size();
    const Vector2 pivot = m_Content->get_pivot();
    for (int32_t axis = 0; axis < 2; ++axis) {
        // A content smaller than its view counts as the view's size, grown about its pivot: it has no room to
        // scroll, and the edges never pull it away from where its pivot places it.
        const float excess = ScrollAxisOf(viewSize, axis) - ScrollAxisOf(contentSize, axis);
        if (excess > 0.0f) {
            // The centre moves so that the pivot's edge stays put. A content of 60 in a view of
            // 100 with its pivot at 1 has an excess of 40: the centre goes down by 20, half the
            // size grows from 30 to 50, and the upper edge stays where it was.
            SetScrollAxis(contentPos, axis,
                          ScrollAxisOf(contentPos, axis) - excess * (ScrollAxisOf(pivot, axis) - 0.5f));
            SetScrollAxis(contentSize, axis, ScrollAxisOf(viewSize, axis));
        }
    }
    m_ContentBounds.set_size(contentSize);
    m_ContentBounds.set_center(contentPos);
}

Bounds ScrollRect::GetBounds()
{
    Bounds bounds{};
    // No content gives an empty box at the origin.
    if (!IsLive(m_Content))
        return bounds;
    // Starts from the largest and smallest float values, so the first corner replaces both.
    Vector3 vMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    Vector3 vMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    m_Content->GetWorldCorners(m_Corners);
    // The corners come in world space and are brought into the view's local space, where the
    // view's own rectangle is given. A rotated or scaled content is thus measured by the upright
    // box around it.
    Matrix4x4 toLocal = get_viewRect()->get_worldToLocalMatrix();
    for (int32_t j = 0; j < 4; ++j) {
        const Vector3 v = toLocal.MultiplyPoint3x4(m_Corners->Get(j));
        vMin = Vector3::Min(v, vMin);
        vMax = Vector3::Max(v, vMax);
    }
    // An empty box at the lowest corner, stretched to the highest, has exactly these two as its
    // limits.
    bounds.Ctor(vMin, Vector3{0.0f, 0.0f, 0.0f});
    bounds.Encapsulate(vMax);
    return bounds;
}

// Returns the correction that would bring the content back over the view after a move by delta, or
// zero where no edge is exposed. With a view from 0 to 100 and a content from -300 to 100, a move
// by -20 leaves the right edge at 80, so the offset is 20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset{0.0f, 0.0f};
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    const Vector3 cMin3 = m_ContentBounds.get_min();
    const Vector3 cMax3 = m_ContentBounds.get_max();
    const Vector2 min{cMin3.x + delta.x, cMin3.y + delta.y};
    const Vector2 max{cMax3.x + delta.x, cMax3.y + delta.y};
    const Vector3 viewMin = m_ViewBounds.get_min();
    const Vector3 viewMax = m_ViewBounds.get_max();
    // An axis that does not scroll gets no correction. The content counts as at least as large as
    // the view, so at most one of its two edges can be inside the view, and one branch is enough.
    if (m_Horizontal) {
        if (min.x > viewMin.x)
            offset.x = viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (m_Vertical) {
        // The same test for the vertical axis, with the upper edge looked at first.
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > viewMin.y)
            offset.y = viewMin.y - min.y;
    }
    return offset;
}

}  // namespace VexilEngine::UI
