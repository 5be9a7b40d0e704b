// Materials drawn on the OpenGL ES device (llvmpipe): what their properties, textures and keywords change in
// the drawn pixels.
#include "Runtime/ShaderAssets/Material.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MaterialTest::MakeShader;
using MaterialTest::PixelTexture;
using Vexil::Material;
using Pixel = std::array<uint8_t, 4>;

// Function-like shorthand for the interned name; setters, getters and the saved maps take this
// type and not text.
FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// Program texts for both OpenGL ES APIs around one fragment body, which sets `color`; the vertex stage passes
// the clip-space position and a UV of (0, 0) at the bottom left to (1, 1) at the top right.
std::string Programs(const std::string& uniforms, const std::string& body, const char* keyword = nullptr)
{
    // With no keyword the clause is left out altogether, which gives the variant drawn while no
    // keyword is on.
    const std::string keywords = keyword != nullptr ? std::string("Keywords { \"") + keyword + "\" } " : "";
    // One body compiles in both texts: it writes a local `color`, and the ES 3 text maps texture2D
    // to texture. GLSL ES 3.00 wants #version at the very start of the source, so it follows the
    // !!GLES3 marker without a newline. Float uniforms passed in need a precision of their own,
    // because the fragment stage has no default one.
    return "SubProgram \"gles \" { Bind \"vertex\" Vertex " + keywords +
           "\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex; varying highp vec2 uv;\n"
           "void main() { gl_Position = _glesVertex; uv = _glesVertex.xy * 0.5 + 0.5; }\n#endif\n"
           "#ifdef FRAGMENT\nvarying highp vec2 uv; " +
           uniforms + "\nvoid main() { lowp vec4 color; " + body + " gl_FragColor = color; }\n#endif\n\" }\n" +
           "SubProgram \"gles \" { Bind \"vertex\" Vertex " + keywords +
           "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex; out highp vec2 uv;\n"
           "void main() { gl_Position = _glesVertex; uv = _glesVertex.xy * 0.5 + 0.5; }\n#endif\n"
           "#ifdef FRAGMENT\nin highp vec2 uv; out lowp vec4 fragColor; " +
           uniforms + "\n#define texture2D texture\nvoid main() { lowp vec4 color; " + body +
           " fragColor = color; }\n#endif\n\" }\n";
}

// Depth testing, depth writes and culling are out of play, so the test quad covers the target
// whatever its depth or winding, and a pixel depends on the program alone.
std::string ShaderSource(const char* name, const std::string& properties, const std::string& programs)
{
    return std::string("Shader \"") + name + "\" { Properties { " + properties +
           " } SubShader { Pass { ZTest Always ZWrite Off Cull Off Program \"vp\" { " + programs + " } } } }";
}

// The parameter picks the OpenGL ES API of the device, so each test body runs once per API.
class MaterialDrawTest : public GLESRenderTest, public ::testing::WithParamInterface<int> {
protected:
    MaterialDrawTest() : GLESRenderTest(GetParam()) {}
    // A fatal failure in the base set-up or the engine start only leaves that function, hence the
    // check after each. m_Ready stays false on an early return, which keeps TearDown from deleting
    // objects in an engine that did not start.
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        MaterialTest::RegisterPixelTexture();
        m_Engine.Start({Module::Objects, Module::Textures, Module::ShaderAssets});
        if (HasFatalFailure())
            return;
        m_Ready = true;
    }
    // Order matters: objects go while the engine and the device still exist, then the engine
    // stops, then the device goes. Clearing the colour space hook keeps one test's space from
    // reaching the next.
    void TearDown() override
    {
        if (m_Ready) {
            MaterialTest::DeleteAllObjects();
            SetActiveColorSpaceHook(nullptr);
        }
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }

    // Clears to black and draws a full-screen quad with the material's first pass.
    void Draw(Material& material)
    {
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        // SetPass has to precede the draw: it binds the pass and returns the channels the quad
        // must supply. A null result ends only this helper, so the caller goes on to read its
        // pixel and fails there as well.
        const ShaderChannelAssignment* channels = material.SetPass(0, *Tessary::GetGlobalProperties());
        ASSERT_NE(channels, nullptr);
        // Already clip-space positions, since the vertex stage passes them on unchanged: (-1, -1)
        // gets UV (0, 0) and (1, 1) gets UV (1, 1).
        const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        DrawTestQuad(*channels, corners);
    }
    Pixel Center() { return ReadPixel(kSize / 2, kSize / 2); }

    EngineTestScope m_Engine;
    bool m_Ready = false;
};

// Kept outside the test because the hook below is a lambda without captures and can read only
// static state.
int s_ColorSpace = kGammaColorSpace;

