#pragma once
// The 3D physics module as a test brings it up (TestSupport/EngineTestScope.h): its classes, whose start-up
// brings the kit up, fills the physics frame slots and publishes the physics interfaces.
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Physics/PhysicsRegistration.h"

namespace Module {

inline constexpr EngineTestModule Physics{
    .name = "Physics",
    .needs = {&Objects},
    .registerClasses = &RegisterPhysicsClassLifecycles,
};

}  // namespace Module
