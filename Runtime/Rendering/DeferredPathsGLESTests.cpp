// The light pre-pass and deferred shading paths on the OpenGL ES 3 device over llvmpipe: a flat scene whose
// path objects, forward leftovers and a transparent band land exactly where they should; the camera events of
// the paths in order; the intermediates without lights; the fall-back to forward; the lighting shader with too
// few passes. Flat colours are exact, blends within 1.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/Internal/PathLights.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Rendering/DeferredRenderLoop.h"
#include "Runtime/Rendering/ForwardLightingHooks.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "TestSupport/LogCapture.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using CameraSceneTest::Pixel;

// The shaders are written once for both OpenGL ES versions: the macros stand for what GLSL ES 1.00 and 3.00
// spell differently (vertex inputs, varyings, texture reads, the fragment output).
const char* const kClipVertex = "ATTRIBUTE highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }";
// Through the device's matrices, as light geometry is drawn.
const char* const kMatrixVertex =
    "ATTRIBUTE highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }";

std::string Program(int api, const std::string& fragment, const char* vertex = kClipVertex,
                    const char* binds = "Bind \"vertex\" Vertex")
{
    const char* header = api == 2 ? "!!GLES\n" : "!!GLES3#version 300 es\n";
    const char* vertexMacros = api == 2 ? "#define ATTRIBUTE attribute\n#define VARYING varying\n"
                                        : "#define ATTRIBUTE in\n#define VARYING out\n";
    const char* fragmentMacros =
        api == 2
            ? "#define VARYING varying\n#define TEXTURE texture2D\n#define FRAG_COLOR gl_FragColor\n"
            : "#define VARYING in\n#define TEXTURE texture\nout lowp vec4 fragColor;\n#define FRAG_COLOR fragColor\n";
    return std::string("Program \"vp\" { SubProgram \"gles \" { ") + binds + " \"" + header + "#ifdef VERTEX\n" +
           vertexMacros + vertex + "\n#endif\n#ifdef FRAGMENT\n" + fragmentMacros + fragment + "\n#endif\n\" } }";
}

std::string FlatFragment(const char* factor)
{
    return std::string("uniform lowp vec4 _Color;\nvoid main() { FRAG_COLOR = _Color * ") + factor + "; }";
}

// An opaque object of the path (its forward pass draws it at half its colour).
std::string PrePassObjectShader(int api)
{
    const std::string base = "void main() { FRAG_COLOR = vec4(0.5, 0.5, 1.0, 1.0); }";
    const std::string final =
        "uniform lowp vec4 _Color; uniform sampler2D _LightBuffer;\n"
        "void main() { FRAG_COLOR = _Color * TEXTURE(_LightBuffer, gl_FragCoord.xy / 256.0); }";
    return "Shader \"Test/PrePassObject\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags { "
           "\"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"PrePassBase\" } ZTest LEqual ZWrite On Cull Off " +
           Program(api, base) + " } Pass { Tags { \"LightMode\"=\"PrePassFinal\" } ZTest LEqual ZWrite Off Cull Off " +
           Program(api, final) + " } Pass { ZTest LEqual ZWrite On Cull Off " + Program(api, FlatFragment("0.5")) +
           " } } }";
}

// Four targets at once on OpenGL ES 3; OpenGL ES 2 has a single target and never runs the deferred path.
std::string DeferredObjectShader(int api)
{
    const std::string gbuffer =
        api == 2 ? FlatFragment("1.0")
                 : "uniform lowp vec4 _Color; layout(location = 0) out lowp vec4 g0; layout(location = 1) out lowp "
                   "vec4 g1;\nlayout(location = 2) out lowp vec4 g2; layout(location = 3) out lowp vec4 g3;\n"
                   "void main() { g0 = vec4(1.0); g1 = vec4(0.0); g2 = vec4(0.5, 0.5, 1.0, 1.0); g3 = _Color; }";
    // The 3.0 program declares its own outputs: the fragment macros' single output would clash with them.
    const std::string program =
        api == 2 ? Program(api, gbuffer)
                 : std::string(
                       "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 "
                       "es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = "
                       "_glesVertex; }\n#endif\n#ifdef FRAGMENT\n") +
                       gbuffer + "\n#endif\n\" } }";
    return "Shader \"Test/DeferredObject\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags { "
           "\"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"Deferred\" } ZTest LEqual ZWrite On Cull Off " +
           program + " } Pass { ZTest LEqual ZWrite On Cull Off " + Program(api, FlatFragment("0.5")) + " } } }";
}

// Path objects in the encodings of the engine's lighting shaders, for an LDR camera: the deferred pass writes
// its emission into the fourth target as exp2(-emission), the pre-pass final pass adds the albedo times the
// light buffer's light (kept as exp2(-light)) to its emission; the forward pass draws the emission alone.
std::string EncodedPathObjectShader(int api, SInt32 path)
{
    const std::string forward = " Pass { ZTest LEqual ZWrite On Cull Off " + Program(api, FlatFragment("1.0")) + " }";
    if (path == kRenderPathPrePass) {
        const std::string base = "void main() { FRAG_COLOR = vec4(0.5, 0.5, 0.0, 0.0); }";
        const std::string final =
            "uniform lowp vec4 _Color; uniform sampler2D _LightBuffer;\n"
            "void main() { highp vec3 light = -log2(max(TEXTURE(_LightBuffer, gl_FragCoord.xy / 256.0).rgb, "
            "vec3(1.0 / 65536.0))); FRAG_COLOR = vec4(_Color.rgb + 0.5 * light, 1.0); }";
        return "Shader \"Test/EncodedPrePassObject\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader "
               "{ Tags { \"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"PrePassBase\" } ZTest LEqual ZWrite "
               "On Cull Off " +
               Program(api, base) +
               " } Pass { Tags { \"LightMode\"=\"PrePassFinal\" } ZTest LEqual ZWrite Off Cull Off " +
               Program(api, final) + " }" + forward + " } }";
    }
    const std::string gbuffer =
        "uniform lowp vec4 _Color; layout(location = 0) out lowp vec4 g0; layout(location = 1) out lowp vec4 g1;\n"
        "layout(location = 2) out lowp vec4 g2; layout(location = 3) out lowp vec4 g3;\n"
        "void main() { g0 = vec4(0.5); g1 = vec4(0.0); g2 = vec4(0.5, 0.5, 0.0, 1.0); g3 = vec4(exp2(-_Color.rgb), "
        "1.0); }";
    return "Shader \"Test/EncodedDeferredObject\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { "
           "Tags { \"Queue\"=\"Geometry\" } Pass { Tags { \"LightMode\"=\"Deferred\" } ZTest LEqual ZWrite On Cull Off "
           "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef "
           "VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\n" +
           gbuffer + "\n#endif\n\" } } }" + forward + " } }";
}

// Lighting shaders: pass 0 for a light; the deferred one's pass 1 copies _LightBuffer where objects were. With no
// passes asked for, the blitter's copy of _MainTex.
std::string LightingShader(int api, const char* name, int passes)
{
    const std::string light = "void main() { FRAG_COLOR = vec4(1.0); }";
    const char* blitVertex =
        "ATTRIBUTE highp vec4 _glesVertex; ATTRIBUTE highp vec4 _glesMultiTexCoord0; VARYING highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = "
        "_glesMultiTexCoord0.xy; }";
    const std::string copy =
        "uniform sampler2D _LightBuffer; VARYING highp vec2 uv;\n"
        "void main() { FRAG_COLOR = TEXTURE(_LightBuffer, uv); }";
    if (passes == 0)
        return std::string("Shader \"") + name +
               "\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} } SubShader { " +
               "Pass { ZTest Always ZWrite Off Cull Off " +
               Program(api,
                       "uniform sampler2D _MainTex; VARYING highp vec2 uv;\nvoid main() { "
                       "FRAG_COLOR = TEXTURE(_MainTex, uv); }",
                       blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") +
               " } } }";
    std::string source = std::string("Shader \"") + name + "\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
                         Program(api, light) + " }";
    if (passes > 1)
        source += " Pass { ZTest Always ZWrite Off Cull Off Stencil { Ref 128 ReadMask 128 Comp Equal } " +
                  Program(api, copy, blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") + " }";
    return source + " } }";
}

std::string ForwardShader(int api, const char* name, bool blended)
{
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { " +
           "Tags { \"Queue\"=\"" + (blended ? "Transparent" : "Geometry") + "\" } Pass { ZTest LEqual ZWrite Off " +
           "Cull Off " + (blended ? "Blend SrcAlpha OneMinusSrcAlpha " : "") + Program(api, FlatFragment("1.0")) +
           " } } }";
}

// A forward object whose shadow-caster pass writes its depth.
std::string DepthCasterShader(int api)
{
    return std::string("Shader \"Test/DepthCaster\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } ") +
           "SubShader { Tags { \"Queue\"=\"Geometry\" } Pass { ZTest LEqual ZWrite On Cull Off " +
           Program(api, FlatFragment("1.0")) +
           " } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } ZTest LEqual ZWrite On Cull Off " +
           Program(api, FlatFragment("1.0")) + " } } }";
}

// Transparent: the camera depth texture under the fragment as grey.
std::string DepthShowingShader(int api)
{
    return "Shader \"Test/DepthShowing\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { ZTest Always "
           "ZWrite Off Cull Off " +
           Program(api,
                   "uniform highp sampler2D _CameraDepthTexture;\nvoid main() { highp float d = "
                   "TEXTURE(_CameraDepthTexture, gl_FragCoord.xy / 256.0).r; FRAG_COLOR = vec4(d, d, d, 1.0); }") +
           " } } }";
}

// Transparent: its colour only where the stencil has the paths' object bit (128).
std::string StencilShowingShader(int api)
{
    return "Shader \"Test/StencilShowing\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags "
           "{ \"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite Off Cull Off Stencil { Ref 128 ReadMask 128 "
           "Comp Equal } " +
           Program(api, FlatFragment("1.0")) + " } } }";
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
    RenderTextureFormat lightBufferFormat = kRTFormatARGB32;
    Pixel lightBufferPixel{};
    Pixel depthNormalsPixel{};  // at the centre
    std::vector<SInt32> leftoverMaterials;
    std::string slotNames[CameraRenderLoop::kBuiltinTextureSlots];  // "" for an empty slot
};
PathRun* s_Inspect = nullptr;
std::function<Pixel()> s_ReadPixel;
std::function<Pixel()> s_ReadCentre;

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
        s_Inspect->lightBufferFormat = light->GetColorFormat();
        // Bytes read back only from a buffer of bytes (an HDR camera's light buffer holds floats).
        if (light->GetColorFormat() == kRTFormatARGB32) {
            RenderTexture::SetActive(light);
            s_Inspect->lightBufferPixel = s_ReadPixel();
        }
    }
    if (RenderTexture* depthNormals = loop.GetBuiltinTexture(kSlotDepthNormals)) {
        RenderTexture::SetActive(depthNormals);
        s_Inspect->depthNormalsPixel = s_ReadCentre();
    }
    for (const RenderObjectRecord& record : leftovers)
        s_Inspect->leftoverMaterials.push_back(record.material->GetInstanceID());
    for (int slot = 0; slot < CameraRenderLoop::kBuiltinTextureSlots; ++slot)
        if (RenderTexture* texture = loop.GetBuiltinTexture(slot))
            s_Inspect->slotNames[slot] = texture->GetName();
    loop.ReleaseBuiltinTextures();
    RenderTexture::SetActive(nullptr);
}

