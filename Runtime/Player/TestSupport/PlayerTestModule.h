#pragma once
// The player's classes as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Player/PlayerRegistration.h"

namespace Module {

// The player's managers (time, input, player settings, build settings, the run-on-load manager). Their hooks
// stay the test's: the player's seam tables are not touched (the device rig's entries live there too). The
// player settings' class answers the active colour space from its start until stop.
inline constexpr EngineTestModule Player{
    .name = "Player",
    .needs = {&Objects},
    .registerClasses = &RegisterPlayerClassLifecycles,
    .stop = [] { SetActiveColorSpaceHook(nullptr); },
};

}  // namespace Module
