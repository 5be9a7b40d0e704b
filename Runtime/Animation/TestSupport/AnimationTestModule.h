#pragma once
// The animation library as a test brings it up (TestSupport/EngineTestScope.h): the module's start-up (the
// binding cache and the KinetraAnimation object, before any class starts, and the renderer's binding table),
// its classes, whose start-up installs the legacy animation module's hooks and frame slots, and the module's
// clean-up.
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

namespace Module {

inline constexpr EngineTestModule Animation{
    .name = "Animation",
    .needs = {&Objects},
    .start =
        [] {
            InstallRendererAnimationBindingHooks(nullptr);
            InitializeAnimationModule();
        },
    .registerClasses = &RegisterAnimationClassLifecycles,
    .stop = &CleanupAnimationModule,
};

}  // namespace Module
