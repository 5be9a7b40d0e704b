// The fisheye, edge detection, contrast enhance, crease, fast bloom, global fog, filmic grain and the scatter depth
// of field on the rig, both
// OpenGL ES levels: each one's settings of no strength leave the frame (within 1), the values and sizes its frame
// hands its materials and temporaries, and every temporary back within the frame.
#include "Packages/ImageEffects/ContrastEnhance.h"
#include "Packages/ImageEffects/DepthOfField34.h"
#include "Packages/ImageEffects/DepthOfFieldScatter.h"
#include "Packages/ImageEffects/EffectHelpers.h"
#include "Packages/ImageEffects/FastBloom.h"
#include "Packages/ImageEffects/FisheyeAndEdges.h"
#include "Packages/ImageEffects/GlobalFog.h"
#include "Packages/ImageEffects/NoiseAndGrain.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace FrameFilterTestsFile {

namespace {

using namespace EffectsTest;
using VexilEngine::Color;
using VexilEngine::Shader;
using VexilEngine::Vector3;
using VexilEngine::Vector4;

int32_t Id(const char* name) { return Shader::PropertyToID(Transil::String::New(name)); }

class FrameFilterTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    FrameFilterTest() : EffectsRig(GetParam()) {}

    // Frames through the effect: the last within the tolerance of the test picture, the pool steady.
    void ExpectPicture(int tolerance)
    {
        m_Pool.clear();
        RunFrames(3);
        EXPECT_LE(Frame().MaxDifference(TestPicture(kSize)), tolerance);
        ExpectPoolSteady();
    }
    ::Camera& NativeCamera() { return *reinterpret_cast<::Camera*>(m_Camera->GetCachedPtr()); }
    // The picture's shader with a shadow-caster pass, so that the camera's depth texture holds its depth.
    void GivePictureDepth()
    {
        std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/Unlit.shader");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("\"Vexil/Unlit\""), 13, "\"Vexil Tests/Unlit With Depth\"");
        text.insert(text.rfind("}\nFallback Off"), R"(    Pass {
        Tags { "LightMode" = "ShadowCaster" }
        ZTest LEqual ZWrite On Cull Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out highp vec4 fragColor;
void main() { fragColor = vec4(0.0); }
#endif
"
            }
        }
    }
)");
        VexilEngine::Shader* shader = ShaderFromSource(text);
        auto* picture = VexilEngine::GameObject::Find(Transil::String::New("Picture"));
        VexilEngine::Material* material = picture->GetComponent<VexilEngine::MeshRenderer>()->get_sharedMaterial();
        reinterpret_cast<Vexil::Material*>(material->GetCachedPtr())
            ->AssignShader(reinterpret_cast<::Shader*>(shader->GetCachedPtr()));
    }
    // A square noise texture of one value on every channel.
    VexilEngine::Texture2D* FlatNoise(int size, uint8_t value)
    {
        auto* noise = Transil::New<VexilEngine::Texture2D>(size, size, VexilEngine::Texture2D::kFormatARGB32, false);
        std::vector<VexilEngine::Color32> texels(size_t(size) * size, VexilEngine::Color32{value, value, value, 255});
        noise->SetPixels32(ArrayOf(texels));
        noise->Apply();
        return noise;
    }
};

TEST_P(FrameFilterTest, TheFisheyeSendsItsStrengthsByAspectAndBendsNothingAtZero)
{
    auto* fisheye = AddEffect<CameraFx::Fisheye>();
    fisheye->fishEyeShader = EffectShader("Fisheye.shader");
    RenderIntoTexture(1024, 768);
    RunFrames(1);
    const Vector4 sent = fisheye->fisheyeMaterial->GetVector(Id("intensity"));
    EXPECT_NEAR(sent.x, 0.0104167f, 1e-6f);
    EXPECT_FLOAT_EQ(sent.y, 0.0078125f);
    EXPECT_NEAR(sent.z, 0.0104167f, 1e-6f);
    EXPECT_FLOAT_EQ(sent.w, 0.0078125f);
    m_Camera->set_targetTexture(nullptr);
    fisheye->strengthX = 0.0f;
    fisheye->strengthY = 0.0f;
    ExpectPicture(1);
    fisheye->strengthX = 2.0f;
    RunFrames(1);
    EXPECT_GT(Frame().MaxDifference(TestPicture(kSize)), 10);
}

