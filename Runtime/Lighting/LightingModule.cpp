/*
 * Connects the lighting code to the rest of the engine by registering its object classes and
 * filling tables of callbacks that the render paths, the skybox, the lightmap users and the player
 * call into. Control comes back through those tables: a callback looks up the light registry or a
 * settings object at the moment it is called and passes on its answer. Those lookups may find
 * nothing, so the small adapters here return a neutral value then, and the tables can be installed
 * before the objects exist. Nothing is cached between calls. RegisterLightingModule runs the three
 * steps: classes, hooks, shader hooks.
 */
#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/CubemapUtilities.h"
#include "Runtime/Lighting/FlareAsset.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/ShadowLoopSteps.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/VertexLightingHooks.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"

namespace {

// The layers that some light of the registry leaves out (lights of no layer at all do not count).
uint32_t RegistryExcludedLightLayers()
{
    // Intersects the culling masks and inverts the result. With masks 0xFFFFFFFF and 0xFFFFFFDF
    // the shared layers are 0xFFFFFFDF, so 0x20 is returned: one of the lights leaves out layer 5.
    LightRegistry* registry = GetLightRegistryPtr();
    if (registry == nullptr)
        return 0;
    // Starts with all bits set, so a registry without lights, or with zero masks alone, gives 0,
    // the same as no registry. A zero mask must be skipped in the loop, as it would clear every
    // shared bit and report all 32 layers as excluded.
    uint32_t shared = ~0u;
    for (Light* light = registry->First(); light != nullptr; light = registry->Next(*light))
        if (light->GetCullingMask() != 0)
            shared &= light->GetCullingMask();
    return ~shared;
}

// Null both without render settings and when the settings have no cookie; a caller cannot tell the
// two apart.
Texture* SceneSpotCookie()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSpotCookie() : nullptr;
}

// Both outputs are overwritten on each call. Without settings, or with an index out of range, they
// come from a default record; an index in range whose texture does not resolve gives the white
// texture instead, which the settings put into their cache.
void SceneStaticLightmaps(int index, Texture*& lightmap, Texture*& indirect)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const LightmapTextures textures = settings != nullptr ? settings->GetLightmapTextures(index) : LightmapTextures();
    lightmap = textures.lightmap;
    indirect = textures.indirect;
}

// Reads the records that were handed to LightmapSettings::SetRealtimeLightmapTextures, which are
// indexed separately from the static lightmaps.
void SceneDynamicLightmaps(int index, Texture*& lightmap, Texture*& directionality, Texture*& normal)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const RealtimeLightmapTextures textures =
        settings != nullptr ? settings->GetRealtimeLightmapTextures(index) : RealtimeLightmapTextures();
    lightmap = textures.lightmap;
    directionality = textures.directionality;
    normal = textures.normal;
}

}  // namespace

// Registers the classes without creating any object. The light registry comes with the render
// settings' class start-up, so GetLightRegistryPtr can still return null after this call.
void RegisterLightingClassLifecycles()
{
    RegisterRenderSettingsClassLifecycle();
    RegisterLightClassLifecycle();
    RegisterFlareAssetClassLifecycle();
    RegisterLightmapSettingsClassLifecycle();
}

// Passes a default table, so the three realtime GI entries keep whatever defaults
// PlayerLightingHooks gives them.
void InstallLightingHooks() { InstallLightingHooks(PlayerLightingHooks()); }

