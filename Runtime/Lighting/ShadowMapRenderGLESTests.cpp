// Shadow maps on the OpenGL ES 3 device over llvmpipe, read back: a spot light's map holds the casters' depths
// where they are (one of them with its bounds centred on the light itself, where its light-space w is 0) and
// the cleared far depth elsewhere, and nothing stays taken from the pool when no caster has a shadow pass; the
// screen-space collection (the capability granted for the test) turns a directional map into lit and shadowed
// pixels, leaves those beyond the last cascade as cleared, and picks its filtering sub-shader; a camera's second
// pass for a light finds its map in the camera's cache, and a shadowed draw reads the map's values; a point light's
// cube holds the caster's distance in the face that looks at it, from the casters' distance variant whatever
// the global keywords held before; a directional light's one cascade holds its
// caster's depth where the receivers' matrix looks it up; the casters' passes draw two-sided ones first (with
// culling off), then by material and depth, only those of the cascade, with the device put back after.
#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCollection.h"
#include "Runtime/Lighting/ShadowLoopSteps.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/Lighting/ShadowMapRender.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/Rendering/TestSupport/GLESSceneTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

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

// Into a point light's cube: the distance from the light over its range.
const char kPointCasterShader[] = R"(Shader "Test/PointCaster" { SubShader { Tags { "Queue"="Geometry" }
Pass { Tags { "LightMode"="ShadowCaster" } ZTest LEqual ZWrite On Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 world;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * _glesVertex).xyz; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
in highp vec3 world;
out lowp vec4 fragColor;
void main() { highp float d = length(world - _LightPositionRange.xyz) * _LightPositionRange.w; fragColor = vec4(d, d, d, 1.0); }
#endif
" } } } } })";

