#pragma once
// Toggle: an on/off selectable that fades its check graphic in or out. ToggleGroup links toggles so that at most
// one is on and, unless switching off is allowed, exactly one.
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Core/CanvasUpdateRegistry.h"

#include "Runtime/ScriptingAPI/Events.h"

namespace VexilEngine::UI {

struct ToggleGroup;

struct ToggleEvent : Events::VexilEvent<bool> {
    TRANSIL_CLASS(ToggleEvent);
};

struct Toggle : Selectable {
    TRANSIL_CLASS(Toggle);
    enum class ToggleTransition : int32_t { None = 0, Fade = 1 };

    TRANSIL_DECLARE_FIELD(ToggleTransition, toggleTransition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Graphic*, graphic, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ToggleGroup*, m_Group, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ToggleEvent*, onValueChanged, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, m_IsOn, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    void Ctor();
    ToggleGroup* get_group() { return m_Group; }
    // Joins the group (leaving the old one) and shows the state at once.
    void set_group(ToggleGroup* value);
    bool get_isOn() { return m_IsOn; }
    void set_isOn(bool value) { Set(value); }
    void Set(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);

    void OnEnableImpl();
    void StartImpl() { PlayEffect(true); }
    void OnDisableImpl();
    void OnPointerClick(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Toggle::OnPointerClickImpl>(this, eventData);
    }
    void OnSubmit(EventSystems::BaseEventData* eventData)
    {
        Transil::CallVirtual<&Toggle::OnSubmitImpl>(this, eventData);
    }
    void OnPointerClickImpl(EventSystems::PointerEventData* eventData);
    void OnSubmitImpl(EventSystems::BaseEventData*) { InternalToggle(); }
    void RebuildImpl(CanvasUpdate) {}

private:
    void InternalToggle();
    void PlayEffect(bool instant);
};

using ToggleList = Transil::List<Toggle*>;

struct ToggleGroup : EventSystems::UIBehaviour {
    TRANSIL_CLASS(ToggleGroup);
    TRANSIL_DECLARE_FIELD(bool, m_AllowSwitchOff, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(ToggleList*, m_Toggles, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor() { m_Toggles = ToggleList::New(); }
    bool get_allowSwitchOff() { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Every other toggle of the group off, with notification; an argument error for a toggle not of the group.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn();
    // The toggles that are on, in registration order, as a new list.
    ToggleList* ActiveToggles();
    // Every toggle off, the group's switch-off rule unchanged afterwards.
    void SetAllTogglesOff();

private:
    void ValidateToggleIsInGroup(Toggle* toggle);
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::Toggle::ToggleTransition);
