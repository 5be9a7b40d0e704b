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

// The clip an animator event came from and its weight in the evaluation.
struct AnimatorClipInfo {
    TRANSIL_CLASS(AnimatorClipInfo);
    TRANSIL_DECLARE_FIELD(int32_t, m_ClipInstanceID, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Weight, .Flags(Transil::kFieldPrivate));
    float get_weight() { return m_Weight; }
};

// A transition of an animator layer (a value the engine fills); its type's bit 1 marks a transition from the
// entry node, bit 2 one to the exit node.
struct AnimatorTransitionInfo {
    TRANSIL_CLASS(AnimatorTransitionInfo);
    TRANSIL_DECLARE_FIELD(int32_t, m_FullPath, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_UserName, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Name, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_NormalizedTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_AnyState, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_TransitionType, .Flags(Transil::kFieldPrivate));

    int32_t get_fullPathHash() { return m_FullPath; }
    int32_t get_nameHash() { return m_Name; }
    int32_t get_userNameHash() { return m_UserName; }
    float get_normalizedTime() { return m_NormalizedTime; }
    bool get_anyState() { return m_AnyState; }
    bool get_entry() { return (m_TransitionType & 2) != 0; }
    bool get_exit() { return (m_TransitionType & 4) != 0; }
    bool IsName(Transil::String* name);
    bool IsUserName(Transil::String* name);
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
    TRANSIL_DECLARE_FIELD(AnimatorStateInfo, m_AnimatorStateInfo);
    TRANSIL_DECLARE_FIELD(AnimatorClipInfo, m_AnimatorClipInfo);

    bool get_isFiredByLegacy() { return m_Source == AnimationEventSource::Legacy; }
    bool get_isFiredByAnimator() { return m_Source == AnimationEventSource::Animator; }
    // The state of the Animation that fired the event; logged as a misuse for another source, answered anyway.
    AnimationState* get_animationState();
    // The animator's state and clip the event came from; logged as a misuse for another source, answered anyway.
    AnimatorStateInfo get_animatorStateInfo();
    AnimatorClipInfo get_animatorClipInfo();

private:
    // False, and the misuse logged through Debug.LogError, when the event was not fired by `source`'s component:
    // a member of one source's events read on another's ("member" is the member's script name).
    bool CheckFiredBy(AnimationEventSource source, const char* member);
};

}  // namespace VexilEngine