// A caster pass in two variants as the lit shaders have it: the depth alone for a spot or directional map (the
// colour 0), the distance from the light over its range for a point light's cube.
const char kTwoVariantCasterShader[] = R"(Shader "Test/TwoVariantCaster" { SubShader { Tags { "Queue"="Geometry" }
Pass { Tags { "LightMode"="ShadowCaster" } ZTest LEqual ZWrite On Cull Off
Program "vp" {
SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 fragColor;
void main() { fragColor = vec4(0.0); }
#endif
" }
SubProgram "gles " { Keywords { "SHADOWS_CUBE" } Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 world;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * _glesVertex).xyz; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
in highp vec3 world;
out lowp vec4 fragColor;
void main() { highp float d = length(world - _LightPositionRange.xyz) * _LightPositionRange.w; fragColor = vec4(d, d, d, 1.0); }
#endif
" } } } } })";

// The map's texel copied as it is.
const char kCopyShader[] = R"(Shader "Test/Copy" { Properties { _MainTex ("Tex", 2D) = "white" {} }
SubShader { Pass { ZTest Always ZWrite Off Cull Off
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex Bind "texcoord" TexCoord0 "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 uv;
void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
in highp vec2 uv;
out lowp vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
#endif
" } } } } })";

class ShadowMapRenderGLESTest : public GLESSceneTest {
protected:
    ShadowMapRenderGLESTest() : GLESSceneTest(3) {}
    void SetUp() override
    {
        if (!StartScene({kShadowMapLights}))
            return;
        m_Mapper = InstallManager<ScriptMapper>(ManagerContext::kScriptMapper);
        m_Quality = InstallManager<QualitySettings>(ManagerContext::kQualitySettings, [](QualitySettings& quality) {
            quality.GetQualitySettings().resize(1);
            quality.GetQualitySettings()[0].shadows = 2;
            quality.GetQualitySettings()[0].shadowDistance = 50.0f;
        });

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
        RenderTexture::SetActive(nullptr);
        m_Quads.clear();
        GLESSceneTest::TearDown();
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

    std::vector<std::unique_ptr<QuadRenderer>> m_Quads;
    ScriptMapper* m_Mapper = nullptr;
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

// A camera at the origin looking along +z over a depth texture cleared to one view distance, and a directional
// map of two cascades cleared to a depth that is behind (lit) or in front of (shadowed) every receiver.
TEST_F(ShadowMapRenderGLESTest, CollectionShadesByTheMapAndLeavesPixelsBeyondTheCascadesCleared)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.hasShadowCollectorPass = true;
        c.hasNativeShadowMap = false;
        c.shaderLevel = 30;
    });
    Shader* collector =
        MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-PrePassCollectShadows.shader"));
    ASSERT_TRUE(collector->IsSupported());
    m_Mapper->AddShader(collector, collector->GetDeclaredName());
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    camera.SetupBuiltinShaderParams();
    Vexil::Material* copy = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(kCopyShader), 0);
    GfxDevice& device = GetGfxDevice();
    device.GetBuiltinParamValues().SetVectorParam(FastPropertyName::FromString("_LightShadowData").BuiltinIndex(),
                                                  Vector4f(0.25f, 1, 0, 0));

    // Both cascades look up the whole map at depth 0.5.
    ShadowMapOutput map;
    for (Matrix4x4f& matrix : map.worldToShadow) {
        matrix.SetIdentity();
        matrix.Get(0, 0) = matrix.Get(1, 1) = 0.001f;
        matrix.Get(2, 2) = 0.0f;
        matrix.Get(0, 3) = matrix.Get(1, 3) = matrix.Get(2, 3) = 0.5f;
    }
    map.cascades.cascadeCount = 2;
    const float splits[5] = {0.5f, 10.0f, 50.0f, 50.5f, 51.0f};
    for (int i = 0; i < 5; ++i)
        map.cascades.splitDistances[i] = splits[i];
    SetCascadeReceiverParams(map);

    const struct {
        float viewDistance;
        float mapDepth;
        int32_t shadowType;
        Pixel want;
        float fadeOffset = 0.0f;  // with a fade scale of 0.1 of the view depth
        Vector4f fadeCenter = Vector4f(0, 0, 0, 0);
    } cases[] = {
        {5.0f, 0.0f, 1, {64, 255, 255, 255}},           // cascade 0, shadowed: 1 - strength
        {20.0f, 0.0f, 1, {64, 255, 255, 255}},          // cascade 1
        {20.0f, 1.0f, 1, {255, 255, 255, 255}},         // lit
        {20.0f, 0.0f, 2, {64, 255, 255, 255}},          // soft: the 5 x 5 filter over a uniform map
        {80.0f, 0.0f, 1, {255, 0, 255, 0}},             // beyond the cascades: the clear colour
        {20.0f, 0.0f, 1, {64, 255, 255, 255}, -4.0f},   // the fade begins beyond it
        {20.0f, 0.0f, 1, {159, 255, 255, 255}, -1.5f},  // half faded: 0.25 + 0.75 x 0.5
        {20.0f, 0.0f, 1, {255, 255, 255, 255}, -1.0f},  // faded out
        // From a sphere's centre on the view axis 3.21 short of the pixel's depth: the pixel (3.83 off the axis
        // at depth 20) lies 5 away, so the shadow has faded 5 x 0.1 - 0.25 of the way.
        {20.0f, 0.0f, 1, {112, 255, 255, 255}, -0.25f, Vector4f(0, 0, 16.79f, 1)},
    };
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const float zNear = 0.5f, zFar = 100.0f, ratio = zFar / zNear;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.viewDistance << " map " << c.mapDepth << " fade "
                                        << c.fadeOffset);
        device.GetBuiltinParamValues().SetVectorParam(
            FastPropertyName::FromString("_LightShadowData").BuiltinIndex(),
            Vector4f(0.25f, 1, c.fadeOffset != 0.0f ? 0.1f : 0.0f, c.fadeOffset));
        device.GetBuiltinParamValues().SetVectorParam(
            FastPropertyName::FromString("vexil_ShadowFadeCenterAndType").BuiltinIndex(), c.fadeCenter);
        RenderTexture* depth = pool.Get(kSize, kSize, kDepthFormat24, kRTFormatDepth, 0, 0, 1);
        ASSERT_NE(depth, nullptr);
        ASSERT_TRUE(depth->Create());
        RenderTexture::SetActive(depth);
        const float black[4] = {0, 0, 0, 0};
        // The window depth whose eye depth is the distance: 1 / (z d + w) with the camera's z and w.
        device.Clear(2, black, (1.0f / c.viewDistance - ratio / zFar) / ((1.0f - ratio) / zFar), 0);
        Tessary::GetGlobalProperties()->sheet.SetTexture(FastPropertyName::FromString("_CameraDepthTexture"), depth);
        RenderTexture* shadowMap = pool.Get(64, 64, kDepthFormat24, kRTFormatDepth, 0, 0, 1);
        ASSERT_NE(shadowMap, nullptr);
        shadowMap->SetFilterMode(kTexFilterNearest);
        ASSERT_TRUE(shadowMap->Create());
        RenderTexture::SetActive(shadowMap);
        device.Clear(2, black, c.mapDepth, 0);

        const size_t inUse = pool.InUseCount();
        ShaderKeywordSet keywords;
        RenderTexture* screen = CollectScreenSpaceShadows(camera, shadowMap, map.cascades, c.shadowType, keywords);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(pool.InUseCount(), inUse);  // the map given back, the screen texture taken
        EXPECT_EQ(screen->GetColorFormat(), kRTFormatARGB32);
        EXPECT_TRUE(keywords.IsEnabled(kShadowKeywordScreen));
        EXPECT_FALSE(keywords.IsEnabled(kShadowKeywordNative));
        EXPECT_EQ(keywords.IsEnabled(kShadowKeywordSoft), c.shadowType == 2);
        BlitWithMaterial(screen, nullptr, *copy, 0, true, -1);
        const Pixel got = ReadPixel(kSize / 3, kSize / 2);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(got[size_t(channel)], c.want[size_t(channel)], 2) << "channel " << channel;
        pool.Release(screen);
        pool.Release(depth);
    }
}

TEST_F(ShadowMapRenderGLESTest, CollectorFiltersOverFiveByFiveOnlyForEnabledSoftShadowsAtLevel30)
{
    Shader* collector =
        MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-PrePassCollectShadows.shader"));
    ASSERT_TRUE(collector->IsSupported());
    const struct {
        int32_t shadowType;
        int32_t qualityShadows;
        int32_t shaderLevel;
        int want;
    } cases[] = {{1, 2, 30, 0}, {2, 2, 30, 1}, {2, 2, 20, 0}, {2, 1, 30, 0}};
    for (const auto& c : cases) {
        ScopedGraphicsCaps caps([&](GraphicsCaps& g) {
            g.shaderLevel = c.shaderLevel;
            g.disableSoftShadows = false;
        });
        m_Quality->GetQualitySettings()[0].shadows = c.qualityShadows;
        EXPECT_EQ(ChooseShadowCollectorSubShader(*collector, c.shadowType), c.want)
            << "type " << c.shadowType << " quality " << c.qualityShadows << " level " << c.shaderLevel;
    }
    // Without a tagged sub-shader: the first.
    EXPECT_EQ(ChooseShadowCollectorSubShader(*MaterialTest::MakeShader(kDepthShowShader), 2), 0);
}

