#pragma once
// Selectable: the base of every interactive control. Three pointer and selection flags give one of four visual
// states, shown by a colour tint, a sprite swap or animation triggers; canvas groups above can forbid interaction.
// Every enabled selectable is kept in a registry in the order it was enabled, which the directional search walks
// for the nearest control in a direction (or the navigation's explicit links give it).
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/EventSystems/EventData.h"
#include "Packages/UI/EventSystems/EventInterfaces.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <cstdint>
#include <optional>

namespace VexilEngine {
struct Sprite;
}

namespace VexilEngine::UI {

struct Image;
struct Selectable;

// The colours of the four states, a multiplier and the fade's length in seconds.
struct ColorBlock {
    TRANSIL_CLASS(ColorBlock);
    TRANSIL_DECLARE_FIELD(Color, m_NormalColor,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("normalColor"));
    TRANSIL_DECLARE_FIELD(Color, m_HighlightedColor,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("highlightedColor")
                              .Attribute<FormerlySerializedAsAttribute>("m_SelectedColor"));
    TRANSIL_DECLARE_FIELD(Color, m_PressedColor,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("pressedColor"));
    TRANSIL_DECLARE_FIELD(Color, m_DisabledColor,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("disabledColor"));
    TRANSIL_DECLARE_FIELD(float, m_ColorMultiplier, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_FadeDuration,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("fadeDuration"));

