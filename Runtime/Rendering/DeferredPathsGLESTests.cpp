// The light pre-pass and deferred shading paths on the OpenGL ES 3 device over llvmpipe: a flat scene whose
// path objects, forward leftovers and a transparent band land exactly where they should; the camera events of
// the paths in order; the intermediates without lights; the fall-back to forward; the lighting shader with too
// few passes. Flat colours are exact, blends within 1.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderHooks.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/DeferredRenderLoop.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "TestSupport/LogCapture.h"
#include "Runtime/Textures/TextureObjects/BuiltinTextures.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Textures/TextureObjects/RenderTexture.h"
#include "Runtime/Textures/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Serialization/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/Assets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TextureObjects/TextureObjectsRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using CameraSceneTest::Pixel;

const char* const kClipVertex = "in highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }";

std::string Program(const std::string& fragment, const char* vertex = kClipVertex,
                    const char* binds = "Bind \"vertex\" Vertex")
{
    return std::string("Program \"vp\" { SubProgram \"gles \" { ") + binds +
           " \"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex + "\n#endif\n#ifdef FRAGMENT\n" + fragment +
           "\n#endif\n\" } }";
}

std::string FlatFragment(const char* factor)
{
    return std::string("uniform lowp vec4 _Color; out lowp vec4 fragColor;\nvoid main() { fragColor = _Color * ") +
           factor + "; }";
}

// An opaque object of the path (its forward pass draws it at half its colour).
std::string PrePassObjectShader()
{
    const std::string base = "out lowp vec4 fragColor;\nvoid main() { fragColor = vec4(0.5, 0.5, 1.0, 1.0); }";
    const std::string final =
        "uniform lowp vec4 _Color; uniform sampler2D _LightBuffer; out lowp vec4 fragColor;\n"
        "void main() { fragColor = _Color * texture(_LightBuffer, gl_FragCoord.xy / 256.0); }";
    return "Shader \"Test/PrePassObject\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags { "
           "\"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"PrePassBase\" } ZTest LEqual ZWrite On Cull Off " +
           Program(base) + " } Pass { Tags { \"LightMode\"=\"PrePassFinal\" } ZTest LEqual ZWrite Off Cull Off " +
           Program(final) + " } Pass { ZTest LEqual ZWrite On Cull Off " + Program(FlatFragment("0.5")) + " } } }";
}

std::string DeferredObjectShader()
{
    const std::string gbuffer =
        "uniform lowp vec4 _Color; layout(location = 0) out lowp vec4 g0; layout(location = 1) out lowp vec4 g1;\n"
        "layout(location = 2) out lowp vec4 g2; layout(location = 3) out lowp vec4 g3;\n"
        "void main() { g0 = vec4(1.0); g1 = vec4(0.0); g2 = vec4(0.5, 0.5, 1.0, 1.0); g3 = _Color; }";
    return "Shader \"Test/DeferredObject\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags { "
           "\"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"Deferred\" } ZTest LEqual ZWrite On Cull Off " +
           Program(gbuffer) + " } Pass { ZTest LEqual ZWrite On Cull Off " + Program(FlatFragment("0.5")) + " } } }";
}

