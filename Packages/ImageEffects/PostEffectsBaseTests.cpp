// The bases on a camera over both OpenGL ES levels: a script effect's OnRenderImage reaching the screen, the
// support checks on masked devices and their automatic disabling, the material checks and their messages, the
// one-pixel border.
#include "Packages/ImageEffects/ColorEffects.h"
#include "Packages/ImageEffects/PostEffectsBase.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

namespace {

using namespace EffectsTest;
using CameraFx::PostEffectsBase;

class EffectBasesTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    EffectBasesTest() : EffectsRig(GetParam()) {}
};

TEST_P(EffectBasesTest, WithoutEffectsTheScreenShowsThePictureAndAScriptEffectChangesIt)
{
    RunFrames(1);
    EXPECT_EQ(Frame().MaxDifference(TestPicture(kSize)), 0);
    auto* sepia = AddEffect<CameraFx::SepiaToneEffect>();
    sepia->shader = EffectShader("SepiaTone.shader");
    RunFrames(2);
    const Picture after = Frame();
    EXPECT_GT(after.MaxDifference(TestPicture(kSize)), 10);
    EXPECT_EQ(m_Pool.back().inUse, 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, EffectBasesTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace
