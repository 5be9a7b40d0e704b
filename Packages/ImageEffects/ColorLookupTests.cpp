// The colour curves and the 3D lookup table against the reference program (Tools/ImageEffectReference) on both
// OpenGL ES levels, within 1 per channel; the curves' baking, the table's conversions (a strip of the wrong shape
// is refused and the previous table kept), the values the table's material gets, and what each effect gives
// back when it goes.
#include "Packages/ImageEffects/ColorCorrectionCurves.h"
#include "Packages/ImageEffects/ColorCorrectionLut.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "TestSupport/LogCapture.h"
#include "Tools/ImageEffectReference/ReferenceEffects.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ColorLookupTestsFile {

namespace {

using namespace EffectsTest;
namespace Ref = ImageEffectReference;
using VexilEngine::Color;
using VexilEngine::Shader;

int32_t Id(const char* name) { return Shader::PropertyToID(Transil::String::New(name)); }
Ref::Image AsImage(const Picture& picture) { return Ref::Image{picture.width, picture.height, picture.rgba}; }
Picture AsPicture(const Ref::Image& image) { return Picture{image.width, image.height, image.rgba}; }

// A piecewise-linear curve: keys whose tangents are their segments' slopes.
VexilEngine::AnimationCurve* LinearCurve(const Ref::Curve& reference)
{
    const auto& k = reference.keys;
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(int32_t(k.size()));
    for (size_t i = 0; i < k.size(); ++i) {
        const float in = i > 0 ? (k[i].second - k[i - 1].second) / (k[i].first - k[i - 1].first) : 0.0f;
        const float out = i + 1 < k.size() ? (k[i + 1].second - k[i].second) / (k[i + 1].first - k[i].first) : 0.0f;
        (*keys)[int32_t(i)] =
            VexilEngine::Keyframe{k[i].first, k[i].second, i > 0 ? in : out, i + 1 < k.size() ? out : in};
    }
    auto* curve = Transil::New<VexilEngine::AnimationCurve>();
    curve->SetKeys(keys);
    return curve;
}

class ColorLookupTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    ColorLookupTest() : EffectsRig(GetParam()) {}

    CameraFx::ColorCorrectionCurves* AddCurves()
    {
        auto* curves = AddEffect<CameraFx::ColorCorrectionCurves>();
        curves->simpleColorCorrectionCurvesShader = EffectShader("ColorCorrectionCurvesSimple.shader");
        curves->colorCorrectionCurvesShader = EffectShader("ColorCorrectionCurves.shader");
        curves->colorCorrectionSelectiveShader = EffectShader("ColorCorrectionSelective.shader");
        return curves;
    }
    CameraFx::ColorCorrectionLut* AddLut()
    {
        auto* lut = AddEffect<CameraFx::ColorCorrectionLut>();
        lut->shader = EffectShader("ColorCorrection3DLut.shader");
        return lut;
    }
    // A strip of dim slices side by side (dim^2 x dim) holding the reference table, as GetPixels rows run.
    VexilEngine::Texture2D* Strip(const Ref::Table3D& table, int width, int height)
    {
        const int dim = table.dim;
        auto* strip = Transil::New<VexilEngine::Texture2D>(width, height, VexilEngine::Texture2D::kFormatARGB32, false);
        std::vector<Color> texels(size_t(width) * height, Color{0, 0, 0, 1});
        for (int y = 0; y < height && y < dim; ++y)
            for (int x = 0; x < dim * dim && x < width; ++x) {
                const int k = x / dim, i = x - k * dim, j = dim - 1 - y;
                const size_t at = (size_t(i) + size_t(j) * dim + size_t(k) * dim * dim) * 3;
                texels[size_t(x) + size_t(y) * width] = Color{table.rgb[at], table.rgb[at + 1], table.rgb[at + 2], 1};
            }
        strip->SetPixels(ArrayOf(texels));
        strip->Apply();
        return strip;
    }
    // Frames through the effect; the last compared with the reference, every temporary back, none made from the
    // third frame on.
    void ExpectFrame(const Ref::Image& expected, int tolerance)
    {
        m_Pool.clear();
        RunFrames(4);
        EXPECT_LE(Frame().MaxDifference(AsPicture(expected)), tolerance);
        ExpectPoolSteady();
    }
};

TEST_P(ColorLookupTest, IdentityCurvesBakeEachColumnToItsGreyLevelAndOutOfRangeValuesAreClamped)
{
    auto* curves = AddCurves();
    RunFrames(1);
    ASSERT_TRUE(CameraFx::Present(curves->rgbChannelTex));
    auto texel = [&](int x, int row) { return (*curves->rgbChannelTex->GetPixels())[x + row * 256].r; };
    for (int row = 0; row < 3; ++row)
        for (int x : {0, 1, 77, 128, 254, 255})
            EXPECT_NEAR(texel(x, row), x / 255.0f, 0.5f / 255.0f) << row << " " << x;
    // A curve from -1 to 2: clamped per texel, the ends 0 and 1.
    curves->redChannel = LinearCurve(Ref::Curve{{{0.0f, -1.0f}, {1.0f, 2.0f}}});
    curves->UpdateTextures();
    EXPECT_EQ(texel(0, 0), 0.0f);
    EXPECT_EQ(texel(84, 0), 0.0f);
    EXPECT_EQ(texel(255, 0), 1.0f);
    EXPECT_NEAR(texel(128, 0), 128.0f / 255.0f * 3.0f - 1.0f, 0.5f / 255.0f);
    EXPECT_NEAR(texel(128, 1), 128.0f / 255.0f, 0.5f / 255.0f);
}

