/*
 * Pairs the data of each control with the methods that change it. Where a control has state
 * objects, Start calls SetState, so the picture matches the stored value before any input and
 * without raising an event. Fields marked as not serialized hold run-time state, while the private
 * ones with SerializeField hold starting values or settings. The group has no item of its own and
 * follows its buttons' OnToggle, and the drag item has no pictures and moves its own transform.
 */
#pragma once
// Controls that give one UI item a visible state or a behaviour: the toggle button and its group, the
// multi-state button, the up/down and up/down/hover buttons, the hover look and the drag item. None reads
// input: each follows the events of its item (sk2dUIBaseItemControl.uiItem) and switches whole state objects.
#include "Packages/SpriteToolkit/UI/UIItem.h"

namespace SpriteToolkit {

// Declared ahead because the event types below name these classes before they are defined.
struct sk2dUIToggleButton;
struct sk2dUIToggleButtonGroup;
struct sk2dUIMultiStateToggleButton;
struct sk2dUIUpDownHoverButton;
struct sk2dUIHoverItem;

using ToggleButtonEvent = Transil::Event<Transil::Action<sk2dUIToggleButton*>>;
using ToggleGroupEvent = Transil::Event<Transil::Action<sk2dUIToggleButtonGroup*>>;
using MultiStateEvent = Transil::Event<Transil::Action<sk2dUIMultiStateToggleButton*>>;
using UpDownHoverEvent = Transil::Event<Transil::Action<sk2dUIUpDownHoverButton*>>;
using HoverItemEvent = Transil::Event<Transil::Action<sk2dUIHoverItem*>>;

// An on/off button. Code that sets IsOn raises the event alone, while a press goes through
// ButtonToggle, which also sends the message.
struct sk2dUIToggleButton : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIToggleButton);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, offStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, onStateGO);
    // True toggles at the item's OnDown, false at its OnClick.
    TRANSIL_DECLARE_FIELD(bool, activateOnPress);
    TRANSIL_DECLARE_FIELD(bool, isOn, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Set by the group's Setup and cleared when the group lets the button go. While it is set, a
    // press can turn the button on but not off.
    TRANSIL_DECLARE_FIELD(bool, isInToggleGroup, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnToggleMethodName);
    TRANSIL_DECLARE_FIELD(ToggleButtonEvent, OnToggle);

    void Ctor();
    bool get_IsOn() { return isOn; }
    void set_IsOn(bool value);
    bool get_IsInToggleGroup() { return isInToggleGroup; }
    void set_IsInToggleGroup(bool value) { isInToggleGroup = value; }
    void OnEnable();
    void OnDisable();
    void Start() { SetState(); }
    void ButtonClick();
    void ButtonDown();
    void ButtonToggle();
    void SetState();
};

// A toggle button with a label of its own; no behaviour of its own.
struct sk2dUIToggleControl : sk2dUIToggleButton {
    TRANSIL_CLASS(sk2dUIToggleControl);
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, descriptionTextMesh);
};

// Keeps at most one of its live buttons on. It holds the selection both as an index and as a
// button, and ButtonToggle brings the two into line when the button changes.
struct sk2dUIToggleButtonGroup : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIToggleButtonGroup);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dUIToggleButton*>*, toggleBtns,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, sendMessageTarget);
    // -1 means no selection. The stored value is the starting selection, which Setup applies on
    // Awake.
    TRANSIL_DECLARE_FIELD(int32_t, selectedIndex,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Compared with the incoming button to tell a real change from a repeat. It is not serialized,
    // so a starting selection made in Awake counts as a change and raises OnChange.
    TRANSIL_DECLARE_FIELD(sk2dUIToggleButton*, selectedToggleButton,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnChangeMethodName);
    TRANSIL_DECLARE_FIELD(ToggleGroupEvent, OnChange);

    void Ctor();
    Transil::Array<sk2dUIToggleButton*>* get_ToggleBtns() { return toggleBtns; }
    int32_t get_SelectedIndex() { return selectedIndex; }
    void set_SelectedIndex(int32_t value);
    sk2dUIToggleButton* get_SelectedToggleButton() { return selectedToggleButton; }
    // The button must already be on, or the call has no effect, since ButtonToggle ignores a
    // button that is off. Null clears the selection.
    void set_SelectedToggleButton(sk2dUIToggleButton* value) { ButtonToggle(value); }
    void Awake() { Setup(); }
    void Setup();
    void AddNewToggleButtons(Transil::Array<sk2dUIToggleButton*>* newToggleBtns);
    void ClearExistingToggleBtns();
    void SetToggleButtonUsingSelectedIndex();
    void ButtonToggle(sk2dUIToggleButton* toggleButton);
};

