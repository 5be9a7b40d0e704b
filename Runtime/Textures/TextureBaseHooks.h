#pragma once
// Installed by the texture objects library at start-up (InstallTextureObjectHooks); until then the defaults run.
// What the texture base asks of the layers above it: the device's texture names and sampling state, and the
// procedural materials and sprites that follow a reload of every texture. The defaults: no device (id 0,
// nothing applied) and nothing to reload. Main thread, except allocateTextureID (any thread).
#include "Runtime/Textures/TextureFormat.h"

struct TextureBaseHooks {
    TextureID (*allocateTextureID)() = [] { return TextureID(0); };
    void (*freeTextureID)(TextureID texture) = [](TextureID) {};
    void (*setTextureParams)(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                             TextureWrapMode wrap, int32_t anisotropy, bool hasMipMaps, TextureColorSpace colorSpace) =
        [](TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, int32_t, bool, TextureColorSpace) {};
    // After every texture was unloaded and/or reloaded: the procedural materials do the same with their
    // outputs, and the sprites refresh their render data.
    void (*reloadProceduralMaterials)(bool unload, bool reload) = [](bool, bool) {};
    void (*refreshSprites)() = [] {};
};

const TextureBaseHooks& GetTextureBaseHooks();
// SetTextureBaseHooks({.setTextureParams = &Fn, ...}): omitted and null entries keep what is installed.
void SetTextureBaseHooks(const TextureBaseHooks& hooks, const char* owner = __builtin_FILE());
void ResetTextureBaseHooks();
