#pragma once
// A renderer's lightmaps for the next draws: the lightmap keywords in the global keyword state and the
// lightmap textures bound to the built-in lightmap slots, from the lightmap settings (LightmapSettingsHooks);
// and the lightmaps' decode values for a render loop run. Main thread.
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

// lightmapIndices: the static index in the low half (0xFFFE and above: none), the dynamic one in the high half
// (0xFFFF: none). Exactly one keyword of each group ends up set.
void SetupLightmaps(uint32_t lightmapIndices);
// "vexil_Lightmap_HDR" from the first lightmap's encoding (encoding 0 without one), "vexil_DynamicLightmap_HDR"
// for the colour space.
void SetLightmapDecodeValues(bool linearColorSpace);
