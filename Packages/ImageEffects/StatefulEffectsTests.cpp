// The effects that keep state or measure the image: noise, the accumulation motion blur, the contrast stretch;
// and the blurs and the glow. On OpenGL ES 3 (the shaders of both levels are built by EffectShadersTests).
#include "Packages/ImageEffects/BlurEffects.h"
#include "Packages/ImageEffects/ContrastStretchEffect.h"
#include "Packages/ImageEffects/NoiseAndMotionBlur.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace StatefulEffectsTestsFile {

namespace {

using namespace EffectsTest;
using VexilEngine::Shader;

int32_t Id(const char* name) { return Shader::PropertyToID(Transil::String::New(name)); }

class StatefulEffectsTest : public EffectsRig {
protected:
    StatefulEffectsTest() : EffectsRig(3) {}

    CameraFx::NoiseEffect* AddNoise()
    {
        auto* noise = AddEffect<CameraFx::NoiseEffect>();
        noise->shaderRGB = EffectShader("NoiseRGB.shader");
        noise->shaderYUV = EffectShader("NoiseYUV.shader");
        noise->grainTexture = WhiteTexture();
        noise->scratchTexture = WhiteTexture();
        return noise;
    }
};

TEST_F(StatefulEffectsTest, NoiseClampsItsSettingsBeforeUseAndFallsBackToMonochrome)
{
    auto* noise = AddNoise();
    noise->scratchFPS = 100.0f;
    noise->grainSize = 0.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(noise->scratchFPS, 30.0f);
    EXPECT_FLOAT_EQ(noise->grainSize, 0.1f);
    // The scratch position holds for at most 2 / 30 s from the draw.
    EXPECT_LE(noise->scratchTimeLeft, 2.0f / 30.0f);
    // Grain tiled at the screen's size over the grain texture's (1 x 1) at 1 / grainSize.
    const VexilEngine::Vector4 grain = noise->get_material()->GetVector(Id("_GrainOffsetScale"));
    EXPECT_FLOAT_EQ(grain.z, float(VexilEngine::Screen::get_width()) * 10.0f);
    EXPECT_FLOAT_EQ(grain.w, float(VexilEngine::Screen::get_height()) * 10.0f);
    const VexilEngine::Vector4 intensity = noise->get_material()->GetVector(Id("_Intensity"));
    EXPECT_GE(intensity.x, 0.1f);
    EXPECT_LE(intensity.x, 0.2f);
    EXPECT_GE(intensity.y, 0.05f);
    EXPECT_LE(intensity.y, 0.25f);
    ExpectPoolSteady();

    // Colour asked for, but the colour shader cannot run: the monochrome material, and no colour one.
    auto* mono = AddNoise();
    mono->monochrome = false;
    mono->shaderYUV = ShaderFromSource("Shader \"Hidden/No Subshader\" { Fallback Off }");
    RunFrames(1);
    EXPECT_TRUE(mono->rgbFallback);
    EXPECT_EQ(mono->get_material(), mono->m_MaterialRGB);
    EXPECT_FALSE(CameraFx::Present(mono->m_MaterialYUV));
}

TEST_F(StatefulEffectsTest, NoiseDrawsItsRandomValuesInItsOrderFromASeed)
{
    // Five frames from a fixed seed, replayed against the same generator in the effect's order of draws: the
    // scratch timer and offset (only when the timer has run out), the grain offset, the scratch jitter, then the
    // two intensities. The timer runs out before frame 3; the other frames keep the scratch offset. A swapped
    // draw, a timer not kept across frames or a missing jitter changes the sequence.
    using VexilEngine::Random;
    using VexilEngine::Vector4;
    auto* noise = AddNoise();
    noise->scratchFPS = 30.0f;
    noise->scratchJitter = 0.5f;
    constexpr int kTimerOut = 3;
    struct Seen {
        Vector4 grain, scratch, intensity;
        float timeLeft;
    };
    std::vector<Seen> seen;
    GetGlobalRandom()->Seed(4321);
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == kTimerOut)
            noise->scratchTimeLeft = 0.0f;
        RunFrames(1);
        VexilEngine::Material* material = noise->get_material();
        seen.push_back({material->GetVector(Id("_GrainOffsetScale")), material->GetVector(Id("_ScratchOffsetScale")),
                        material->GetVector(Id("_Intensity")), noise->scratchTimeLeft});
    }
    GetGlobalRandom()->Seed(4321);
    float timeLeft = 0.0f, scratchX = 0.0f, scratchY = 0.0f, frameTime = 0.0f;
    int scratchMoves = 0;
    for (int frame = 0; frame < static_cast<int>(seen.size()); ++frame) {
        SCOPED_TRACE(frame);
        const Seen& s = seen[size_t(frame)];
        if (frame == kTimerOut)
            timeLeft = 0.0f;
        if (timeLeft <= 0.0f) {
            timeLeft = Random::get_value() * 2.0f / 30.0f;
            scratchX = Random::get_value();
            scratchY = Random::get_value();
            ++scratchMoves;
        }
        // The frame time, whatever the loop's clock gives, is the first frame's drop of the timer.
        if (frame == 0)
            frameTime = timeLeft - s.timeLeft;
        timeLeft -= frameTime;
        EXPECT_NEAR(s.timeLeft, timeLeft, 1e-6f);
        EXPECT_FLOAT_EQ(s.grain.x, Random::get_value());
        EXPECT_FLOAT_EQ(s.grain.y, Random::get_value());
        EXPECT_FLOAT_EQ(s.scratch.x, scratchX + Random::get_value() * 0.5f);
        EXPECT_FLOAT_EQ(s.scratch.y, scratchY + Random::get_value() * 0.5f);
        EXPECT_FLOAT_EQ(s.intensity.x, Random::Range(0.1f, 0.2f));
        EXPECT_FLOAT_EQ(s.intensity.y, Random::Range(0.05f, 0.25f));
    }
    EXPECT_GE(frameTime, 0.0f);
    EXPECT_EQ(scratchMoves, 2);
    EXPECT_NE(seen[1].grain.x, seen[2].grain.x);
}