// Lighting shaders: pass 0 for a light; the deferred one's pass 1 copies _LightBuffer where objects were. With no
// passes asked for, the blitter's copy of _MainTex.
std::string LightingShader(const char* name, int passes)
{
    const std::string light = "out lowp vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }";
    const char* blitVertex =
        "in highp vec4 _glesVertex; in highp vec4 _glesMultiTexCoord0; out highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = "
        "_glesMultiTexCoord0.xy; }";
    const std::string copy =
        "uniform sampler2D _LightBuffer; in highp vec2 uv; out lowp vec4 fragColor;\n"
        "void main() { fragColor = texture(_LightBuffer, uv); }";
    if (passes == 0)
        return std::string("Shader \"") + name +
               "\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} } SubShader { " +
               "Pass { ZTest Always ZWrite Off Cull Off " +
               Program(
                   "uniform sampler2D _MainTex; in highp vec2 uv; out lowp vec4 fragColor;\nvoid main() { "
                   "fragColor = texture(_MainTex, uv); }",
                   blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") +
               " } } }";
    std::string source = std::string("Shader \"") + name + "\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
                         Program(light) + " }";
    if (passes > 1)
        source += " Pass { ZTest Always ZWrite Off Cull Off Stencil { Ref 128 ReadMask 128 Comp Equal } " +
                  Program(copy, blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") + " }";
    return source + " } }";
}

std::string ForwardShader(const char* name, bool blended)
{
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { " +
           "Tags { \"Queue\"=\"" + (blended ? "Transparent" : "Geometry") + "\" } Pass { ZTest LEqual ZWrite Off " +
           "Cull Off " + (blended ? "Blend SrcAlpha OneMinusSrcAlpha " : "") + Program(FlatFragment("1.0")) + " } } }";
}

// A quad in clip space (the shader ignores the matrices) whose bounds say where it sorts: `depth` in front of
// the camera at the origin, which looks along +z.
using CameraSceneTest::QuadRenderer;
using CameraSceneTest::s_Overlay;
using CameraSceneTest::s_OverlayCamera;

// What a path run inside the camera's render left for the test to look at.
struct PathRun {
    bool run = false;
    DeferredPathOutputs outputs;
    std::string depthName;
    std::string lightBufferName;
    int lightBufferWidth = 0;
    int lightBufferHeight = 0;
    Pixel lightBufferPixel{};
    std::vector<SInt32> leftoverMaterials;
};
PathRun* s_Inspect = nullptr;
std::function<Pixel()> s_ReadPixel;

// In place of the render loop: runs the path alone and records its results before giving its textures back.
void RunPathAndInspect(Camera& camera, CameraCullResults& results)
{
    for (const std::unique_ptr<QuadRenderer>& quad : *s_Overlay) {
        VisibleRendererEntry entry{};
        entry.transformInfo = quad->GetTransformInfo();
        entry.renderer = quad.get();
        results.scene.visibleRenderers.push_back(entry);
    }
    CameraRenderLoop loop(camera);
    loop.BuildRecords(results);
    dynamic_array<RenderObjectRecord> leftovers;
    camera.SetupRender(kSetupRenderTarget);
    s_Inspect->run = true;
    if (camera.GetRenderingPath() == kRenderPathPrePass)
        DoPrePassRenderLoop(loop, loop.GetOpaqueRecords(), leftovers, false, s_Inspect->outputs);
    else
        DoDeferredRenderLoop(loop, loop.GetOpaqueRecords(), leftovers, false, s_Inspect->outputs);
    if (s_Inspect->outputs.depth != nullptr)
        s_Inspect->depthName = s_Inspect->outputs.depth->GetName();
    if (RenderTexture* light = loop.GetBuiltinTexture(kSlotLightBuffer)) {
        s_Inspect->lightBufferName = light->GetName();
        s_Inspect->lightBufferWidth = light->GetWidth();
        s_Inspect->lightBufferHeight = light->GetHeight();
        RenderTexture::SetActive(light);
        s_Inspect->lightBufferPixel = s_ReadPixel();
    }
    for (const RenderObjectRecord& record : leftovers)
        s_Inspect->leftoverMaterials.push_back(record.material->GetInstanceID());
    loop.ReleaseBuiltinTextures();
    RenderTexture::SetActive(nullptr);
}

class DeferredPathsGLESTest : public CameraSceneTest::GLESTest {
protected:
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        s_ReadPixel = [this] { return ReadPixel(0, 0); };
        m_Settings = Make<GraphicsSettings>(GraphicsSettings::GetClassIDStatic());
        GetManagerContext().SetManager(ManagerContext::kGraphicsSettings, m_Settings);
        m_Settings->m_LegacyDeferred.shader = MakeMappedShader(LightingShader("Test/PrePassLighting", 2));
        m_Settings->m_Deferred.shader = MakeMappedShader(LightingShader("Test/DeferredLighting", 2));
        InitializeBuiltinTextures();
        MakeMappedShader(LightingShader("Hidden/BlitCopy", 0));
        m_PrePassObject = MaterialTest::MakeShader(PrePassObjectShader());
        m_DeferredObject = MaterialTest::MakeShader(DeferredObjectShader());
        m_Flat = MaterialTest::MakeShader(ForwardShader("Test/Flat", false));
        m_Blended = MaterialTest::MakeShader(ForwardShader("Test/Blended", true));
    }
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kGraphicsSettings, nullptr);
        s_Inspect = nullptr;
        s_ReadPixel = nullptr;
        ForgetBuiltinTextures();
        GLESTest::TearDown();
    }

    GraphicsSettings* m_Settings = nullptr;
    Shader* m_PrePassObject = nullptr;
    Shader* m_DeferredObject = nullptr;
    Shader* m_Flat = nullptr;
    Shader* m_Blended = nullptr;

    // A perspective camera on the path over a solid clear, drawing the fixture's quads.
    Camera& MakePathCamera(SInt32 path, const ColorRGBAf& background)
    {
        Camera& camera = MakeCamera(0, kClearSolidColor, background);
        camera.SetRenderingPathSetting(path);
        s_OverlayCamera = &camera;
        return camera;
    }
    Shader* PathObject(SInt32 path) { return path == kRenderPathPrePass ? m_PrePassObject : m_DeferredObject; }
    void AddQuad(Mesh* mesh, Shader* shader, const ColorRGBAf& colour, float depth = 1.0f)
    {
        m_Quads.push_back(
            std::make_unique<QuadRenderer>(mesh, MakeColour(shader, colour), MakeRendererSortKey(0, 0), depth));
    }
    void Render()
    {
        GetCameraManager().RenderOffscreenCameras();
        GetCameraManager().RenderCameras();
    }
};

