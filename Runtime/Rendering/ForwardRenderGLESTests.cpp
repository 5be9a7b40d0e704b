// The forward path on the OpenGL ES 3 device over llvmpipe: a solid clear, then an orthographic depth-only
// overlay of one opaque quad and alpha-blended quads on three sorting layers; the camera events at which the
// command buffers draw; image filters between the scene and the screen; the camera depth texture. Flat colours
// are exact, blends and filters within 1 of the expected result.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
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
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/ForwardRenderLoop.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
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
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <gtest/gtest.h>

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

// Clip-space positions straight through; the colour from _Color.
std::string ColourShader(const char* name, bool blended)
{
    const std::string programs =
        "SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 "
        "_glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 "
        "_Color; out lowp vec4 fragColor;\nvoid main() { fragColor = _Color; }\n#endif\n\" }\n";
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { " +
           "Tags { \"Queue\"=\"" + (blended ? "Transparent" : "Geometry") + "\" } Pass { ZTest Always ZWrite Off " +
           "Cull Off " + (blended ? "Blend SrcAlpha OneMinusSrcAlpha " : "") + "Program \"vp\" { " + programs +
           " } } } }";
}

// A full-target blit pass over the unit quad reading _MainTex; `body` turns `texel` into `color`.
std::string BlitShader(const char* name, const std::string& properties, const std::string& body)
{
    const std::string programs =
        "SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0 \"!!GLES3#version 300 es\n"
        "#ifdef VERTEX\nin highp vec4 _glesVertex; in highp vec4 _glesMultiTexCoord0; out highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); uv = _glesMultiTexCoord0.xy; }\n"
        "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex; uniform lowp vec4 _Color; in highp vec2 uv; out "
        "lowp vec4 fragColor;\nvoid main() { lowp vec4 texel = texture(_MainTex, uv); lowp vec4 color; " +
        body + " fragColor = color; }\n#endif\n\" }\n";
    return std::string("Shader \"") + name + "\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} " + properties +
           " } SubShader { Pass { ZTest Always ZWrite Off Cull Off Program \"vp\" { " + programs + " } } } }";
}

// An opaque flat colour whose shadow-caster pass writes the quad's own depth.
std::string DepthWritingShader()
{
    const std::string vertex = "in highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); }";
    const std::string programs =
        "SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex +
        "\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color; out lowp vec4 fragColor;\nvoid "
        "main() { fragColor = _Color; }\n#endif\n\" }\n";
    return "Shader \"Test/DepthWriting\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { "
           "Tags { \"Queue\"=\"Geometry\" } Pass { ZTest Always ZWrite Off Cull Off Program \"vp\" { " +
           programs +
           " } } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } ZTest LEqual ZWrite On Cull Off Program \"vp\" { " +
           programs + " } } } }";
}

// Transparent: the camera depth texture under the fragment as grey.
std::string DepthShowingShader()
{
    return "Shader \"Test/DepthShowing\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite "
           "Off Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 "
           "es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xy, 0.0, 1.0); "
           "}\n#endif\n#ifdef FRAGMENT\nuniform highp sampler2D _CameraDepthTexture; out lowp vec4 fragColor;\nvoid "
           "main() { highp float d = texture(_CameraDepthTexture, gl_FragCoord.xy / 256.0).r; fragColor = vec4(d, "
           "d, d, 1.0); }\n#endif\n\" } } } } }";
}

// A flat colour drawn through the matrices, with the render type given (none for an empty one).
std::string ModelShader(const char* name, const char* renderType, bool transparent)
{
    const std::string tags = std::string("\"Queue\"=\"") + (transparent ? "Transparent" : "Geometry") + "\" " +
                             (renderType[0] != '\0' ? std::string("\"RenderType\"=\"") + renderType + "\"" : "");
    return std::string("Shader \"") + name + "\" { SubShader { Tags { " + tags +
           " } Pass { ZTest LEqual ZWrite On Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" "
           "Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex; uniform highp mat4 "
           "glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef "
           "FRAGMENT\nout lowp vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n\" } "
           "} } } }";
}

// Transparent over the whole target: the depth-normals texel under the fragment, its red, green and blue in
// the lower half, its alpha as grey in the upper half.
std::string DepthNormalsShowingShader()
{
    return "Shader \"Test/DepthNormalsShowing\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { ZTest "
           "Always ZWrite Off Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex "
           "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = "
           "vec4(_glesVertex.xy, 0.0, 1.0); }\n#endif\n#ifdef FRAGMENT\nuniform highp sampler2D "
           "_CameraDepthNormalsTexture; out lowp vec4 fragColor;\nvoid main() { highp vec4 t = "
           "texture(_CameraDepthNormalsTexture, gl_FragCoord.xy / 256.0); fragColor = gl_FragCoord.y < 128.0 ? "
           "vec4(t.rgb, 1.0) : vec4(t.aaa, 1.0); }\n#endif\n\" } } } } }";
}

// A quad in clip space (the shader ignores the matrices) whose bounds say where it sorts: `depth` in front of
// the camera at the origin, which looks along +z.
using CameraSceneTest::QuadRenderer;
using CameraSceneTest::s_OverlayCamera;

class ForwardRenderGLESTest : public CameraSceneTest::GLESTest {
protected:
    // A camera clearing to the colour, under an orthographic depth-only overlay that draws the fixture's quads.
    Camera& MakeOverlayOverClear(const ColorRGBAf& clear)
    {
        MakeCamera(0, kClearSolidColor, clear);
        Camera& overlay = MakeCamera(1, kClearDepthOnly, ColorRGBAf(1, 0, 1, 1));
        overlay.SetOrthographic(true);
        s_OverlayCamera = &overlay;
        return overlay;
    }
};

TEST_F(ForwardRenderGLESTest, OverlayDrawsOpaqueThenTransparentBySortingLayerAndDepth)
{
    MakeOverlayOverClear(ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    Shader* flat = MaterialTest::MakeShader(ColourShader("Test/Flat", false));
    Shader* blended = MaterialTest::MakeShader(ColourShader("Test/Blended", true));

    // Left half: a flat yellow quad under everything transparent. The transparent quads cover the middle band.
    Mesh* left = MakeQuad(-1, -1, 0, 1);
    Mesh* band = MakeQuad(-1, -0.5f, 1, 0.5f);
    const std::array<float, 4> red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f}, blue{0, 0, 1, 0.5f}, white{1, 1, 1, 0.25f};
    auto colour = [&](const std::array<float, 4>& c) {
        return MakeColour(blended, ColorRGBAf(c[0], c[1], c[2], c[3]));
    };
    // Added in an order the sort must undo: layer 1 green; layer 0 white (near) and red (far); layer -1 blue.
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(green), MakeRendererSortKey(1, 0), 5.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(white), MakeRendererSortKey(0, 0), 2.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(red), MakeRendererSortKey(0, 0), 8.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, colour(blue), MakeRendererSortKey(-1, 0), 1.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(left, MakeColour(flat, ColorRGBAf(1, 1, 0, 1)),
                                                     MakeRendererSortKey(5, 0), 3.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    const std::array<float, 3> clear{0.2f, 0.4f, 0.6f}, yellow{1, 1, 0};
    const std::vector<std::array<float, 4>> order{blue, red, white, green};
    ExpectPixel(ReadPixel(200, 230), Pixel{51, 102, 153, 255}, 0);  // the clear, outside every quad
    ExpectPixel(ReadPixel(50, 230), Pixel{255, 255, 0, 255}, 0);    // the flat quad alone
    ExpectPixel(ReadPixel(200, 128), Blend(clear, order), 1);
    ExpectPixel(ReadPixel(50, 128), Blend(yellow, order), 1);
}

// A shader whose programs failed during a camera's render is settled when that camera is done, so the next
// camera of the frame already draws its fallback.
TEST_F(ForwardRenderGLESTest, ShadersThatFailedDuringACameraAreSettledWhenItEnds)
{
    MakeOverlayOverClear(ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    Shader* flat = MaterialTest::MakeShader(ColourShader("Test/Flat", false));
    Shader* failed = MaterialTest::MakeShader(ColourShader("Test/Failed", false));
    ASSERT_TRUE(failed->IsSupported());
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, 1, 1), MakeColour(flat, ColorRGBAf(1, 1, 0, 1)),
                                                     MakeRendererSortKey(0, 0), 3.0f));
    QueueShaderForErrorFallback(failed);
    GetCameraManager().RenderCameras();
    EXPECT_FALSE(failed->IsSupported());
    EXPECT_TRUE(flat->IsSupported());
    ExpectPixel(ReadPixel(128, 128), Pixel{255, 255, 0, 255}, 0);
}

