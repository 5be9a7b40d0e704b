/*
 * Checks the built-in time and colour-space vectors by having the setter write them into a
 * recording device and reading them back by name. The fixture installs the device and a
 * colour-space hook that answers from a file-level variable, so a test picks the space by
 * assigning that variable before it calls the setter.
 */
#include "Runtime/ShaderAssets/BuiltinTimeParams.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Outlives each fixture, so a test that changes it must put 0 back for the next one.
int g_ColorSpace = 0;

class BuiltinTimeParamsTest : public ::testing::Test {
protected:
    BuiltinTimeParamsTest()
    {
        SetGfxDevice(&m_Device);
        SetActiveColorSpaceHook([] { return g_ColorSpace; });
    }
    ~BuiltinTimeParamsTest() override
    {
        // This body runs before m_Device is destroyed, so the global device pointer does not
        // outlast the object it points to.
        SetActiveColorSpaceHook(nullptr);
        SetGfxDevice(nullptr);
    }
    Vector4f Get(const char* name)
    {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        // An unknown name fails the test but gives a default vector, so index -1 is not used for a
        // lookup.
        return index < 0 ? Vector4f() : GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
    }
    static void ExpectNear(const Vector4f& value, const Vector4f& expected, const char* what)
    {
        // The tolerance is 1e-6 up to magnitude 1 and relative beyond: for 97.005867 it is about
        // 9.7e-5.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(value[i], expected[i], 1e-6f * std::max(1.0f, std::fabs(expected[i])))
                << what << "[" << i << "]";
    }

    ShaderPropertyTestScope m_Scope;
    RecordingGfxDevice m_Device;
};

TEST_F(BuiltinTimeParamsTest, TimeVectorsFollowTheGivenTime)
{
    SetBuiltinTimeAndColorSpaceParams(0.0f);
    ExpectNear(Get("_Time"), Vector4f(0, 0, 0, 0), "_Time");
    ExpectNear(Get("_SinTime"), Vector4f(0, 0, 0, 0), "_SinTime");
    ExpectNear(Get("_CosTime"), Vector4f(1, 1, 1, 1), "_CosTime");
    // Without a time manager the deltas are 0, clamped to the least value.
    ExpectNear(Get("vexil_DeltaTime"), Vector4f(0.005f, 200.0f, 0.005f, 200.0f), "vexil_DeltaTime");

    SetBuiltinTimeAndColorSpaceParams(2.0f);
    const float pi = 3.1415927f;
    // The components are t/20, t, 2t and 3t.
    ExpectNear(Get("_Time"), Vector4f(0.1f, 2, 4, 6), "_Time");
    // Expected are t, 2t, 3t and 4t brought below pi: 2 stays, 4 and 6 lose one pi, 8 loses two,
    // leaving about 1.717.
    ExpectNear(Get("_PiTime"), Vector4f(2.0f, 4.0f - pi, 6.0f - pi, 8.0f - 2.0f * pi), "_PiTime");
    ExpectNear(Get("_SinTime"), Vector4f(std::sin(0.25f), std::sin(0.5f), std::sin(1.0f), std::sin(2.0f)), "_SinTime");
}

TEST_F(BuiltinTimeParamsTest, ColorSpaceVectorsInGammaAndLinear)
{
    const struct {
        int colorSpace;
        Vector4f grey, twice, specular, luminance, lightGamma;
    } cases[] = {
        {0,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {2, 2, 2, 2},
         {0.22092226f, 0.22092226f, 0.22092226f, 1 - 0.22092226f},
         {0.22f, 0.707f, 0.071f, 0},
         {0.57937318f, 0.021774162f, 97.005867f, 0.60024792f}},
        {1,
         {0.21404114f, 0.21404114f, 0.21404114f, 0.5f},
         {4.5947938f, 4.5947938f, 4.5947938f, 2},
         {0.040002052f, 0.040002052f, 0.040002052f, 1 - 0.040002052f},
         {0.039681915f, 0.45802179f, 0.0060965396f, 1},
         {0.78539819f, 0.15915494f, 8, 0.79788452f}},
        // No colour space known: gamma values, but the light constants of linear.
        {-1,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {2, 2, 2, 2},
         {0.22092226f, 0.22092226f, 0.22092226f, 1 - 0.22092226f},
         {0.22f, 0.707f, 0.071f, 0},
         {0.78539819f, 0.15915494f, 8, 0.79788452f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorSpace);
        g_ColorSpace = c.colorSpace;
        SetBuiltinTimeAndColorSpaceParams(1.0f);
        ExpectNear(Get("vexil_ColorSpaceGrey"), c.grey, "grey");
        ExpectNear(Get("vexil_ColorSpaceDouble"), c.twice, "double");
        ExpectNear(Get("vexil_ColorSpaceDielectricSpec"), c.specular, "dielectric");
        ExpectNear(Get("vexil_ColorSpaceLuminance"), c.luminance, "luminance");
        ExpectNear(Get("vexil_LightGammaCorrectionConsts"), c.lightGamma, "light gamma");
    }
    // Reached even after a mismatch, since EXPECT checks do not leave the function.
    g_ColorSpace = 0;
}

}  // namespace
