#pragma once
// The small decisions and values around a light's shadow map: whether shadows (and soft shadows) are on, the
// shadow keywords, the map's size, format and memory limit, the cascades' split distances, the fade towards
// the shadow distance and the casters' sort keys. Main thread; the quality level and the device capabilities
// are read where a function says so.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

struct GraphicsCaps;

// The built-in shadow keywords (the keyword table's fixed indices).
enum ShadowKeyword : int {
    kShadowKeywordOff = 5,
    kShadowKeywordDepth = 6,
    kShadowKeywordScreen = 7,
    kShadowKeywordCube = 8,
    kShadowKeywordSoft = 9,
    kShadowKeywordSplitSpheres = 10,
    kShadowKeywordNative = 11,
    kShadowKeywordSingleCascade = 12,
};

// ShadowsEnabled flag: also require a shadow distance above 0.
constexpr uint32_t kShadowsNeedDistance = 1;

// The device renders shadow maps and the quality level's shadows are not off (and, with the flag, its shadow
// distance is above 0). No quality level: off.
bool ShadowsEnabled(uint32_t flags);
// The device allows soft shadows, the quality level has hard and soft ones and a shadow distance above 0.
bool SoftShadowsEnabled();

// The keywords of a light's shadowed pass in the set (only keywords 5 to 12 change); the quality level's
// projection and the device's comparison sampling and screen-space collection decide some.
void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, bool screenSpace,
                       bool allowSoft);
// Keywords 5 to 12 cleared, "SHADOWS_OFF" set.
void SetNoShadowKeywords(ShaderKeywordSet& keywords);

// How far along the view the fade sphere's centre sits, as a fraction of the shadow distance: 0.4 for an
// orthographic camera, else 0.4 (1 - field of view / 180) kept within 0 and 0.4.
float GetShadowFadeSphereFraction(bool orthographic, float fieldOfView);
// With stable fit, the sphere shadows fade out towards: centre along the view, radius (1 - f) x the shadow
// distance (min(far clip, the quality level's)). False, nothing written, with close fit or no quality level.
bool ComputeShadowFadeSphere(const Vector3f& position, const Vector3f& forward, float farClip, bool orthographic,
                             float fieldOfView, Vector3f& center, float& radius);
// The receivers' shadow values (1 - strength, far / shadow distance, then the scale and offset of a linear fade
// over the last fifth of the shadow distance before fadeDistance); without a fade distance (+inf, 0, 1).
Vector4f CalculateLightShadowFade(float farClip, float strength, float shadowDistance, float fadeDistance);

// The cascades' view distances (near to the shadow distance) and the same as fractions: cascade k covers entry
// k to k + 1; two and four cascades split at the quality level's fractions. Entries past the count grow by 1.01
// each.
void CalculateCascadeSplits(int32_t count, float distances[5], float fractions[5], float nearClip, float shadowDistance,
                            float twoSplit, const Vector3f& fourSplit);

// What a light's map size is chosen from.
struct ShadowMapSizeRequest {
    int32_t lightType = 1;
    int32_t pixelWidth = 0;  // the camera's
    int32_t pixelHeight = 0;
    float screenWidth = 1.0f;  // a spot or point light's screen rectangle, as fractions of the view
    float screenHeight = 1.0f;
    int32_t resolutionShift = 0;  // 3 - the light's effective resolution (0 to 3)
    int32_t cascadeCount = 1;
    float videoMemoryMB = 0.0f;
    int32_t maxRenderTextureSize = 0;
    int32_t maxCubeMapSize = 0;
};
// The map's width and height before the memory limit.
void CalculateShadowMapSize(const ShadowMapSizeRequest& request, int32_t& width, int32_t& height);
// The map's format for the device, or -1 when it cannot render one (a point light's cube without cube render
// targets or a usable single-channel or, where asked, ARGB32 format).
int32_t ChooseShadowMapFormat(int32_t lightType, const GraphicsCaps& caps);
// Halves the map while it takes at least 30 % of the free graphics memory (stopping once a side was below
// 10); false when a side is then 4 or less.
bool LimitShadowMapMemory(int32_t& width, int32_t& height, RenderTextureFormat format, bool cube, float videoMemoryMB,
                          int64_t bytesInUse, const GraphicsCaps& caps);

// A caster's light-space depth as 14 bits: z / w clamped to 0 .. 1; a caster at the light itself (w 0) or any
// other non-finite depth sorts as 0.
uint32_t QuantizeShadowCasterDepth(float z, float w);
// A caster pass's sort key: two-sided casters first, then by material, the renderer's own value and depth.
int64_t ShadowCasterSortKey(uint32_t materialSortID, bool twoSided, uint32_t rendererValue, uint32_t depth);
