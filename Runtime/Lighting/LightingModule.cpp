#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Rendering/VertexLightingHooks.h"

void RegisterLightingClassLifecycles()
{
    RegisterRenderSettingsClassLifecycle();
    RegisterLightClassLifecycle();
}

void InstallLightingHooks()
{
    SetSceneLightingHooks({.cullLights = &CullSceneLights});
    // The vertex-lit path hands over no more lights than the device has slots.
    SetVertexLightingHooks({.setVertexLights = [](GfxDevice& device, const ActiveLight* const* lights, int count) {
        SetupFixedFunctionLights(device, lights, count, count);
    }});
}

void RegisterLightingModule()
{
    RegisterLightingClassLifecycles();
    InstallLightingHooks();
}
