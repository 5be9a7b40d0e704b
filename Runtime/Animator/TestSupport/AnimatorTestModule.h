#pragma once
// The animator library as a test brings it up (TestSupport/EngineTestScope.h): its classes.
#include "Runtime/Animation/TestSupport/AnimationTestModule.h"
#include "Runtime/Animator/AnimatorRegistration.h"

namespace Module {

inline constexpr EngineTestModule Animator{
    .name = "Animator",
    .needs = {&Objects, &Animation},
    .registerClasses = &RegisterAnimatorClassLifecycles,
};

}  // namespace Module
