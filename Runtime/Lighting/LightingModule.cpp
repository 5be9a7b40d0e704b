#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"

void RegisterLightingClassLifecycles()
{
    RegisterRenderSettingsClassLifecycle();
    RegisterLightClassLifecycle();
}

void InstallLightingHooks()
{
    SetSceneLightingHooks({.cullLights = &CullSceneLights, .attenuatedImportance = &AttenuatedLightImportance});
    SetForwardLightingHooks({.computeForwardLightsBlock = &ComputeForwardLightsBlock,
                             .setupForwardBaseLights = &SetupForwardBaseLights,
                             .setupForwardAddLight = &SetupForwardAddLight,
                             .finishForwardAddLight = &FinishForwardAddLight,
                             .setupAmbient = &SetupSceneAmbient,
                             .setUseFog = &SetSceneUseFog});
}

void InstallLightingShaderHooks()
{
    // The player's shader table is the shader assets' own: the built-in light records go through its install.
    InstallShaderAssetHooks({.initializeShaderState = &InitializeLightingShaderState});
}

void RegisterLightingModule()
{
    RegisterLightingClassLifecycles();
    InstallLightingHooks();
    InstallLightingShaderHooks();
}
