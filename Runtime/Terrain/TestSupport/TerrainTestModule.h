#pragma once
// The terrain library as a test brings it up (TestSupport/EngineTestScope.h): TerrainData registered.
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Terrain/TerrainData.h"

namespace Module {

inline constexpr EngineTestModule Terrain{
    .name = "Terrain",
    .needs = {&Objects},
    .registerClasses = &RegisterTerrainClassLifecycles,
};

}  // namespace Module