TEST_F(StatefulEffectsTest, NoiseWithoutItsTexturesRaisesOnceAFrameAndKeepsNothing)
{
    auto* noise = AddNoise();
    noise->grainTexture = nullptr;
    ConsoleCapture console;
    RunFrames(3);
    EXPECT_EQ(console.Count("NullReferenceException"), 3);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
    // Without shaders it says so at start and stops.
    auto* bare = AddEffect<CameraFx::NoiseEffect>();
    RunFrames(1);
    EXPECT_EQ(console.Count("Noise shaders are not set up! Disabling noise effect."), 1);
    EXPECT_FALSE(bare->get_enabled());
}

TEST_F(StatefulEffectsTest, MotionBlurAccumulatesAStillSceneToItselfAndDropsItsHistoryOnResize)
{
    const size_t before = LiveRenderTextures();
    auto* blur = AddEffect<CameraFx::MotionBlur>();
    blur->shader = EffectShader("MotionBlur.shader");
    blur->blurAmount = 1.0f;
    RunFrames(4);
    EXPECT_FLOAT_EQ(blur->blurAmount, 0.92f);
    EXPECT_NEAR(blur->get_material()->GetFloat(Id("_AccumOrig")), 0.08f, 1e-6f);
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
    ASSERT_TRUE(CameraFx::Present(blur->accumTexture));
    EXPECT_EQ(blur->accumTexture->get_width(), kSize);
    ExpectPoolSteady();

    // Another size: a new history, whose first frame is the source.
    VexilEngine::RenderTexture* target = RenderIntoTexture(128, 64);
    RunFrames(1);
    EXPECT_EQ(blur->accumTexture->get_width(), 128);
    EXPECT_EQ(blur->accumTexture->get_height(), 64);
    blur->extraBlur = true;
    RunFrames(2);
    EXPECT_EQ(m_Pool.back().inUse, 0u);

    m_Camera->set_targetTexture(nullptr);
    VexilEngine::Object::DestroyImmediate(target);
    blur->set_enabled(false);
    EXPECT_FALSE(CameraFx::Present(blur->accumTexture));
    EXPECT_EQ(LiveRenderTextures(), before + PoolTextures());
}

