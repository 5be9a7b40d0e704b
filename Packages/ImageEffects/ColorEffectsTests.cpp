// The one-pass effects against the reference formulas (Tools/ImageEffectReference), within 1 per channel on both
// OpenGL ES levels: sepia, the grayscale ramp at two offsets, the colour ramp, the vignette's darkening with the
// aberration off; a twirl of angle 0 leaves the frame as it is. Each frame gives every temporary back and, from the
// third frame on, makes none.
#include "Packages/ImageEffects/ColorEffects.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"
#include "Packages/ImageEffects/Vignetting.h"

#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "Tools/ImageEffectReference/ReferenceEffects.h"

#include <gtest/gtest.h>

#include <functional>

namespace ColorEffectsTestsFile {

namespace {

using namespace EffectsTest;
namespace Ref = ImageEffectReference;

// One texel for each 8-bit level, so a channel value selects the texel of the same number.
constexpr int kRampWidth = 256;

// The test ramp: texel i is (i, 255 - i, i / 2), neighbours at most 1 apart on every channel.
Ref::Image RampImage()
{
    // Each channel follows a different formula, so a mixed-up channel shows: texel 200 is (200,
    // 55, 100). The gentle slope means that a lookup landing one texel off changes the result by
    // at most 1, which the tests tolerate.
    Ref::Image ramp{kRampWidth, 1, std::vector<uint8_t>(kRampWidth * 4)};
    for (int i = 0; i < kRampWidth; ++i) {
        ramp.rgba[size_t(i) * 4 + 0] = uint8_t(i);
        ramp.rgba[size_t(i) * 4 + 1] = uint8_t(255 - i);
        ramp.rgba[size_t(i) * 4 + 2] = uint8_t(i / 2);
        ramp.rgba[size_t(i) * 4 + 3] = 255;
    }
    return ramp;
}

// These two convert between the rig's picture type and the reference program's image type; size
// and RGBA bytes carry over unchanged.
Ref::Image AsImage(const Picture& picture) { return Ref::Image{picture.width, picture.height, picture.rgba}; }
Picture AsPicture(const Ref::Image& image) { return Picture{image.width, image.height, image.rgba}; }

// The parameter is the OpenGL ES level, handed to the rig's constructor, so every test body runs
// once per level.
class ColorEffectsTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    ColorEffectsTest() : EffectsRig(GetParam()) {}

    // Built from RampImage, the same texels the reference receives, so a difference in the frame
    // cannot come from two different ramps.
    VexilEngine::Texture* RampTexture()
    {
        const Ref::Image ramp = RampImage();
        auto* texture =
            Transil::New<VexilEngine::Texture2D>(kRampWidth, 1, VexilEngine::Texture2D::kFormatARGB32, false);
        std::vector<VexilEngine::Color32> texels;
        for (int i = 0; i < kRampWidth; ++i)
            texels.push_back(
                {ramp.rgba[size_t(i) * 4], ramp.rgba[size_t(i) * 4 + 1], ramp.rgba[size_t(i) * 4 + 2], 255});
        texture->SetPixels32(ArrayOf(texels));
        texture->set_filterMode(0);
        texture->set_wrapMode(1);
        texture->Apply();
        return texture;
    }