TEST_P(MaterialDrawTest, ColorPropertyInGammaAndLinearSpace)
{
    struct Case {
        int colorSpace;
        ColorRGBAf color;
        Pixel expected;
    };
    // 0.5 in linear space is drawn as its linear value, 0.21404 (54.6 of 255); alpha is never converted.
    const Case kCases[] = {
        {kGammaColorSpace, ColorRGBAf(1, 0, 0, 1), {255, 0, 0, 255}},
        {kGammaColorSpace, ColorRGBAf(0, 1, 1, 1), {0, 255, 255, 255}},
        {kGammaColorSpace, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), {128, 128, 128, 128}},
        {kLinearColorSpace, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), {55, 55, 55, 128}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.colorSpace);
        s_ColorSpace = c.colorSpace;
        // The hook is in place before the material exists, so its sheet is built, and the colour
        // set, in the space under test.
        SetActiveColorSpaceHook([] { return s_ColorSpace; });
        Shader* shader = MakeShader(ShaderSource("Test/Flat", "_Color (\"Color\", Color) = (1, 1, 1, 1)",
                                                 Programs("uniform lowp vec4 _Color;", "color = _Color;")));
        Material* material = Material::CreateWithShader(shader, 0);
        material->SetColor(Name("_Color"), c.color);
        Draw(*material);
        const Pixel pixel = Center();
        // A tolerance of 1 is needed because 0.5 * 255 = 127.5 may be rounded to either 127 or
        // 128.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.expected[i], 1) << i;
    }
}

TEST_P(MaterialDrawTest, TextureTilingMovesTheTexels)
{
    PixelTexture* texture = PixelTexture::Make();
    // Two texels side by side, so the border between them lies at U = 0.5 and each covers half of
    // an untiled quad.
    texture->Upload({255, 0, 0, 255, 0, 255, 0, 255});  // red | green
    Shader* shader =
        MakeShader(ShaderSource("Test/Textured", "_MainTex (\"Tex\", 2D) = \"white\" {}",
                                Programs("uniform sampler2D _MainTex; uniform highp vec4 _MainTex_ST;",
                                         "color = texture2D(_MainTex, uv * _MainTex_ST.xy + _MainTex_ST.zw);")));
    Material* material = Material::CreateWithShader(shader, 0);
    material->SetTexture(Name("_MainTex"), texture);
    // At three eighths of the width: the red half untiled, the second (green) texel of the first repeat tiled
    // twice, and red again when also offset by half a texel.
    const int x = kSize * 3 / 8, y = kSize / 2;
    // U is about 0.375 here, below 0.5, so the red texel is hit. The scale is still (1, 1) and the
    // offset (0, 0).
    Draw(*material);
    EXPECT_EQ(ReadPixel(x, y), (Pixel{255, 0, 0, 255}));
    // U becomes 0.375 * 2 = 0.75, in the green half.
    material->SetTextureScale(Name("_MainTex"), Vector2f(2, 1));
    Draw(*material);
    EXPECT_EQ(ReadPixel(x, y), (Pixel{0, 255, 0, 255}));
    // U becomes 0.375 * 2 + 0.5 = 1.25, which repeats to 0.25 and lands on red. The offset is
    // added after the scaling; added before it, U would be 1.75 and the pixel green.
    material->SetTextureOffset(Name("_MainTex"), Vector2f(0.5f, 0));
    Draw(*material);
    EXPECT_EQ(ReadPixel(x, y), (Pixel{255, 0, 0, 255}));
}

TEST_P(MaterialDrawTest, KeywordSelectsAnotherVariant)
{
    // Both variants sit in the same pass and differ only in their constant colour, so a change of
    // pixel can come only from the variant chosen by keyword.
    Shader* shader = MakeShader(ShaderSource("Test/Variants", "",
                                             Programs("", "color = vec4(1.0, 1.0, 0.0, 1.0);") +
                                                 Programs("", "color = vec4(0.0, 0.0, 1.0, 1.0);", "TINT_BLUE")));
    Material* material = Material::CreateWithShader(shader, 0);
    Draw(*material);
    EXPECT_EQ(Center(), (Pixel{255, 255, 0, 255}));
    material->EnableKeyword("TINT_BLUE");
    Draw(*material);
    EXPECT_EQ(Center(), (Pixel{0, 0, 255, 255}));
    // Going back to yellow shows that the choice is made again for each pass application and that
    // the blue variant does not stick.
    material->DisableKeyword("TINT_BLUE");
    Draw(*material);
    EXPECT_EQ(Center(), (Pixel{255, 255, 0, 255}));
}

TEST_P(MaterialDrawTest, ShaderThatDoesNotParseDrawsAsTheErrorShader)
{
    // The error shader has to be loaded first, since the material falls back to it when its own
    // shader has no usable form.
    ASSERT_NE(MaterialTest::LoadErrorShader(), nullptr);
    // Collects the messages of the failed parse, which are expected here, and stops before the
    // drawing starts.
    LogCapture log;
    Shader* broken = MakeShader("Shader \"Test/Broken\" { SubShader { Pass { ZTest Sideways } }");
    log.Stop();
    EXPECT_FALSE(broken->IsSupported());
    Material* material = Material::CreateWithShader(broken, 0);
    Draw(*material);
    // Magenta is the error shader's colour; black would mean that nothing was drawn.
    EXPECT_EQ(Center(), (Pixel{255, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Apis, MaterialDrawTest, ::testing::Values(2, 3));

}  // namespace
