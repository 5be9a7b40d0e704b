#pragma once
// Installed by the texture objects at start-up (InstallTextureObjectHooks), with the procedural materials' step
// handed in (InstallProceduralHooks); until then the defaults run.
// Procedural materials, the temporary render textures and the built-in textures. The defaults: none, nothing to
// do. Main thread.

class Texture;

struct PlayerTextureHooks {
    void (*updateProceduralMaterials)() = [] {};
    void (*createTemporaryRenderTexturePool)() = [] {};
    void (*destroyTemporaryRenderTexturePool)() = [] {};
    void (*releaseTemporaryRenderTextures)(int unusedFrames) = [](int) {};  // 0: every texture not in use
    // The screen manager's lower-resolution blit texture: a new engine object, reset, awoken and hidden.
    Texture* (*createLowerResBlitTexture)() = [] { return static_cast<Texture*>(nullptr); };
    // Graphics start-up, once the device exists and the classes are registered: the built-in textures.
    void (*initializeBuiltinTextures)() = [] {};
    // Engine clean-up, once every object is gone: the next start makes the built-in textures afresh.
    void (*forgetBuiltinTextures)() = [] {};
};

const PlayerTextureHooks& GetPlayerTextureHooks();
// SetPlayerTextureHooks({.updateProceduralMaterials = &Update, ...}): omitted and null entries keep their
// defaults.
void SetPlayerTextureHooks(const PlayerTextureHooks& hooks, const char* owner = __builtin_FILE());
