#pragma once
// Installed by the materials at start-up; until then the defaults answer none (no materials to tell).
// What the shader assets tell the materials when shaders change under them. Main thread.

struct ShaderMaterialHooks {
    // Every material drops the values and passes it cached from its shader.
    void (*releaseAllMaterialCaches)() = [] {};
    // Every live material rebuilds its device states on its next pass.
    void (*markAllMaterialsStateDirty)() = [] {};
};

// SetShaderMaterialHooks({.releaseAllMaterialCaches = &Fn, ...}): omitted and null entries keep what is installed.
void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks, const char* owner = __builtin_FILE());
const ShaderMaterialHooks& GetShaderMaterialHooks();
