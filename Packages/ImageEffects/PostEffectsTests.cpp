// The PostEffectsBase effects' frames: bloom, sun shafts, tonemapping, the overlay and the tilt shift, the
// vignette's modes and the two occlusion effects, on OpenGL ES 3. Each checks what its frame hands its materials
// and the sizes it works at, and that every temporary goes back to the pool.
#include "Packages/ImageEffects/AmbientOcclusion.h"
#include "Packages/ImageEffects/Bloom.h"
#include "Packages/ImageEffects/OverlayAndTiltShift.h"
#include "Packages/ImageEffects/SunShafts.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"
#include "Packages/ImageEffects/Tonemapping.h"
#include "Packages/ImageEffects/Vignetting.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PostEffectsTestsFile {

namespace {

using namespace EffectsTest;
using VexilEngine::Shader;
using VexilEngine::Vector4;

int32_t Id(const char* name) { return Shader::PropertyToID(Transil::String::New(name)); }

class PostEffectsTest : public EffectsRig {
protected:
    PostEffectsTest() : EffectsRig(3) {}

    CameraFx::Bloom* AddBloom()
    {
        auto* bloom = AddEffect<CameraFx::Bloom>();
        bloom->screenBlendShader = EffectShader("BlendForBloom.shader");
        bloom->lensFlareShader = EffectShader("LensFlareCreate.shader");
        bloom->blurAndFlaresShader = EffectShader("BlurAndFlares.shader");
        bloom->brightPassFilterShader = EffectShader("BrightPassFilter2.shader");
        return bloom;
    }
    CameraFx::SunShafts* AddSunShafts()
    {
        auto* shafts = AddEffect<CameraFx::SunShafts>();
        shafts->sunShaftsShader = EffectShader("SunShaftsComposite.shader");
        shafts->simpleClearShader = EffectShader("SimpleClear.shader");
        return shafts;
    }
    CameraFx::Tonemapping* AddTonemapping()
    {
        auto* tonemapping = AddEffect<CameraFx::Tonemapping>();
        tonemapping->tonemapper = EffectShader("Tonemapper.shader");
        return tonemapping;
    }
};

TEST_F(PostEffectsTest, BloomClampsItsIterationsAndLeavesAFrameBelowItsThresholdAsItWas)
{
    auto* bloom = AddBloom();
    for (auto [set, kept] : {std::pair{0, 1}, std::pair{20, 10}}) {
        bloom->bloomBlurIterations = set;
        RunFrames(1);
        EXPECT_EQ(bloom->bloomBlurIterations, kept);
    }
    // An LDR camera: no HDR, the default format; nothing reaches the threshold, so the screen blend adds nothing.
    bloom->bloomBlurIterations = 2;
    bloom->bloomThreshhold = 1.0f;
    bloom->screenBlendMode = CameraFx::BloomScreenBlendMode::Screen;
    m_Pool.clear();
    RunFrames(3);
    EXPECT_FALSE(bloom->doHdr);
    EXPECT_FALSE(TextureOfSizeExists(kSize / 4, kSize / 4, CameraFx::kFormatARGBHalf));
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
    ExpectPoolSteady();
    // Each flare style draws its frame and gives its flare texture back.
    for (CameraFx::LensFlareStyle style : {CameraFx::LensFlareStyle::Ghosting, CameraFx::LensFlareStyle::Anamorphic,
                                           CameraFx::LensFlareStyle::Combined}) {
        bloom->lensflareIntensity = 1.0f;
        bloom->lensflareMode = style;
        RunFrames(2);
        EXPECT_EQ(m_Pool.back().inUse, 0u);
    }
    bloom->quality = CameraFx::BloomQuality::Cheap;
    RunFrames(2);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

TEST_F(PostEffectsTest, TheAnamorphicFlaresReadThisFramesBrightImage)
{
    // Another effect first fills the pool's free quarter textures with other pictures.
    auto* bloom = AddBloom();
    bloom->lensflareIntensity = 1.0f;
    bloom->bloomThreshhold = 0.2f;
    RunFrames(2);
    const Picture first = Frame();
    bloom->set_enabled(false);
    auto* noiseBloom = AddBloom();
    noiseBloom->bloomThreshhold = 0.0f;
    noiseBloom->lensflareIntensity = 3.0f;
    noiseBloom->lensflareMode = CameraFx::LensFlareStyle::Ghosting;
    RunFrames(2);
    noiseBloom->set_enabled(false);
    bloom->set_enabled(true);
    RunFrames(1);
    EXPECT_EQ(Frame().MaxDifference(first), 0);
}

TEST_F(PostEffectsTest, BloomOnAnHdrCameraWorksInHalfFloatsAndAddsItsBloom)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = true; });
    auto* bloom = AddBloom();
    bloom->hdr = CameraFx::HDRBloomMode::On;
    RunFrames(2);
    EXPECT_TRUE(bloom->doHdr);
    EXPECT_TRUE(TextureOfSizeExists(kSize / 4, kSize / 4, CameraFx::kFormatARGBHalf));
    EXPECT_EQ(m_Pool.back().inUse, 0u);
    // Without half-float targets the same setting stays in LDR.
    caps->renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = false;
    RunFrames(1);
    EXPECT_FALSE(bloom->doHdr);
}

