#pragma once
// The older all-in-one animated sprite (sk2dAnimatedSprite): a sprite that plays clips through a sprite animator it
// finds on its object or adds there, every member forwarding to that animator, and that relays the animator's
// completion and frame events to its own two delegates with itself as the sender.
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Platform/Transil/Delegate.h"

namespace SpriteToolkit {

struct sk2dAnimatedSprite;

// (sprite, index of the clip in the animator's library, -1 when it is not there).
struct AnimationCompleteDelegate : Transil::Delegate<void(sk2dAnimatedSprite*, int32_t)> {
    TRANSIL_CLASS(AnimationCompleteDelegate);
};
// (sprite, clip, the clip's frame at the index, the index).
struct AnimationEventDelegate
    : Transil::Delegate<void(sk2dAnimatedSprite*, sk2dSpriteAnimationClip*, sk2dSpriteAnimationFrame*, int32_t)> {
    TRANSIL_CLASS(AnimationEventDelegate);
};

struct sk2dAnimatedSprite : sk2dSprite {
    TRANSIL_CLASS(sk2dAnimatedSprite);
    TRANSIL_DECLARE_FIELD(sk2dSpriteAnimator*, _animator,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dSpriteAnimation*, anim);
    TRANSIL_DECLARE_FIELD(int32_t, clipId);
    TRANSIL_DECLARE_FIELD(bool, playAutomatically);
    TRANSIL_DECLARE_FIELD(bool, createCollider);
    TRANSIL_DECLARE_FIELD(AnimationCompleteDelegate*, animationCompleteDelegate,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(AnimationEventDelegate*, animationEventDelegate,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    static constexpr float DefaultFps = 0.0f;

    // Every member below runs it first.
    void CheckAddAnimatorInternal();
    sk2dSpriteAnimator* get_Animator();
    bool NeedBoxColliderSlot() { return createCollider; }

    sk2dSpriteAnimation* get_Library() { return get_Animator()->get_Library(); }
    void set_Library(sk2dSpriteAnimation* value) { get_Animator()->set_Library(value); }
    int32_t get_DefaultClipId() { return get_Animator()->get_DefaultClipId(); }
    void set_DefaultClipId(int32_t value) { get_Animator()->set_DefaultClipId(value); }
    static bool get_g_paused() { return sk2dSpriteAnimator::get_g_Paused(); }
    static void set_g_paused(bool value) { sk2dSpriteAnimator::set_g_Paused(value); }
    bool get_Paused() { return get_Animator()->get_Paused(); }
    void set_Paused(bool value) { get_Animator()->set_Paused(value); }
    sk2dSpriteAnimationClip* get_CurrentClip() { return get_Animator()->get_CurrentClip(); }
    float get_ClipTimeSeconds() { return get_Animator()->get_ClipTimeSeconds(); }
    float get_ClipFps() { return get_Animator()->get_ClipFps(); }
    void set_ClipFps(float value) { get_Animator()->set_ClipFps(value); }
    bool get_Playing() { return get_Animator()->get_Playing(); }
    bool get_isPlaying() { return get_Playing(); }
    bool IsPlayingClip(sk2dSpriteAnimationClip* clip) { return get_Animator()->IsPlayingClip(clip); }
    bool IsPlayingName(Transil::String* name) { return get_Animator()->IsPlayingName(name); }

    // The default clip, from the start, a time or a frame; nothing when the animator has none.
    void Play();
    void PlayFrom(float clipStartTime);
    void PlayFromFrame(int32_t frame);
    void PlayByName(Transil::String* name) { get_Animator()->PlayByName(name); }
    void PlayFromFrameByName(Transil::String* name, int32_t frame) { get_Animator()->PlayFromFrameByName(name, frame); }
    void PlayByNameFrom(Transil::String* name, float clipStartTime)
    {
        get_Animator()->PlayFromByName(name, clipStartTime);
    }
    void PlayClipFrom(sk2dSpriteAnimationClip* clip, float clipStartTime)
    {
        get_Animator()->PlayFromClip(clip, clipStartTime);
    }
    void PlayClipAt(sk2dSpriteAnimationClip* clip, float clipStartTime, float overrideFps)
    {
        get_Animator()->PlayCore(clip, clipStartTime, overrideFps);
    }
    void Stop() { get_Animator()->Stop(); }
    void StopAndResetFrame() { get_Animator()->StopAndResetFrame(); }
    void Pause() { get_Animator()->Pause(); }
    void Resume() { get_Animator()->Resume(); }
    void SetFrame(int32_t frame) { get_Animator()->SetFrame(frame); }
    void SetFrameTrigger(int32_t frame, bool triggerEvent) { get_Animator()->SetFrameTrigger(frame, triggerEvent); }
    int32_t GetClipIdByName(Transil::String* name) { return get_Animator()->GetClipIdByName(name); }
    sk2dSpriteAnimationClip* GetClipByName(Transil::String* name) { return get_Animator()->GetClipByName(name); }
    void UpdateAnimation(float deltaTime) { get_Animator()->UpdateAnimation(deltaTime); }

    // Adds the sprite showing the clip's first frame, its library the given one.
    static sk2dAnimatedSprite* AddComponent(VexilEngine::GameObject* go, sk2dSpriteAnimation* anim, int32_t clipId);

    void OnEnable();
    void OnDisable();
    void Start() { CheckAddAnimatorInternal(); }
    void ProxyCompletedHandler(sk2dSpriteAnimator* animator, sk2dSpriteAnimationClip* clip);
    void ProxyEventTriggeredHandler(sk2dSpriteAnimator* animator, sk2dSpriteAnimationClip* clip, int32_t frame);
};

}  // namespace SpriteToolkit
