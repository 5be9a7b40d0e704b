#pragma once
// The terrain library as a test brings it up (TestSupport/EngineTestScope.h): TerrainData registered, with the
// textures its base maps are made in. The terrain module with its manager needs the cameras too (TerrainModule).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"

namespace Module {

inline constexpr EngineTestModule Terrain{
    .name = "Terrain",
    .needs = {&Objects, &TextureObjects},
    .registerClasses = &RegisterTerrainClassLifecycles,
};

// The terrain component and the manager, published as the terrain manager interface while up.
inline constexpr EngineTestModule TerrainModule{
    .name = "TerrainModule",
    .needs = {&Objects, &Rendering, &TextureObjects},
    .registerClasses = &RegisterTerrainClasses,
    .install = [] { Vexil::InitializeTerrainModule(); },
    .stop = [] { Vexil::CleanupTerrainModule(); },
};

}  // namespace Module
