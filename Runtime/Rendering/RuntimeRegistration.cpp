#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"
#include "Runtime/Textures/Procedural/ProceduralRegistration.h"
#include "Runtime/Textures/TextureObjects/TextureObjectsRegistration.h"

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
}
