#include "Runtime/Animation/AnimationRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterAnimationClassLifecycles()
{
    SetClassLifecycleCallbacks(Motion::GetClassIDStatic(), &Motion::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AnimationClip::GetClassIDStatic(), &AnimationClip::RegisterClass,
                               &AnimationClip::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(Animation::GetClassIDStatic(), &Animation::RegisterClass, &InitializeAnimationClass,
                               nullptr, &CleanupAnimationClass);
}
