#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererMaterialHooks.h"
#include "Runtime/Rendering/RendererAnimationBindings.h"
#include "Runtime/Rendering/BillboardBatchManager.h"
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Rendering/Internal/GameCenterTextureHooks.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/VegetationRegistration.h"
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"
#include "Runtime/Textures/Procedural/ProceduralRegistration.h"
#include "Runtime/Textures/TextureObjects/TextureObjectsRegistration.h"

namespace {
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
    // Each table has one owner: a library above another hands its entries of the lower one's tables to that
    // library's install (procedural materials to the texture objects', rendering to the shader assets').
    InstallTextureObjectHooks();
    InstallRenderingShaderHooks();
    InstallProceduralHooks();
    InstallCameraHooks();
    InstallRenderLoopHooks();
    InstallGameCenterTextureHooks();
    SetRendererMaterialHooks({.instantiateMaterial = &InstantiateRendererMaterial});
    InstallBillboardBatchHooks();
}
