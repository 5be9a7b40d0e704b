#pragma once
// Installed by the rendering library at start-up (InstallCameraHooks: cameras, the renderers' frame steps,
// skinning and super-sized screenshots); until then the defaults run.
// Cameras, renderers and skinning as the player's frame drives them. The defaults: no cameras, no renderers,
// nothing to draw. Main thread.

struct PlayerRenderHooks {
    void (*updateRendererVisibility)() = [] {};
    void (*endOfFrameRenderers)() = [] {};  // destroys the frame's intermediate renderers
    void (*updateAllRenderers)() = [] {};
    void (*renderOffscreenCameras)() = [] {};
    void (*renderCameras)() = [] {};
    void (*updateSkinnedMeshes)() = [] {};
    // The camera manager's screen rect (x, y, width, height); the default is the whole screen of the screen
    // manager.
    void (*getCameraScreenRect)(float rect[4]) = &WholeScreenRect;
    // Super-sized screenshots: remember every screen camera's viewport, every texture's mip bias and the
    // anisotropic limits and prepare them for tiles; set the cameras up for tile (column, row) of superSize x
    // superSize (viewports to the full screen, projections shifted by the sub-pixel offset) before the screen
    // cameras render it; restore everything. The defaults have no cameras: every tile is the target as it
    // stands.
    void (*beginSuperSizeCapture)(int superSize) = [](int) {};
    void (*prepareSuperSizeTile)(int superSize, int column, int row) = [](int, int, int) {};
    void (*endSuperSizeCapture)() = [] {};

    static void WholeScreenRect(float rect[4]);  // (0, 0, screen width, screen height)
};

const PlayerRenderHooks& GetPlayerRenderHooks();
// SetPlayerRenderHooks({.renderCameras = &RenderCameras, ...}): omitted and null entries keep what is installed.
void SetPlayerRenderHooks(const PlayerRenderHooks& hooks, const char* owner = __builtin_FILE());