TEST_F(ShadowMapRenderGLESTest, SecondPassOfTheCameraFindsTheMapCachedAndADrawReadsItsValues)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasNativeShadowMap = false; });
    AddCaster(MaterialTest::MakeShader(kSpotCasterShader), 2.0f, -1.0f, 0.0f, 2.0f);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        m_Indices.push_back(int32_t(i));
    m_Shadowed.parameters.renderers[0] = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
    m_Shadowed.casters[0] = {m_Indices.data(), int32_t(m_Indices.size()), int32_t(m_Indices.size())};
    m_Cull.farClip = 100.0f;
    m_Cull.shadowDistance = 50.0f;
    m_Cull.fadeDistance = 50.0f;  // no fade sphere: from the camera
    m_Cull.fadeCenter = Vector3f(1, 2, 3);
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const size_t inUse = pool.InUseCount();
    const MinMaxAABB receivers(Vector3f(-10, -10, 0), Vector3f(10, 10, 10));
    ShaderKeywordSet keywords;
    {
        ShadowMapCache cache;
        const CachedShadowMap* first = RenderLightShadowMap(camera, cache, m_Context, m_Active, receivers, keywords);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->texture, nullptr);
        const int32_t made = pool.GetCreationCount();
        const SInt32 draws = GetGfxDevice().GetFrameStats().drawCalls;
        EXPECT_EQ(RenderLightShadowMap(camera, cache, m_Context, m_Active, receivers, keywords), first);
        EXPECT_EQ(pool.GetCreationCount(), made);
        EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, draws);
        EXPECT_EQ(cache.GetCount(), 1u);
        EXPECT_EQ(pool.InUseCount(), inUse + 1);

        BindShadowMapForDraw(*first, m_Active, m_Cull, keywords);
        const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        auto vector = [&](const char* name) {
            return values.GetVectorParam(FastPropertyName::FromString(name).BuiltinIndex());
        };
        const float x = 0.5f / float(first->texture->GetWidth());
        const float y = 0.5f / float(first->texture->GetHeight());
        const struct {
            const char* name;
            Vector4f want;
        } offsets[] = {{"_ShadowOffsets0", {-x, -y, 0, 0}},
                       {"_ShadowOffsets1", {x, -y, 0, 0}},
                       {"_ShadowOffsets2", {-x, y, 0, 0}},
                       {"_ShadowOffsets3", {x, y, 0, 0}}};
        for (const auto& offset : offsets) {
            const Vector4f got = vector(offset.name);
            EXPECT_FLOAT_EQ(got.x, offset.want.x) << offset.name;
            EXPECT_FLOAT_EQ(got.y, offset.want.y) << offset.name;
        }
        // Full strength, fading out from 40 to 50 along the view.
        const Vector4f data = vector("_LightShadowData");
        EXPECT_FLOAT_EQ(data.x, 0.0f);
        EXPECT_FLOAT_EQ(data.y, 2.0f);
        EXPECT_FLOAT_EQ(data.z, 0.1f);
        EXPECT_FLOAT_EQ(data.w, -4.0f);
        const Vector4f fade = vector("vexil_ShadowFadeCenterAndType");
        EXPECT_EQ(fade, Vector4f(1, 2, 3, 0));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(values.GetMatrixParam(kShaderMatWorldToShadow).m_Data[i], first->worldToShadow[0].m_Data[i]);
        EXPECT_TRUE(keywords.IsEnabled(kShadowKeywordDepth));
        EXPECT_FALSE(keywords.IsEnabled(kShadowKeywordOff));
    }
    EXPECT_EQ(pool.InUseCount(), inUse);  // the cache's end gave the map back
}

