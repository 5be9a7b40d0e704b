// The bases on a camera over both OpenGL ES levels: a script effect's OnRenderImage reaching the screen and a
// render-texture camera, the support checks on masked devices and their automatic disabling, the material checks
// and their messages, the one-pixel border.
#include "Packages/ImageEffects/ColorEffects.h"
#include "Packages/ImageEffects/EffectHelpers.h"
#include "Packages/ImageEffects/PostEffectsBase.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"
#include "Packages/ImageEffects/Vignetting.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

namespace PostEffectsBaseTestsFile {

namespace {

using namespace EffectsTest;
using CameraFx::PostEffectsBase;
using VexilEngine::DepthTextureMode;
using VexilEngine::RenderTexture;

class EffectBasesTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    EffectBasesTest() : EffectsRig(GetParam()) {}

    // A vignette with its three shaders, darkening only.
    CameraFx::Vignetting* AddVignette()
    {
        auto* vignette = AddEffect<CameraFx::Vignetting>();
        vignette->vignetteShader = EffectShader("Vignetting.shader");
        vignette->separableBlurShader = EffectShader("SeparableBlur.shader");
        vignette->chromAberrationShader = EffectShader("ChromaticAberration.shader");
        return vignette;
    }
};

TEST_P(EffectBasesTest, AScriptEffectChangesTheScreenAndARenderTextureCamerasImage)
{
    RunFrames(1);
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
    auto* sepia = AddEffect<CameraFx::SepiaToneEffect>();
    sepia->shader = EffectShader("SepiaTone.shader");
    RunFrames(2);
    EXPECT_GT(Frame().MaxDifference(TestPicture(kSize)), 10);
    EXPECT_EQ(m_Pool.back().inUse, 0u);

    // The same camera into a render texture: its image is the sepia frame too.
    auto* target = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
    target->Ctor(kSize, kSize, 24);
    m_Camera->set_targetTexture(target);
    RunFrames(1);
    const Picture screen = TestPicture(kSize);
    RenderTexture::set_active(target);
    const Picture image = ActiveTargetPixels();
    RenderTexture::set_active(nullptr);
    EXPECT_GT(image.MaxDifference(screen), 10);
    m_Camera->set_targetTexture(nullptr);
    RunFrames(1);
    EXPECT_LE(image.MaxDifference(Frame()), 1);
}

TEST_P(EffectBasesTest, WithoutRenderTexturesTheEffectDisablesItselfOnceAndTheFrameIsUnchanged)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.hasRenderToTexture = false; });
    auto* vignette = AddVignette();
    ConsoleCapture console;
    RunFrames(3);
    EXPECT_EQ(console.Count("The image effect Main Camera (Vignetting) has been disabled as it's not supported on "
                            "the current platform."),
              1);
    EXPECT_FALSE(vignette->get_enabled());
    EXPECT_FALSE(vignette->isSupported);
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
}

TEST_P(EffectBasesTest, TheSupportChecksReadTheDevice)
{
    auto* vignette = AddVignette();
    RunFrames(1);
    // Depth: the camera's depth-texture bits are kept and Depth added.
    m_Camera->set_depthTextureMode(DepthTextureMode::DepthNormals);
    {
        ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatDepth] = true; });
        EXPECT_TRUE(vignette->CheckSupport(true));
        EXPECT_EQ(int(m_Camera->get_depthTextureMode()), 3);
    }
    {
        ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatDepth] = false; });
        EXPECT_FALSE(vignette->CheckSupport(true));
        EXPECT_FALSE(vignette->isSupported);
        EXPECT_FALSE(vignette->get_enabled());
    }
    // Enabling again makes it supported and checks anew.
    vignette->set_enabled(true);
    EXPECT_TRUE(vignette->isSupported);
    {
        ScopedGraphicsCaps caps(
            [](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = false; });
        EXPECT_TRUE(vignette->CheckSupport(false, false));
        EXPECT_FALSE(vignette->supportHDRTextures);
        EXPECT_FALSE(vignette->CheckSupport(false, true));
        EXPECT_FALSE(vignette->isSupported);
    }
    vignette->set_enabled(true);
    {
        // Image effects need render textures of any size.
        ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.npotRenderTextures = 0; });
        EXPECT_FALSE(VexilEngine::SystemInfo::get_supportsImageEffects());
        EXPECT_FALSE(vignette->CheckSupport(false));
    }
    EXPECT_TRUE(VexilEngine::SystemInfo::get_supportsImageEffects());
    EXPECT_FALSE(vignette->Dx11Support());
}

