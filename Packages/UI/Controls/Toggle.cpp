#include "Packages/UI/Controls/Toggle.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <string>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::Toggle::ToggleTransition, "VexilEngine.UI", "Toggle/ToggleTransition", "Packages")
{
    b.Value("None", 0);
    b.Value("Fade", 1);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

TRANSIL_DEFINE_RECORD(ToggleEvent, "VexilEngine.UI", "Toggle/ToggleEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<bool>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&ToggleEvent::Ctor>();
}

TRANSIL_DEFINE_CLASS(Toggle, "VexilEngine.UI", "Toggle", "Packages", Selectable)
{
    b.Interface<EventSystems::IPointerClickHandler>();
    b.Interface<EventSystems::ISubmitHandler>();
    b.Interface<ICanvasElement>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_group);
    TRANSIL_METHOD(set_group);
    TRANSIL_METHOD(get_isOn);
    TRANSIL_METHOD(set_isOn);
    TRANSIL_OVERLOAD(Set, void(Toggle::*)(bool));
    TRANSIL_OVERLOAD(Set, void(Toggle::*)(bool, bool));
    TRANSIL_METHOD(SetToggleGroup);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(StartImpl, "Start");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnPointerClickImpl, "OnPointerClick").Virtual();
    TRANSIL_METHOD_AS(OnSubmitImpl, "OnSubmit").Virtual();
    TRANSIL_METHOD_AS(RebuildImpl, "Rebuild").Virtual();
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
}

void Toggle::Ctor()
{
    Selectable::Ctor();
    toggleTransition = ToggleTransition::Fade;
    onValueChanged = static_cast<ToggleEvent*>(Transil::NewObject(ToggleEvent::StaticClass()));
    onValueChanged->Ctor();
}

void Toggle::set_group(ToggleGroup* value)
{
    SetToggleGroup(value, true);
    PlayEffect(true);
}

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
{
    ToggleGroup* old = m_Group;
    if (IsLive(m_Group))
        m_Group->UnregisterToggle(this);
    // Enable and disable pass false: they register and unregister with the group kept; only set_group stores the
    // group given.
    if (setMemberValue)
        m_Group = newGroup;
    if (IsLive(m_Group) && IsActive())
        m_Group->RegisterToggle(this);
    if (IsLive(newGroup) && !EventSystems::SameObject(newGroup, old) && m_IsOn && IsActive())
        m_Group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback)
{
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    if (IsLive(m_Group) && IsActive()) {
        // Switching the group's last toggle off is undone when the group must keep one on.
        if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->get_allowSwitchOff())) {
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback)
        onValueChanged->Invoke(m_IsOn);
}

void Toggle::OnEnableImpl()
{
    Selectable::OnEnableImpl();
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisableImpl()
{
    SetToggleGroup(nullptr, false);
    Selectable::OnDisableImpl();
}

void Toggle::OnPointerClickImpl(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::InternalToggle()
{
    if (!IsActive() || !IsInteractable())
        return;
    Set(!m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (!IsLive(graphic))
        return;
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

TRANSIL_DEFINE_CLASS(ToggleGroup, "VexilEngine.UI", "ToggleGroup", "Packages", EventSystems::UIBehaviour)
{
    b.Attribute<DisallowMultipleComponent>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_allowSwitchOff);
    TRANSIL_METHOD(set_allowSwitchOff);
    TRANSIL_METHOD(RegisterToggle);
    TRANSIL_METHOD(UnregisterToggle);
    TRANSIL_METHOD(NotifyToggleOn);
    TRANSIL_METHOD(AnyTogglesOn);
    TRANSIL_METHOD(ActiveToggles);
    TRANSIL_METHOD(SetAllTogglesOff);
}

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle)
{
    if (toggle == nullptr || !m_Toggles->Contains(toggle)) {
        const std::string text = "Toggle " + Transil::ObjectToString(toggle)->ToUtf8() +
                                 " is not part of ToggleGroup " + Transil::ObjectToString(this)->ToUtf8();
        Transil::ThrowArgument(text.c_str());
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    if (!m_Toggles->Contains(toggle))
        m_Toggles->Add(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    if (m_Toggles->Contains(toggle))
        m_Toggles->Remove(toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    ValidateToggleIsInGroup(toggle);
    for (int32_t i = 0; i < m_Toggles->Count(); ++i) {
        Toggle* other = m_Toggles->get_Item(i);
        if (other == toggle)
            continue;
        other->Set(false, true);
    }
}

bool ToggleGroup::AnyTogglesOn()
{
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if (m_Toggles->get_Item(i)->get_isOn())
            return true;
    return false;
}

ToggleList* ToggleGroup::ActiveToggles()
{
    ToggleList* on = ToggleList::New();
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if (m_Toggles->get_Item(i)->get_isOn())
            on->Add(m_Toggles->get_Item(i));
    return on;
}

void ToggleGroup::SetAllTogglesOff()
{
    // Allowed for the turn of the loop, else the last toggle switched off would turn itself back on.
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        m_Toggles->get_Item(i)->Set(false, true);
    m_AllowSwitchOff = oldAllowSwitchOff;
}

}  // namespace VexilEngine::UI
