/*
 * Declares the clip data and the animator that plays it. Clips and frames are plain serializable
 * objects; the library and the animator are components. The play methods narrow down to PlayCore,
 * which sets the clip, rate and state that UpdateAnimation later reads. Operations a subclass may
 * replace come in pairs: a caller that dispatches virtually and a Slot method with the
 * implementation.
 */
#pragma once
// Flip-book animation: a library (sk2dSpriteAnimation) of clips, each a list of frames naming a sprite and
// perhaps an event, and the animator (sk2dSpriteAnimator) that plays them on the sprite of its object: a clip
// clock in frames advanced each LateUpdate, the frame to show from the clip's wrap mode, the events of every
// frame passed, in playing order, and a completion callback for a one-shot clip.
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Platform/Transil/Delegate.h"

namespace SpriteToolkit {

// The event fields matter when triggerEvent is set. An event passes the clip and frame index, not
// these values, so a handler reads them from the frame, for instance through GetFrame.
struct sk2dSpriteAnimationFrame : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteAnimationFrame);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection);
    TRANSIL_DECLARE_FIELD(int32_t, spriteId);
    TRANSIL_DECLARE_FIELD(bool, triggerEvent);
    TRANSIL_DECLARE_FIELD(Transil::String*, eventInfo);
    TRANSIL_DECLARE_FIELD(int32_t, eventInt);
    TRANSIL_DECLARE_FIELD(float, eventFloat);

    void Ctor();
    void CopyFrom(sk2dSpriteAnimationFrame* source) { CopyFromFull(source, true); }
    void CopyFromFull(sk2dSpriteAnimationFrame* source, bool full);
    void CopyTriggerFrom(sk2dSpriteAnimationFrame* source);
    void ClearTrigger();
};

enum class WrapMode : int32_t {
    Loop = 0,
    // With four frames and loopStart 2 the order is 0 1 2 3 2 3.
    LoopSection = 1,
    // Stops on the last frame and raises AnimationCompleted.
    Once = 2,
    // Four frames run 0 1 2 3 2 1 and start over.
    PingPong = 3,
    // Shows one random frame and stops, without a completion callback.
    RandomFrame = 4,
    // Begins at a random frame, then goes round like Loop.
    RandomLoop = 5,
    Single = 6
};

struct sk2dSpriteAnimationClip : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteAnimationClip);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteAnimationFrame*>*, frames);
    TRANSIL_DECLARE_FIELD(float, fps);
    // Used by LoopSection alone. LoopStartOf limits it when it is read, and the stored value stays
    // as it was.
    TRANSIL_DECLARE_FIELD(int32_t, loopStart);
    TRANSIL_DECLARE_FIELD(WrapMode, wrapMode);

    void Ctor();
    void CtorCopy(sk2dSpriteAnimationClip* source);
    void CopyFrom(sk2dSpriteAnimationClip* source);
    void Clear();
    bool get_Empty();
    sk2dSpriteAnimationFrame* GetFrame(int32_t index);
    int32_t FrameCount() { return Transil::ArrayBase::LengthOf(frames); }
};

// A clip id is an index into clips, so reordering the array changes which clip an animator's
// defaultClipId selects.
struct sk2dSpriteAnimation : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dSpriteAnimation);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteAnimationClip*>*, clips);

    sk2dSpriteAnimationClip* GetClipByName(Transil::String* name);
    sk2dSpriteAnimationClip* GetClipById(int32_t id);
    int32_t GetClipIdByName(Transil::String* name);
    int32_t GetClipIdByClip(sk2dSpriteAnimationClip* clip);
    sk2dSpriteAnimationClip* get_FirstValidClip();
};

// Declared ahead because the two callback types name the animator before its definition.
struct sk2dSpriteAnimator;
using AnimationCompletedAction = Transil::Action<sk2dSpriteAnimator*, sk2dSpriteAnimationClip*>;
using AnimationEventAction = Transil::Action<sk2dSpriteAnimator*, sk2dSpriteAnimationClip*, int32_t>;

// The animator's state bits.
enum class AnimatorState : int32_t { Init = 0, Playing = 1, Paused = 2 };