// Each of the path's camera events draws one column onto a scratch texture, each further right over the last:
// the columns show the order.
TEST_F(DeferredPathsGLESTest, ThePathsRunCameraEventsFourToNineInOrder)
{
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        AddQuad(MakeQuad(-1, -1, 1, 1), PathObject(path), ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
        RenderTexture* scratch = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
        scratch->SetWidth(kSize);
        scratch->SetHeight(kSize);
        scratch->Create();
        RenderTexture::SetActive(scratch);
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(7, black, 1.0f, 0);
        RenderTexture::SetActive(nullptr);
        std::vector<Pixel> colours;
        for (int event = 4; event <= 9; ++event) {
            const int i = event - 4;
            const ColorRGBAf colour(float(40 * i) / 255.0f, float(255 - 40 * i) / 255.0f, float(i % 2), 1);
            colours.push_back(ToPixel(colour.r, colour.g, colour.b));
            RenderingCommandBuffer& buffer = AddBuffer(camera, event, "Column");
            buffer.SetRenderTarget(RenderTargetRef::Texture(scratch->GetInstanceID()));
            Matrix4x4f identity;
            identity.SetIdentity();
            Mesh* column = MakeQuad(-1.0f + 2.0f * float(i) / 6.0f, -1, 1, 1);
            buffer.DrawMesh(identity, column->GetInstanceID(), MakeColour(m_Flat, colour)->GetInstanceID(), 0, -1,
                            nullptr);
        }
        Render();
        RenderTexture::SetActive(scratch);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i + 4);
            ExpectPixel(ReadPixel(int((float(i) + 0.5f) * float(kSize) / 6.0f), 128), colours[size_t(i)], 0);
        }
        RenderTexture::SetActive(nullptr);
        m_Quads.clear();
        camera.SetEnabled(false);
    }
}

