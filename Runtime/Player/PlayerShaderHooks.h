#pragma once
// Installed by the shader assets at start-up (InstallShaderAssetHooks), with the rendering library's preload
// handed in (InstallRenderingShaderHooks); until then the defaults run.
// Shaders and materials as the player's start-up, frame and level loads reach them. The defaults: no shaders,
// nothing to do. Main thread.

struct PlayerShaderHooks {
    void (*initializeShaderState)() = [] {};  // the built-in light records
    void (*releaseShaderState)() = [] {};
    void (*loadErrorShader)() = [] {};
    void (*preloadAlwaysIncludedShaders)() = [] {};
    void (*processPendingShaderChecks)() = [] {};
    void (*setBuiltinTimeAndColorSpaceParams)(float time) = [](float) {};  // -1: the current time
    void (*invalidateAllMaterialProperties)() = [] {};
};

const PlayerShaderHooks& GetPlayerShaderHooks();
// SetPlayerShaderHooks({.loadErrorShader = &LoadErrorShader, ...}): omitted and null entries keep what is installed.
void SetPlayerShaderHooks(const PlayerShaderHooks& hooks, const char* owner = __builtin_FILE());
