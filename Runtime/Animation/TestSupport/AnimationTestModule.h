#pragma once
// The animation library as a test brings it up (TestSupport/EngineTestScope.h): its classes, whose start-up
// installs the legacy animation module's hooks and frame slots.
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

namespace Module {

inline constexpr EngineTestModule Animation{
    .name = "Animation",
    .needs = {&Objects},
    .registerClasses = &RegisterAnimationClassLifecycles,
};

}  // namespace Module
