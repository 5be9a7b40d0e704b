// Script-built meshes and textures drawn on the OpenGL ES 3 device over llvmpipe: a mesh with vertex colours and
// a point-filtered texture made by script calls, drawn with Graphics.DrawMeshNow after a material pass, and GL
// quads. The shaders take positions as clip-space coordinates. Flat colours read back exactly.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptGLESRenderTest.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/MatrixStack.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace VexilEngine {
namespace {

using Pixel = std::array<uint8_t, 4>;

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kGrey{40, 80, 120, 255};

using MaterialTest::ClipSpaceShaderSource;

// Vertex colour times the texel.
std::string TintedTextureShader()
{
    return ClipSpaceShaderSource(
        "Test/TintedTexture", "_MainTex (\"Tex\", 2D) = \"white\" {}",
        "Bind \"color\" Color Bind \"texcoord\" TexCoord0",
        "in lowp vec4 _glesColor; in highp vec4 _glesMultiTexCoord0; out lowp vec4 c; out highp vec2 uv;",
        "c = _glesColor; uv = _glesMultiTexCoord0.xy;", "in lowp vec4 c; in highp vec2 uv; uniform sampler2D _MainTex;",
        "color = c * texture(_MainTex, uv);");
}

class ScriptDrawGLESTest : public ScriptGLESRenderTest {
protected:
    explicit ScriptDrawGLESTest(int api = 3) : ScriptGLESRenderTest(api) {}
    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        ScriptGLESRenderTest::TearDown();
    }
    void DeleteMadeObjects() override
    {
        ::RenderTexture::SetActive(nullptr, 0, -1, 0);
        // What the tests made, materials first; the scripts' managers go with the scripts.
        DeleteObjectsOfClasses({Vexil::Material::GetClassIDStatic(), ::Shader::GetClassIDStatic(),
                                ::Mesh::GetClassIDStatic(), ::Texture2D::GetClassIDStatic(),
                                ::RenderTexture::GetClassIDStatic()});
        if (m_Mapper != nullptr) {
            GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
            DeleteObject(m_Mapper);
        }
    }

