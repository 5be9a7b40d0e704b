/*
 * Holds one list macro per class, and each entry states once what is needed to bridge a script
 * member to the engine: class, kind, name, parameter types, call identifier, call signature and
 * key. The macros emit nothing by themselves; the user passes one macro for B and one for X, and
 * BoundMembers.h expands the same list into record lines, member bodies and check entries.
 * Parameter types and call signature must therefore change together.
 */
#pragma once
// The internal calls of the legacy animation classes (Animation, AnimationClip, AnimationState), joined into the
// engine's list in InternalCallKeys.h.
#include <cstdint>

namespace Transil {
struct String;
}

namespace VexilEngine {
// Names alone are enough here because the signatures use these classes only through pointers. An
// expansion that names a member, such as a body or a record line, needs the class complete.
struct Animation;
struct AnimationClip;
struct AnimationState;
struct Animator;
struct RuntimeAnimatorController;
// The fixed underlying type lets the enum be named before its enumerators are defined. The calls
// carry it as int32_t, so Pass casts a PlayMode argument on the way in.
enum class PlayMode : int32_t;
}  // namespace VexilEngine

// clang-format off
#define VEXIL_CALLS_Animation(B, X) \
    B(Animation, Method, get_clip, (), Animation_get_clip, AnimationClip*(Animation*), \
      "VexilEngine.Animation::get_clip()") \
    B(Animation, Method, set_clip, (AnimationClip*), Animation_set_clip, void(Animation*, AnimationClip*), \
      "VexilEngine.Animation::set_clip(VexilEngine.AnimationClip)") \
    B(Animation, PrivateStatic, INTERNAL_CALL_Stop, (Animation*), Animation_INTERNAL_CALL_Stop, void(Animation*), \
      "VexilEngine.Animation::INTERNAL_CALL_Stop(VexilEngine.Animation)") \
    B(Animation, Method, Play, (Transil::String*, PlayMode), Animation_Play, \
      int32_t(Animation*, Transil::String*, int32_t), "VexilEngine.Animation::Play(System.String,VexilEngine.PlayMode)") \
    B(Animation, Method, PlayDefaultAnimation, (PlayMode), Animation_PlayDefaultAnimation, \
      int32_t(Animation*, int32_t), "VexilEngine.Animation::PlayDefaultAnimation(VexilEngine.PlayMode)") \
    B(Animation, Method, CrossFade, (Transil::String*, float, PlayMode), Animation_CrossFade, \
      void(Animation*, Transil::String*, float, int32_t), \
      "VexilEngine.Animation::CrossFade(System.String,System.Single,VexilEngine.PlayMode)") \
    B(Animation, Method, GetState, (Transil::String*), Animation_GetState, \
      AnimationState*(Animation*, Transil::String*), "VexilEngine.Animation::GetState(System.String)") \
    B(Animation, PrivateMethod, GetStateAtIndex, (int32_t), Animation_GetStateAtIndex, \
      AnimationState*(Animation*, int32_t), "VexilEngine.Animation::GetStateAtIndex(System.Int32)") \
    B(Animation, PrivateMethod, GetStateCount, (), Animation_GetStateCount, int32_t(Animation*), \
      "VexilEngine.Animation::GetStateCount()")

// The member takes no arguments, yet the call has one: Forward counts 1 for the object plus 0
// parameters and refuses to compile on any other arity.
#define VEXIL_CALLS_AnimationClip(B, X) \
    B(AnimationClip, Method, get_length, (), AnimationClip_get_length, float(AnimationClip*), \
      "VexilEngine.AnimationClip::get_length()")

#define VEXIL_CALLS_AnimationState(B, X) \
    B(AnimationState, Method, get_clip, (), AnimationState_get_clip, AnimationClip*(AnimationState*), \
      "VexilEngine.AnimationState::get_clip()")

// StringToHash is Static, so its call has no object and an arity of 0 + 1 = 1. SetFloatString is a
// Method with two parameters, so its call takes 1 + 2 = 3.
#define VEXIL_CALLS_Animator(B, X) \
    B(Animator, Static, StringToHash, (Transil::String*), Animator_StringToHash, int32_t(Transil::String*), \
      "VexilEngine.Animator::StringToHash(System.String)") \
    B(Animator, Method, get_runtimeAnimatorController, (), Animator_get_runtimeAnimatorController, \
      RuntimeAnimatorController*(Animator*), "VexilEngine.Animator::get_runtimeAnimatorController()") \
    B(Animator, Method, SetTriggerString, (Transil::String*), Animator_SetTriggerString, \
      void(Animator*, Transil::String*), "VexilEngine.Animator::SetTriggerString(System.String)") \
    B(Animator, Method, ResetTriggerString, (Transil::String*), Animator_ResetTriggerString, \
      void(Animator*, Transil::String*), "VexilEngine.Animator::ResetTriggerString(System.String)") \
    B(Animator, Method, SetFloatString, (Transil::String*, float), Animator_SetFloatString, \
      void(Animator*, Transil::String*, float), "VexilEngine.Animator::SetFloatString(System.String,System.Single)")
// clang-format on
