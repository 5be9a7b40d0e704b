/*
 * Registers the lifecycle callbacks of Motion, AnimationClip and Animation, then adds the module's
 * start-up, clean-up and renderer hooks; RegisterAnimationModule calls
 * RegisterAnimationClassLifecycles itself, so a program needs just the one call.
 */
#include "Runtime/Animation/AnimationRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ModuleCallbacks.h"

namespace {
// Fills the registration slot of RegisterModule, because the classes are registered directly
// before that call.
void NoRegistration() {}
}  // namespace

void RegisterAnimationClassLifecycles()
{
    SetClassLifecycleCallbacks(Motion::GetClassIDStatic(), &Motion::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AnimationClip::GetClassIDStatic(), &AnimationClip::RegisterClass,
                               &AnimationClip::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(Animation::GetClassIDStatic(), &Animation::RegisterClass, &InitializeAnimationClass,
                               nullptr, &CleanupAnimationClass);
}

void RegisterAnimationModule(EmissionColorChangedFunction emissionColorChanged)
{
    RegisterAnimationClassLifecycles();
    RegisterModule(&NoRegistration, &InitializeAnimationModule, &CleanupAnimationModule);
    InstallRendererAnimationBindingHooks(emissionColorChanged);
}