// A map the caller keeps out of the cache (a pass that stores maps only for later passes that need them): it
// is rendered, answered and held until released, and the pool is back where it started; a map the cache holds
// already is answered instead, with nothing rendered.
TEST_F(ShadowMapRenderGLESTest, AMapKeptOutOfTheCacheIsHeldUntilReleasedAndACachedOneWins)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasNativeShadowMap = false; });
    AddCaster(MaterialTest::MakeShader(kSpotCasterShader), 2.0f, -1.0f, 0.0f, 2.0f);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        m_Indices.push_back(int32_t(i));
    m_Shadowed.parameters.renderers[0] = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
    m_Shadowed.casters[0] = {m_Indices.data(), int32_t(m_Indices.size()), int32_t(m_Indices.size())};
    m_Cull.farClip = 100.0f;
    m_Cull.shadowDistance = 50.0f;
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const size_t inUse = pool.InUseCount();
    const MinMaxAABB receivers(Vector3f(-10, -10, 0), Vector3f(10, 10, 10));
    ShaderKeywordSet keywords;
    ShadowMapCache cache;
    CachedShadowMap held;
    EXPECT_EQ(RenderLightShadowMap(camera, cache, m_Context, m_Active, receivers, keywords, &held), &held);
    ASSERT_NE(held.texture, nullptr);
    EXPECT_EQ(held.lightInstanceID, m_Light->GetInstanceID());
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(pool.InUseCount(), inUse + 1);
    // The held map is a real one: the caster's half of the view holds its depth, the other half none.
    EXPECT_NEAR(ShowDepth(held.texture, 0.25f, 0.5f)[0], SpotMapDepth(2.0f) * 255.0f, 3.0f);
    EXPECT_NEAR(ShowDepth(held.texture, 0.75f, 0.5f)[0], 255.0f, 3.0f);
    ReleaseUncachedShadowMap(held);
    EXPECT_EQ(held.texture, nullptr);
    EXPECT_EQ(pool.InUseCount(), inUse);

    const CachedShadowMap* cached = RenderLightShadowMap(camera, cache, m_Context, m_Active, receivers, keywords);
    ASSERT_NE(cached, nullptr);
    const SInt32 draws = GetGfxDevice().GetFrameStats().drawCalls;
    EXPECT_EQ(RenderLightShadowMap(camera, cache, m_Context, m_Active, receivers, keywords, &held), cached);
    EXPECT_EQ(held.texture, nullptr);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, draws);
    cache.Clear();
    EXPECT_EQ(pool.InUseCount(), inUse);
}

// The context a camera's maps are rendered with: the camera's own view (looking along its forward axis), its
// projection undone, the cull's shadow values, the fade sphere's fraction of a 60-degree view, the fit of the
// quality level and the cull's replacement shader.
TEST_F(ShadowMapRenderGLESTest, TheRenderContextTakesTheCameraTheCullAndTheQualityLevelsFit)
{
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    camera.SetFieldOfView(60.0f);
    Transform* transform = camera.GetGameObjectPtr()->GetTransformPtr();
    transform->SetLocalPosition(Vector3f(1, 2, 3));
    transform->SetLocalRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));  // +z turned to +x
    CameraCullResults results;
    ShadowCullingData& cull = results.scene.shadowCullData;
    cull.position = Vector3f(1, 2, 3);
    cull.viewDirection = Vector3f(1, 0, 0);
    cull.nearClip = 0.5f;
    cull.farClip = 80.0f;
    cull.shadowDistance = 40.0f;
    cull.cullingPlanes[5] = Plane{Vector3f(-1, 0, 0), 81.0f};
    Shader* replacement = MaterialTest::MakeShader(kNoCasterShader);
    results.replacementShader = replacement->GetInstanceID();
    results.replacementTagID = 7;

    for (const int projection : {0, 1}) {
        m_Quality->GetQualitySettings()[0].shadowProjection = projection;
        const ShadowRenderContext context = MakeShadowRenderContext(camera, results);
        EXPECT_EQ(context.cascadeCamera.stableFit, projection == 1);
        EXPECT_EQ(context.cullData, &cull);
        EXPECT_EQ(context.replacementShader, replacement);
        EXPECT_EQ(context.replacementTag, 7);
        const ShadowCascadeCamera& view = context.cascadeCamera;
        const Vector3f ahead = view.cameraToWorld.MultiplyPoint3(Vector3f(0, 0, -5));
        EXPECT_NEAR(ahead.x, 6.0f, 1e-4f);
        EXPECT_NEAR(ahead.y, 2.0f, 1e-4f);
        EXPECT_NEAR(ahead.z, 3.0f, 1e-4f);
        Matrix4x4f product;
        MultiplyMatrices4x4(view.projectionInverse.m_Data, camera.GetProjectionMatrix().m_Data, product.m_Data);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product.m_Data[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-4f) << "element " << i;
        EXPECT_NEAR(view.fadeFraction, 0.2667f, 1e-4f);
        EXPECT_EQ(view.nearClip, 0.5f);
        EXPECT_EQ(view.farClip, 80.0f);
        EXPECT_EQ(view.shadowDistance, 40.0f);
        EXPECT_EQ(view.forward.x, 1.0f);
        EXPECT_EQ(view.position.z, 3.0f);
        EXPECT_EQ(view.cullingPlanes[5].distance, 81.0f);
    }
    results.replacementShader = 0;
    EXPECT_EQ(MakeShadowRenderContext(camera, results).replacementShader, nullptr);
}

