#pragma once
// The neighbouring terrains scene's script (assembly "SceneTests"): on its terrain's game object, it gives the
// terrain the neighbours its fields name before the first frame is drawn.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

struct TerrainNeighbours : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TerrainNeighbours);
    TRANSIL_DECLARE_FIELD(VexilEngine::Terrain*, m_Left);
    TRANSIL_DECLARE_FIELD(VexilEngine::Terrain*, m_Right);
    TRANSIL_DECLARE_FIELD(VexilEngine::Terrain*, m_Bottom);
    TRANSIL_DECLARE_FIELD(VexilEngine::Terrain*, m_Top);

    void Awake();
};

}  // namespace SceneTests