// The camera's points in the order they must come, each drawing one flat colour over the band from its own column
// to the right edge: a column shows its own colour only when its point ran, and after every point left of it.
TEST_F(ForwardRenderGLESTest, CommandBuffersRunAtTheirCameraEventsInRenderOrderAndRestoreTheTarget)
{
    Camera& overlay = MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    overlay.SetDepthTextureMode(3);
    MakeMappedShader(MaterialTest::BuiltinShaderSource("Camera-DepthNormalTexture.shader"));
    Shader* flat = MaterialTest::MakeShader(ColourShader("Test/Flat", false));
    Shader* late = MaterialTest::MakeShader(ColourShader("Test/Late", true));

    // Events, with the opaque (-1) and transparent (-2) geometry at their places.
    const std::vector<int> points{kCameraEventBeforeDepthTexture,
                                  kCameraEventAfterDepthTexture,
                                  kCameraEventBeforeDepthNormalsTexture,
                                  kCameraEventAfterDepthNormalsTexture,
                                  kCameraEventBeforeForwardOpaque,
                                  -1,
                                  kCameraEventAfterForwardOpaque,
                                  kCameraEventBeforeImageEffectsOpaque,
                                  kCameraEventAfterImageEffectsOpaque,
                                  kCameraEventBeforeForwardAlpha,
                                  -2,
                                  kCameraEventAfterForwardAlpha,
                                  kCameraEventBeforeImageEffects,
                                  kCameraEventAfterImageEffects,
                                  kCameraEventAfterEverything};
    const int n = int(points.size());
    std::vector<Pixel> colours;
    RenderTexture* scratch = Make<RenderTexture>(RenderTexture::GetClassIDStatic());
    scratch->SetWidth(16);
    scratch->SetHeight(16);
    for (int i = 0; i < n; ++i) {
        const ColorRGBAf colour(float(17 * i) / 255.0f, float(255 - 17 * i) / 255.0f, float((i % 2) * 255) / 255.0f, 1);
        colours.push_back(ToPixel(colour.r, colour.g, colour.b));
        Mesh* band = MakeQuad(-1.0f + 2.0f * float(i) / float(n), -0.5f, 1, 0.5f);
        if (points[size_t(i)] < 0) {
            Vexil::Material* material = MakeColour(points[size_t(i)] == -1 ? flat : late, colour);
            m_Quads.push_back(std::make_unique<QuadRenderer>(band, material, MakeRendererSortKey(0, 0), 1.0f));
            continue;
        }
        const int event = points[size_t(i)];
        if (event == kCameraEventBeforeDepthTexture || event == kCameraEventBeforeForwardOpaque) {
            // Away from the camera's target and not back: the next buffer and the geometry still land on it.
            RenderingCommandBuffer& away = AddBuffer(overlay, event, "Away");
            away.SetRenderTarget(RenderTargetRef::Texture(scratch->GetInstanceID()));
            const float red[4] = {1, 0, 0, 1};
            away.ClearTargets(red, 1, 1.0f, 0);
        }
        RenderingCommandBuffer& buffer = AddBuffer(overlay, event, "Column");
        // The depth textures' events draw while those are bound: they aim at the camera's target themselves.
        if (event <= kCameraEventAfterDepthNormalsTexture)
            buffer.SetRenderTarget(RenderTargetRef::Builtin(kBuiltinTargetCameraTarget));
        Matrix4x4f identity;
        identity.SetIdentity();
        buffer.DrawMesh(identity, band->GetInstanceID(), MakeColour(flat, colour)->GetInstanceID(), 0, -1, nullptr);
    }

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(points[size_t(i)]);
        ExpectPixel(ReadPixel(int((float(i) + 0.5f) * float(kSize) / float(n)), 128), colours[size_t(i)], 0);
    }
    ExpectPixel(ReadPixel(128, 230), Pixel{0, 0, 0, 255}, 0);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

namespace {
Vexil::Material* s_Invert = nullptr;
Vexil::Material* s_Tint = nullptr;
void InvertFilter(TransilBehaviour&, RenderTexture* source, RenderTexture* destination)
{
    BlitWithMaterial(source, destination, *s_Invert, -1, true, -1);
}
void TintFilter(TransilBehaviour&, RenderTexture* source, RenderTexture* destination)
{
    BlitWithMaterial(source, destination, *s_Tint, -1, true, -1);
}
}  // namespace

