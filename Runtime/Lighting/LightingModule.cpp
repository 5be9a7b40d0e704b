#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Renderers/SceneLightingHooks.h"

void RegisterLightingClassLifecycles()
{
    RegisterRenderSettingsClassLifecycle();
    RegisterLightClassLifecycle();
}

void InstallLightingHooks()
{
    SetSceneLightingHooks({.cullLights = &CullSceneLights});
    SetForwardLightingHooks({.computeForwardLightsBlock = &ComputeForwardLightsBlock,
                             .setupForwardBaseLights = &SetupForwardBaseLights,
                             .setupForwardAddLight = &SetupForwardAddLight});
}

void RegisterLightingModule()
{
    RegisterLightingClassLifecycles();
    InstallLightingHooks();
}