TEST_F(StatefulEffectsTest, ContrastStretchReducesToOnePixelAndAlternatesItsAdaptationTextures)
{
    auto* stretch = AddEffect<CameraFx::ContrastStretchEffect>();
    stretch->shaderLum = EffectShader("ContrastStretchLuminance.shader");
    stretch->shaderReduce = EffectShader("ContrastStretchReduction.shader");
    stretch->shaderAdapt = EffectShader("ContrastStretchAdaptation.shader");
    stretch->shaderApply = EffectShader("ContrastStretchApply.shader");
    stretch->adaptationSpeed = 0.0f;
    RenderIntoTexture(640, 480);
    std::vector<int32_t> indices;
    for (int i = 0; i < 4; ++i) {
        RunFrames(1);
        indices.push_back(stretch->curAdaptIndex);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 0, 1, 0}));
    const int sizes[][2] = {{320, 240}, {160, 120}, {80, 60}, {40, 30}, {20, 15}, {10, 7}, {5, 3}, {2, 1}, {1, 1}};
    for (const auto& size : sizes)
        EXPECT_TRUE(TextureOfSizeExists(size[0], size[1])) << size[0] << " x " << size[1];
    EXPECT_FLOAT_EQ(stretch->get_materialAdapt()->GetVector(Id("_AdaptParams")).x, 0.01f);
    ExpectPoolSteady();
    // The two adaptation textures go with the effect.
    auto* adapt = stretch->adaptRenderTex;
    stretch->set_enabled(false);
    EXPECT_EQ(adapt->Get(0), nullptr);
    EXPECT_EQ(adapt->Get(1), nullptr);
}

TEST_F(StatefulEffectsTest, AFlatGreyFrameStretchesToASteadyFrame)
{
    auto* stretch = AddEffect<CameraFx::ContrastStretchEffect>();
    stretch->shaderLum = EffectShader("ContrastStretchLuminance.shader");
    stretch->shaderReduce = EffectShader("ContrastStretchReduction.shader");
    stretch->shaderAdapt = EffectShader("ContrastStretchAdaptation.shader");
    stretch->shaderApply = EffectShader("ContrastStretchApply.shader");
    // A flat mid grey: the camera's view of the picture's grey panel alone.
    m_Camera->set_orthographicSize(0.01f);
    m_CameraObject->get_transform()->set_position(VexilEngine::Vector3{0.125f, 0.75f, 0.0f});
    // The test loop's frames take no game time: the adaptation moves by its least step, 0.01, a frame.
    RunFrames(60);
    const Picture a = Frame();
    RunFrames(1);
    EXPECT_LE(Frame().MaxDifference(a), 1);
}

