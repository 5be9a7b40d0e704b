#pragma once
// The renderer base as a test brings it up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

#include "Runtime/Renderers/RenderersRegistration.h"

namespace Module {

// The renderer component classes (the renderer scene follows their class start-up and clean-up).
inline constexpr EngineTestModule Renderers{
    .name = "Renderers",
    .needs = {&Objects},
    .registerClasses = &RegisterRendererClassLifecycles,
};

}  // namespace Module
