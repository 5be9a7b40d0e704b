#pragma once
// Installed by the render loop (InstallRenderLoopHooks) at start-up; until then the defaults run.
// What a camera's render asks of the render loop: drawing what its cull found on the recorded path, and the
// final image effects. The defaults: a render loop with nothing to draw, which still clears the camera's target
// by its clear flags, and no image effects. Main thread.

class Camera;
class RenderTexture;
struct CameraCullResults;

struct CameraRenderHooks {
    // The camera's render loop on the path recorded in the results.
    void (*renderLoop)(Camera& camera, CameraCullResults& results) = &ClearOnly;
    // The final image effects into the target (null: the back buffer).
    void (*renderImageEffects)(Camera& camera, RenderTexture* target) = [](Camera&, RenderTexture*) {};
    // The render loop's built-in texture of a slot (3 to 13: depth-normals, the deferred targets, ...) for the
    // camera being rendered; none until a path fills it.
    RenderTexture* (*builtinRenderTexture)(Camera& camera, int slot) = [](Camera&, int) -> RenderTexture* {
        return nullptr;
    };

    static void ClearOnly(Camera& camera, CameraCullResults& results);
};

const CameraRenderHooks& GetCameraRenderHooks();
// SetCameraRenderHooks({.renderLoop = &RenderLoop, ...}): omitted and null entries keep what is installed.
void SetCameraRenderHooks(const CameraRenderHooks& hooks, const char* owner = __builtin_FILE());
