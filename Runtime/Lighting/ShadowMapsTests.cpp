/*
 * Checks the shadow map decisions against expected numbers and keyword names. The size, format,
 * memory, cascade and sort key tests pass their inputs in directly as a request, a local caps
 * object or plain arguments. The tests on ShadowMapsTest instead go through global state: they
 * edit the registered quality level through Level() and, where the device matters, the device
 * capabilities through ScopedGraphicsCaps. Inside such a test the edits build on each other, so
 * the order of its steps is part of what it checks.
 */
#include "Runtime/Lighting/ShadowMaps.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace LightingTest;

namespace {

// Quality level 0 with hard and soft shadows to 50, stable fit.
class ShadowMapsTest : public LightingFixture {
protected:
    // The settings object must exist and hold one level before Level() is used, because Level()
    // indexes entry 0 without a check. The values set here turn both the shadow and the soft
    // shadow checks on, so a test only changes the one value it is about.
    void SetUp() override
    {
        RegisterQualitySettingsClassLifecycle();
        LightingFixture::SetUp();
        m_Quality = ObjectTest::MakeObject<QualitySettings>();
        m_Quality->GetQualitySettings().resize(1);
        Level().shadows = 2;
        Level().shadowDistance = 50.0f;
        Level().shadowProjection = 1;
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, m_Quality);
    }
    // The manager slot is cleared before the object is deleted, so the context never points at a
    // deleted settings object. The base fixture goes down last, the reverse of SetUp.
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
        DeleteObject(m_Quality);
        LightingFixture::TearDown();
    }
    // Returns a reference into the live settings, so an assignment in a test is what the next call
    // under test reads.
    QualitySetting& Level() { return m_Quality->GetQualitySettings()[0]; }

    QualitySettings* m_Quality = nullptr;
};

// The shadow keywords of the set, by name.
std::string ShadowKeywordNames(const ShaderKeywordSet& set)
{
    // Walks the enum's indices 5 to 12 in order, so expected strings must list names by index, not
    // by importance: SCREEN (7), SOFT (9), NATIVE (11). Keywords outside that range are left out,
    // and a set with none of the eight gives an empty string.
    std::string names;
    for (int keyword = kShadowKeywordOff; keyword <= kShadowKeywordSingleCascade; ++keyword)
        if (set.IsEnabled(keyword))
            names += std::string(names.empty() ? "" : " ") + ShaderKeywordName(keyword);
    return names;
}

}  // namespace

