#pragma once
// The particle library as a test brings it up (TestSupport/EngineTestScope.h): the particle system, its renderer
// and the legacy particle classes, whose start-up installs the particles' frame slots.
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Particles/ParticlesModule.h"

namespace Module {

inline constexpr EngineTestModule Particles{
    .name = "Particles",
    .needs = {&Objects},
    .registerClasses = &RegisterParticleClassLifecycles,
};

}  // namespace Module
