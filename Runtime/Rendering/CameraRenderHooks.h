#pragma once
// Installed by the renderers library at start-up; until it is built the defaults run.
// What a camera's cull and render ask of the renderer scene, culling and the render loop. The defaults: an
// empty scene (nothing visible, nothing pending) and a render loop with nothing to draw, which still clears the
// camera's target by its clear flags. Main thread.
#include "Runtime/Rendering/CameraCulling.h"

class Camera;
class RenderTexture;

struct CameraRenderHooks {
    // The renderer scene refreshes the bounds its renderers dirtied.
    void (*recalculateDirtyBounds)() = [] {};
    // Resynchronises the scene with its occlusion data when flagged; before each screen camera.
    void (*syncOcclusionIfNeeded)() = [] {};
    // Applies the removals deferred while a walk held the scene; after each screen camera.
    void (*applyPendingRemovals)() = [] {};
    // Culls the scene with the camera's parameters into the results.
    void (*cullScene)(const CameraCullingParameters& parameters,
                      CameraCullResults& results) = [](const CameraCullingParameters&, CameraCullResults&) {};
    // Waits for the cull's outstanding jobs.
    void (*waitForCullJobs)(CameraCullResults& results) = [](CameraCullResults&) {};
    // Frees what the cull left behind sceneData.
    void (*destroyCullResults)(CameraCullResults& results) = [](CameraCullResults&) {};
    // The camera's render loop on the path recorded in the results.
    void (*renderLoop)(Camera& camera, CameraCullResults& results) = &ClearOnly;
    // The final image effects into the target (null: the back buffer).
    void (*renderImageEffects)(Camera& camera, RenderTexture* target) = [](Camera&, RenderTexture*) {};
    // Drops the camera's own one-frame renderers.
    void (*clearCameraIntermediateRenderers)(Camera& camera) = [](Camera&) {};
    // Refreshes every renderer queued for a scene update.
    void (*updateAllRenderers)() = [] {};

    static void ClearOnly(Camera& camera, CameraCullResults& results);
};

const CameraRenderHooks& GetCameraRenderHooks();
// SetCameraRenderHooks({.cullScene = &CullScene, ...}): omitted and null entries keep their defaults.
void SetCameraRenderHooks(const CameraRenderHooks& hooks);
