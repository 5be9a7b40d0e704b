#pragma once
// Installed by the shader assets at start-up (InstallShaderAssetHooks); until then the defaults run.
// What the device layer asks of the shader assets above it. The defaults: no shaders. Main thread.

struct GfxShaderHooks {
    // A lost context: every shader drops its compiled programs, to be made again on next use.
    void (*releaseAllShaderGPUData)() = [] {};
};

// SetGfxShaderHooks({.releaseAllShaderGPUData = &Fn, ...}): omitted and null entries keep what is installed.
void SetGfxShaderHooks(const GfxShaderHooks& hooks, const char* owner = __builtin_FILE());
const GfxShaderHooks& GetGfxShaderHooks();
