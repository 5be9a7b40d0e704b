#pragma once
// What the device layer asks of the texture classes, which sit above it. Installed by the texture module at
// start-up (SetGfxTextureHooks({.releaseAllTextureGPUData = &Fn})); until then every entry answers "no
// textures". The table is copied; omitted entries keep their defaults. Main thread.

struct GfxTextureHooks {
    // A lost context: every loaded texture, and every render texture, gives its GPU data up.
    void (*releaseAllTextureGPUData)() = [] {};
    void (*releaseAllRenderTextures)() = [] {};
};

void SetGfxTextureHooks(const GfxTextureHooks& hooks);
const GfxTextureHooks& GetGfxTextureHooks();
