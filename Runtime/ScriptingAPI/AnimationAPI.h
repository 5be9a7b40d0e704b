#pragma once
// The scripts' legacy animation: the Animation component, its AnimationState handles, the AnimationClip asset,
// the keys of AnimationCurve and the AnimationEvent handed to event methods. Playing, blending and the clips'
// data are the animation library's.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/TrackedReference.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

// How a played state treats the others: those of its layer, or of every layer.
enum class PlayMode : int32_t {
    StopSameLayer = 0,
    StopAll = 4,
};

enum class AnimationEventSource : int32_t {
    NoSource = 0,
    Legacy = 1,
    Animator = 2,
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::PlayMode);
TRANSIL_DECLARE_ENUM(VexilEngine::AnimationEventSource);

namespace VexilEngine {

struct AnimationClip : Object {
    TRANSIL_CLASS(AnimationClip);
    float get_length();
};

// The handle of one state of an Animation; its pointer is cleared when the state goes.
struct AnimationState : TrackedReference {
    TRANSIL_CLASS(AnimationState);
    AnimationClip* get_clip();
};

struct Animation : Behaviour {
    TRANSIL_CLASS(Animation);
    AnimationClip* get_clip();
    void set_clip(AnimationClip* value);
    static void INTERNAL_CALL_Stop(Animation* self);
    void Stop() { INTERNAL_CALL_Stop(this); }
    bool Play(Transil::String* animation, PlayMode mode);
    bool Play(Transil::String* animation) { return Play(animation, PlayMode::StopSameLayer); }
    bool PlayDefaultAnimation(PlayMode mode);
    bool Play() { return PlayDefaultAnimation(PlayMode::StopSameLayer); }
    bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
    // Fades the named state in over fadeLength seconds and the others of its layer out.
    void CrossFade(Transil::String* animation, float fadeLength, PlayMode mode);
    void CrossFade(Transil::String* animation, float fadeLength)
    {
        CrossFade(animation, fadeLength, PlayMode::StopSameLayer);
    }
    void CrossFade(Transil::String* animation) { CrossFade(animation, 0.3f, PlayMode::StopSameLayer); }
    // Null when there is no state of that name.
    AnimationState* GetState(Transil::String* name);
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
    // The clip of the state of that name, or null.
    AnimationClip* GetClip(Transil::String* name);
};

// What an event method with an AnimationEvent parameter receives.
struct AnimationEvent : Transil::Object {
    TRANSIL_CLASS(AnimationEvent);
    TRANSIL_DECLARE_FIELD(float, m_Time);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_FunctionName);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_StringParameter);
    TRANSIL_DECLARE_FIELD(Object*, m_ObjectReferenceParameter);
    TRANSIL_DECLARE_FIELD(float, m_FloatParameter);
    TRANSIL_DECLARE_FIELD(int32_t, m_IntParameter);
    TRANSIL_DECLARE_FIELD(int32_t, m_MessageOptions);
    TRANSIL_DECLARE_FIELD(AnimationEventSource, m_Source);
    TRANSIL_DECLARE_FIELD(AnimationState*, m_StateSender);

    bool get_isFiredByLegacy() { return m_Source == AnimationEventSource::Legacy; }
    bool get_isFiredByAnimator() { return m_Source == AnimationEventSource::Animator; }
    // The state of the Animation that fired the event; logged as a misuse for another source, answered anyway.
    AnimationState* get_animationState();

private:
    // False, and the misuse logged through Debug.LogError, when the event was not fired by `source`'s component:
    // a member of one source's events read on another's ("member" is the member's script name).
    bool CheckFiredBy(AnimationEventSource source, const char* member);
};

}  // namespace VexilEngine