TEST_F(PostEffectsTest, SunShaftsWorkAtTheirResolutionAndASunBehindCastsNothing)
{
    auto* shafts = AddSunShafts();
    shafts->useDepthTexture = false;
    shafts->radialBlurIterations = 0;
    shafts->resolution = CameraFx::SunShaftsResolution::Low;
    RenderIntoTexture(1024, 768);
    RunFrames(1);
    EXPECT_EQ(shafts->radialBlurIterations, 1);
    EXPECT_TRUE(TextureOfSizeExists(256, 192));
    shafts->resolution = CameraFx::SunShaftsResolution::High;
    shafts->radialBlurIterations = 2;
    RunFrames(1);
    EXPECT_FALSE(TextureOfSizeExists(512, 384));
    // After two iterations at radius 2.5: 60 / 768 is what the last step leaves set.
    EXPECT_FLOAT_EQ(shafts->sunShaftsMaterial->GetVector(Id("_BlurRadius4")).x, 2.5f * 24.0f / 768.0f);
    m_Camera->set_targetTexture(nullptr);

    // The sun behind the camera.
    Vexil::GameObject& sun = m_Scripts.MakeObject("Sun");
    auto* sunObject = static_cast<VexilEngine::GameObject*>(GetOrCreateScriptingObject(&sun));
    sunObject->get_transform()->set_position(VexilEngine::Vector3{0, 0, -10});
    shafts->sunTransform = sunObject->get_transform();
    shafts->resolution = CameraFx::SunShaftsResolution::Normal;
    m_Pool.clear();
    RunFrames(3);
    const VexilEngine::Vector4 colour = shafts->sunShaftsMaterial->GetVector(Id("_SunColor"));
    EXPECT_EQ(colour.x, 0.0f);
    EXPECT_EQ(colour.w, 0.0f);
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
    ExpectPoolSteady();
    // With the depth mask the camera asks for its depth texture.
    shafts->useDepthTexture = true;
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
}