    // Four frames through the effect; the last compared with the reference.
    void ExpectFrame(const Ref::Image& expected, int tolerance)
    {
        // Four frames give the temporaries two frames to settle and leave two more to check for
        // steadiness.
        RunFrames(4);
        const Picture frame = Frame();
        EXPECT_LE(frame.MaxDifference(AsPicture(expected)), tolerance);
        // The pool record has one entry per frame. Nothing may be in use at the end of any frame,
        // and created must stop growing: entry 2 is compared with entry 1, and entry 3 with entry
        // 2.
        for (size_t i = 0; i < m_Pool.size(); ++i) {
            EXPECT_EQ(m_Pool[i].inUse, 0u) << "frame " << i;
            if (i >= 2) {
                EXPECT_EQ(m_Pool[i].created, m_Pool[i - 1].created) << "frame " << i;
            }
        }
    }
};

TEST_P(ColorEffectsTest, SepiaMatchesItsFormula)
{
    AddEffect<CameraFx::SepiaToneEffect>()->shader = EffectShader("SepiaTone.shader");
    ExpectFrame(Ref::Sepia(AsImage(TestPicture(kSize))), 1);
}

TEST_P(ColorEffectsTest, GrayscaleLooksItsRampUpAtTheLuminancePlusTheOffset)
{
    // With an offset of 0.25, a luminance of 0.5 reads the ramp at 0.75, and white reads at 1.25,
    // beyond its end, so the second round also covers the ramp's edge.
    for (float offset : {0.0f, 0.25f}) {
        SCOPED_TRACE(offset);
        auto* gray = AddEffect<CameraFx::GrayscaleEffect>();
        gray->shader = EffectShader("Grayscale.shader");
        gray->textureRamp = RampTexture();
        gray->rampOffset = offset;
        ExpectFrame(Ref::Grayscale(AsImage(TestPicture(kSize)), RampImage(), offset), 1);
        // The first effect has to go before the next round adds another, or the frame would pass
        // through both. Clearing the pool record restarts its index at 0, which ExpectFrame relies
        // on to skip the two settling frames.
        VexilEngine::Object::DestroyImmediate(gray);
        m_Pool.clear();
    }
}

TEST_P(ColorEffectsTest, TheColourRampMapsEachChannelThroughItsOwn)
{
    auto* ramp = AddEffect<CameraFx::ColorCorrectionEffect>();
    ramp->shader = EffectShader("ColorCorrection.shader");
    ramp->textureRamp = RampTexture();
    ExpectFrame(Ref::ColorRamp(AsImage(TestPicture(kSize)), RampImage()), 1);
}

TEST_P(ColorEffectsTest, TheVignetteDarkensByItsFormulaWithTheAberrationOff)
{
    auto* vignette = AddEffect<CameraFx::Vignetting>();
    vignette->vignetteShader = EffectShader("Vignetting.shader");
    vignette->separableBlurShader = EffectShader("SeparableBlur.shader");
    vignette->chromAberrationShader = EffectShader("ChromaticAberration.shader");
    // With the aberration at zero, the darkening is the only change left to compare.
    vignette->chromaticAberration = 0.0f;
    // The reference takes the intensity from the component itself, so the test follows the default
    // if that changes.
    ExpectFrame(Ref::Vignette(AsImage(TestPicture(kSize)), vignette->intensity), 1);
}

TEST_P(ColorEffectsTest, ATwirlOfNoAngleAndAVortexOfNoAngleLeaveTheFrame)
{
    auto* twirl = AddEffect<CameraFx::TwirlEffect>();
    twirl->shader = EffectShader("Twirl.shader");
    twirl->angle = 0.0f;
    // The tolerance is 0 here, unlike in the formula tests: with no angle every pixel must come
    // back exactly.
    ExpectFrame(AsImage(TestPicture(kSize)), 0);
    // Guards against a hollow pass: an effect that never ran would also leave the frame alone, so
    // a real angle must move some channel by more than 10.
    twirl->angle = 50.0f;
    RunFrames(1);
    EXPECT_GT(Frame().MaxDifference(TestPicture(kSize)), 10);
    // Removes the twirl so that the vortex is tested alone, and resets the pool record for its own
    // four frames.
    VexilEngine::Object::DestroyImmediate(twirl);
    m_Pool.clear();
    auto* vortex = AddEffect<CameraFx::VortexEffect>();
    vortex->shader = EffectShader("Vortex.shader");
    vortex->angle = 0.0f;
    ExpectFrame(AsImage(TestPicture(kSize)), 0);
}

// Runs each test for levels 2 and 3, and the generator names the instances GLES2 and GLES3, so a
// failure shows its level.
INSTANTIATE_TEST_SUITE_P(Levels, ColorEffectsTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace

}  // namespace ColorEffectsTestsFile
