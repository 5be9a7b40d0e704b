// Terrains as scripts see them: the neighbours whose patches and normals meet theirs.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/Terrain/Terrain.h"

namespace VexilEngine::Bindings {

namespace {
// A neighbour given by a script: none for null or for a terrain already destroyed.
Vexil::Terrain* NeighbourTerrainOf(Terrain* wrapper) { return static_cast<Vexil::Terrain*>(GetNativeOrNull(wrapper)); }
}  // namespace

void Terrain_SetNeighbors(Terrain* self, Terrain* left, Terrain* right, Terrain* bottom, Terrain* top)
{
    GetNative<Vexil::Terrain>(self).SetNeighbors(NeighbourTerrainOf(left), NeighbourTerrainOf(right),
                                                 NeighbourTerrainOf(bottom), NeighbourTerrainOf(top));
}

}  // namespace VexilEngine::Bindings