// Shows one object out of a list and moves to the next at each press, going back to the first
// after the last.
struct sk2dUIMultiStateToggleButton : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIMultiStateToggleButton);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::GameObject*>*, states);
    TRANSIL_DECLARE_FIELD(bool, activateOnPress);
    TRANSIL_DECLARE_FIELD(int32_t, index, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnStateToggleMethodName);
    TRANSIL_DECLARE_FIELD(MultiStateEvent, OnStateToggle);

    void Ctor();
    int32_t get_Index() { return index; }
    void set_Index(int32_t value);
    // A missing array counts as no states, so SetState has nothing to walk through.
    int32_t StateCount() { return states != nullptr ? states->Length() : 0; }
    void OnEnable();
    void OnDisable();
    void Start() { SetState(); }
    void ButtonClick();
    void ButtonDown();
    void ButtonToggle();
    void SetState();
};

// Shows one object while held and another otherwise. It has no event of its own, so other code has
// to follow the item itself.
struct sk2dUIUpDownButton : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIUpDownButton);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, upStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, downStateGO);
    // Read only in OnEnable, so setting it on an enabled control changes nothing until it is next
    // enabled.
    TRANSIL_DECLARE_FIELD(bool, useOnReleaseInsteadOfOnUp,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isDown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, subscribedOnRelease, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    bool get_UseOnReleaseInsteadOfOnUp() { return useOnReleaseInsteadOfOnUp; }
    void InternalSetUseOnReleaseInsteadOfOnUp(bool state) { useOnReleaseInsteadOfOnUp = state; }
    void OnEnable();
    void OnDisable();
    void Start() { SetState(); }
    void ButtonDown();
    void ButtonUp();
    void SetState();
};

// Adds a hover look to the up/down button and reports when it becomes, or stops being, pressed or
// hovered.
struct sk2dUIUpDownHoverButton : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIUpDownHoverButton);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, upStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, downStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, hoverOverStateGO);
    TRANSIL_DECLARE_FIELD(bool, useOnReleaseInsteadOfOnUp,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isDown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Held apart from isDown because either can end first, for instance when a pressed finger
    // slides off.
    TRANSIL_DECLARE_FIELD(bool, isHover, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, subscribedOnRelease, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnToggleOverMethodName);
    TRANSIL_DECLARE_FIELD(UpDownHoverEvent, OnToggleOver);

    void Ctor();
    bool get_UseOnReleaseInsteadOfOnUp() { return useOnReleaseInsteadOfOnUp; }
    void InternalSetUseOnReleaseInsteadOfOnUp(bool state) { useOnReleaseInsteadOfOnUp = state; }
    bool get_IsOver() { return isDown || isHover; }
    void set_IsOver(bool value);
    void OnEnable();
    void OnDisable();
    void Start() { SetState(); }
    void ButtonDown();
    void ButtonUp();
    void ButtonHoverOver();
    void ButtonHoverOut();
    void SetState();
};

// Switches between two objects as the pointer enters and leaves the item.
struct sk2dUIHoverItem : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIHoverItem);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, outStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, overStateGO);
    TRANSIL_DECLARE_FIELD(bool, isOver, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnToggleHoverMethodName);
    TRANSIL_DECLARE_FIELD(HoverItemEvent, OnToggleHover);

    void Ctor();
    bool get_IsOver() { return isOver; }
    void set_IsOver(bool value);
    void OnEnable();
    void OnDisable();
    void Start() { SetState(); }
    void HoverOver() { set_IsOver(true); }
    void HoverOut() { set_IsOver(false); }
    void SetState();
};

// Moves its own transform with the touch between the item's OnDown and OnRelease.
struct sk2dUIDragItem : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUIDragItem);
    TRANSIL_DECLARE_FIELD(sk2dUIManager*, uiManager);
    // Distance from the finger to the item's position at the moment of the press; it keeps the
    // grabbed point under the finger.
    TRANSIL_DECLARE_FIELD(Vector3, offset, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // True exactly while UpdateBtnPosition is attached to the manager, so it decides whether the
    // handler is to be added or removed.
    TRANSIL_DECLARE_FIELD(bool, isBtnActive, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void OnEnable();
    void OnDisable();
    void ButtonDown();
    void ButtonRelease();
    void UpdateBtnPosition();
    Vector3 CalculateNewPos();
};

}  // namespace SpriteToolkit
