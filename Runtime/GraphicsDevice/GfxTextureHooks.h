#pragma once
// Installed by the texture objects at start-up (InstallTextureObjectHooks); until then the defaults run.
// What the device layer asks of the texture classes above it: GPU data on a lost context, the texture limits,
// sprite outlines, the screen manager's lower-resolution blit texture. The defaults: no textures. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector2.h"

#include <cstdint>
#include <vector>

class Sprite;

typedef std::vector<dynamic_array<Vector2f>> Polygon2DPaths;

struct GfxTextureHooks {
    // A lost context: every loaded texture, and every render texture, gives its GPU data up.
    void (*releaseAllTextureGPUData)() = [] {};
    void (*releaseAllRenderTextures)() = [] {};
    // The process-wide texture limits: the master texture limit (mip levels skipped; applied at once to every
    // loaded texture) and the anisotropic filtering mode.
    void (*setMasterTextureLimit)(int32_t limit) = [](int32_t) {};
    void (*setAnisoLimit)(int32_t mode) = [](int32_t) {};
    // The screen manager's lower-resolution blit texture, made on first use, sized width x height (texel size
    // 1/w, 1/h, or -1/h when flipped): answers its texture ID, 0 without one.
    int32_t (*prepareLowerResBlitTexture)(uint32_t width, uint32_t height, bool flipped) = [](uint32_t, uint32_t,
                                                                                              bool) { return 0; };
    // Whether the texture ID is that blit texture's, sized flipped.
    bool (*isFlippedLowerResBlitTexture)(int32_t textureID) = [](int32_t) { return false; };
    // Writes the sprite's outline paths into paths from index firstPath on (the three values are the outline
    // generator's detail, merge and tolerance settings). No sprites: no paths.
    void (*generateSpriteOutline)(const Sprite& sprite, int32_t detail, int32_t merge, Polygon2DPaths& paths,
                                  int32_t firstPath, float tolerance) = [](const Sprite&, int32_t, int32_t,
                                                                           Polygon2DPaths&, int32_t, float) {};
};

// SetGfxTextureHooks({.setMasterTextureLimit = &Fn, ...}): omitted and null entries keep what is installed.
void SetGfxTextureHooks(const GfxTextureHooks& hooks, const char* owner = __builtin_FILE());
const GfxTextureHooks& GetGfxTextureHooks();