class DeferredPathsGLESTest : public CameraSceneTest::GLESTest {
protected:
    explicit DeferredPathsGLESTest(int api = 3) : GLESTest(api) {}
    // A created render texture of size x size, cleared to the colour.
    RenderTexture* MakeClearedTexture(int size, const ColorRGBAf& colour)
    {
        RenderTexture* texture = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->Create();
        RenderTexture::SetActive(texture);
        const float clear[4] = {colour.r, colour.g, colour.b, colour.a};
        GetGfxDevice().Clear(7, clear, 1.0f, 0);
        RenderTexture::SetActive(nullptr);
        return texture;
    }
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        s_ReadPixel = [this] { return ReadPixel(0, 0); };
        s_ReadCentre = [this] { return ReadPixel(kSize / 2, kSize / 2); };
        m_Settings = Make<GraphicsSettings>(GraphicsSettings::GetClassIDStatic());
        GetManagerContext().SetManager(ManagerContext::kGraphicsSettings, m_Settings);
        m_Settings->m_LegacyDeferred.shader = MakeMappedShader(LightingShader(m_API, "Test/PrePassLighting", 2));
        m_Settings->m_Deferred.shader = MakeMappedShader(LightingShader(m_API, "Test/DeferredLighting", 2));
        InitializeBuiltinTextures();
        MakeMappedShader(LightingShader(m_API, "Hidden/BlitCopy", 0));
        m_PrePassObject = MaterialTest::MakeShader(PrePassObjectShader(m_API));
        m_DeferredObject = MaterialTest::MakeShader(DeferredObjectShader(m_API));
        m_Flat = MaterialTest::MakeShader(ForwardShader(m_API, "Test/Flat", false));
        m_Blended = MaterialTest::MakeShader(ForwardShader(m_API, "Test/Blended", true));
        m_DepthCaster = MaterialTest::MakeShader(DepthCasterShader(m_API));
        m_DepthShowing = MaterialTest::MakeShader(DepthShowingShader(m_API));
        m_StencilShowing = MaterialTest::MakeShader(StencilShowingShader(m_API));
    }
    void TearDown() override
    {
        ResetSeamTable<DeferredLightingHooks>();
        ResetSeamTable<SceneLightingHooks>();
        ResetLightVolumeMeshes();
        GetManagerContext().SetManager(ManagerContext::kGraphicsSettings, nullptr);
        s_Inspect = nullptr;
        s_ReadPixel = nullptr;
        s_ReadCentre = nullptr;
        ForgetBuiltinTextures();
        GLESTest::TearDown();
    }

    GraphicsSettings* m_Settings = nullptr;
    Shader* m_PrePassObject = nullptr;
    Shader* m_DeferredObject = nullptr;
    Shader* m_Flat = nullptr;
    Shader* m_Blended = nullptr;
    Shader* m_DepthCaster = nullptr;
    Shader* m_DepthShowing = nullptr;
    Shader* m_StencilShowing = nullptr;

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
    // The flat scene of the golden image: an object of the path in the lower left quarter (colour (0.8, 0, 0.4)),
    // a forward leftover beside it, the background on the right and a transparent band over the top half. The
    // camera asks for the path and draws through the one it gets; `object` is what the path's object shows.
    void ExpectFlatScene(SInt32 path, SInt32 drawnPath, std::array<float, 3> object)
    {
        const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1);
        Camera& camera = MakePathCamera(path, background);
        EXPECT_EQ(camera.GetRenderingPath(), drawnPath);
        const ColorRGBAf colour(0.8f, 0.0f, 0.4f, 1), leftover(0.0f, 0.6f, 0.2f, 1), band(1.0f, 1.0f, 0.0f, 0.5f);
        AddQuad(MakeQuad(-1, -1, 0, 0.5f), PathObject(path), colour);
        AddQuad(MakeQuad(0, -1, 0.5f, 0.5f), m_Flat, leftover);
        AddQuad(MakeQuad(-1, 0, 1, 1), m_Blended, band, 0.5f);

        Render();

        ExpectPixel(ReadPixel(64, 64), ToPixel(object[0], object[1], object[2]), 0);
        ExpectPixel(ReadPixel(160, 64), ToPixel(0.0f, 0.6f, 0.2f), 0);
        ExpectPixel(ReadPixel(224, 64), ToPixel(0.2f, 0.4f, 0.6f), 0);
        ExpectPixel(ReadPixel(64, 160), Blend(object, {{1, 1, 0, 0.5f}}), 1);
        ExpectPixel(ReadPixel(160, 160), Blend({0.0f, 0.6f, 0.2f}, {{1, 1, 0, 0.5f}}), 1);
        ExpectPixel(ReadPixel(224, 224), Blend({0.2f, 0.4f, 0.6f}, {{1, 1, 0, 0.5f}}), 1);

        m_Quads.clear();
        camera.SetEnabled(false);
    }

    // The pre-pass alone (RunPathAndInspect) over one object of the path covering the screen.
    void InspectPrePassOfOneObject(PathRun& run)
    {
        SetCameraRenderLoopForTests(&RunPathAndInspect);
        MakePathCamera(kRenderPathPrePass, ColorRGBAf(0, 0, 0, 1));
        AddQuad(MakeQuad(-1, -1, 1, 1), m_PrePassObject, ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
        s_Inspect = &run;
        Render();
    }

    // What the path's depth texture holds, read back by a transparent quad: the path's object on the left at
    // window depth 0.4, a forward leftover in the middle at 0.6 (through its shadow-caster pass), nothing on the
    // right. The leftover's depth joins the texture when the camera asks for a depth texture, or when the main light
    // casts directional shadows and the leftover receives shadows.
    struct DepthCase {
        const char* name;
        SInt32 depthTextureMode;
        bool mainLightShadows;
        bool leftoverReceivesShadows;
        bool leftoverInDepth;
    };
    void ExpectPathDepthTexture(SInt32 path, const DepthCase& c)
    {
        SCOPED_TRACE(c.name);
        SetDeferredLightingHooks(
            {.mainLightHasDirectionalShadows = c.mainLightShadows ? [](const CameraCullResults&) { return true; }
                                                                  : [](const CameraCullResults&) { return false; }});
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        camera.SetDepthTextureMode(c.depthTextureMode);
        AddQuad(MakeQuad(-1, -1, -0.33f, 1, -0.2f), PathObject(path), ColorRGBAf(1, 0, 0, 1));
        AddQuad(MakeQuad(-0.33f, -1, 0.33f, 1, 0.2f), m_DepthCaster, ColorRGBAf(0, 1, 0, 1));
        m_Quads.back()->SetReceiveShadows(c.leftoverReceivesShadows);
        AddQuad(MakeQuad(-1, -1, 1, 1), m_DepthShowing, ColorRGBAf(1, 1, 1, 1), 0.5f);
        Render();
        ExpectPixel(ReadPixel(40, 128), Pixel{102, 102, 102, 255}, 1);
        ExpectPixel(ReadPixel(128, 128), c.leftoverInDepth ? Pixel{153, 153, 153, 255} : Pixel{255, 255, 255, 255}, 1);
        ExpectPixel(ReadPixel(216, 128), Pixel{255, 255, 255, 255}, 0);
        m_Quads.clear();
        camera.SetEnabled(false);
    }
    static constexpr DepthCase kDepthCases[] = {
        {"the camera wants depth", 1, false, true, true},
        {"the camera wants depth, the leftover receives no shadows", 1, false, false, true},
        {"directional main light shadows", 0, true, true, true},
        {"directional main light shadows, the leftover receives none", 0, true, false, false},
        {"no depth asked and no main light shadows", 0, false, true, false},
    };

    // The path's objects are marked in the stencil (bit 7 at 128): a transparent quad drawn where that bit is set
    // covers the path's object on the left and not the forward leftover on the right, unless the camera asks for
    // the stencil cleared after lighting.
    void ExpectStencilMarks(SInt32 path)
    {
        for (bool clear : {false, true}) {
            SCOPED_TRACE(clear ? "cleared after lighting" : "kept");
            Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
            camera.SetClearStencilAfterLighting(clear);
            AddQuad(MakeQuad(-1, -1, 0, 1), PathObject(path), ColorRGBAf(0.8f, 0.0f, 0.4f, 1));
            AddQuad(MakeQuad(0, -1, 1, 1), m_Flat, ColorRGBAf(0.0f, 0.6f, 0.2f, 1));
            AddQuad(MakeQuad(-1, -1, 1, 1), m_StencilShowing, ColorRGBAf(1, 1, 0, 1), 0.5f);
            Render();
            ExpectPixel(ReadPixel(64, 128), clear ? ToPixel(0.8f, 0.0f, 0.4f) : ToPixel(1, 1, 0), 0);
            ExpectPixel(ReadPixel(192, 128), ToPixel(0.0f, 0.6f, 0.2f), 0);
            m_Quads.clear();
            camera.SetEnabled(false);
        }
    }

    // The flat scene with each path's object in the lighting shaders' encodings, drawn through every path given,
    // and forward with a flat object of the same colour in its place; every 16th pixel of each path's frame
    // matches the forward frame's.
    void ExpectPathsMatchForward(std::initializer_list<SInt32> paths)
    {
        auto frame = [this](SInt32 path) {
            SCOPED_TRACE(path);
            const ColorRGBAf background(0.2f, 0.4f, 0.6f, 1);
            Camera& camera = MakePathCamera(path, background);
            // Forward, a flat object of the colour stands for what the path's object should show.
            Shader* object =
                path == kRenderPathForward ? m_Flat : MaterialTest::MakeShader(EncodedPathObjectShader(m_API, path));
            AddQuad(MakeQuad(-1, -1, 0, 0.5f), object, ColorRGBAf(0.8f, 0.1f, 0.4f, 1));
            AddQuad(MakeQuad(0, -1, 0.5f, 0.5f), m_Flat, ColorRGBAf(0.0f, 0.6f, 0.2f, 1));
            AddQuad(MakeQuad(-1, 0, 1, 1), m_Blended, ColorRGBAf(1.0f, 1.0f, 0.0f, 0.5f), 0.5f);
            Render();
            EXPECT_EQ(camera.GetRenderingPath(), path);
            std::vector<Pixel> pixels;
            for (int y = 8; y < kSize; y += 16)
                for (int x = 8; x < kSize; x += 16)
                    pixels.push_back(ReadPixel(x, y));
            m_Quads.clear();
            camera.SetEnabled(false);
            return pixels;
        };
        const std::vector<Pixel> forward = frame(kRenderPathForward);
        // The forward frame itself is the scene: the object, the leftover, the clear and the band.
        ExpectPixel(forward[size_t(4 * 16 + 4)], ToPixel(0.8f, 0.1f, 0.4f), 0);
        ExpectPixel(forward[size_t(4 * 16 + 10)], ToPixel(0.0f, 0.6f, 0.2f), 0);
        ExpectPixel(forward[size_t(4 * 16 + 14)], ToPixel(0.2f, 0.4f, 0.6f), 0);
        for (SInt32 path : paths) {
            SCOPED_TRACE(path);
            const std::vector<Pixel> drawn = frame(path);
            ASSERT_EQ(drawn.size(), forward.size());
            int differing = 0;
            for (size_t i = 0; i < drawn.size(); ++i) {
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(int(drawn[i][size_t(c)]) - int(forward[i][size_t(c)])) > 2) {
                        ++differing;
                        ADD_FAILURE() << "pixel " << (i % 16) * 16 + 8 << "," << (i / 16) * 16 + 8 << " channel " << c
                                      << ": " << int(drawn[i][size_t(c)]) << " where forward has "
                                      << int(forward[i][size_t(c)]);
                        break;
                    }
                }
                if (differing > 8)
                    break;
            }
        }
    }
};

