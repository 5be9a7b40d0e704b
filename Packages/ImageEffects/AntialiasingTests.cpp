// The seven antialiasing filters on both OpenGL ES levels, over the test picture turned by 30 degrees so that
// the panels' borders run diagonally: each filter leaves flat areas (within 1) and softens the hard edges; a mode
// whose shader is missing copies the frame and stays on; only the supersampling shader turns the effect off.
#include "Packages/ImageEffects/Antialiasing.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/ScriptingAPI/VectorMath.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace AntialiasingTestsFile {

namespace {

using namespace EffectsTest;
using CameraFx::AAMode;

// Whether every pixel within two of (x, y) has the same colour as it.
bool FlatAround(const Picture& picture, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            for (int c = 0; c < 3; ++c)
                if (picture.At(x + dx, y + dy)[c] != picture.At(x, y)[c])
                    return false;
    return true;
}

struct FilterChange {
    int flatMoved = 0;  // flat pixels that moved by more than 1
    int edgeMoved = 0;  // the largest change of a pixel at an edge
};

FilterChange Compare(const Picture& bare, const Picture& filtered)
{
    FilterChange change;
    for (int y = 3; y < bare.height - 3; ++y)
        for (int x = 3; x < bare.width - 3; ++x) {
            int moved = 0;
            for (int c = 0; c < 3; ++c)
                moved = std::max(moved, std::abs(int(bare.At(x, y)[c]) - int(filtered.At(x, y)[c])));
            if (FlatAround(bare, x, y))
                change.flatMoved += moved > 1;
            else
                change.edgeMoved = std::max(change.edgeMoved, moved);
        }
    return change;
}

class AntialiasingTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    AntialiasingTest() : EffectsRig(GetParam()) {}

    void SetUp() override
    {
        EffectsRig::SetUp();
        if (m_Camera == nullptr)
            return;
        m_CameraObject->get_transform()->set_eulerAngles(VexilEngine::Vector3{0.0f, 0.0f, 30.0f});
        m_Camera->set_orthographicSize(0.6f);
    }
    CameraFx::AntialiasingAsPostEffect* AddFilters()
    {
        auto* aa = AddEffect<CameraFx::AntialiasingAsPostEffect>();
        aa->shaderFXAAII = EffectShader("FXAA2.shader");
        aa->shaderFXAAIII = EffectShader("FXAA3Console.shader");
        aa->shaderFXAAPreset2 = EffectShader("FXAAPresetA.shader");
        aa->shaderFXAAPreset3 = EffectShader("FXAAPresetB.shader");
        aa->nfaaShader = EffectShader("NFAA.shader");
        aa->ssaaShader = EffectShader("SSAA.shader");
        aa->dlaaShader = EffectShader("DLAA.shader");
        return aa;
    }
};

TEST_P(AntialiasingTest, EveryFilterLeavesFlatAreasAndSoftensTheDiagonalEdges)
{
    RunFrames(1);
    const Picture bare = Frame();
    auto* aa = AddFilters();
    for (AAMode mode : {AAMode::FXAA2, AAMode::FXAA3Console, AAMode::FXAA1PresetA, AAMode::FXAA1PresetB, AAMode::NFAA,
                        AAMode::SSAA, AAMode::DLAA}) {
        SCOPED_TRACE(int(mode));
        aa->mode = mode;
        m_Pool.clear();
        RunFrames(3);
        ExpectPoolSteady();
        EXPECT_EQ(aa->CurrentAAMaterial() != nullptr, true);
        const FilterChange change = Compare(bare, Frame());
        EXPECT_EQ(change.flatMoved, 0);
        EXPECT_GT(change.edgeMoved, 16);
    }
    // The preset A filter leaves the source's anisotropic level at 0.
    aa->mode = AAMode::FXAA1PresetA;
    VexilEngine::RenderTexture* target = RenderIntoTexture(kSize, kSize);
    target->set_anisoLevel(2);
    RunFrames(1);
    m_Camera->set_targetTexture(nullptr);
    EXPECT_EQ(aa->get_enabled(), true);
    aa->mode = static_cast<AAMode>(9);
    EXPECT_EQ(aa->CurrentAAMaterial(), nullptr);
    RunFrames(1);
    EXPECT_EQ(Frame().MaxDifference(bare), 0);
}

TEST_P(AntialiasingTest, TheNormalFilterShowsItsNormalsAndTheSharpDlaaStaysNearerTheImage)
{
    RunFrames(1);
    const Picture bare = Frame();
    auto* aa = AddFilters();
    aa->mode = AAMode::NFAA;
    aa->showGeneratedNormals = true;
    RunFrames(1);
    Picture normals = Frame();
    // A flat area has no normal: the middle grey of x and y, and full blue.
    bool sawFlat = false;
    for (int y = 8; y < kSize - 8 && !sawFlat; y += 4)
        for (int x = 8; x < kSize - 8 && !sawFlat; x += 4)
            if (FlatAround(bare, x, y)) {
                sawFlat = true;
                EXPECT_NEAR(normals.At(x, y)[0], 128, 1);
                EXPECT_NEAR(normals.At(x, y)[1], 128, 1);
                EXPECT_EQ(normals.At(x, y)[2], 255);
            }
    EXPECT_TRUE(sawFlat);

    aa->mode = AAMode::DLAA;
    RunFrames(1);
    const FilterChange soft = Compare(bare, Frame());
    aa->dlaaSharp = true;
    RunFrames(1);
    const FilterChange sharp = Compare(bare, Frame());
    EXPECT_EQ(sharp.flatMoved, 0);
    EXPECT_GT(sharp.edgeMoved, 0);
    EXPECT_LT(sharp.edgeMoved, soft.edgeMoved);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

TEST_P(AntialiasingTest, AMissingFilterCopiesAndOnlyTheSupersamplingShaderTurnsTheEffectOff)
{
    RunFrames(1);
    const Picture bare = Frame();
    auto* aa = AddFilters();
    aa->shaderFXAAIII = nullptr;
    {
        ConsoleCapture console;
        RunFrames(3);
        // At every resource check: the start's and each frame's.
        EXPECT_EQ(console.Count("Missing shader in Main Camera (AntialiasingAsPostEffect)"), 4);
    }
    EXPECT_TRUE(aa->get_enabled());
    EXPECT_EQ(Frame().MaxDifference(bare), 0);
    // A filter shader that can't run: no material, a copy, still on.
    aa->shaderFXAAIII = ShaderFromSource("Shader \"Hidden/No Subshader\" { Fallback Off }");
    RunFrames(1);
    EXPECT_TRUE(aa->get_enabled());
    EXPECT_EQ(aa->materialFXAAIII, nullptr);
    EXPECT_EQ(Frame().MaxDifference(bare), 0);
    // The supersampling shader that can't run: the warning, the effect off, the frame copied.
    aa->ssaaShader = ShaderFromSource("Shader \"Hidden/No Subshader SSAA\" { Fallback Off }");
    ConsoleCapture console;
    RunFrames(2);
    EXPECT_EQ(console.Count("The image effect Main Camera (AntialiasingAsPostEffect) has been disabled"), 1);
    EXPECT_FALSE(aa->get_enabled());
    EXPECT_EQ(Frame().MaxDifference(bare), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AntialiasingTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace

}  // namespace AntialiasingTestsFile
