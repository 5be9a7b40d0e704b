/*
 * Turns the events of a UI item into state changes: a handler updates a flag or index, SetState
 * shows the matching objects, and a control with an event of its own raises it last, so listeners
 * read the new value. OnEnable adds the handlers and OnDisable takes the same ones away. Toggle
 * buttons report to their group through OnToggle, and the group switches the others off through
 * set_IsOn, which calls back into the group; the check for a button that is off ends that loop.
 * The drag item also listens to the manager's input update while it is held.
 */
#include "Packages/SpriteToolkit/UI/UIControls.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
using SetActive = void (*)(GameObject*, bool);
// The toggle, up/down, hover and up/down/hover controls switch their objects through this base
// class function; the multi-state button does its own checks and calls SetActive itself.
constexpr SetActive kControlsShow = &sk2dUIBaseItemControl::ChangeGameObjectActiveStateWithNullCheck;
Transil::String* ControlsEmpty() { return Transil::String::New(""); }
}  // namespace

// sk2dUIToggleButton

void sk2dUIToggleButton::Ctor()
{
    isOn = true;
    SendMessageOnToggleMethodName = ControlsEmpty();
}

// Raises OnToggle but sends no message, unlike ButtonToggle. It also ignores isInToggleGroup,
// which lets a group switch off a button that a press could not. The early return for an unchanged
// value keeps the group's repeated calls from raising events.
void sk2dUIToggleButton::set_IsOn(bool value)
{
    if (isOn == value)
        return;
    isOn = value;
    SetState();
    OnToggle.Raise(this);
}

void sk2dUIToggleButton::OnEnable()
{
    if (!HasItem())
        return;
    // Both events are followed whatever activateOnPress says, and the handlers test the flag when
    // they run, so it can be changed while the control is enabled.
    uiItem->OnClick += UIHandler<&sk2dUIToggleButton::ButtonClick>(this);
    uiItem->OnDown += UIHandler<&sk2dUIToggleButton::ButtonDown>(this);
}

void sk2dUIToggleButton::OnDisable()
{
    if (!HasItem())
        return;
    uiItem->OnClick -= UIHandler<&sk2dUIToggleButton::ButtonClick>(this);
    uiItem->OnDown -= UIHandler<&sk2dUIToggleButton::ButtonDown>(this);
}

void sk2dUIToggleButton::ButtonClick()
{
    if (!activateOnPress)
        ButtonToggle();
}

void sk2dUIToggleButton::ButtonDown()
{
    if (activateOnPress)
        ButtonToggle();
}

// The path taken by a press, and also open to other callers. Listeners of OnToggle run before the
// message goes out, so in a group the other buttons are already off when the message arrives.
void sk2dUIToggleButton::ButtonToggle()
{
    // In a group the selected button cannot be pressed off; it goes off when another one is chosen
    // or the group clears it.
    if (isOn && isInToggleGroup)
        return;
    isOn = !isOn;
    SetState();
    OnToggle.Raise(this);
    DoSendMessage(SendMessageOnToggleMethodName, this);
}

void sk2dUIToggleButton::SetState()
{
    kControlsShow(offStateGO, !isOn);
    kControlsShow(onStateGO, isOn);
}

// ButtonClick and ButtonDown are not registered here; OnEnable binds them by member pointer
// through UIHandler.
TRANSIL_DEFINE_CLASS(sk2dUIToggleButton, "", "sk2dUIToggleButton", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_IsOn);
    TRANSIL_METHOD(set_IsOn);
    TRANSIL_METHOD(get_IsInToggleGroup);
    TRANSIL_METHOD(set_IsInToggleGroup);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(ButtonToggle);
    TRANSIL_METHOD(SetState);
}

TRANSIL_DEFINE_CLASS(sk2dUIToggleControl, "", "sk2dUIToggleControl", "Packages", sk2dUIToggleButton) {}

// sk2dUIToggleButtonGroup

void sk2dUIToggleButtonGroup::Ctor() { SendMessageOnChangeMethodName = ControlsEmpty(); }

// Only stores the wish and lets the button carry it out: turning button 2 on raises its OnToggle,
// which reaches the group's ButtonToggle, and that switches the others off, records the selection
// and raises OnChange.
void sk2dUIToggleButtonGroup::set_SelectedIndex(int32_t value)
{
    if (selectedIndex == value)
        return;
    selectedIndex = value;
    SetToggleButtonUsingSelectedIndex();
}

