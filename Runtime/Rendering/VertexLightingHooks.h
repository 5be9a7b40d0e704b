#pragma once
// Installed by the lighting library's registration; until then there are no lightmaps and no lights to set.
// What the vertex-lit path asks of the lighting library: the lightmap textures of the lightmap settings and the
// fixed-function light slots.
#include <cstdint>

class GfxDevice;

struct VertexLightingHooks {
    // Whether the lightmap settings hold a texture for the baked index; no lightmaps here.
    bool (*hasLightmapTexture)(int bakedIndex) = [](int) { return false; };
    // Puts the active lights (their indices in the camera's active lights) into slots 0 .. count - 1; the loop
    // switches the other slots off. No lights here.
    void (*setVertexLights)(GfxDevice& device, const int32_t* activeLights, int count) = [](GfxDevice&, const int32_t*,
                                                                                            int) {};
};

const VertexLightingHooks& GetVertexLightingHooks();
void SetVertexLightingHooks(const VertexLightingHooks& hooks, const char* owner = __builtin_FILE());