// The forward path's maps: one per shadowed light that needs one, kept in the camera's cache (a spot light
// beyond the shadow distance and a light without shadows get none), the keywords off afterwards; a receiver's
// pass binds the light's map with its keywords, and the clear turns them off again.
TEST_F(ShadowMapRenderGLESTest, ForwardMapsGoIntoTheCamerasCacheAndBindOnlyForLightsThatHaveOne)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasNativeShadowMap = false; });
    AddCaster(MaterialTest::MakeShader(kSpotCasterShader), 2.0f, -1.0f, 0.0f, 2.0f);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        m_Indices.push_back(int32_t(i));
    m_Shadowed.parameters.renderers[0] = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
    m_Shadowed.casters[0] = {m_Indices.data(), int32_t(m_Indices.size()), int32_t(m_Indices.size())};
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    CameraCullResults results;
    ShadowCullingData& cull = results.scene.shadowCullData;
    cull = m_Cull;
    cull.farClip = 100.0f;
    cull.shadowDistance = 50.0f;
    Light* far = Make<Light>(Light::GetClassIDStatic());
    far->Reset();
    ActiveLight beyond = m_Active;  // its sphere starts 55 away
    beyond.light = far;
    beyond.sphereCenter = Vector3f(0, 0, 60);
    beyond.sphereRadius = 5.0f;
    ActiveLight unshadowed = m_Active;
    unshadowed.shadowedLight = nullptr;
    results.scene.activeLights.lights.push_back(m_Active);
    results.scene.activeLights.lights.push_back(beyond);
    results.scene.activeLights.lights.push_back(unshadowed);
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const size_t inUse = pool.InUseCount();
    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    const auto keywordOn = [&](int keyword) {
        return ((global.globalKeywords[keyword >> 6] >> (keyword & 63)) & 1) != 0;
    };

    RenderForwardShadowMaps(camera, results, MinMaxAABB(Vector3f(-10, -10, 0), Vector3f(10, 10, 10)));
    ShadowMapCache& cache = camera.GetShadowMapCache();
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_NE(cache.Find(m_Light->GetInstanceID()), nullptr);
    EXPECT_EQ(pool.InUseCount(), inUse + 1);
    EXPECT_TRUE(keywordOn(kShadowKeywordOff));

    EXPECT_TRUE(BindForwardShadowMap(camera, results, m_Active));
    EXPECT_TRUE(keywordOn(kShadowKeywordDepth));
    EXPECT_FALSE(keywordOn(kShadowKeywordOff));
    ClearForwardShadowKeywords();
    EXPECT_FALSE(keywordOn(kShadowKeywordDepth));
    EXPECT_TRUE(keywordOn(kShadowKeywordOff));
    EXPECT_FALSE(BindForwardShadowMap(camera, results, beyond));
    EXPECT_FALSE(BindForwardShadowMap(camera, results, unshadowed));
    EXPECT_TRUE(keywordOn(kShadowKeywordOff));

    // Nothing to receive: no map.
    cache.Clear();
    RenderForwardShadowMaps(camera, results, MinMaxAABB());
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(pool.InUseCount(), inUse);
    DeleteObject(far);
}

TEST_F(ShadowMapRenderGLESTest, PathLightMapsAreCachedOrGivenBackAndQualityOneDrawsSoftLightsHard)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasNativeShadowMap = false; });
    AddCaster(MaterialTest::MakeShader(kSpotCasterShader), 2.0f, -1.0f, 0.0f, 2.0f);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        m_Indices.push_back(int32_t(i));
    m_Shadowed.parameters.renderers[0] = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
    m_Shadowed.casters[0] = {m_Indices.data(), int32_t(m_Indices.size()), int32_t(m_Indices.size())};
    m_Light->GetWritableShadows().m_Type = 2;  // soft
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    CameraCullResults results;
    ShadowCullingData& cull = results.scene.shadowCullData;
    cull = m_Cull;
    cull.farClip = 100.0f;
    cull.shadowDistance = 50.0f;
    const MinMaxAABB receivers(Vector3f(-10, -10, 0), Vector3f(10, 10, 10));
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    const size_t inUse = pool.InUseCount();
    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    const auto keywordOn = [&](int keyword) {
        return ((global.globalKeywords[keyword >> 6] >> (keyword & 63)) & 1) != 0;
    };
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, projection;
    view.SetTranslate(Vector3f(1, 2, 3));
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    ShadowMapCache& cache = camera.GetShadowMapCache();

    // Left out of the cache: the caller gives it back after the light.
    bool release = false;
    RenderTexture* map = BindPathLightShadowMap(camera, results, m_Active, receivers, false, release);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(release);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(pool.InUseCount(), inUse + 1);
    EXPECT_TRUE(keywordOn(kShadowKeywordDepth));
    EXPECT_TRUE(keywordOn(kShadowKeywordSoft));
    EXPECT_FALSE(keywordOn(kShadowKeywordOff));
    EXPECT_EQ(std::memcmp(device.GetViewMatrix().m_Data, view.m_Data, sizeof(view.m_Data)), 0);
    EXPECT_EQ(std::memcmp(device.GetProjectionMatrix().m_Data, projection.m_Data, sizeof(projection.m_Data)), 0);
    FinishPathLightShadowMap(map, release);
    EXPECT_EQ(pool.InUseCount(), inUse);
    EXPECT_TRUE(keywordOn(kShadowKeywordOff));
    EXPECT_FALSE(keywordOn(kShadowKeywordDepth));

    // Quality "shadows" 1: the soft light draws hard; kept in the cache, the second light pass finds it there.
    m_Quality->GetQualitySettings()[0].shadows = 1;
    map = BindPathLightShadowMap(camera, results, m_Active, receivers, true, release);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(release);
    EXPECT_TRUE(keywordOn(kShadowKeywordDepth));
    EXPECT_FALSE(keywordOn(kShadowKeywordSoft));
    EXPECT_EQ(cache.GetCount(), 1u);
    FinishPathLightShadowMap(map, release);
    EXPECT_EQ(pool.InUseCount(), inUse + 1);
    EXPECT_EQ(BindPathLightShadowMap(camera, results, m_Active, receivers, false, release), map);
    EXPECT_FALSE(release);
    EXPECT_EQ(pool.InUseCount(), inUse + 1);
    FinishPathLightShadowMap(map, release);
    cache.Clear();
    EXPECT_EQ(pool.InUseCount(), inUse);

    // No map: shadows off in the quality level, nothing to receive, a light without shadow data, a spot light
    // whose sphere starts beyond the shadow distance.
    ActiveLight unshadowed = m_Active;
    unshadowed.shadowedLight = nullptr;
    ActiveLight beyond = m_Active;
    beyond.sphereCenter = Vector3f(0, 0, 60);
    beyond.sphereRadius = 5.0f;
    const struct {
        int shadows;
        const ActiveLight* light;
        MinMaxAABB receivers;
    } none[] = {
        {0, &m_Active, receivers}, {2, &m_Active, MinMaxAABB()}, {2, &unshadowed, receivers}, {2, &beyond, receivers}};
    for (const auto& c : none) {
        m_Quality->GetQualitySettings()[0].shadows = c.shadows;
        release = true;
        EXPECT_EQ(BindPathLightShadowMap(camera, results, *c.light, c.receivers, false, release), nullptr);
        EXPECT_FALSE(release);
        EXPECT_TRUE(keywordOn(kShadowKeywordOff));
        EXPECT_EQ(pool.InUseCount(), inUse);
    }
}