// One camera: a solid clear, an opaque quad over the left half and a transparent quad over the top band, then
// its filters between the scene and the screen.
TEST_F(ForwardRenderGLESTest, ImageFiltersRunInComponentOrderAndTheLastLandsOnTheScreen)
{
    MakeMappedShader(BlitShader("Hidden/BlitCopy", "", "color = texel;"));
    s_Invert = Vexil::Material::CreateWithShader(
        MakeMappedShader(BlitShader("Test/Invert", "", "color = vec4(1.0 - texel.rgb, 1.0);")), 0);
    s_Tint = MakeColour(
        MakeMappedShader(BlitShader("Test/Tint", "_Color (\"Colour\", Color) = (1,1,1,1)", "color = texel * _Color;")),
        ColorRGBAf(1, 0.6f, 0.2f, 1));
    Shader* flat = MaterialTest::MakeShader(ColourShader("Test/Flat", false));
    Shader* blended = MaterialTest::MakeShader(ColourShader("Test/Blended", true));
    const std::array<float, 3> clear{0.2f, 0.4f, 0.8f}, quad{1.0f, 0.8f, 0.4f}, top{0.0f, 0.2f, 0.6f};
    auto invert = [](std::array<float, 3> c) { return std::array<float, 3>{1 - c[0], 1 - c[1], 1 - c[2]}; };
    auto tint = [](std::array<float, 3> c) { return std::array<float, 3>{c[0], c[1] * 0.6f, c[2] * 0.2f}; };
    auto pixel = [&](std::array<float, 3> c) { return ToPixel(c[0], c[1], c[2]); };

    struct Case {
        const char* what;
        std::vector<std::pair<RenderImageFilterCallback, bool>> filters;  // callback, after opaque geometry
        // What the clear, the quad and the transparent quad over the clear come out as.
        std::function<std::array<float, 3>(std::array<float, 3>)> final;
        bool topFiltered;
        bool addedInReverse = false;  // the behaviours in that order, the filters added the other way round
    };
    const std::vector<Case> cases{
        {"none", {}, [](std::array<float, 3> c) { return c; }, true},
        {"invert then tint",
         {{&InvertFilter, false}, {&TintFilter, false}},
         [&](auto c) { return tint(invert(c)); },
         true},
        // Added in the other order: the tint's component comes second, so it still runs second.
        {"tint added first",
         {{&InvertFilter, false}, {&TintFilter, false}},
         [&](auto c) { return tint(invert(c)); },
         true,
         true},
        // After opaque geometry only: the transparent quad is drawn over the inverted image.
        {"invert after opaque", {{&InvertFilter, true}}, [&](auto c) { return invert(c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(clear[0], clear[1], clear[2], 1));
        camera.SetOrthographic(true);
        s_OverlayCamera = &camera;
        m_Quads.clear();
        m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, 0, 1),
                                                         MakeColour(flat, ColorRGBAf(quad[0], quad[1], quad[2], 1)),
                                                         MakeRendererSortKey(0, 0), 1.0f));
        m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, 0.5f, 1, 1),
                                                         MakeColour(blended, ColorRGBAf(top[0], top[1], top[2], 1)),
                                                         MakeRendererSortKey(0, 0), 1.0f));
        if (c.addedInReverse) {
            std::vector<TransilBehaviour*> behaviours;
            for (size_t i = 0; i < c.filters.size(); ++i) {
                behaviours.push_back(Make<TransilBehaviour>(TransilBehaviour::GetClassIDStatic()));
                camera.GetGameObject().AddComponentInternal(behaviours.back());
            }
            for (size_t i = c.filters.size(); i-- > 0;)
                camera.AddImageFilter(ImageFilter{behaviours[i], c.filters[i].first, false, c.filters[i].second});
        } else {
            for (const auto& [callback, opaque] : c.filters)
                AddFilter(camera, callback, opaque);
        }

        GetCameraManager().RenderOffscreenCameras();
        GetCameraManager().RenderCameras();

        ExpectPixel(ReadPixel(200, 64), pixel(c.final(clear)), 1);
        ExpectPixel(ReadPixel(50, 64), pixel(c.final(quad)), 1);
        ExpectPixel(ReadPixel(200, 230), pixel(c.topFiltered ? c.final(top) : top), 1);
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);
        EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
        camera.SetEnabled(false);
    }
}

// Depth texture mode Depth: the opaque quad's shadow-caster pass fills the camera's depth texture before the
// scene is drawn, and the transparent quad reads it back as grey. Both are the camera's own one-frame renderers,
// culled with it, five units in front of it.
TEST_F(ForwardRenderGLESTest, TheDepthTextureHoldsTheOpaqueDepthsAndIsBoundForTheScene)
{
    CreateIntermediateRendererPools();
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 1, 1));
    camera.SetOrthographic(true);
    camera.SetDepthTextureMode(1);
    Shader* writing = MaterialTest::MakeShader(DepthWritingShader());
    Shader* showing = MaterialTest::MakeShader(DepthShowingShader());
    Matrix4x4f inFront;
    inFront.SetTranslate(Vector3f(0, 0, 5));
    // Left half at clip depth -0.2 (window depth 0.4), right half untouched (cleared to 1).
    auto draw = [&](Mesh* mesh, Vexil::Material* material) {
        CreateMeshIntermediateRenderer(inFront, mesh, PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0, 1,
                                       false, 0, &camera.GetIntermediateRenderers());
    };
    draw(MakeQuad(-1, -1, 0, 1, -0.2f), MakeColour(writing, ColorRGBAf(1, 0, 0, 1)));
    draw(MakeQuad(-1, -0.5f, 1, 0.5f), Vexil::Material::CreateWithShader(showing, 0));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    ExpectPixel(ReadPixel(50, 128), Pixel{102, 102, 102, 255}, 1);
    ExpectPixel(ReadPixel(200, 128), Pixel{255, 255, 255, 255}, 0);
    ExpectPixel(ReadPixel(50, 230), Pixel{255, 0, 0, 255}, 0);  // the quad's own colour above the band
    ExpectPixel(ReadPixel(200, 230), Pixel{0, 0, 255, 255}, 0);
    EXPECT_EQ(camera.GetDepthTexture(), nullptr);  // given back after the render
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
    DestroyIntermediateRendererPools();
}

// Depth texture mode DepthNormals, a perspective camera at the origin with its far plane at 100: four quads 25
// units in front of it along the middle row, each read back through the texture in the scene's transparent pass.
// Only the opaque render type is drawn into it; elsewhere it keeps its clear, a facing normal at the far plane.
TEST_F(ForwardRenderGLESTest, TheDepthNormalsTextureHoldsTheViewNormalsAndDepthsOfOpaqueGeometry)
{
    CreateIntermediateRendererPools();
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.SetFar(100);
    camera.SetFieldOfView(90);
    camera.SetDepthTextureMode(2);
    Shader* depthNormals = MakeMappedShader(MaterialTest::BuiltinShaderSource("Camera-DepthNormalTexture.shader"));
    ASSERT_TRUE(depthNormals->IsSupported());
    Shader* showing = MaterialTest::MakeShader(DepthNormalsShowingShader());

    // A 4 x 4 quad facing -z, turned about y by `degrees`, centred at x on the row.
    Mesh* quad = Make<Mesh>(Mesh::GetClassIDStatic());
    const Vector3f positions[4] = {{-2, -2, 0}, {2, -2, 0}, {-2, 2, 0}, {2, 2, 0}};
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const SInt32 indices[6] = {0, 2, 3, 0, 3, 1};
    quad->SetVertices(positions, 4);
    quad->SetNormals(normals, 4);
    quad->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);
    auto place = [&](float x, float degrees, Shader* shader) {
        const float radians = degrees * 3.14159265f / 180.0f;
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = std::cos(radians);
        matrix.Get(0, 2) = std::sin(radians);
        matrix.Get(2, 0) = -std::sin(radians);
        matrix.Get(2, 2) = std::cos(radians);
        matrix.Get(0, 3) = x;
        matrix.Get(2, 3) = 25;
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        CreateMeshIntermediateRenderer(matrix, quad, PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0, 1,
                                       false, 0, &camera.GetIntermediateRenderers());
    };
    // At 90 degrees of view a unit at depth 25 is 128 / 25 pixels: x = -15 is column 51, -5 column 102, 5 column
    // 153, 15 column 205.
    place(-15, 0, MaterialTest::MakeShader(ModelShader("Test/Opaque", "Opaque", false)));
    place(-5, 60, MaterialTest::MakeShader(ModelShader("Test/TurnedOpaque", "Opaque", false)));
    place(5, 0, MaterialTest::MakeShader(ModelShader("Test/Glass", "Transparent", true)));
    place(15, 0, MaterialTest::MakeShader(ModelShader("Test/Untyped", "", false)));
    Matrix4x4f inFront;
    inFront.SetTranslate(Vector3f(0, 0, 1));
    CreateMeshIntermediateRenderer(
        inFront, MakeQuad(-1, -1, 1, 1),
        PPtr<::Material>::FromInstanceID(Vexil::Material::CreateWithShader(showing, 0)->GetInstanceID()), 0, 1, false,
        0, &camera.GetIntermediateRenderers());

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    // Normals: the stereographic projection of the view-space normal over 1.7777, about 0.5; depths: 25 / 100
    // is 63 / 255 in blue with 0.75 (191) of a step in alpha.
    const float s = std::sin(3.14159265f / 3.0f), c = std::cos(3.14159265f / 3.0f);
    const int turnedX = int(std::lround((-s / (1.0f + c) / 1.7777f * 0.5f + 0.5f) * 255.0f));
    struct Case {
        const char* what;
        int column;
        Pixel normalAndDepth;  // red, green, blue (the depth's high byte)
        int depthLow;          // alpha, or -1 where the depth varies across the quad
        int tolerance;
    };
    const Case cases[] = {
        {"facing", 51, Pixel{128, 128, 63, 255}, 191, 1},
        {"turned", 102, Pixel{uint8_t(turnedX), 128, 63, 255}, -1, 1},
        {"transparent type", 153, Pixel{128, 128, 255, 255}, 255, 1},
        {"no type", 205, Pixel{128, 128, 255, 255}, 255, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Pixel low = ReadPixel(each.column, 120);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LE(std::abs(int(low[size_t(channel)]) - int(each.normalAndDepth[size_t(channel)])), each.tolerance)
                << "channel " << channel << " got " << int(low[size_t(channel)]);
        if (each.depthLow >= 0) {
            EXPECT_EQ(int(low[2]), int(each.normalAndDepth[2]));
            EXPECT_LE(std::abs(int(ReadPixel(each.column, 136)[0]) - each.depthLow), 1);
        } else {
            // The two bytes still make a depth near 0.25 at the quad's centre.
            const float depth = float(low[2]) / 255.0f + float(ReadPixel(each.column, 136)[0]) / (255.0f * 255.0f);
            EXPECT_NEAR(depth, 0.25f, 0.01f);
        }
    }
    // The clear: facing the camera at the far plane.
    ExpectPixel(ReadPixel(128, 20), Pixel{128, 128, 255, 255}, 1);
    ExpectPixel(ReadPixel(128, 236), Pixel{255, 255, 255, 255}, 0);
    EXPECT_EQ(camera.GetDepthNormalsTexture(), nullptr);  // given back after the render
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
    DestroyIntermediateRendererPools();
}

