/*
 * Turns presses, drags, directional moves and direct calls into one value from 0 to 1, and shows
 * it by moving the handle's anchors within the handle's parent. The input paths all end in Set,
 * which clamps, redraws and notifies listeners only on a change. m_Value keeps the unrounded
 * number, while get_value rounds it to the steps in use. The parent is cached, so
 * UpdateCachedReferences has to run before UpdateVisuals when the handle changes. The flag
 * isPointerDownAndNotDragging ties the press, drag and release handlers to the ClickRepeat
 * coroutine.
 */
#include "Packages/UI/Controls/Scrollbar.h"

#include "Packages/UI/Core/ObjectPool.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <cmath>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::Scrollbar::Direction, "VexilEngine.UI", "Scrollbar/Direction", "Packages")
{
    b.Value("LeftToRight", 0);
    b.Value("RightToLeft", 1);
    b.Value("BottomToTop", 2);
    b.Value("TopToBottom", 3);
}

// Horizontal has to stay 0 and Vertical 1, because the axis is cast to the index that selects x or
// y of an anchor.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Scrollbar::Axis, "VexilEngine.UI", "Scrollbar/Axis", "Packages")
{
    b.Value("Horizontal", 0);
    b.Value("Vertical", 1);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
constexpr int32_t kScrollbarDrivenAnchors = 3840;  // anchor min and max, both axes

// Axis 0 writes x and any other number writes y.
void SetScrollbarAxis(Vector2& v, int32_t axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

TRANSIL_DEFINE_RECORD(ScrollEvent, "VexilEngine.UI", "Scrollbar/ScrollEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<float>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&ScrollEvent::Ctor>();
}

TRANSIL_DEFINE_CLASS(Scrollbar, "VexilEngine.UI", "Scrollbar", "Packages", Selectable)
{
    b.Interface<EventSystems::IBeginDragHandler>();
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IInitializePotentialDragHandler>();
    b.Interface<ICanvasElement>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_handleRect);
    TRANSIL_METHOD(set_handleRect);
    TRANSIL_METHOD(get_direction);
    TRANSIL_METHOD(set_direction);
    TRANSIL_METHOD(get_value);
    TRANSIL_METHOD(set_value);
    TRANSIL_METHOD(get_size);
    TRANSIL_METHOD(set_size);
    TRANSIL_METHOD(get_numberOfSteps);
    TRANSIL_METHOD(set_numberOfSteps);
    TRANSIL_METHOD(get_onValueChanged);
    TRANSIL_METHOD(set_onValueChanged);
    TRANSIL_METHOD(get_stepSize);
    // Set has two signatures, so each one is picked by its full member type; the bare name would
    // be ambiguous.
    TRANSIL_OVERLOAD(Set, void(Scrollbar::*)(float));
    TRANSIL_OVERLOAD(Set, void(Scrollbar::*)(float, bool));
    TRANSIL_METHOD(SetDirection);
    // The Impl bodies are registered under the name without the suffix, and that is the name
    // lookups by name have to use.
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(OnPointerDownImpl, "OnPointerDown");
    TRANSIL_METHOD_AS(OnPointerUpImpl, "OnPointerUp");
    TRANSIL_METHOD_AS(OnMoveImpl, "OnMove");
    TRANSIL_METHOD_AS(FindSelectableOnLeftImpl, "FindSelectableOnLeft");
    TRANSIL_METHOD_AS(FindSelectableOnRightImpl, "FindSelectableOnRight");
    TRANSIL_METHOD_AS(FindSelectableOnUpImpl, "FindSelectableOnUp");
    TRANSIL_METHOD_AS(FindSelectableOnDownImpl, "FindSelectableOnDown");
    TRANSIL_METHOD_AS(OnBeginDragImpl, "OnBeginDrag").Virtual();
    TRANSIL_METHOD_AS(OnInitializePotentialDragImpl, "OnInitializePotentialDrag").Virtual();
    TRANSIL_METHOD_AS(OnDragImpl, "OnDrag").Virtual();
    TRANSIL_METHOD_AS(RebuildImpl, "Rebuild").Virtual();
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
    TRANSIL_METHOD(ClickRepeat);
}

// The event object is created here because Set invokes it without a null check. With value 1 and
// size 0.2 a new bar's handle covers the last fifth of its track.
void Scrollbar::Ctor()
{
    Selectable::Ctor();
    m_Direction = Direction::LeftToRight;
    m_Value = 1.0f;
    m_Size = 0.2f;
    m_OnValueChanged = static_cast<ScrollEvent*>(Transil::NewObject(ScrollEvent::StaticClass()));
    m_OnValueChanged->Ctor();
}

void Scrollbar::set_handleRect(RectTransform* value)
{
    if (SetPropertyUtility::SetClass(m_HandleRect, value)) {
        // The container has to be found again first, since UpdateVisuals places the handle inside
        // it.
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Scrollbar::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

// With 5 steps n is 4, so a stored 0.6 becomes round(2.4) / 4 = 0.5, and 0.125 becomes round(0.5)
// / 4 = 0.25. A step count of 1 or less means a continuous value, which also keeps n from being 0.
float Scrollbar::get_value()
{
    if (m_NumberOfSteps > 1) {
        const float n = static_cast<float>(m_NumberOfSteps - 1);
        return std::round(m_Value * n) / n;  // std::round takes halves away from zero
    }
    return m_Value;
}

void Scrollbar::set_size(float value)
{
    // The clamped number is the one compared, so asking for 1.5 when the size is already 1 changes
    // nothing. A new size redraws the handle but does not notify value listeners.
    if (SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(value)))
        UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_NumberOfSteps, value)) {
        // The stored value is passed through Set again because a new step count can change what
        // get_value returns. Going to 3 steps with 0.4 stored gives 0.5, and listeners are told.
        // The redraw after it is still needed, as Set returns early when the value reads the same.
        Set(m_Value);
        UpdateVisuals();
    }
}