TEST_F(ShadowMapRenderGLESTest, LightsNeedMapsWithinTheShadowDistanceAndTheMainLightsDirectionalShadowsAreSeen)
{
    m_Cull.position = Vector3f(0, 0, 0);
    m_Cull.shadowDistance = 50.0f;
    const struct {
        int32_t type;
        float centreZ;
        float radius;
        bool want;
    } reaches[] = {{kLightTypeSpot, 60.0f, 5.0f, false},
                   {kLightTypeSpot, 60.0f, 15.0f, true},
                   {kLightTypePoint, -70.0f, 19.0f, false},
                   {kLightTypeDirectional, 500.0f, 0.0f, true}};
    for (const auto& c : reaches) {
        ActiveLight light;
        light.type = c.type;
        light.sphereCenter = Vector3f(0, 0, c.centreZ);
        light.sphereRadius = c.radius;
        EXPECT_EQ(LightNeedsShadowMap(light, m_Cull), c.want) << "type " << c.type << " at " << c.centreZ;
    }

    const struct {
        bool hasMain;
        int32_t type;
        bool shadowed;
        bool want;
    } mains[] = {{true, kLightTypeDirectional, true, true},
                 {false, kLightTypeDirectional, true, false},
                 {true, kLightTypeSpot, true, false},
                 {true, kLightTypeDirectional, false, false}};
    for (const auto& c : mains) {
        CameraCullResults results;
        ActiveLight light;
        light.type = c.type;
        light.castsShadows = c.shadowed ? 1 : 0;
        light.shadowedLight = c.shadowed ? &m_Shadowed : nullptr;
        results.scene.activeLights.lights.push_back(light);
        results.scene.activeLights.groupCounts[0] = 1;
        results.scene.activeLights.hasMainLight = c.hasMain;
        EXPECT_EQ(MainLightHasDirectionalShadows(results), c.want)
            << "main " << c.hasMain << " type " << c.type << " shadowed " << c.shadowed;
    }
    EXPECT_FALSE(MainLightHasDirectionalShadows(CameraCullResults()));
}

// A point light at the origin with one caster 2 out along +z: its cube's +z face holds the caster's distance
// over the range at its centre, the other faces the cleared 1.
TEST_F(ShadowMapRenderGLESTest, PointMapFaceAlongTheCasterHoldsItsDistance)
{
    // Bytes the rig can read back.
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.pointShadowsInARGB32 = true;
        c.renderTextureFormatSupport[kRTFormatARGB32] = true;
    });
    m_Light->SetType(kLightTypePoint);
    m_Light->UpdateDerivedValues();
    m_Active.type = kLightTypePoint;
    AddCaster(MaterialTest::MakeShader(kPointCasterShader), 2.0f, -1.0f, 1.0f, 2.0f);
    RenderTexture* map = Render();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetDimension(), kTexDimCUBE);
    EXPECT_EQ(map->GetColorFormat(), kRTFormatARGB32);
    const int centre = map->GetWidth() / 2;
    const struct {
        int face;
        float value;
    } cases[] = {{4, 2.0f / kRange}, {5, 1.0f}, {0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}};
    for (const auto& c : cases) {
        RenderTexture::SetActive(map, 0, c.face);
        const Pixel got = ReadPixel(centre, centre);
        EXPECT_NEAR(got[0], c.value * 255.0f, 2.0f) << "face " << c.face;
    }
    RenderTexture::SetActive(nullptr);
    GetTemporaryRenderTexturePool().Release(map);
}