TEST_P(FrameFilterTest, EdgeDetectionAsksForItsModesTexturesAndOutlinesThePanels)
{
    auto* edges = AddEffect<CameraFx::EdgeDetectEffectNormals>();
    edges->edgeDetectShader = EffectShader("EdgeDetectNormals.shader");
    edges->mode = CameraFx::EdgeDetectMode::SobelDepth;
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()), 1);
    edges->mode = CameraFx::EdgeDetectMode::RobertsCrossDepthNormals;
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()), 3);
    EXPECT_EQ(edges->oldMode, CameraFx::EdgeDetectMode::RobertsCrossDepthNormals);
    // The picture is one flat quad facing the camera: the depth modes find no edge in it.
    for (auto mode :
         {CameraFx::EdgeDetectMode::TriangleDepthNormals, CameraFx::EdgeDetectMode::RobertsCrossDepthNormals,
          CameraFx::EdgeDetectMode::SobelDepth, CameraFx::EdgeDetectMode::SobelDepthThin}) {
        SCOPED_TRACE(int(mode));
        edges->mode = mode;
        ExpectPicture(1);
    }
    edges->set_enabled(false);

    // Luminance on a fresh camera: pass 4, no texture of its own, though the support check still adds depth.
    m_Camera->set_depthTextureMode(VexilEngine::DepthTextureMode::None);
    auto* lum = AddEffect<CameraFx::EdgeDetectEffectNormals>();
    lum->edgeDetectShader = EffectShader("EdgeDetectNormals.shader");
    lum->mode = CameraFx::EdgeDetectMode::TriangleLuminance;
    lum->edgesOnly = 1.0f;
    lum->edgesOnlyBgColor = Color{0, 0, 0, 1};
    m_Pool.clear();
    RunFrames(3);
    ExpectPoolSteady();
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()), 1);
    // Edges only over black: inside a flat panel black, on the border between the red and the green panel a light
    // line.
    const Picture frame = Frame();
    const int panelY = kSize - 8, border = kSize / 8;
    for (int x : {4, border - 8, border + 8, kSize * 3 / 8 + 4})
        EXPECT_EQ(frame.At(x, panelY)[0] + frame.At(x, panelY)[1] + frame.At(x, panelY)[2], 0) << x;
    int lit = 0;
    for (int x = border - 2; x <= border + 1; ++x)
        lit = std::max<int>(lit, frame.At(x, panelY)[0]);
    EXPECT_EQ(lit, 255);
}

TEST_P(FrameFilterTest, ContrastEnhanceWorksAtAQuarterAndLeavesTheFrameAtNoIntensity)
{
    auto* contrast = AddEffect<CameraFx::ContrastEnhance>();
    contrast->separableBlurShader = EffectShader("SeparableBlur.shader");
    contrast->contrastCompositeShader = EffectShader("ContrastComposite.shader");
    contrast->blurSpread = 2.0f;
    RenderIntoTexture(1000, 600);
    RunFrames(1);
    EXPECT_TRUE(TextureOfSizeExists(500, 300));
    EXPECT_TRUE(TextureOfSizeExists(250, 150));
    // The last blur is the horizontal one: blurSpread / (W / 4).
    const Vector4 offsets = contrast->separableBlurMaterial->GetVector(Id("offsets"));
    EXPECT_FLOAT_EQ(offsets.x, 2.0f / 250.0f);
    EXPECT_EQ(offsets.y, 0.0f);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
    m_Camera->set_targetTexture(nullptr);
    contrast->intensity = 0.0f;
    ExpectPicture(1);
    // Sharpening moves the hard edges of the panels.
    contrast->intensity = 2.0f;
    RunFrames(1);
    EXPECT_GT(Frame().MaxDifference(TestPicture(kSize)), 10);
}

