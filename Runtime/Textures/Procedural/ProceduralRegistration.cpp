/*
 * Connects the procedural material code to the hook tables for materials, texture reloads, loading
 * and the player loop. Each table is fetched as a copy, given its new entries and set again, so
 * entries filled in elsewhere survive.
 */
#include "Runtime/Textures/Procedural/ProceduralRegistration.h"

#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Serialization/Persistence/TextureLoadHooks.h"
#include "Runtime/Shaders/Assets/MaterialHooks.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Textures/TextureBaseHooks.h"

void InstallProceduralHooks()
{
    MaterialHooks materials = GetMaterialHooks();
    // The cast is unchecked, so source must be a ProceduralMaterial.
    materials.cloneProceduralMaterial = [](Vexil::Material& source) -> Vexil::Material* {
        return static_cast<ProceduralMaterial&>(source).Clone();
    };
    SetMaterialHooks(materials);

    TextureBaseHooks textures = GetTextureBaseHooks();
    textures.reloadProceduralMaterials = &ProceduralMaterial::ReloadAll;
    SetTextureBaseHooks(textures);

    // Loads and the player loop reach the generation queue through these; with no queue installed they skip it.
    TextureLoadHooks loading = GetTextureLoadHooks();
    loading.getProceduralMaterialQueue = &GetProceduralMaterialQueue;
    // This entry and the next two dereference the queue, so the caller must have a non-null one
    // from getProceduralMaterialQueue.
    loading.beginLoadBatch = [](ProceduralMaterialQueue* queue) { queue->IncrementGeneration(); };
    loading.isBatchFinished = [](ProceduralMaterialQueue* queue) { return queue->IsIdle(); };
    loading.updateProceduralMaterialQueue = [](ProceduralMaterialQueue* queue, bool flush) { queue->Update(flush); };
    SetTextureLoadHooks(loading);

    PlayerTextureHooks player = GetPlayerTextureHooks();
    // The player loop passes no queue, so this entry looks it up on each call.
    player.updateProceduralMaterials = [] {
        if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
            queue->Update(false);
    };
    SetPlayerTextureHooks(player);
}
