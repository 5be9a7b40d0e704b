// The lightmap keywords, textures and decode values a render loop sets for its renderers: the keyword groups
// for every combination of indices and settings modes, the decode values for both colour spaces, and, on the
// OpenGL ES 3 device over llvmpipe, the forward path drawing a lightmapped and an unlightmapped quad through
// their own shader variants, the lightmapped one sampling the settings' lightmap.
#include "Runtime/Rendering/LightmapSetup.h"
#include "Runtime/Foundation/SeamTable.h"

#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The hooks are plain function pointers, so their lambdas cannot capture; the modes of the current
// case reach them through these two variables.
int s_LightmapsMode = 0;
int s_RuntimeMode = 0;

// Walks the keyword indices upwards, so the names come out in index order: the LIGHTMAP group,
// then DIRLIGHTMAP, then DYNAMICLIGHTMAP. Expected lists must keep that order to compare equal.
// The global properties are used without a null check and must exist by then.
std::vector<std::string> EnabledLightmapKeywords()
{
    const Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    ShaderKeywordSet set;
    set.words[0] = globals.globalKeywords[0];
    set.words[1] = globals.globalKeywords[1];
    std::vector<std::string> names;
    for (int k = kKeywordLightmapOff; k <= kKeywordDynamicLightmapOn; ++k)
        if (set.IsEnabled(k))
            names.push_back(ShaderKeywordName(k));
    return names;
}

}  // namespace

