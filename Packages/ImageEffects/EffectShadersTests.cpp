// Every shader of the package builds on both OpenGL ES levels: each pass drawn once by a blit with no GL error (the
// rig fails on any), each shader supported.
#include "Packages/ImageEffects/PostEffectsBase.h"
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace EffectShadersTestsFile {

namespace {

using namespace EffectsTest;
using VexilEngine::RenderTexture;

// The parameter is the OpenGL ES level handed to the rig, so the whole shader folder is walked
// once for each level.
class EffectShadersTest : public EffectsRig, public ::testing::WithParamInterface<int> {
protected:
    EffectShadersTest() : EffectsRig(GetParam()) {}
};

TEST_P(EffectShadersTest, EveryShaderBuildsAndDrawsEachPass)
{
    RunFrames(1);
    auto* source = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
    source->Ctor(16, 16, 0);
    auto* target = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
    target->Ctor(16, 16, 0);
    int shaders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VEXIL_IMAGE_EFFECTS_SHADERS)) {
        // Other files in the folder are skipped and not counted.
        if (entry.path().extension() != ".shader")
            continue;
        // Adds the shader's file name to failures raised in this iteration. An ASSERT that fails
        // ends the test for this level, so later shaders are not tried.
        SCOPED_TRACE(entry.path().filename().string());
        VexilEngine::Shader* shader = ShaderFromFile(entry.path().string());
        ASSERT_TRUE(shader->get_isSupported());
        VexilEngine::Material* material = CameraFx::NewEffectMaterial(shader, CameraFx::kDontSave);
        ASSERT_NE(material, nullptr);
        ASSERT_GE(material->get_passCount(), 1);
        // The material's own pass count bounds the loop, so a pass added to a shader is drawn
        // without a change here.
        for (int32_t pass = 0; pass < material->get_passCount(); ++pass)
            VexilEngine::Graphics::Blit(source, target, material, pass);
        ++shaders;
    }
    // Guards against a folder with few or no shaders, where the loop would check next to nothing
    // and still pass.
    EXPECT_GE(shaders, 20);
}

// The lambda turns 2 and 3 into the test name suffixes GLES2 and GLES3.
INSTANTIATE_TEST_SUITE_P(Levels, EffectShadersTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace

}  // namespace EffectShadersTestsFile
