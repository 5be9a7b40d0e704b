#pragma once
// The 2D physics module as a test brings it up (TestSupport/EngineTestScope.h): its classes (whose start-up
// makes the world and fills the 2D frame slots) and the 2D physics manager, made once the class registry is
// built and destroyed at stop.
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"

namespace Module {

inline constexpr EngineTestModule Physics2D{
    .name = "Physics2D",
    .needs = {&Objects},
    .registerClasses = &RegisterPhysics2DClassLifecycles,
    .install = &CreatePhysics2DManager,
    .stop = &DestroyPhysics2DManager,
};

}  // namespace Module