namespace {
ShaderKeywordSet s_KeywordsWhileDrawing;
void CaptureKeywords(Camera&, CameraCullResults&)
{
    const Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    s_KeywordsWhileDrawing.words[0] = globals.globalKeywords[0];
    s_KeywordsWhileDrawing.words[1] = globals.globalKeywords[1];
}
}  // namespace

// What the camera's render loop sees: HDR by the camera's switch (the device takes HDR render textures), gamma
// by the player's colour space, soft particles only for a perspective camera drawing a depth texture with the
// quality level's soft particles on.
TEST_F(ForwardRenderGLESTest, TheHDRColourSpaceAndSoftParticleKeywordsFollowTheCameraAndSettings)
{
    auto* quality = Make<QualitySettings>(QualitySettings::GetClassIDStatic());
    quality->GetQualitySettings().resize(1);
    quality->GetQualitySettings()[0].softParticles = 1;
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, quality);
    auto* player = Make<PlayerSettings>(PlayerSettings::GetClassIDStatic());
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, player);
    SetGraphicsSupportsLinearColorSpace(true);
    ASSERT_TRUE(GetGraphicsCaps().renderTextureFormatSupport[kRTFormatDefaultHDR]);
    SetCameraRenderLoopForTests(&CaptureKeywords);

    struct Case {
        const char* what;
        bool hdr, linear, orthographic;
        SInt32 depthTextureMode;
        bool hdrOn, gammaOn, softOn;
    };
    const Case kCases[] = {
        {"plain", false, false, false, 0, false, true, false},
        {"hdr linear depth", true, true, false, 1, true, false, true},
        {"orthographic depth", false, true, true, 1, false, false, false},
        {"soft particles off", false, false, false, 1, false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        quality->GetQualitySettings()[0].softParticles = std::string(c.what) == "soft particles off" ? 0 : 1;
        player->m_ActiveColorSpace = c.linear ? 1 : 0;
        Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
        camera.SetHDR(c.hdr);
        camera.SetOrthographic(c.orthographic);
        camera.SetDepthTextureMode(c.depthTextureMode);
        s_KeywordsWhileDrawing = ShaderKeywordSet();
        GetCameraManager().RenderCameras();
        EXPECT_EQ(s_KeywordsWhileDrawing.IsEnabled(GetOrCreateShaderKeyword("VEXIL_HDR_ON")), c.hdrOn);
        EXPECT_EQ(s_KeywordsWhileDrawing.IsEnabled(GetOrCreateShaderKeyword("VEXIL_COLORSPACE_GAMMA")), c.gammaOn);
        EXPECT_EQ(s_KeywordsWhileDrawing.IsEnabled(GetOrCreateShaderKeyword("SOFTPARTICLES_ON")), c.softOn);
        camera.SetEnabled(false);
    }
    SetGraphicsSupportsLinearColorSpace(false);
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, nullptr);
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
}

// Mesh renderers left statically batched (one combined mesh in world space, a sub-mesh each) sharing a material
// draw through the forward path as one draw of a range per renderer; a renderer of another material draws on
// its own.
TEST_F(ForwardRenderGLESTest, StaticallyBatchedRenderersDrawAsOneRunThroughTheForwardPath)
{
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.SetOrthographic(true);
    s_OverlayCamera = &camera;
    Shader* flat = MaterialTest::MakeShader(ColourShader("Test/Flat", false));
    Vexil::Material* shared = MakeColour(flat, ColorRGBAf(0, 1, 0, 1));
    // Four columns of the combined mesh; the other material's quad sits in a fifth.
    constexpr int kColumns = 5;
    Mesh* combined = Make<Mesh>(Mesh::GetClassIDStatic());
    std::vector<Vector3f> positions;
    for (int i = 0; i < 4; ++i) {
        const float x0 = -1.0f + 2.0f * float(i) / kColumns + 0.05f,
                    x1 = -1.0f + 2.0f * float(i + 1) / kColumns - 0.05f;
        for (const Vector3f& p :
             {Vector3f(x0, -0.5f, 0), Vector3f(x1, -0.5f, 0), Vector3f(x1, 0.5f, 0), Vector3f(x0, 0.5f, 0)})
            positions.push_back(p);
    }
    combined->SetVertices(positions.data(), UInt32(positions.size()));
    combined->SetSubMeshCount(4);
    for (int q = 0; q < 4; ++q) {
        const SInt32 indices[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3};
        combined->SetIndexData(indices, 6, UInt32(q), kPrimitiveTriangles, 0);
    }
    for (int q = 0; q < 4; ++q) {
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        auto* filter = Make<MeshFilter>(MeshFilter::GetClassIDStatic());
        gameObject.AddComponentInternal(filter);
        auto* renderer = Make<MeshRenderer>(MeshRenderer::GetClassIDStatic());
        gameObject.AddComponentInternal(renderer);
        gameObject.Activate();
        filter->SetSharedMesh(combined->GetInstanceID());
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<::Material>::FromInstanceID(shared->GetInstanceID()), 0);
        renderer->SetSubsetIndex(0, q);
        renderer->UpdateTransformInfo();
        m_Renderers.push_back(renderer);
    }
    Vexil::Material* other = MakeColour(flat, ColorRGBAf(1, 0, 0, 1));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1.0f + 8.0f / kColumns, -0.5f, 1, 0.5f), other,
                                                     MakeRendererSortKey(0, 0), 3.5f));

    const GfxDeviceStats before = GetGfxDevice().GetFrameStats();
    GetCameraManager().RenderCameras();
    const GfxDeviceStats& after = GetGfxDevice().GetFrameStats();

    EXPECT_EQ(after.drawObjects - before.drawObjects, 2);  // the run and the other quad
    EXPECT_EQ(after.drawCalls - before.drawCalls, 5);
    for (int i = 0; i < 4; ++i)
        ExpectPixel(ReadPixel(int((float(i) + 0.5f) * kSize / kColumns), 128), Pixel{0, 255, 0, 255}, 0);
    ExpectPixel(ReadPixel(int(4.5f * kSize / kColumns), 128), Pixel{255, 0, 0, 255}, 0);
    ExpectPixel(ReadPixel(128, 230), Pixel{0, 0, 0, 255}, 0);
}

