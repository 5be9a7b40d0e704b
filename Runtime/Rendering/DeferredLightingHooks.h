#pragma once
// What the light pre-pass and deferred shading paths ask of the lighting library about the camera's lights.
// Installed by the lighting library's registration; until then no light exists.
struct CameraCullResults;
class CameraRenderLoop;
class RenderTexture;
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
    // Draws every visible light of the camera into RT3 (shadows, cookies and light geometry are the library's),
    // starting each light pass with BeginDeferredLightPass. No lights here.
    void (*renderDeferredShadingLights)(CameraRenderLoop& loop, const DeferredLightPassContext& context) =
        [](CameraRenderLoop&, const DeferredLightPassContext&) {};
};

const DeferredLightingHooks& GetDeferredLightingHooks();
void SetDeferredLightingHooks(const DeferredLightingHooks& hooks, const char* owner = __builtin_FILE());
