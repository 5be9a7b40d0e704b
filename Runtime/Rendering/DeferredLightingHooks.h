#pragma once
// What the light pre-pass and deferred shading paths ask of the lighting library about the camera's lights.
// Installed by the lighting library's registration; until then no light exists.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>
#include <limits>

struct ActiveLight;
class Camera;
struct CameraCullResults;
struct MinMaxAABB;
class RenderTexture;
class Texture;
struct ShaderChannelAssignment;
namespace Vexil {
class Material;
}

// The deferred shading path's lighting stage, as the lighting library draws its lights into it.
struct DeferredLightPassContext {
    Vexil::Material* material = nullptr;    // the deferred shading material; its pass 0 draws a light
    RenderTexture* lightTarget = nullptr;   // RT3, where the lights accumulate
    RenderTexture* cameraTarget = nullptr;  // whose depth surface goes with RT3
    bool hdr = false;                       // the lights add (HDR) or multiply (LDR)
};

// Before each light pass: the blend of the camera's kind written into the material's "_SrcBlend" and
// "_DstBlend", RT3 bound with the camera target's depth when it is not the active target, and pass 0 set.
// Answers the pass's channels; null when the pass cannot be set (the light is then not drawn).
const ShaderChannelAssignment* BeginDeferredLightPass(const DeferredLightPassContext& context);

struct DeferredLightingHooks {
    // Whether the first active light of the cull is the main light and a directional light with shadows (its
    // screen-space shadows then need the depth of the forward-drawn shadow receivers). No lights here.
    bool (*mainLightHasDirectionalShadows)(const CameraCullResults& results) = [](const CameraCullResults&) {
        return false;
    };
    // The layers that some light of the scene leaves out of its culling mask (the paths give up to four of them a
    // stencil bit). None here.
    uint32_t (*excludedLightLayers)() = [] { return 0u; };
    // The scene's cookie of spot lights without their own; none here.
    Texture* (*defaultSpotCookie)() = []() -> Texture* { return nullptr; };
    // Before a light's passes: its keyword (type and cookie) in the global keywords. Nothing here.
    void (*prepareLightPass)(const ActiveLight& light) = [](const ActiveLight&) {};
    // A shadowed light's map for its passes: from the camera's shadow map cache or rendered over the receivers
    // (stored in the cache when cacheNew, else release is set and the caller gives the texture back after the
    // light), its receivers' values and shadow keywords published; the device's view and projection come back as
    // they were, the render target does not. Null, with the keywords set for no shadows, when the light draws
    // unshadowed. None here.
    RenderTexture* (*bindLightShadowMap)(Camera& camera, const CameraCullResults& results, const ActiveLight& light,
                                         const MinMaxAABB& receivers, bool cacheNew,
                                         bool& release) = [](Camera&, const CameraCullResults&, const ActiveLight&,
                                                             const MinMaxAABB&, bool, bool& release) -> RenderTexture* {
        release = false;
        return nullptr;
    };
    // After the light's passes: the map given back to the pool when release says so, the shadow keywords off.
    void (*finishLightShadowMap)(RenderTexture* map, bool release) = [](RenderTexture*, bool) {};
    // The scene's ambient sky colour times its intensity, as stored (sRGB); black here.
    ColorRGBAf (*ambientSkyColor)() = [] { return ColorRGBAf(0, 0, 0, 0); };
    // The camera's lightmap fade: how shadows and dual lightmaps fade out towards the shadow distance (x 0, y the
    // far clip over the shadow distance, z and w the scale and offset of the fade over its last fifth). No fade
    // here: (0, +infinity, 0, 1).
    Vector4f (*lightmapFade)(const Camera& camera) = [](const Camera&) {
        return Vector4f(0.0f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    };
};

const DeferredLightingHooks& GetDeferredLightingHooks();
void SetDeferredLightingHooks(const DeferredLightingHooks& hooks, const char* owner = __builtin_FILE());
