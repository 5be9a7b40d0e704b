#pragma once
// Installed by the lighting library's registration; until then no camera has a sky to draw.
// The cameras' environment: the material a camera's sky is drawn with (the render settings' sky material), its
// draw around the camera, the reflection probes' update of each frame, and the reflection each object is drawn
// with. Main thread.

class BaseRenderer;
class Camera;
struct AABB;
struct ReflectionProbeState;
namespace Vexil {
class Material;
}

struct SkyboxHooks {
    // The sky material for the camera, or null.
    Vexil::Material* (*skyboxMaterial)(const Camera& camera) = [](const Camera&) -> Vexil::Material* {
        return nullptr;
    };
    // Draws the material's sky around the camera with the device's view as it is.
    void (*drawSkyboxForCamera)(Vexil::Material& material, const Camera& camera) = [](Vexil::Material&, const Camera&) {
    };
    // Once a frame after the off-screen cameras: the realtime probes' requests and their pending update steps.
    void (*updateReflectionProbes)() = [] {};
    // The scene's default reflection for objects that use no probes (left as it is here: no cubemap).
    void (*defaultReflection)(ReflectionProbeState& probes) = [](ReflectionProbeState&) {};
    // Whether any reflection probe is registered, and a renderer's two probes and blend for its world bounds
    // (false: none chosen, the default reflection stands).
    bool (*reflectionProbesRegistered)() = [] { return false; };
    bool (*rendererReflectionProbes)(const BaseRenderer& renderer, const AABB& bounds, ReflectionProbeState& probes) =
        [](const BaseRenderer&, const AABB&, ReflectionProbeState&) { return false; };
};

const SkyboxHooks& GetSkyboxHooks();
// SetSkyboxHooks({.drawSkyboxForCamera = &Draw, ...}): omitted and null entries keep what is installed.
void SetSkyboxHooks(const SkyboxHooks& hooks, const char* owner = __builtin_FILE());
