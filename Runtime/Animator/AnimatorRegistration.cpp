/*
 * Hands the class registry the callbacks for the avatar, the controller classes and the animator,
 * each entry pairing a class ID with its type registration and, where the class has them, its
 * start-up and clean-up.
 */
#include "Runtime/Animator/AnimatorRegistration.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterAnimatorClassLifecycles()
{
    SetClassLifecycleCallbacks(Avatar::GetClassIDStatic(), &Avatar::RegisterClass, &Avatar::InitializeClass, nullptr,
                               nullptr);
    // The controllers' common base passes only its type registration; the derived controllers
    // bring their own start-up.
    SetClassLifecycleCallbacks(RuntimeAnimatorController::GetClassIDStatic(), &RuntimeAnimatorController::RegisterClass,
                               nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AnimatorController::GetClassIDStatic(), &AnimatorController::RegisterClass,
                               &AnimatorController::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(AnimatorOverrideController::GetClassIDStatic(),
                               &AnimatorOverrideController::RegisterClass, &AnimatorOverrideController::InitializeClass,
                               nullptr, nullptr);
    // Its start-up makes the animator manager, so this entry also passes a clean-up to free it.
    SetClassLifecycleCallbacks(Animator::GetClassIDStatic(), &Animator::RegisterClass, &Animator::InitializeClass,
                               nullptr, &Animator::CleanupClass);
}
