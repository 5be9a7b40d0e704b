#pragma once
// What the device layer asks of the shader assets, which sit above it. Installed by the shader module at
// start-up (SetGfxShaderHooks({.releaseAllShaderGPUData = &Fn})); until then every entry answers "no shaders".
// The table is copied; omitted entries keep their defaults. Main thread.

struct GfxShaderHooks {
    // A lost context: every shader drops its compiled programs, to be made again on next use.
    void (*releaseAllShaderGPUData)() = [] {};
};

void SetGfxShaderHooks(const GfxShaderHooks& hooks);
const GfxShaderHooks& GetGfxShaderHooks();