// Without the deferred lighting material no opaque object draws, yet the frame is not left black or holding an
// earlier frame: the camera's clear shows everywhere. First in this file: after a deferred frame of an earlier
// test the binding of a new camera target can pick up a stale framebuffer on this rig.
TEST_F(DeferredPathsGLESTest, AMissingDeferredMaterialStillShowsTheCameraClear)
{
    m_Settings->m_Deferred.shader = PPtr<Shader>();
    MakeCamera(-1, kClearSolidColor, ColorRGBAf(1, 0, 1, 1)).SetEnabled(true);
    Render();  // an earlier frame in the back buffer
    Camera& camera = MakePathCamera(kRenderPathDeferred, ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
    AddQuad(MakeQuad(-1, -1, 1, 1), m_DeferredObject, ColorRGBAf(1, 0, 0, 1));
    AddQuad(MakeQuad(-1, -1, 0, 1), m_Flat, ColorRGBAf(0, 1, 0, 1));
    Render();
    EXPECT_EQ(camera.GetRenderingPath(), SInt32(kRenderPathDeferred));
    for (int x : {32, 96, 160, 224}) {
        SCOPED_TRACE(x);
        ExpectPixel(ReadPixel(x, 128), ToPixel(0.2f, 0.2f, 0.2f), 0);
    }
}

// Each of the path's camera events draws one column onto a scratch texture, each further right over the last:
// the columns show the order.
TEST_F(DeferredPathsGLESTest, ThePathsRunCameraEventsFourToNineInOrder)
{
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        AddQuad(MakeQuad(-1, -1, 1, 1), PathObject(path), ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
        RenderTexture* scratch = MakeClearedTexture(kSize, ColorRGBAf(0, 0, 0, 1));
        std::vector<Pixel> colours;
        for (int event = kCameraEventBeforeGBuffer; event <= kCameraEventAfterFinalPass; ++event) {
            const int i = event - kCameraEventBeforeGBuffer;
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

// Two directional lights over the whole screen, as the camera's cull would record them, each drawn through the
// deferred shading material's pass 0, which blends by the material's "_SrcBlend" and "_DstBlend".
int s_DeferredLightPasses = 0;
void CullTwoDirectionalLights(CullResults& results)
{
    for (int i = 0; i < 2; ++i) {
        ActiveLight light;
        light.type = 1;
        light.onScreen = 1;
        light.screenRect = Rectf(0, 0, 1, 1);
        results.activeLights.lights.push_back(light);
    }
    results.activeLights.groupCounts[kActiveLightsDirectional] = 2;
}

// Pass 0 lights by (1, 0.5, 0.25) with the blend the path writes; pass 1 copies the light target where objects were.
std::string BlendedLightingShader(int api)
{
    const char* blitVertex =
        "ATTRIBUTE highp vec4 _glesVertex; ATTRIBUTE highp vec4 _glesMultiTexCoord0; VARYING highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = "
        "_glesMultiTexCoord0.xy; }";
    const std::string copy =
        "uniform sampler2D _LightBuffer; VARYING highp vec2 uv;\n"
        "void main() { FRAG_COLOR = TEXTURE(_LightBuffer, uv); }";
    return "Shader \"Test/BlendedDeferredLighting\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off Blend "
           "[_SrcBlend] [_DstBlend] " +
           Program(api, "void main() { FRAG_COLOR = vec4(1.0, 0.5, 0.25, 1.0); }", kMatrixVertex) +
           " } Pass { ZTest Always ZWrite Off Cull Off Stencil { Ref 128 ReadMask 128 Comp Equal } " +
           Program(api, copy, blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") + " } } }";
}

TEST_F(DeferredPathsGLESTest, EachLightPassOfAnLDRCameraMultipliesTheFourthTarget)
{
    m_Settings->m_Deferred.shader = MakeMappedShader(BlendedLightingShader(m_API));
    s_DeferredLightPasses = 0;
    SetSceneLightingHooks({.cullLights = &CullTwoDirectionalLights});
    SetDeferredLightingHooks({.prepareLightPass = [](const ActiveLight&) { ++s_DeferredLightPasses; }});
    MakePathCamera(kRenderPathDeferred, ColorRGBAf(0, 0, 0, 1));
    AddQuad(MakeQuad(-1, -1, 0, 1), m_DeferredObject, ColorRGBAf(0.8f, 0.8f, 0.8f, 1));

    Render();

    // The object's emission in RT3, multiplied by each light: (0.8, 0.8 x 0.25, 0.8 x 0.0625).
    EXPECT_EQ(s_DeferredLightPasses, 2);
    ExpectPixel(ReadPixel(64, 128), ToPixel(0.8f, 0.2f, 0.05f), 1);
    ExpectPixel(ReadPixel(192, 128), ToPixel(0.0f, 0.0f, 0.0f), 0);  // no object: the final copy leaves the clear
}

// One shadowed directional light over the screen, and the cull's shadow distance along the view from a camera at
// the origin looking along +z; the path's shadow receivers as its map would be made over them.
ShadowedLight s_PathShadowed;
float s_PathShadowDistance = 0.0f;
MinMaxAABB s_PathReceivers;
bool s_PathCacheNew = false;
int s_PathShadowBinds = 0;
void CullShadowedDirectionalLight(CullResults& results)
{
    ActiveLight light;
    light.type = 1;
    light.onScreen = 1;
    light.screenRect = Rectf(0, 0, 1, 1);
    light.castsShadows = 1;
    light.shadowedLight = &s_PathShadowed;
    results.activeLights.lights.push_back(light);
    results.activeLights.groupCounts[kActiveLightsDirectional] = 1;
    ShadowCullingData& cull = results.shadowCullData;
    cull.position = Vector3f(0, 0, 0);
    cull.viewDirection = Vector3f(0, 0, 1);
    cull.farPlaneNormal = Vector3f(0, 0, -1);
    cull.farPlaneDistance = 0.0f;
    cull.shadowDistance = s_PathShadowDistance;
}

// The receivers are the objects that take shadows within the shadow distance: an object of the path at depth 1
// and a forward leftover at depth 3 beyond a distance of 2 but within one of 5. Only a leftover among them has a
// new map kept for the forward pass after the path.
TEST_F(DeferredPathsGLESTest, ThePathsShadowReceiversLieWithinTheShadowDistanceAndLeftoversKeepNewMaps)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasShadowCollectorPass = true; });
    m_Settings->m_Deferred.shader = MakeMappedShader(BlendedLightingShader(m_API));
    SetSceneLightingHooks({.cullLights = &CullShadowedDirectionalLight});
    SetDeferredLightingHooks(
        {.bindLightShadowMap = [](Camera&, const CameraCullResults&, const ActiveLight&, const MinMaxAABB& receivers,
                                  bool cacheNew, bool& release) -> RenderTexture* {
            ++s_PathShadowBinds;
            s_PathReceivers = receivers;
            s_PathCacheNew = cacheNew;
            release = false;
            return nullptr;
        }});
    MakePathCamera(kRenderPathDeferred, ColorRGBAf(0, 0, 0, 1));
    AddQuad(MakeQuad(-1, -1, 0, 1), m_DeferredObject, ColorRGBAf(0.8f, 0.8f, 0.8f, 1), 1.0f);
    AddQuad(MakeQuad(0, -1, 1, 1), m_Flat, ColorRGBAf(0.2f, 0.6f, 0.2f, 1), 3.0f);
    const struct {
        float distance;
        bool leftoverReceives;
    } cases[] = {{2.0f, false}, {5.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        s_PathShadowDistance = c.distance;
        s_PathShadowBinds = 0;
        Render();
        ASSERT_EQ(s_PathShadowBinds, 1);
        EXPECT_FALSE(s_PathReceivers.IsEmpty());
        EXPECT_LT(s_PathReceivers.m_Min.z, 1.0f);
        EXPECT_EQ(s_PathReceivers.m_Max.z > 2.0f, c.leftoverReceives) << s_PathReceivers.m_Max.z;
        EXPECT_EQ(s_PathCacheNew, c.leftoverReceives);
    }
}

