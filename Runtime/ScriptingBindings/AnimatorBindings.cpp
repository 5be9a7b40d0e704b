// The Animator members: the name hash, the trigger and float setters by name, the controller; and the animator
// side of the AnimationEvent an event method receives.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"

#include "Platform/Transil/Object.h"

#include <cstring>

static_assert(sizeof(::AnimatorStateInfo) == sizeof(VexilEngine::AnimatorStateInfo),
              "the script state info is the engine's record");
static_assert(sizeof(::AnimatorClipInfo) == sizeof(VexilEngine::AnimatorClipInfo),
              "the script clip info is the engine's record");

namespace VexilEngine::Bindings {

namespace {

::Animator& Self(Animator* self) { return GetNative<::Animator>(self); }

// The failed sets' texts are formed for the log; the parameters stay as they were.
void ReportParameterError(::Animator& animator, int result, const std::string& name)
{
    const std::string text = ::Animator::ParameterErrorText(result, name.c_str());
    if (!text.empty())
        VEXIL_WARNING_OBJECT(text.c_str(), animator.GetInstanceID());
}

}  // namespace

// The animator's records in the script event: the source, the state and the clip (its instance ID 0 once the
// clip no longer resolves).
void FillAnimatorEventRecords(AnimationEvent& target, const void* state, const void* clip)
{
    if (state != nullptr)
        std::memcpy(static_cast<void*>(&target.m_AnimatorStateInfo), state, sizeof(AnimatorStateInfo));
    if (clip != nullptr) {
        std::memcpy(static_cast<void*>(&target.m_AnimatorClipInfo), clip, sizeof(AnimatorClipInfo));
        ::AnimationClip* source = PPtr<::AnimationClip>::FromInstanceID(target.m_AnimatorClipInfo.m_ClipInstanceID);
        if (source == nullptr)
            target.m_AnimatorClipInfo.m_ClipInstanceID = 0;
    }
}

int32_t Animator_StringToHash(Transil::String* name)
{
    if (name == nullptr)
        return 0;
    const std::string text = ToUtf8(name);
    return AnimatorStringToHash(text.c_str());
}

RuntimeAnimatorController* Animator_get_runtimeAnimatorController(Animator* self)
{
    return WrapperOf<RuntimeAnimatorController>(Self(self).GetRuntimeAnimatorController());
}

void Animator_SetTriggerString(Animator* self, Transil::String* name)
{
    ::Animator& animator = Self(self);
    const std::string text = name != nullptr ? ToUtf8(name) : std::string();
    const int result = animator.SetTrigger(AnimatorStringToHash(text.c_str()));
    if (result != kAnimatorSetOK)
        ReportParameterError(animator, result, text);
}

void Animator_ResetTriggerString(Animator* self, Transil::String* name)
{
    ::Animator& animator = Self(self);
    const std::string text = name != nullptr ? ToUtf8(name) : std::string();
    const int result = animator.ResetTrigger(AnimatorStringToHash(text.c_str()));
    if (result != kAnimatorSetOK)
        ReportParameterError(animator, result, text);
}

void Animator_SetFloatString(Animator* self, Transil::String* name, float value)
{
    ::Animator& animator = Self(self);
    const std::string text = name != nullptr ? ToUtf8(name) : std::string();
    const int result = animator.SetFloat(AnimatorStringToHash(text.c_str()), value);
    if (result != kAnimatorSetOK)
        ReportParameterError(animator, result, text);
}

}  // namespace VexilEngine::Bindings
