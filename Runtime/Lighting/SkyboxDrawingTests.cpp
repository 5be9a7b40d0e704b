// The sky's drawing: the sphere's triangles, the projection of both camera kinds, and the sun's values for the
// sky over the lighting fixture's recording device.
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Lighting/SkyboxDrawing.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using LightingTest::LightingFixture;

class SkyboxDrawingTest : public LightingFixture {
protected:
    void TearDown() override
    {
        ReleaseSkyboxBuffers();
        LightingFixture::TearDown();
    }
    Vector4f Builtin(const char* name)
    {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index));
        return Device().GetBuiltinParamValues().GetVectorParam(index);
    }
};

float SkyTop(const std::vector<Vector3f>& triangles, size_t t)
{
    return std::max(std::fabs(triangles[t].y), std::max(std::fabs(triangles[t + 1].y), std::fabs(triangles[t + 2].y)));
}

// The subdivided octahedron has 512 triangles; each refinement keeps every triangle reaching above its threshold
// as it was and turns each other one into three, all of unit-length vertices, the first of which keeps the
// triangle's vertex off its flattest edge.
TEST(SkySphere, VerticesAreOfUnitLengthAndOnlyTheHorizonIsRefined)
{
    const std::vector<Vector3f> subdivided = SubdivideSkyOctahedron();
    ASSERT_EQ(subdivided.size(), 512u * 3);
    std::vector<Vector3f> before = subdivided;
    for (float threshold : {0.5f, 0.25f}) {
        SCOPED_TRACE(threshold);
        const std::vector<Vector3f> after = RefineSkyHorizon(before, threshold);
        size_t low = 0;
        size_t at = 0;
        for (size_t t = 0; t < before.size(); t += 3) {
            ASSERT_LT(at + 2, after.size());
            if (SkyTop(before, t) > threshold) {
                for (size_t i = 0; i < 3; ++i)
                    EXPECT_EQ(after[at + i], before[t + i]);
                at += 3;
                continue;
            }
            ++low;
            const Vector3f r = after[at];
            EXPECT_TRUE(r == before[t] || r == before[t + 1] || r == before[t + 2]);
            at += 9;
        }
        EXPECT_EQ(at, after.size());
        EXPECT_GT(low, 0u);
        EXPECT_EQ(after.size(), before.size() + 6 * low);
        for (const Vector3f& v : after)
            EXPECT_NEAR(Magnitude(v), 1.0f, 1e-5f);
        before = after;
    }
    EXPECT_EQ(BuildSkySphereTriangles(), before);
}

// The sky's projection written out: the base with m22 = -0.99999899, m32 = -1 and m23 = near x 0.01 x -1.999999.
TEST(SkyboxProjection, TheDepthRowAndColumnPutTheSkyAtTheFarPlane)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix4x4f orthographic = SkyboxProjectionMatrix(identity, 0.3f);
    const float wantOrtho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.99999899f, -1, 0, 0, 0.3f * 0.01f * -1.999999f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(orthographic.m_Data[i], wantOrtho[i]) << i;

    // Perspective of 90 degrees, aspect 2, near 0.003 (0.3 x 0.01), far 1000.
    Matrix4x4f perspective;
    perspective.SetPerspective(90.0f, 2.0f, 0.003f, 1000.0f);
    const Matrix4x4f sky = SkyboxProjectionMatrix(perspective, 0.3f);
    const float wantPerspective[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.99999899f, -1, 0, 0, -0.005999997f, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(sky.m_Data[i], wantPerspective[i], 1e-6f) << i;
}

// No sun: colour 0 and direction (0, 0, -1); a sun: its final colour and its rotation applied to (0, 0, -1),
// the colour 0 while a probe renders but the direction kept; the harmonics zero either way.
TEST_F(SkyboxDrawingTest, TheSkySeesTheSunOrNothing)
{
    Device().GetBuiltinParamValues().SetVectorParam(0, Vector4f(9, 9, 9, 9));
    SetupSkyboxLighting(Device());
    EXPECT_EQ(Builtin("_LightColor0"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(Builtin("_WorldSpaceLightPos0"), Vector4f(0, 0, -1, 0));

    Light& sun = MakeLight(kLightTypeDirectional);
    sun.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    sun.SetIntensity(1.0f);
    sun.GetGameObject().GetTransformPtr()->SetRotation(
        Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));  // 90 degrees about y
    m_Settings->SetSun(&sun);
    Device().GetBuiltinParamValues().SetVectorParam(61, Vector4f(5, 5, 5, 5));
    SetupSkyboxLighting(Device());
    const ColorRGBAf final = sun.GetFinalColor();
    EXPECT_EQ(Builtin("_LightColor0"), Vector4f(final.r, final.g, final.b, final.a));
    EXPECT_GT(final.r, 0.0f);
    const Vector4f direction = Builtin("_WorldSpaceLightPos0");
    EXPECT_NEAR(direction.x, -1.0f, 1e-5f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
    EXPECT_EQ(Builtin("vexil_SHAr"), Vector4f(0, 0, 0, 0));
    {
        ReflectionProbeRenderScope probe;
        SetupSkyboxLighting(Device());
        EXPECT_EQ(Builtin("_LightColor0"), Vector4f(0, 0, 0, 0));
        EXPECT_NEAR(Builtin("_WorldSpaceLightPos0").x, -1.0f, 1e-5f);
    }
}

}  // namespace