// Both paths on the device that allows them: the path object on the left, a forward leftover in the middle, the
// background on the right, and a transparent band over the top drawn after them.
TEST_F(DeferredPathsGLESTest, AFlatSceneDrawsThroughThePathWithLeftoversAndTransparentsForward)
{
    ASSERT_TRUE(GetGraphicsCaps().renderPath2Usable);
    ASSERT_TRUE(GetGraphicsCaps().renderPath3Usable);
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1);
        Camera& camera = MakePathCamera(path, background);
        EXPECT_EQ(camera.GetRenderingPath(), path);
        const ColorRGBAf object(0.8f, 0.2f, 0.4f, 1), leftover(0.0f, 0.6f, 0.2f, 1), band(1.0f, 1.0f, 0.0f, 0.5f);
        AddQuad(MakeQuad(-1, -1, 0, 0.5f), PathObject(path), object);
        AddQuad(MakeQuad(0, -1, 0.5f, 0.5f), m_Flat, leftover);
        AddQuad(MakeQuad(-1, 0, 1, 1), m_Blended, band, 0.5f);

        Render();

        ExpectPixel(ReadPixel(64, 64), ToPixel(0.8f, 0.2f, 0.4f), 0);
        ExpectPixel(ReadPixel(160, 64), ToPixel(0.0f, 0.6f, 0.2f), 0);
        ExpectPixel(ReadPixel(224, 64), ToPixel(0.2f, 0.4f, 0.6f), 0);
        ExpectPixel(ReadPixel(64, 160), Blend({0.8f, 0.2f, 0.4f}, {{1, 1, 0, 0.5f}}), 1);
        ExpectPixel(ReadPixel(160, 160), Blend({0.0f, 0.6f, 0.2f}, {{1, 1, 0, 0.5f}}), 1);
        ExpectPixel(ReadPixel(224, 224), Blend({0.2f, 0.4f, 0.6f}, {{1, 1, 0, 0.5f}}), 1);

        m_Quads.clear();
        camera.SetEnabled(false);
    }
}