// Brings the buttons to a known state, all off and marked as grouped, and then applies
// selectedIndex. It adds a handler to each live button, so a list that is already set up has to go
// through ClearExistingToggleBtns first, as AddNewToggleButtons does.
void sk2dUIToggleButtonGroup::Setup()
{
    if (toggleBtns != nullptr) {
        for (int32_t i = 0; i < toggleBtns->Length(); ++i) {
            sk2dUIToggleButton* button = (*toggleBtns)[i];
            if (!Alive(button))
                continue;
            button->set_IsInToggleGroup(true);
            // Switched off before the group subscribes, so this reset does not reach the group's
            // ButtonToggle.
            button->set_IsOn(false);
            button->OnToggle +=
                Transil::NewDelegate<Transil::Action<sk2dUIToggleButton*>, &sk2dUIToggleButtonGroup::ButtonToggle>(
                    this);
        }
    }
    SetToggleButtonUsingSelectedIndex();
}

// Swaps the list but keeps selectedIndex, which Setup applies to the new buttons: with index 1
// selected, the new list's button 1 is turned on. If the new list has only one button, index 1 is
// out of range and the selection becomes none.
void sk2dUIToggleButtonGroup::AddNewToggleButtons(Transil::Array<sk2dUIToggleButton*>* newToggleBtns)
{
    // Must come before the assignment, since it walks the old list to release those buttons.
    ClearExistingToggleBtns();
    toggleBtns = newToggleBtns;
    Setup();
}

void sk2dUIToggleButtonGroup::ClearExistingToggleBtns()
{
    if (toggleBtns == nullptr)
        return;
    for (int32_t i = 0; i < toggleBtns->Length(); ++i) {
        sk2dUIToggleButton* button = (*toggleBtns)[i];
        if (!Alive(button))
            continue;
        button->set_IsInToggleGroup(false);
        // The handler is removed before the button is switched off, so letting go of a button does
        // not count as a change of selection.
        button->OnToggle -=
            Transil::NewDelegate<Transil::Action<sk2dUIToggleButton*>, &sk2dUIToggleButtonGroup::ButtonToggle>(this);
        button->set_IsOn(false);
    }
}

// An index outside the list, or a missing list, selects nothing: the index becomes -1 and
// ButtonToggle(nullptr) switches the live buttons off. OnChange then follows only if a button had
// been selected before.
void sk2dUIToggleButtonGroup::SetToggleButtonUsingSelectedIndex()
{
    int32_t count = toggleBtns != nullptr ? toggleBtns->Length() : 0;
    if (selectedIndex >= 0 && selectedIndex < count) {
        (*toggleBtns)[selectedIndex]->set_IsOn(true);
    } else {
        selectedIndex = -1;
        ButtonToggle(nullptr);
    }
}

// Central point for selection changes, reached from a button's OnToggle, from
// set_SelectedToggleButton and, with null, when nothing is to be selected.
void sk2dUIToggleButtonGroup::ButtonToggle(sk2dUIToggleButton* toggleButton)
{
    // Switching the others off below raises their OnToggle and enters this method again; those
    // calls end here because the button they pass is off.
    if (toggleButton != nullptr && !toggleButton->get_IsOn())
        return;
    int32_t count = toggleBtns != nullptr ? toggleBtns->Length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        sk2dUIToggleButton* button = (*toggleBtns)[i];
        if (button != toggleButton && Alive(button))
            button->set_IsOn(false);
    }
    // Listeners hear only of a real change of button, not of a call that confirms the present one.
    if (toggleButton == selectedToggleButton)
        return;
    selectedToggleButton = toggleButton;
    // Looked up again because the change may have come from a press, which knows the button and
    // not its position. A button that is not in the list leaves -1.
    selectedIndex = -1;
    for (int32_t i = 0; toggleButton != nullptr && i < count; ++i) {
        if ((*toggleBtns)[i] == toggleButton) {
            selectedIndex = i;
            break;
        }
    }
    OnChange.Raise(this);
    if (sendMessageTarget != nullptr)
        SendUIMessage(sendMessageTarget, SendMessageOnChangeMethodName, this);
}

TRANSIL_DEFINE_CLASS(sk2dUIToggleButtonGroup, "", "sk2dUIToggleButtonGroup", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_ToggleBtns);
    TRANSIL_METHOD(get_SelectedIndex);
    TRANSIL_METHOD(set_SelectedIndex);
    TRANSIL_METHOD(get_SelectedToggleButton);
    TRANSIL_METHOD(set_SelectedToggleButton);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Setup);
    TRANSIL_METHOD(AddNewToggleButtons);
    TRANSIL_METHOD(ClearExistingToggleBtns);
}