TEST_F(StatefulEffectsTest, TheBlursSetTheirTapsAndKeepTheDotsLight)
{
    // Blur at downsample 2: the parameter grows by one an iteration from blurSize / 4.
    auto* blur = AddEffect<CameraFx::Blur>();
    blur->blurShader = EffectShader("MobileBlur.shader");
    blur->downsample = 2;
    blur->blurIterations = 1;
    RunFrames(1);
    VexilEngine::Vector4 parameter = blur->blurMaterial->GetVector(Id("_Parameter"));
    EXPECT_FLOAT_EQ(parameter.x, 0.75f);
    EXPECT_FLOAT_EQ(parameter.y, -0.75f);
    blur->blurIterations = 2;
    RunFrames(1);
    parameter = blur->blurMaterial->GetVector(Id("_Parameter"));
    EXPECT_FLOAT_EQ(parameter.x, 1.75f);
    EXPECT_FLOAT_EQ(parameter.y, -1.75f);
    // Shifts the editor never allows: clamped, a frame still drawn.
    for (int32_t shift : {-1, 40}) {
        blur->downsample = shift;
        RunFrames(1);
        EXPECT_EQ(m_Pool.back().inUse, 0u);
    }

    m_Pool.clear();
    // The white dot blurred at full size, by both kernels: symmetric about it, its light kept within 2 %.
    for (CameraFx::BlurType type : {CameraFx::BlurType::StandardGauss, CameraFx::BlurType::SgxGauss}) {
        SCOPED_TRACE(int(type));
        blur->downsample = 0;
        blur->blurSize = 1.0f;
        blur->blurIterations = 1;
        blur->blurType = type;
        RunFrames(1);
        const Picture frame = Frame();
        double total = 0;
        for (int y = kDotY - 12; y <= kDotY + 12; ++y)
            for (int x = kDotX - 12; x <= kDotX + 12; ++x)
                total += frame.At(x, y)[0];
        EXPECT_NEAR(total, 255.0, 255.0 * 0.02);
        for (int d = 1; d <= 6; ++d) {
            EXPECT_NEAR(frame.At(kDotX + d, kDotY)[0], frame.At(kDotX - d, kDotY)[0], 1) << d;
            EXPECT_NEAR(frame.At(kDotX, kDotY + d)[0], frame.At(kDotX, kDotY - d)[0], 1) << d;
        }
    }
    ExpectPoolSteady();
}

TEST_F(StatefulEffectsTest, TheOldBlurAndTheGlowSetTheirTapsAndColours)
{
    auto* glow = AddEffect<CameraFx::GlowEffect>();
    glow->compositeShader = EffectShader("GlowCompose.shader");
    glow->blurShader = EffectShader("GlowConeTap.shader");
    glow->downsampleShader = EffectShader("GlowDownsample.shader");
    glow->glowIntensity = 20.0f;
    glow->blurIterations = 40;
    glow->blurSpread = 0.2f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(glow->glowIntensity, 10.0f);
    EXPECT_EQ(glow->blurIterations, 30);
    EXPECT_FLOAT_EQ(glow->blurSpread, 0.5f);
    EXPECT_FLOAT_EQ(glow->get_blurMaterial()->GetColor(Id("_Color")).a, 1.25f);
    EXPECT_FLOAT_EQ(glow->get_compositeMaterial()->GetColor(Id("_Color")).a, 1.0f);
    // Iteration 2 at spread 0.7: taps 1.9 texels out (the blit hands the first one as "_BlurOffsets").
    glow->blurSpread = 0.7f;
    glow->blurIterations = 3;
    RunFrames(1);
    const VexilEngine::Color offsets = glow->get_blurMaterial()->GetColor(Id("_BlurOffsets"));
    EXPECT_NEAR(offsets.r, 1.9f, 1e-5f);
    EXPECT_NEAR(offsets.g, 1.9f, 1e-5f);
    VexilEngine::Object::DestroyImmediate(glow);

    // The old blur with no iterations is the quarter-size four-tap downsample, stretched.
    auto* old = AddEffect<CameraFx::BlurEffect>();
    old->blurShader = EffectShader("BlurEffectConeTaps.shader");
    old->iterations = 0;
    m_Pool.clear();
    RunFrames(3);
    EXPECT_TRUE(TextureOfSizeExists(kSize / 4, kSize / 4));
    EXPECT_GT(Frame().MaxDifference(TestPicture(kSize)), 10);
    ExpectPoolSteady();
    old->set_enabled(false);
    EXPECT_FALSE(CameraFx::Present(CameraFx::BlurEffect::m_Material));
}

}  // namespace

}  // namespace StatefulEffectsTestsFile