// The lights of the cull as the test gives them, in the active-light list's order.
std::vector<ActiveLight>* s_CulledLights = nullptr;
bool s_CulledMainLight = false;
std::vector<float> s_LightOrder;  // the red of each light as its passes began
void CullGivenLights(CullResults& results)
{
    for (const ActiveLight& light : *s_CulledLights)
        results.activeLights.lights.push_back(light);
    results.activeLights.hasMainLight = s_CulledMainLight;
}

// Light volumes that tell which one was drawn: closed boxes around the unit sphere, faces wound counter-clockwise
// seen from outside, each box with its own normal.
Mesh* MakeLightVolume(Mesh* mesh, const Vector3f& normal)
{
    Vector3f positions[8], normals[8];
    for (int i = 0; i < 8; ++i) {
        positions[i] = Vector3f(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        normals[i] = normal;
    }
    // Corner bits: 1 x, 2 y, 4 z.
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    std::vector<SInt32> indices;
    for (const auto& f : faces)
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(f[k]);
    mesh->SetVertices(positions, 8);
    mesh->SetNormals(normals, 8);
    mesh->SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles, 0);
    return mesh;
}

// A spot light's volume as the default resources hold it: apex at the origin, unit base at z = 1, faces wound
// counter-clockwise seen from outside; all its normals the one given.
Mesh* MakeSpotVolume(Mesh* mesh, const Vector3f& normal)
{
    const Vector3f positions[5] = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const Vector3f normals[5] = {normal, normal, normal, normal, normal};
    const SInt32 indices[18] = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    mesh->SetVertices(positions, 5);
    mesh->SetNormals(normals, 5);
    mesh->SetIndexData(indices, 18, 0, kPrimitiveTriangles, 0);
    return mesh;
}

// Lighting shaders whose light pass shows what drew it: a volume its mesh's normal, a screen rectangle
// ("_LightAsQuad" 1) the light's colour. The deferred one multiplies RT3 by it and copies RT3 out in pass 1.
std::string ShowingLightShader(int api, bool deferred)
{
    const char* vertex =
        "ATTRIBUTE highp vec4 _glesVertex; ATTRIBUTE highp vec3 _glesNormal; uniform highp mat4 "
        "glstate_matrix_mvp; VARYING highp vec3 n;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; n "
        "= _glesNormal; }";
    const std::string light =
        "uniform highp float _LightAsQuad; uniform highp vec4 _LightColor; VARYING highp vec3 n;\nvoid main() { "
        "FRAG_COLOR = vec4(mix(n, _LightColor.rgb, _LightAsQuad), 1.0); }";
    const char* blitVertex =
        "ATTRIBUTE highp vec4 _glesVertex; ATTRIBUTE highp vec4 _glesMultiTexCoord0; VARYING highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = _glesMultiTexCoord0.xy; }";
    const std::string copy =
        "uniform sampler2D _LightBuffer; VARYING highp vec2 uv;\nvoid main() { FRAG_COLOR = TEXTURE(_LightBuffer, "
        "uv); }";
    const std::string lightPass = std::string("Pass { ZWrite Off ") +
                                  (deferred ? "Blend [_SrcBlend] [_DstBlend] " : "") +
                                  Program(api, light, vertex, "Bind \"vertex\" Vertex Bind \"normal\" Normal") + " }";
    const std::string second =
        deferred ? "Pass { ZTest Always ZWrite Off Cull Off Stencil { Ref 128 ReadMask 128 "
                   "Comp Equal } " +
                       Program(api, copy, blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") + " }"
                 : lightPass;
    return std::string("Shader \"Test/ShowingLighting\" { SubShader { ") + lightPass + " " + second + " } }";
}

// Which shape each light is drawn with, and how: a white object of the path over the screen at eye depth 6; the
// frame's centre shows the last light drawn there (white: none).
TEST_F(DeferredPathsGLESTest, EachLightIsDrawnWithTheShapeThatCoversItAndTheMainLightLast)
{
    m_Settings->m_LegacyDeferred.shader = MakeMappedShader(ShowingLightShader(m_API, false));
    m_Settings->m_Deferred.shader = MakeMappedShader(ShowingLightShader(m_API, true));
    MakeMappedShader("Shader \"Standard\" { SubShader { Pass { " +
                     Program(m_API, "void main() { FRAG_COLOR = vec4(1.0); }", kMatrixVertex) + " } } }");
    LightVolumeMeshes& volumes = GetLightVolumeMeshes();
    volumes.icosahedron = MakeLightVolume(Make<Mesh>(Mesh::GetClassIDStatic()), Vector3f(1, 0, 0))->GetInstanceID();
    volumes.icosphere = MakeLightVolume(Make<Mesh>(Mesh::GetClassIDStatic()), Vector3f(0, 1, 0))->GetInstanceID();
    volumes.pyramid = MakeSpotVolume(Make<Mesh>(Mesh::GetClassIDStatic()), Vector3f(0, 0, 1))->GetInstanceID();
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    SetDeferredLightingHooks(
        {.prepareLightPass = [](const ActiveLight& light) { s_LightOrder.push_back(light.color.r); }});

    auto point = [](float z, float range, float rectHeight, bool nearPlane, bool farPlane) {
        ActiveLight light;
        light.type = 2;
        light.onScreen = 1;
        light.range = range;
        light.position = Vector3f(0, 0, z);
        light.lightToWorld.SetTranslate(light.position);
        light.worldToLight.SetTranslate(-light.position);
        light.screenRect = Rectf(0.5f - rectHeight / 2, 0.5f - rectHeight / 2, rectHeight, rectHeight);
        light.intersectsNear = nearPlane;
        light.intersectsFar = farPlane;
        light.color = ColorRGBAf(1, 0, 1, 1);
        return light;
    };
    // Along +Z from a little right of the view's axis, its 90-degree cone reaching past the surface.
    auto spot = [] {
        ActiveLight light;
        light.type = 0;
        light.onScreen = 1;
        light.range = 4;
        light.spotCotangent = 1;
        light.position = Vector3f(0.5f, 0, 3);
        light.lightToWorld.SetTranslate(light.position);
        light.worldToLight.SetTranslate(-light.position);
        light.screenRect = Rectf(0, 0, 1, 1);
        return light;
    };
    auto directional = [](const ColorRGBAf& colour) {
        ActiveLight light;
        light.type = 1;
        light.onScreen = 1;
        light.screenRect = Rectf(0, 0, 1, 1);
        light.color = colour;
        return light;
    };
    struct Case {
        const char* name;
        std::vector<ActiveLight> lights;
        bool mainLight;
        Pixel expected;
        std::vector<float> order = {};  // of two lights: their reds in drawing order
    };
    const Case cases[] = {
        {"a point light of a quarter of the screen's height: the icosahedron",
         {point(6, 1, 0.25f, false, false)},
         false,
         Pixel{255, 0, 0, 255}},
        {"a point light of more: the icosphere", {point(6, 1, 0.3f, false, false)}, false, Pixel{0, 255, 0, 255}},
        {"a spot light: the pyramid", {spot()}, false, Pixel{0, 0, 255, 255}},
        {"a point light wholly in front of the surface lights nothing",
         {point(3, 1, 0.3f, false, false)},
         false,
         Pixel{255, 255, 255, 255}},
        {"crossing the near plane only: its far side behind the surface",
         {point(0, 8, 1.0f, true, false)},
         false,
         Pixel{0, 255, 0, 255}},
        {"crossing both planes: the screen rectangle", {point(0, 8, 1.0f, true, true)}, false, Pixel{255, 0, 255, 255}},
        {"the main light after the others",
         {directional(ColorRGBAf(1, 0, 0, 1)), directional(ColorRGBAf(0, 0, 1, 1))},
         true,
         Pixel{255, 0, 0, 255},
         {0.0f, 1.0f}},
        {"without a main light in list order",
         {directional(ColorRGBAf(1, 0, 0, 1)), directional(ColorRGBAf(0, 0, 1, 1))},
         false,
         Pixel{0, 0, 255, 255},
         {1.0f, 0.0f}},
    };
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path == kRenderPathPrePass ? "pre-pass: " : "deferred: ") + c.name);
            std::vector<ActiveLight> lights = c.lights;
            s_CulledLights = &lights;
            s_CulledMainLight = c.mainLight;
            s_LightOrder.clear();
            Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
            // The window depth of eye depth 6, as clip-space z.
            const float n = camera.GetNear(), f = camera.GetFar(), eye = 6.0f;
            const float window = (1.0f / n - 1.0f / eye) / (1.0f / n - 1.0f / f);
            AddQuad(MakeQuad(-1, -1, 1, 1, 2.0f * window - 1.0f), PathObject(path), ColorRGBAf(1, 1, 1, 1), eye);
            Render();
            // Deferred shading multiplies the lights of an LDR camera together, in any order.
            if (c.order.empty() || path == kRenderPathPrePass)
                ExpectPixel(ReadPixel(kSize / 2, kSize / 2), c.expected, 1);
            if (!c.order.empty()) {
                EXPECT_EQ(s_LightOrder, c.order);
            }
            m_Quads.clear();
            camera.SetEnabled(false);
        }
    }
    s_CulledLights = nullptr;
}