void Scrollbar::Set(float input, bool sendCallback)
{
    // Not-a-number would pass through comparisons unpredictably and end up in the anchors, so it
    // is dropped and the old value stays.
    if (std::isnan(input))
        return;
    // The old unrounded value is compared with the new rounded one. With 3 steps and 0.5 stored,
    // an input of 0.6 is stored but still reads 0.5, so nothing is redrawn or sent.
    const float previous = m_Value;
    m_Value = Mathf::Clamp01(input);
    if (previous == get_value())
        return;
    // The handle moves before the event goes out, so a listener sees the bar already in its new
    // state.
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(get_value());
}

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts)
{
    // Both old answers have to be read before set_direction overwrites the direction they come
    // from.
    const Axis oldAxis = get_axis();
    const bool oldReverse = get_reverseValue();
    set_direction(direction);
    if (!includeRectLayouts)
        return;
    auto* rect = Transil::As<RectTransform>(get_transform());
    // When axis and reversal both change, both flips run, and the second one acts on the new axis.
    if (get_axis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(rect, static_cast<int32_t>(get_axis()), true, true);
}

void Scrollbar::OnEnableImpl()
{
    Selectable::OnEnableImpl();
    UpdateCachedReferences();
    // Brings a loaded value into range without notifying anyone. The redraw that follows is
    // separate because Set does nothing more when the value was already in range.
    Set(m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisableImpl()
{
    // Gives up the hold on the handle's anchors while the bar is disabled; UpdateVisuals takes it
    // again on enabling.
    m_Tracker.Clear();
    Selectable::OnDisableImpl();
}

void Scrollbar::UpdateCachedReferences()
{
    // Cleared first, so a missing handle or one without a parent leaves null, which the drawing
    // and drag code test for instead of using a stale track.
    m_ContainerRect = nullptr;
    if (IsLive(m_HandleRect)) {
        if (Transform* parent = m_HandleRect->get_transform()->get_parent(); IsLive(parent))
            m_ContainerRect = parent->GetComponent<RectTransform>();
    }
}

void Scrollbar::UpdateVisuals()
{
    // Clearing before the early return means that a bar without a handle or container drives
    // nothing.
    m_Tracker.Clear();
    if (!IsLive(m_ContainerRect) || !IsLive(m_HandleRect))
        return;
    m_Tracker.Add(this, m_HandleRect, static_cast<DrivenTransformProperties>(kScrollbarDrivenAnchors));
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    const float movement = get_value() * (1.0f - m_Size);
    const int32_t axis = static_cast<int32_t>(get_axis());
    if (get_reverseValue()) {
        SetScrollbarAxis(anchorMin, axis, 1.0f - movement - m_Size);
        SetScrollbarAxis(anchorMax, axis, 1.0f - movement);
    } else {
        SetScrollbarAxis(anchorMin, axis, movement);
        SetScrollbarAxis(anchorMax, axis, movement + m_Size);
    }
    // A damaged stored value or size (not a number) leaves the handle where it is.
    if (!std::isfinite(anchorMin.x + anchorMin.y + anchorMax.x + anchorMax.y))
        return;
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

bool Scrollbar::MayDrag(EventSystems::PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && eventData->button == EventSystems::PointerEventData::InputButton::Left;
}

void Scrollbar::OnBeginDragImpl(EventSystems::PointerEventData* eventData)
{
    // Comes before the checks so that the start of any drag ends the press-and-hold repeat, even
    // one this bar will not follow.
    isPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || !IsLive(m_ContainerRect))
        return;
    // The offset is the grab point relative to the handle's centre, and it keeps the handle from
    // jumping when it is caught off centre. For a press outside the handle it stays zero, so the
    // drag centres the handle on the pointer.
    m_Offset = Vector2{0.0f, 0.0f};
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->position,
                                                           eventData->get_enterEventCamera())) {
        Vector2 local{};
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->position,
                                                                     eventData->get_pressEventCamera(), local)) {
            const Vector2 centre = m_HandleRect->get_rect().get_center();
            m_Offset = Vector2{local.x - centre.x, local.y - centre.y};
        }
    }
}