struct sk2dSpriteAnimator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dSpriteAnimator);
    TRANSIL_DECLARE_FIELD(sk2dSpriteAnimation*, library,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, defaultClipId,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, playAutomatically);
    TRANSIL_DECLARE_FIELD(sk2dSpriteAnimationClip*, currentClip,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The position in frames, fraction included, not in seconds. Looping modes don't reset it at a
    // wrap; the index is wrapped when it is computed.
    TRANSIL_DECLARE_FIELD(float, clipTime, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The rate in use, taken from the clip or an override when play starts; not positive until
    // then.
    TRANSIL_DECLARE_FIELD(float, clipFps, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The frame last shown and the point from which the next events are counted; -1 stands for
    // none.
    TRANSIL_DECLARE_FIELD(int32_t, previousFrame, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Raised when a Once clip runs out, and also when a null or frameless clip is played. Calling
    // Stop does not raise it.
    TRANSIL_DECLARE_FIELD(AnimationCompletedAction*, AnimationCompleted,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(AnimationEventAction*, AnimationEventTriggered,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    // The bits are independent: pausing keeps Playing set, so Resume continues from the same clock
    // position.
    TRANSIL_DECLARE_FIELD(int32_t, state, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dBaseSprite*, _sprite, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // PlayCore takes an override that is not above zero as a request for the clip's own rate.
    static constexpr float DefaultFps = 0.0f;
    // Combined with each animator's own state on update, so the global pause also holds the UI
    // animators, whatever clock they use.
    static int32_t globalState;

    void Ctor();

    void Play();
    void PlayByName(Transil::String* name) { PlayClip(GetClipByNameVerbose(name)); }
    void PlayClip(sk2dSpriteAnimationClip* clip) { PlayCore(clip, 0.0f, DefaultFps); }
    void PlayFromFrame(int32_t frame);
    void PlayFromFrameByName(Transil::String* name, int32_t frame);
    void PlayFromFrameOfClip(sk2dSpriteAnimationClip* clip, int32_t frame);
    void PlayFrom(float clipStartTime);
    void PlayFromByName(Transil::String* name, float clipStartTime);
    void PlayFromClip(sk2dSpriteAnimationClip* clip, float clipStartTime) { PlayCore(clip, clipStartTime, DefaultFps); }
    void PlayCore(sk2dSpriteAnimationClip* clip, float clipStartTime, float overrideFps);
    // Leaves the clip, clock, shown sprite and Paused bit as they are.
    void Stop() { state &= ~int32_t(AnimatorState::Playing); }
    void StopAndResetFrame();
    void Pause() { state |= int32_t(AnimatorState::Paused); }
    void Resume() { state &= ~int32_t(AnimatorState::Paused); }
    bool get_Paused() { return (state & int32_t(AnimatorState::Paused)) != 0; }
    void set_Paused(bool value) { value ? Pause() : Resume(); }
    static bool get_g_Paused() { return (globalState & int32_t(AnimatorState::Paused)) != 0; }
    static void set_g_Paused(bool value) { globalState = value ? int32_t(AnimatorState::Paused) : 0; }
    bool get_Playing() { return (state & int32_t(AnimatorState::Playing)) != 0; }
    bool IsPlayingName(Transil::String* name);
    bool IsPlayingClip(sk2dSpriteAnimationClip* clip);
    sk2dSpriteAnimationClip* get_CurrentClip() { return currentClip; }
    float get_ClipTimeSeconds();
    float get_ClipFps() { return clipFps; }
    void set_ClipFps(float value);
    int32_t get_CurrentFrame();
    void SetFrame(int32_t frame) { SetFrameTrigger(frame, true); }
    void SetFrameTrigger(int32_t currFrame, bool triggerEvent);
    sk2dSpriteAnimation* get_Library() { return library; }
    // The current clip is kept, so a plain Play call goes on with the clip from the earlier
    // library.
    void set_Library(sk2dSpriteAnimation* value) { library = value; }
    int32_t get_DefaultClipId() { return defaultClipId; }
    void set_DefaultClipId(int32_t value) { defaultClipId = value; }
    sk2dSpriteAnimationClip* get_DefaultClip() { return GetClipById(defaultClipId); }
    sk2dSpriteAnimationClip* GetClipById(int32_t id);
    sk2dSpriteAnimationClip* GetClipByName(Transil::String* name);
    int32_t GetClipIdByName(Transil::String* name);
    sk2dSpriteAnimationClip* GetClipByNameVerbose(Transil::String* name);
    void ClipNameError(Transil::String* name);
    void ClipIdError(int32_t id);
    static sk2dSpriteAnimator* AddComponent(VexilEngine::GameObject* go, sk2dSpriteAnimation* anim, int32_t clipId);
    void UpdateAnimation(float deltaTime);
    void Start();
    void OnEnable();

    // The virtual operations: the sprite getter, LateUpdate, SetSprite.
    sk2dBaseSprite* get_Sprite() { return Transil::CallVirtual<&sk2dSpriteAnimator::get_SpriteSlot>(this); }
    void LateUpdate() { Transil::CallVirtual<&sk2dSpriteAnimator::LateUpdateSlot>(this); }
    void SetSprite(sk2dSpriteCollectionData* spriteCollection, int32_t spriteId)
    {
        Transil::CallVirtual<&sk2dSpriteAnimator::SetSpriteSlot>(this, spriteCollection, spriteId);
    }
    // Implementations behind the callers above; calling one directly bypasses a subclass's
    // replacement.
    sk2dBaseSprite* get_SpriteSlot();
    void LateUpdateSlot();
    void SetSpriteSlot(sk2dSpriteCollectionData* spriteCollection, int32_t spriteId);

private:
    // These helpers expect a clip with at least one frame; the public methods check that before
    // calling them.
    void WarpClipToLocalTime(sk2dSpriteAnimationClip* clip, float time);
    void SetFrameInternal(int32_t currFrame);
    void ProcessEvents(int32_t start, int32_t last, int32_t direction);
    void OnAnimationCompleted();
    void ShowFrame(sk2dSpriteAnimationClip* clip, int32_t index);
    int32_t LoopStartOf(sk2dSpriteAnimationClip* clip);
};

// The animator on the UI's own clock (sk2dUITime): UI animations play on while the game's time is scaled or
// stopped.
struct sk2dUISpriteAnimator : sk2dSpriteAnimator {
    TRANSIL_CLASS(sk2dUISpriteAnimator);
    // Not a C++ override: it takes effect through its registration as LateUpdate in the class
    // record, and would be ignored without it.
    void LateUpdateSlot();
};

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::WrapMode);