TEST(ShadowMapSize, SizesByLightTypeResolutionAndDevice)
{
    // The shift is 3 minus the light's resolution setting, so a case "at setting 2" carries shift
    // 1 and one at setting 0 carries shift 3. The last two fields are the expected size.
    struct Case {
        const char* name;
        int32_t type;
        float screenWidth, screenHeight;
        int32_t shift, cascades;
        float videoMemoryMB;
        int32_t maxRenderTexture, maxCube;
        int32_t width, height;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The camera is fixed at 1024 x 768 below. The first case gives 4096, the next power of two
    // above 3891; shift 3 brings that to 4096 / 8 = 512. The spot case covers 0.1 x 1024 = 102
    // pixels across but only 38 down, so the wider side decides: about 204, rounded up to 256. The
    // tiny spot and the rectangle that is not a number both land on the floor of 16. The 256 MB
    // cases take the lower limits: 2048 directional, 1024 spot, 512 point.
    const Case kCases[] = {
        {"directional, full resolution: npot(3891)", kLightTypeDirectional, 1, 1, 0, 1, 512, 8192, 8192, 4096, 4096},
        {"directional under 480 MB", kLightTypeDirectional, 1, 1, 0, 1, 256, 8192, 8192, 2048, 2048},
        {"directional, the device's maximum", kLightTypeDirectional, 1, 1, 0, 1, 512, 1024, 8192, 1024, 1024},
        {"directional at resolution setting 0", kLightTypeDirectional, 1, 1, 3, 1, 512, 8192, 8192, 512, 512},
        {"directional, two cascades: half as high", kLightTypeDirectional, 1, 1, 0, 2, 256, 8192, 8192, 2048, 1024},
        {"spot over 10 % of the width: npot(204)", kLightTypeSpot, 0.1f, 0.05f, 0, 1, 512, 8192, 8192, 256, 256},
        {"tiny spot", kLightTypeSpot, 0.001f, 0.001f, 0, 1, 512, 8192, 8192, 16, 16},
        {"spot over the whole view under 480 MB", kLightTypeSpot, 1, 1, 0, 1, 256, 8192, 8192, 1024, 1024},
        {"point over 300 pixels at setting 2", kLightTypePoint, 300.0f / 1024, 0.1f, 1, 1, 512, 8192, 8192, 256, 256},
        {"point, the device's cube maximum", kLightTypePoint, 1, 1, 0, 1, 512, 8192, 128, 128, 128},
        {"point under 480 MB", kLightTypePoint, 1, 1, 0, 1, 256, 8192, 8192, 512, 512},
        {"a rectangle that is not a number", kLightTypeSpot, nan, nan, 0, 1, 512, 8192, 8192, 16, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShadowMapSizeRequest request;
        request.lightType = c.type;
        request.pixelWidth = 1024;
        request.pixelHeight = 768;
        request.screenWidth = c.screenWidth;
        request.screenHeight = c.screenHeight;
        request.resolutionShift = c.shift;
        request.cascadeCount = c.cascades;
        request.videoMemoryMB = c.videoMemoryMB;
        request.maxRenderTextureSize = c.maxRenderTexture;
        request.maxCubeMapSize = c.maxCube;
        // Both start at 0, which no case expects, so an output that is not written fails the
        // comparison.
        int32_t width = 0, height = 0;
        CalculateShadowMapSize(request, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(ShadowMapSize, FormatsByDevice)
{
    // Every format is switched off first, so the results depend only on the ones enabled here and
    // not on the defaults of GraphicsCaps.
    GraphicsCaps gles2;
    gles2.hasRenderToCubeMap = true;
    gles2.pointShadowsInARGB32 = true;
    gles2.hasNativeShadowMap = false;
    for (bool& supported : gles2.renderTextureFormatSupport)
        supported = false;
    gles2.renderTextureFormatSupport[kRTFormatARGB32] = true;
    gles2.renderTextureFormatSupport[kRTFormatRFloat] = true;
    // Copied before gles2 is changed further down, so both start with ARGB32 and RFloat. They
    // differ in two flags: where a point light's depth goes, and whether native shadow maps exist.
    GraphicsCaps gles3 = gles2;
    gles3.pointShadowsInARGB32 = false;
    gles3.hasNativeShadowMap = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles2), kRTFormatARGB32);
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeSpot, gles2), kRTFormatDepth);
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles3), kRTFormatRFloat);
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeDirectional, gles3), kRTFormatShadowMap);
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypeSpot, gles3), kRTFormatShadowMap);

    // RFloat is still enabled here, so -1 shows that a device asking for ARGB32 gets no fallback
    // to a float format.
    gles2.renderTextureFormatSupport[kRTFormatARGB32] = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles2), -1);  // asked for ARGB32 only
    // RGFloat and RHalf are both on and RFloat is off, so the result fixes their order: RFloat,
    // then RGFloat, then RHalf. The following steps remove them one by one until none is left.
    gles3.renderTextureFormatSupport[kRTFormatRFloat] = false;
    gles3.renderTextureFormatSupport[kRTFormatRGFloat] = true;
    gles3.renderTextureFormatSupport[kRTFormatRHalf] = true;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles3), kRTFormatRGFloat);
    gles3.renderTextureFormatSupport[kRTFormatRGFloat] = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles3), kRTFormatRHalf);
    gles3.renderTextureFormatSupport[kRTFormatRHalf] = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles3), -1);
    // RFloat comes back so that the missing cube render target is the only reason left for -1.
    gles3.renderTextureFormatSupport[kRTFormatRFloat] = true;
    gles3.hasRenderToCubeMap = false;
    EXPECT_EQ(ChooseShadowMapFormat(kLightTypePoint, gles3), -1);
}

