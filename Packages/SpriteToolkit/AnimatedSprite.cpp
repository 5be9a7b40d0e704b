/*
 * Plays clips through a separate animator component and passes that animator's events on to the
 * sprite's own delegates. Calls go through one lookup that caches the animator, or adds it when
 * the object has none. OnEnable hooks the two proxy handlers into the animator and OnDisable
 * unhooks them, so events are relayed only in between. The handlers put the sprite in the
 * animator's place as sender and work out the arguments the older delegates expect. The class
 * blocks register the members under their script names.
 */
#include "Packages/SpriteToolkit/AnimatedSprite.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

TRANSIL_DEFINE_CLASS(AnimationCompleteDelegate, "", "sk2dAnimatedSprite/AnimationCompleteDelegate", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(AnimationEventDelegate, "", "sk2dAnimatedSprite/AnimationEventDelegate", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

// Tries the cached animator, then one already on the object, and only then adds one. The
// serialized library, clip id and autoplay flag are copied only to an animator added here; one
// that was found keeps its own settings. Later changes to those fields do not reach the animator,
// while set_Library and set_DefaultClipId do.
void sk2dAnimatedSprite::CheckAddAnimatorInternal()
{
    if (Alive(_animator))
        return;
    _animator = GetComponent<sk2dSpriteAnimator>();
    if (Alive(_animator))
        return;
    _animator = get_gameObject()->AddComponent<sk2dSpriteAnimator>();
    _animator->set_Library(anim);
    _animator->set_DefaultClipId(clipId);
    _animator->playAutomatically = playAutomatically;
}

sk2dSpriteAnimator* sk2dAnimatedSprite::get_Animator()
{
    CheckAddAnimatorInternal();
    return _animator;
}

void sk2dAnimatedSprite::Play()
{
    // get_Animator in the condition fills the cached field, which is why the body can use
    // _animator directly. PlayFrom and PlayFromFrame rely on the same order.
    if (sk2dSpriteAnimationClip* clip = get_Animator()->get_DefaultClip())
        _animator->PlayClip(clip);
}

void sk2dAnimatedSprite::PlayFrom(float clipStartTime)
{
    if (sk2dSpriteAnimationClip* clip = get_Animator()->get_DefaultClip())
        _animator->PlayFromClip(clip, clipStartTime);
}

void sk2dAnimatedSprite::PlayFromFrame(int32_t frame)
{
    if (sk2dSpriteAnimationClip* clip = get_Animator()->get_DefaultClip())
        _animator->PlayFromFrameOfClip(clip, frame);
}

sk2dAnimatedSprite* sk2dAnimatedSprite::AddComponent(GameObject* go, sk2dSpriteAnimation* anim, int32_t clipId)
{
    // The clip and its first frame are read before the component is added, so a null library
    // raises while the object is still unchanged. The clip needs at least one frame.
    sk2dSpriteAnimationClip* clip = (*Transil::CheckNull(anim)->clips)[clipId];
    sk2dSpriteAnimationFrame* first = (*clip->frames)[0];
    sk2dAnimatedSprite* sprite = Transil::CheckNull(go)->AddComponent<sk2dAnimatedSprite>();
    sprite->SetSpriteInCollection(first->spriteCollection, first->spriteId);
    sprite->anim = anim;
    return sprite;
}

void sk2dAnimatedSprite::OnEnable()
{
    CheckAddAnimatorInternal();
    // Both handlers are assigned, not added, so they replace any that were set on the animator
    // before. Code that sets its own handler there after this cuts off the sprite's delegates.
    _animator->AnimationCompleted =
        Transil::NewDelegate<AnimationCompletedAction, &sk2dAnimatedSprite::ProxyCompletedHandler>(this);
    _animator->AnimationEventTriggered =
        Transil::NewDelegate<AnimationEventAction, &sk2dAnimatedSprite::ProxyEventTriggeredHandler>(this);
}

void sk2dAnimatedSprite::OnDisable()
{
    CheckAddAnimatorInternal();
    // Clearing drops whatever handler is set at this point, not only the sprite's own.
    _animator->AnimationCompleted = nullptr;
    _animator->AnimationEventTriggered = nullptr;
}

void sk2dAnimatedSprite::ProxyCompletedHandler(sk2dSpriteAnimator*, sk2dSpriteAnimationClip* clip)
{
    // With no listener the search through the library is skipped.
    if (animationCompleteDelegate == nullptr)
        return;
    int32_t index = -1;
    // Clips are compared by pointer and the first match wins: in a library of three, the second
    // clip reports 1. A clip with the same name from another library does not match, and a missing
    // or destroyed library leaves -1.
    if (sk2dSpriteAnimation* library = get_Animator()->get_Library(); Alive(library) && library->clips != nullptr)
        for (int32_t i = 0; i < library->clips->Length(); ++i)
            if ((*library->clips)[i] == clip) {
                index = i;
                break;
            }
    animationCompleteDelegate->Invoke(this, index);
}

void sk2dAnimatedSprite::ProxyEventTriggeredHandler(sk2dSpriteAnimator*, sk2dSpriteAnimationClip* clip, int32_t frame)
{
    // The null check on the clip is reached only when there is a listener. The frame number must
    // be a valid index into the clip's frames.
    if (animationEventDelegate != nullptr)
        animationEventDelegate->Invoke(this, clip, (*Transil::CheckNull(clip)->frames)[frame], frame);
}

// Several functions register under one script name, for example PlayFrom and PlayByName both as
// "Play". They are overloads to scripts but have distinct names in C++, so each can be named
// without a cast.
TRANSIL_DEFINE_CLASS(sk2dAnimatedSprite, "", "sk2dAnimatedSprite", "Packages", sk2dSprite)
{
    TRANSIL_METHOD(CheckAddAnimatorInternal);
    TRANSIL_METHOD(get_Animator);
    TRANSIL_METHOD_AS(NeedBoxColliderSlot, "NeedBoxCollider").Virtual();
    TRANSIL_METHOD(get_Library);
    TRANSIL_METHOD(set_Library);
    TRANSIL_METHOD(get_DefaultClipId);
    TRANSIL_METHOD(set_DefaultClipId);
    TRANSIL_METHOD(get_g_paused);
    TRANSIL_METHOD(set_g_paused);
    TRANSIL_METHOD(get_Paused);
    TRANSIL_METHOD(set_Paused);
    TRANSIL_METHOD(get_CurrentClip);
    TRANSIL_METHOD(get_ClipTimeSeconds);
    TRANSIL_METHOD(get_ClipFps);
    TRANSIL_METHOD(set_ClipFps);
    TRANSIL_METHOD(get_Playing);
    TRANSIL_METHOD(get_isPlaying);
    TRANSIL_METHOD_AS(IsPlayingClip, "IsPlaying");
    TRANSIL_METHOD_AS(IsPlayingName, "IsPlaying");
    TRANSIL_METHOD(Play);
    TRANSIL_METHOD_AS(PlayFrom, "Play");
    TRANSIL_METHOD(PlayFromFrame);
    TRANSIL_METHOD_AS(PlayByName, "Play");
    TRANSIL_METHOD_AS(PlayFromFrameByName, "PlayFromFrame");
    TRANSIL_METHOD_AS(PlayByNameFrom, "Play");
    TRANSIL_METHOD_AS(PlayClipFrom, "Play");
    TRANSIL_METHOD_AS(PlayClipAt, "Play");
    TRANSIL_METHOD(Stop);
    TRANSIL_METHOD(StopAndResetFrame);
    TRANSIL_METHOD(Pause);
    TRANSIL_METHOD(Resume);
    TRANSIL_METHOD(SetFrame);
    TRANSIL_METHOD_AS(SetFrameTrigger, "SetFrame");
    TRANSIL_METHOD(GetClipIdByName);
    TRANSIL_METHOD(GetClipByName);
    TRANSIL_METHOD(UpdateAnimation);
    TRANSIL_METHOD(AddComponent);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(ProxyCompletedHandler);
    TRANSIL_METHOD(ProxyEventTriggeredHandler);
}

}  // namespace SpriteToolkit