    Color get_normalColor() { return m_NormalColor; }
    void set_normalColor(Color value) { m_NormalColor = value; }
    Color get_highlightedColor() { return m_HighlightedColor; }
    void set_highlightedColor(Color value) { m_HighlightedColor = value; }
    Color get_pressedColor() { return m_PressedColor; }
    void set_pressedColor(Color value) { m_PressedColor = value; }
    Color get_disabledColor() { return m_DisabledColor; }
    void set_disabledColor(Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }
    // Normal white, highlighted 245, pressed 200, disabled 200 at alpha 128 (of 255); multiplier 1, fade 0.1 s.
    static ColorBlock get_defaultColorBlock();
    bool operator==(const ColorBlock& other) const;
};

// The sprites of the highlighted, pressed and disabled states; the normal state shows the image's own.
struct SpriteState {
    TRANSIL_CLASS(SpriteState);
    TRANSIL_DECLARE_FIELD(Sprite*, m_HighlightedSprite, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Sprite*, m_PressedSprite, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Sprite*, m_DisabledSprite, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    Sprite* get_highlightedSprite() { return m_HighlightedSprite; }
    void set_highlightedSprite(Sprite* value) { m_HighlightedSprite = value; }
    Sprite* get_pressedSprite() { return m_PressedSprite; }
    void set_pressedSprite(Sprite* value) { m_PressedSprite = value; }
    Sprite* get_disabledSprite() { return m_DisabledSprite; }
    void set_disabledSprite(Sprite* value) { m_DisabledSprite = value; }
    bool operator==(const SpriteState& other) const = default;
};

// The animator trigger names of the four states.
struct AnimationTriggers : Transil::Object {
    TRANSIL_CLASS(AnimationTriggers);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_NormalTrigger,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("normalTrigger"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_HighlightedTrigger,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("highlightedTrigger")
                              .Attribute<FormerlySerializedAsAttribute>("m_SelectedTrigger"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_PressedTrigger,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("pressedTrigger"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_DisabledTrigger,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("disabledTrigger"));

    void Ctor();
    Transil::String* get_normalTrigger() { return m_NormalTrigger; }
    void set_normalTrigger(Transil::String* value) { m_NormalTrigger = value; }
    Transil::String* get_highlightedTrigger() { return m_HighlightedTrigger; }
    void set_highlightedTrigger(Transil::String* value) { m_HighlightedTrigger = value; }
    Transil::String* get_pressedTrigger() { return m_PressedTrigger; }
    void set_pressedTrigger(Transil::String* value) { m_PressedTrigger = value; }
    Transil::String* get_disabledTrigger() { return m_DisabledTrigger; }
    void set_disabledTrigger(Transil::String* value) { m_DisabledTrigger = value; }
};

// How a selectable finds its neighbours. Horizontal (1) and Vertical (2) are bits, Automatic both; Explicit uses
// the four links only.
struct Navigation {
    TRANSIL_CLASS(Navigation);
    enum class Mode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    TRANSIL_DECLARE_FIELD(Mode, m_Mode, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Selectable*, m_SelectOnUp, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Selectable*, m_SelectOnDown, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Selectable*, m_SelectOnLeft, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Selectable*, m_SelectOnRight, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    Mode get_mode() { return m_Mode; }
    void set_mode(Mode value) { m_Mode = value; }
    Selectable* get_selectOnUp() { return m_SelectOnUp; }
    void set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    Selectable* get_selectOnDown() { return m_SelectOnDown; }
    void set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    Selectable* get_selectOnLeft() { return m_SelectOnLeft; }
    void set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    Selectable* get_selectOnRight() { return m_SelectOnRight; }
    void set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }
    // Automatic, no links.
    static Navigation get_defaultNavigation();
    bool operator==(const Navigation& other) const = default;
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::Navigation::Mode);

namespace VexilEngine::UI {

using SelectableList = Transil::List<Selectable*>;
using CanvasGroupList = Transil::List<CanvasGroup*>;

struct Selectable : EventSystems::UIBehaviour {
    TRANSIL_CLASS(Selectable);
    enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    TRANSIL_DECLARE_FIELD(Navigation, m_Navigation, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Transition, m_Transition, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ColorBlock, m_Colors, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(SpriteState, m_SpriteState, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(AnimationTriggers*, m_AnimationTriggers,
                          .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_Interactable, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(Graphic*, m_TargetGraphic, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_GroupsAllowInteraction,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(SelectionState, m_CurrentSelectionState,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(CanvasGroupList*, m_CanvasGroupCache,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_IsPointerInside, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_IsPointerDown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_HasSelection, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static SelectableList* s_List;
    // The registry itself, not a copy.
    static SelectableList* get_allSelectables();
    static void ResetForTests() { s_List = nullptr; }

    void Ctor();

    Navigation get_navigation() { return m_Navigation; }
    void set_navigation(Navigation value);
    Transition get_transition() { return m_Transition; }
    void set_transition(Transition value);
    ColorBlock get_colors() { return m_Colors; }
    void set_colors(ColorBlock value);
    SpriteState get_spriteState() { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    AnimationTriggers* get_animationTriggers() { return m_AnimationTriggers; }
    void set_animationTriggers(AnimationTriggers* value);
    Graphic* get_targetGraphic() { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    bool get_interactable() { return m_Interactable; }
    void set_interactable(bool value);
    // The target graphic when it is an image; the setter stores it without re-evaluating.
    Image* get_image();
    void set_image(Image* value);
    Animator* get_animator();
    bool get_isPointerInside() { return m_IsPointerInside; }
    void set_isPointerInside(bool value) { m_IsPointerInside = value; }
    bool get_isPointerDown() { return m_IsPointerDown; }
    void set_isPointerDown(bool value) { m_IsPointerDown = value; }
    bool get_hasSelection() { return m_HasSelection; }
    void set_hasSelection(bool value) { m_HasSelection = value; }
    SelectionState get_currentSelectionState() { return m_CurrentSelectionState; }

    // The virtual operations after the behaviour's slots.
    void OnPointerEnter(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnPointerEnterImpl>(this, eventData);
    }
    void OnPointerExit(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnPointerExitImpl>(this, eventData);
    }
    void OnPointerDown(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnPointerDownImpl>(this, eventData);
    }
    void OnPointerUp(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnPointerUpImpl>(this, eventData);
    }
    void OnSelect(EventSystems::BaseEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnSelectImpl>(this, eventData);
    }
    void OnDeselect(EventSystems::BaseEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnDeselectImpl>(this, eventData);
    }
    void OnMove(EventSystems::AxisEventData* eventData)
    {
        Transil::CallVirtual<&Selectable::OnMoveImpl>(this, eventData);
    }
    bool IsInteractable() { return Transil::CallVirtual<&Selectable::IsInteractableImpl>(this); }
    void InstantClearState() { Transil::CallVirtual<&Selectable::InstantClearStateImpl>(this); }
    void DoStateTransition(SelectionState state, bool instant)
    {
        Transil::CallVirtual<&Selectable::DoStateTransitionImpl>(this, state, instant);
    }
    Selectable* FindSelectableOnLeft() { return Transil::CallVirtual<&Selectable::FindSelectableOnLeftImpl>(this); }
    Selectable* FindSelectableOnRight() { return Transil::CallVirtual<&Selectable::FindSelectableOnRightImpl>(this); }
    Selectable* FindSelectableOnUp() { return Transil::CallVirtual<&Selectable::FindSelectableOnUpImpl>(this); }
    Selectable* FindSelectableOnDown() { return Transil::CallVirtual<&Selectable::FindSelectableOnDownImpl>(this); }
    void Select() { Transil::CallVirtual<&Selectable::SelectImpl>(this); }

    void OnPointerEnterImpl(EventSystems::PointerEventData* eventData);
    void OnPointerExitImpl(EventSystems::PointerEventData* eventData);
    void OnPointerDownImpl(EventSystems::PointerEventData* eventData);
    void OnPointerUpImpl(EventSystems::PointerEventData* eventData);
    void OnSelectImpl(EventSystems::BaseEventData* eventData);
    void OnDeselectImpl(EventSystems::BaseEventData* eventData);
    void OnMoveImpl(EventSystems::AxisEventData* eventData);
    bool IsInteractableImpl() { return m_GroupsAllowInteraction && m_Interactable; }
    void InstantClearStateImpl();
    void DoStateTransitionImpl(SelectionState state, bool instant);
    Selectable* FindSelectableOnLeftImpl();
    Selectable* FindSelectableOnRightImpl();
    Selectable* FindSelectableOnUpImpl();
    Selectable* FindSelectableOnDownImpl();
    // Without an event system, or while it changes its selection, nothing happens.
    void SelectImpl();

    // The behaviour's slots Selectable overrides.
    void AwakeImpl();
    void OnEnableImpl();
    void OnDisableImpl();
    void OnDidApplyAnimationPropertiesImpl() { InternalEvaluateAndTransitionToSelectionState(false); }
    void OnCanvasGroupChangedImpl();

    bool IsPressed();
    bool IsPressed(EventSystems::BaseEventData*) { return IsPressed(); }
    bool IsHighlighted(EventSystems::BaseEventData* eventData);
    void UpdateSelectionState(EventSystems::BaseEventData* eventData);
    void EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData);
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    // The nearest registered selectable whose centre lies ahead of this rectangle's edge along the world direction:
    // the greatest cosine over distance, the earlier registered one on a tie; none when nothing lies ahead.
    Selectable* FindSelectable(Vector3 dir);
    // The point of the rectangle's edge where the direction leaves it, in its local space.
    static Vector3 GetPointOnRectEdge(RectTransform* rect, Vector2 dir);
    // Selects the target's game object through the event data when the target is live and active.
    static void Navigate(EventSystems::AxisEventData* eventData, Selectable* target);

protected:
    // For a control whose value runs along one axis (a slider, a scrollbar): a move along that axis with no
    // selectable that way gives the signed step to add to the value (negated when the value runs reversed); any
    // other move, or any move while inactive or not interactable, navigates and gives nothing.
    std::optional<float> StepAlongAxis(EventSystems::AxisEventData* eventData, bool horizontal, bool reverse,
                                       float step);
    // Such a control's search in a direction: automatic navigation finds nothing along its own axis (moves that way
    // step the value), any other finds as a selectable does.
    Selectable* FindSelectableOffAxis(EventSystems::MoveDirection dir, bool horizontal);
    void OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(Sprite* newSprite);
    void TriggerAnimation(Transil::String* triggerName);
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::Selectable::Transition);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Selectable::SelectionState);
