#pragma once
// The toolkit's older, self-contained button (sk2dButton): it needs no UI manager. Each frame it looks for a
// touch or mouse press beginning on its own collider with nothing in front, then follows that finger in a
// coroutine, swapping its sprite between up, down and pressed pictures, scaling itself, playing its sounds,
// raising its events and, when the finger lifts over it, sending a message to a target object.
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Coroutine.h"

namespace SpriteToolkit {

struct sk2dButton;

struct ButtonHandlerDelegate : Transil::Delegate<void(sk2dButton*)> {
    TRANSIL_CLASS(ButtonHandlerDelegate);
};
using ButtonEvent = Transil::Event<ButtonHandlerDelegate>;

struct sk2dButton : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dButton);
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, viewCamera);
    TRANSIL_DECLARE_FIELD(Transil::String*, buttonDownSprite);
    TRANSIL_DECLARE_FIELD(Transil::String*, buttonUpSprite);
    TRANSIL_DECLARE_FIELD(Transil::String*, buttonPressedSprite);
    TRANSIL_DECLARE_FIELD(int32_t, buttonDownSpriteId, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, buttonUpSpriteId, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, buttonPressedSpriteId,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, buttonDownSound);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, buttonUpSound);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, buttonPressedSound);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, targetObject);
    TRANSIL_DECLARE_FIELD(Transil::String*, messageName);
    TRANSIL_DECLARE_FIELD(sk2dBaseSprite*, sprite, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, buttonDown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, targetScale);
    TRANSIL_DECLARE_FIELD(float, scaleTime);
    TRANSIL_DECLARE_FIELD(float, pressedWaitTime);
    TRANSIL_DECLARE_FIELD(ButtonEvent, ButtonPressedEvent);
    TRANSIL_DECLARE_FIELD(ButtonEvent, ButtonAutoFireEvent);
    TRANSIL_DECLARE_FIELD(ButtonEvent, ButtonDownEvent);
    TRANSIL_DECLARE_FIELD(ButtonEvent, ButtonUpEvent);

    void Ctor();
    void OnEnable() { buttonDown = false; }
    void Start();
    void Update();
    void UpdateSpriteIds();
    void PlaySound(VexilEngine::AudioClip* source);
    // The button's collider is hit by the ray and nothing lies in front of it.
    bool HitUncovered(VexilEngine::Vector3 screenPoint);
    Transil::Enumerator coHandleButtonPress(int32_t fingerId);
    Transil::Enumerator coScale(VexilEngine::Vector3 defaultScale, float startScale, float endScale);
    Transil::Enumerator LocalWaitForSeconds(float seconds);
    void ShowSprite(int32_t id);
};

}  // namespace SpriteToolkit