    void ClearToBlack()
    {
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    }
    // What a material's SetPass records for immediate drawing.
    void SetPass(Vexil::Material& material)
    {
        const ShaderChannelAssignment* channels = material.SetPass(0, *Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        Bindings::CurrentImmediatePass() = Bindings::ImmediatePass{material.GetShader()->GetInstanceID(), 0, channels};
    }
    // The pixel under a clip-space point.
    Pixel At(float x, float y) { return ReadPixel(int((x * 0.5f + 0.5f) * kSize), int((y * 0.5f + 0.5f) * kSize)); }

    // A 2 x 1 texture, red | green, point-filtered, made and filled by script calls.
    Texture2D* RedGreenTexture()
    {
        auto* texture = Transil::New<Texture2D>(2, 1, 5, false);
        texture->SetPixels32(ArrayOf<Color32>({{255, 0, 0, 255}, {0, 255, 0, 255}}));
        texture->set_filterMode(0);
        texture->set_wrapMode(1);
        texture->Apply();
        return texture;
    }
    Vexil::Material& TintedMaterial(Texture2D* texture)
    {
        Vexil::Material* material =
            Vexil::Material::CreateWithShader(MaterialTest::MakeShader(TintedTextureShader()), 0);
        material->SetTexture(FastPropertyName::FromString("_MainTex"), static_cast<::Texture*>(texture->m_CachedPtr));
        return *material;
    }

    // With a live argument buffer, as a script would call it.
    void ExpectIndirectDrawRefused()
    {
        EXPECT_FALSE(GetGraphicsCaps().hasComputeShaders);
        auto* arguments = Transil::New<ComputeBuffer>(4, 4, 0);
        arguments->SetData(ArrayOf<int32_t>({3, 1, 0, 0}));
        ClearToBlack();
        const SInt32 drawCalls = Device().GetFrameStats().drawCalls;
        LogCapture log;
        Graphics::DrawProceduralIndirect(MeshTopology::Triangles, arguments, 0);
        EXPECT_NE(log.Stop().find("Can't do indirect Graphics.DrawProcedural"), std::string::npos);
        EXPECT_EQ(Device().GetFrameStats().drawCalls, drawCalls);
        EXPECT_EQ(At(0.0f, 0.0f), kBlack);
        arguments->Dispose();
    }
    // The pixel of the active render texture, y from the bottom.
    Pixel TexelOf(RenderTexture* target, int x, int y)
    {
        RenderTexture::set_active(target);
        return ReadPixel(x, y);
    }
    // "Hidden/BlitCopy", the default blit material's shader, found by name as in the player.
    void MapBlitCopyShader()
    {
        m_Mapper = ObjectTest::MakeObject<ScriptMapper>();
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
        ::Shader* copy = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-BlitCopy.shader"));
        m_Mapper->AddShader(copy, copy->GetDeclaredName());
    }

    ScriptMapper* m_Mapper = nullptr;
    GraphicsCaps m_SavedCaps = GetGraphicsCaps();
};

class ScriptDrawGLES2Test : public ScriptDrawGLESTest {
protected:
    ScriptDrawGLES2Test() : ScriptDrawGLESTest(2) {}
};

// A blit material of passes over the source texture: each pass's state, then its fragment body setting `color`
// from `texel`. Positions are the blit's unit quad under its orthographic projection.
std::string BlitShader(const char* name, const std::vector<std::pair<std::string, std::string>>& passes)
{
    std::string shader =
        std::string("Shader \"") + name + "\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} } SubShader { ";
    for (const auto& [state, body] : passes)
        shader += "Pass { ZTest Always ZWrite Off Cull Off " + state +
                  " Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0 "
                  "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex; in highp vec4 "
                  "_glesMultiTexCoord0; uniform highp mat4 glstate_matrix_mvp; out highp vec2 uv;\nvoid main() { "
                  "gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n#endif\n#ifdef "
                  "FRAGMENT\nuniform sampler2D _MainTex; in highp vec2 uv; out lowp vec4 fragColor;\nvoid main() { "
                  "lowp vec4 texel = texture(_MainTex, uv); lowp vec4 color; " +
                  body + " fragColor = color; }\n#endif\n\" } } } ";
    return shader + "} }";
}

// A full-screen quad over the red | green texture: the UVs pick the texels and the vertex colours tint them.
TEST_F(ScriptDrawGLESTest, ScriptMeshWithVertexColoursAndAScriptTextureDrawsExactly)
{
    Mesh* mesh = Transil::New<Mesh>();
    mesh->set_vertices(ArrayOf<Vector3>({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}));
    mesh->set_uv(ArrayOf<Vector2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
    Vexil::Material& material = TintedMaterial(RedGreenTexture());

    struct Case {
        const char* name;
        std::vector<Color32> colors;
        Pixel left, right;
    };
    const Case kCases[] = {
        {"white", std::vector<Color32>(4, Color32{255, 255, 255, 255}), kRed, kGreen},
        {"magenta", std::vector<Color32>(4, Color32{255, 0, 255, 255}), kRed, kBlack},
        {"cyan", std::vector<Color32>(4, Color32{0, 255, 255, 255}), kBlack, kGreen},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        mesh->set_colors32(ArrayOf(c.colors));
        ClearToBlack();
        SetPass(material);
        Graphics::DrawMeshNow(mesh, Matrix4x4::get_identity());
        EXPECT_EQ(At(-0.5f, 0.0f), c.left);
        EXPECT_EQ(At(0.9f, 0.0f), c.right);
    }

    // Grey vertices over a white texel: the vertex colour exactly.
    auto* white = Transil::New<Texture2D>(1, 1, 5, false);
    white->SetPixels32(ArrayOf<Color32>({{255, 255, 255, 255}}));
    white->Apply();
    mesh->set_colors32(ArrayOf(std::vector<Color32>(4, Color32{40, 80, 120, 255})));
    material.SetTexture(FastPropertyName::FromString("_MainTex"), static_cast<::Texture*>(white->m_CachedPtr));
    ClearToBlack();
    SetPass(material);
    Graphics::DrawMeshNow(mesh, Matrix4x4::get_identity());
    EXPECT_EQ(At(0.0f, 0.0f), kGrey);
}

TEST_F(ScriptDrawGLESTest, DrawMeshNowWithoutAPassDrawsNothing)
{
    Mesh* mesh = Transil::New<Mesh>();
    mesh->set_vertices(ArrayOf<Vector3>({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2}));
    ClearToBlack();
    LogCapture log;
    Graphics::DrawMeshNow(mesh, Matrix4x4::get_identity());
    EXPECT_NE(log.Stop().find("DrawMesh requires material.SetPass before!"), std::string::npos);
    EXPECT_EQ(At(0.5f, -0.5f), kBlack);
}

// Two GL quads over the texture: the left one samples red, the right one green; the middle stays clear.
TEST_F(ScriptDrawGLESTest, GLQuadsDrawWithThePassSetBeforeBegin)
{
    Vexil::Material& material = TintedMaterial(RedGreenTexture());
    ClearToBlack();
    SetPass(material);
    GL::PushMatrix();
    GL::LoadOrtho();
    GL::Begin(GL::kQuads);
    for (float u : {0.25f, 0.75f}) {
        const float x0 = u < 0.5f ? -0.9f : 0.1f, x1 = x0 + 0.8f;
        GL::TexCoord2(u, 0.5f);
        GL::Vertex3(x0, -0.5f, 0);
        GL::Vertex3(x0, 0.5f, 0);
        GL::Vertex3(x1, 0.5f, 0);
        GL::Vertex3(x1, -0.5f, 0);
    }
    GL::End();
    GL::PopMatrix();
    EXPECT_EQ(At(-0.5f, 0.0f), kRed);
    EXPECT_EQ(At(0.5f, 0.0f), kGreen);
    EXPECT_EQ(At(0.0f, 0.0f), kBlack);
    EXPECT_EQ(At(-0.5f, 0.8f), kBlack);

    // A colour-only clear of the whole target.
    Device().SetViewport(0, 0, Device().GetCurrentTargetWidth(), Device().GetCurrentTargetHeight());
    GL::Clear(false, true, Color{0, 0, 1, 1});
    EXPECT_EQ(At(-0.5f, 0.0f), kBlue);
}

// Clears from script touch only what they are asked to: GL.Clear's colour and depth (to the depth given), and
// the skybox clear's depth, which keeps the colour since no skybox material exists to draw. Each starts from red
// at depth 0; a depth-tested green quad at depth 0.5 (0.75 in the buffer) then shows the depth left behind.
TEST_F(ScriptDrawGLESTest, ScriptClearsTouchOnlyTheBuffersAsked)
{
    Vexil::Material* material = Vexil::Material::CreateWithShader(
        MaterialTest::MakeShader(ClipSpaceShaderSource("Test/DepthTestedGreen", "", "", "", "", "",
                                                       "color = vec4(0.0, 1.0, 0.0, 1.0);", "ZTest LEqual")),
        0);
    Mesh* quad = Transil::New<Mesh>();
    quad->set_vertices(ArrayOf<Vector3>({{-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}, {-1, 1, 0.5f}}));
    quad->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
    // Clears cover the viewport: the whole target here.
    Device().SetViewport(0, 0, Device().GetCurrentTargetWidth(), Device().GetCurrentTargetHeight());
    const Color blue{0, 0, 1, 1};
    struct Case {
        const char* name;
        void (*clear)(const Color&);
        Pixel afterClear;
        bool quadDrawn;
    };
    const Case kCases[] = {
        {"GL.Clear depth", [](const Color& c) { GL::Clear(true, false, c); }, kRed, true},
        {"GL.Clear colour", [](const Color& c) { GL::Clear(false, true, c); }, kBlue, false},
        {"GL.Clear both to depth 0.8", [](const Color& c) { GL::Clear(true, true, c, 0.8f); }, kBlue, true},
        {"GL.Clear both to depth 0.7", [](const Color& c) { GL::Clear(true, true, c, 0.7f); }, kBlue, false},
        {"skybox, depth", [](const Color&) { GL::ClearWithSkybox(true, nullptr); }, kRed, true},
        {"skybox, no depth", [](const Color&) { GL::ClearWithSkybox(false, nullptr); }, kRed, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const float red[4] = {1, 0, 0, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, red, 0.0f, 0);  // nothing passes a depth of 0
        c.clear(blue);
        EXPECT_EQ(At(0.0f, 0.0f), c.afterClear);
        SetPass(*material);
        Graphics::DrawMeshNow(quad, Matrix4x4::get_identity());
        EXPECT_EQ(At(0.0f, 0.0f), c.quadDrawn ? kGreen : c.afterClear);
    }
}

// The stacks hold 16 levels, the bottom one included: pushes past that and pops below it are logged and change
// nothing, and every level restores the matrices it saved.
TEST_F(ScriptDrawGLESTest, MatrixStacksHoldSixteenLevels)
{
    GfxDeviceGLES& device = Device();
    auto projectionWith = [](float value) {
        Matrix4x4 m = Matrix4x4::get_identity();
        m.m00 = value;
        return m;
    };
    std::string text;
    {
        LogCapture log;
        for (int i = 1; i <= 15; ++i) {
            GL::LoadProjectionMatrix(projectionWith(float(i)));
            GL::PushMatrix();
        }
        text = log.Stop();
    }
    EXPECT_EQ(text.find("Matrix stack"), std::string::npos);
    EXPECT_EQ(GetProjectionMatrixStack().GetDepth(), 16);
    for (int extra : {16, 17}) {
        SCOPED_TRACE(extra);
        LogCapture log;
        GL::PushMatrix();
        EXPECT_NE(log.Stop().find("Matrix stack full depth reached"), std::string::npos);
        EXPECT_EQ(GetProjectionMatrixStack().GetDepth(), 16);
    }
    for (int i = 15; i >= 1; --i) {
        GL::PopMatrix();
        EXPECT_EQ(device.GetProjectionMatrix().Get(0, 0), float(i));
    }
    LogCapture log;
    GL::PopMatrix();
    EXPECT_NE(log.Stop().find("Matrix stack empty"), std::string::npos);
    EXPECT_EQ(GetProjectionMatrixStack().GetDepth(), 1);
}

TEST_F(ScriptDrawGLESTest, RenderTexturesFromScriptsAndThePoolBecomeTargets)
{
    struct Case {
        int32_t depthBits;
        int32_t depthFormat;
    };
    for (Case c : {Case{0, kDepthFormatNone}, Case{16, kDepthFormat16}, Case{24, kDepthFormat24}}) {
        SCOPED_TRACE(c.depthBits);
        RenderTexture* temporary = RenderTexture::GetTemporary(64, 32, c.depthBits);
        ASSERT_NE(temporary, nullptr);
        auto& native = *static_cast<::RenderTexture*>(temporary->m_CachedPtr);
        EXPECT_EQ(native.GetDepthFormat(), c.depthFormat);
        EXPECT_EQ(temporary->get_width(), 64);
        EXPECT_EQ(native.GetAntiAliasing(), 1);
        RenderTexture::ReleaseTemporary(temporary);
    }

    // Made by script in gamma space: no sRGB reads or writes; resized through Texture's virtual size.
    auto* target = Transil::New<RenderTexture>(16, 16, 16);
    auto& native = *static_cast<::RenderTexture*>(target->m_CachedPtr);
    EXPECT_FALSE(native.GetSRGBReadWrite());
    EXPECT_TRUE(native.IsCreatedFromScript());
    static_cast<Texture*>(target)->set_width(32);
    EXPECT_EQ(static_cast<Texture*>(target)->get_width(), 32);
    EXPECT_FALSE(native.IsCreated());

    Graphics::SetRenderTarget(target);
    EXPECT_TRUE(native.IsCreated());
    EXPECT_EQ(::RenderTexture::GetActive(), &native);
    {
        LogCapture log;
        Graphics::SetRenderTargetImpl(target->get_colorBuffer(), RenderBuffer{0, nullptr}, 0, -1);
        EXPECT_NE(log.Stop().find("You're trying to set depth buffer from the screen."), std::string::npos);
        EXPECT_EQ(::RenderTexture::GetActive(), &native);
    }
    Object::DestroyImmediate(target);
    Graphics::SetRenderTarget(target);
    EXPECT_EQ(::RenderTexture::GetActive(), nullptr);
}

TEST_F(ScriptDrawGLESTest, ComputeBuffersOwnTheirRecordUntilDisposed)
{
    auto* buffer = Transil::New<ComputeBuffer>(4, 16, 0);
    ASSERT_NE(buffer->m_Ptr, nullptr);
    auto& record = *static_cast<::ComputeBuffer*>(buffer->m_Ptr);
    EXPECT_EQ(record.GetCount(), 4u);
    EXPECT_EQ(record.GetStride(), 16u);
    buffer->SetData(Transil::Array<float>::New(16));
    EXPECT_EQ(RaisedText([&] { buffer->SetData(nullptr); }).rfind("System.NullReferenceException", 0), 0u);

    buffer->Dispose();
    EXPECT_EQ(buffer->m_Ptr, nullptr);
    buffer->Release();  // a second disposal does nothing
    EXPECT_EQ(RaisedText([&] { buffer->SetData(Transil::Array<float>::New(16)); }),
              "System.NullReferenceException: GetRef");
}

// Graphics.Blit from script into a script-made render texture: the default copy material keeps every texel, a
// material runs all its passes in order, and a pass number only that pass. The 2 x 1 source is point-sampled
// over the 16 x 8 target, so each half holds one texel's colour, exactly.
TEST_F(ScriptDrawGLESTest, BlitCopiesIntoARenderTextureWithTheCopyMaterialOrAMaterialsPasses)
{
    MapBlitCopyShader();
    Texture2D* source = RedGreenTexture();
    auto* target = Transil::New<RenderTexture>(16, 8, 0);
    // Pass 0 swaps red and blue; pass 1 writes only red, at full.
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(static_cast<Shader*>(GetOrCreateScriptingObject(MaterialTest::MakeShader(
        BlitShader("Test/BlitPasses", {{"", "color = texel.bgra;"}, {"ColorMask R", "color = vec4(1.0);"}})))));
    struct Case {
        const char* name;
        Material* material;
        int32_t pass;
        Pixel left, right;
    };
    constexpr Pixel kMagenta{255, 0, 255, 255}, kYellow{255, 255, 0, 255};
    const Case kCases[] = {
        {"the copy material", nullptr, 0, kRed, kGreen},
        {"every pass", material, -1, kMagenta, kYellow},
        {"pass 0", material, 0, kBlue, kGreen},
        {"pass 1 over black", material, 1, kRed, kRed},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Graphics::SetRenderTarget(target);
        GL::Clear(false, true, Color{0, 0, 0, 1});
        LogCapture log;
        if (c.material == nullptr)
            Graphics::Blit(source, target);
        else if (c.pass < 0)
            Graphics::Blit(source, target, c.material);
        else
            Graphics::Blit(source, target, c.material, c.pass);
        EXPECT_EQ(log.Stop(), "");
        for (int y : {0, 4, 7}) {
            EXPECT_EQ(TexelOf(target, 0, y), c.left);
            EXPECT_EQ(TexelOf(target, 7, y), c.left);
            EXPECT_EQ(TexelOf(target, 8, y), c.right);
            EXPECT_EQ(TexelOf(target, 15, y), c.right);
        }
    }

    // A null material is refused and leaves the target as it was.
    Graphics::SetRenderTarget(target);
    GL::Clear(false, true, Color{0, 0, 0, 1});
    LogCapture log;
    Graphics::Blit(source, target, nullptr);
    EXPECT_NE(log.Stop().find("Graphics.Blit: material is null"), std::string::npos);
    EXPECT_EQ(TexelOf(target, 4, 4), kBlack);
}

// Neither OpenGL ES device draws indirectly: the call says so and leaves the target and the draw count as they
// were.
TEST_F(ScriptDrawGLESTest, IndirectProceduralDrawsAreRefusedOnOpenGLES3) { ExpectIndirectDrawRefused(); }

TEST_F(ScriptDrawGLES2Test, IndirectProceduralDrawsAreRefusedOnOpenGLES2) { ExpectIndirectDrawRefused(); }

// A device that could draw indirectly is handed only a live buffer, and counts the draw.
TEST_F(ScriptDrawGLESTest, AnIndirectDrawNeedsALiveArgumentBuffer)
{
    GetGraphicsCaps().hasComputeShaders = GetGraphicsCaps().hasIndirectDraw = true;
    auto* live = Transil::New<ComputeBuffer>(4, 4, 0);
    auto* disposed = Transil::New<ComputeBuffer>(4, 4, 0);
    disposed->Dispose();
    struct Case {
        const char* name;
        ComputeBuffer* buffer;
        bool drawn;
    };
    for (const Case& c : {Case{"null", nullptr, false}, Case{"disposed", disposed, false}, Case{"live", live, true}}) {
        SCOPED_TRACE(c.name);
        const SInt32 drawCalls = Device().GetFrameStats().drawCalls;
        LogCapture log;
        Graphics::DrawProceduralIndirect(MeshTopology::Triangles, c.buffer, 0);
        const std::string text = log.Stop();
        EXPECT_EQ(text.find("Graphics.DrawProcedural with invalid buffer") != std::string::npos, !c.drawn) << text;
        EXPECT_EQ(Device().GetFrameStats().drawCalls, drawCalls + (c.drawn ? 1 : 0));
    }
    live->Dispose();
}

}  // namespace
}  // namespace VexilEngine
