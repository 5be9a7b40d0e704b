#pragma once
// The seams through which the player reaches the subsystems built above it: the graphics device and screen
// manager, the rendering, GUI and simulation modules, and the platform layer. Each owner installs its table at
// start-up; until then every entry is a default that answers "none" (no device, nothing to render, no events),
// so the player runs headless on its own and tests install only what they observe. Set*Hooks copies the given
// table; null entries keep the defaults.
#include "Runtime/Serialization/SerializationTypes.h"

class LoadedObjectQueue;

// The graphics device (absent by default: valid, never valid for rendering, nothing to present).
struct PlayerGfxDeviceHooks {
    bool (*isGfxDevice)();
    bool (*isValidState)();
    bool (*handleInvalidState)();  // recovery; false: skip the frame
    bool (*isValidForRendering)();
    bool (*isInsideFrame)();
    void (*beginFrame)();
    void (*endFrame)();
    void (*presentFrame)();
    void (*resetFrameStats)();
    void (*insertCPUFence)();
    void (*finishRendering)();
    void (*invalidateState)();
    const char* (*gpuCapabilityErrorText)();  // empty text: supported
    // Creates the device for the shell's rendering API; false when none could be made. The default answers
    // true without making one: the player runs headless until the OpenGL ES device exists.
    bool (*initializeGfxDevice)();
    void (*beginFrameStats)();
    // Whether the current OpenGL ES context lists the extension (the default: no context, none listed).
    bool (*isGLExtensionSupported)(const char* name);
    // Reads width x height pixels at (x, y) of the bound target as RGBA bytes, bottom row first; false when
    // nothing could be read (the default: no device).
    bool (*captureScreenshot)(int x, int y, int width, int height, UInt8* rgba32);
    void (*destroyGfxDevice)();  // at engine clean-up; nothing when there is none
};

// The platform's screen manager (absent by default: a 0 x 0 screen).
struct PlayerScreenHooks {
    void (*createScreenManager)();
    void (*destroyScreenManager)();
    int (*screenWidth)();
    int (*screenHeight)();
    void (*setCursorInsideWindow)(bool inside);
    void (*clearCursorFlags)();        // cursor not inside the window, not locked
    bool (*applyPendingResolution)();  // true when a requested resolution took effect this frame
    void (*hideKeyboard)();
};

// The modules above the player that it drives by name: shaders, skinning, textures, cameras and renderers,
// lighting, the immediate-mode GUI, 3D physics, quality settings and realtime GI.
struct PlayerModuleHooks {
    // Shaders and materials.
    void (*initializeShaderState)();  // the built-in light records
    void (*releaseShaderState)();
    void (*loadErrorShader)();
    void (*preloadAlwaysIncludedShaders)();
    void (*processPendingShaderChecks)();
    void (*setBuiltinTimeAndColorSpaceParams)(float time);  // -1: the current time
    void (*invalidateAllMaterialProperties)();
    // Textures.
    void (*updateProceduralMaterials)();
    void (*createTemporaryRenderTexturePool)();
    void (*destroyTemporaryRenderTexturePool)();
    void (*releaseTemporaryRenderTextures)(int unusedFrames);  // 0: every texture not in use
    // Cameras and renderers.
    void (*updateRendererVisibility)();
    void (*endOfFrameRenderers)();  // destroys the frame's intermediate renderers
    void (*updateAllRenderers)();
    void (*renderOffscreenCameras)();
    void (*renderCameras)();
    void (*updateSkinnedMeshes)();
    void (*applyCurrentQualityLevel)();
    // Lighting and realtime GI.
    void (*releaseSharedLightingBuffers)();
    void (*mergeAdditiveLightmaps)(LoadedObjectQueue& loaded);
    bool (*isGIPresent)();
    void (*cleanupGIRuntimeManagers)();
    void (*loadLevelGIData)(const char* path);
    // 3D physics.
    void (*physicsAfterLoad)(int mode);
    // Immediate-mode GUI.
    void (*createGUIManager)();
    void (*destroyGUIManager)();
    void (*handleQueuedGUIEvents)();
    void (*repaintGUI)();
    bool (*guiMouseUsed)();
    void (*clearGUIEventQueue)();
    void (*setDefaultGUIFont)();
    // Text rendering: releases the fonts at engine clean-up.
    void (*cleanupTextRendering)();
    // Web archive streams: hands decoded data to the streams' owners (per frame).
    void (*updateWebArchiveStreams)();
    // Particle systems: waits for the pending particle updates, before the renderers read them.
    void (*finishPendingParticleUpdates)();
    // Quality settings: the current level's anti-aliasing; false when there are no quality settings.
    bool (*currentQualityAntiAliasing)(SInt32& antiAliasing);
    // Textures: writes width x height RGBA pixels (bottom row first) to the path as a PNG of RGB pixels;
    // false (logged) when it could not (the default: no encoder).
    bool (*writeImagePNG)(const char* path, const UInt8* rgba32, int width, int height);
    // Cameras: the camera manager's screen rect (x, y, width, height); the default is the whole screen of
    // the screen manager.
    void (*getCameraScreenRect)(float rect[4]);
    // Super-sized screenshots: remember every screen camera's viewport, every texture's mip bias and the
    // anisotropic limits and prepare them for tiles; set the cameras up for tile (column, row) of superSize x
    // superSize (viewports to the full screen, projections shifted by the sub-pixel offset) before the screen
    // cameras render it; restore everything. The defaults have no cameras: every tile is the target as it
    // stands.
    void (*beginSuperSizeCapture)(int superSize);
    void (*prepareSuperSizeTile)(int superSize, int column, int row);
    void (*endSuperSizeCapture)();
};

// The platform layer and the shell.
struct PlayerPlatformHooks {
    double (*getTimeSinceStartup)();  // default: the monotonic clock since the first call
    void (*platformInit)();
    void (*shutdownInput)();
    void (*syncPreferences)();
    void (*sendHardwareStatsReport)();
    void (*releaseHardwareStatsReport)();
    void (*processPlatformEvents)();  // displays updated, banner and interstitial events for scripts
    void (*drainScriptMessages)();
    void (*processGameCenterCallbacks)();  // at most one result per call
    void (*frameRateChanged)(int rate);    // the shell's frame-rate-change callback
};

const PlayerGfxDeviceHooks& GetPlayerGfxDeviceHooks();
void SetPlayerGfxDeviceHooks(const PlayerGfxDeviceHooks& hooks);
const PlayerScreenHooks& GetPlayerScreenHooks();
void SetPlayerScreenHooks(const PlayerScreenHooks& hooks);
const PlayerModuleHooks& GetPlayerModuleHooks();
void SetPlayerModuleHooks(const PlayerModuleHooks& hooks);
const PlayerPlatformHooks& GetPlayerPlatformHooks();
void SetPlayerPlatformHooks(const PlayerPlatformHooks& hooks);
// Every table back to its defaults (tests, and engine shutdown).
void ResetPlayerHooks();

// Seconds since the first call, through the platform's clock.
double GetTimeSinceStartup();