void Scrollbar::OnDragImpl(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData) || !IsLive(m_ContainerRect))
        return;
    UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left || !IsLive(m_ContainerRect))
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect, eventData->position,
                                                                  eventData->get_pressEventCamera(), local))
        return;
    Rect container = m_ContainerRect->get_rect();
    Rect handle = m_HandleRect->get_rect();
    const Vector2 sizeDelta = m_HandleRect->get_sizeDelta();
    // This is where the handle's lower left corner should go, measured from the track's. The
    // handle's size less its sizeDelta is the part that comes from the anchors, and half of it
    // leads from centre to corner. On a track 200 high with size 0.5, a pointer 100 up and no
    // offset gives 100 - 50 = 50, and 50 of the remaining 100 is a value of 0.5.
    const Vector2 corner{
        local.x - m_Offset.x - container.get_position().x - (handle.get_size().x - sizeDelta.x) * 0.5f,
        local.y - m_Offset.y - container.get_position().y - (handle.get_size().y - sizeDelta.y) * 0.5f};
    const bool horizontal = get_axis() == Axis::Horizontal;
    const float length = horizontal ? container.get_width() : container.get_height();
    const float remaining = length * (1.0f - m_Size);
    // A handle as long as its track leaves nothing to divide by. Written as a negated comparison,
    // the test also turns away not-a-number.
    if (!(remaining > 0.0f))
        return;
    switch (m_Direction) {
    case Direction::LeftToRight:
        Set(corner.x / remaining);
        break;
    // The two reversed directions count from the far end, so a corner at 0 means value 1. Pointers
    // beyond the track give results outside 0 to 1, which Set clamps.
    case Direction::RightToLeft:
        Set(1.0f - corner.x / remaining);
        break;
    case Direction::BottomToTop:
        Set(corner.y / remaining);
        break;
    case Direction::TopToBottom:
        Set(1.0f - corner.y / remaining);
        break;
    }
}

void Scrollbar::OnPointerDownImpl(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDownImpl(eventData);
    // Has to be set before the coroutine starts, because its loop tests the flag first.
    isPointerDownAndNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(eventData));
}

void Scrollbar::OnPointerUpImpl(EventSystems::PointerEventData* eventData)
{
    Selectable::OnPointerUpImpl(eventData);
    // Not guarded by MayDrag, so a release ends the repeat even if the bar stopped being
    // interactable during the press. The coroutine notices when it next resumes.
    isPointerDownAndNotDragging = false;
}

// Repeats a step of one handle size per frame while the pointer is held down outside the handle.
// Once the handle covers the pointer the value rests, but the loop keeps waiting until a release
// or a drag clears the flag. Positions are read from the event on every pass, and Set clamps a
// step that goes past either end.
Transil::Enumerator Scrollbar::ClickRepeat(EventSystems::PointerEventData* eventData)
{
    while (isPointerDownAndNotDragging) {
        Vector2 local{};
        if (!RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->position,
                                                                eventData->get_enterEventCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->position,
                                                                     eventData->get_pressEventCamera(), local)) {
            const float along = get_axis() == Axis::Horizontal ? local.x : local.y;
            Set(along < 0.0f ? get_value() - m_Size : get_value() + m_Size);
        }
        co_yield Transil::New<WaitForEndOfFrame>();
    }
    if (m_PointerDownRepeat != nullptr) {
        StopCoroutine(m_PointerDownRepeat);
        m_PointerDownRepeat = nullptr;
    }
}

void Scrollbar::OnMoveImpl(EventSystems::AxisEventData* eventData)
{
    // The value is read before the search, as a step from where it stood.
    const float v = get_value();
    // An empty result means the move is not a step for this bar, and the value stays. A step of
    // 0.1 from 0.95 ends at 1, since Set clamps the sum.
    if (const std::optional<float> step =
            StepAlongAxis(eventData, get_axis() == Axis::Horizontal, get_reverseValue(), get_stepSize()))
        Set(v + *step);
}

}  // namespace VexilEngine::UI