// A flat colour drawn through the matrices (batched draws come pre-transformed, single ones through their
// world matrix), blended.
std::string SpriteColourShader()
{
    return "Shader \"Test/SpriteColour\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Tags { "
           "\"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite Off Cull Off Blend SrcAlpha OneMinusSrcAlpha "
           "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef "
           "VERTEX\nin highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = "
           "glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color; out lowp vec4 "
           "fragColor;\nvoid main() { fragColor = _Color; }\n#endif\n\" } } } } }";
}

// Eight sprite quads of one material in a row at one depth, the camera's own one-frame renderers: they draw as
// one batch. A sprite with properties of its own in the middle of the run draws alone, with its own colour,
// between a batch before it and one after it; a lightmapped one sorts ahead of the others at its depth and draws
// alone before them.
TEST_F(ForwardRenderGLESTest, SpritesOfOneMaterialBatchUntilOneDiffersInItsOwnProperties)
{
    struct Case {
        const char* name;
        int customAt;    // -1: none; this sprite's own _Color is red
        int lightmapAt;  // -1: none
        SInt32 draws;
    };
    const Case cases[] = {
        {"all alike", -1, -1, 1}, {"own properties in the middle", 3, -1, 3}, {"a lightmap in the middle", -1, 5, 2},
        {"both", 3, 5, 4},        {"own properties on the last", 7, -1, 2},
    };
    CreateIntermediateRendererPools();
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    Vexil::Material* green = MakeColour(MaterialTest::MakeShader(SpriteColourShader()), ColorRGBAf(0, 1, 0, 1));
    Mesh* quad = MakeQuad(-0.1f, -0.1f, 0.1f, 0.1f);
    auto column = [](int i) { return int((0.0625f + 0.125f * float(i)) * kSize); };  // a sprite's centre
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 8; ++i) {
            Matrix4x4f matrix;
            matrix.SetTranslate(Vector3f(-0.875f + 0.25f * float(i), 0, 5));
            MeshIntermediateRenderer* sprite =
                CreateMeshIntermediateRenderer(matrix, quad, PPtr<::Material>::FromInstanceID(green->GetInstanceID()),
                                               0, 0, false, 0, &camera.GetIntermediateRenderers());
            if (i == c.customAt) {
                MaterialPropertyBlock& own = sprite->GetOrCreatePropertyBlock();
                own.AddColor(FastPropertyName::FromString("_Color"), ColorRGBAf(1, 0, 0, 1));
                own.ComputeHash();
            }
            if (i == c.lightmapAt)
                sprite->SetLightmapIndexInt(0);
        }
        const GfxDeviceStats before = GetGfxDevice().GetFrameStats();
        GetCameraManager().RenderCameras();
        EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls - before.drawCalls, c.draws);
        for (int i = 0; i < 8; ++i)
            ExpectPixel(ReadPixel(column(i), 128), i == c.customAt ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255}, 0);
        ExpectPixel(ReadPixel(column(0) + kSize / 16, 128), Pixel{0, 0, 0, 255}, 0);  // between two sprites
        camera.GetIntermediateRenderers().Clear(0);
    }
    DestroyIntermediateRendererPools();
}

// A camera on the vertex-lit path draws the vertex-lit passes only: the flat quad exactly, the transparent band
// far to near, and nothing of a shader without a vertex-lit subshader.
TEST_F(ForwardRenderGLESTest, VertexLitPathDrawsTheVertexPassesOfAFlatScene)
{
    auto vertexLit = [](const char* name, bool blended) {
        std::string source = ColourShader(name, blended);
        source.replace(source.find("Pass { "), 7, "Pass { Tags { \"LightMode\"=\"Vertex\" } ");
        return source;
    };
    std::string forwardSource = ColourShader("Test/ForwardOnly", false);
    forwardSource.replace(forwardSource.find("Pass { "), 7, "Pass { Tags { \"LightMode\"=\"ForwardBase\" } ");
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    camera.SetRenderingPathSetting(kRenderPathVertexLit);
    s_OverlayCamera = &camera;
    Shader* flat = MaterialTest::MakeShader(vertexLit("Test/VertexFlat", false));
    Shader* blended = MaterialTest::MakeShader(vertexLit("Test/VertexBlended", true));
    Shader* forwardOnly = MaterialTest::MakeShader(forwardSource);

    const std::array<float, 4> red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f};
    Mesh* band = MakeQuad(-1, -0.5f, 1, 0.5f);
    const uint32_t key = MakeRendererSortKey(0, 0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, MakeColour(blended, ColorRGBAf(0, 1, 0, 0.5f)), key, 2.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(band, MakeColour(blended, ColorRGBAf(1, 0, 0, 0.5f)), key, 8.0f));
    m_Quads.push_back(
        std::make_unique<QuadRenderer>(MakeQuad(-1, -1, 0, 1), MakeColour(flat, ColorRGBAf(1, 1, 0, 1)), key, 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 1, 1),
                                                     MakeColour(forwardOnly, ColorRGBAf(1, 0, 0, 1)), key, 3.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    const std::array<float, 3> clear{0.2f, 0.4f, 0.6f}, yellow{1, 1, 0};
    ExpectPixel(ReadPixel(200, 230), Pixel{51, 102, 153, 255}, 0);  // the forward-only quad is not drawn
    ExpectPixel(ReadPixel(50, 230), Pixel{255, 255, 0, 255}, 0);
    ExpectPixel(ReadPixel(200, 128), Blend(clear, {red, green}), 1);
    ExpectPixel(ReadPixel(50, 128), Blend(yellow, {red, green}), 1);
}

// Reads the centre pixel when it is called: what the path drew before it.
class CentreProbe : public Renderable {
public:
    explicit CentreProbe(std::function<Pixel()> read) : m_Read(std::move(read)) {}
    void RenderRenderable(const CameraCullResults&) override
    {
        ++calls;
        seen = m_Read();
    }
    int calls = 0;
    Pixel seen{};

private:
    std::function<Pixel()> m_Read;
};

