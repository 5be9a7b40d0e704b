#pragma once
// The particle systems of the run's effects (sparks, motes, marks) in the tests' engine.
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Particles/ParticlesModule.h"

#include "TestSupport/EngineTestScope.h"

namespace RunTest {

inline constexpr EngineTestModule kParticlesModule{
    .name = "Particles",
    .needs = {&Module::Objects, &Module::Meshes},
    .registerClasses = &RegisterParticleClassLifecycles,
};

}  // namespace RunTest