// A quad of the fixture on a layer of its own.
class LayerQuadRenderer : public QuadRenderer {
public:
    LayerQuadRenderer(Mesh* quad, Vexil::Material* colour, float depth, int layer)
        : QuadRenderer(quad, colour, MakeRendererSortKey(0, 0), depth), m_Layer(layer)
    {
    }
    int GetLayer() const override { return m_Layer; }

private:
    int m_Layer;
};

// Six columns of white path objects on layers 0 to 5; the scene's lights leave out layers 1 to 5 and one red
// screen-wide light leaves them all out: the stencil keeps it off the columns of the four layers with a bit (1 to
// 4), the fifth has none and is lit like layer 0.
TEST_F(DeferredPathsGLESTest, ALightStaysOffTheFirstFourLayersItLeavesOutAndLightsTheFifth)
{
    m_Settings->m_LegacyDeferred.shader = MakeMappedShader(ShowingLightShader(m_API, false));
    m_Settings->m_Deferred.shader = MakeMappedShader(ShowingLightShader(m_API, true));
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    SetDeferredLightingHooks({.excludedLightLayers = [] { return 0x3Eu; }});
    ActiveLight light;
    light.type = 1;
    light.onScreen = 1;
    light.screenRect = Rectf(0, 0, 1, 1);
    light.color = ColorRGBAf(1, 0, 0, 1);
    light.cullingMask = ~0x3Eu;
    std::vector<ActiveLight> lights = {light};
    s_CulledLights = &lights;
    s_CulledMainLight = false;
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        for (int layer = 0; layer < 6; ++layer) {
            const float x0 = -1.0f + float(layer) / 3.0f;
            m_Quads.push_back(std::make_unique<LayerQuadRenderer>(MakeQuad(x0, -1, x0 + 1.0f / 3.0f, 1),
                                                                  MakeColour(PathObject(path), ColorRGBAf(1, 1, 1, 1)),
                                                                  1.0f, layer));
        }
        Render();
        for (int layer = 0; layer < 6; ++layer) {
            SCOPED_TRACE(layer);
            const bool lit = layer == 0 || layer == 5;
            ExpectPixel(ReadPixel(int((float(layer) + 0.5f) * float(kSize) / 6.0f), 128),
                        lit ? Pixel{255, 0, 0, 255} : Pixel{255, 255, 255, 255}, 1);
        }
        m_Quads.clear();
        camera.SetEnabled(false);
    }
    s_CulledLights = nullptr;
}

// A light also baked into lightmaps (mix class 1) lights only the objects without a lightmap; a realtime light and
// a baked-only one light both. Left: an object with baked lightmap 0; right: one without.
TEST_F(DeferredPathsGLESTest, AMixedLightLightsOnlyTheObjectsWithoutALightmap)
{
    m_Settings->m_LegacyDeferred.shader = MakeMappedShader(ShowingLightShader(m_API, false));
    m_Settings->m_Deferred.shader = MakeMappedShader(ShowingLightShader(m_API, true));
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    struct Case {
        int mixClass;
        bool lightmappedLit;
    };
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
            SCOPED_TRACE(testing::Message() << "path " << path << ", mix class " << c.mixClass);
            ActiveLight light;
            light.type = 1;
            light.onScreen = 1;
            light.screenRect = Rectf(0, 0, 1, 1);
            light.color = ColorRGBAf(1, 0, 0, 1);
            light.lightMixClass = c.mixClass;
            std::vector<ActiveLight> lights = {light};
            s_CulledLights = &lights;
            s_CulledMainLight = false;
            Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
            AddQuad(MakeQuad(-1, -1, 0, 1), PathObject(path), ColorRGBAf(1, 1, 1, 1));
            m_Quads.back()->SetLightmapIndexInt(0, 0);
            AddQuad(MakeQuad(0, -1, 1, 1), PathObject(path), ColorRGBAf(1, 1, 1, 1));
            Render();
            ExpectPixel(ReadPixel(64, 128), c.lightmappedLit ? Pixel{255, 0, 0, 255} : Pixel{255, 255, 255, 255}, 1);
            ExpectPixel(ReadPixel(192, 128), Pixel{255, 0, 0, 255}, 1);
            m_Quads.clear();
            camera.SetEnabled(false);
        }
    }
    s_CulledLights = nullptr;
}

// Each light pass publishes the camera's lightmap fade and the light's shadow data: a realtime light's passes, and
// the first pass of a light baked in too, fade its shadows ("_LightShadowData" z and w the fade's, the lightmap
// fade's z and w 0); the second pass of a mixed light under dual lightmaps, over the lightmapped objects, fades
// their lightmaps instead. The lighting shader shows (lightmap fade z, shadow data z, shadow data x). After the
// lights the pre-pass leaves the fade whole under dual lightmaps, else with z and w 1.
TEST_F(DeferredPathsGLESTest, EachLightPassFadesItsShadowsOrTheLightmapsOfItsObjects)
{
    const std::string fadeLight =
        "uniform highp vec4 vexil_LightmapFade; uniform highp vec4 _LightShadowData;\n"
        "void main() { FRAG_COLOR = vec4(vexil_LightmapFade.z, _LightShadowData.z, "
        "_LightShadowData.x, 1.0); }";
    const char* vertex =
        "ATTRIBUTE highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }";
    // Deferred shading's second pass copies the fourth target over the objects.
    const char* blitVertex =
        "ATTRIBUTE highp vec4 _glesVertex; ATTRIBUTE highp vec4 _glesMultiTexCoord0; VARYING highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = _glesMultiTexCoord0.xy; }";
    const std::string copy =
        "uniform sampler2D _LightBuffer; VARYING highp vec2 uv;\nvoid main() { FRAG_COLOR = TEXTURE(_LightBuffer, uv); "
        "}";
    auto lighting = [&](bool deferred) {
        const std::string pass = std::string("Pass { ZWrite Off ") +
                                 (deferred ? "Blend [_SrcBlend] [_DstBlend] " : "") +
                                 Program(m_API, fadeLight, vertex, "Bind \"vertex\" Vertex") + " }";
        const std::string second =
            deferred ? "Pass { ZTest Always ZWrite Off Cull Off Stencil { Ref 128 ReadMask 128 Comp Equal } " +
                           Program(m_API, copy, blitVertex, "Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0") + " }"
                     : pass;
        return "Shader \"Test/FadeLighting\" { SubShader { " + pass + " " + second + " } }";
    };
    m_Settings->m_LegacyDeferred.shader = MakeMappedShader(lighting(false));
    m_Settings->m_Deferred.shader = MakeMappedShader(lighting(true));
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    SetDeferredLightingHooks({.lightmapFade = [](const Camera&) { return Vector4f(0.1f, 0.2f, 0.6f, 0.8f); }});
    int32_t fadeIndex = -1;
    ASSERT_TRUE(FindBuiltinVector("vexil_LightmapFade", fadeIndex));
    SetLightmapSettingsHooks({.lightmapsMode = [] { return 1; }});
    // The objects lie within the shadow distance, where the second pass of a mixed light reaches the lightmapped.
    auto* quality = Make<QualitySettings>(QualitySettings::GetClassIDStatic());
    quality->GetQualitySettings().resize(1);
    quality->SetShadowDistance(100.0f);
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, quality);
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const Pixel fadesShadows{0, 153, 64, 255}, fadesLightmaps{153, 0, 64, 255};
    struct Case {
        int mixClass;
        Pixel lightmapped, unlightmapped;
    };
    Camera* lastCamera = nullptr;
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        for (const Case& c : {Case{0, fadesShadows, fadesShadows}, Case{1, fadesLightmaps, fadesShadows}}) {
            SCOPED_TRACE(testing::Message() << "path " << path << ", mix class " << c.mixClass);
            ActiveLight light;
            light.type = 1;
            light.onScreen = 1;
            light.screenRect = Rectf(0, 0, 1, 1);
            light.color = ColorRGBAf(1, 1, 1, 1);
            light.lightMixClass = c.mixClass;
            light.shadowStrength = 0.75f;
            std::vector<ActiveLight> lights = {light};
            s_CulledLights = &lights;
            s_CulledMainLight = false;
            Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
            AddQuad(MakeQuad(-1, -1, 0, 1), PathObject(path), ColorRGBAf(1, 1, 1, 1));
            m_Quads.back()->SetLightmapIndexInt(0, 0);
            AddQuad(MakeQuad(0, -1, 1, 1), PathObject(path), ColorRGBAf(1, 1, 1, 1));
            Render();
            ExpectPixel(ReadPixel(64, 128), c.lightmapped, 1);
            ExpectPixel(ReadPixel(192, 128), c.unlightmapped, 1);
            if (path == kRenderPathPrePass) {
                EXPECT_EQ(values.GetVectorParam(fadeIndex), Vector4f(0.1f, 0.2f, 0.6f, 0.8f));
            }
            m_Quads.clear();
            camera.SetEnabled(false);
            lastCamera = &camera;
        }
    }
    ResetSeamTable<LightmapSettingsHooks>();
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
    ASSERT_NE(lastCamera, nullptr);
    PublishLightmapFade(*lastCamera, false);
    EXPECT_EQ(values.GetVectorParam(fadeIndex), Vector4f(0.1f, 0.2f, 1.0f, 1.0f));
    s_CulledLights = nullptr;
}

