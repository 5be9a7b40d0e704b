#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/FlareAsset.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Renderers/SceneLightingHooks.h"

void RegisterLightingClassLifecycles()
{
    RegisterRenderSettingsClassLifecycle();
    RegisterLightClassLifecycle();
    RegisterFlareAssetClassLifecycle();
}

void InstallLightingHooks() { SetSceneLightingHooks({.cullLights = &CullSceneLights}); }

void RegisterLightingModule()
{
    RegisterLightingClassLifecycles();
    InstallLightingHooks();
}
