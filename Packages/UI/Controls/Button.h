#pragma once
// Button: a selectable that invokes its click event on a left click or a submit. A submit shows the pressed look
// for one fade duration of unscaled time, then the state the selectable holds by then.
#include "Packages/UI/Controls/Selectable.h"

#include "Runtime/ScriptingAPI/Events.h"

#include "Platform/Transil/Coroutine.h"

namespace VexilEngine::UI {

struct ButtonClickedEvent : Events::VexilEvent<> {
    TRANSIL_CLASS(ButtonClickedEvent);
};

struct Button : Selectable {
    TRANSIL_CLASS(Button);
    TRANSIL_DECLARE_FIELD(ButtonClickedEvent*, m_OnClick,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("onClick"));

    void Ctor();
    ButtonClickedEvent* get_onClick() { return m_OnClick; }
    void set_onClick(ButtonClickedEvent* value) { m_OnClick = value; }

    void OnPointerClick(EventSystems::PointerEventData* eventData)
    {
        Transil::CallVirtual<&Button::OnPointerClickImpl>(this, eventData);
    }
    void OnSubmit(EventSystems::BaseEventData* eventData)
    {
        Transil::CallVirtual<&Button::OnSubmitImpl>(this, eventData);
    }
    void OnPointerClickImpl(EventSystems::PointerEventData* eventData);
    void OnSubmitImpl(EventSystems::BaseEventData* eventData);

private:
    void Press();
    Transil::Enumerator OnFinishSubmit();
};

}  // namespace VexilEngine::UI