TEST(ShadowMapSize, LittleFreeMemoryHalvesTheMapOrLeavesNone)
{
    // The budget is 30 % of the free memory: 16 x 1024 KB x 0.3 = 4915 KB. The 2048 map at 2 bytes
    // a pixel takes 8192 KB and is halved once; at 1024 it takes 2048 KB and fits.
    GraphicsCaps caps;
    caps.hasNativeShadowMap = true;
    caps.hasDepthTexture = true;
    // 16 MB free: a budget of 4915 KB. A native 2048 map takes 8 MB (its depth buffer), 1024 2 MB.
    int32_t width = 2048, height = 2048;
    EXPECT_TRUE(LimitShadowMapMemory(width, height, kRTFormatShadowMap, false, 16.0f, 0, caps));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    // An RFloat cube of 512: 6.5 MB, then 1.6 MB at 256.
    width = height = 512;
    // Six faces of 512 x 512 at 4 bytes are 6 MB, and the depth buffer adds the other 0.5 MB.
    // Halving both sides quarters that, which is within the budget.
    EXPECT_TRUE(LimitShadowMapMemory(width, height, kRTFormatRFloat, true, 16.0f, 0, caps));
    EXPECT_EQ(width, 256);
    // Enough memory: untouched, two cascades keep their shape.
    width = 2048;
    height = 1024;
    EXPECT_TRUE(LimitShadowMapMemory(width, height, kRTFormatShadowMap, false, 512.0f, 0, caps));
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1024);
    // Nothing free: halved past 10 pixels, once more, and then no map.
    width = height = 2048;
    // All 16 MB are in use, so no size fits and the halving runs 2048, 1024 and so on to 16, 8, 4.
    // The side of 8 is the first below 10, which makes the step to 4 the last one.
    EXPECT_FALSE(LimitShadowMapMemory(width, height, kRTFormatShadowMap, false, 16.0f, int64_t(16) << 20, caps));
    EXPECT_EQ(width, 4);
}

TEST(ShadowMapSize, CascadeSplitsAndEntriesPastTheCount)
{
    // Left uninitialised on purpose of the check: all five entries are compared, so each must be
    // written whatever the cascade count is.
    float distances[5], fractions[5];
    const Vector3f four(0.1f, 0.2f, 0.5f);
    CalculateCascadeSplits(1, distances, fractions, 1.0f, 51.0f, 0.25f, four);
    // With near 1 and shadow distance 51, one cascade ends at entry 1. Entry 2 is then 51 x 1.01 =
    // 51.51, and each later one is again 1.01 times the one before.
    const float one[5] = {1, 51, 51 * 1.01f, 51 * 1.01f * 1.01f, 51 * 1.01f * 1.01f * 1.01f};
    const float oneFractions[5] = {0, 1, 1.01f, 1.01f * 1.01f, 1.01f * 1.01f * 1.01f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(distances[i], one[i]) << i;
        EXPECT_FLOAT_EQ(fractions[i], oneFractions[i]) << i;
    }
    CalculateCascadeSplits(2, distances, fractions, 1.0f, 51.0f, 0.25f, four);
    // The split lies at 1 + 0.25 x (51 - 1) = 13.5: the fraction applies to the range beyond the
    // near plane, not to the distance itself. Growth by 1.01 now starts at entry 3.
    const float two[5] = {1, 13.5f, 51, 51 * 1.01f, 51 * 1.01f * 1.01f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(distances[i], two[i]) << i;
    EXPECT_FLOAT_EQ(fractions[1], 0.25f);
    EXPECT_FLOAT_EQ(fractions[3], 1.01f);
    CalculateCascadeSplits(4, distances, fractions, 1.0f, 51.0f, 0.25f, four);
    // Four cascades fill all five entries, so none is extrapolated: 1 + 50 x 0.1, 0.2 and 0.5 give
    // 6, 11 and 26.
    const float all[5] = {1, 6, 11, 26, 51};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(distances[i], all[i]) << i;
    EXPECT_FLOAT_EQ(fractions[2], 0.2f);
}

TEST_F(ShadowMapsTest, ShadowsAndSoftShadowsByQualityAndDevice)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.hasShadowMaps = true;
        c.disableSoftShadows = false;
    });
    EXPECT_TRUE(ShadowsEnabled(kShadowsNeedDistance));
    EXPECT_TRUE(SoftShadowsEnabled());
    // Hard shadows only: a soft light's pass gets hard keywords.
    Level().shadows = 1;
    EXPECT_TRUE(ShadowsEnabled(kShadowsNeedDistance));
    EXPECT_FALSE(SoftShadowsEnabled());
    ShaderKeywordSet keywords;
    // The light asks for soft shadows (type 2), but the last argument is false at this quality
    // level, and that alone must keep the soft keyword off.
    SetShadowKeywords(keywords, kLightTypeSpot, 2, false, SoftShadowsEnabled());
    EXPECT_FALSE(keywords.IsEnabled(kShadowKeywordSoft));
    // No shadow distance: on only when the distance does not matter.
    Level().shadows = 2;
    Level().shadowDistance = 0.0f;
    EXPECT_FALSE(ShadowsEnabled(kShadowsNeedDistance));
    EXPECT_TRUE(ShadowsEnabled(0));
    EXPECT_FALSE(SoftShadowsEnabled());
    // The distance is restored first, so the device flag set next is the only thing that can turn
    // soft shadows off.
    Level().shadowDistance = 50.0f;
    caps->disableSoftShadows = true;
    EXPECT_FALSE(SoftShadowsEnabled());
    caps->hasShadowMaps = false;
    EXPECT_FALSE(ShadowsEnabled(0));
    // The device supports shadow maps again for the last check, which leaves the quality level's 0
    // as the only reason for the result.
    Level().shadows = 0;
    caps->hasShadowMaps = true;
    EXPECT_FALSE(ShadowsEnabled(0));
}

