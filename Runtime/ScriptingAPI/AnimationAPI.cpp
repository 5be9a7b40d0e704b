/*
 * Describes the legacy animation types to the script runtime and holds the bodies of the members
 * that are more than a plain field read. Clip lookup by name goes through the Animation's states,
 * and transition names are compared as hashes from Animator::StringToHash. The source-specific
 * getters of AnimationEvent first pass through CheckFiredBy, which logs a mismatch but does not
 * stop the read.
 */
#include "Runtime/ScriptingAPI/AnimationAPI.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/String.h"

#include <string>
#include <utility>

namespace VexilEngine {

VEXIL_DEFINE_BOUND_CLASS(AnimationClip, "VexilEngine", "AnimationClip", "VexilEngine", Object)

VEXIL_DEFINE_BOUND_CLASS(AnimationState, "VexilEngine", "AnimationState", "VexilEngine", TrackedReference)

TRANSIL_DEFINE_CLASS(Animation, "VexilEngine", "Animation", "VexilEngine", Behaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(Animation);
    TRANSIL_METHOD(Stop);
    TRANSIL_METHOD(GetClip);
}
VEXIL_DEFINE_BOUND_MEMBERS(Animation)

AnimationClip* Animation::GetClip(Transil::String* name)
{
    // An unknown name yields no state, so the null check has to come before the clip is asked for.
    AnimationState* state = GetState(name);
    return state != nullptr ? state->get_clip() : nullptr;
}

TRANSIL_DEFINE_CLASS(AnimationEvent, "VexilEngine", "AnimationEvent", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Time);
    TRANSIL_FIELD(m_FunctionName);
    TRANSIL_FIELD(m_StringParameter);
    TRANSIL_FIELD(m_ObjectReferenceParameter);
    TRANSIL_FIELD(m_FloatParameter);
    TRANSIL_FIELD(m_IntParameter);
    TRANSIL_FIELD(m_MessageOptions);
    TRANSIL_FIELD(m_Source);
    TRANSIL_FIELD(m_StateSender);
    TRANSIL_FIELD(m_AnimatorStateInfo);
    TRANSIL_FIELD(m_AnimatorClipInfo);
    TRANSIL_METHOD(get_isFiredByLegacy);
    TRANSIL_METHOD(get_isFiredByAnimator);
    TRANSIL_METHOD(get_animationState);
    TRANSIL_METHOD(get_animatorStateInfo);
    TRANSIL_METHOD(get_animatorClipInfo);
}

TRANSIL_DEFINE_STRUCT(AnimatorClipInfo, "VexilEngine", "AnimatorClipInfo", "VexilEngine")
{
    TRANSIL_METHOD(get_weight);
}

TRANSIL_DEFINE_STRUCT(AnimatorTransitionInfo, "VexilEngine", "AnimatorTransitionInfo", "VexilEngine")
{
    TRANSIL_METHOD(get_fullPathHash);
    TRANSIL_METHOD(get_nameHash);
    TRANSIL_METHOD(get_userNameHash);
    TRANSIL_METHOD(get_normalizedTime);
    TRANSIL_METHOD(get_anyState);
    TRANSIL_METHOD(get_entry);
    TRANSIL_METHOD(get_exit);
    TRANSIL_METHOD(IsName);
    TRANSIL_METHOD(IsUserName);
}

bool AnimatorTransitionInfo::IsName(Transil::String* name)
{
    // Matches either the short name or the full path. Only hashes are stored, so the text itself
    // is never compared.
    return Animator::StringToHash(name) == m_Name || Animator::StringToHash(name) == m_FullPath;
}

// The user name has its own hash, which IsName does not consider.
bool AnimatorTransitionInfo::IsUserName(Transil::String* name) { return Animator::StringToHash(name) == m_UserName; }

bool AnimationEvent::CheckFiredBy(AnimationEventSource source, const char* member)
{
    if (m_Source == source)
        return true;
    // Any source other than Legacy is worded as "Animator"; the getters below pass only those two.
    // Reading animationState on an animator's event logs "AnimationEvent was not fired by
    // Animation component, you shouldn't use AnimationEvent.animationState".
    const char* component = source == AnimationEventSource::Legacy ? "Animation" : "Animator";
    const std::string text = std::string("AnimationEvent was not fired by ") + component +
                             " component, you shouldn't use AnimationEvent." + member;
    Debug::LogError(Transil::String::New(text.c_str()));
    return false;
}

AnimationState* AnimationEvent::get_animationState()
{
    // The result is ignored on purpose of the contract in the header: the caller gets the stored
    // field whatever the source, so it may be null here.
    CheckFiredBy(AnimationEventSource::Legacy, "animationState");
    return m_StateSender;
}

AnimatorStateInfo AnimationEvent::get_animatorStateInfo()
{
    // As above, a mismatch only logs, and the struct is returned as it is stored.
    CheckFiredBy(AnimationEventSource::Animator, "animatorStateInfo");
    return m_AnimatorStateInfo;
}

AnimatorClipInfo AnimationEvent::get_animatorClipInfo()
{
    CheckFiredBy(AnimationEventSource::Animator, "animatorClipInfo");
    return m_AnimatorClipInfo;
}

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::PlayMode, "VexilEngine", "PlayMode", "VexilEngine")
{
    // These names and numbers repeat the header's enumerators by hand, including the jump from 0
    // to 4, so a change has to be made in both places.
    b.Value("StopSameLayer", 0);
    b.Value("StopAll", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::AnimationEventSource, "VexilEngine", "AnimationEventSource", "VexilEngine")
{
    // CheckFiredBy and the isFiredBy getters compare against these same values, so they must stay
    // equal to the header's.
    b.Value("NoSource", 0);
    b.Value("Legacy", 1);
    b.Value("Animator", 2);
}