// sk2dUIMultiStateToggleButton

void sk2dUIMultiStateToggleButton::Ctor()
{
    states = Transil::Array<GameObject*>::New(0);
    SendMessageOnStateToggleMethodName = ControlsEmpty();
}

// A negative value becomes 0, and setting the present index again raises nothing. The index is
// stored before the objects are switched, because SetState reads it.
void sk2dUIMultiStateToggleButton::set_Index(int32_t value)
{
    int32_t clamped = value < 0 ? 0 : (value > StateCount() ? StateCount() : value);
    if (clamped == index)
        return;
    index = clamped;
    SetState();
    OnStateToggle.Raise(this);
    DoSendMessage(SendMessageOnStateToggleMethodName, this);
}

void sk2dUIMultiStateToggleButton::OnEnable()
{
    if (!HasItem())
        return;
    uiItem->OnClick += UIHandler<&sk2dUIMultiStateToggleButton::ButtonClick>(this);
    uiItem->OnDown += UIHandler<&sk2dUIMultiStateToggleButton::ButtonDown>(this);
}

void sk2dUIMultiStateToggleButton::OnDisable()
{
    if (!HasItem())
        return;
    uiItem->OnClick -= UIHandler<&sk2dUIMultiStateToggleButton::ButtonClick>(this);
    uiItem->OnDown -= UIHandler<&sk2dUIMultiStateToggleButton::ButtonDown>(this);
}

void sk2dUIMultiStateToggleButton::ButtonClick()
{
    if (!activateOnPress)
        ButtonToggle();
}

void sk2dUIMultiStateToggleButton::ButtonDown()
{
    if (activateOnPress)
        ButtonToggle();
}

// Steps through the states and wraps round: with three states the index goes 0, 1, 2, 0. With a
// single state the result is 0 again, so set_Index returns early and a press raises nothing.
void sk2dUIMultiStateToggleButton::ButtonToggle() { set_Index(index + 1 < StateCount() ? index + 1 : 0); }

// Shows the object at index and hides the others, passing over entries that are null or no longer
// alive. SetActive is called only where the object's activity in the hierarchy differs from what
// is wanted.
void sk2dUIMultiStateToggleButton::SetState()
{
    for (int32_t i = 0; i < StateCount(); ++i) {
        GameObject* state = (*states)[i];
        if (state == nullptr || !Alive(state))
            continue;
        if (i == index && !state->get_activeInHierarchy())
            state->SetActive(true);
        else if (i != index && state->get_activeInHierarchy())
            state->SetActive(false);
    }
}

TRANSIL_DEFINE_CLASS(sk2dUIMultiStateToggleButton, "", "sk2dUIMultiStateToggleButton", "Packages",
                     sk2dUIBaseItemControl)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Index);
    TRANSIL_METHOD(set_Index);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(ButtonToggle);
    TRANSIL_METHOD(SetState);
}

// sk2dUIUpDownButton

void sk2dUIUpDownButton::OnEnable()
{
    if (!HasItem())
        return;
    uiItem->OnDown += UIHandler<&sk2dUIUpDownButton::ButtonDown>(this);
    // Remembers which event was chosen, so that OnDisable removes the handler from that same event
    // even if the setting was changed in between. A change of the setting takes effect at the next
    // enable.
    subscribedOnRelease = useOnReleaseInsteadOfOnUp;
    (subscribedOnRelease ? uiItem->OnRelease : uiItem->OnUp) += UIHandler<&sk2dUIUpDownButton::ButtonUp>(this);
}

void sk2dUIUpDownButton::OnDisable()
{
    if (!HasItem())
        return;
    uiItem->OnDown -= UIHandler<&sk2dUIUpDownButton::ButtonDown>(this);
    (subscribedOnRelease ? uiItem->OnRelease : uiItem->OnUp) -= UIHandler<&sk2dUIUpDownButton::ButtonUp>(this);
}

void sk2dUIUpDownButton::ButtonDown()
{
    isDown = true;
    SetState();
}

void sk2dUIUpDownButton::ButtonUp()
{
    isDown = false;
    SetState();
}

void sk2dUIUpDownButton::SetState()
{
    kControlsShow(upStateGO, !isDown);
    kControlsShow(downStateGO, isDown);
}

TRANSIL_DEFINE_CLASS(sk2dUIUpDownButton, "", "sk2dUIUpDownButton", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_METHOD(get_UseOnReleaseInsteadOfOnUp);
    TRANSIL_METHOD(InternalSetUseOnReleaseInsteadOfOnUp);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(SetState);
}

// sk2dUIUpDownHoverButton

