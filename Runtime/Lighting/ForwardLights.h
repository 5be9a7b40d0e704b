#pragma once
// Which of a camera's visible lights light one object, and how: the main directional light of the base pass, up
// to the quality level's count of additional per-pixel lights, up to four vertex lights, the rest folded into the
// object's spherical harmonics with the ambient; the light that fills the pixel budget and the last vertex light
// fade by the gaps between their importance and their neighbours'. Also the device set-up of those lights for a
// base pass, an additive pass and the fixed-function slots. Main thread, inside a camera's render.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <cstddef>
#include <cstdint>

class GfxDevice;
struct SphericalHarmonicsL2;

// Bits of ForwardLightSelection::flags.
enum : uint8_t {
    kSelectLightmapped = 1 << 0,           // the object has a static lightmap
    kSelectDirectionalLightmaps = 1 << 1,  // the lightmaps are drawn in the mode that keeps mixed main lights
    kSelectVertexLit = 1 << 2,             // drawn with a vertex-lit pass
    kSelectNoPixelLights = 1 << 3,         // no light becomes a per-pixel light
};

struct ForwardLightSelection {
    uint8_t flags = 0;
    int32_t pixelLightCount = 0;
    const float* ambientSH = nullptr;  // 27 floats; null for none
    int32_t deviceLightLimit = 8;
    bool usesLightProbes = false;    // RendererUsesLightProbes of the object
    const float* probeSH = nullptr;  // 27 floats in place of the ambient when it uses light probes
};

// What of the object the selection reads.
struct ForwardLightRenderer {
    uint32_t layer = 0;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bool litByOffScreenLight = false;
};

// Appends one block, and its light pointers after it, to the buffer (which may move). The list is the object's
// lights, most important first.
void SelectForwardLights(dynamic_array<uint8_t>& buffer, const PerObjectLight* list, size_t count,
                         const ActiveLights& activeLights, const ForwardLightRenderer& renderer,
                         const ForwardLightSelection& settings);
// The light's share at the object folded into the harmonics: a directional light along its direction, a spot or
// point light from its position towards the bounds' centre, attenuated.
void AddLightToSH(const ForwardLightRenderer& renderer, const ActiveLight& light, float sh[27], float fade);
// The first min(device limit, 8, count) lights of the list: an int32 count, then the pointers.
void AppendVertexLitLightList(dynamic_array<uint8_t>& buffer, const ActiveLights& activeLights,
                              const PerObjectLight* list, size_t count, int32_t deviceLightLimit);
// Lights 0 .. n - 1 into the device's fixed-function slots, the rest switched off.
void SetupFixedFunctionLights(GfxDevice& device, const ActiveLight* const* lights, int32_t count,
                              int32_t deviceLightLimit);
// The device's built-in values for a base pass (the main light, the four vertex lights) and for one additive
// light at its fade.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightsBlock& block);
void SetupForwardAddLight(GfxDevice& device, const ActiveLight& light, float fade);
// After an additive light's draw: its light keyword cleared, so that no later pass is drawn for that light.
void FinishForwardAddLight(GfxDevice& device, const ActiveLight& light);
// The sort key of a spot or point light for an object: its importance times its attenuation at the point.
float AttenuatedLightImportance(const ActiveLight& light, const Vector3f& point);
// The device's built-in light values as no light leaves them: the eight fixed-function slots off, no main or
// additive light colour, the four vertex lights dark, no light keyword. At the engine's graphics start-up.
void ResetBuiltinLightValues(GfxDevice& device);
void InitializeLightingShaderState();
// The scene's render settings onto the device for a list that draws lit (ambient colours), and its fog switched
// for a path (answers whether it was on); nothing without render settings.
void SetupSceneAmbient(GfxDevice& device);
bool SetSceneUseFog(bool fog);
// The forward path's call (ForwardLightingHooks::computeForwardLightsBlock): the entry's lights from its camera's
// cull, the quality level's pixel-light count, the scene's ambient probe and the device's light limit.
void ComputeForwardLightsBlock(const ForwardLightsParams& params, const VisibleRendererEntry& entry,
                               dynamic_array<uint8_t>& buffer);
