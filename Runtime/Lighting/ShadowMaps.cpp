/*
 * Turns quality settings, device capabilities and light data into shadow-map decisions: whether
 * shadows are on, which shader keywords to set, how shadows fade, and the size and format of the
 * map. The functions keep no state of their own; the on/off tests, keyword choice and fade sphere
 * read the global settings, while the rest work from their arguments. Size and format must be
 * chosen before LimitShadowMapMemory, which takes both and shrinks the size to fit. The last two
 * functions build the integer key that orders shadow casters.
 */
#include "Runtime/Lighting/ShadowMaps.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Null when there is no settings object or its list of levels is empty, so callers must test the
// result before reading it.
const QualitySetting* CurrentShadowQuality()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() ? &quality->GetCurrent() : nullptr;
}

// x itself when it is a power of two, else the next one.
int32_t ShadowNextPowerOfTwo(int32_t x)
{
    int32_t p = 1;
    // The cap at 2^30 keeps the shift from overflowing; larger inputs return 2^30, and zero or
    // negative ones return 1.
    while (p < x && p < (1 << 30))
        p <<= 1;
    return p;
}

// The texture's memory in bytes: colour (none for a native depth format), six faces for a cube, and a 16-bit
// depth buffer.
int64_t ShadowMapBytes(int32_t width, int32_t height, RenderTextureFormat format, bool cube, const GraphicsCaps& caps)
{
    // Widened before multiplying, so large sizes do not overflow 32 bits.
    const int64_t pixels = int64_t(width) * height;
    const bool nativeDepth =
        (format == kRTFormatDepth && caps.hasDepthTexture) || (format == kRTFormatShadowMap && caps.hasNativeShadowMap);
    int64_t color = nativeDepth ? 0 : pixels * RenderTextureFormatBytes(format);
    if (cube)
        color *= 6;
    return color + pixels * 2;
}

}  // namespace

bool ShadowsEnabled(uint32_t flags)
{
    const QualitySetting* quality = CurrentShadowQuality();
    if (quality == nullptr || !GetGraphicsCaps().hasShadowMaps || quality->shadows == 0)
        return false;
    // The distance matters only to callers that pass kShadowsNeedDistance.
    return (flags & kShadowsNeedDistance) == 0 || quality->shadowDistance > 0.0f;
}

bool SoftShadowsEnabled()
{
    const QualitySetting* quality = CurrentShadowQuality();
    return quality != nullptr && !GetGraphicsCaps().disableSoftShadows && quality->shadows > 1 &&
           quality->shadowDistance > 0.0f;
}

void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, bool screenSpace,
                       bool allowSoft)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    keywords.Disable(kShadowKeywordOff);
    keywords.Disable(kShadowKeywordSoft);
    keywords.Disable(kShadowKeywordNative);
    // The soft keyword is not in the list cleared further down, so this choice survives.
    if (shadowType == 2 && allowSoft)
        keywords.Enable(kShadowKeywordSoft);
    const QualitySetting* quality = CurrentShadowQuality();
    if (lightType == kLightTypeDirectional && shadowType != 0 && quality != nullptr && quality->shadowProjection == 1)
        keywords.Enable(kShadowKeywordSplitSpheres);
    else
        keywords.Disable(kShadowKeywordSplitSpheres);
    // Clearing the alternatives first leaves just one of screen, cube or depth enabled below,
    // whatever the set held before.
    for (int keyword :
         {kShadowKeywordOff, kShadowKeywordDepth, kShadowKeywordScreen, kShadowKeywordCube, kShadowKeywordNative})
        keywords.Disable(keyword);
    if (screenSpace) {
        keywords.Enable(kShadowKeywordScreen);
        if (caps.hasNativeShadowMap && !caps.hasShadowCollectorPass)
            keywords.Enable(kShadowKeywordNative);
    } else if (lightType == kLightTypePoint) {
        keywords.Enable(kShadowKeywordCube);
    } else {
        keywords.Enable(kShadowKeywordDepth);
        if (caps.hasNativeShadowMap)
            keywords.Enable(kShadowKeywordNative);
    }
}