// The loop's step draws a point light's casters with the light's keywords in the global set, which the casters'
// variants are picked by, whatever the set held before (no shadows, as between lights): the cube's face holds
// the caster's distance from the cube variant, not the 0 of the depth one, under which every caster would
// shadow its own surface. The globals are given back as they were; the caller writes its own set later.
TEST_F(ShadowMapRenderGLESTest, PointLightsCastersDrawTheirDistanceVariantWhateverTheGlobalKeywords)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.pointShadowsInARGB32 = true;
        c.renderTextureFormatSupport[kRTFormatARGB32] = true;
    });
    m_Light->SetType(kLightTypePoint);
    m_Light->UpdateDerivedValues();
    m_Active.type = kLightTypePoint;
    AddCaster(MaterialTest::MakeShader(kTwoVariantCasterShader), 2.0f, -1.0f, 1.0f, 2.0f);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        m_Indices.push_back(int32_t(i));
    m_Shadowed.parameters.renderers[0] = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
    m_Shadowed.casters[0] = {m_Indices.data(), int32_t(m_Indices.size()), int32_t(m_Indices.size())};
    m_Cull.farClip = 100.0f;
    m_Cull.shadowDistance = 50.0f;
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 0, ColorRGBAf(0, 0, 0, 1));
    Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    ShaderKeywordSet none;
    SetNoShadowKeywords(none);
    globals.globalKeywords[0] = none.words[0];
    globals.globalKeywords[1] = none.words[1];
    ShaderKeywordSet keywords = none;
    ShadowMapCache cache;
    const MinMaxAABB receivers(Vector3f(-10, -10, 0), Vector3f(10, 10, 10));
    const CachedShadowMap* map = RenderLightShadowMap(camera, cache, m_Context, m_Active, receivers, keywords);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->texture, nullptr);
    EXPECT_EQ(globals.globalKeywords[0], none.words[0]);
    EXPECT_EQ(globals.globalKeywords[1], none.words[1]);
    const int centre = map->texture->GetWidth() / 2;
    RenderTexture::SetActive(map->texture, 0, 4);
    EXPECT_NEAR(ReadPixel(centre, centre)[0], 2.0f / kRange * 255.0f, 2.0f);
    RenderTexture::SetActive(nullptr);
    cache.Clear();
}

// A directional light shining straight down on a floor seen by a camera at the origin looking along +z, a
// caster 2 above the floor 10 ahead: where the receivers' matrix takes a point of the caster, the map holds that
// point's depth; beside it, the cleared 1.
TEST_F(ShadowMapRenderGLESTest, DirectionalCascadeHoldsTheCastersDepthWhereTheReceiversMatrixLooks)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.hasNativeShadowMap = false;
        c.hasShadowCollectorPass = false;
    });
    Transform* transform = m_Light->GetGameObjectPtr()->GetTransformPtr();
    transform->SetLocalRotation(Quaternionf(0.70710678f, 0.0f, 0.0f, 0.70710678f));  // +z turned to -y
    m_Light->RefreshWorldTransform();
    m_Light->SetType(kLightTypeDirectional);
    m_Light->UpdateDerivedValues();
    m_Active.type = kLightTypeDirectional;

    ShadowCascadeCamera& view = m_Context.cascadeCamera;
    view.cameraToWorld.SetIdentity();
    view.cameraToWorld.Get(0, 0) = -1;
    view.cameraToWorld.Get(2, 2) = -1;
    Matrix4x4f projection;
    projection.SetPerspective(60, 1, 1, 100);
    Matrix4x4f::Invert(projection, view.projectionInverse);
    Matrix4x4f worldToCamera, worldToClip;
    Matrix4x4f::Invert(view.cameraToWorld, worldToCamera);
    MultiplyMatrices4x4(projection.m_Data, worldToCamera.m_Data, worldToClip.m_Data);
    Matrix4x4f::Invert(worldToClip, view.cullingMatrixInverse);
    FrustumPlanesFromMatrix(worldToClip, view.cullingPlanes);
    view.nearClip = 1;
    view.farClip = 100;
    view.shadowDistance = 50;
    view.fadeFraction = GetShadowFadeSphereFraction(false, 60);
    view.stableFit = true;
    for (int i = 0; i < 6; ++i)
        m_Cull.cullingPlanes[i] = view.cullingPlanes[i];

    // The caster: a horizontal square 2 above the floor, x -2 .. 2, z 8 .. 12.
    Mesh* quad = Make<Mesh>(Mesh::GetClassIDStatic());
    const Vector3f positions[4] = {{-2, 2, 8}, {2, 2, 8}, {2, 2, 12}, {-2, 2, 12}};
    const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
    quad->SetVertices(positions, 4);
    quad->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(
        quad, Vexil::Material::CreateWithShader(MaterialTest::MakeShader(kSpotCasterShader), 0),
        kDefaultRendererSortKey, 10.0f));
    m_Nodes.push_back(SceneNode{});
    m_Nodes.back().renderer = m_Quads.back().get();
    m_Bounds.push_back(AABB(Vector3f(0, 2, 10), Vector3f(2, 0.1f, 2)));
    m_Indices = {0};
    m_Shadowed.parameters.renderers[0] = {m_Bounds.data(), m_Nodes.data(), 1u};
    m_Shadowed.casters[0] = {m_Indices.data(), 1, 1};
    RenderTexture* map =
        RenderShadowMap(m_Context, m_Active, MinMaxAABB(Vector3f(-20, -1, 0), Vector3f(20, 0, 50)), m_Output);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(m_Output.cascades.cascadeCount, 1);

    const struct {
        Vector3f world;
        bool onCaster;
    } cases[] = {{{0, 2, 10}, true},
                 {{-1.5f, 2, 8.5f}, true},
                 {{1.5f, 2, 11.5f}, true},
                 {{8, 0, 10}, false},
                 {{0, 0, 20}, false}};
    const Matrix4x4f& toShadow = m_Output.worldToShadow[0];
    for (const auto& c : cases) {
        const Vector3f coord = toShadow.MultiplyPoint3(c.world);  // orthographic: w stays 1
        ASSERT_GT(coord.x, 0.0f);
        ASSERT_LT(coord.x, 1.0f);
        ASSERT_GT(coord.y, 0.0f);
        ASSERT_LT(coord.y, 1.0f);
        const Pixel got = ShowDepth(map, coord.x, coord.y);
        EXPECT_NEAR(got[0], (c.onCaster ? coord.z : 1.0f) * 255.0f, 3.0f)
            << "at " << c.world.x << ", " << c.world.y << ", " << c.world.z;
    }
    GetTemporaryRenderTexturePool().Release(map);
}

