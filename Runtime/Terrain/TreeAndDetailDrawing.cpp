/*
 * Draws one terrain's details first and its trees second, for one camera. Each part needs its own
 * render flag, a distance above 0.001 and a renderer in the camera's record, so either can be
 * missing without stopping the other.
 */
#include "Runtime/Terrain/TreeAndDetailDrawing.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace Vexil {

void DrawTerrainDetailsAndTrees(Terrain& terrain, TerrainCameraRenderers& record, Camera& camera)
{
    if (!terrain.IsAttached() || !terrain.m_DrawTreesAndFoliage)
        return;
    const int layer = int(terrain.GetGameObject().GetLayer());
    const SInt32 flags = terrain.GetRenderFlags();
    if ((flags & kTerrainRenderDetails) != 0 && terrain.m_DetailObjectDistance > 0.001f && record.detailRenderer)
        record.detailRenderer->Render(camera, layer, terrain.m_DetailObjectDistance, terrain.m_DetailObjectDensity);
    // The record's tree renderer is the terrain's own, or one a test put in its place.
    auto* trees = dynamic_cast<TreeRenderer*>(record.treeRenderer.get());
    // A null pointer here also covers a renderer of another type, since dynamic_cast yields null
    // for it; the trees are then skipped.
    if ((flags & kTerrainRenderTrees) != 0 && terrain.m_TreeDistance > 0.001f && trees != nullptr) {
        std::vector<Light*> lights;
        // Without a registry the light list stays empty and the trees are still drawn.
        if (LightRegistry* registry = GetLightRegistryPtr())
            lights = registry->GetLightsOfType(kLightTypeDirectional, layer);
        trees->Render(camera, lights, layer, terrain.m_TreeDistance, terrain.m_TreeBillboardDistance,
                      terrain.m_TreeCrossFadeLength);
    }
}

}  // namespace Vexil