TEST_F(ShadowMapsTest, ShadowKeywordsByLightPathAndDevice)
{
    struct Case {
        const char* name;
        int32_t lightType, shadowType;
        bool screenSpace, allowSoft;
        int32_t projection;
        bool native, collector;
        const char* keywords;
    };
    // Split spheres need stable fit (projection 1), a directional light and a shadow type above 0;
    // the third and fourth cases each lack one of these. The native keyword stays off for the cube
    // and for screen space with a collector pass, although the device has native maps in both.
    const Case kCases[] = {
        {"directional, stable fit", kLightTypeDirectional, 1, false, true, 1, false, false,
         "SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES"},
        {"directional, close fit, native", kLightTypeDirectional, 1, false, true, 0, true, false,
         "SHADOWS_DEPTH SHADOWS_NATIVE"},
        {"directional without shadows", kLightTypeDirectional, 0, false, true, 1, false, false, "SHADOWS_DEPTH"},
        {"spot, stable fit: no split spheres", kLightTypeSpot, 1, false, true, 1, true, false,
         "SHADOWS_DEPTH SHADOWS_NATIVE"},
        {"soft point", kLightTypePoint, 2, false, true, 1, true, false, "SHADOWS_CUBE SHADOWS_SOFT"},
        {"soft point, soft not allowed", kLightTypePoint, 2, false, false, 1, true, false, "SHADOWS_CUBE"},
        {"screen space, native, no collector", kLightTypeDirectional, 2, true, true, 0, true, false,
         "SHADOWS_SCREEN SHADOWS_SOFT SHADOWS_NATIVE"},
        {"screen space with a collector", kLightTypeDirectional, 1, true, true, 0, true, true, "SHADOWS_SCREEN"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case sets its own two flags on the capabilities.
        ScopedGraphicsCaps caps([&](GraphicsCaps& g) {
            g.hasNativeShadowMap = c.native;
            g.hasShadowCollectorPass = c.collector;
        });
        Level().shadowProjection = c.projection;
        ShaderKeywordSet keywords;
        // Keywords 0 and 13 lie outside the shadow range, 13 directly after its end. They are set
        // first to show that neither function touches its neighbours.
        keywords.Enable(0);
        keywords.Enable(13);
        SetNoShadowKeywords(keywords);
        // The set now holds "SHADOWS_OFF" and the single cascade keyword, so a call that only
        // added keywords would leave "SHADOWS_OFF" in the compared string.
        keywords.Enable(kShadowKeywordSingleCascade);
        SetShadowKeywords(keywords, c.lightType, c.shadowType, c.screenSpace, c.allowSoft);
        keywords.Disable(kShadowKeywordSingleCascade);  // the cascade receivers' own
        EXPECT_EQ(ShadowKeywordNames(keywords), c.keywords);
        EXPECT_TRUE(keywords.IsEnabled(0) && keywords.IsEnabled(13));  // the others stay
        SetNoShadowKeywords(keywords);
        EXPECT_EQ(ShadowKeywordNames(keywords), "SHADOWS_OFF");
    }
}

TEST_F(ShadowMapsTest, FadeFractionSphereAndReceiverValues)
{
    // 0.4 x (1 - 60 / 180) = 0.26667. At 190 degrees the formula turns negative and is held at 0;
    // at -10 it gives 0.422 and is held at 0.4.
    EXPECT_NEAR(GetShadowFadeSphereFraction(false, 60.0f), 0.26667f, 1e-5f);
    EXPECT_EQ(GetShadowFadeSphereFraction(true, 60.0f), 0.4f);
    EXPECT_EQ(GetShadowFadeSphereFraction(false, 190.0f), 0.0f);
    EXPECT_EQ(GetShadowFadeSphereFraction(false, -10.0f), 0.4f);

    // Starting values that no expected result shares, so an unwritten output shows.
    Vector3f center(9, 9, 9);
    float radius = 7;
    EXPECT_TRUE(ComputeShadowFadeSphere(Vector3f(1, 0, 0), Vector3f(0, 0, 1), 100.0f, false, 60.0f, center, radius));
    EXPECT_NEAR(center.z, 50.0f * 0.26667f, 1e-3f);
    EXPECT_EQ(center.x, 1.0f);
    EXPECT_NEAR(radius, 50.0f * (1 - 0.26667f), 1e-3f);
    // The far clip caps the distance; close fit uses no sphere and leaves the values.
    EXPECT_TRUE(ComputeShadowFadeSphere(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 20.0f, true, 60.0f, center, radius));
    EXPECT_NEAR(radius, 12.0f, 1e-5f);
    Level().shadowProjection = 0;
    center = Vector3f(9, 9, 9);
    EXPECT_FALSE(ComputeShadowFadeSphere(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, false, 60.0f, center, radius));
    EXPECT_EQ(center, Vector3f(9, 9, 9));

    // A shadow distance of 50 measured from the camera: the fade runs from 40 to 50.
    const Vector4f fade = CalculateLightShadowFade(100.0f, 0.75f, 50.0f, 50.0f);
    // The four values are 1 - 0.75, 100 / 50, 1 / (50 - 40) and -40 / 10. The scale and offset
    // give 0 at distance 40 and 1 at 50.
    EXPECT_FLOAT_EQ(fade.x, 0.25f);
    EXPECT_FLOAT_EQ(fade.y, 2.0f);
    EXPECT_FLOAT_EQ(fade.z, 0.1f);
    EXPECT_FLOAT_EQ(fade.w, -4.0f);
    EXPECT_FLOAT_EQ(40.0f * fade.z + fade.w, 0.0f);
    // With a fade distance of 0 the scale is 0 and the offset 1, so the fade evaluates to 1 at
    // every distance.
    const Vector4f none = CalculateLightShadowFade(100.0f, 1.0f, 50.0f, 0.0f);
    EXPECT_TRUE(std::isinf(none.y));
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
}

TEST(ShadowCasterSort, DepthBitsAndKeys)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float z, w;
        uint32_t bits;
    };
    // 0.5 x 16383 = 8191.5 is cut to 8191, not rounded. A finite ratio above 1 clamps to the top
    // value, while an infinite z sorts as 0 like the other non-finite depths; an infinite w simply
    // gives the ratio 0.
    const Case kCases[] = {
        {0.5f, 1.0f, 8191}, {1.0f, 2.0f, 8191}, {1.0f, 1.0f, 0x3FFF}, {3.0f, 1.0f, 0x3FFF},
        {-0.5f, 1.0f, 0},   {1.0f, 0.0f, 0},  // a caster at the light's position
        {0.0f, 0.0f, 0},    {nan, 1.0f, 0},     {inf, 1.0f, 0},       {1.0f, inf, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(QuantizeShadowCasterDepth(c.z, c.w), c.bits) << c.z << " / " << c.w;

    // Two-sided casters first, then by material, the renderer's value and depth.
    const int64_t twoSided = ShadowCasterSortKey(900, true, 5, 0x3FFF);
    // Each key loses on the fields of lower rank and wins on the higher one. Material 3 comes
    // before material 4 despite its larger renderer value and depth, and the two-sided caster
    // comes first despite material 900.
    const int64_t first = ShadowCasterSortKey(3, false, 9, 0x3FFF);
    const int64_t nearer = ShadowCasterSortKey(4, false, 0, 10);
    const int64_t farther = ShadowCasterSortKey(4, false, 0, 11);
    const int64_t laterValue = ShadowCasterSortKey(4, false, 1, 0);
    EXPECT_LT(twoSided, first);
    EXPECT_LT(first, nearer);
    EXPECT_LT(nearer, farther);
    EXPECT_LT(farther, laterValue);
    // The material ID takes the upper 32 bits of a one-sided key. The cast to unsigned makes the
    // shift bring in zeros.
    EXPECT_EQ(uint64_t(ShadowCasterSortKey(0x7FFFFFFF, false, 0, 0)) >> 32, 0x7FFFFFFFu);
}