// Runs each pair of indices and modes through SetupLightmaps and compares the whole list of
// enabled lightmap keywords, so a keyword left over from another group member fails as surely as a
// missing one.
TEST(LightmapSetup, KeywordsFollowTheIndicesAndTheSettingsModes)
{
    ShaderPropertyTestScope scope;
    RegisterBuiltinShaderKeywords();
    // Only the two modes are replaced. The texture hooks keep their defaults and hand out null,
    // which is enough here as only keywords are checked.
    SetLightmapSettingsHooks(
        {.lightmapsMode = [] { return s_LightmapsMode; }, .runtimeLightmapsMode = [] { return s_RuntimeMode; }});
    struct Case {
        const char* name;
        uint32_t indices;  // static low, dynamic high
        int mode, runtimeMode;
        std::vector<std::string> keywords;
    };
    const uint32_t none = 0xFFFFFFFFu;
    // The static index is the low half: 0xFFFF0003 is static 3 without a dynamic one, 0x0002FFFF
    // is dynamic 2 without a static one, and 0xFFFFFFFE has 0xFFFE as its static half.
    const uint32_t staticOnly = 0xFFFF0003u, dynamicOnly = 0x0002FFFFu, marked = 0xFFFFFFFEu;
    const Case kCases[] = {
        {"no lightmap, directional mode", none, 2, 0, {"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"}},
        {"65534 reads as none", marked, 1, 0, {"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"}},
        {"static, non-directional", staticOnly, 0, 0, {"LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"}},
        {"static, combined", staticOnly, 1, 0, {"LIGHTMAP_ON", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_OFF"}},
        {"static, separate", staticOnly, 2, 0, {"LIGHTMAP_ON", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF"}},
        {"run-time mode 2 overrides the mode",
         staticOnly,
         2,
         2,
         {"LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF"}},
        {"dynamic only", dynamicOnly, 1, 0, {"LIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_ON"}},
        {"both", 0x00010000u, 0, 0, {"LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        s_LightmapsMode = c.mode;
        s_RuntimeMode = c.runtimeMode;
        // Whatever the last renderer left: exactly one keyword of each group remains.
        SetupLightmaps(0x00000000u);
        // The call before has static and dynamic index 0, which switches both ON keywords on. The
        // cases without a lightmap therefore show that they are switched off again, not merely
        // never set.
        SetupLightmaps(c.indices);
        EXPECT_EQ(EnabledLightmapKeywords(), c.keywords);
    }
    // The hook table outlives the test; later tests count on its defaults.
    ResetSeamTable<LightmapSettingsHooks>();
}

// Runs with the default hooks, whose first lightmap is null. The static decode values must then be
// the same in both colour spaces, because the linear flag is only raised by a lightmap, while the
// dynamic ones follow the colour space.
TEST(LightmapSetup, DecodeValuesFollowTheColourSpace)
{
    ShaderPropertyTestScope scope;
    int32_t lightmapSlot = -1, dynamicSlot = -1;
    // Asserted rather than expected, as the slots are used as indices below and would still be -1.
    ASSERT_TRUE(FindBuiltinVector("vexil_Lightmap_HDR", lightmapSlot));
    ASSERT_TRUE(FindBuiltinVector("vexil_DynamicLightmap_HDR", dynamicSlot));
    for (bool linear : {false, true}) {
        SCOPED_TRACE(linear ? "linear" : "gamma");
        SetLightmapDecodeValues(linear);
        // No lightmap in the settings: encoding 0 at full intensity.
        const Vector4f lightmap = scope.Builtins().GetVectorParam(lightmapSlot);
        EXPECT_FLOAT_EQ(lightmap.x, 1.0f);
        EXPECT_FLOAT_EQ(lightmap.y, 0.01f);
        const Vector4f dynamic = scope.Builtins().GetVectorParam(dynamicSlot);
        EXPECT_FLOAT_EQ(dynamic.x, 5.0f);
        EXPECT_FLOAT_EQ(dynamic.y, linear ? 1.0f : 0.45454547f);
        EXPECT_FLOAT_EQ(dynamic.z, 0.0f);
    }
}

namespace {

using CameraSceneTest::Pixel;
using CameraSceneTest::QuadRenderer;
using CameraSceneTest::s_OverlayCamera;

// Read by the captureless hook lambda of the forward path test; null outside it.
Texture2D* s_Lightmap = nullptr;

// Red without a lightmap; with one, the lightmap's one texel.
std::string LightmapVariantShader()
{
    // Builds one subprogram per keyword. Both declare the sampler, but only the LIGHTMAP_ON body
    // reads it, so the colour drawn tells which variant ran. The vertex stage passes positions
    // through, which makes the quads' coordinates clip-space ones.
    auto program = [](const char* keyword, const char* body) {
        return std::string("SubProgram \"gles \" { Keywords { \"") + keyword +
               "\" } Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid "
               "main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp sampler2D "
               "vexil_Lightmap; out lowp vec4 fragColor;\nvoid main() { " +
               body + " }\n#endif\n\" }\n";
    };
    return "Shader \"Test/LightmapVariants\" { SubShader { Tags { \"Queue\"=\"Geometry\" } Pass { ZTest Always ZWrite "
           "Off Cull Off Program \"vp\" { " +
           program("LIGHTMAP_OFF", "fragColor = vec4(1.0, 0.0, 0.0, 1.0);") +
           program("LIGHTMAP_ON", "fragColor = texture(vexil_Lightmap, vec2(0.5));") + " } } } }";
}

// Adds a one-texel texture maker to the camera scene fixture and undoes the lightmap hook after
// each test.
class LightmapSetupGLESTest : public CameraSceneTest::GLESTest {
protected:
    void TearDown() override
    {
        // The hook goes first, so that nothing can ask it for the lightmap while the base fixture
        // takes the scene down.
        ResetSeamTable<LightmapSettingsHooks>();
        s_Lightmap = nullptr;
        CameraSceneTest::GLESTest::TearDown();
    }
    // Makes a 1x1 RGBA32 texture. The array reference fixes the argument at four bytes, the size
    // of the one texel copied. With a single texel and nearest filtering, a sample gives exactly
    // this colour, so the test can compare without tolerance.
    Texture2D* MakeTexel(const UInt8 (&rgba)[4])
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0));
        std::memcpy(texture->GetTexData()->GetData(), rgba, 4);
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->AwakeFromLoad(kDefaultAwakeFromLoad);
        return texture;
    }
};

}  // namespace

// Draws two quads that share one material, so that only the lightmap index can make them differ,
// and reads one pixel from each.
TEST_F(LightmapSetupGLESTest, TheForwardPathDrawsEachRendererWithItsLightmapVariantAndTexture)
{
    const UInt8 green[4] = {0, 255, 0, 255};
    s_Lightmap = MakeTexel(green);
    SetLightmapSettingsHooks({.staticLightmaps = [](int index, Texture*& lightmap, Texture*& indirect) {
        // Answers index 0 alone; a wrongly unpacked index would bind null instead of the green
        // texel.
        lightmap = index == 0 ? s_Lightmap : nullptr;
        indirect = nullptr;
    }});
    // Cleared to blue, which neither quad draws, so a quad that is missing cannot pass for a drawn
    // one.
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 1, 1));
    s_OverlayCamera = &camera;
    Shader* shader = MaterialTest::MakeShader(LightmapVariantShader());
    Vexil::Material* material = MakeColour(shader, ColorRGBAf(1, 1, 1, 1));
    // Left half lightmapped, right half not; the unlightmapped one draws last, after the keywords went on.
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(-1, -1, 0, 1), material, MakeRendererSortKey(0, 0), 3));
    m_Quads.back()->SetLightmapIndexInt(0);
    m_Quads.push_back(std::make_unique<QuadRenderer>(MakeQuad(0, -1, 1, 1), material, MakeRendererSortKey(1, 0), 3));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();

    // Green on the left needs both the LIGHTMAP_ON variant and the bound texel; red on the right
    // needs the keyword switched back off for the second quad.
    ExpectPixel(ReadPixel(64, 128), Pixel{0, 255, 0, 255}, 0);
    ExpectPixel(ReadPixel(192, 128), Pixel{255, 0, 0, 255}, 0);
}
