/*
 * Turns left clicks and submits into calls of the click event. Both handlers go through Press,
 * which ignores them while the button is inactive or not interactable. A submit has no pointer to
 * show a press, so it also switches to the pressed look and starts a coroutine that ends it.
 */
#include "Packages/UI/Controls/Button.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

namespace VexilEngine::UI {

TRANSIL_DEFINE_RECORD(ButtonClickedEvent, "VexilEngine.UI", "Button/ButtonClickedEvent", "Packages",
                      &Transil::ParentClassOf<Events::VexilEvent<>>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    b.Constructor<&ButtonClickedEvent::Ctor>();
}

TRANSIL_DEFINE_CLASS(Button, "VexilEngine.UI", "Button", "Packages", Selectable)
{
    b.Interface<EventSystems::IPointerClickHandler>();
    b.Interface<EventSystems::ISubmitHandler>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_onClick);
    TRANSIL_METHOD(set_onClick);
    TRANSIL_METHOD_AS(OnPointerClickImpl, "OnPointerClick").Virtual();
    TRANSIL_METHOD_AS(OnSubmitImpl, "OnSubmit").Virtual();
}

void Button::Ctor()
{
    Selectable::Ctor();
    m_OnClick = static_cast<ButtonClickedEvent*>(Transil::NewObject(ButtonClickedEvent::StaticClass()));
    // NewObject only allocates, so the event's constructor is called by hand.
    m_OnClick->Ctor();
}

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    m_OnClick->Invoke();
}

void Button::OnPointerClickImpl(EventSystems::PointerEventData* eventData)
{
    if (eventData->button != EventSystems::PointerEventData::InputButton::Left)
        return;
    Press();
}

void Button::OnSubmitImpl(EventSystems::BaseEventData*)
{
    Press();
    // A click listener may have switched the button off.
    if (!IsActive() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

Transil::Enumerator Button::OnFinishSubmit()
{
    const float fadeTime = get_colors().get_fadeDuration();
    float elapsedTime = 0.0f;
    // The current frame's time is added before the first yield. A fade of zero skips the loop, so
    // the look is restored without waiting a frame.
    while (elapsedTime < fadeTime) {
        elapsedTime += Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    // The state is read now, not at the submit, so a change during the fade is respected.
    DoStateTransition(get_currentSelectionState(), false);
}

}  // namespace VexilEngine::UI