TEST_P(ColorLookupTest, TheTestCurvesGiveTheReferenceFrame)
{
    const Ref::Curve red{{{0.0f, 0.1f}, {0.5f, 0.8f}, {1.0f, 1.0f}}};
    const Ref::Curve green{{{0.0f, 1.0f}, {1.0f, 0.0f}}};
    const Ref::Curve blue{{{0.0f, 0.0f}, {0.25f, 0.0f}, {1.0f, 0.5f}}};
    auto* curves = AddCurves();
    curves->redChannel = LinearCurve(red);
    curves->greenChannel = LinearCurve(green);
    curves->blueChannel = LinearCurve(blue);
    ExpectFrame(Ref::Curves(AsImage(TestPicture(kSize)), red, green, blue), 1);
}

TEST_P(ColorLookupTest, TheSelectivePassAndTheAdvancedModeTakeTheirRoutes)
{
    auto* curves = AddCurves();
    // The selective pass through one temporary of the frame's size: white to black turns the white panel black.
    curves->selectiveCc = true;
    curves->selectiveToColor = Color{0, 0, 0, 1};
    m_Pool.clear();
    RunFrames(3);
    ExpectPoolSteady();
    EXPECT_TRUE(TextureOfSizeExists(kSize, kSize));
    const int whiteX = kSize * 3 / 8 + 4, panelY = kSize - 8;
    EXPECT_EQ(TestPicture(kSize).At(whiteX, panelY), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(Frame().At(whiteX, panelY)[0], 0);
    // Simple mode asks for no depth; Advanced without depth correction asks for the depth support (the camera's
    // depth texture) and draws with the simple material: the identity curves leave the frame.
    curves->selectiveCc = false;
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 0);
    curves->mode = CameraFx::ColorCorrectionMode::Advanced;
    RunFrames(1);
    EXPECT_TRUE(curves->get_enabled());
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
    // Depth correction with identity curves near and far leaves the frame too.
    curves->useDepthCorrection = true;
    RunFrames(2);
    EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), 1);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

TEST_P(ColorLookupTest, TheIdentityTableAndAConvertedRotationGiveTheReferenceFrames)
{
    auto* lut = AddLut();
    if (!VexilEngine::SystemInfo::get_supports3DTextures()) {
        // A level without 3D textures: the warning and an exact copy.
        ConsoleCapture console;
        RunFrames(2);
        EXPECT_GE(console.Count("has been disabled as it's not supported on the current platform"), 1);
        EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
        return;
    }
    ExpectFrame(Ref::Lookup(AsImage(TestPicture(kSize)), Ref::IdentityTable(16)), 1);
    ASSERT_TRUE(CameraFx::Present(lut->converted3DLut));
    EXPECT_EQ(lut->converted3DLut->get_width(), 16);

    const Ref::Table3D rotation = Ref::RotationTable(16);
    lut->Convert(Strip(rotation, 256, 16), Transil::String::New("rotation"));
    EXPECT_EQ(lut->converted3DLut->get_width(), 16);
    EXPECT_EQ(Transil::String::ToUtf8(lut->basedOnTempTex), "rotation");
    ExpectFrame(Ref::Lookup(AsImage(TestPicture(kSize)), rotation), 1);
}

TEST_P(ColorLookupTest, StripsOfTheWrongShapeAreRefusedAndThePreviousTableKept)
{
    auto* lut = AddLut();
    lut->Convert(Strip(Ref::RotationTable(32), 1024, 32), Transil::String::New("big"));
    ASSERT_TRUE(CameraFx::Present(lut->converted3DLut));
    EXPECT_EQ(lut->converted3DLut->get_width(), 32);
    if (VexilEngine::SystemInfo::get_supports3DTextures()) {
        RunFrames(1);
        EXPECT_FLOAT_EQ(lut->material->GetFloat(Id("_Scale")), 0.96875f);
        EXPECT_FLOAT_EQ(lut->material->GetFloat(Id("_Offset")), 0.015625f);
    }
    const Picture before = Frame();
    VexilEngine::Texture3D* kept = lut->converted3DLut;
    // 256 x 15: floor(sqrt(256)) is 16; 257 x 16: rows of 256 texels would be read from a strip of 257.
    for (auto [w, h] : {std::pair{256, 15}, std::pair{257, 16}}) {
        SCOPED_TRACE(w);
        ConsoleCapture console;
        auto* strip = Strip(Ref::IdentityTable(16), w, h);
        strip->set_name(Transil::String::New("Wrong"));
        lut->Convert(strip, Transil::String::New("wrong"));
        EXPECT_EQ(console.Count("The given 2D texture Wrong cannot be used as a 3D LUT."), 1);
        EXPECT_EQ(lut->converted3DLut, kept);
        EXPECT_EQ(Transil::String::ToUtf8(lut->basedOnTempTex), "");
        RunFrames(1);
        EXPECT_EQ(Frame().MaxDifference(before), 0);
    }
    // No strip at all: the error, and the effect off.
    ConsoleCapture console;
    lut->Convert(nullptr, Transil::String::New(""));
    EXPECT_EQ(console.Count("Couldn't color correct with 3D LUT texture. Image Effect will be disabled."), 1);
    EXPECT_FALSE(lut->get_enabled());
    // Disabling took the material; destroying the effect takes the table.
    EXPECT_EQ(lut->material, nullptr);
    VexilEngine::Object::DestroyImmediate(lut);
    EXPECT_FALSE(CameraFx::Present(kept));
}

TEST_P(ColorLookupTest, WithoutThreeDTexturesTheTableWarnsAndCopies)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.has3DTextures = false; });
    AddLut();
    ConsoleCapture console;
    RunFrames(2);
    EXPECT_GE(console.Count("has been disabled as it's not supported on the current platform"), 1);
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, ColorLookupTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace

}  // namespace ColorLookupTestsFile