TEST_F(PostEffectsTest, TonemappingsOperatorsTheirParametersAndItsKeptTextures)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = true;
        c.renderTextureFormatSupport[CameraFx::kFormatRGHalf] = true;
    });
    const size_t before = LiveRenderTextures();
    auto* tonemapping = AddTonemapping();
    tonemapping->exposureAdjustment = 0.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(tonemapping->exposureAdjustment, 0.001f);

    // The user curve: a curve ending at time 4 scales the lookup by a quarter.
    tonemapping->type = CameraFx::TonemapperType::UserCurve;
    auto* curve = Transil::New<VexilEngine::AnimationCurve>();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
    (*keys)[0] = VexilEngine::Keyframe{0.0f, 0.0f, 0.25f, 0.25f};
    (*keys)[1] = VexilEngine::Keyframe{4.0f, 1.0f, 0.25f, 0.25f};
    curve->SetKeys(keys);
    tonemapping->remapCurve = curve;
    RunFrames(1);
    EXPECT_FLOAT_EQ(tonemapping->tonemapMaterial->GetFloat(Id("_RangeScale")), 0.25f);
    ASSERT_TRUE(CameraFx::Present(tonemapping->curveTex));

    // The adaptive operator: the first frame makes rt in RGHalf, the pyramid of a 16 square has 8, 4, 2 and 1.
    tonemapping->type = CameraFx::TonemapperType::AdaptiveReinhardAutoWhite;
    tonemapping->adaptiveTextureSize = CameraFx::AdaptiveTexSize::Square16;
    RunFrames(2);
    ASSERT_TRUE(CameraFx::Present(tonemapping->rt));
    EXPECT_EQ(tonemapping->rt->get_format(), CameraFx::kFormatRGHalf);
    for (int size : {16, 8, 4, 2, 1})
        EXPECT_TRUE(TextureOfSizeExists(size, size, CameraFx::kFormatRGHalf)) << size;
    // Sizes outside the enumeration are clamped into it.
    for (int32_t size : {0, 5000}) {
        tonemapping->adaptiveTextureSize = static_cast<CameraFx::AdaptiveTexSize>(size);
        RunFrames(1);
        EXPECT_EQ(m_Pool.back().inUse, 0u) << size;
    }
    EXPECT_TRUE(TextureOfSizeExists(1024, 1024, CameraFx::kFormatRGHalf));
    // A type outside the enumeration: the error and a copy.
    tonemapping->type = static_cast<CameraFx::TonemapperType>(9);
    {
        ConsoleCapture console;
        RunFrames(1);
        EXPECT_EQ(console.Count("No valid adaptive tonemapper type found!"), 1);
    }
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
    EXPECT_EQ(m_Pool.back().inUse, 0u);

    // Disabling destroys the kept textures.
    tonemapping->set_enabled(false);
    EXPECT_EQ(tonemapping->rt, nullptr);
    EXPECT_EQ(tonemapping->curveTex, nullptr);
    EXPECT_EQ(LiveRenderTextures(), before + PoolTextures());
}

TEST_F(PostEffectsTest, TonemappingWithoutHalfFloatsDisablesItselfAndCopies)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = false; });
    auto* tonemapping = AddTonemapping();
    ConsoleCapture console;
    RunFrames(2);
    EXPECT_EQ(console.Count("The image effect Main Camera (Tonemapping) has been disabled"), 1);
    EXPECT_FALSE(tonemapping->get_enabled());
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
}

