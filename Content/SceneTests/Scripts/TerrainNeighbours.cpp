/*
 * Hands the terrain on its own game object the neighbours held in its four fields, once, in Awake;
 * when the object has no terrain it logs an error and sets nothing.
 */
#include "Content/SceneTests/Scripts/TerrainNeighbours.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Object.h"
#include "Platform/Transil/String.h"

namespace SceneTests {

TRANSIL_DEFINE_CLASS(TerrainNeighbours, "SceneTests", "TerrainNeighbours", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
}

void TerrainNeighbours::Awake()
{
    VexilEngine::Terrain* terrain = GetComponent<VexilEngine::Terrain>();
    if (terrain == nullptr) {
        VexilEngine::Debug::LogError(Transil::String::New("TerrainNeighbours: no terrain on this game object"));
        return;
    }
    terrain->SetNeighbors(m_Left, m_Right, m_Bottom, m_Top);
}

}  // namespace SceneTests
