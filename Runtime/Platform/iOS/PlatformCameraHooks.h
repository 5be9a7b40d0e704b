#pragma once
// Installed by the rendering library at start-up (InstallCameraHooks); until then the defaults run.
// The camera manager's window rectangle and its cameras' targets, as the platform layer's screen manager and
// surface bridges reach them. The defaults: no cameras; the window rect is kept here, zero until set (and
// again after ResetPlatformGfxDeviceHooks). Main thread only.

struct RenderSurfaceBase;

struct PlatformCameraHooks {
    void (*getCameraWindowRect)(float rect[4]) = &KeptWindowRect;        // x, y, width, height
    void (*setCameraWindowRect)(const float rect[4]) = &KeepWindowRect;  // also stores its pixel-rounded form
    // Every camera drawing into the colour or the depth handle draws into the back buffer again.
    void (*detachCamerasFromSurfaces)(RenderSurfaceBase* color, RenderSurfaceBase* depth) = [](RenderSurfaceBase*,
                                                                                               RenderSurfaceBase*) {};

    static void KeptWindowRect(float rect[4]);
    static void KeepWindowRect(const float rect[4]);
};

const PlatformCameraHooks& GetPlatformCameraHooks();
// SetPlatformCameraHooks({.setCameraWindowRect = &SetWindowRect, ...}): omitted and null entries keep their
// defaults.
void SetPlatformCameraHooks(const PlatformCameraHooks& hooks, const char* owner = __builtin_FILE());
