/*
 * Declares script components that answer UI events or show a value. A sound item's handler hands
 * its clip to the static PlaySound, which fetches the audio manager and calls Play on it, so the
 * items hold no audio source. A tween item keeps its start, target and elapsed time in fields
 * within reach of both its button handlers and its coroutine. Sound and tween items derive from
 * sk2dUIBaseItemControl and so follow one sk2dUIItem, while the progress bar stands on its own.
 */
#pragma once
// Feedback of the toolkit's UI: the sound item, which plays clips on its item's events through the one shared UI
// audio source (sk2dUISoundItem, sk2dUIAudioManager); the tween item, which shrinks a button while it is pressed
// (sk2dUITweenItem); and the progress bar, which shows a value in [0, 1] with a clipped sprite, a scaled
// transform or a sliced sprite (sk2dUIProgressBar).
#include "Packages/SpriteToolkit/ShapedSprites.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"

#include "Platform/Transil/Coroutine.h"

namespace SpriteToolkit {

struct sk2dUIAudioManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIAudioManager);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioSource*, audioSrc,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // One pointer for the whole program, not one per object: sound items reach the manager without
    // holding a reference to it.
    static sk2dUIAudioManager* instance;
    static sk2dUIAudioManager* get_Instance();
    void Awake();
    void Setup();
    void Play(VexilEngine::AudioClip* clip);
};

struct sk2dUISoundItem : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUISoundItem);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, downButtonSound);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, upButtonSound);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, clickButtonSound);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioClip*, releaseButtonSound);

    // Enabling and disabling go through one method and differ only in the flag, which keeps both
    // directions in one place.
    void OnEnable() { Subscribe(true); }
    void OnDisable() { Subscribe(false); }
    void Subscribe(bool add);
    // The clip field is read when the handler runs, so a clip exchanged at run time is heard from
    // the next event on, without a new subscription.
    void PlayDownSound() { PlaySound(downButtonSound); }
    void PlayUpSound() { PlaySound(upButtonSound); }
    void PlayClickSound() { PlaySound(clickButtonSound); }
    void PlayReleaseSound() { PlaySound(releaseButtonSound); }
    // The result of get_Instance is used unchecked, so that call has to return an instance. The
    // clip is passed on as it is, even if its field was left null.
    static void PlaySound(VexilEngine::AudioClip* clip) { sk2dUIAudioManager::get_Instance()->Play(clip); }
};

struct sk2dUITweenItem : sk2dUIBaseItemControl {
    TRANSIL_CLASS(sk2dUITweenItem);
    // Not serialized, unlike onDownScale, so this scale is not part of the saved component.
    TRANSIL_DECLARE_FIELD(Vector3, onUpScale, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, onDownScale);
    TRANSIL_DECLARE_FIELD(float, tweenDuration);
    TRANSIL_DECLARE_FIELD(bool, canButtonBeHeldDown);
    TRANSIL_DECLARE_FIELD(bool, useOnReleaseInsteadOfOnUp,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // The tween's progress sits in the item rather than in coroutine locals, so it outlives a
    // single call and StartTweenTo can reach it too.
    TRANSIL_DECLARE_FIELD(bool, internalTweenInProgress, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, tweenTargetScale, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, tweenStartingScale, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, tweenTimeElapsed, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Kept apart from useOnReleaseInsteadOfOnUp, which may change while the item is enabled and
    // then no longer tells which event was hooked up.
    TRANSIL_DECLARE_FIELD(bool, subscribedUp, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, subscribedOnRelease, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    bool get_UseOnReleaseInsteadOfOnUp() { return useOnReleaseInsteadOfOnUp; }
    // Changes the flag alone; no subscription is moved here.
    void InternalSetUseOnReleaseInsteadOfOnUp(bool state) { useOnReleaseInsteadOfOnUp = state; }
    void Awake();
    void OnEnable();
    void OnDisable();
    void ButtonDown();
    void ButtonUp();
    void StartTweenTo(Vector3 target);
    Transil::Enumerator ScaleTween();
};

struct sk2dUIProgressBar : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIProgressBar);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, scalableBar);
    TRANSIL_DECLARE_FIELD(sk2dSprite*, BackgroundSprite);
    TRANSIL_DECLARE_FIELD(sk2dClippedSprite*, clippedSpriteBar);
    TRANSIL_DECLARE_FIELD(sk2dSlicedSprite*, slicedSpriteBar);
    TRANSIL_DECLARE_FIELD(bool, initializedSlicedSpriteDimensions,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, emptySlicedSpriteDimensions,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, fullHorizontalBorders,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, fullSlicedSpriteDimensions,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, currentDimensions, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Private but marked SerializeField, so the value is saved with the component, while
    // isProgressComplete is not.
    TRANSIL_DECLARE_FIELD(float, percent, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isProgressComplete, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The bar follows no sk2dUIItem whose target it could borrow, so it carries its own.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, sendMessageTarget);
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnProgressCompleteMethodName);
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnProgressComplete);

    void Ctor();
    float get_Value() { return percent; }
    void set_Value(float value);
    void FadeElementsTo(float alpha);
    void InitializeSlicedSpriteDimensions();
    void Start();
};

}  // namespace SpriteToolkit