TEST_P(FrameFilterTest, CreaseBlursItsHalfSizeDepthByTheSpreadAndLeavesTheFrameAtNoIntensity)
{
    m_Camera->set_orthographic(false);
    auto* crease = AddEffect<CameraFx::Crease>();
    crease->blurShader = EffectShader("SeparableBlur.shader");
    crease->depthFetchShader = EffectShader("ConvertDepth.shader");
    crease->creaseApplyShader = EffectShader("CreaseApply.shader");
    RenderIntoTexture(1600, 900);
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
    EXPECT_TRUE(TextureOfSizeExists(800, 450));
    const Vector4 offsets = crease->blurMaterial->GetVector(Id("offsets"));
    EXPECT_NEAR(offsets.x, 0.001953125f / (1600.0f / 900.0f), 1e-9f);
    EXPECT_NEAR(offsets.x, 0.0010986f, 1e-7f);
    EXPECT_EQ(offsets.y, 0.0f);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
    m_Camera->set_targetTexture(nullptr);
    RunFrames(1);
    const Picture bare = Frame();
    // Softness 0: no blur at all; a flat wall of one depth creases nothing.
    crease->softness = 0;
    crease->blurMaterial->SetVector(Transil::String::New("offsets"), Vector4{9, 9, 9, 9});
    m_Pool.clear();
    RunFrames(3);
    EXPECT_EQ(crease->blurMaterial->GetVector(Id("offsets")).x, 9.0f);
    ExpectPoolSteady();
    EXPECT_LE(Frame().MaxDifference(bare), 1);
    crease->intensity = 0.0f;
    crease->softness = 2;
    RunFrames(2);
    EXPECT_LE(Frame().MaxDifference(bare), 1);
}

TEST_P(FrameFilterTest, FastBloomSpreadsItsBlursAndWorksAtAQuarter)
{
    auto* bloom = AddEffect<CameraFx::FastBloom>();
    bloom->fastBloomShader = EffectShader("FastBloom.shader");
    // No iterations and nothing above the threshold: the downsample and the composition add nothing.
    bloom->blurIterations = 0;
    bloom->threshhold = 1.5f;
    ExpectPicture(1);
    // Three iterations at Low and blur size 1: spreads 0.5, 1.5, 2.5, the last one left set.
    bloom->blurIterations = 3;
    RenderIntoTexture(1025, 769);
    RunFrames(1);
    EXPECT_FLOAT_EQ(bloom->fastBloomMaterial->GetVector(Id("_Parameter")).x, 2.5f);
    EXPECT_TRUE(TextureOfSizeExists(256, 192));
    EXPECT_FALSE(TextureOfSizeExists(512, 384));
    // Each pass gives its input back before the next takes one: the pool holds two work textures of the size.
    const size_t work = PoolTextures();
    EXPECT_EQ(m_Pool.back().inUse, 0u);
    bloom->blurIterations = 1;
    bloom->blurType = CameraFx::FastBloomBlurType::Sgx;
    RunFrames(1);
    EXPECT_FLOAT_EQ(bloom->fastBloomMaterial->GetVector(Id("_Parameter")).x, 0.5f);
    EXPECT_EQ(PoolTextures(), work);
    // A bright frame blooms.
    m_Camera->set_targetTexture(nullptr);
    bloom->threshhold = 0.0f;
    bloom->intensity = 1.0f;
    RunFrames(1);
    EXPECT_GT(Frame().MaxDifference(TestPicture(kSize)), 10);
    bloom->set_enabled(false);
    EXPECT_FALSE(CameraFx::Present(bloom->fastBloomMaterial));
}

