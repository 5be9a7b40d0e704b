#pragma once
// The meshes as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"

#include "Runtime/Mesh/MeshRegistration.h"

namespace Module {

// The Mesh asset's class.
inline constexpr EngineTestModule Meshes{
    .name = "Meshes",
    .needs = {&Objects},
    .registerClasses = &RegisterMeshClassLifecycles,
};

// Mesh filters, mesh renderers and skinned mesh renderers.
inline constexpr EngineTestModule MeshRenderers{
    .name = "MeshRenderers",
    .needs = {&Renderers, &Meshes},
    .registerClasses = &RegisterMeshRendererClassLifecycles,
};

}  // namespace Module
