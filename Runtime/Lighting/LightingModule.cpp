#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/VertexLightingHooks.h"
#include "Runtime/TextureObjects/Texture2D.h"

namespace {

// The layers that some light of the registry leaves out (lights of no layer at all do not count).
uint32_t RegistryExcludedLightLayers()
{
    LightRegistry* registry = GetLightRegistryPtr();
    if (registry == nullptr)
        return 0;
    uint32_t shared = ~0u;
    for (Light* light = registry->First(); light != nullptr; light = registry->Next(*light))
        if (light->GetCullingMask() != 0)
            shared &= light->GetCullingMask();
    return ~shared;
}

Texture* SceneSpotCookie()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSpotCookie() : nullptr;
}

}  // namespace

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
    SetDeferredLightingHooks({.excludedLightLayers = &RegistryExcludedLightLayers,
                              .defaultSpotCookie = &SceneSpotCookie,
                              .prepareLightPass =
                                  [](const ActiveLight& light) {
                                      if (light.light != nullptr)
                                          light.light->SetLightKeyword();
                                  },
                              .ambientSkyColor =
                                  [] {
                                      RenderSettings* settings = GetRenderSettingsPtr();
                                      return settings != nullptr ? settings->GetAmbientSkyColor()
                                                                 : ColorRGBAf(0, 0, 0, 0);
                                  }});
}

void RegisterLightingModule()
{
    RegisterLightingClassLifecycles();
    InstallLightingHooks();
}