// Takes three entries from realtimeGI; the shared buffer release and the additive lightmap merge
// are set below whatever the argument holds for them. SceneLightingHooks and VertexLightingHooks
// are each set in two calls with different entries, which relies on their setters keeping the
// entries a later call leaves out.
void InstallLightingHooks(const PlayerLightingHooks& realtimeGI)
{
    SetSceneLightingHooks({.cullLights = &CullSceneLights, .attenuatedImportance = &AttenuatedLightImportance});
    // The vertex-lit path hands over no more lights than the device has slots.
    SetVertexLightingHooks({.setVertexLights = [](GfxDevice& device, const ActiveLight* const* lights, int count) {
        SetupFixedFunctionLights(device, lights, count, count);
    }});
    // Designated initializers have to follow the order in which the struct declares its members,
    // so a new entry goes in its declared place, here and in the tables below.
    SetDeferredLightingHooks({.mainLightHasDirectionalShadows = &MainLightHasDirectionalShadows,
                              .excludedLightLayers = &RegistryExcludedLightLayers,
                              .defaultSpotCookie = &SceneSpotCookie,
                              .prepareLightPass =
                                  [](const ActiveLight& light) {
                                      // An ActiveLight can come without a Light object behind it;
                                      // there is then no keyword to set.
                                      if (light.light != nullptr)
                                          light.light->SetLightKeyword();
                                  },
                              .bindLightShadowMap = &BindPathLightShadowMap,
                              .finishLightShadowMap = &FinishPathLightShadowMap,
                              .ambientSkyColor =
                                  [] {
                                      // Without render settings the ambient sky color is zero in
                                      // all four channels.
                                      RenderSettings* settings = GetRenderSettingsPtr();
                                      return settings != nullptr ? settings->GetAmbientSkyColor()
                                                                 : ColorRGBAf(0, 0, 0, 0);
                                  },
                              .lightmapFade = &CalculateCameraLightmapFade});
    // These entries go straight to the lighting functions, without an adapter, so any handling of
    // absent settings is up to those functions.
    SetForwardLightingHooks({.computeForwardLightsBlock = &ComputeForwardLightsBlock,
                             .setupForwardBaseLights = &SetupForwardBaseLights,
                             .setupForwardAddLight = &SetupForwardAddLight,
                             .finishForwardAddLight = &FinishForwardAddLight,
                             .setupAmbient = &SetupSceneAmbient,
                             .setUseFog = &SetSceneUseFog,
                             .renderShadowMaps = &RenderForwardLightShadowMaps,
                             .bindShadowMap = &BindForwardShadowMap,
                             .clearShadowKeywords = &ClearForwardShadowKeywords});
    // The scene's lightmap settings: the render loops' lightmaps, the vertex-lit path's test and the lightmaps of
    // an additive load; the realtime GI's entries are handed in.
    SetLightmapSettingsHooks({.lightmapsMode =
                                  [] {
                                      // Without a settings object the mode is reported as 0,
                                      // whereas LightmapSettings::Reset starts its mode at 1.
                                      const LightmapSettings* settings = GetLightmapSettingsPtr();
                                      return settings != nullptr ? int(settings->GetLightmapsMode()) : 0;
                                  },
                              .runtimeLightmapsMode =
                                  [] {
                                      // A separate value from the mode above: loading version 1
                                      // settings sets the legacy mode to 1, and it is not among
                                      // the stored fields.
                                      const LightmapSettings* settings = GetLightmapSettingsPtr();
                                      return settings != nullptr ? int(settings->GetLegacyLightmapMode()) : 0;
                                  },
                              .staticLightmaps = &SceneStaticLightmaps,
                              .dynamicLightmaps = &SceneDynamicLightmaps,
                              .firstLightmap = []() -> Texture* {
                                  // The return type is spelled out because the lambda would
                                  // otherwise return Texture2D*, which makes it a different
                                  // function type from one returning Texture*.
                                  const LightmapSettings* settings = GetLightmapSettingsPtr();
                                  return settings != nullptr ? settings->GetFirstLightmap() : nullptr;
                              }});
    // A negative or too large index is fine here, since HasLightmapTexture checks the range
    // itself.
    SetVertexLightingHooks({.hasLightmapTexture = [](int bakedIndex) {
        const LightmapSettings* settings = GetLightmapSettingsPtr();
        return settings != nullptr && settings->HasLightmapTexture(bakedIndex);
    }});
    // The probe set's presence for the per-object light lists: cells for usage 1, hull rays for usage 2.
    SetSceneLightingHooks({.lightProbesPresent =
                               [] {
                                   // False when either the settings or their probe set is missing;
                                   // the second flag below works the same way but asks for the
                                   // hull rays.
                                   const LightmapSettings* settings = GetLightmapSettingsPtr();
                                   return settings != nullptr && settings->HasLightProbeTetrahedra();
                               },
                           .secondLightProbeFlag =
                               [] {
                                   const LightmapSettings* settings = GetLightmapSettingsPtr();
                                   return settings != nullptr && settings->HasLightProbeRays();
                               }});
    // The camera is ignored for the material: this hook gives the scene's skybox to any camera
    // that asks.
    SetSkyboxHooks(
        {.skyboxMaterial = [](const Camera&) -> Vexil::Material* {
             const RenderSettings* settings = GetRenderSettingsPtr();
             return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
         },
         .drawSkyboxForCamera = [](Vexil::Material& material, const Camera& camera) { DrawSkybox(&material, camera); },
         .updateReflectionProbes =
             [] {
                 // The probes are looked up for each update, so this does nothing while there is
                 // no probe manager.
                 if (ReflectionProbes* probes = GetReflectionProbesPtr())
                     probes->Update();
             },
         .defaultReflection = &GetDefaultReflectionProbeState,
         .reflectionProbesRegistered = &AnyReflectionProbesRegistered,
         .rendererReflectionProbes = &GetRendererReflectionProbes});
    // The GI entries are copied into the new table, so the caller's realtimeGI may be a temporary,
    // as it is in the overload without arguments.
    SetPlayerLightingHooks({.releaseSharedLightingBuffers =
                                [] {
                                    ReleaseSkyboxBuffers();
                                    ReleaseCubeUtilityBuffers();
                                },
                            .mergeAdditiveLightmaps = &MergeAdditiveLightmaps,
                            .isGIPresent = realtimeGI.isGIPresent,
                            .cleanupGIRuntimeManagers = realtimeGI.cleanupGIRuntimeManagers,
                            .loadLevelGIData = realtimeGI.loadLevelGIData});
}

void InstallLightingShaderHooks()
{
    // The player's shader table is the shader assets' own: the built-in light records go through its install.
    InstallShaderAssetHooks({.initializeShaderState = &InitializeLightingShaderState});
}

// For a program without realtime GI callbacks; it differs from the other overload in nothing but
// the default table.
void RegisterLightingModule() { RegisterLightingModule(PlayerLightingHooks()); }

void RegisterLightingModule(const PlayerLightingHooks& realtimeGI)
{
    // Puts the classes in place before the hooks that look up their objects.
    RegisterLightingClassLifecycles();
    InstallLightingHooks(realtimeGI);
    InstallLightingShaderHooks();
}