// An opaque red quad at queue 2000 and a flat green one at 3000: each renderable runs once, when the sorted queue
// passes its index (before the records of its own queue), or at the end of the call whose range holds it.
TEST_F(ForwardRenderGLESTest, RenderablesRunWhenTheSortedQueueReachesThemOnBothPaths)
{
    auto vertexLit = [](const char* name) {
        std::string source = ColourShader(name, false);
        source.replace(source.find("Pass { "), 7, "Pass { Tags { \"LightMode\"=\"Vertex\" } ");
        return source;
    };
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    s_OverlayCamera = &camera;
    Shader* flat = MaterialTest::MakeShader(vertexLit("Test/ProbedFlat"));
    Mesh* full = MakeQuad(-1, -1, 1, 1);
    const uint32_t key = MakeRendererSortKey(0, 0);
    Vexil::Material* green = MakeColour(flat, ColorRGBAf(0, 1, 0, 1));
    green->SetCustomRenderQueue(3000);
    m_Quads.push_back(std::make_unique<QuadRenderer>(full, MakeColour(flat, ColorRGBAf(1, 0, 0, 1)), key, 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(full, green, key, 2.0f));

    const Pixel clear{51, 102, 153, 255}, red{255, 0, 0, 255}, greenPixel{0, 255, 0, 255};
    struct Probe {
        int queue;
        int calls;  // per frame
        Pixel seen;
    };
    const Probe probes[] = {{1000, 1, clear}, {2500, 1, red},        {2800, 1, red},
                            {3000, 1, red},   {4000, 1, greenPixel}, {5000, 0, {}}};
    for (const int path : {int(kRenderPathForward), int(kRenderPathVertexLit)}) {
        SCOPED_TRACE(path);
        camera.SetRenderingPathSetting(path);
        std::vector<std::unique_ptr<CentreProbe>> registered;
        for (const Probe& probe : probes) {
            registered.push_back(std::make_unique<CentreProbe>([this] { return ReadPixel(kSize / 2, kSize / 2); }));
            GetCameraManager().AddRenderable(*registered.back(), probe.queue);
        }
        GetCameraManager().RenderOffscreenCameras();
        GetCameraManager().RenderCameras();
        for (size_t i = 0; i < registered.size(); ++i) {
            SCOPED_TRACE(probes[i].queue);
            EXPECT_EQ(registered[i]->calls, probes[i].calls);
            if (probes[i].calls > 0)
                ExpectPixel(registered[i]->seen, probes[i].seen, 0);
        }
        ExpectPixel(ReadPixel(kSize / 2, kSize / 2), greenPixel, 0);
        for (const std::unique_ptr<CentreProbe>& probe : registered)
            GetCameraManager().RemoveRenderable(*probe);
    }
}

// The lighting library's stand-in: every record gets two additional per-pixel lights (directional unless a test
// says otherwise), the second at half its strength as the last automatic one, and a red ambient constant; each
// "FORWARDADD" draw adds its light's colour. Each record has its own main light (the first light 0, the next
// none, and so on) unless the blocks are to light alike.
ActiveLight s_GLESTestLights[2];
int s_GLESBaseLightSetups = 0;
int s_GLESBlocksMade = 0;
bool s_GLESBlocksAlike = false;
bool s_GLESBlocksAlikeLitByMain = false;  // every block alike, with light 0 as its main light

void ResetGLESTestLights()
{
    for (ActiveLight& light : s_GLESTestLights) {
        light = ActiveLight();
        light.type = 1;
        light.screenRect = Rectf(0, 0, 1, 1);
    }
    s_GLESBlocksMade = 0;
    s_GLESBlocksAlike = false;
    s_GLESBlocksAlikeLitByMain = false;
}

void AppendGLESTestLightsBlock(const ForwardLightsParams&, const VisibleRendererEntry&, dynamic_array<uint8_t>& buffer)
{
    ForwardLightsBlock block{};
    block.mainLight = s_GLESBlocksAlikeLitByMain                          ? &s_GLESTestLights[0]
                      : !s_GLESBlocksAlike && s_GLESBlocksMade++ % 2 == 0 ? &s_GLESTestLights[0]
                                                                          : nullptr;
    block.sh[0] = 0.25f;  // the red constant: SHAr.w
    block.addLightCount = 2;
    block.lastPixelLightFade = 0.5f;
    block.lastVertexLightFade = 1.0f;
    const ActiveLight* lights[2] = {&s_GLESTestLights[0], &s_GLESTestLights[1]};
    const size_t at = buffer.size();
    buffer.resize_uninitialized(at + sizeof(block) + sizeof(lights));
    std::memcpy(buffer.data() + at, &block, sizeof(block));
    std::memcpy(buffer.data() + at + sizeof(block), lights, sizeof(lights));
}

int s_GLESAddLightSetups = 0;  // set up and not yet finished
int s_GLESAddLightDraws = 0;
// As a light's setup does: its colour into the device's built-in light colour.
void SetupGLESTestAddLight(GfxDevice& device, const ActiveLight& light, float fade)
{
    EXPECT_EQ(s_GLESAddLightSetups, 0) << "the light before was finished";
    ++s_GLESAddLightSetups;
    ++s_GLESAddLightDraws;
    const bool first = &light == &s_GLESTestLights[0];
    device.GetBuiltinParamValues().SetVectorParam(FastPropertyName::FromString("_LightColor0").BuiltinIndex(),
                                                  Vector4f(0, first ? 0.5f * fade : 0, first ? 0 : 0.5f * fade, 0));
}

std::string ForwardLitShader(bool addShadows = false)
{
    auto program = [](const char* fragment) {
        return std::string(
                   "Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 "
                   "es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; "
                   "}\n#endif\n#ifdef FRAGMENT\n") +
               fragment + "\n#endif\n\" } }";
    };
    return "Shader \"Test/ForwardLit\" { SubShader { Tags { \"Queue\"=\"Geometry\" } "
           "Pass { Tags { \"LightMode\"=\"ForwardBase\" } ZTest Always ZWrite Off Cull Off " +
           program(
               "uniform highp vec4 vexil_SHAr; out lowp vec4 fragColor;\nvoid main() { fragColor = "
               "vec4(vexil_SHAr.w, 0.0, 0.0, 1.0); }") +
           " } Pass { Tags { \"LightMode\"=\"ForwardAdd\"" +
           std::string(addShadows ? " \"SHADOWSUPPORT\"=\"true\"" : "") +
           " } ZTest Always ZWrite Off Cull Off Blend One One " +
           program(
               "uniform lowp vec4 _LightColor0; out lowp vec4 fragColor;\nvoid main() { fragColor = "
               "_LightColor0; }") +
           " } } }";
}

TEST_F(ForwardRenderGLESTest, EachAdditionalPixelLightAddsOneDrawAndTheBaseTakesTheBlocksHarmonics)
{
    SetForwardLightingHooks({
        .computeForwardLightsBlock = &AppendGLESTestLightsBlock,
        .setupForwardBaseLights = [](GfxDevice&, const ForwardLightsBlock&) { ++s_GLESBaseLightSetups; },
        .setupForwardAddLight = &SetupGLESTestAddLight,
        .finishForwardAddLight = [](GfxDevice&, const ActiveLight&) { --s_GLESAddLightSetups; },
    });
    s_GLESBaseLightSetups = 0;
    s_GLESAddLightSetups = 0;
    s_GLESAddLightDraws = 0;
    ResetGLESTestLights();
    MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader()), 0);
    // Two quads of one material: each record has its own lights, so neither shares the other's applied pass.
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, -0.5f, 1), lit, MakeRendererSortKey(0, 0), 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 0.5f, 1), lit, MakeRendererSortKey(0, 0), 4.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ResetSeamTable<ForwardLightingHooks>();

    // Ambient red 0.25, the first light's green at full strength, the second's blue at half.
    ExpectPixel(ReadPixel(30, 128), Pixel{64, 128, 64, 255}, 1);
    ExpectPixel(ReadPixel(150, 128), Pixel{64, 128, 64, 255}, 1);
    ExpectPixel(ReadPixel(90, 128), Pixel{0, 0, 0, 255}, 0);
    ExpectPixel(ReadPixel(220, 128), Pixel{0, 0, 0, 255}, 0);
    EXPECT_EQ(s_GLESBaseLightSetups, 2);
    EXPECT_EQ(s_GLESAddLightSetups, 0) << "each light's setup finished after its draw";
    EXPECT_EQ(s_GLESAddLightDraws, 4);
}

