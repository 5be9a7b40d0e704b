#pragma once
// The terrain culling pass's share for details and trees: each terrain's per-camera detail and tree renderers
// draw for the camera being culled when its drawing settings ask for them. Main thread.
class Camera;

namespace Vexil {

class Terrain;
struct TerrainCameraRenderers;

void DrawTerrainDetailsAndTrees(Terrain& terrain, TerrainCameraRenderers& record, Camera& camera);

}  // namespace Vexil
