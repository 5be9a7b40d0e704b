#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererMaterialHooks.h"
#include "Runtime/Rendering/RendererAnimationBindings.h"
#include "Runtime/Rendering/BillboardBatchManager.h"
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Rendering/Internal/GameCenterTextureHooks.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/VegetationRegistration.h"
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"
#include "Runtime/Textures/Procedural/ProceduralRegistration.h"
#include "Runtime/Textures/TextureObjects/TextureObjectsRegistration.h"

namespace {
// The frame's skinning pass, after animation: every skinned renderer seen by the last culling.
void UpdateSkinnedMeshes()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    SkinnedMeshRenderer::SetGPUSkinningSetting(settings == nullptr || settings->gpuSkinning);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
}

// A renderer's own copy of a slot's material (the default material's for an empty slot), made on first request.
SInt32 InstantiateRendererMaterial(Renderer& renderer, SInt32 materialID)
{
    Vexil::Material* own =
        Vexil::Material::GetInstantiated(PPtr<Vexil::Material>::FromInstanceID(materialID), &renderer, false);
    return own != nullptr ? own->GetInstanceID() : 0;
}
}  // namespace

void RegisterRuntimeClassLifecycles()
{
    RegisterTextureObjectClassLifecycles();
    // The renderer class's lifecycle, with its animation bindings made and freed beside the class's own set-up.
    RegisterRendererAnimationBindingLifecycle();
    RegisterMeshClassLifecycles();
    RegisterMeshRendererClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterRenderingClassLifecycles();
    RegisterScreenEffectClassLifecycles();
    RegisterVegetationServices();
}

void InstallRuntimeHooks()
{
    InstallTextureObjectHooks();
    InstallRendererHooks();
    InstallShaderAssetHooks();
    InstallProceduralHooks();
    InstallCameraHooks();
    InstallRenderLoopHooks();
    InstallGameCenterTextureHooks();
    PlayerRenderHooks player = GetPlayerRenderHooks();
    player.updateSkinnedMeshes = &UpdateSkinnedMeshes;
    SetPlayerRenderHooks(player);
    SetRendererMaterialHooks({.instantiateMaterial = &InstantiateRendererMaterial});
    InstallBillboardBatchHooks();
    SetPlayerShaderHooks({.preloadAlwaysIncludedShaders = [] {
        if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
            settings->PreloadShaders();
    }});
}