// An orthographic camera leaves the path silently: its opaque objects draw forward and none of the path's
// camera events fires. Without the deferred lighting material the deferred path draws no opaque object.
TEST_F(DeferredPathsGLESTest, OrthographicCamerasDrawForwardAndAMissingDeferredMaterialDrawsNoOpaques)
{
    RenderTexture* scratch = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
    scratch->SetWidth(4);
    scratch->SetHeight(4);
    scratch->Create();
    RenderTexture::SetActive(scratch);
    const float black[4] = {0, 0, 0, 1};
    GetGfxDevice().Clear(7, black, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        camera.SetOrthographic(true);
        EXPECT_EQ(camera.GetRenderingPath(), SInt32(kRenderPathForward));
        RenderingCommandBuffer& buffer = AddBuffer(camera, 4, "Path event");
        buffer.SetRenderTarget(RenderTargetRef::Texture(scratch->GetInstanceID()));
        const float red[4] = {1, 0, 0, 1};
        buffer.ClearTargets(red, 1, 1.0f, 0);
        AddQuad(MakeQuad(-1, -1, 1, 1), m_Flat, ColorRGBAf(0.8f, 0.4f, 1.0f, 1));
        Render();
        ExpectPixel(ReadPixel(128, 128), ToPixel(0.8f, 0.4f, 1.0f), 0);
        m_Quads.clear();
        camera.SetEnabled(false);
    }
    RenderTexture::SetActive(scratch);
    ExpectPixel(ReadPixel(1, 1), Pixel{0, 0, 0, 255}, 0);
    RenderTexture::SetActive(nullptr);

    m_Settings->m_Deferred.shader = PPtr<Shader>();
    Camera& camera = MakePathCamera(kRenderPathDeferred, ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
    AddQuad(MakeQuad(-1, -1, 1, 1), m_DeferredObject, ColorRGBAf(1, 0, 0, 1));
    AddQuad(MakeQuad(-1, -1, 0, 1), m_Flat, ColorRGBAf(0, 1, 0, 1));
    Render();
    EXPECT_EQ(camera.GetRenderingPath(), SInt32(kRenderPathDeferred));
    const Pixel right = ReadPixel(192, 128), left = ReadPixel(64, 128);
    EXPECT_NE(right, ToPixel(1, 0, 0));
    EXPECT_NE(left, ToPixel(0, 1, 0));
}

// Without lights: the pre-pass's 16 x 16 stand-in light buffer in its slot, white for LDR and black for HDR;
// the depth output the copied "Deferred Depth" on OpenGL ES 3; leftovers in the sorted order (materials by
// instance ID) whatever their order in the list.
TEST_F(DeferredPathsGLESTest, WithoutLightsThePrePassHasAFakeLightBufferAndHandsLeftoversBackSorted)
{
    SetCameraRenderHooks({.renderLoop = &RunPathAndInspect});
    for (bool hdr : {false, true}) {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        Camera& camera = MakePathCamera(kRenderPathPrePass, ColorRGBAf(0, 0, 0, 1));
        camera.SetHDR(hdr);
        Vexil::Material* first = MakeColour(m_Flat, ColorRGBAf(1, 0, 0, 1));
        Vexil::Material* second = MakeColour(m_Flat, ColorRGBAf(0, 1, 0, 1));
        // Made later, the second has the lower (runtime) instance ID: listed last, it is drawn first.
        Mesh* quad = MakeQuad(-1, -1, 1, 1);
        m_Quads.push_back(std::make_unique<QuadRenderer>(quad, first, MakeRendererSortKey(0, 0), 1.0f));
        AddQuad(quad, m_PrePassObject, ColorRGBAf(1, 1, 1, 1));
        m_Quads.push_back(std::make_unique<QuadRenderer>(quad, second, MakeRendererSortKey(0, 0), 1.0f));
        PathRun run;
        s_Inspect = &run;
        Render();
        ASSERT_TRUE(run.run);
        EXPECT_EQ(run.lightBufferName, "Fake Light Buffer");
        EXPECT_EQ(run.lightBufferWidth, 16);
        EXPECT_EQ(run.lightBufferHeight, 16);
        ExpectPixel(run.lightBufferPixel, hdr ? Pixel{0, 0, 0, 0} : Pixel{255, 255, 255, 255}, 0);
        EXPECT_EQ(run.depthName, "Deferred Depth");
        EXPECT_TRUE(run.outputs.separateDepth);
        EXPECT_EQ(run.outputs.depthNormals, nullptr);
        const SInt32 lower = std::min(first->GetInstanceID(), second->GetInstanceID());
        const SInt32 higher = std::max(first->GetInstanceID(), second->GetInstanceID());
        EXPECT_EQ(run.leftoverMaterials, (std::vector<SInt32>{lower, higher}));
        m_Quads.clear();
        camera.SetEnabled(false);
    }
}

// A lighting shader of one pass is refused with the minimum it needs; the pre-pass then lights nothing and has
// no light buffer, and its objects still draw over the built-in white.
TEST_F(DeferredPathsGLESTest, AOnePassLightingShaderIsRefusedAndNoLightBufferExists)
{
    m_Settings->m_LegacyDeferred.shader = MaterialTest::MakeShader(LightingShader("Test/OnePass", 1));
    SetCameraRenderHooks({.renderLoop = &RunPathAndInspect});
    MakePathCamera(kRenderPathPrePass, ColorRGBAf(0, 0, 0, 1));
    AddQuad(MakeQuad(-1, -1, 1, 1), m_PrePassObject, ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    PathRun run;
    s_Inspect = &run;
    LogCapture log;
    Render();
    const std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "This custom render path shader needs to have at least 2 passes."), 1)
        << text;
    EXPECT_TRUE(run.lightBufferName.empty());
}

}  // namespace
