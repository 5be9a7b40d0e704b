#pragma once
// Installed by the camera module at start-up (InstallCameraHooks); until then the defaults run.
// What render textures and the temporary pool ask of the cameras above them: the current camera's pixel
// rectangle and the screen window rectangle the back buffer's viewport takes. The defaults: no camera. Main
// thread.
#include <cstdint>

struct RenderTextureCameraHooks {
    // x, y, width, height of the current camera's pixel rectangle in whole pixels; false without a camera.
    bool (*currentCameraPixelRect)(int32_t rect[4]) = [](int32_t*) { return false; };
    // The camera manager's screen window rectangle in whole pixels; false without one (the back buffer's own
    // size is the viewport then).
    bool (*screenWindowRect)(int32_t rect[4]) = [](int32_t*) { return false; };
};

// SetRenderTextureCameraHooks({.currentCameraPixelRect = &Fn, ...}): omitted and null entries keep their
// defaults.
void SetRenderTextureCameraHooks(const RenderTextureCameraHooks& hooks, const char* owner = __builtin_FILE());
const RenderTextureCameraHooks& GetRenderTextureCameraHooks();