void SetNoShadowKeywords(ShaderKeywordSet& keywords)
{
    for (int keyword = kShadowKeywordOff; keyword <= kShadowKeywordSingleCascade; ++keyword)
        keywords.Disable(keyword);
    // Must follow the loop, which clears this keyword too.
    keywords.Enable(kShadowKeywordOff);
}

// Gives how far ahead of the camera the fade sphere sits, as a share of the shadow distance. A
// wider view pulls it back: 60 degrees gives 0.4 * (1 - 60/180), about 0.267, and 180 degrees
// gives 0.
float GetShadowFadeSphereFraction(bool orthographic, float fieldOfView)
{
    if (orthographic)
        return 0.4f;
    const float t = 1.0f - fieldOfView / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 0.4f;
    return 0.4f * t;
}

// With a unit forward vector, the sphere's far point lies exactly at the shadow distance, since
// offset and radius add up to it. For 60 degrees and distance 100, the centre is about 26.7 ahead
// and the radius 73.3. On false, center and radius are left untouched.
bool ComputeShadowFadeSphere(const Vector3f& position, const Vector3f& forward, float farClip, bool orthographic,
                             float fieldOfView, Vector3f& center, float& radius)
{
    const QualitySetting* quality = CurrentShadowQuality();
    if (quality == nullptr || quality->shadowProjection == 0)
        return false;
    const float distance = std::min(farClip, quality->shadowDistance);
    const float fraction = GetShadowFadeSphereFraction(orthographic, fieldOfView);
    center = position + forward * (fraction * distance);
    radius = (1.0f - fraction) * distance;
    return true;
}

// The last two components form a ramp, z * d + w, that is 0 at start and 1 at fadeDistance. With
// both distances 50, start is 40, z is 0.1 and w is -4, so d = 45 gives 0.5. shadowDistance must
// be above zero here, as it is a divisor.
Vector4f CalculateLightShadowFade(float farClip, float strength, float shadowDistance, float fadeDistance)
{
    if (fadeDistance > 0.0f) {
        const float start = fadeDistance - 0.2f * shadowDistance;
        const float scale = 1.0f / (fadeDistance - start);
        return Vector4f(1.0f - strength, farClip / shadowDistance, scale, -start * scale);
    }
    // Without a fade distance the ramp is constant at 1.
    return Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
}

void CalculateCascadeSplits(int32_t count, float distances[5], float fractions[5], float nearClip, float shadowDistance,
                            float twoSplit, const Vector3f& fourSplit)
{
    count = std::clamp(count, 1, 4);
    fractions[0] = 0.0f;
    fractions[count] = 1.0f;
    if (count == 4) {
        fractions[1] = fourSplit.x;
        fractions[2] = fourSplit.y;
        fractions[3] = fourSplit.z;
    } else if (count == 2) {
        fractions[1] = twoSplit;
    }
    // Fractions span nearClip to shadowDistance, not zero to shadowDistance: near 1, distance 101
    // and a split of 0.25 give 1, 26 and 101.
    for (int32_t i = 0; i <= count; ++i)
        distances[i] = nearClip + (shadowDistance - nearClip) * fractions[i];
    // Entries past the last cascade continue 1% further each time, so they lie beyond the shadow
    // range.
    for (int32_t i = count + 1; i < 5; ++i) {
        distances[i] = distances[i - 1] * 1.01f;
        fractions[i] = fractions[i - 1] * 1.01f;
    }
}

