#pragma once
// A renderer's lightmaps for the next draws: the lightmap keywords in the global keyword state and the
// lightmap textures bound to the built-in lightmap slots, from the lightmap settings (LightmapSettingsHooks);
// and the lightmaps' decode values for a render loop run. Main thread.
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>

// Keyword indices of the built-in lightmap keywords.
enum LightmapKeyword : int {
    kKeywordLightmapOff = 13,
    kKeywordLightmapOn = 14,
    kKeywordDirLightmapOff = 15,
    kKeywordDirLightmapCombined = 16,
    kKeywordDirLightmapSeparate = 17,
    kKeywordDynamicLightmapOff = 18,
    kKeywordDynamicLightmapOn = 19,
};

// A renderer's two lightmap indices in one word (RenderObjectRecord::lightmapIndices): the static one in the low
// half, the dynamic one in the high half.
constexpr uint32_t PackLightmapIndices(uint32_t staticIndex, uint32_t dynamicIndex)
{
    return staticIndex | (dynamicIndex << 16);
}
constexpr uint32_t StaticLightmapIndex(uint32_t lightmapIndices) { return lightmapIndices & 0xFFFFu; }
constexpr uint32_t DynamicLightmapIndex(uint32_t lightmapIndices) { return lightmapIndices >> 16; }

// lightmapIndices packed as above: a static lightmap below kLightmapIndexLimit, a dynamic one unless
// kNoLightmapIndex. Exactly one keyword of each group ends up set.
void SetupLightmaps(uint32_t lightmapIndices);
// "vexil_Lightmap_HDR" from the first lightmap's encoding (encoding 0 without one), "vexil_DynamicLightmap_HDR"
// for the colour space.
void SetLightmapDecodeValues(bool linearColorSpace);
// "vexil_DynamicLightmap_HDR": (5, 1 in linear colour space else 0.45454547, 0, 0).
Vector4f GetRealtimeLightmapDecodeValues(bool linearColorSpace);
