// The legacy animation members: the component's clip, play, stop and states, a clip's length, a state's clip,
// the script handles of states, and the AnimationEvent an event method receives.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"

#include "Platform/Transil/Object.h"

namespace VexilEngine::Bindings {

namespace {

::Animation& Self(Animation* self) { return GetNative<::Animation>(self); }

::AnimationState& NativeState(AnimationState* self) { return HandleValue<::AnimationState>(self); }

// The state's script handle, made on first request and kept through a handle the state holds; the state clears
// its pointer when it goes.
AnimationState* StateWrapper(::AnimationState* state)
{
    // No state is an ordinary answer here: a lookup by an unknown name and an event without a
    // legacy sender both pass null and get null back.
    if (state == nullptr)
        return nullptr;
    if (const ScriptingGCHandle handle = state->GetScriptWrapperHandle()) {
        // While the wrapper is still there, the same object is returned, so scripts can compare
        // two states by reference.
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(handle))
            return static_cast<AnimationState*>(target);
        // The handle has lost its target. It is freed and reset to 0 before a new wrapper is made,
        // since storing the new handle over it would leak the old one.
        ScriptingGCHandleFree(handle);
        state->SetScriptWrapperHandle(0);
    }
    AnimationState* wrapper = Transil::New<AnimationState>();
    // The wrapper holds the bare address and owns nothing; ReleaseStateWrapper sets it to null
    // when the state goes.
    wrapper->m_Ptr = state;
    state->SetScriptWrapperHandle(ScriptingGCHandleNew(wrapper));
    return wrapper;
}

// Counterpart of StateWrapper for a state that is going. The wrapper is reached through the handle
// first, because a freed handle can no longer lead to it. A script that kept the wrapper then
// finds m_Ptr null, and its next call raises a NullReferenceException instead of reading a dead
// state.
void ReleaseStateWrapper(::AnimationState& state)
{
    const ScriptingGCHandle handle = state.GetScriptWrapperHandle();
    // A state that no script asked for has no handle, so there is nothing to detach.
    if (handle == 0)
        return;
    if (auto* wrapper = static_cast<AnimationState*>(ScriptingGCHandleGetTarget(handle)))
        wrapper->m_Ptr = nullptr;
    ScriptingGCHandleFree(handle);
    state.SetScriptWrapperHandle(0);
}

}  // namespace

// The records cross as untyped pointers, so this file needs none of the Animator's own types.
void FillAnimatorEventRecords(AnimationEvent& target, const void* state, const void* clip);

namespace {

// Copies a native event into the script object that the event method receives. The cast is
// unchecked: the caller must pass an AnimationEvent.
void FillScriptEvent(void* scriptEvent, const ::AnimationEvent& event)
{
    auto* target = static_cast<AnimationEvent*>(scriptEvent);
    target->m_Time = event.time;
    target->m_FunctionName = ToScriptString(event.functionName.c_str());
    target->m_StringParameter = ToScriptString(event.data.c_str());
    ::Object* reference = event.objectReferenceParameter;
    target->m_ObjectReferenceParameter = WrapperOf<Object>(reference);
    target->m_FloatParameter = event.floatParameter;
    target->m_IntParameter = event.intParameter;
    target->m_MessageOptions = event.messageOptions;
    // The legacy sender is tested first, so an event with both a state and clip info counts as
    // Legacy and its animator records are not copied. With neither, it is NoSource.
    target->m_Source = event.stateSender != nullptr        ? AnimationEventSource::Legacy
                       : event.animatorClipInfo != nullptr ? AnimationEventSource::Animator
                                                           : AnimationEventSource::NoSource;
    target->m_StateSender = StateWrapper(event.stateSender);
    if (target->m_Source == AnimationEventSource::Animator)
        FillAnimatorEventRecords(*target, event.animatorStateInfo, event.animatorClipInfo);
}

}  // namespace

void InstallAnimationScriptServices()
{
    // The animation code reaches script objects through these two callbacks, one to fill an event
    // and one to detach a state's wrapper.
    SetAnimationEventFiller(&FillScriptEvent);
    SetAnimationStateWrapperRelease(&ReleaseStateWrapper);
}

AnimationClip* Animation_get_clip(Animation* self) { return WrapperOf<AnimationClip>(Self(self).GetClip()); }

void Animation_set_clip(Animation* self, AnimationClip* value)
{
    ::Animation& animation = Self(self);
    // The clip is stored by instance ID, and a null clip, or one without a native object, stores
    // 0. The animation's clip list is not touched, so a default clip that is missing from the list
    // can be read back but not played.
    animation.m_Animation = PPtr<::AnimationClip>::FromInstanceID(
        GetNativeOrNull(value) != nullptr ? GetNativeOrNull(value)->GetInstanceID() : 0);
}

void Animation_INTERNAL_CALL_Stop(Animation* self) { Self(self).Stop(); }

int32_t Animation_Play(Animation* self, Transil::String* name, int32_t mode)
{
    // The result crosses to scripts as an integer, 1 for started and 0 for not.
    return Self(self).Play(ToUtf8(name), mode) ? 1 : 0;
}

int32_t Animation_PlayDefaultAnimation(Animation* self, int32_t mode)
{
    return Self(self).PlayDefaultAnimation(mode) ? 1 : 0;
}

void Animation_CrossFade(Animation* self, Transil::String* name, float fadeLength, int32_t mode)
{
    Self(self).CrossFadeByName(ToUtf8(name), fadeLength, mode);
}

AnimationState* Animation_GetState(Animation* self, Transil::String* name)
{
    // An unknown name yields null, whereas an index out of range in GetStateAtIndex raises.
    return StateWrapper(Self(self).GetState(ToUtf8(name)));
}

AnimationState* Animation_GetStateAtIndex(Animation* self, int32_t index)
{
    ::Animation& animation = Self(self);
    // Indexes run from 0 to the count less one: with two states, 0 and 1 pass while -1 and 2 raise
    // before GetStateAt is reached.
    if (index < 0 || index >= animation.GetStateCount())
        RaiseVexilException("Animation State out of bounds!");
    return StateWrapper(animation.GetStateAt(index));
}

int32_t Animation_GetStateCount(Animation* self) { return Self(self).GetStateCount(); }

float AnimationClip_get_length(AnimationClip* self) { return GetNative<::AnimationClip>(self).GetLength(); }

AnimationClip* AnimationState_get_clip(AnimationState* self)
{
    return WrapperOf<AnimationClip>(NativeState(self).GetClip());
}

}  // namespace VexilEngine::Bindings