void CalculateShadowMapSize(const ShadowMapSizeRequest& request, int32_t& width, int32_t& height)
{
    const bool plenty = request.videoMemoryMB >= 480.0f;
    const int32_t shift = std::clamp(request.resolutionShift, 0, 3);
    int32_t base, upper, lower;
    if (request.lightType == kLightTypeDirectional) {
        const int32_t side = std::max(request.pixelWidth, request.pixelHeight);
        // A 1920-pixel side gives 7296, rounded up to 8192; a shift of 1 halves that to 4096.
        base = ShadowNextPowerOfTwo(int32_t(float(side) * 3.8f)) >> shift;
        upper = std::min(plenty ? 4096 : 2048, request.maxRenderTextureSize);
        lower = 32;
    } else {
        const float pixels = std::max(request.screenWidth * float(request.pixelWidth),
                                      request.screenHeight * float(request.pixelHeight));
        // Non-finite or negative rectangles count as empty.
        const float clamped = pixels > 0.0f ? std::min(pixels, 1e9f) : 0.0f;
        if (request.lightType == kLightTypePoint) {
            base = ShadowNextPowerOfTwo(int32_t(clamped)) >> shift;
            upper = std::min(plenty ? 1024 : 512, request.maxCubeMapSize);
        } else {
            // The 1e9 cap keeps the doubled value within int32_t. A light covering 960 pixels
            // gives 1920, hence 2048, while an empty one gives 1 and ends at the lower bound.
            base = ShadowNextPowerOfTwo(int32_t(clamped * 2.0f)) >> shift;
            upper = std::min(plenty ? 2048 : 1024, request.maxRenderTextureSize);
        }
        lower = 16;
    }
    width = base < lower ? lower : std::min(base, upper);
    height = request.lightType == kLightTypeDirectional && request.cascadeCount == 2 ? width / 2 : width;
}

// Returns -1 when a point light has no usable format, so test for that before using the result as
// a format.
int32_t ChooseShadowMapFormat(int32_t lightType, const GraphicsCaps& caps)
{
    if (lightType == kLightTypePoint) {
        if (!caps.hasRenderToCubeMap)
            return -1;
        // When ARGB32 is demanded, the float formats below are not tried.
        if (caps.pointShadowsInARGB32)
            return caps.renderTextureFormatSupport[kRTFormatARGB32] ? kRTFormatARGB32 : -1;
        for (RenderTextureFormat format : {kRTFormatRFloat, kRTFormatRGFloat, kRTFormatRHalf})
            if (caps.renderTextureFormatSupport[format])
                return format;
        return -1;
    }
    return caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth;
}

bool LimitShadowMapMemory(int32_t& width, int32_t& height, RenderTextureFormat format, bool cube, float videoMemoryMB,
                          int64_t bytesInUse, const GraphicsCaps& caps)
{
    // The budget is 30% of the unused video memory, in kilobytes. With 100 MB free it is 30720, so
    // a 4096 square native depth map (32768) is halved to 2048 (8192). It goes negative when more
    // is in use than the total, and then no size fits.
    const int64_t budget = int64_t(double(int64_t(videoMemoryMB * 1024.0f) - bytesInUse / 1024) * 0.3);
    while (width > 0 && height > 0 && ShadowMapBytes(width, height, format, cube, caps) / 1024 >= budget) {
        // Tested before halving, so 8 by 8 is the last power-of-two square tried; if it is still
        // over budget it becomes 4 by 4 and the function returns false.
        const bool last = width < 10 || height <= 9;
        width /= 2;
        height /= 2;
        if (last)
            break;
    }
    return width > 4 && height > 4;
}

// Maps depth 0 to 1 onto 14 bits, rounding down: 0.5 becomes 8191. Non-finite values are caught
// first because converting them to an integer is undefined.
uint32_t QuantizeShadowCasterDepth(float z, float w)
{
    if (w == 0.0f)
        return 0;
    const float depth = z / w;
    if (!std::isfinite(depth) || depth <= 0.0f)
        return 0;
    if (depth >= 1.0f)
        return 0x3FFF;
    return uint32_t(depth * float(0x3FFF));
}

// From the top bit down: two-sided flag, 31 bits of material ID, 16 bits of renderer value, 16
// bits of depth. Higher bits of each input are dropped. Material 5, renderer 2 and depth 8191 give
// 0x0000000500021FFF. The result is signed, so two-sided keys are negative and compare below the
// others.
int64_t ShadowCasterSortKey(uint32_t materialSortID, bool twoSided, uint32_t rendererValue, uint32_t depth)
{
    const uint32_t high = (materialSortID & 0x7FFFFFFFu) | (twoSided ? 0x80000000u : 0u);
    const uint32_t low = (rendererValue << 16) | (depth & 0xFFFFu);
    return int64_t((uint64_t(high) << 32) | uint64_t(low));
}
