// Tonemapping on OpenGL ES 3: the simple Reinhard curve over an HDR ramp read back from the real shader, and the
// pass each operator draws with, seen through a shader whose every pass writes its own number.
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"
#include "Packages/ImageEffects/Tonemapping.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace TonemappingTestsFile {

namespace {

using namespace EffectsTest;
using CameraFx::TonemapperType;
using VexilEngine::Color;
using VexilEngine::RenderTexture;

// The simple clear shader with eleven passes, pass k writing (16 k, 0, 0, 255) / 255.
std::string PassNumberShader()
{
    std::ifstream in(VEXIL_IMAGE_EFFECTS_SHADERS "/SimpleClear.shader", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t begin = text.find("    Pass {");
    const size_t end = text.rfind("}\nFallback Off");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {};
    // The pass runs up to the sub-shader's closing brace.
    const std::string pass = text.substr(begin, end - begin);
    std::string passes;
    for (int k = 0; k <= 10; ++k) {
        std::string numbered = pass;
        const std::string black = "vec4(0.0, 0.0, 0.0, 0.0)";
        const std::string mark = "vec4(" + std::to_string(16 * k) + ".0 / 255.0, 0.0, 0.0, 1.0)";
        for (size_t at = numbered.find(black); at != std::string::npos; at = numbered.find(black, at))
            numbered.replace(at, black.size(), mark);
        passes += numbered;
    }
    return text.substr(0, begin) + passes + text.substr(end);
}

class TonemappingTest : public EffectsRig {
protected:
    TonemappingTest() : EffectsRig(3) {}

    // The red of the adapted luminance texture (two half-float channels), through a copy into four.
    static float Luminance(RenderTexture* luminance)
    {
        RenderTexture* copy = FilledTarget(4, 4, CameraFx::kFormatARGBHalf, Color{0, 0, 0, 0});
        VexilEngine::Graphics::Blit(luminance, copy);
        return FloatPixel(copy)[0];
    }
};

TEST_F(TonemappingTest, SimpleReinhardMapsAnHdrRampToXOverOnePlusX)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = true; });
    auto* tonemapping = AddEffect<CameraFx::Tonemapping>();
    tonemapping->tonemapper = EffectShader("Tonemapper.shader");
    tonemapping->type = TonemapperType::SimpleReinhard;
    tonemapping->exposureAdjustment = 1.0f;
    RunFrames(1);
    RenderTexture* out = FilledTarget(4, 4, CameraFx::kFormatARGBHalf, Color{0, 0, 0, 0});
    for (float x = 0.0f; x <= 4.0f; x += 0.5f) {
        SCOPED_TRACE(x);
        RenderTexture* in = FilledTarget(4, 4, CameraFx::kFormatARGBHalf, Color{x, x, x, 1.0f});
        tonemapping->OnRenderImage(in, out);
        EXPECT_NEAR(FloatPixel(out)[0], x / (1.0f + x), 1e-3f);
    }
    // The exposure scales the colour before the curve: 2 at exposure 1.5 is 3 / 4.
    tonemapping->exposureAdjustment = 1.5f;
    tonemapping->OnRenderImage(FilledTarget(4, 4, CameraFx::kFormatARGBHalf, Color{2.0f, 2.0f, 2.0f, 1.0f}), out);
    EXPECT_NEAR(FloatPixel(out)[0], 0.75f, 1e-3f);
}

TEST_F(TonemappingTest, EachOperatorDrawsWithItsPassAndTheAdaptiveOnesAdaptTheirLuminance)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) {
        c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = true;
        c.renderTextureFormatSupport[CameraFx::kFormatRGHalf] = true;
    });
    const std::string source = PassNumberShader();
    ASSERT_FALSE(source.empty());
    auto* tonemapping = AddEffect<CameraFx::Tonemapping>();
    tonemapping->tonemapper = ShaderFromSource(source);
    ASSERT_TRUE(tonemapping->tonemapper->get_isSupported());
    tonemapping->adaptiveTextureSize = CameraFx::AdaptiveTexSize::Square16;
    struct Case {
        TonemapperType type;
        int pass;
    };
    for (const Case& c :
         {Case{TonemapperType::SimpleReinhard, 6}, Case{TonemapperType::UserCurve, 4}, Case{TonemapperType::Hable, 5},
          Case{TonemapperType::Photographic, 8}, Case{TonemapperType::OptimizedHejiDawson, 7},
          Case{TonemapperType::AdaptiveReinhard, 0}, Case{TonemapperType::AdaptiveReinhardAutoWhite, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        tonemapping->type = c.type;
        RunFrames(1);
        EXPECT_EQ(Frame().At(kSize / 2, kSize / 2)[0], 16 * c.pass);
    }
    // Adaptation starts afresh after a disable: the new luminance texture is initialised by pass 3, and every
    // later frame adapts it with pass 2.
    for (auto type : {TonemapperType::AdaptiveReinhard, TonemapperType::AdaptiveReinhardAutoWhite}) {
        SCOPED_TRACE(static_cast<int>(type));
        tonemapping->set_enabled(false);
        tonemapping->set_enabled(true);
        tonemapping->type = type;
        RunFrames(1);
        ASSERT_TRUE(CameraFx::Present(tonemapping->rt));
        EXPECT_NEAR(Luminance(tonemapping->rt), 48.0f / 255.0f, 1e-3f);
        RunFrames(1);
        EXPECT_NEAR(Luminance(tonemapping->rt), 32.0f / 255.0f, 1e-3f);
    }
}

}  // namespace

}  // namespace TonemappingTestsFile