void sk2dUIUpDownHoverButton::Ctor() { SendMessageOnToggleOverMethodName = ControlsEmpty(); }

// Switching on sets only isHover, while switching off clears both flags, so get_IsOver agrees with
// the value afterwards. This is the one path in the class that sends the message; the item's
// handlers raise just the event.
void sk2dUIUpDownHoverButton::set_IsOver(bool value)
{
    if (value == isDown && !isHover)
        return;
    if (value) {
        isHover = true;
    } else {
        isDown = false;
        isHover = false;
    }
    SetState();
    OnToggleOver.Raise(this);
    DoSendMessage(SendMessageOnToggleOverMethodName, this);
}

void sk2dUIUpDownHoverButton::OnEnable()
{
    if (!HasItem())
        return;
    uiItem->OnDown += UIHandler<&sk2dUIUpDownHoverButton::ButtonDown>(this);
    // Kept for OnDisable, as in the up/down button, because the setting may change while the
    // handler is attached.
    subscribedOnRelease = useOnReleaseInsteadOfOnUp;
    (subscribedOnRelease ? uiItem->OnRelease : uiItem->OnUp) += UIHandler<&sk2dUIUpDownHoverButton::ButtonUp>(this);
    uiItem->OnHoverOver += UIHandler<&sk2dUIUpDownHoverButton::ButtonHoverOver>(this);
    uiItem->OnHoverOut += UIHandler<&sk2dUIUpDownHoverButton::ButtonHoverOut>(this);
}

void sk2dUIUpDownHoverButton::OnDisable()
{
    if (!HasItem())
        return;
    uiItem->OnDown -= UIHandler<&sk2dUIUpDownHoverButton::ButtonDown>(this);
    (subscribedOnRelease ? uiItem->OnRelease : uiItem->OnUp) -= UIHandler<&sk2dUIUpDownHoverButton::ButtonUp>(this);
    uiItem->OnHoverOver -= UIHandler<&sk2dUIUpDownHoverButton::ButtonHoverOver>(this);
    uiItem->OnHoverOut -= UIHandler<&sk2dUIUpDownHoverButton::ButtonHoverOut>(this);
}

// Down and hover together make up one "over" state, and OnToggleOver marks a change of that state,
// not of either flag. Moving on, pressing, releasing and moving off raises it twice, at the first
// and last step. A press without hover raises it at down and again at up.
void sk2dUIUpDownHoverButton::ButtonDown()
{
    if (isDown)
        return;
    isDown = true;
    SetState();
    if (!isHover)
        OnToggleOver.Raise(this);
}

void sk2dUIUpDownHoverButton::ButtonUp()
{
    if (!isDown)
        return;
    isDown = false;
    SetState();
    if (!isHover)
        OnToggleOver.Raise(this);
}

void sk2dUIUpDownHoverButton::ButtonHoverOver()
{
    if (isHover)
        return;
    isHover = true;
    SetState();
    if (!isDown)
        OnToggleOver.Raise(this);
}

// Leaving while still pressed raises nothing, because isDown keeps the button over; the event then
// comes from ButtonUp.
void sk2dUIUpDownHoverButton::ButtonHoverOut()
{
    if (!isHover)
        return;
    isHover = false;
    SetState();
    if (!isDown)
        OnToggleOver.Raise(this);
}

void sk2dUIUpDownHoverButton::SetState()
{
    kControlsShow(upStateGO, !isDown && !isHover);
    // When one object serves both looks, two separate calls would undo each other: pressed without
    // hover, the first would show it and the second hide it. With different objects, both are
    // shown while the button is pressed under a hover.
    if (downStateGO == hoverOverStateGO) {
        kControlsShow(downStateGO, isDown || isHover);
    } else {
        kControlsShow(downStateGO, isDown);
        kControlsShow(hoverOverStateGO, isHover);
    }
}

TRANSIL_DEFINE_CLASS(sk2dUIUpDownHoverButton, "", "sk2dUIUpDownHoverButton", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_UseOnReleaseInsteadOfOnUp);
    TRANSIL_METHOD(InternalSetUseOnReleaseInsteadOfOnUp);
    TRANSIL_METHOD(get_IsOver);
    TRANSIL_METHOD(set_IsOver);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(SetState);
}

// sk2dUIHoverItem

void sk2dUIHoverItem::Ctor() { SendMessageOnToggleHoverMethodName = ControlsEmpty(); }