TEST_F(PostEffectsTest, TheOverlayAndTheTiltShiftPickTheirPassesAndSizes)
{
    auto* overlay = AddEffect<CameraFx::ScreenOverlay>();
    overlay->overlayShader = EffectShader("BlendModesOverlay.shader");
    overlay->texture = WhiteTexture();
    // Additive (pass 0) of white: white; alpha-blended (pass 4) white of full alpha: white too; multiply by white:
    // the picture.
    overlay->blendMode = CameraFx::OverlayBlendMode::Additive;
    RunFrames(1);
    EXPECT_EQ(Frame().At(kDotX - 10, kDotY), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    overlay->blendMode = CameraFx::OverlayBlendMode::Multiply;
    RunFrames(1);
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
    overlay->blendMode = CameraFx::OverlayBlendMode::AlphaBlend;
    RunFrames(1);
    EXPECT_EQ(Frame().At(kDotX - 10, kDotY)[0], 255);
    overlay->set_enabled(false);

    auto* tilt = AddEffect<CameraFx::TiltShiftHdr>();
    tilt->tiltShiftShader = EffectShader("TiltShiftHdrLensBlur.shader");
    tilt->maxBlurSize = -3.0f;
    tilt->quality = CameraFx::TiltShiftQuality::High;
    tilt->mode = CameraFx::TiltShiftMode::IrisMode;
    RunFrames(1);
    EXPECT_EQ(tilt->tiltShiftMaterial->GetFloat(Id("_BlurSize")), 0.0f);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
    tilt->maxBlurSize = 5.0f;
    tilt->downsample = 1;
    RenderIntoTexture(1001, 601);
    RunFrames(1);
    EXPECT_TRUE(TextureOfSizeExists(500, 300));
    for (int32_t shift : {-1, 40}) {
        tilt->downsample = shift;
        RunFrames(1);
        EXPECT_EQ(m_Pool.back().inUse, 0u) << shift;
    }
}

TEST_F(PostEffectsTest, TheVignettesModes)
{
    auto* vignette = AddEffect<CameraFx::Vignetting>();
    vignette->vignetteShader = EffectShader("Vignetting.shader");
    vignette->separableBlurShader = EffectShader("SeparableBlur.shader");
    vignette->chromAberrationShader = EffectShader("ChromaticAberration.shader");
    // No darkening and no blur: no temporary of the effect's own, the source clamped, read straight.
    vignette->intensity = 0.0f;
    RunFrames(3);
    const int32_t created = m_Pool.back().created;
    vignette->luminanceDependency = 0.0f;
    vignette->mode = CameraFx::AberrationMode::Advanced;
    RunFrames(1);
    EXPECT_EQ(m_Pool.back().created, created);
    EXPECT_FLOAT_EQ(vignette->chromAberrationMaterial->GetFloat(Id("_Luminance")), 1.0f / VexilEngine::Mathf::Epsilon);
    // The corner blur on 1024 x 768: four blurs at 512 x 384, the first offsets along y then x.
    vignette->blur = 0.5f;
    vignette->intensity = 0.375f;
    RenderIntoTexture(1024, 768);
    RunFrames(1);
    EXPECT_TRUE(TextureOfSizeExists(512, 384));
    const Vector4 last = vignette->separableBlurMaterial->GetVector(Id("offsets"));
    EXPECT_FLOAT_EQ(last.x, 0.75f / 512.0f / (1024.0f / 768.0f));
    EXPECT_EQ(last.y, 0.0f);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

TEST_F(PostEffectsTest, TheOcclusionEffectsSetTheirParametersAndKeepAFlatWallLight)
{
    m_Camera->set_orthographic(false);
    RunFrames(1);
    const Picture bare = Frame();
    auto* ssao = AddEffect<CameraFx::SSAOEffect>();
    ssao->m_SSAOShader = EffectShader("SSAOShader.shader");
    ssao->m_Downsampling = 0;
    ssao->m_Blur = 0;
    m_Pool.clear();
    RunFrames(3);
    ASSERT_TRUE(ssao->get_enabled());
    EXPECT_EQ(ssao->m_Downsampling, 1);
    // Without a random texture the noise scale is the occlusion texture's size.
    const Vector4 noise = ssao->m_SSAOMaterial->GetVector(Id("_NoiseScale"));
    EXPECT_FLOAT_EQ(noise.x, float(kSize));
    EXPECT_FLOAT_EQ(noise.y, float(kSize));
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 2, 2);
    ExpectPoolSteady();
    // The picture is a flat wall facing the camera: nothing darkens it.
    EXPECT_LE(Frame().MaxDifference(bare), 1);
    ssao->set_enabled(false);

    // A material without five passes disables it at start.
    auto* wrong = AddEffect<CameraFx::SSAOEffect>();
    wrong->m_SSAOShader = EffectShader("SepiaTone.shader");
    RunFrames(1);
    EXPECT_FALSE(wrong->get_enabled());

    auto* obscurance = AddEffect<CameraFx::AmbientObscurance>();
    obscurance->aoShader = EffectShader("ScreenSpaceAmbientObscurance.shader");
    obscurance->blurIterations = 0;
    m_Pool.clear();
    RunFrames(3);
    EXPECT_LE(Frame().MaxDifference(bare), 1);
    ExpectPoolSteady();
    for (int32_t shift : {-1, 40}) {
        obscurance->downsample = shift;
        RunFrames(1);
        EXPECT_EQ(m_Pool.back().inUse, 0u) << shift;
    }
}

}  // namespace

}  // namespace PostEffectsTestsFile
