// The camera motion blur on the rig: its settings as the frame corrects them (a NaN or a divider of 0 from a
// scene included), the velocity buffer's and tiles' sizes, a still camera that leaves the frame in every mode, a
// turned one that blurs, the compute-class mode's fallback, excluded layers cleared through the temporary camera,
// and no motion across a re-activation. On OpenGL ES 3 with half-float targets; on OpenGL ES 2 without them the
// effect turns itself off and copies.
#include "Packages/ImageEffects/CameraMotionBlur.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <limits>

namespace MotionBlurTestsFile {

namespace {

using namespace EffectsTest;
using CameraFx::MotionBlurFilter;
using VexilEngine::Shader;
using VexilEngine::Vector3;

int32_t Id(const char* name) { return Shader::PropertyToID(Transil::String::New(name)); }

class MotionBlurTest : public EffectsRig {
protected:
    MotionBlurTest() : EffectsRig(3) {}

    CameraFx::CameraMotionBlur* AddBlur()
    {
        auto* blur = AddEffect<CameraFx::CameraMotionBlur>();
        blur->shader = EffectShader("CameraMotionBlur.shader");
        blur->replacementClear = EffectShader("SimpleClear.shader");
        return blur;
    }
    void Turn(float degrees) { m_CameraObject->get_transform()->set_eulerAngles(Vector3{0.0f, degrees, 0.0f}); }
    // A frame at 0 degrees, then the frame turned to the angle.
    Picture TurnedFrame(float degrees)
    {
        Turn(0.0f);
        RunFrames(1);
        Turn(degrees);
        RunFrames(1);
        return Frame();
    }
    ScopedGraphicsCaps m_Caps{[](GraphicsCaps& c) {
        c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = true;
        c.renderTextureFormatSupport[CameraFx::kFormatRGHalf] = true;
    }};
};

TEST_F(MotionBlurTest, MaxVelocityIsClampedStoredAndSaturatedAndTheTilesFollowIt)
{
    auto* blur = AddBlur();
    blur->maxVelocity = 1.0f;
    RunFrames(1);
    EXPECT_EQ(blur->maxVelocity, 2.0f);
    blur->maxVelocity = 30.0f;
    RunFrames(1);
    EXPECT_EQ(blur->maxVelocity, 10.0f);
    blur->filterType = MotionBlurFilter::LocalBlur;
    blur->maxVelocity = 30.0f;
    RunFrames(1);
    EXPECT_EQ(blur->maxVelocity, 30.0f);
    // A tile of 1e30 (saturated) is the whole buffer.
    blur->maxVelocity = 1e30f;
    RunFrames(1);
    EXPECT_EQ(blur->motionBlurMaterial->GetFloat(Id("_MaxVelocity")), float(kSize));
    EXPECT_EQ(m_Pool.back().inUse, 0u);

    // 1024 wide with tiles of 8: 128 tiles, v 8; 1030 wide: 129 tiles, v 7.
    blur->filterType = MotionBlurFilter::Reconstruction;
    blur->maxVelocity = 8.0f;
    for (auto [width, tiles, v] : {std::tuple{1024, 128, 8.0f}, std::tuple{1030, 129, 7.0f}}) {
        RenderIntoTexture(width, 64);
        RunFrames(1);
        EXPECT_TRUE(TextureOfSizeExists(tiles, 8, CameraFx::kFormatRGHalf)) << width;
        EXPECT_EQ(blur->motionBlurMaterial->GetFloat(Id("_MaxVelocity")), v) << width;
        EXPECT_EQ(blur->motionBlurMaterial->GetFloat(Id("_MaxRadiusOrKInPaper")), v) << width;
    }
    m_Camera->set_targetTexture(nullptr);

    // NaN takes the lower bound: the picture of 2.
    blur->maxVelocity = 2.0f;
    const Picture two = TurnedFrame(3.0f);
    blur->maxVelocity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TurnedFrame(3.0f).MaxDifference(two), 0);
    EXPECT_EQ(blur->maxVelocity, 2.0f);
}

TEST_F(MotionBlurTest, AStillCameraLeavesTheFrameInEveryModeAndATurnedOneBlurs)
{
    RunFrames(1);
    const Picture bare = Frame();
    auto* blur = AddBlur();
    ASSERT_TRUE(blur->get_enabled());
    for (MotionBlurFilter mode :
         {MotionBlurFilter::CameraMotion, MotionBlurFilter::LocalBlur, MotionBlurFilter::Reconstruction,
          MotionBlurFilter::ReconstructionDX11, MotionBlurFilter::ReconstructionDisc}) {
        SCOPED_TRACE(int(mode));
        blur->filterType = mode;
        m_Pool.clear();
        RunFrames(3);
        ExpectPoolSteady();
        EXPECT_LE(Frame().MaxDifference(bare), 1);
        EXPECT_GT(TurnedFrame(4.0f).MaxDifference(bare), 10);
        Turn(0.0f);
        RunFrames(1);
    }
    // The compute-class mode without its material is the reconstruction, exactly.
    blur->filterType = MotionBlurFilter::Reconstruction;
    const Picture reconstruction = TurnedFrame(4.0f);
    blur->filterType = MotionBlurFilter::ReconstructionDX11;
    EXPECT_EQ(TurnedFrame(4.0f).MaxDifference(reconstruction), 0);
    EXPECT_EQ(blur->dx11MotionBlurMaterial, nullptr);
    // A divider of 0 or below draws the picture of 1.
    for (int32_t downsample : {0, -3}) {
        blur->velocityDownsample = downsample;
        EXPECT_EQ(TurnedFrame(4.0f).MaxDifference(reconstruction), 0) << downsample;
    }
    blur->velocityDownsample = 1;
    // The velocity shown: a still camera's is black in every mode.
    blur->showVelocity = true;
    Turn(0.0f);
    for (MotionBlurFilter mode : {MotionBlurFilter::LocalBlur, MotionBlurFilter::Reconstruction}) {
        blur->filterType = mode;
        RunFrames(2);
        EXPECT_EQ(Frame().At(kSize / 2, kSize / 2)[0], 0) << int(mode);
        EXPECT_EQ(Frame().At(kSize / 2, kSize / 2)[1], 0) << int(mode);
    }
}

TEST_F(MotionBlurTest, ExcludedLayersAreClearedThroughOneTemporaryCamera)
{
    RunFrames(1);
    const Picture bare = Frame();
    auto* blur = AddBlur();
    TurnedFrame(4.0f);
    EXPECT_EQ(VexilEngine::GameObject::Find(Transil::String::New("_Main Camera_MotionBlurTmpCam")), nullptr);
    // The picture's layer (0) excluded: its velocity cleared, the turned frame unblurred.
    blur->excludeLayers = 1;
    TurnedFrame(4.0f);
    const Picture cleared = TurnedFrame(4.0f);
    auto* tmp = VexilEngine::GameObject::Find(Transil::String::New("_Main Camera_MotionBlurTmpCam"));
    ASSERT_NE(tmp, nullptr);
    EXPECT_EQ(blur->tmpCam, tmp);
    Turn(4.0f);
    RunFrames(1);
    EXPECT_LE(cleared.MaxDifference(Frame()), 1);
    // Disabling destroys the materials and the temporary camera.
    blur->set_enabled(false);
    EXPECT_EQ(blur->motionBlurMaterial, nullptr);
    EXPECT_EQ(blur->tmpCam, nullptr);
    EXPECT_EQ(VexilEngine::GameObject::Find(Transil::String::New("_Main Camera_MotionBlurTmpCam")), nullptr);
}

TEST_F(MotionBlurTest, TheFirstFrameAfterReactivationShowsNoCameraMotion)
{
    auto* blur = AddBlur();
    Turn(0.0f);
    RunFrames(2);
    m_CameraObject->set_active(false);
    RunFrames(1);
    Turn(4.0f);
    m_CameraObject->set_active(true);
    RunFrames(1);
    const Picture first = Frame();
    blur->set_enabled(false);
    RunFrames(1);
    EXPECT_LE(first.MaxDifference(Frame()), 1);
}

class MotionBlurES2Test : public EffectsRig {
protected:
    MotionBlurES2Test() : EffectsRig(2) {}
};

TEST_F(MotionBlurES2Test, WithoutHalfFloatTargetsTheBlurTurnsItselfOffAndCopies)
{
    ScopedGraphicsCaps caps([](GraphicsCaps& c) { c.renderTextureFormatSupport[CameraFx::kFormatARGBHalf] = false; });
    RunFrames(1);
    const Picture bare = Frame();
    auto* blur = AddEffect<CameraFx::CameraMotionBlur>();
    blur->shader = EffectShader("CameraMotionBlur.shader");
    ConsoleCapture console;
    RunFrames(2);
    EXPECT_EQ(console.Count("The image effect Main Camera (CameraMotionBlur) has been disabled"), 1);
    EXPECT_FALSE(blur->get_enabled());
    EXPECT_EQ(Frame().MaxDifference(bare), 0);
}

}  // namespace

}  // namespace MotionBlurTestsFile