void InstallGLESTestLighting()
{
    SetForwardLightingHooks({
        .computeForwardLightsBlock = &AppendGLESTestLightsBlock,
        .setupForwardBaseLights = [](GfxDevice&, const ForwardLightsBlock&) { ++s_GLESBaseLightSetups; },
        .setupForwardAddLight = &SetupGLESTestAddLight,
        .finishForwardAddLight = [](GfxDevice&, const ActiveLight&) { --s_GLESAddLightSetups; },
    });
    s_GLESBaseLightSetups = 0;
    s_GLESAddLightSetups = 0;
    s_GLESAddLightDraws = 0;
    ResetGLESTestLights();
}

// The lighting library's shadow stand-in: the maps' calls and receivers counted, and a bound map darkens the
// light (its colour zeroed) for the pass it is bound for.
int s_GLESShadowMapCalls = 0;
int s_GLESShadowBinds = 0;
int s_GLESShadowClears = 0;
MinMaxAABB s_GLESShadowReceivers;

TEST_F(ForwardRenderGLESTest, ShadowMapsAreMadeOnceOverTheOpaqueReceiversAndBoundForEachReceiversShadowedLight)
{
    InstallGLESTestLighting();
    s_GLESBlocksAlike = true;  // no main light: every bind is an additive light's
    ShadowedLight shadowed;
    s_GLESTestLights[0].shadowedLight = &shadowed;
    s_GLESShadowMapCalls = s_GLESShadowBinds = s_GLESShadowClears = 0;
    SetForwardLightingHooks(
        {.renderShadowMaps =
             [](Camera&, const CameraCullResults&, const ShadowReceiverBounds* lights, size_t count) {
                 ++s_GLESShadowMapCalls;
                 // The shadowed light alone, over the receivers it reaches.
                 ASSERT_EQ(count, 1u);
                 EXPECT_EQ(lights[0].light, &s_GLESTestLights[0]);
                 s_GLESShadowReceivers = lights[0].bounds;
             },
         .bindShadowMap =
             [](Camera&, const CameraCullResults&, const ActiveLight& light) {
                 EXPECT_EQ(&light, &s_GLESTestLights[0]) << "only the shadowed light binds";
                 ++s_GLESShadowBinds;
                 GetGfxDevice().GetBuiltinParamValues().SetVectorParam(
                     FastPropertyName::FromString("_LightColor0").BuiltinIndex(), Vector4f(0, 0, 0, 0));
                 return true;
             },
         .clearShadowKeywords = [] { ++s_GLESShadowClears; }});
    MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    const std::string opaqueSource = ForwardLitShader(true);
    std::string transparentSource = opaqueSource;
    transparentSource.replace(transparentSource.find("Geometry"), 8, "Transparent");
    Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(opaqueSource), 0);
    Vexil::Material* clear = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(transparentSource), 0);
    Vexil::Material* unshadowedAdd = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader()), 0);
    // An opaque receiver, an opaque quad that receives no shadows, a transparent receiver, and an opaque receiver
    // whose additive pass takes no shadows (its lights' maps are not made over it).
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, -0.5f, 1), lit, MakeRendererSortKey(0, 0), 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 0.5f, 1), lit, MakeRendererSortKey(0, 0), 4.0f));
    m_Quads.back()->SetReceiveShadows(false);
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0.5f, -1, 1, 1), clear, MakeRendererSortKey(0, 0), 5.0f));
    m_Quads.push_back(
        std::make_unique<QuadRenderer>(MakeQuad(-0.5f, -1, 0, 1), unshadowedAdd, MakeRendererSortKey(0, 0), 6.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ResetSeamTable<ForwardLightingHooks>();

    // The receivers lose the shadowed first light's green; the quad that receives none keeps it.
    ExpectPixel(ReadPixel(30, 128), Pixel{64, 0, 64, 255}, 1);
    ExpectPixel(ReadPixel(150, 128), Pixel{64, 128, 64, 255}, 1);
    ExpectPixel(ReadPixel(220, 128), Pixel{64, 0, 64, 255}, 1);
    EXPECT_EQ(s_GLESShadowMapCalls, 1) << "the opaque call alone makes maps";
    EXPECT_EQ(s_GLESShadowBinds, 3);
    EXPECT_EQ(s_GLESShadowClears, 3);
    // Over the opaque receiver alone (depth 3, extent 1, 1, 0.1), grown by 0.01.
    EXPECT_NEAR(s_GLESShadowReceivers.m_Min.x, -1.01f, 1e-5f);
    EXPECT_NEAR(s_GLESShadowReceivers.m_Min.z, 2.89f, 1e-5f);
    EXPECT_NEAR(s_GLESShadowReceivers.m_Max.y, 1.01f, 1e-5f);
    EXPECT_NEAR(s_GLESShadowReceivers.m_Max.z, 3.11f, 1e-5f);
}

// A record receives shadows only within the cull's shadow region (here the near side of z = 4): the map is made
// over the nearer quad alone and bound for it alone. A spot light wholly beyond the shadow distance has no map
// made, and a camera with an oblique projection takes no shadows.
TEST_F(ForwardRenderGLESTest, ReceiversLieWithinTheShadowRegionAndAnObliqueProjectionTakesNone)
{
    InstallGLESTestLighting();
    s_GLESBlocksAlike = true;  // no main light: every bind is an additive light's
    ShadowedLight shadowed;
    s_GLESTestLights[0].shadowedLight = &shadowed;
    s_GLESShadowMapCalls = s_GLESShadowBinds = s_GLESShadowClears = 0;
    SetSceneLightingHooks({.cullLights = [](CullResults& results) {
        results.shadowCullData.shadowRegion.plane = {Vector3f(0, 0, -1), 4.0f};
        results.shadowCullData.viewDirection = Vector3f(0, 0, 1);
        results.shadowCullData.shadowDistance = 20.0f;
    }});
    SetForwardLightingHooks(
        {.renderShadowMaps =
             [](Camera&, const CameraCullResults&, const ShadowReceiverBounds* lights, size_t count) {
                 ++s_GLESShadowMapCalls;
                 ASSERT_EQ(count, 1u);
                 s_GLESShadowReceivers = lights[0].bounds;
             },
         .bindShadowMap =
             [](Camera&, const CameraCullResults&, const ActiveLight&) {
                 ++s_GLESShadowBinds;
                 return true;
             },
         .clearShadowKeywords = [] { ++s_GLESShadowClears; }});
    Camera& camera = MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader(true)), 0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, -0.5f, 1), lit, MakeRendererSortKey(0, 0), 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 0.5f, 1), lit, MakeRendererSortKey(0, 0), 5.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    EXPECT_EQ(s_GLESShadowMapCalls, 1);
    EXPECT_EQ(s_GLESShadowBinds, 1);
    EXPECT_NEAR(s_GLESShadowReceivers.m_Max.z, 3.11f, 1e-5f);

    // A spot light whose sphere starts beyond the shadow distance along the view (30 - 5 > 20) gets no map.
    s_GLESTestLights[0].type = 0;
    s_GLESTestLights[0].position = Vector3f(0, 0, 30);
    s_GLESTestLights[0].range = 5.0f;
    s_GLESShadowMapCalls = 0;
    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    EXPECT_EQ(s_GLESShadowMapCalls, 0);
    s_GLESTestLights[0].range = 15.0f;  // now it reaches within: 30 - 15 < 20
    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    EXPECT_EQ(s_GLESShadowMapCalls, 1);
    s_GLESTestLights[0].type = 1;
    s_GLESTestLights[0].position = Vector3f(0, 0, 0);

    // The third row's first two columns not zero: an oblique near plane.
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    oblique.Get(2, 0) = 0.1f;
    camera.SetProjectionMatrix(oblique);
    s_GLESShadowMapCalls = s_GLESShadowBinds = 0;
    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ResetSeamTable<ForwardLightingHooks>();
    ResetSeamTable<SceneLightingHooks>();
    EXPECT_EQ(s_GLESShadowMapCalls, 0);
    EXPECT_EQ(s_GLESShadowBinds, 0);
}

