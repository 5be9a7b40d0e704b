#pragma once
// Installed by the lighting library's registration; until then there are no lightmaps and no lights to set.
// What the vertex-lit path asks of the lighting library: the lightmap textures of the lightmap settings and the
// fixed-function light slots.
#include <cstdint>

struct ActiveLight;
class GfxDevice;

struct VertexLightingHooks {
    // Whether the lightmap settings hold a texture for the baked index; no lightmaps here.
    bool (*hasLightmapTexture)(int bakedIndex) = [](int) { return false; };
    // Puts the lights into the device's fixed-function slots 0 .. count - 1 (count is within the device's
    // limit); the loop switches the other slots off. No lights here.
    void (*setVertexLights)(GfxDevice& device, const ActiveLight* const* lights,
                            int count) = [](GfxDevice&, const ActiveLight* const*, int) {};
};

const VertexLightingHooks& GetVertexLightingHooks();
void SetVertexLightingHooks(const VertexLightingHooks& hooks, const char* owner = __builtin_FILE());