// "_LightMatrix0" of each kind of light against the matrices written out: a point light's world-to-light matrix;
// a directional light's mapped onto its cookie size (a size of 0 stays finite); a spot light's cone projected
// onto its cookie.
TEST(PathLightMatrix, FollowsTheLightsKind)
{
    ActiveLight light;
    light.worldToLight.SetTranslate(Vector3f(-1, -2, -3));
    light.type = 2;
    const Matrix4x4f point = GetPathLightMatrix(light);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(point[i], light.worldToLight[i]) << i;

    light.type = 1;
    light.cookieSize = 4;
    Matrix4x4f directional = GetPathLightMatrix(light);
    // (x / 4 + 0.5, y / 4 + 0.5, 0) of the light-space point: world (1, 2, 3) is the light's origin.
    EXPECT_EQ(directional.MultiplyPoint3(Vector3f(1, 2, 3)), Vector3f(0.5f, 0.5f, 0));
    EXPECT_EQ(directional.MultiplyPoint3(Vector3f(3, 2, 7)), Vector3f(1.0f, 0.5f, 0));
    light.cookieSize = 0;
    directional = GetPathLightMatrix(light);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(directional[i])) << i;
    EXPECT_FLOAT_EQ(directional.Get(0, 0), 1e4f);

    // Cotangent 2, range 5: P = [[2, 0, 0, 0], [0, 2, 0, 0], [0, 0, -1, 0], [0, 0, -1, 0]], then S(-0.5, -0.5, 1)
    // and T(0.5, 0.5, 0): rows (-1, 0, -0.5, 0), (0, -1, -0.5, 0), (0, 0, -1, 0), (0, 0, -1, 0).
    light.type = 0;
    light.spotCotangent = 2;
    light.range = 5;
    light.worldToLight.SetIdentity();
    const Matrix4x4f spot = GetPathLightMatrix(light);
    const float expected[4][4] = {{-1, 0, -0.5f, 0}, {0, -1, -0.5f, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(spot.Get(row, column), expected[row][column]) << row << "," << column;
}

// The engine's own lighting shaders, as the built-in data holds them, light a path object in their encodings (a
// surface facing the camera, albedo 0.5, no highlight): its emission plus half of each light's colour times its
// attenuation. A directional light is drawn as the screen rectangle, a point light as its volume around the
// surface; their lights add.
TEST_F(DeferredPathsGLESTest, TheBuiltinLightingShadersAddEachLightToTheSurface)
{
    m_Settings->m_LegacyDeferred.shader =
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-PrePassLighting.shader"));
    m_Settings->m_Deferred.shader =
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-DeferredShading.shader"));
    MakeMappedShader("Shader \"Standard\" { SubShader { Pass { " +
                     Program(m_API, "void main() { FRAG_COLOR = vec4(1.0); }", kMatrixVertex) + " } } }");
    LightVolumeMeshes& volumes = GetLightVolumeMeshes();
    for (SInt32* volume : {&volumes.icosahedron, &volumes.icosphere, &volumes.pyramid})
        *volume = MakeLightVolume(Make<Mesh>(Mesh::GetClassIDStatic()), Vector3f(0, 0, 1))->GetInstanceID();
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    // The lighting library's keyword: "DIRECTIONAL" for a directional light, none of the others here.
    SetDeferredLightingHooks({.prepareLightPass = [](const ActiveLight& light) {
        Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
        const int keyword = GetOrCreateShaderKeyword("DIRECTIONAL");
        const uint64_t bit = uint64_t(1) << (keyword & 63);
        if (light.type == 1)
            global.globalKeywords[keyword >> 6] |= bit;
        else
            global.globalKeywords[keyword >> 6] &= ~bit;
    }});

    ActiveLight sun;  // along +Z, into the surface
    sun.type = 1;
    sun.onScreen = 1;
    sun.screenRect = Rectf(0, 0, 1, 1);
    sun.color = ColorRGBAf(0.6f, 0.4f, 0.2f, 1);
    // A point light one unit in front of the surface at eye depth 6, of range 4.
    ActiveLight point;
    point.type = 2;
    point.onScreen = 1;
    point.range = 4;
    point.position = Vector3f(0, 0, 5);
    point.lightToWorld.SetTranslate(point.position);
    point.worldToLight.SetTranslate(-point.position);
    point.screenRect = Rectf(0.2f, 0.2f, 0.6f, 0.6f);
    point.color = ColorRGBAf(0.4f, 0.4f, 0.8f, 1);
    const float attenuation = LightAttenuationNormalized(1.0f / 16.0f);
    const std::array<float, 3> emission = {0.2f, 0.1f, 0.3f};
    struct Case {
        const char* name;
        std::vector<ActiveLight> lights;
        std::array<float, 3> added;
        int tolerance;
    };
    const Case cases[] = {
        {"a directional light", {sun}, {0.3f, 0.2f, 0.1f}, 2},
        {"a point light", {point}, {0.2f * attenuation, 0.2f * attenuation, 0.4f * attenuation}, 3},
        {"both", {sun, point}, {0.3f + 0.2f * attenuation, 0.2f + 0.2f * attenuation, 0.1f + 0.4f * attenuation}, 3},
    };
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        Shader* object = MaterialTest::MakeShader(EncodedPathObjectShader(m_API, path));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path == kRenderPathPrePass ? "pre-pass: " : "deferred: ") + c.name);
            std::vector<ActiveLight> lights = c.lights;
            s_CulledLights = &lights;
            s_CulledMainLight = false;
            Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
            const float n = camera.GetNear(), f = camera.GetFar(), eye = 6.0f;
            const float window = (1.0f / n - 1.0f / eye) / (1.0f / n - 1.0f / f);
            AddQuad(MakeQuad(-1, -1, 1, 1, 2.0f * window - 1.0f), object,
                    ColorRGBAf(emission[0], emission[1], emission[2], 1), eye);
            Render();
            ExpectPixel(ReadPixel(kSize / 2, kSize / 2),
                        ToPixel(emission[0] + c.added[0], emission[1] + c.added[1], emission[2] + c.added[2]),
                        c.tolerance);
            m_Quads.clear();
            camera.SetEnabled(false);
        }
    }
    s_CulledLights = nullptr;
}

// Two texels side by side, unfiltered and clamped: the left one's alpha and the right one's.
Texture2D* MakeTwoTexelCookie(UInt8 left, UInt8 right)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    EXPECT_TRUE(texture->InitTexture(2, 1, kTexFormatRGBA32, 0));
    const UInt8 texels[8] = {255, 255, 255, left, 255, 255, 255, right};
    std::memcpy(texture->GetTexData()->GetData(), texels, sizeof(texels));
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    return texture;
}

Texture* s_SceneSpotCookie = nullptr;

