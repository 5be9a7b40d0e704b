#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Rendering/RenderingRegistration.h"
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
}  // namespace

void RegisterRuntimeClassLifecycles()
{
    RegisterTextureObjectClassLifecycles();
    RegisterRendererClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterMeshRendererClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterRenderingClassLifecycles();
}

void InstallRuntimeHooks()
{
    InstallTextureObjectHooks();
    InstallRendererHooks();
    InstallShaderAssetHooks();
    InstallProceduralHooks();
    InstallCameraHooks();
    InstallRenderLoopHooks();
    PlayerRenderHooks player = GetPlayerRenderHooks();
    player.updateSkinnedMeshes = &UpdateSkinnedMeshes;
    SetPlayerRenderHooks(player);
    SetPlayerShaderHooks({.preloadAlwaysIncludedShaders = [] {
        if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
            settings->PreloadShaders();
    }});
}