// The item's hover events and outside callers both come through here, so either way the picture,
// the event and the message follow, and a repeated value does nothing.
void sk2dUIHoverItem::set_IsOver(bool value)
{
    if (isOver == value)
        return;
    isOver = value;
    SetState();
    OnToggleHover.Raise(this);
    DoSendMessage(SendMessageOnToggleHoverMethodName, this);
}

void sk2dUIHoverItem::OnEnable()
{
    if (!HasItem())
        return;
    uiItem->OnHoverOver += UIHandler<&sk2dUIHoverItem::HoverOver>(this);
    uiItem->OnHoverOut += UIHandler<&sk2dUIHoverItem::HoverOut>(this);
}

void sk2dUIHoverItem::OnDisable()
{
    if (!HasItem())
        return;
    uiItem->OnHoverOver -= UIHandler<&sk2dUIHoverItem::HoverOver>(this);
    uiItem->OnHoverOut -= UIHandler<&sk2dUIHoverItem::HoverOut>(this);
}

void sk2dUIHoverItem::SetState()
{
    kControlsShow(overStateGO, isOver);
    kControlsShow(outStateGO, !isOver);
}

TRANSIL_DEFINE_CLASS(sk2dUIHoverItem, "", "sk2dUIHoverItem", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_IsOver);
    TRANSIL_METHOD(set_IsOver);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(SetState);
}

// sk2dUIDragItem

void sk2dUIDragItem::OnEnable()
{
    if (!HasItem())
        return;
    uiItem->OnDown += UIHandler<&sk2dUIDragItem::ButtonDown>(this);
    uiItem->OnRelease += UIHandler<&sk2dUIDragItem::ButtonRelease>(this);
}

// The handler on the manager is dealt with outside the item check, so a drag in progress is ended
// even if the item has gone.
void sk2dUIDragItem::OnDisable()
{
    if (HasItem()) {
        uiItem->OnDown -= UIHandler<&sk2dUIDragItem::ButtonDown>(this);
        uiItem->OnRelease -= UIHandler<&sk2dUIDragItem::ButtonRelease>(this);
    }
    if (isBtnActive) {
        // The manager may be gone before this control, so it is looked up without creating one and
        // tested before use.
        if (sk2dUIManager* manager = sk2dUIManager::get_Instance__NoCreate(); Alive(manager))
            manager->OnInputUpdate -= UIHandler<&sk2dUIDragItem::UpdateBtnPosition>(this);
        isBtnActive = false;
    }
}

void sk2dUIDragItem::ButtonDown()
{
    // A second OnDown without a release must not add the handler twice, since ButtonRelease
    // removes it just once.
    if (!isBtnActive)
        sk2dUIManager::get_Instance()->OnInputUpdate += UIHandler<&sk2dUIDragItem::UpdateBtnPosition>(this);
    isBtnActive = true;
    // CalculateNewPos adds offset to its result, so the old value has to be zeroed before the new
    // one is measured. With the item at x 2 and the finger at world x 1.5, offset becomes 0.5, and
    // a finger at 3 puts the item at 3.5. An offset of 0.5 left from the last drag would give 0
    // here and make the item jump to the finger.
    offset = Vector3{0, 0, 0};
    offset = get_transform()->get_position() - CalculateNewPos();
}

void sk2dUIDragItem::ButtonRelease()
{
    if (isBtnActive)
        sk2dUIManager::get_Instance()->OnInputUpdate -= UIHandler<&sk2dUIDragItem::UpdateBtnPosition>(this);
    isBtnActive = false;
}

void sk2dUIDragItem::UpdateBtnPosition() { get_transform()->set_position(CalculateNewPos()); }

// Puts the finger into the item's plane and adds the grab offset. The depth passed to the camera
// is the z distance to the item, for example 10 with the camera at z -10 and the item at 0, which
// relies on the camera looking along z. The item's own z is kept instead of the converted one.
Vector3 sk2dUIDragItem::CalculateNewPos()
{
    Vector2 pos = uiItem->get_Touch().get_position();
    Camera* camera = sk2dUIManager::GetUICameraForControl(get_gameObject());
    float z = get_transform()->get_position().z;
    Vector3 world = Transil::CheckNull(camera)->ScreenToWorldPoint(
        Vector3{pos.x, pos.y, z - camera->get_transform()->get_position().z});
    return Vector3{world.x, world.y, z} + offset;
}

// The handlers for press, release and movement are bound by member pointer and are not registered;
// the two methods listed are the ones that attach and detach them.
TRANSIL_DEFINE_CLASS(sk2dUIDragItem, "", "sk2dUIDragItem", "Packages", sk2dUIBaseItemControl)
{
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
}

}  // namespace SpriteToolkit