// The built-in lighting shaders light a spot light through its cookie, projected along its cone, and a spot
// light without one through the scene's default cookie. The light hangs on the camera's axis four units in front
// of the surface, facing it, a 90 degree cone drawn as the screen rectangle: the cone's left half falls on the
// cookie's left texel, its right half on the right one.
TEST_F(DeferredPathsGLESTest, ASpotLightWithoutACookieLightsThroughTheScenesDefaultCookie)
{
    m_Settings->m_LegacyDeferred.shader =
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-PrePassLighting.shader"));
    m_Settings->m_Deferred.shader =
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-DeferredShading.shader"));
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    // The lighting library's keyword for a spot light.
    SetDeferredLightingHooks({.defaultSpotCookie = [] { return s_SceneSpotCookie; },
                              .prepareLightPass =
                                  [](const ActiveLight& light) {
                                      Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
                                      const int keyword = GetOrCreateShaderKeyword("SPOT");
                                      const uint64_t bit = uint64_t(1) << (keyword & 63);
                                      if (light.type == 0)
                                          global.globalKeywords[keyword >> 6] |= bit;
                                      else
                                          global.globalKeywords[keyword >> 6] &= ~bit;
                                  }});
    Texture2D* leftLit = MakeTwoTexelCookie(255, 0);
    Texture2D* rightLit = MakeTwoTexelCookie(0, 255);
    ActiveLight spot;
    spot.type = 0;
    spot.onScreen = 1;
    spot.intersectsNear = spot.intersectsFar = 1;
    spot.range = 20;
    spot.spotCotangent = 1;
    spot.position = Vector3f(0, 0, 2);
    spot.lightToWorld.SetTranslate(spot.position);
    spot.worldToLight.SetTranslate(-spot.position);
    spot.screenRect = Rectf(0, 0, 1, 1);
    spot.color = ColorRGBAf(0.8f, 0.8f, 0.8f, 1);
    const std::array<float, 3> emission = {0.2f, 0.1f, 0.3f};
    struct Case {
        const char* name;
        Texture* own;
        Texture* scene;
        bool leftLit;
    };
    const Case cases[] = {
        {"no cookie of its own: the scene's", nullptr, leftLit, true},
        {"its own cookie before the scene's", rightLit, leftLit, false},
    };
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        Shader* object = MaterialTest::MakeShader(EncodedPathObjectShader(m_API, path));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path == kRenderPathPrePass ? "pre-pass: " : "deferred: ") + c.name);
            std::vector<ActiveLight> lights = {spot};
            lights[0].cookie = c.own;
            s_SceneSpotCookie = c.scene;
            s_CulledLights = &lights;
            s_CulledMainLight = false;
            Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
            const float n = camera.GetNear(), f = camera.GetFar(), eye = 6.0f;
            const float window = (1.0f / n - 1.0f / eye) / (1.0f / n - 1.0f / f);
            AddQuad(MakeQuad(-1, -1, 1, 1, 2.0f * window - 1.0f), object,
                    ColorRGBAf(emission[0], emission[1], emission[2], 1), eye);
            Render();
            const Pixel unlit = ToPixel(emission[0], emission[1], emission[2]);
            const Pixel left = ReadPixel(kSize / 4, kSize / 2), right = ReadPixel(kSize * 3 / 4, kSize / 2);
            ExpectPixel(c.leftLit ? right : left, unlit, 1);
            // The cookie is sampled sharp: its slot of the lighting material binds it with a mip bias of -8.
            const Vexil::Material* lighting = path == kRenderPathPrePass ? GetRenderPathMaterials().prePassLighting
                                                                         : GetRenderPathMaterials().deferredLighting;
            ASSERT_NE(lighting, nullptr);
            ASSERT_NE(lighting->GetPropertySheet(), nullptr);
            const auto& slots = lighting->GetPropertySheet()->GetTexEnvsMap();
            const auto slot = slots.find(FastPropertyName::FromString("_LightTexture0").index);
            ASSERT_NE(slot, slots.end());
            EXPECT_EQ(slot->second.texEnv->GetMipBias(), -8.0f);
            // Half the light's colour, attenuated over some four and a half units of its twenty (the ramp gives
            // 0.4 there): well above the emission.
            const Pixel& lit = c.leftLit ? left : right;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_GT(int(lit[size_t(channel)]), int(unlit[size_t(channel)]) + 30) << channel;
            m_Quads.clear();
            camera.SetEnabled(false);
        }
    }
    s_CulledLights = nullptr;
    s_SceneSpotCookie = nullptr;
}

// With a light drawn the pre-pass's light buffer is the camera's size, made by that light, and no stand-in is made.
TEST_F(DeferredPathsGLESTest, ADrawnLightMakesTheLightBufferInPlaceOfTheStandIn)
{
    m_Settings->m_LegacyDeferred.shader = MakeMappedShader(ShowingLightShader(m_API, false));
    SetCameraRenderLoopForTests(&RunPathAndInspect);
    SetSceneLightingHooks({.cullLights = &CullGivenLights});
    ActiveLight light;
    light.type = 1;
    light.onScreen = 1;
    light.screenRect = Rectf(0, 0, 1, 1);
    light.color = ColorRGBAf(0.2f, 0.4f, 0.6f, 1);
    std::vector<ActiveLight> lights = {light};
    s_CulledLights = &lights;
    s_CulledMainLight = true;
    for (bool hdr : {false, true}) {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        Camera& camera = MakePathCamera(kRenderPathPrePass, ColorRGBAf(0, 0, 0, 1));
        camera.SetHDR(hdr);
        AddQuad(MakeQuad(-1, -1, 1, 1), m_PrePassObject, ColorRGBAf(1, 1, 1, 1));
        PathRun run;
        s_Inspect = &run;
        Render();
        ASSERT_TRUE(run.run);
        EXPECT_EQ(run.lightBufferName, "Light Buffer");
        EXPECT_EQ(run.lightBufferWidth, kSize);
        EXPECT_EQ(run.lightBufferHeight, kSize);
        EXPECT_EQ(run.lightBufferFormat, hdr ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGB32);
        if (!hdr)
            ExpectPixel(run.lightBufferPixel, ToPixel(0.2f, 0.4f, 0.6f), 1);
        m_Quads.clear();
        camera.SetEnabled(false);
    }
    s_CulledLights = nullptr;
}

// Both paths publish the scene's ambient sky colour as "vexil_Ambient" for their objects; in a linear frame its
// colour channels are linear (sRGB below 1, a 2.2 power from 1 up), its alpha as it is.
TEST_F(DeferredPathsGLESTest, ThePathsPublishTheScenesAmbient)
{
    SetDeferredLightingHooks({.ambientSkyColor = [] { return ColorRGBAf(0.5f, 0.02f, 1.5f, 0.7f); }});
    int32_t index = -1;
    ASSERT_TRUE(FindBuiltinVector("vexil_Ambient", index));
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, Vector4f(0, 0, 0, 0));
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        AddQuad(MakeQuad(-1, -1, 1, 1), PathObject(path), ColorRGBAf(1, 1, 1, 1));
        Render();
        EXPECT_EQ(values.GetVectorParam(index), Vector4f(0.5f, 0.02f, 1.5f, 0.7f));
        m_Quads.clear();
        camera.SetEnabled(false);
    }
    PublishPathAmbient(true);
    const Vector4f linear = values.GetVectorParam(index);
    EXPECT_NEAR(linear.x, 0.21404f, 1e-5f);
    EXPECT_NEAR(linear.y, 0.02f / 12.92f, 1e-7f);
    EXPECT_NEAR(linear.z, 2.44010f, 1e-4f);
    EXPECT_EQ(linear.w, 0.7f);
}

// Of five layers that lights leave out, the first four get a stencil bit each (from bit 3 down) and the fifth
// none; a light's exclusion bits are those of the layers it leaves out.
TEST(LightLayerStencilMap, OnlyTheFirstFourExcludedLayersGetStencilBits)
{
    const uint32_t excluded = (1u << 2) | (1u << 5) | (1u << 6) | (1u << 9) | (1u << 30);
    const LightLayerStencilMap map = BuildLightLayerStencilMap(excluded);
    EXPECT_EQ(map.layerCount, 5);
    struct Case {
        int layer;
        uint32_t bit;
    };
    for (const Case& c : {Case{2, 8}, Case{5, 4}, Case{6, 2}, Case{9, 1}, Case{30, 0}, Case{0, 0}, Case{31, 0}})
        EXPECT_EQ(GetLightLayerStencilBit(map, c.layer), c.bit) << "layer " << c.layer;
    ActiveLight light;
    EXPECT_EQ(GetLightStencilExclusionBits(light, map), 0u);  // every layer
    light.cullingMask = ~((1u << 5) | (1u << 30) | (1u << 7));
    EXPECT_EQ(GetLightStencilExclusionBits(light, map), 4u);
    EXPECT_EQ(BuildLightLayerStencilMap(0).layerCount, 0);
}

// Both paths on the device that allows them: the path object on the left, a forward leftover in the middle, the
// background on the right, and a transparent band over the top drawn after them.
TEST_F(DeferredPathsGLESTest, AFlatSceneDrawsThroughThePathWithLeftoversAndTransparentsForward)
{
    ASSERT_TRUE(GetGraphicsCaps().renderPath2Usable);
    ASSERT_TRUE(GetGraphicsCaps().renderPath3Usable);
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        ExpectFlatScene(path, path, {0.8f, 0.0f, 0.4f});
    }
}

TEST_F(DeferredPathsGLESTest, TheDepthTextureHoldsTheLeftoversWhenTheCameraOrTheMainLightsShadowsNeedThem)
{
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        for (const DepthCase& c : kDepthCases)
            ExpectPathDepthTexture(path, c);
    }
}

TEST_F(DeferredPathsGLESTest, TheCameraCanHaveThePathsStencilMarksClearedAfterLighting)
{
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        ExpectStencilMarks(path);
    }
}

