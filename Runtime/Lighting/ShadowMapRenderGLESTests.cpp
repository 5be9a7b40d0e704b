// A spot light's shadow map rendered on the OpenGL ES 3 device over llvmpipe and read back: the casters' depths
// where they are (one of them with its bounds centred on the light itself, where its light-space w is 0), the
// cleared far depth elsewhere, and nothing left taken from the pool when no caster has a shadow pass.
#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowMapRender.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Pixel = std::array<uint8_t, 4>;
using CameraSceneTest::QuadRenderer;

// Drawn by the camera as white, into a shadow map as its depth.
const char kSpotCasterShader[] = R"(Shader "Test/SpotCaster" { SubShader { Tags { "Queue"="Geometry" }
Pass { ZTest LEqual ZWrite On Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#endif
" } } }
Pass { Tags { "LightMode"="ShadowCaster" } ZTest LEqual ZWrite On Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#endif
" } } } } })";

// The same without a shadow pass.
const char kNoCasterShader[] = R"(Shader "Test/NoCaster" { SubShader { Pass { ZTest LEqual ZWrite On Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#endif
" } } } } })";

// The map's depth as grey over the whole target.
const char kDepthShowShader[] = R"(Shader "Test/DepthShow" { Properties { _MainTex ("Tex", 2D) = "white" {} }
SubShader { Pass { ZTest Always ZWrite Off Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex Bind "texcoord" TexCoord0 "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 uv;
void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _MainTex;
in highp vec2 uv;
out lowp vec4 fragColor;
void main() { highp float d = texture(_MainTex, uv).r; fragColor = vec4(d, d, d, 1.0); }
#endif
" } } } } })";

constexpr float kRange = 10.0f;

// The Light class only: the maps need no registry, render settings or built-in textures.
constexpr EngineTestModule kShadowMapLights{
    .name = "ShadowMapLights", .needs = {&Module::Objects}, .registerClasses = &RegisterLightClassLifecycle};

// Window depth of view distance d under the spot map's perspective (0.04 of the range to the range).
float SpotMapDepth(float d)
{
    const float n = kRange * 0.04f;
    const float f = kRange;
    const float ndc = (f + n) / (f - n) - 2.0f * f * n / ((f - n) * d);
    return ndc * 0.5f + 0.5f;
}

class ShadowMapRenderGLESTest : public GLESRenderTest {
protected:
    ShadowMapRenderGLESTest() : GLESRenderTest(3) {}
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Engine.Start({Module::Objects, Module::Player, Module::Textures, Module::TextureObjects, Module::ShaderAssets,
                        Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Rendering, kShadowMapLights});
        if (HasFatalFailure())
            return;
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        m_Quality = Make<QualitySettings>(QualitySettings::GetClassIDStatic());
        m_Quality->GetQualitySettings().resize(1);
        m_Quality->GetQualitySettings()[0].shadows = 2;
        m_Quality->GetQualitySettings()[0].shadowDistance = 50.0f;
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, m_Quality);

        // A spot light at the origin looking along +z, 90 degrees wide.
        auto* gameObject = Make<Vexil::GameObject>(Vexil::GameObject::GetClassIDStatic());
        auto* transform = Make<Transform>(Transform::GetClassIDStatic());
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        m_Light = Make<Light>(Light::GetClassIDStatic());
        m_Light->Reset();
        m_Light->SetType(kLightTypeSpot);
        m_Light->SetRange(kRange);
        m_Light->SetSpotAngle(90.0f);
        m_Light->GetWritableShadows().m_Type = 1;
        m_Light->GetWritableShadows().m_Resolution = 3;
        gameObject->AddComponentInternal(m_Light);
        m_Made.push_back(gameObject);
        gameObject->Activate();
        m_Light->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Light->RefreshWorldTransform();
        m_Light->UpdateDerivedValues();

        m_Cull.pixelWidth = kSize;
        m_Cull.pixelHeight = kSize;
        m_Context.cullData = &m_Cull;
        m_Active.light = m_Light;
        m_Active.shadowedLight = &m_Shadowed;
        m_Active.type = kLightTypeSpot;
        m_Active.screenRect = Rectf(0, 0, 1, 1);
        m_Active.castsShadows = 1;
    }
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
        RenderTexture::SetActive(nullptr);
        m_Quads.clear();
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }
    template <class T>
    static T* Make(int classID)
    {
        return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // A caster drawn at z with its bounds centred at boundsZ (on the light when 0), covering x0 .. x1 of the
    // map across its whole height (the 90-degree view spans -z .. z).
    void AddCaster(Shader* shader, float z, float x0, float x1, float boundsZ)
    {
        Mesh* quad = Make<Mesh>(Mesh::GetClassIDStatic());
        const Vector3f positions[4] = {{x0 * z, -z, z}, {x1 * z, -z, z}, {x1 * z, z, z}, {x0 * z, z, z}};
        const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
        quad->SetVertices(positions, 4);
        quad->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
        m_Quads.push_back(std::make_unique<QuadRenderer>(quad, Vexil::Material::CreateWithShader(shader, 0),
                                                         kDefaultRendererSortKey, boundsZ));
        m_Nodes.push_back(SceneNode{});
        m_Nodes.back().renderer = m_Quads.back().get();
        m_Bounds.push_back(m_Quads.back()->GetTransformInfo().worldAABB);
    }
    RenderTexture* Render()
    {
        m_Indices.clear();
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            m_Indices.push_back(int32_t(i));
        m_Shadowed.parameters.renderers[0].nodes = m_Nodes.data();
        m_Shadowed.parameters.renderers[0].bounds = m_Bounds.data();
        m_Shadowed.parameters.renderers[0].count = int32_t(m_Nodes.size());
        m_Shadowed.casters[0].indices = m_Indices.data();
        m_Shadowed.casters[0].size = int32_t(m_Indices.size());
        m_Shadowed.casters[0].reservedSize = int32_t(m_Indices.size());
        const MinMaxAABB receivers(Vector3f(-10, -10, 0), Vector3f(10, 10, 10));
        return RenderShadowMap(m_Context, m_Active, receivers, m_Output);
    }
    // The map drawn as grey over the back buffer; the pixel at the fractions of the view.
    Pixel ShowDepth(RenderTexture* map, float u, float v)
    {
        Shader* shader = MaterialTest::MakeShader(kDepthShowShader);
        EXPECT_TRUE(shader->IsSupported());
        Vexil::Material* show = Vexil::Material::CreateWithShader(shader, 0);
        BlitWithMaterial(map, nullptr, *show, 0, true, -1);
        return ReadPixel(int(u * kSize), int(v * kSize));
    }

    EngineTestScope m_Engine;
    std::vector<Vexil::GameObject*> m_Made;
    std::vector<std::unique_ptr<QuadRenderer>> m_Quads;
    QualitySettings* m_Quality = nullptr;
    Light* m_Light = nullptr;
    ShadowCullingData m_Cull;
    ShadowRenderContext m_Context;
    ShadowedLight m_Shadowed;
    ActiveLight m_Active;
    ShadowMapOutput m_Output;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<int32_t> m_Indices;
};

TEST_F(ShadowMapRenderGLESTest, SpotMapHoldsEachCastersDepthIncludingOneCentredOnTheLight)
{
    // A plain depth map (no comparison sampling) reads back as grey.
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasNativeShadowMap = false; });
    Shader* caster = MaterialTest::MakeShader(kSpotCasterShader);
    ASSERT_TRUE(caster->IsSupported());
    AddCaster(caster, 2.0f, -1.0f, 0.0f, 0.0f);  // left half, its bounds at the light's own position
    AddCaster(caster, 5.0f, 0.0f, 0.5f, 5.0f);   // the third quarter
    const size_t inUse = GetTemporaryRenderTexturePool().InUseCount();
    RenderTexture* map = Render();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetColorFormat(), kRTFormatDepth);
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), inUse + 1);
    // The receivers' matrix takes the light's axis to the map's centre, at the depth the map holds there.
    const Matrix4x4f& toShadow = m_Output.worldToShadow[0];
    const float w = toShadow.Get(3, 2) * 5.0f + toShadow.Get(3, 3);
    EXPECT_NEAR((toShadow.Get(0, 2) * 5.0f + toShadow.Get(0, 3)) / w, 0.5f, 1e-4f);
    EXPECT_NEAR((toShadow.Get(1, 2) * 5.0f + toShadow.Get(1, 3)) / w, 0.5f, 1e-4f);
    EXPECT_NEAR((toShadow.Get(2, 2) * 5.0f + toShadow.Get(2, 3)) / w, SpotMapDepth(5.0f), 1e-4f);

    const struct {
        float u;
        float depth;
    } cases[] = {{0.2f, SpotMapDepth(2.0f)}, {0.45f, SpotMapDepth(2.0f)}, {0.6f, SpotMapDepth(5.0f)}, {0.9f, 1.0f}};
    for (const auto& c : cases) {
        const Pixel got = ShowDepth(map, c.u, 0.5f);
        EXPECT_NEAR(got[0], c.depth * 255.0f, 3.0f) << "at u " << c.u;
    }
    GetTemporaryRenderTexturePool().Release(map);
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), inUse);
}

TEST_F(ShadowMapRenderGLESTest, NoMapAndNothingTakenWithoutCasterPassesOrReceivers)
{
    AddCaster(MaterialTest::MakeShader(kNoCasterShader), 2.0f, -1.0f, 1.0f, 2.0f);
    const size_t inUse = GetTemporaryRenderTexturePool().InUseCount();
    EXPECT_EQ(Render(), nullptr);
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), inUse);
    // Empty receivers: nothing at all.
    AddCaster(MaterialTest::MakeShader(kSpotCasterShader), 2.0f, -1.0f, 1.0f, 2.0f);
    EXPECT_EQ(RenderShadowMap(m_Context, m_Active, MinMaxAABB(), m_Output), nullptr);
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), inUse);
}

}  // namespace