TEST_P(FrameFilterTest, GlobalFogSendsTheFarCornersAndFogsOnlyTheFarPixels)
{
    m_Camera->set_orthographic(false);
    NativeCamera().SetNear(0.3f);
    NativeCamera().SetFar(1000.0f);
    m_Camera->set_fieldOfView(60.0f);
    NativeCamera().SetAspect(1.5f);
    auto* fog = AddEffect<CameraFx::GlobalFog>();
    fog->fogShader = EffectShader("GlobalFog.shader");
    fog->fogMode = CameraFx::FogMode::Distance;
    fog->globalFogColor = Color{1.0f, 0.0f, 1.0f, 1.0f};
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
    EXPECT_FLOAT_EQ(fog->CAMERA_NEAR, 0.3f);
    EXPECT_FLOAT_EQ(fog->CAMERA_ASPECT_RATIO, 1.5f);
    VexilEngine::Matrix4x4 corners = CameraFx::GlobalFog::FarCornerRays(m_Camera, 0.3f, 1000.0f, 60.0f, 1.5f);
    for (int row = 0; row < 4; ++row) {
        const Vector4 ray = corners.GetRow(row);
        EXPECT_NEAR(std::sqrt(ray.x * ray.x + ray.y * ray.y + ray.z * ray.z), 1443.4f, 0.1f) << row;
        EXPECT_GT(ray.z, 0.0f);
    }
    EXPECT_LT(corners.GetRow(0).x, 0.0f);
    EXPECT_GT(corners.GetRow(0).y, 0.0f);
    // Clip planes changed before a frame apply in it.
    NativeCamera().SetFar(500.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(fog->CAMERA_FAR, 500.0f);
    NativeCamera().SetFar(1000.0f);
    NativeCamera().ResetAspect();
    // Pass 2 is the distance fog: the fog colour only where the depth reaches past the start.

    // Without the effect: the picture 5 in front, the background at the far plane.
    GivePictureDepth();
    fog->set_enabled(false);
    RunFrames(1);
    const Picture bare = Frame();
    fog->set_enabled(true);
    m_Pool.clear();
    RunFrames(3);
    ExpectPoolSteady();
    const Picture fogged = Frame();
    // The picture, nearer than the start distance, keeps its colours; the far background takes the fog's.
    for (auto [x, y] : {std::pair{kSize / 2, kSize / 2}, std::pair{kSize / 2 - 30, kSize / 2 + 30}})
        EXPECT_EQ(fogged.At(x, y), bare.At(x, y)) << x << " " << y;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, kSize - 1}, std::pair{10, kSize / 2}}) {
        const std::array<uint8_t, 4> pixel = fogged.At(x, y);
        EXPECT_EQ((std::array<uint8_t, 3>{pixel[0], pixel[1], pixel[2]}), (std::array<uint8_t, 3>{255, 0, 255}))
            << x << " " << y;
    }
    // The far plane before the picture: all of the frame is far, and fogged once the fog starts near enough.
    NativeCamera().SetFar(4.0f);
    fog->startDistance = 1.0f;
    fog->globalDensity = 100.0f;
    RunFrames(1);
    const std::array<uint8_t, 4> far = Frame().At(kSize / 2, kSize / 2);
    EXPECT_EQ((std::array<uint8_t, 3>{far[0], far[1], far[2]}), (std::array<uint8_t, 3>{255, 0, 255}));
}

TEST_P(FrameFilterTest, GrainWithoutItsNoiseCopiesAndSaysSo)
{
    auto* grain = AddEffect<CameraFx::NoiseAndGrain>();
    grain->noiseShader = EffectShader("NoiseAndGrain.shader");
    ConsoleCapture console;
    RunFrames(2);
    EXPECT_EQ(console.Count("Noise & Grain effect failing as noise texture is not assigned. please assign."), 2);
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
    EXPECT_TRUE(grain->get_enabled());
}

TEST_P(FrameFilterTest, GrainCoversTheFrameInCellsAndItsSettingsAreClamped)
{
    auto* grain = AddEffect<CameraFx::NoiseAndGrain>();
    grain->noiseShader = EffectShader("NoiseAndGrain.shader");
    grain->noiseTexture = FlatNoise(64, 255);
    grain->intensityMultiplier = 0.0f;
    ExpectPicture(1);
    // midGrey 0.2 sends (0.2, 1.25, -5, 0); monochrome one intensity and one tiling on every channel.
    const Vector4 midGrey = grain->noiseMaterial->GetVector(Id("_MidGrey"));
    EXPECT_FLOAT_EQ(midGrey.y, 1.25f);
    EXPECT_FLOAT_EQ(midGrey.z, -5.0f);
    grain->monochrome = true;
    grain->intensities = Vector3{0.1f, 0.2f, 0.3f};
    grain->monochromeTiling = 32.0f;
    RunFrames(1);
    EXPECT_EQ(grain->noiseMaterial->GetVector(Id("_NoisePerChannel")).y, 1.0f);
    EXPECT_EQ(grain->noiseMaterial->GetVector(Id("_NoiseTilingPerChannel")).z, 32.0f);

    // Noise of one bright value on the 1136 x 640 frame: every cell of the grid brightens its pixels, the last
    // row and column too.
    grain->intensityMultiplier = 1.0f;
    grain->generalIntensity = 0.25f;
    grain->blackIntensity = 0.0f;
    grain->whiteIntensity = 0.0f;
    VexilEngine::RenderTexture* target = RenderIntoTexture(1136, 640);
    NativeCamera().SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    m_Camera->set_orthographicSize(100.0f);
    RunFrames(1);
    VexilEngine::RenderTexture::set_active(target);
    const Picture frame = ActiveTargetPixels(1136, 640);
    VexilEngine::RenderTexture::set_active(nullptr);
    int dark = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 1136; ++x)
            dark += frame.At(x, y)[0] < 25;
    EXPECT_EQ(dark, 0);
    m_Camera->set_targetTexture(nullptr);
    m_Camera->set_orthographicSize(1.0f);

    // Softness 1 is kept below 1; NaN takes the lower bound; softness draws into a smaller texture.
    for (auto [set, kept] :
         {std::pair{1.0f, 0.99f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}, std::pair{0.5f, 0.5f}}) {
        grain->softness = set;
        RunFrames(1);
        EXPECT_EQ(grain->softness, kept);
        EXPECT_EQ(m_Pool.back().inUse, 0u);
    }
    EXPECT_TRUE(TextureOfSizeExists(kSize / 2, kSize / 2));
    grain->intensityMultiplier = 0.0f;
    ExpectPicture(1);
}

