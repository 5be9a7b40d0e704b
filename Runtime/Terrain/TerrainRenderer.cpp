#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Terrain/TerrainData.h"

namespace Vexil {

TerrainRenderer::TerrainRenderer(TerrainData& data, const Vector3f& position) : m_Data(&data), m_Position(position)
{
    ReloadAll();
}

TerrainRenderer::~TerrainRenderer() = default;

void TerrainRenderer::ReloadPrecomputedError() {}

void TerrainRenderer::ReloadAll()
{
    UnloadBuffers();
    ++m_RebuildCount;
}

void TerrainRenderer::UnloadBuffers() {}

}  // namespace Vexil
