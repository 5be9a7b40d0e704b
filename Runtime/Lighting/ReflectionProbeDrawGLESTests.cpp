// The reflection each object is drawn with, through the forward loop on the OpenGL ES 3 device over llvmpipe: a
// quad whose shader shows vexil_SpecCube0 and vexil_SpecCube1 along +X mixed by the first one's weight (the w of
// vexil_SpecCube0_BoxMin). Without probes it shows the scene's default reflection; with a baked cube probe around
// it, the probe for probe usage 1, part probe and part default for usage 2, and the default for usage 0.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using CameraSceneTest::Pixel;
using CameraSceneTest::QuadRenderer;

const char kReflectiveQuadShader[] = R"(Shader "Test/Reflective" { SubShader { Tags { "Queue"="Geometry" }
Pass { Tags { "LightMode"="ForwardBase" } ZTest Always ZWrite Off Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = vec4(_glesVertex.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
uniform lowp samplerCube vexil_SpecCube0;
uniform lowp samplerCube vexil_SpecCube1;
uniform highp vec4 vexil_SpecCube0_BoxMin;
out lowp vec4 fragColor;
void main()
{
    highp vec3 a = texture(vexil_SpecCube0, vec3(1.0, 0.0, 0.0)).rgb;
    highp vec3 b = texture(vexil_SpecCube1, vec3(1.0, 0.0, 0.0)).rgb;
    fragColor = vec4(mix(b, a, vexil_SpecCube0_BoxMin.w), 1.0);
}
#endif
" } } } } })";

class ReflectionProbeDrawGLESTest : public CameraSceneTest::GLESTest {
protected:
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        InitializeReflectionProbes();
        SetSkyboxHooks({.defaultReflection = &GetDefaultReflectionProbeState,
                        .reflectionProbesRegistered = &AnyReflectionProbesRegistered,
                        .rendererReflectionProbes = &GetRendererReflectionProbes});
        Shader* shader = MaterialTest::MakeShader(kReflectiveQuadShader);
        ASSERT_TRUE(shader->IsSupported());
        m_Quads.push_back(std::make_unique<QuadRenderer>(
            MakeQuad(-1, -1, 1, 1), Vexil::Material::CreateWithShader(shader, 0), MakeRendererSortKey(0, 0), 0.0f));
        m_Quad = m_Quads.back().get();
        m_Camera = &MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
        m_Camera->SetRenderingPathSetting(kRenderPathForward);
        CameraSceneTest::s_OverlayCamera = m_Camera;
    }
    void TearDown() override
    {
        if (ReflectionProbes* probes = GetReflectionProbesPtr())
            for (const std::unique_ptr<ReflectionProbe>& probe : m_Records)
                probes->RemoveProbe(*probe);
        CleanupReflectionProbes();
        ResetSeamTable<SkyboxHooks>();
        GLESTest::TearDown();
    }

    // A cube render texture whose +X face is the colour and the other faces black.
    RenderTexture* MakeCube(const ColorRGBAf& positiveX)
    {
        auto* texture = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
        texture->SetWidth(8);
        texture->SetHeight(8);
        texture->SetDimension(kTexDimCUBE);
        texture->SetDepthFormat(kDepthFormatNone);
        EXPECT_TRUE(texture->Create());
        for (int face = 0; face < 6; ++face) {
            RenderTexture::SetActive(texture, 0, face);
            const float rgba[4] = {face == 0 ? positiveX.r : 0.0f, face == 0 ? positiveX.g : 0.0f,
                                   face == 0 ? positiveX.b : 0.0f, 1.0f};
            GetGfxDevice().Clear(1, rgba, 1.0f, 0);
        }
        RenderTexture::SetActive(nullptr);
        return texture;
    }
    Pixel Centre()
    {
        GetCameraManager().RenderCameras();
        return ReadPixel(kSize / 2, kSize / 2);
    }

    QuadRenderer* m_Quad = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<std::unique_ptr<ReflectionProbe>> m_Records;
};

TEST_F(ReflectionProbeDrawGLESTest, ObjectsReflectTheDefaultOrTheirProbes)
{
    ReflectionProbes& probes = *GetReflectionProbesPtr();
    probes.SetDefaultReflection(MakeCube(ColorRGBAf(1, 0, 0, 1))->GetInstanceID(), 1.0f);
    m_Quad->SetReflectionProbeUsage(1);
    ExpectPixel(Centre(), ToPixel(1, 0, 0), 1);

    // A baked probe whose box holds the quad's (2 x 2 x 0.2 at the origin) within a box twice as deep: overlap 0.8
    // of the quad's volume.
    m_Records.push_back(std::make_unique<ReflectionProbe>());
    ReflectionProbe& probe = *m_Records.back();
    probe.bakedTexture = MakeCube(ColorRGBAf(0, 0, 1, 1))->GetInstanceID();
    probe.boxSize = Vector3f(4, 4, 0.16f);
    probes.AddProbe(probe);
    struct Case {
        int usage;
        Pixel want;
    };
    const Case kCases[] = {{1, ToPixel(0, 0, 1)}, {2, ToPixel(0.2f, 0, 0.8f)}, {0, ToPixel(1, 0, 0)}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.usage);
        m_Quad->SetReflectionProbeUsage(c.usage);
        ExpectPixel(Centre(), c.want, 1);
    }
}

}  // namespace
