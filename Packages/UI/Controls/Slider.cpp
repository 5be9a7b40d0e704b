/*
 * Keeps one number within two bounds and shows it through the anchors or fill amount of two child
 * rectangles. Drags, move events and the bound setters go through Set, which clamps, stores,
 * redraws with UpdateVisuals and then raises the change event. UpdateVisuals works from cached
 * parents, so UpdateCachedReferences has to run before it when a rectangle is assigned or the
 * control is enabled. A press on the handle stores a grab offset, which UpdateDrag subtracts on
 * later drags.
 */
#include "Packages/UI/Controls/Slider.h"

#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/Graphics/Image.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <cmath>

// The numbers repeat the enumerators in the header and have to stay equal to them. The direction
// is a serialized field, so renumbering would give stored sliders another direction.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Slider::Direction, "VexilEngine.UI", "Slider/Direction", "Packages")
{
    b.Value("LeftToRight", 0);
    b.Value("RightToLeft", 1);
    b.Value("BottomToTop", 2);
    b.Value("TopToBottom", 3);
}

// Horizontal has to stay 0 and Vertical 1: the drawing and drag code casts the axis to an integer,
// and the helpers below take 0 as x and other values as y.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Slider::Axis, "VexilEngine.UI", "Slider/Axis", "Packages")
{
    b.Value("Horizontal", 0);
    b.Value("Vertical", 1);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
constexpr int32_t kSliderDrivenAnchors = 3840;  // anchor min and max, both axes

float SliderAxisOf(Vector2 v, int32_t axis) { return axis == 0 ? v.x : v.y; }
// Both branches are float lvalues, so the conditional itself can be assigned to and the write
// lands in the caller's vector.
void SetSliderAxis(Vector2& v, int32_t axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

TRANSIL_DEFINE_RECORD(SliderEvent, "VexilEngine.UI", "Slider/SliderEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<float>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&SliderEvent::Ctor>();
}

// TRANSIL_METHOD_AS registers the Impl bodies under their plain names. Set is overloaded, so each
// version is picked by its member pointer type; the bare name would be ambiguous.
TRANSIL_DEFINE_CLASS(Slider, "VexilEngine.UI", "Slider", "Packages", Selectable)
{
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IInitializePotentialDragHandler>();
    b.Interface<ICanvasElement>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_fillRect);
    TRANSIL_METHOD(set_fillRect);
    TRANSIL_METHOD(get_handleRect);
    TRANSIL_METHOD(set_handleRect);
    TRANSIL_METHOD(get_direction);
    TRANSIL_METHOD(set_direction);
    TRANSIL_METHOD(get_minValue);
    TRANSIL_METHOD(set_minValue);
    TRANSIL_METHOD(get_maxValue);
    TRANSIL_METHOD(set_maxValue);
    TRANSIL_METHOD(get_wholeNumbers);
    TRANSIL_METHOD(set_wholeNumbers);
    TRANSIL_METHOD(get_value);
    TRANSIL_METHOD(set_value);
    TRANSIL_METHOD(get_normalizedValue);
    TRANSIL_METHOD(set_normalizedValue);
    TRANSIL_METHOD(get_onValueChanged);
    TRANSIL_METHOD(set_onValueChanged);
    TRANSIL_METHOD(get_stepSize);
    TRANSIL_OVERLOAD(Set, void(Slider::*)(float));
    TRANSIL_OVERLOAD(Set, void(Slider::*)(float, bool));
    TRANSIL_METHOD(SetDirection);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(OnPointerDownImpl, "OnPointerDown");
    TRANSIL_METHOD_AS(OnMoveImpl, "OnMove");
    TRANSIL_METHOD_AS(FindSelectableOnLeftImpl, "FindSelectableOnLeft");
    TRANSIL_METHOD_AS(FindSelectableOnRightImpl, "FindSelectableOnRight");
    TRANSIL_METHOD_AS(FindSelectableOnUpImpl, "FindSelectableOnUp");
    TRANSIL_METHOD_AS(FindSelectableOnDownImpl, "FindSelectableOnDown");
    TRANSIL_METHOD_AS(OnInitializePotentialDragImpl, "OnInitializePotentialDrag").Virtual();
    TRANSIL_METHOD_AS(OnDragImpl, "OnDrag").Virtual();
    TRANSIL_METHOD_AS(RebuildImpl, "Rebuild").Virtual();
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
}

// The range starts as 0 to 1 with the value at its upper end. Allocating the event and running its
// Ctor are separate steps, and both are done here so that Set has an event to invoke.
void Slider::Ctor()
{
    Selectable::Ctor();
    m_Direction = Direction::LeftToRight;
    m_MinValue = 0.0f;
    m_MaxValue = 1.0f;
    m_Value = 1.0f;
    m_OnValueChanged = static_cast<SliderEvent*>(Transil::NewObject(SliderEvent::StaticClass()));
    m_OnValueChanged->Ctor();
}

// The cached container belongs to the old rectangle, so it is looked up again before UpdateVisuals
// writes any anchors. The value stays as it is and no event goes out.
void Slider::set_fillRect(RectTransform* value)
{
    if (SetPropertyUtility::SetClass(m_FillRect, value)) {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_handleRect(RectTransform* value)
{
    if (SetPropertyUtility::SetClass(m_HandleRect, value)) {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

void Slider::set_minValue(float value)
{
    if (SetPropertyUtility::SetStruct(m_MinValue, value)) {
        Set(m_Value);
        // Needed although Set can redraw: Set returns early when the value stays, yet its place in
        // the range has moved. With bounds 0 to 10 and value 5, a new minimum of 4 shifts the
        // position from 0.5 to about 0.17.
        UpdateVisuals();
    }
}

// A lower maximum can pull the value down and notify: cutting 10 to 5 with the value at 8 stores 5
// and raises one event.
void Slider::set_maxValue(float value)
{
    if (SetPropertyUtility::SetStruct(m_MaxValue, value)) {
        Set(m_Value);
        UpdateVisuals();
    }
}

// The flag is already stored when Set runs, so turning it on rounds the current value and notifies
// if that changes it. Turning it off does not bring the lost fraction back.
void Slider::set_wholeNumbers(bool value)
{
    if (SetPropertyUtility::SetStruct(m_WholeNumbers, value)) {
        Set(m_Value);
        UpdateVisuals();
    }
}

// Rounds on reading as well, so a fraction that reached m_Value without passing through Set still
// reads as a whole number.
float Slider::get_value() { return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value; }

float Slider::get_normalizedValue()
{
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0.0f;
    // Built on get_value, so the position follows the rounded number. The result stays within 0 to
    // 1 even when rounding carries the value past a fractional bound: bounds 0.4 and 2.6 with a
    // value of 3 give 1.
    return Mathf::Clamp01(Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value()));
}

void Slider::set_normalizedValue(float value) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, Mathf::Clamp01(value))); }

void Slider::Set(float input, bool sendCallback)
{
    // Clamping comes before rounding, so with fractional bounds the stored number can lie just
    // outside them: 0.3 against a minimum of 0.4 becomes 0.4 and then 0.
    float v = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
    if (m_WholeNumbers)
        v = Mathf::Round(v);
    // Compares the final number, not the input, so a drag that stays within the same whole number
    // raises no event.
    if (m_Value == v)
        return;
    m_Value = v;
    // The value and the anchors are updated before the event, so a listener that reads the slider
    // finds the new state.
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(v);
}

void Slider::SetDirection(Direction direction, bool includeRectLayouts)
{
    // Both facts derive from m_Direction, so they have to be read before set_direction overwrites
    // it.
    const Axis oldAxis = get_axis();
    const bool oldReverse = get_reverseValue();
    set_direction(direction);
    if (!includeRectLayouts)
        return;
    auto* rect = Transil::As<RectTransform>(get_transform());
    // The two flips are independent. LeftToRight to BottomToTop only swaps the axes, LeftToRight
    // to RightToLeft only mirrors, and LeftToRight to TopToBottom does both, mirroring along the
    // new axis.
    if (get_axis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(rect, static_cast<int32_t>(get_axis()), true, true);
}

void Slider::OnEnableImpl()
{
    Selectable::OnEnableImpl();
    UpdateCachedReferences();
    // Brings a stored value into the bounds without notifying. When it already fits, Set returns
    // before drawing, hence the separate UpdateVisuals call.
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnDisableImpl()
{
    m_Tracker.Clear();
    Selectable::OnDisableImpl();
}

// The containers are the direct parents of the fill and the handle, because anchors are fractions
// of the parent's rectangle.
void Slider::UpdateCachedReferences()
{
    if (IsLive(m_FillRect)) {
        m_FillTransform = m_FillRect->get_transform();
        m_FillImage = m_FillTransform->GetComponent<Image>();
        if (Transform* parent = m_FillTransform->get_parent(); parent != nullptr)
            m_FillContainerRect = parent->GetComponent<RectTransform>();
    } else {
        m_FillImage = nullptr;
        m_FillContainerRect = nullptr;
    }
    if (IsLive(m_HandleRect)) {
        m_HandleTransform = m_HandleRect->get_transform();
        if (Transform* parent = m_HandleTransform->get_parent(); parent != nullptr)
            m_HandleContainerRect = parent->GetComponent<RectTransform>();
    } else {
        m_HandleContainerRect = nullptr;
    }
}

void Slider::UpdateVisuals()
{
    // Claims from the previous update are dropped first, so a rectangle that has since been
    // replaced is no longer held as driven.
    m_Tracker.Clear();
    const int32_t axis = static_cast<int32_t>(get_axis());
    const float n = get_normalizedValue();
    // Damaged bounds or value (not a number) leave the fill and the handle where they are.
    if (!std::isfinite(n))
        return;
    if (IsLive(m_FillContainerRect) && IsLive(m_FillRect)) {
        m_Tracker.Add(this, m_FillRect, static_cast<DrivenTransformProperties>(kSliderDrivenAnchors));
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        // A filled image keeps its full 0 to 1 anchors and shows the value by amount alone;
        // otherwise the value would shrink it twice.
        if (IsLive(m_FillImage) && m_FillImage->get_type() == Image::Type::Filled) {
            m_FillImage->set_fillAmount(n);
        } else if (get_reverseValue()) {
            // Reversed, the fill grows from the far end: a position of 0.3 gives anchors from 0.7
            // to 1.
            SetSliderAxis(anchorMin, axis, 1.0f - n);
        } else {
            SetSliderAxis(anchorMax, axis, n);
        }
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (IsLive(m_HandleContainerRect) && IsLive(m_HandleRect)) {
        m_Tracker.Add(this, m_HandleRect, static_cast<DrivenTransformProperties>(kSliderDrivenAnchors));
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        const float at = get_reverseValue() ? 1.0f - n : n;
        // Equal anchors pin the handle to one point along the axis, while on the other axis it
        // still spans its container.
        SetSliderAxis(anchorMin, axis, at);
        SetSliderAxis(anchorMax, axis, at);
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

bool Slider::MayDrag(EventSystems::PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && eventData->button == EventSystems::PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(EventSystems::PointerEventData* eventData, Camera* camera)
{
    // The handle's container is preferred because the handle travels in it; a slider with only a
    // fill measures against the fill's parent.
    RectTransform* clickRect = IsLive(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    const int32_t axis = static_cast<int32_t>(get_axis());
    if (!IsLive(clickRect))
        return;
    Rect r = clickRect->get_rect();
    const float size = SliderAxisOf(r.get_size(), axis);
    // Written as a negated comparison so that a size that is not a number is rejected along with
    // zero, before the division below.
    if (!(size > 0.0f))
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->position, camera, local))
        return;
    // Moves the origin from the pivot to the rectangle's lower corner. In a 400-wide rectangle
    // with a centred pivot, position.x is -200, so a local x of 45 becomes 245.
    local = Vector2{local.x - r.get_position().x, local.y - r.get_position().y};
    // With a grab offset of 5, that 245 gives (245 - 5) / 400 = 0.6. Points beyond the ends clamp
    // to 0 or 1.
    const float t = Mathf::Clamp01((SliderAxisOf(local, axis) - SliderAxisOf(m_Offset, axis)) / size);
    set_normalizedValue(get_reverseValue() ? 1.0f - t : t);
}

void Slider::OnPointerDownImpl(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDownImpl(eventData);
    // Cleared on each accepted press, so a press on the track does not inherit the offset of an
    // earlier grab.
    m_Offset = Vector2{0.0f, 0.0f};
    if (IsLive(m_HandleContainerRect) && RectTransformUtility::RectangleContainsScreenPoint(
                                             m_HandleRect, eventData->position, eventData->get_enterEventCamera())) {
        Vector2 local{};
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->position,
                                                                     eventData->get_pressEventCamera(), local))
            m_Offset = local;
        // Grabbing the handle only records where it was caught; the value first changes on a drag.
        return;
    }
    UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnDragImpl(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnMoveImpl(EventSystems::AxisEventData* eventData)
{
    // The value is read before the search, as a step from where it stood.
    const float v = get_value();
    // No step means no change. Set clamps the sum, so a step of 0.1 from 0.95 ends at a maximum of
    // 1.
    if (const std::optional<float> step =
            StepAlongAxis(eventData, get_axis() == Axis::Horizontal, get_reverseValue(), get_stepSize()))
        Set(v + *step);
}

}  // namespace VexilEngine::UI