TEST_P(EffectBasesTest, AnEmptyShaderFieldDisablesWithoutTheWarningAndTheFrameGoesOnWithoutCrashing)
{
    auto* vignette = AddVignette();
    RunFrames(1);
    vignette->vignetteShader = nullptr;
    ConsoleCapture console;
    RunFrames(3);
    EXPECT_EQ(console.Count("Missing shader in Main Camera (Vignetting)"), 1);
    EXPECT_EQ(console.Count("has been disabled"), 0);
    EXPECT_FALSE(vignette->get_enabled());
    EXPECT_TRUE(vignette->isSupported);
    // The rest of that one frame met the absent material: one null-reference error, nothing kept from the pool.
    EXPECT_EQ(console.Count("NullReferenceException"), 1);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

TEST_P(EffectBasesTest, TheDefaultResourceCheckAsksToBeOverridden)
{
    auto* base = AddEffect<PostEffectsBase>();
    ConsoleCapture console;
    EXPECT_TRUE(base->CheckResources());
    EXPECT_EQ(console.Count("CheckResources () for Main Camera (PostEffectsBase) should be overwritten."), 1);
}

TEST_P(EffectBasesTest, AnUnsupportedShaderNamesItselfAndDisablesTheEffect)
{
    auto* vignette = AddVignette();
    // A shader with no subshader: none runs here.
    vignette->chromAberrationShader = ShaderFromSource("Shader \"Hidden/No Subshader\" { Fallback Off }");
    ASSERT_FALSE(vignette->chromAberrationShader->get_isSupported());
    ConsoleCapture console;
    RunFrames(2);
    EXPECT_EQ(console.Count("The shader Hidden/No Subshader (VexilEngine.Shader) on effect Main Camera "
                            "(Vignetting) is not supported on this platform!"),
              1);
    EXPECT_EQ(console.Count("has been disabled as it's not supported"), 1);
    EXPECT_FALSE(vignette->isSupported);
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
}

TEST_P(EffectBasesTest, ASimpleEffectsMaterialIsMadeAgainAfterItsDisable)
{
    auto* sepia = AddEffect<CameraFx::SepiaToneEffect>();
    sepia->shader = EffectShader("SepiaTone.shader");
    RunFrames(1);
    VexilEngine::Material* first = sepia->get_material();
    ASSERT_TRUE(CameraFx::Present(first));
    const int32_t firstID = first->GetInstanceID();
    sepia->set_enabled(false);
    EXPECT_FALSE(CameraFx::Present(first));
    VexilEngine::Material* second = sepia->get_material();
    EXPECT_TRUE(CameraFx::Present(second));
    EXPECT_NE(second->GetInstanceID(), firstID);
    // Without image effects or with no shader, Start turns it off.
    auto* other = AddEffect<CameraFx::GrayscaleEffect>();
    RunFrames(1);
    EXPECT_FALSE(other->get_enabled());
}

TEST_P(EffectBasesTest, TheBorderLightsExactlyTheTargetsFrame)
{
    auto* vignette = AddVignette();
    RunFrames(1);
    // A white shader of one pass.
    auto* material = CameraFx::NewEffectMaterial(EffectShader("SepiaTone.shader"), CameraFx::kDontSave);
    material->SetTexture(Transil::String::New("_MainTex"), WhiteTexture());
    struct Case {
        int width, height;
    };
    for (Case c : {Case{1, 8}, Case{64, 32}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto* target = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
        target->Ctor(c.width, c.height, 0);
        RenderTexture::set_active(target);
        VexilEngine::GL::Clear(false, true, VexilEngine::Color{0, 0, 0, 0});
        vignette->DrawBorder(target, material);
        const Picture drawn = ActiveTargetPixels(c.width, c.height);
        RenderTexture::set_active(nullptr);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool edge = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
                EXPECT_EQ(drawn.At(x, y)[0] > 128, edge) << x << ", " << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EffectBasesTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace

namespace {

class EffectDisabledAtStartTest : public EffectsTest::EffectsRig {
protected:
    EffectDisabledAtStartTest() : EffectsRig(3) {}
};

TEST_F(EffectDisabledAtStartTest, AnEffectThatTurnsItselfOffAtStartLeavesTheFrameAsItWas)
{
    auto* gray = AddEffect<CameraFx::GrayscaleEffect>();
    RunFrames(3);
    EXPECT_FALSE(gray->get_enabled());
    EXPECT_EQ(Frame().MaxDifference(EffectsTest::TestPicture(kSize)), 0);
}

}  // namespace

}  // namespace PostEffectsBaseTestsFile