// The test lighting with light 0 shadowed: each bind of its map and each clear of the keywords counted.
void InstallGLESShadowedMainLight(ShadowedLight& shadowed)
{
    InstallGLESTestLighting();
    s_GLESTestLights[0].shadowedLight = &shadowed;
    s_GLESShadowBinds = s_GLESShadowClears = 0;
    SetForwardLightingHooks({.bindShadowMap =
                                 [](Camera&, const CameraCullResults&, const ActiveLight& light) {
                                     EXPECT_EQ(&light, &s_GLESTestLights[0]);
                                     ++s_GLESShadowBinds;
                                     return true;
                                 },
                             .clearShadowKeywords = [] { ++s_GLESShadowClears; }});
}

// A receiver whose main light is shadowed binds its map for the base pass too; the record without a main light
// binds only for its additive light.
TEST_F(ForwardRenderGLESTest, TheBasePassBindsTheShadowedMainLightsMap)
{
    ShadowedLight shadowed;
    InstallGLESShadowedMainLight(shadowed);
    MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader()), 0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, -0.5f, 1), lit, MakeRendererSortKey(0, 0), 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 0.5f, 1), lit, MakeRendererSortKey(0, 0), 4.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ResetSeamTable<ForwardLightingHooks>();

    EXPECT_EQ(s_GLESShadowBinds, 3) << "one base pass and two additive draws";
    EXPECT_EQ(s_GLESShadowClears, 3);
}

// Receivers lit alike by a shadowed main light keep one applied base pass with its map bound once; a record of
// the same material that receives no shadow cannot draw on it (its pass has no shadow), nor share the receivers'
// additive draws, which bind the map for each receiver.
TEST_F(ForwardRenderGLESTest, ReceiversLitAlikeByAShadowedMainLightShareTheBasePassAndItsMap)
{
    ShadowedLight shadowed;
    InstallGLESShadowedMainLight(shadowed);
    s_GLESBlocksAlikeLitByMain = true;
    MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader()), 0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, -0.5f, 1), lit, MakeRendererSortKey(0, 0), 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-0.5f, -1, 0, 1), lit, MakeRendererSortKey(0, 0), 4.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 0.5f, 1), lit, MakeRendererSortKey(0, 0), 5.0f));
    m_Quads.back()->SetReceiveShadows(false);

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ResetSeamTable<ForwardLightingHooks>();

    EXPECT_EQ(s_GLESBaseLightSetups, 2) << "the receivers' pass, then the other record's";
    EXPECT_EQ(s_GLESShadowBinds, 3) << "one base pass and the receivers' two additive draws of light 0";
    EXPECT_EQ(s_GLESShadowClears, 3);
    EXPECT_EQ(s_GLESAddLightDraws, 6) << "two lights a record, one by one";
    for (int x : {30, 90, 150})
        ExpectPixel(ReadPixel(x, 128), Pixel{64, 128, 64, 255}, 1);
}

// Two records whose blocks hold the same lights, harmonics and fades keep one applied base pass; their additive
// lights still draw one by one.
TEST_F(ForwardRenderGLESTest, RecordsLitAlikeShareTheBasePass)
{
    InstallGLESTestLighting();
    s_GLESBlocksAlike = true;
    MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader()), 0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, -0.5f, 1), lit, MakeRendererSortKey(0, 0), 3.0f));
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 0.5f, 1), lit, MakeRendererSortKey(0, 0), 4.0f));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ResetSeamTable<ForwardLightingHooks>();

    ExpectPixel(ReadPixel(30, 128), Pixel{64, 128, 64, 255}, 1);
    ExpectPixel(ReadPixel(150, 128), Pixel{64, 128, 64, 255}, 1);
    EXPECT_EQ(s_GLESBaseLightSetups, 1);
    EXPECT_EQ(s_GLESAddLightDraws, 4);
}

// A point or spot light's additive draw is cut to the light's rectangle on the screen (here the upper right
// quarter, then the right half), a directional light's is not; the scissor the drawing found is back after each
// and at the end (none here: the transparent quad drawn after the lit one covers the whole screen).
TEST_F(ForwardRenderGLESTest, AdditiveLightsOtherThanDirectionalDrawWithinTheirRectangles)
{
    struct Case {
        int32_t type;
        Rectf rect;
        Pixel inside, outside;  // at (200, 200) and (60, 60)
    };
    // Ambient red 0.25 everywhere, the second light's blue at half everywhere; the first light's green only
    // where it may draw. The overlay's transparent quad adds 0.2 grey over all.
    const Pixel lit{115, 179, 115, 255}, unlit{115, 51, 115, 255};
    const Case cases[] = {
        {2, Rectf(0.5f, 0.5f, 0.5f, 0.5f), lit, unlit},  // point
        {0, Rectf(0.5f, 0.0f, 0.5f, 1.0f), lit, unlit},  // spot
        {1, Rectf(0.5f, 0.5f, 0.5f, 0.5f), lit, lit},    // directional: the whole view whatever the record says
        {2, Rectf(0, 0, 0, 0), unlit, unlit},            // a rectangle of nothing: the light draws nowhere
    };
    MakeOverlayOverClear(ColorRGBAf(0, 0, 0, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        InstallGLESTestLighting();
        s_GLESBlocksAlike = true;
        s_GLESTestLights[0].type = c.type;
        s_GLESTestLights[0].screenRect = c.rect;
        m_Quads.clear();
        Vexil::Material* lit = Vexil::Material::CreateWithShader(MaterialTest::MakeShader(ForwardLitShader()), 0);
        Shader* add = MaterialTest::MakeShader(
            "Shader \"Test/AddGrey\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite Off "
            "Cull Off Blend One One Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version "
            "300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
            "#ifdef FRAGMENT\nout lowp vec4 fragColor;\nvoid main() { fragColor = vec4(0.2, 0.2, 0.2, 0.0); }\n"
            "#endif\n\" } } } } }");
        Mesh* full = MakeQuad(-1, -1, 1, 1);
        m_Quads.push_back(std::make_unique<QuadRenderer>(full, lit, MakeRendererSortKey(0, 0), 3.0f));
        m_Quads.push_back(std::make_unique<QuadRenderer>(full, Vexil::Material::CreateWithShader(add, 0),
                                                         MakeRendererSortKey(0, 0), 2.0f));

        GetCameraManager().RenderOffscreenCameras();
        GetCameraManager().RenderCameras();
        ResetSeamTable<ForwardLightingHooks>();

        ExpectPixel(ReadPixel(200, 200), c.inside, 1);
        ExpectPixel(ReadPixel(60, 60), c.outside, 1);
        EXPECT_EQ(s_GLESAddLightDraws, 2);
        EXPECT_FALSE(GetGfxDevice().IsScissorEnabled());
    }
}

}  // namespace