// The largest channel difference inside the picture's middle, where the perspective camera shows the quad.
int MiddleDifference(const Picture& a, const Picture& b)
{
    int worst = 0;
    const int half = a.width / 2;
    for (int y = half - 35; y < half + 35; ++y)
        for (int x = half - 35; x < half + 35; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])));
    return worst;
}

TEST_P(FrameFilterTest, TheScatterDepthOfFieldClampsItsSettingsAndKeepsTheFocalPlaneSharp)
{
    m_Camera->set_orthographic(false);
    GivePictureDepth();
    RunFrames(1);
    const Picture bare = Frame();
    auto* dof = AddEffect<CameraFx::DepthOfFieldScatter>();
    dof->dofHdrShader = EffectShader("DepthOfFieldScatter.shader");
    dof->aperture = -1.0f;
    dof->maxBlurSize = 0.0f;
    dof->focalSize = 3.0f;
    RunFrames(1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
    EXPECT_EQ(dof->aperture, 0.0f);
    EXPECT_FLOAT_EQ(dof->maxBlurSize, 0.1f);
    EXPECT_EQ(dof->focalSize, 2.0f);
    // The high-resolution blur doubles the width from the fresh value every frame: no growth.
    dof->maxBlurSize = 2.0f;
    dof->highResolution = true;
    for (int i = 0; i < 10; ++i) {
        RunFrames(1);
        EXPECT_EQ(dof->internalBlurWidth, 4.0f) << i;
    }
    dof->highResolution = false;

    // Focused on the picture: it stays sharp. Focused far behind it: the picture blurs, differently by the
    // sample count (Low 11 and 12, Medium 17 and 12, High 17 and 18).
    dof->aperture = 11.5f;
    dof->focalSize = 0.05f;
    dof->focalTransform = VexilEngine::GameObject::Find(Transil::String::New("Picture"))->get_transform();
    m_Pool.clear();
    RunFrames(3);
    ExpectPoolSteady();
    EXPECT_LE(MiddleDifference(Frame(), bare), 1);
    EXPECT_FLOAT_EQ(dof->focalDistance01, 5.0f / m_Camera->get_farClipPlane());
    dof->focalTransform = nullptr;
    dof->focalLength = 300.0f;
    std::vector<Picture> blurred;
    for (auto count : {CameraFx::ScatterSampleCount::Low, CameraFx::ScatterSampleCount::Medium,
                       CameraFx::ScatterSampleCount::High}) {
        dof->blurSampleCount = count;
        RunFrames(1);
        blurred.push_back(Frame());
        EXPECT_GT(MiddleDifference(blurred.back(), bare), 10) << int(count);
        EXPECT_EQ(m_Pool.back().inUse, 0u);
    }
    EXPECT_GT(MiddleDifference(blurred[0], blurred[1]), 0);
    EXPECT_GT(MiddleDifference(blurred[1], blurred[2]), 0);
    // The half-size upsample's offsets: the frame's width over the blur's, times the width.
    const Vector4 offsets = dof->dofHdrMaterial->GetVector(Id("_Offsets"));
    EXPECT_FLOAT_EQ(offsets.x, 2.0f * 2.0f);

    // The compute-class path asked for on a device without it: the disc path's picture, no buffers.
    dof->blurType = CameraFx::ScatterBlurType::DX11;
    RunFrames(1);
    EXPECT_FALSE(dof->supportDX11);
    EXPECT_EQ(dof->cbPoints, nullptr);
    EXPECT_EQ(dof->cbDrawArgs, nullptr);
    EXPECT_EQ(Frame().MaxDifference(blurred[2]), 0);

    // The focus shown, the dilated foreground merged in: a steady frame of its own.
    dof->visualizeFocus = true;
    dof->nearBlur = true;
    m_Pool.clear();
    RunFrames(3);
    ExpectPoolSteady();
    EXPECT_GT(MiddleDifference(Frame(), bare), 10);
    dof->set_enabled(false);
    EXPECT_EQ(dof->dofHdrMaterial, nullptr);
}

TEST_P(FrameFilterTest, TheGrainGridDrawsACellPerTileEachOverOneNoiseTexel)
{
    using VexilEngine::RenderTexture;
    auto* grain = AddEffect<CameraFx::NoiseAndGrain>();
    grain->noiseShader = EffectShader("NoiseAndGrain.shader");
    // An 8 x 8 noise texture, texel i of value 4 i, point-filtered, at a tiling of 1; the grain is the noise.
    auto* noise = Transil::New<VexilEngine::Texture2D>(8, 8, VexilEngine::Texture2D::kFormatARGB32, false);
    std::vector<VexilEngine::Color32> texels(64);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = VexilEngine::Color32{uint8_t(4 * i), uint8_t(4 * i), uint8_t(4 * i), 255};
    noise->SetPixels32(ArrayOf(texels));
    noise->Apply();
    grain->noiseTexture = noise;
    grain->filterMode = 0;
    grain->monochrome = true;
    grain->monochromeTiling = 1.0f;
    grain->intensityMultiplier = 1.0f;
    grain->generalIntensity = 1.0f;
    grain->blackIntensity = 0.0f;
    grain->whiteIntensity = 0.0f;
    RunFrames(1);
    auto target = [](int width, int height) {
        auto* texture = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
        texture->Ctor(width, height, 0);
        return texture;
    };
    auto sameGenerator = [](const GlobalRandom& a, const GlobalRandom& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    };

    // Two draws a cell of 64 x 64 source pixels, the steps added up in single precision: 768 / 64 is 12 rows,
    // but twelve steps of 1 / 12 stay below 1 and a thirteenth row is drawn past the top.
    struct Case {
        int width, height, cells;
    };
    for (const Case& c : {Case{1136, 640, 18 * 10}, Case{1920, 1024, 30 * 16}, Case{1024, 768, 16 * 13},
                          Case{640, 1136, 10 * 18}, Case{100, 100, 2 * 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        RenderTexture* source = target(c.width, c.height);
        RenderTexture* dest = target(c.width, c.height);
        GetGlobalRandom()->Seed(99);
        CameraFx::NoiseAndGrain::DrawNoiseQuadGrid(source, dest, grain->noiseMaterial, noise, 2);
        const GlobalRandom drawn = *GetGlobalRandom();
        GetGlobalRandom()->Seed(99);
        for (int i = 0; i < 2 * c.cells; ++i)
            VexilEngine::Random::Range(0.0f, 1.0f);
        EXPECT_TRUE(sameGenerator(drawn, *GetGlobalRandom()));
        VexilEngine::Random::Range(0.0f, 1.0f);
        EXPECT_FALSE(sameGenerator(drawn, *GetGlobalRandom()));
    }

    // Pass 2 writes the grain plus 0.5, here the noise itself: each cell of a 256 x 256 frame is one texel, the one
    // its two draws pick (columns outside, rows inside), and no cell straddles two.
    RenderTexture* source = target(256, 256);
    RenderTexture* dest = target(256, 256);
    GetGlobalRandom()->Seed(7);
    CameraFx::NoiseAndGrain::DrawNoiseQuadGrid(source, dest, grain->noiseMaterial, noise, 2);
    const Picture drawn = ActiveTargetPixels(256, 256);
    RenderTexture::set_active(nullptr);
    GetGlobalRandom()->Seed(7);
    for (int cellX = 0; cellX < 4; ++cellX) {
        for (int cellY = 0; cellY < 4; ++cellY) {
            const int tx = int(std::floor(VexilEngine::Random::Range(0.0f, 1.0f) * 8.0f));
            const int ty = int(std::floor(VexilEngine::Random::Range(0.0f, 1.0f) * 8.0f));
            const int expected = 4 * (tx + 8 * ty);
            int worst = 0;
            for (int y = cellY * 64; y < cellY * 64 + 64; ++y)
                for (int x = cellX * 64; x < cellX * 64 + 64; ++x)
                    worst = std::max(worst, std::abs(int(drawn.At(x, y)[0]) - expected));
            EXPECT_LE(worst, 1) << "cell " << cellX << ", " << cellY << ": texel " << tx << ", " << ty;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameFilterTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

// The older depth of field on a perspective camera that sees the picture as the orthographic one does (the
// picture's quad 2 wide at distance 5 fills the view).
class OlderDepthOfFieldTest : public FrameFilterTest {
protected:
    CameraFx::DepthOfField34* AddDepthOfField()
    {
        m_Camera->set_orthographic(false);
        m_Camera->set_fieldOfView(2.0f * std::atan(0.2f) * 180.0f / 3.14159265f);
        GivePictureDepth();
        RunFrames(1);
        m_Bare = Frame();
        auto* dof = AddEffect<CameraFx::DepthOfField34>();
        dof->dofShader = EffectShader("DepthOfField34.shader");
        dof->dofBlurShader = EffectShader("SeparableWeightedBlurDof34.shader");
        dof->bokehShader = EffectShader("Bokeh34.shader");
        dof->bokehTexture = FlatNoise(8, 255);
        return dof;
    }
    // Frames of the effect as it is set: the pool steady, the last frame returned.
    Picture SteadyFrame()
    {
        m_Pool.clear();
        RunFrames(3);
        ExpectPoolSteady();
        return Frame();
    }
    Picture m_Bare;
};

TEST_P(OlderDepthOfFieldTest, KeepsTheFocalPlaneSharpAndBlursWhatLiesBehindIt)
{
    auto* dof = AddDepthOfField();
    // Focused on the picture: sharp; the smoothness raised to its least, the curves' reciprocals sent.
    dof->focalPoint = 5.0f;
    dof->smoothness = 0.05f;
    EXPECT_LE(MiddleDifference(SteadyFrame(), m_Bare), 1);
    EXPECT_EQ(int(m_Camera->get_depthTextureMode()) & 1, 1);
    EXPECT_FLOAT_EQ(dof->smoothness, 0.1f);
    EXPECT_FLOAT_EQ(dof->focalStartCurve, dof->focalDistance01 * 0.1f);
    Vector4 curves = dof->dofMaterial->GetVector(Id("_CurveParams"));
    EXPECT_FLOAT_EQ(curves.x, 1.0f / dof->focalStartCurve);
    EXPECT_FLOAT_EQ(curves.y, 1.0f / dof->focalEndCurve);
    EXPECT_FLOAT_EQ(curves.w, dof->focalDistance01);
    // The advanced mode sends its curves as they are.
    dof->simpleTweakMode = false;
    dof->focalZDistance = 5.0f;
    dof->focalZStartCurve = 3.0f;
    dof->focalZEndCurve = 4.0f;
    dof->focalSize = 2.0f;
    RunFrames(1);
    curves = dof->dofMaterial->GetVector(Id("_CurveParams"));
    EXPECT_FLOAT_EQ(curves.x, 3.0f);
    EXPECT_FLOAT_EQ(curves.y, 4.0f);
    EXPECT_FLOAT_EQ(curves.z, 1.0f / (m_Camera->get_farClipPlane() - m_Camera->get_nearClipPlane()));
    dof->simpleTweakMode = true;
    dof->focalSize = 0.0f;

    // Focused in front of the picture: the picture blurs, more with more passes. Low ends on its horizontal
    // pass, High on the last diagonal of the hexagon, above High on one more horizontal pass.
    dof->focalPoint = 1.0f;
    const float s = dof->maxBlurSpread / 512.0f;
    std::vector<Picture> blurred;
    for (auto blur : {CameraFx::DofBlurriness::Low, CameraFx::DofBlurriness::High, CameraFx::DofBlurriness::VeryHigh}) {
        SCOPED_TRACE(int(blur));
        dof->bluriness = blur;
        blurred.push_back(SteadyFrame());
        EXPECT_GT(MiddleDifference(blurred.back(), m_Bare), 10);
        const Vector4 offsets = dof->dofBlurMaterial->GetVector(Id("offsets"));
        EXPECT_FLOAT_EQ(offsets.x, s);
        EXPECT_FLOAT_EQ(offsets.y, blur == CameraFx::DofBlurriness::High ? -s : 0.0f);
    }
    EXPECT_GT(MiddleDifference(blurred[0], blurred[1]), 0);
    EXPECT_GT(MiddleDifference(blurred[1], blurred[2]), 0);
    dof->visualize = true;
    EXPECT_GT(MiddleDifference(SteadyFrame(), blurred[2]), 10);
    dof->visualize = false;

    // Low resolution works at a half and a quarter of the frame.
    RenderIntoTexture(1000, 600);
    RunFrames(1);
    EXPECT_TRUE(TextureOfSizeExists(500, 300));
    EXPECT_TRUE(TextureOfSizeExists(250, 150));
    EXPECT_EQ(m_Pool.back().inUse, 0u);
    m_Camera->set_targetTexture(nullptr);

    dof->set_enabled(false);
    EXPECT_FALSE(CameraFx::Quads::HasMeshes());
}

TEST_P(OlderDepthOfFieldTest, BlursTheForegroundOnlyWithAFocusBeyondTheNearPlane)
{
    auto* dof = AddDepthOfField();
    dof->focalPoint = m_Camera->get_nearClipPlane();
    const Picture background = SteadyFrame();
    const size_t backgroundTextures = PoolTextures();
    // A focus at or before the near plane: no foreground pass, the background's picture and work textures.
    dof->quality = CameraFx::Dof34QualitySetting::BackgroundAndForeground;
    EXPECT_EQ(SteadyFrame().MaxDifference(background), 0);
    EXPECT_EQ(PoolTextures(), backgroundTextures);
    // Focused behind the picture: the foreground pass blurs it, through one more frame-sized texture.
    dof->focalPoint = 10.0f;
    const Picture foreground = SteadyFrame();
    EXPECT_GT(MiddleDifference(foreground, m_Bare), 10);
    EXPECT_EQ(PoolTextures(), backgroundTextures + 1);
    dof->visualize = true;
    EXPECT_GT(MiddleDifference(SteadyFrame(), foreground), 10);
    dof->visualize = false;
    // Without the foreground pass, the picture in front of the focus stays.
    dof->quality = CameraFx::Dof34QualitySetting::OnlyBackground;
    EXPECT_LE(MiddleDifference(SteadyFrame(), m_Bare), 1);
}

TEST_P(OlderDepthOfFieldTest, DrawsBokehQuadsWhereItsDestinationIsBlurred)
{
    auto* dof = AddDepthOfField();
    dof->focalPoint = 1.0f;
    dof->bokeh = true;
    dof->bokehThreshholdContrast = 0.0f;
    dof->bokehThreshholdLuminance = 0.0f;
    dof->bokehIntensity = 1.0f;
    // Foreground bokeh without the foreground pass: none drawn.
    dof->bokehDestination = CameraFx::BokehDestination::Foreground;
    SteadyFrame();
    EXPECT_FALSE(CameraFx::Quads::HasMeshes());
    ASSERT_TRUE(dof->bokehSupport);
    // On the background: one quad per texel of the spot texture (a quarter of the frame), the grids kept.
    dof->bokehDestination = CameraFx::BokehDestination::Background;
    RunFrames(1);
    const Picture withBokeh = Frame();
    ASSERT_TRUE(CameraFx::Quads::HasMeshes());
    EXPECT_EQ(CameraFx::Quads::currentQuads, (kSize / 4) * (kSize / 4));
    auto* meshes = CameraFx::Quads::meshes;
    const Picture steady = SteadyFrame();
    EXPECT_EQ(CameraFx::Quads::meshes, meshes);
    EXPECT_EQ(steady.MaxDifference(withBokeh), 0);
    dof->bokeh = false;
    EXPECT_GT(MiddleDifference(SteadyFrame(), withBokeh), 0);

    // A bokeh divider of 0 from a scene counts as 1.
    dof->bokeh = true;
    dof->bokehDownsample = 0;
    EXPECT_EQ(SteadyFrame().MaxDifference(withBokeh), 0);
    dof->bokehDownsample = 1000;
    SteadyFrame();
    EXPECT_EQ(CameraFx::Quads::currentQuads, 1);
    dof->set_enabled(false);
    EXPECT_FALSE(CameraFx::Quads::HasMeshes());
}

TEST_P(OlderDepthOfFieldTest, WithoutItsShaderTurnsOffAndKeepsNoTemporary)
{
    auto* dof = AddDepthOfField();
    RunFrames(1);
    dof->dofShader = nullptr;
    ConsoleCapture console;
    m_Pool.clear();
    RunFrames(3);
    EXPECT_EQ(console.Count("Missing shader in Main Camera (DepthOfField34)"), 1);
    EXPECT_FALSE(dof->get_enabled());
    // The frame that met the absent material gave its work textures back.
    for (const PoolCounts& counts : m_Pool)
        EXPECT_EQ(counts.inUse, 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, OlderDepthOfFieldTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace

}  // namespace FrameFilterTestsFile
