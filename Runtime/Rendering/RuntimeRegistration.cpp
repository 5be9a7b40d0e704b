#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererMaterialHooks.h"
#include "Runtime/Rendering/RendererAnimationBindings.h"
#include "Runtime/Rendering/BillboardBatchManager.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Rendering/Internal/GameCenterTextureHooks.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/VegetationRegistration.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Procedural/ProceduralRegistration.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

namespace {
// A renderer's own copy of a slot's material (the default material's for an empty slot), made on first request.
SInt32 InstantiateRendererMaterial(Renderer& renderer, SInt32 materialID)
{
    Vexil::Material* own =
        Vexil::Material::GetInstantiated(PPtr<Vexil::Material>::FromInstanceID(materialID), &renderer, false);
    return own != nullptr ? own->GetInstanceID() : 0;
}
}  // namespace

bool IsDrawnForwardUnderDeferredPath(const BaseRenderer& renderer, int renderPath)
{
    // The parsed form's subshader slots of the light pre-pass and deferred paths.
    const int slot = renderPath == 2 ? 3 : 4;
    const int count = renderer.GetMaterialCount();
    for (int i = 0; i < count; ++i) {
        Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(renderer.GetMaterial(i).GetInstanceID());
        if (material == nullptr)
            material = GetDefaultMaterial();
        if (material == nullptr)
            continue;
        if (material->GetRenderQueue() > 2500)
            return true;
        const Shader* shader = material->GetShaderOrError();
        const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
        if (parsed == nullptr || parsed->renderPathSubShaders[slot] < 0)
            return true;
    }
    return false;
}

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
    // Each table has one owner: a library above another hands its entries of the lower one's tables to that
    // library's install (procedural materials to the texture objects', rendering to the shader assets').
    InstallTextureObjectHooks();
    InstallRenderingShaderHooks();
    InstallProceduralHooks();
    InstallCameraHooks();
    InstallGameCenterTextureHooks();
    SetRendererMaterialHooks({.instantiateMaterial = &InstantiateRendererMaterial,
                              .drawnForwardUnderDeferredPath = &IsDrawnForwardUnderDeferredPath});
    InstallBillboardBatchHooks();
}
