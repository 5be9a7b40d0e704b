/*
 * Keeps the interaction state of a UI control and turns it into a look: a colour tint, a swapped
 * sprite or an animator trigger. Pointer and selection events set three flags,
 * UpdateSelectionState reduces them to one state, and DoStateTransition shows it, with Disabled
 * put in its place when the control cannot be used. Enabled controls sit in one shared list, which
 * FindSelectable searches for the best neighbour in a direction. Move events use that search to
 * pass the selection on, and controls with a value along an axis use StepAlongAxis to decide
 * between stepping and navigating.
 */
#include "Packages/UI/Controls/Selectable.h"

#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/Graphics/Image.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <limits>

// HasModeBit tests these numbers as bits, so Automatic has to stay the sum of Horizontal and
// Vertical; renumbering would change which directions the finders search.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Navigation::Mode, "VexilEngine.UI", "Navigation/Mode", "Packages")
{
    b.Value("None", 0);
    b.Value("Horizontal", 1);
    b.Value("Vertical", 2);
    b.Value("Automatic", 3);
    b.Value("Explicit", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::UI::Selectable::Transition, "VexilEngine.UI", "Selectable/Transition", "Packages")
{
    b.Value("None", 0);
    b.Value("ColorTint", 1);
    b.Value("SpriteSwap", 2);
    b.Value("Animation", 3);
}

// UpdateSelectionState picks among the first three. Disabled is substituted just before a
// transition and is not stored as the current state.
TRANSIL_DEFINE_ENUM(VexilEngine::UI::Selectable::SelectionState, "VexilEngine.UI", "Selectable/SelectionState",
                    "Packages")
{
    b.Value("Normal", 0);
    b.Value("Highlighted", 1);
    b.Value("Pressed", 2);
    b.Value("Disabled", 3);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

TRANSIL_DEFINE_STRUCT(ColorBlock, "VexilEngine.UI", "ColorBlock", "Packages")
{
    TRANSIL_METHOD(get_normalColor);
    TRANSIL_METHOD(set_normalColor);
    TRANSIL_METHOD(get_highlightedColor);
    TRANSIL_METHOD(set_highlightedColor);
    TRANSIL_METHOD(get_pressedColor);
    TRANSIL_METHOD(set_pressedColor);
    TRANSIL_METHOD(get_disabledColor);
    TRANSIL_METHOD(set_disabledColor);
    TRANSIL_METHOD(get_colorMultiplier);
    TRANSIL_METHOD(set_colorMultiplier);
    TRANSIL_METHOD(get_fadeDuration);
    TRANSIL_METHOD(set_fadeDuration);
    TRANSIL_METHOD(get_defaultColorBlock);
}

// The multiplier has to be set here: the zero left by the value initialisation would scale every
// tint to transparent black. The grey levels come out near 0.96 for highlighted and 0.78 for
// pressed, and the disabled colour also halves the alpha.
ColorBlock ColorBlock::get_defaultColorBlock()
{
    ColorBlock block{};
    block.m_NormalColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    block.m_HighlightedColor = Color{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    block.m_PressedColor = Color{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    block.m_DisabledColor = Color{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

bool ColorBlock::operator==(const ColorBlock& other) const
{
    // A field added to the block has to join this comparison, or two blocks differing in it alone
    // would count as equal.
    return Color::op_Equality(m_NormalColor, other.m_NormalColor) &&
           Color::op_Equality(m_HighlightedColor, other.m_HighlightedColor) &&
           Color::op_Equality(m_PressedColor, other.m_PressedColor) &&
           Color::op_Equality(m_DisabledColor, other.m_DisabledColor) && m_ColorMultiplier == other.m_ColorMultiplier &&
           m_FadeDuration == other.m_FadeDuration;
}

TRANSIL_DEFINE_STRUCT(SpriteState, "VexilEngine.UI", "SpriteState", "Packages")
{
    TRANSIL_METHOD(get_highlightedSprite);
    TRANSIL_METHOD(set_highlightedSprite);
    TRANSIL_METHOD(get_pressedSprite);
    TRANSIL_METHOD(set_pressedSprite);
    TRANSIL_METHOD(get_disabledSprite);
    TRANSIL_METHOD(set_disabledSprite);
}

TRANSIL_DEFINE_RECORD(AnimationTriggers, "VexilEngine.UI", "AnimationTriggers", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_normalTrigger);
    TRANSIL_METHOD(set_normalTrigger);
    TRANSIL_METHOD(get_highlightedTrigger);
    TRANSIL_METHOD(set_highlightedTrigger);
    TRANSIL_METHOD(get_pressedTrigger);
    TRANSIL_METHOD(set_pressedTrigger);
    TRANSIL_METHOD(get_disabledTrigger);
    TRANSIL_METHOD(set_disabledTrigger);
}

// These are the names handed to the animator, so its controller needs trigger parameters spelled
// the same way unless the setters replace them.
void AnimationTriggers::Ctor()
{
    m_NormalTrigger = Transil::String::New("Normal");
    m_HighlightedTrigger = Transil::String::New("Highlighted");
    m_PressedTrigger = Transil::String::New("Pressed");
    m_DisabledTrigger = Transil::String::New("Disabled");
}

TRANSIL_DEFINE_STRUCT(Navigation, "VexilEngine.UI", "Navigation", "Packages")
{
    TRANSIL_METHOD(get_mode);
    TRANSIL_METHOD(set_mode);
    TRANSIL_METHOD(get_selectOnUp);
    TRANSIL_METHOD(set_selectOnUp);
    TRANSIL_METHOD(get_selectOnDown);
    TRANSIL_METHOD(set_selectOnDown);
    TRANSIL_METHOD(get_selectOnLeft);
    TRANSIL_METHOD(set_selectOnLeft);
    TRANSIL_METHOD(get_selectOnRight);
    TRANSIL_METHOD(set_selectOnRight);
    TRANSIL_METHOD(get_defaultNavigation);
}

Navigation Navigation::get_defaultNavigation()
{
    // The value initialisation leaves the four explicit links null; a later switch to explicit
    // mode therefore starts without neighbours.
    Navigation navigation{};
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}

SelectableList* Selectable::s_List = nullptr;

TRANSIL_DEFINE_CLASS(Selectable, "VexilEngine.UI", "Selectable", "Packages", EventSystems::UIBehaviour)
{
    b.Interface<EventSystems::IMoveHandler>();
    b.Interface<EventSystems::IPointerDownHandler>();
    b.Interface<EventSystems::IPointerUpHandler>();
    b.Interface<EventSystems::IPointerEnterHandler>();
    b.Interface<EventSystems::IPointerExitHandler>();
    b.Interface<EventSystems::ISelectHandler>();
    b.Interface<EventSystems::IDeselectHandler>();
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<DisallowMultipleComponent>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_allSelectables);
    TRANSIL_METHOD(get_navigation);
    TRANSIL_METHOD(set_navigation);
    TRANSIL_METHOD(get_transition);
    TRANSIL_METHOD(set_transition);
    TRANSIL_METHOD(get_colors);
    TRANSIL_METHOD(set_colors);
    TRANSIL_METHOD(get_spriteState);
    TRANSIL_METHOD(set_spriteState);
    TRANSIL_METHOD(get_animationTriggers);
    TRANSIL_METHOD(set_animationTriggers);
    TRANSIL_METHOD(get_targetGraphic);
    TRANSIL_METHOD(set_targetGraphic);
    TRANSIL_METHOD(get_interactable);
    TRANSIL_METHOD(set_interactable);
    TRANSIL_METHOD(get_image);
    TRANSIL_METHOD(set_image);
    TRANSIL_METHOD(get_animator);
    TRANSIL_METHOD(get_isPointerInside);
    TRANSIL_METHOD(set_isPointerInside);
    TRANSIL_METHOD(get_isPointerDown);
    TRANSIL_METHOD(set_isPointerDown);
    TRANSIL_METHOD(get_hasSelection);
    TRANSIL_METHOD(set_hasSelection);
    // The bodies are registered under the names without Impl, so a lookup by name finds "Awake" or
    // "OnSelect". The entries marked Virtual are the ones a derived class can replace, as the
    // scrollbar does with its neighbour finders.
    TRANSIL_METHOD_AS(AwakeImpl, "Awake");
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnDidApplyAnimationPropertiesImpl, "OnDidApplyAnimationProperties");
    TRANSIL_METHOD_AS(OnCanvasGroupChangedImpl, "OnCanvasGroupChanged");
    TRANSIL_METHOD_AS(OnPointerEnterImpl, "OnPointerEnter").Virtual();
    TRANSIL_METHOD_AS(OnPointerExitImpl, "OnPointerExit").Virtual();
    TRANSIL_METHOD_AS(OnPointerDownImpl, "OnPointerDown").Virtual();
    TRANSIL_METHOD_AS(OnPointerUpImpl, "OnPointerUp").Virtual();
    TRANSIL_METHOD_AS(OnSelectImpl, "OnSelect").Virtual();
    TRANSIL_METHOD_AS(OnDeselectImpl, "OnDeselect").Virtual();
    TRANSIL_METHOD_AS(OnMoveImpl, "OnMove").Virtual();
    TRANSIL_METHOD_AS(IsInteractableImpl, "IsInteractable").Virtual();
    TRANSIL_METHOD_AS(InstantClearStateImpl, "InstantClearState").Virtual();
    TRANSIL_METHOD_AS(DoStateTransitionImpl, "DoStateTransition").Virtual();
    TRANSIL_METHOD_AS(FindSelectableOnLeftImpl, "FindSelectableOnLeft").Virtual();
    TRANSIL_METHOD_AS(FindSelectableOnRightImpl, "FindSelectableOnRight").Virtual();
    TRANSIL_METHOD_AS(FindSelectableOnUpImpl, "FindSelectableOnUp").Virtual();
    TRANSIL_METHOD_AS(FindSelectableOnDownImpl, "FindSelectableOnDown").Virtual();
    TRANSIL_METHOD_AS(SelectImpl, "Select").Virtual();
    TRANSIL_METHOD(FindSelectable);
    TRANSIL_METHOD(GetPointOnRectEdge);
}

// The list is made at the first request, whoever asks first. OnEnableImpl adds to it and
// OnDisableImpl removes from it, so its order follows the order of enabling, which FindSelectable
// relies on to settle ties.
SelectableList* Selectable::get_allSelectables()
{
    if (s_List == nullptr)
        s_List = SelectableList::New();
    return s_List;
}

void Selectable::Ctor()
{
    m_Navigation = Navigation::get_defaultNavigation();
    m_Transition = Transition::ColorTint;
    m_Colors = ColorBlock::get_defaultColorBlock();
    m_SpriteState = SpriteState{};
    m_AnimationTriggers = Transil::New<AnimationTriggers>();
    m_AnimationTriggers->Ctor();
    m_Interactable = true;
    // Starting from allowed matches a control with no canvas group above it: the first walk up its
    // parents then finds no change and starts no transition.
    m_GroupsAllowInteraction = true;
    m_CurrentSelectionState = SelectionState::Normal;
    // One list per control, filled again at each level of the walk in OnCanvasGroupChangedImpl,
    // which saves making a new one each time.
    m_CanvasGroupCache = CanvasGroupList::New();
}

// The setters from here to set_interactable share one pattern: the helper stores the value and
// reports whether it differed, and OnSetProperty runs on a real change. Setting the same value
// again therefore restarts no fade.
void Selectable::set_navigation(Navigation value)
{
    if (SetPropertyUtility::SetStruct(m_Navigation, value))
        OnSetProperty();
}

void Selectable::set_transition(Transition value)
{
    if (SetPropertyUtility::SetStruct(m_Transition, value))
        OnSetProperty();
}

void Selectable::set_colors(ColorBlock value)
{
    if (SetPropertyUtility::SetStruct(m_Colors, value))
        OnSetProperty();
}

void Selectable::set_spriteState(SpriteState value)
{
    if (SetPropertyUtility::SetStruct(m_SpriteState, value))
        OnSetProperty();
}

// Changing a name inside the current triggers object does not pass through here, so it shows at
// the next transition.
void Selectable::set_animationTriggers(AnimationTriggers* value)
{
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
        OnSetProperty();
}

void Selectable::set_targetGraphic(Graphic* value)
{
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
        OnSetProperty();
}

void Selectable::set_interactable(bool value)
{
    if (SetPropertyUtility::SetStruct(m_Interactable, value))
        OnSetProperty();
}

// Null when the target graphic is of another kind, such as text; the sprite swap then has nothing
// to act on and is skipped.
Image* Selectable::get_image() { return Transil::As<Image>(m_TargetGraphic); }

// A plain store: unlike set_targetGraphic it runs no OnSetProperty, so the new image takes on the
// state's look at the next transition.
void Selectable::set_image(Image* value) { m_TargetGraphic = value; }

Animator* Selectable::get_animator() { return GetComponent<Animator>(); }

void Selectable::AwakeImpl()
{
    // A graphic assigned beforehand is kept. The one on the same object is a fallback, and if
    // there is none either, tints and swaps do nothing.
    if (!IsLive(m_TargetGraphic))
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnableImpl()
{
    get_allSelectables()->Add(this);
    // The selection flag can be set while the control is inactive, because OnSelectImpl records it
    // before the activity check. Such a control comes up highlighted. The transition is instant,
    // so nothing fades in from the look of an earlier state.
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    InternalEvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisableImpl()
{
    // Leaving the list first keeps a disabled control from being offered as a neighbour. The
    // clearing that follows drops the flags, since the exit, up or deselect events may not arrive
    // while it is off.
    get_allSelectables()->Remove(this);
    InstantClearState();
}

// The groups are read level by level up the parents, every group of one object counting: a level with a group that
// is not interactable, or that ignores its parents' groups, is the last one read.
void Selectable::OnCanvasGroupChangedImpl()
{
    // For example, a button without a group under a panel whose group is not interactable is
    // refused at the panel's level. If the button has an interactable group that ignores its
    // parents, the walk ends there and the panel is not asked.
    bool allowed = true;
    Transform* t = get_transform();
    while (t != nullptr) {
        t->GetComponents<CanvasGroup>(m_CanvasGroupCache);
        bool stop = false;
        // The loop runs through all groups of the level even after one has asked to stop, because
        // a later one on the same object may still forbid interaction.
        for (int32_t i = 0; i < m_CanvasGroupCache->Count(); ++i) {
            CanvasGroup* group = m_CanvasGroupCache->get_Item(i);
            if (!group->get_interactable()) {
                allowed = false;
                stop = true;
            }
            if (group->get_ignoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
        t = t->get_parent();
    }
    // A transition runs only when the answer changed. The stored selection state is left alone, so
    // a control that was highlighted when a group blocked it goes back to highlighted when the
    // group allows it again.
    if (allowed != m_GroupsAllowInteraction) {
        m_GroupsAllowInteraction = allowed;
        InternalEvaluateAndTransitionToSelectionState(false);
    }
}

// Dragging off the control ends the pressed look but not the press itself: m_IsPointerDown stays
// set, so coming back inside before the release shows it pressed again.
bool Selectable::IsPressed() { return IsActive() && m_IsPointerInside && m_IsPointerDown; }

bool Selectable::IsHighlighted(EventSystems::BaseEventData* eventData)
{
    if (!IsActive() || IsPressed())
        return false;
    // Selection alone is enough to light the control, so the pointer conditions below can add to
    // this result but not take it away.
    bool selected = m_HasSelection;
    // A press dragged off the control keeps it lit (it still owns the press), as does a pointer over it while the press
    // is its own or nobody's; a pointer over it while another control holds the press does not light it.
    if (auto* pointer = Transil::As<EventSystems::PointerEventData>(eventData)) {
        GameObject* press = pointer->get_pointerPress();
        GameObject* own = get_gameObject();
        // Down and inside together was already answered as pressed above, which leaves three
        // combinations. With the pointer over A while B holds the press, none of them is true for
        // A, so A stays unlit unless it is selected.
        selected |= (m_IsPointerDown && !m_IsPointerInside && EventSystems::SameObject(press, own)) ||
                    (!m_IsPointerDown && m_IsPointerInside && EventSystems::SameObject(press, own)) ||
                    (!m_IsPointerDown && m_IsPointerInside && !IsLive(press));
    } else {
        // Other events carry no press to compare with, so the pointer being over the control
        // suffices.
        selected |= m_IsPointerInside;
    }
    return selected;
}

void Selectable::UpdateSelectionState(EventSystems::BaseEventData* eventData)
{
    // Pressed is tested first, so a selected control still shows its pressed look while the
    // pointer holds it down.
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData)
{
    // An inactive control changes no state here, but the flag its caller has just set remains, and
    // OnEnableImpl reads the selection flag later.
    if (!IsActive())
        return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
{
    // Disabled replaces a local copy, so m_CurrentSelectionState keeps what the pointer and
    // selection last gave and the right look returns once the control can be used again.
    SelectionState state = m_CurrentSelectionState;
    if (IsActive() && !IsInteractable())
        state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransitionImpl(SelectionState state, bool instant)
{
    Color color{};
    Sprite* sprite = nullptr;
    Transil::String* trigger = nullptr;
    // The triggers object may be null. The trigger then stays null too, and TriggerAnimation
    // returns before it touches the object.
    AnimationTriggers* triggers = m_AnimationTriggers;
    switch (state) {
    case SelectionState::Normal:
        // No sprite: the swap's null override shows the image's own sprite again.
        color = m_Colors.m_NormalColor;
        trigger = triggers != nullptr ? triggers->m_NormalTrigger : nullptr;
        break;
    case SelectionState::Highlighted:
        color = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        trigger = triggers != nullptr ? triggers->m_HighlightedTrigger : nullptr;
        break;
    case SelectionState::Pressed:
        color = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        trigger = triggers != nullptr ? triggers->m_PressedTrigger : nullptr;
        break;
    case SelectionState::Disabled:
        color = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        trigger = triggers != nullptr ? triggers->m_DisabledTrigger : nullptr;
        break;
    }
    // An inactive object keeps its look: a tween or a trigger would never run, and its next enable transitions anew.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition) {
    case Transition::ColorTint: {
        // The multiplier scales alpha along with the colour channels: at 2, the default disabled
        // colour goes from about 0.78 grey at half alpha to about 1.57 at full alpha.
        const float m = m_Colors.m_ColorMultiplier;
        StartColorTween(Color{color.r * m, color.g * m, color.b * m, color.a * m}, instant);
        break;
    }
    case Transition::SpriteSwap:
        DoSpriteSwap(sprite);
        break;
    case Transition::Animation:
        TriggerAnimation(trigger);
        break;
    case Transition::None:
        break;
    }
}

// The flags go first, then the look is reset without a fade, since this runs while the control is
// being disabled. The current state is left as it is, because the next OnEnableImpl computes it
// afresh.
void Selectable::InstantClearStateImpl()
{
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    switch (m_Transition) {
    case Transition::ColorTint:
        // White is the neutral tint, so a disabled component shows the graphic's own colour and
        // not its normal colour.
        StartColorTween(Color{1.0f, 1.0f, 1.0f, 1.0f}, true);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(nullptr);
        break;
    case Transition::Animation:
        TriggerAnimation(m_AnimationTriggers != nullptr ? m_AnimationTriggers->m_NormalTrigger : nullptr);
        break;
    case Transition::None:
        break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant)
{
    if (!IsLive(m_TargetGraphic))
        return;
    // An instant change is a fade of zero length; otherwise the block's duration applies, 0.1 by
    // default.
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::DoSpriteSwap(Sprite* newSprite)
{
    if (Image* image = get_image(); IsLive(image))
        image->set_overrideSprite(newSprite);
}

void Selectable::TriggerAnimation(Transil::String* triggerName)
{
    Animator* animator = get_animator();
    // The animator has to be running and have a controller, or there is nothing that could take a
    // trigger. The empty name is tested here as well, before the resets, so a state without a
    // trigger leaves pending ones alone.
    if (!IsLive(animator) || !animator->get_enabled() || !animator->get_isActiveAndEnabled() ||
        !IsLive(reinterpret_cast<VexilEngine::Object*>(animator->get_runtimeAnimatorController())) ||
        Transil::String::IsNullOrEmpty(triggerName))
        return;
    // Every other state's trigger is cleared first, so a trigger set in a frame the animator has not yet run cannot
    // win over the new one.
    AnimationTriggers* triggers = m_AnimationTriggers;
    // The names passed in come from this same object, so a non-empty name means it exists. The
    // resets include the trigger about to fire, which is why SetTrigger has to come last.
    animator->ResetTrigger(triggers->m_NormalTrigger);
    animator->ResetTrigger(triggers->m_PressedTrigger);
    animator->ResetTrigger(triggers->m_HighlightedTrigger);
    animator->ResetTrigger(triggers->m_DisabledTrigger);
    animator->SetTrigger(triggerName);
}

void Selectable::OnPointerDownImpl(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    EventSystems::EventSystem* system = EventSystems::EventSystem::get_current();
    // Selection needs a usable control and a navigation mode other than None. The press below is
    // recorded either way, so a control with navigation None still shows its pressed look without
    // taking the selection.
    if (IsInteractable() && m_Navigation.m_Mode != Navigation::Mode::None && IsLive(system))
        system->SetSelectedGameObject(get_gameObject(), eventData);
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerUpImpl(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    // The selection from the press is not given up here, so a control that was clicked stays
    // highlighted after the pointer leaves, until it is deselected.
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnterImpl(EventSystems::PointerEventData* eventData)
{
    // Hovering has no button, so unlike the press handlers this one has nothing to filter. The
    // flag is set before evaluating, since the evaluation reads it.
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExitImpl(EventSystems::PointerEventData* eventData)
{
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelectImpl(EventSystems::BaseEventData* eventData)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselectImpl(EventSystems::BaseEventData* eventData)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

// The finders are called through their virtual names, so a derived control decides what counts as
// a neighbour. With no neighbour, Navigate does nothing and the selection stays.
void Selectable::OnMoveImpl(EventSystems::AxisEventData* eventData)
{
    switch (eventData->get_moveDir()) {
    case EventSystems::MoveDirection::Left:
        Navigate(eventData, FindSelectableOnLeft());
        break;
    case EventSystems::MoveDirection::Up:
        Navigate(eventData, FindSelectableOnUp());
        break;
    case EventSystems::MoveDirection::Right:
        Navigate(eventData, FindSelectableOnRight());
        break;
    case EventSystems::MoveDirection::Down:
        Navigate(eventData, FindSelectableOnDown());
        break;
    case EventSystems::MoveDirection::None:
        break;
    }
}

// Returns the signed amount the caller should add to its value, or nothing when the move was
// passed on to navigation or had no direction. Right and up are positive, and reverse flips the
// sign: a right-to-left scrollbar with a step of 0.1 gets +0.1 for a left move.
std::optional<float> Selectable::StepAlongAxis(EventSystems::AxisEventData* eventData, bool horizontal, bool reverse,
                                               float step)
{
    if (IsActive() && IsInteractable()) {
        switch (eventData->get_moveDir()) {
        case EventSystems::MoveDirection::Left:
            // A missing neighbour is what turns the move into a step. In automatic mode
            // FindSelectableOffAxis makes sure of it along the axis; in explicit mode an empty
            // link does the same, while a filled one makes the move navigate.
            if (horizontal && FindSelectableOnLeft() == nullptr)
                return reverse ? step : -step;
            break;
        case EventSystems::MoveDirection::Right:
            if (horizontal && FindSelectableOnRight() == nullptr)
                return reverse ? -step : step;
            break;
        case EventSystems::MoveDirection::Up:
            if (!horizontal && FindSelectableOnUp() == nullptr)
                return reverse ? -step : step;
            break;
        case EventSystems::MoveDirection::Down:
            if (!horizontal && FindSelectableOnDown() == nullptr)
                return reverse ? step : -step;
            break;
        case EventSystems::MoveDirection::None:
            return std::nullopt;
        }
    }
    // A move the control does not take (a neighbour lies that way, it crosses the axis, or the control is off)
    // navigates as any selectable's does.
    Selectable::OnMoveImpl(eventData);
    return std::nullopt;
}

// An axis control's own moves along its axis change its value, so automatic navigation finds no neighbour that way;
// across its axis, and in explicit or fixed-axis modes, it navigates as a plain selectable.
Selectable* Selectable::FindSelectableOffAxis(EventSystems::MoveDirection dir, bool horizontal)
{
    // Comparing the two flags covers both axes: for a vertical control, up is not left or right
    // and the control is not horizontal, so false equals false and up runs along its axis.
    const bool alongAxis =
        (dir == EventSystems::MoveDirection::Left || dir == EventSystems::MoveDirection::Right) == horizontal;
    if (m_Navigation.m_Mode == Navigation::Mode::Automatic && alongAxis)
        return nullptr;
    switch (dir) {
    case EventSystems::MoveDirection::Left:
        // The qualified calls run the plain search. The virtual finders of an axis control lead
        // back to this method, so using them here would recurse.
        return Selectable::FindSelectableOnLeftImpl();
    case EventSystems::MoveDirection::Right:
        return Selectable::FindSelectableOnRightImpl();
    case EventSystems::MoveDirection::Up:
        return Selectable::FindSelectableOnUpImpl();
    case EventSystems::MoveDirection::Down:
        return Selectable::FindSelectableOnDownImpl();
    case EventSystems::MoveDirection::None:
        break;
    }
    return nullptr;
}

void Selectable::SelectImpl()
{
    EventSystems::EventSystem* system = EventSystems::EventSystem::get_current();
    // A request made from inside a selection change is dropped, so a select or deselect handler
    // cannot start a second change in the middle of the first.
    if (!IsLive(system) || system->get_alreadySelecting())
        return;
    system->SetSelectedGameObject(get_gameObject(), system->get_baseEventDataCache());
}

void Selectable::Navigate(EventSystems::AxisEventData* eventData, Selectable* target)
{
    // An explicit link is returned by the finders unchecked, so it may name a destroyed or
    // inactive control; the selection then stays where it is.
    if (IsLive(target) && target->IsActive())
        eventData->set_selectedObject(target->get_gameObject());
}

namespace {
// The modes as bits: Horizontal 1, Vertical 2, Automatic both; Explicit (4) has neither and names its neighbours.
bool HasModeBit(Navigation::Mode mode, int32_t bit) { return (static_cast<int32_t>(mode) & bit) != 0; }
}  // namespace

Selectable* Selectable::FindSelectableOnLeftImpl()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnLeft;
    // The direction turns with the control: one rotated a quarter turn anticlockwise looks for its
    // left neighbour downwards on the screen. Modes without the horizontal bit, None and Vertical,
    // find nothing this way.
    if (HasModeBit(m_Navigation.m_Mode, 1))
        return FindSelectable(get_transform()->get_rotation() * Vector3{-1.0f, 0.0f, 0.0f});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRightImpl()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnRight;
    if (HasModeBit(m_Navigation.m_Mode, 1))
        return FindSelectable(get_transform()->get_rotation() * Vector3{1.0f, 0.0f, 0.0f});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUpImpl()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnUp;
    // Up and down use the vertical bit, so they find neighbours in the Vertical and Automatic
    // modes.
    if (HasModeBit(m_Navigation.m_Mode, 2))
        return FindSelectable(get_transform()->get_rotation() * Vector3{0.0f, 1.0f, 0.0f});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDownImpl()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnDown;
    if (HasModeBit(m_Navigation.m_Mode, 2))
        return FindSelectable(get_transform()->get_rotation() * Vector3{0.0f, -1.0f, 0.0f});
    return nullptr;
}

Vector3 Selectable::GetPointOnRectEdge(RectTransform* rect, Vector2 dir)
{
    if (!IsLive(rect))
        return Vector3{0.0f, 0.0f, 0.0f};
    // Scaled so that its larger component is 1: the point then lies on the rectangle's edge, not inside it.
    if (dir.x != 0.0f || dir.y != 0.0f) {
        // For a direction of (0.6, 0.8) the larger part is 0.8, giving (0.75, 1). On a rectangle
        // of 100 by 40 centred at the origin the point is then (37.5, 20), on the top edge. A zero
        // direction skips the division and gives the centre.
        const float larger = std::max(std::fabs(dir.x), std::fabs(dir.y));
        dir = Vector2{dir.x / larger, dir.y / larger};
    }
    Rect r = rect->get_rect();
    const Vector2 centre = r.get_center();
    const Vector2 size = r.get_size();
    return Vector3{centre.x + size.x * dir.x * 0.5f, centre.y + size.y * dir.y * 0.5f, 0.0f};
}

Selectable* Selectable::FindSelectable(Vector3 dir)
{
    dir = Vector3::NormalizeValue(dir);
    Transform* own = get_transform();
    // The edge point is computed in the control's own space, so the world direction is turned back
    // by its rotation first, and the resulting point is transformed to world space again.
    const Vector3 localDir = Quaternion::Inverse(own->get_rotation()) * dir;
    // Measuring from the edge facing the direction and not from the centre keeps a wide control's
    // own width out of the distance to its neighbours.
    const Vector3 pos =
        own->TransformPoint(GetPointOnRectEdge(Transil::As<RectTransform>(own), Vector2{localDir.x, localDir.y}));
    float bestScore = -std::numeric_limits<float>::infinity();
    Selectable* best = nullptr;
    SelectableList* list = get_allSelectables();
    for (int32_t i = 0; i < list->Count(); ++i) {
        Selectable* sel = list->get_Item(i);
        if (sel == this || !IsLive(sel))
            continue;
        // Controls that cannot be used or have navigation None are passed over here; an explicit
        // link to one is not filtered this way.
        if (!sel->IsInteractable() || sel->m_Navigation.m_Mode == Navigation::Mode::None)
            continue;
        Transform* t = sel->get_transform();
        Vector3 centre{0.0f, 0.0f, 0.0f};
        if (auto* rect = Transil::As<RectTransform>(t)) {
            const Vector2 c = rect->get_rect().get_center();
            centre = Vector3{c.x, c.y, 0.0f};
        }
        const Vector3 world = t->TransformPoint(centre);
        const Vector3 v{world.x - pos.x, world.y - pos.y, world.z - pos.z};
        const float dot = Vector3::Dot(dir, v);
        // Drops candidates behind or exactly beside the start point. One that sits on the start
        // point also gives zero, so the division below has no zero distance to meet.
        if (dot <= 0.0f)
            continue;
        // dot / |v|² is the cosine of the candidate's angle off the direction over its distance: the nearest one
        // ahead wins unless it lies far to the side.
        const float score = dot / Vector3::Dot(v, v);
        // One 200 straight ahead scores 200 / 40000 = 0.005, and one 100 ahead and 100 aside
        // scores 100 / 20000, the same. The strict comparison then keeps whichever comes first in
        // the list. At 50 ahead and 50 aside the score is 0.01, which beats both.
        if (score > bestScore) {
            bestScore = score;
            best = sel;
        }
    }
    // Still null when no candidate lies ahead, which callers take as no neighbour in that
    // direction.
    return best;
}

}  // namespace VexilEngine::UI