// Notes each draw with the device's forced cull mode and depth bias at the time.
struct ShadowDrawNote {
    int id;
    SInt32 cullMode;
    float depthBias;
};

class NotingCaster : public BaseRenderer {
public:
    NotingCaster(int id, int32_t material, float z, uint8_t castShadows, std::vector<ShadowDrawNote>& notes)
        : BaseRenderer(kRendererMesh), m_ID(id), m_Material(material), m_Notes(notes)
    {
        SetCastShadows(castShadows);
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.worldAABB = AABB(Vector3f(0, 0, z), Vector3f(0.1f, 0.1f, 0.1f));
        ClearDirtyBytes();
    }
    void Render(int, const ShaderChannelAssignment&) override
    {
        float constant = 0, slope = 0;
        GetGfxDevice().GetDepthBias(constant, slope);
        m_Notes.push_back({m_ID, GetGfxDevice().GetForcedCullMode(), constant});
    }
    bool CanRenderBatch() const override { return false; }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<::Material> GetMaterial(int) const override { return PPtr<::Material>::FromInstanceID(m_Material); }
    void UpdateTransformInfo() override {}

private:
    int m_ID;
    int32_t m_Material;
    std::vector<ShadowDrawNote>& m_Notes;
};

TEST_F(ShadowMapRenderGLESTest, CasterPassesDrawTwoSidedFirstThenByMaterialAndDepthOnlyForTheirCascade)
{
    Shader* shader = MaterialTest::MakeShader(kSpotCasterShader);
    Vexil::Material* first = Vexil::Material::CreateWithShader(shader, 0);
    Vexil::Material* second = Vexil::Material::CreateWithShader(shader, 0);
    // By the sort: the material whose 31-bit ID is smaller draws first.
    const auto sortID = [](Vexil::Material* m) { return uint32_t(m->GetInstanceID()) & 0x7FFFFFFFu; };
    Vexil::Material* low = sortID(first) < sortID(second) ? first : second;
    Vexil::Material* high = low == first ? second : first;
    std::vector<ShadowDrawNote> notes;
    std::deque<NotingCaster> renderers;
    // id, material, depth (z under the identity), cast mode, cascade mask.
    const struct {
        int id;
        Vexil::Material* material;
        float z;
        uint8_t castShadows;
        uint32_t mask;
    } casters[] = {
        {0, high, 0.5f, kShadowCastingOn, 1}, {1, low, 0.8f, kShadowCastingOn, 1},
        {2, low, 0.2f, kShadowCastingOn, 1},  {3, high, 0.5f, 2, 1},  // two-sided
        {4, low, 0.1f, kShadowCastingOn, 2},                          // another cascade's only
    };
    dynamic_array<ShadowCasterRecord> records;
    dynamic_array<ShadowCasterPassRecord> passes;
    for (const auto& c : casters) {
        renderers.emplace_back(c.id, c.material->GetInstanceID(), c.z, c.castShadows, notes);
        ShadowCasterRecord record;
        record.entry.transformInfo = renderers.back().GetTransformInfo();
        record.entry.renderer = &renderers.back();
        record.entry.lodFade = 0.0f;
        record.cascadeMask = c.mask;
        record.passBegin = uint32_t(passes.size());
        passes.push_back(ShadowCasterPassRecord{0, 0, shader, c.material});
        record.passEnd = uint32_t(passes.size());
        records.push_back(record);
    }
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world;
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetTranslate(Vector3f(4, 5, 6));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_EQ(RenderShadowCasters(0, records, passes, identity, device, *Tessary::GetGlobalProperties()), 4u);

    const int wantOrder[] = {3, 2, 1, 0};
    ASSERT_EQ(notes.size(), 4u);
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].id, wantOrder[i]) << "draw " << i;
        EXPECT_EQ(notes[i].cullMode, notes[i].id == 3 ? kCullOff : kCullUnknown) << "caster " << notes[i].id;
        EXPECT_EQ(notes[i].depthBias, 1.0f);
    }
    float constant = -1, slope = -1;
    device.GetDepthBias(constant, slope);
    EXPECT_EQ(constant, 0.0f);
    EXPECT_EQ(slope, 0.0f);
    EXPECT_EQ(device.GetForcedCullMode(), kCullUnknown);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(device.GetViewMatrix().m_Data[i], view.m_Data[i]);
        EXPECT_EQ(device.GetWorldMatrix().m_Data[i], world.m_Data[i]);
    }
}

}  // namespace
