// The older bloom on OpenGL ES 3: its frame with each flare style, the bright pass's threshold vector and what it
// leaves in a half-float target at and above the threshold, read back as floats.
#include "Packages/ImageEffects/BloomAndLensFlares.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace BloomAndLensFlaresTestsFile {

namespace {

using namespace EffectsTest;
using CameraFx::BloomAndLensFlares;
using VexilEngine::Color;
using VexilEngine::RenderTexture;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class BloomAndLensFlaresTest : public EffectsRig {
protected:
    BloomAndLensFlaresTest() : EffectsRig(3) {}

    BloomAndLensFlares* AddOlderBloom()
    {
        auto* bloom = AddEffect<BloomAndLensFlares>();
        bloom->screenBlendShader = EffectShader("BlendForBloom.shader");
        bloom->lensFlareShader = EffectShader("LensFlareCreate.shader");
        bloom->vignetteShader = EffectShader("VignetteShader.shader");
        bloom->separableBlurShader = EffectShader("SeparableBlur.shader");
        bloom->addBrightStuffOneOneShader = EffectShader("BlendOneOne.shader");
        bloom->hollywoodFlaresShader = EffectShader("MultiPassHollywoodFlares.shader");
        bloom->brightPassFilterShader = EffectShader("BrightPassFilter.shader");
        return bloom;
    }
};

TEST_F(BloomAndLensFlaresTest, BloomsWithEachFlareStyleAndGivesItsTexturesBack)
{
    auto* bloom = AddOlderBloom();
    bloom->bloomBlurIterations = 0;
    RunFrames(1);
    EXPECT_EQ(bloom->bloomBlurIterations, 1);
    EXPECT_TRUE(bloom->get_enabled());
    EXPECT_FALSE(bloom->doHdr);
    // Work at a quarter of the frame, in the default format on an LDR camera.
    EXPECT_TRUE(TextureOfSizeExists(kSize / 4, kSize / 4));
    EXPECT_FALSE(TextureOfSizeExists(kSize / 4, kSize / 4, CameraFx::kFormatARGBHalf));
    const Picture bloomOnly = Frame();
    EXPECT_GT(bloomOnly.MaxDifference(TestPicture(kSize)), 8);

    bloom->lensflares = true;
    bloom->lensflareIntensity = 2.0f;
    bloom->lensflareThreshhold = 0.1f;
    for (auto style : {CameraFx::LensflareStyle34::Ghosting, CameraFx::LensflareStyle34::Anamorphic,
                       CameraFx::LensflareStyle34::Combined}) {
        SCOPED_TRACE(static_cast<int>(style));
        bloom->lensflareMode = style;
        m_Pool.clear();
        RunFrames(2);
        EXPECT_GT(Frame().MaxDifference(bloomOnly), 2);
        EXPECT_EQ(m_Pool.back().inUse, 0u);
    }
}

TEST_F(BloomAndLensFlaresTest, AThresholdOfOneLeavesAnLdrFrameAsItWas)
{
    // 1 / (1 - 1) is +infinity, handed to the shader as such; nothing of an 8-bit image lies above 1, and a
    // channel at 1 must give 0, not the NaN of 0 times infinity.
    auto* bloom = AddOlderBloom();
    bloom->bloomThreshhold = 1.0f;
    bloom->screenBlendMode = CameraFx::BloomScreenBlendMode::Add;
    RunFrames(2);
    const VexilEngine::Vector4 threshold = bloom->brightPassFilterMaterial->GetVector(
        VexilEngine::Shader::PropertyToID(Transil::String::New("threshhold")));
    EXPECT_EQ(threshold.x, 1.0f);
    EXPECT_EQ(threshold.y, kInfinity);
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
}

TEST_F(BloomAndLensFlaresTest, TheBrightPassInAHalfFloatTargetHoldsNoNaN)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = true; });
    auto* bloom = AddOlderBloom();
    RunFrames(1);
    // Red above the threshold, green at it, blue below it.
    struct Case {
        bool hdr;
        float threshold;
        std::array<float, 3> expected;
    };
    for (const Case& c : {Case{false, 1.0f, {65504.0f, 0.0f, 0.0f}}, Case{true, 1.0f, {1.0f, 0.0f, 0.0f}},
                          Case{false, 0.5f, {3.0f, 0.0f, 0.0f}}, Case{true, 0.5f, {1.5f, 0.0f, 0.0f}}}) {
        SCOPED_TRACE(testing::Message() << "hdr " << c.hdr << ", threshold " << c.threshold);
        const float at = c.threshold;
        RenderTexture* from = FilledTarget(8, 8, CameraFx::kFormatARGBHalf, Color{2.0f, at, at * 0.5f, 1.0f});
        RenderTexture* to = FilledTarget(8, 8, CameraFx::kFormatARGBHalf, Color{-1.0f, -1.0f, -1.0f, -1.0f});
        bloom->doHdr = c.hdr;
        bloom->BrightFilter(c.threshold, 0.0f, from, to);
        const std::array<float, 4> pixel = FloatPixel(to);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_FALSE(std::isnan(pixel[channel])) << channel;
            EXPECT_NEAR(pixel[channel], c.expected[channel], 1e-3f * (1.0f + c.expected[channel])) << channel;
        }
    }
}

}  // namespace

}  // namespace BloomAndLensFlaresTestsFile
