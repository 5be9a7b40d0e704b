#include "Runtime/Procedural/ProceduralRegistration.h"

#include "Runtime/ShaderAssets/MaterialHooks.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

void InstallProceduralHooks()
{
    SetMaterialHooks({.cloneProceduralMaterial = [](Vexil::Material& source) -> Vexil::Material* {
        return static_cast<ProceduralMaterial&>(source).Clone();
    }});

    // The texture tables belong to the texture objects library: this library's entries go through its install.
    // Loads and the player loop reach the generation queue through these; with no queue installed they skip it.
    InstallTextureObjectHooks({
        .base = {.reloadProceduralMaterials = &ProceduralMaterial::ReloadAll},
        .loading = {
            .getProceduralMaterialQueue = &GetProceduralMaterialQueue,
            .beginLoadBatch = [](ProceduralMaterialQueue* queue) { queue->IncrementGeneration(); },
            .isBatchFinished = [](ProceduralMaterialQueue* queue) { return queue->IsIdle(); },
            .updateProceduralMaterialQueue = [](ProceduralMaterialQueue* queue, bool flush) { queue->Update(flush); },
        },
        .player = {.updateProceduralMaterials =
                       [] {
                           if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
                               queue->Update(false);
                       }},
    });
}
