#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Renderers/PerObjectShaderProperties.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

namespace {

struct CountingTarget : PerObjectPropertyTarget {
    void FlushPendingBatch() override { ++flushes; }
    MaterialPropertyBlock& GetPerObjectProperties() override { return block; }
    int flushes = 0;
    MaterialPropertyBlock block;
};

using RendererTest::PlainRenderer;

Vector4f BlockVector(const MaterialPropertyBlock& block, const char* name)
{
    const float* value = block.GetVector(FastPropertyName::FromString(name));
    return value != nullptr ? Vector4f(value[0], value[1], value[2], value[3]) : Vector4f(-9, -9, -9, -9);
}

Vector4f DeviceVector(GfxDevice& device, const char* name)
{
    return device.GetBuiltinParamValues().GetVectorParam(FastPropertyName::FromString(name).BuiltinIndex());
}

void ExpectVector(const Vector4f& actual, const Vector4f& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

class PerObjectShaderPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }
    RecordingGfxDevice m_Device;
};

}  // namespace

TEST_F(PerObjectShaderPropertiesTest, LODFadeSignSelectsTheKeyword)
{
    RegisterLODFadeKeywords();
    const int crossfade = GetOrCreateShaderKeyword("LOD_FADE_CROSSFADE");
    const int percentage = GetOrCreateShaderKeyword("LOD_FADE_PERCENTAGE");
    struct Case {
        float fade;
        bool crossfade, percentage;
        float deviceFade;
    };
    const Case kCases[] = {{0.5f, true, false, 0.5f}, {-0.3f, false, true, 0.3f}, {0.0f, false, false, 0.0f}};
    ShaderKeywordSet keywords;
    keywords.Enable(crossfade);
    keywords.Enable(percentage);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fade);
        SetupLODFade(m_Device, keywords, c.fade);
        EXPECT_EQ(keywords.IsEnabled(crossfade), c.crossfade);
        EXPECT_EQ(keywords.IsEnabled(percentage), c.percentage);
        EXPECT_EQ(m_Device.GetBuiltinParamValues().GetVectorParam(kShaderVecLODFade).x, c.deviceFade);
    }
}

TEST_F(PerObjectShaderPropertiesTest, LightProbeCoefficientsBecomeTheSevenVectors)
{
    CountingTarget target;
    LightProbeState state;
    state.Init(target, nullptr);  // zero coefficients: all zero but SHC's w
    EXPECT_EQ(target.flushes, 1);
    ExpectVector(BlockVector(target.block, "vexil_SHAr"), Vector4f(0, 0, 0, 0));
    ExpectVector(BlockVector(target.block, "vexil_SHC"), Vector4f(0, 0, 0, 1));

    float s[kSHCoefficientCount];
    for (int i = 0; i < kSHCoefficientCount; ++i)
        s[i] = float(i + 1);  // channel c, coefficient k holds 9c + k + 1
    SetupLightProbeProperties(target, s);
    EXPECT_EQ(target.flushes, 2);
    ExpectVector(BlockVector(target.block, "vexil_SHAr"), Vector4f(4, 2, 3, 1 - 7));
    ExpectVector(BlockVector(target.block, "vexil_SHAb"), Vector4f(22, 20, 21, 19 - 25));
    ExpectVector(BlockVector(target.block, "vexil_SHBg"), Vector4f(14, 15, 3 * 16, 17));
    ExpectVector(BlockVector(target.block, "vexil_SHC"), Vector4f(9, 18, 27, 1));
    ExpectVector(DeviceVector(m_Device, "vexil_SHBg"), Vector4f(14, 15, 3 * 16, 17));
}

TEST_F(PerObjectShaderPropertiesTest, LightmapScaleOffsetsResetOnceInARow)
{
    CountingTarget target;
    LightmapSTState state;
    state.Init(target, nullptr);
    EXPECT_EQ(target.flushes, 1);

    PlainRenderer unlit(kRendererIntermediate, 0), dynamicOnly(kRendererIntermediate, 0);
    dynamicOnly.SetLightmapIndexInt(0, 1);
    dynamicOnly.SetLightmapST(Vector4f(2, 2, 0.5f, 0.25f), 0);
    dynamicOnly.SetLightmapST(Vector4f(3, 3, 0, 0), 1);

    // Two renderers without lightmaps in a row: no second write.
    SetupLightmapScaleOffset(state, unlit, false);
    SetupLightmapScaleOffset(state, unlit, false);
    EXPECT_EQ(target.flushes, 1);

    // Only a dynamic lightmap still gives the renderer's own values.
    SetupLightmapScaleOffset(state, dynamicOnly, false);
    EXPECT_EQ(target.flushes, 2);
    EXPECT_FALSE(state.defaultsSet);
    ExpectVector(BlockVector(target.block, "vexil_LightmapST"), Vector4f(2, 2, 0.5f, 0.25f));
    ExpectVector(BlockVector(target.block, "vexil_DynamicLightmapST"), Vector4f(3, 3, 0, 0));
    ExpectVector(DeviceVector(m_Device, "vexil_LightmapST"), Vector4f(2, 2, 0.5f, 0.25f));

    SetupLightmapScaleOffset(state, dynamicOnly, true);
    EXPECT_EQ(target.flushes, 3);
    ExpectVector(BlockVector(target.block, "vexil_DynamicLightmapST"), Vector4f(1, 1, 0, 0));

    SetLightmapScaleOffsetOnDevice(m_Device, dynamicOnly, false);
    ExpectVector(m_Device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightmapST), Vector4f(2, 2, 0.5f, 0.25f));
    SetLightmapScaleOffsetOnDevice(m_Device, unlit, false);
    ExpectVector(m_Device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightmapST), Vector4f(1, 1, 0, 0));
}

TEST_F(PerObjectShaderPropertiesTest, ReflectionProbeBoxesCarryTheBlend)
{
    CountingTarget target;
    ReflectionProbeState state;
    state.Init(target, nullptr);
    state.probes[0].bounds = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    state.probes[1].bounds = AABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    state.probes[1].hdrDecode = Vector4f(5, 6, 7, 8);
    state.blend = 0.25f;
    SetupReflectionProbeProperties(target, state);
    EXPECT_EQ(target.flushes, 2);
    ExpectVector(BlockVector(target.block, "vexil_SpecCube0_BoxMin"), Vector4f(0, 1, 2, 0.25f));
    ExpectVector(BlockVector(target.block, "vexil_SpecCube0_BoxMax"), Vector4f(2, 3, 4, 1));
    ExpectVector(BlockVector(target.block, "vexil_SpecCube1_BoxMin"), Vector4f(-2, -2, -2, 1));
    ExpectVector(BlockVector(target.block, "vexil_SpecCube1_HDR"), Vector4f(5, 6, 7, 8));
}