// An orthographic camera leaves the path silently: its opaque objects draw forward and none of the path's
// camera events fires. Without the deferred lighting material the deferred path draws no opaque object.
TEST_F(DeferredPathsGLESTest, OrthographicCamerasDrawForwardAndAMissingDeferredMaterialDrawsNoOpaques)
{
    RenderTexture* scratch = MakeClearedTexture(4, ColorRGBAf(0, 0, 0, 1));
    for (SInt32 path : {kRenderPathPrePass, kRenderPathDeferred}) {
        SCOPED_TRACE(path);
        Camera& camera = MakePathCamera(path, ColorRGBAf(0, 0, 0, 1));
        camera.SetOrthographic(true);
        EXPECT_EQ(camera.GetRenderingPath(), SInt32(kRenderPathForward));
        RenderingCommandBuffer& buffer = AddBuffer(camera, kCameraEventBeforeGBuffer, "Path event");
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
    SetCameraRenderLoopForTests(&RunPathAndInspect);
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

// A command buffer after the pre-pass lighting names the loop's built-in textures by slot: the light buffer (here
// the fake one, white for an LDR camera) copies into a texture of its own; an empty slot is not found and logged.
TEST_F(DeferredPathsGLESTest, CommandBuffersReachTheLoopsBuiltinTexturesWhileTheCameraRenders)
{
    Camera& camera = MakePathCamera(kRenderPathPrePass, ColorRGBAf(0, 0, 0, 1));
    AddQuad(MakeQuad(-1, -1, 1, 1), m_PrePassObject, ColorRGBAf(1, 1, 1, 1));
    RenderTexture* copy = MakeClearedTexture(16, ColorRGBAf(1, 0, 0, 1));
    RenderingCommandBuffer& buffer = AddBuffer(camera, kCameraEventBeforeFinalPass, "Built-in");
    buffer.Blit(RenderTargetRef::Builtin(8), RenderTargetRef::Texture(copy->GetInstanceID()), 0, -1);
    buffer.Blit(RenderTargetRef::Builtin(3), RenderTargetRef::Texture(copy->GetInstanceID()), 0, -1);

    LogCapture log;
    Render();
    const std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "built-in render texture type 8 not found"), 0) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "built-in render texture type 3 not found"), 1) << text;
    RenderTexture::SetActive(copy);
    ExpectPixel(ReadPixel(8, 8), Pixel{255, 255, 255, 255}, 0);
    RenderTexture::SetActive(nullptr);
    // Outside the camera's render there is nothing to reach.
    EXPECT_EQ(GetRenderingBuiltinTexture(camera, 8), nullptr);
}

// A lighting shader of one pass is refused with the minimum it needs; the pre-pass then lights nothing and has
// no light buffer, and its objects still draw over the built-in white.
TEST_F(DeferredPathsGLESTest, AOnePassLightingShaderIsRefusedAndNoLightBufferExists)
{
    m_Settings->m_LegacyDeferred.shader = MaterialTest::MakeShader(LightingShader(m_API, "Test/OnePass", 1));
    PathRun run;
    ConsoleCapture console;
    InspectPrePassOfOneObject(run);
    EXPECT_EQ(console.Count("This custom render path shader needs to have at least 2 passes."), 1) << console.Text();
    EXPECT_TRUE(run.lightBufferName.empty());
}

// The engine's own lighting shaders, as the built-in data holds them, draw both paths without lights as the
// forward path draws the same scene: the path's object at its colour (its emission; no light adds to it), a
// forward leftover, the camera's clear where nothing is, and a transparent band over all of them. A grid of
// pixels is compared with the forward frame's; the light encodings round within 2.
TEST_F(DeferredPathsGLESTest, TheBuiltinLightingShadersDrawThePathsLikeTheForwardPathWithoutLights)
{
    m_Settings->m_LegacyDeferred.shader =
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-PrePassLighting.shader"));
    m_Settings->m_Deferred.shader =
        MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-DeferredShading.shader"));
    for (Shader* shader : {static_cast<Shader*>(m_Settings->m_LegacyDeferred.shader),
                           static_cast<Shader*>(m_Settings->m_Deferred.shader)}) {
        ASSERT_NE(shader, nullptr);
        EXPECT_TRUE(shader->IsSupported()) << shader->GetDeclaredName();
    }
    ExpectPathsMatchForward({kRenderPathPrePass, kRenderPathDeferred});
}

// The combine shader of the built-in data makes the paths' depth-normals texture from the pre-pass's normals
// and depth: a surface facing the camera has the view normal (0, 0) at 0.5 in red and green, and its linear
// depth over the far plane in blue (high byte) and alpha (low byte).
TEST_F(DeferredPathsGLESTest, TheBuiltinCombineShaderMakesTheDepthNormalsTexture)
{
    MakeMappedShader(MaterialTest::BuiltinShaderSource("Internal-CombineDepthNormals.shader"));
    SetCameraRenderLoopForTests(&RunPathAndInspect);
    Camera& camera = MakePathCamera(kRenderPathPrePass, ColorRGBAf(0, 0, 0, 1));
    camera.SetDepthTextureMode(2);
    AddQuad(MakeQuad(-1, -1, 1, 1), MaterialTest::MakeShader(EncodedPathObjectShader(m_API, kRenderPathPrePass)),
            ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    PathRun run;
    s_Inspect = &run;
    ConsoleCapture console;
    Render();
    EXPECT_EQ(console.Size(), 0u) << console.Text();
    ASSERT_TRUE(run.run);
    ASSERT_NE(run.outputs.depthNormals, nullptr);
    EXPECT_EQ(run.slotNames[kSlotDepthNormals], "Camera DepthNormals");
    // Window depth 0.5 (clip depth 0) as linear depth over the far plane.
    const float n = camera.GetNear(), f = camera.GetFar();
    const float linear = 1.0f / ((1.0f - f / n) * 0.5f + f / n);
    const float high = linear - std::fmod(255.0f * linear, 1.0f) / 255.0f;
    ExpectPixel(run.depthNormalsPixel,
                Pixel{128, 128, uint8_t(std::lround(high * 255.0f)),
                      uint8_t(std::lround(std::fmod(255.0f * linear, 1.0f) * 255.0f))},
                1);
    EXPECT_NEAR(run.depthNormalsPixel[3], std::lround(std::fmod(255.0f * linear, 1.0f) * 255.0f), 1);
}

// ---- OpenGL ES 2 ----

class DeferredPathsGLES2Test : public DeferredPathsGLESTest {
protected:
    DeferredPathsGLES2Test() : DeferredPathsGLESTest(2) {}
};

// OpenGL ES 2 has the light pre-pass but not deferred shading: the pre-pass draws the golden flat scene, and a
// deferred camera draws forward, its deferred object through the forward pass at half its colour.
TEST_F(DeferredPathsGLES2Test, ThePrePassDrawsTheFlatSceneAndDeferredShadingFallsBackToForward)
{
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES20);
    ASSERT_TRUE(GetGraphicsCaps().renderPath2Usable);
    EXPECT_FALSE(GetGraphicsCaps().renderPath3Usable);
    {
        SCOPED_TRACE("light pre-pass");
        ExpectFlatScene(kRenderPathPrePass, kRenderPathPrePass, {0.8f, 0.0f, 0.4f});
    }
    {
        SCOPED_TRACE("deferred shading");
        ExpectFlatScene(kRenderPathDeferred, kRenderPathForward, {0.4f, 0.0f, 0.2f});
    }
}

// The pre-pass's depth texture on OpenGL ES 2 is the second geometry pass's "Deferred BasePassDepth" (slot 6),
// a separate depth texture with a 24-bit depth buffer, made without complaint; nothing is copied into "Deferred
// Depth".
TEST_F(DeferredPathsGLES2Test, ThePrePassDepthTextureIsTheBasePassDepth)
{
    PathRun run;
    ConsoleCapture console;
    InspectPrePassOfOneObject(run);
    EXPECT_EQ(console.Size(), 0u) << console.Text();
    ASSERT_TRUE(run.run);
    EXPECT_EQ(run.depthName, "Deferred BasePassDepth");
    EXPECT_TRUE(run.outputs.separateDepth);
    EXPECT_EQ(run.slotNames[kSlotBasePassDepth], "Deferred BasePassDepth");
    EXPECT_EQ(run.slotNames[kSlotDeferredDepth], "");
    EXPECT_EQ(run.lightBufferName, "Fake Light Buffer");
}

// On OpenGL ES 2 the leftovers' depth goes into the separate base-pass depth texture.
TEST_F(DeferredPathsGLES2Test, ThePrePassDepthTextureHoldsTheLeftoversWhenTheCameraOrTheMainLightsShadowsNeedThem)
{
    for (const DepthCase& c : kDepthCases)
        ExpectPathDepthTexture(kRenderPathPrePass, c);
}

TEST_F(DeferredPathsGLES2Test, TheCameraCanHaveThePrePassStencilMarksClearedAfterLighting)
{
    ExpectStencilMarks(kRenderPathPrePass);
}

}  // namespace

namespace {
// The scene's fog as the stand-in lighting library keeps it, and what each forward list found at its start.
bool s_DeferredTestFog = true;
std::vector<bool> s_FogAtForwardLists;
}  // namespace

// Deferred shading draws its forward leftovers without fog and puts it back for the transparent list; the light
// pre-pass path leaves fog alone.
TEST_F(DeferredPathsGLESTest, OnlyDeferredShadingsLeftoversDrawWithoutFog)
{
    SetForwardLightingHooks({.setupAmbient = [](GfxDevice&) { s_FogAtForwardLists.push_back(s_DeferredTestFog); },
                             .setUseFog =
                                 [](bool fog) {
                                     const bool was = s_DeferredTestFog;
                                     s_DeferredTestFog = fog;
                                     return was;
                                 }});
    struct Case {
        SInt32 path;
        std::vector<bool> fog;  // at the leftovers' list, then at the transparent list
    };
    const Case cases[] = {{kRenderPathDeferred, {false, true}}, {kRenderPathPrePass, {true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        s_DeferredTestFog = true;
        s_FogAtForwardLists.clear();
        Camera& camera = MakePathCamera(c.path, ColorRGBAf(0, 0, 0, 1));
        AddQuad(MakeQuad(-1, -1, 0, 1), PathObject(c.path), ColorRGBAf(0.8f, 0.0f, 0.4f, 1));
        AddQuad(MakeQuad(0, -1, 1, 1), m_Flat, ColorRGBAf(0.0f, 0.6f, 0.2f, 1));
        Render();
        EXPECT_EQ(s_FogAtForwardLists, c.fog);
        EXPECT_TRUE(s_DeferredTestFog);
        ExpectPixel(ReadPixel(192, 128), ToPixel(0.0f, 0.6f, 0.2f), 0);  // the leftover drew
        m_Quads.clear();
        camera.SetEnabled(false);
    }
    ResetSeamTable<ForwardLightingHooks>();
}
