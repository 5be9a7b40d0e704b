// The player started the way the programs start it, with the rendering classes and seams registered: the first
// level's managers include the halo manager, which joins the camera manager's renderables.
#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/HaloManager.h"

#include <gtest/gtest.h>

namespace {

// The player with the real settings classes (the graphics device's quality settings, the cameras' graphics
// settings) and every rendering class, registered the way the programs do.
class RuntimeRegistrationTest : public PlayerStartupTest::PlayerEngineTest {
protected:
    void RegisterEngineClasses() override
    {
        RegisterQualitySettingsClassLifecycle();
        RegisterRuntimeClassLifecycles();
    }
};

bool IsRenderable(Renderable& renderable, int queue)
{
    CameraManager* cameras = GetCameraManagerPtr();
    if (cameras == nullptr)
        return false;
    for (const auto& [at, entry] : cameras->GetRenderables())
        if (entry == &renderable)
            return at == queue;
    return false;
}

TEST_F(RuntimeRegistrationTest, TheFirstLevelHasAHaloManagerInSlotTwentyAmongTheRenderables)
{
    PlayerStartupTest::MainDataContents contents;
    contents.scene = {{"Root", -1}};
    contents.levels = {"Assets/Main.scene"};
    WriteMainData(contents);
    InstallRuntimeHooks();
    ConsoleCapture console;
    ASSERT_TRUE(StartEngine(true));
    LoadFirstLevel();
    // Each class registers its lifecycle once: the renderer's is the one that also sets up its animation bindings.
    EXPECT_EQ(console.Count("is already registered"), 0) << console.Text();

    Object* slot = GetManagerContext().GetManager(ManagerContext::kHaloManager);
    HaloManager* halos = GetHaloManagerPtr();
    ASSERT_NE(halos, nullptr);
    EXPECT_EQ(slot, halos);
    EXPECT_TRUE(IsRenderable(*halos, HaloManager::kRenderQueue));

    ASSERT_NE(GetCameraManagerPtr(), nullptr);
    EXPECT_EQ(GetCameraManagerPtr()->GetRenderables().size(), 1u);

    StopEngine();
    EXPECT_FALSE(GetManagerContext().HasManager(ManagerContext::kHaloManager));
}

// The player's shader table has one owner, the shader assets: the rendering library's preload of the always-
// included shaders goes through their install, and installing the runtime's hooks leaves none of the shader
// assets' entries at its default (the frame's shader checks, the built-in time, the error shader, the releases).
TEST_F(RuntimeRegistrationTest, ThePlayersShaderTableIsFilledWholeByItsOneOwner)
{
    ConsoleCapture console;
    InstallRuntimeHooks();
    EXPECT_FALSE(console.Contains("Seam table ")) << console.Text();
    int entries = 0;
    for (const SeamEntryState& state : ListSeamEntries()) {
        if (state.table != "PlayerShaderHooks")
            continue;
        ++entries;
        SCOPED_TRACE(state.entry);
        if (state.entry == "initializeShaderState") {
            EXPECT_FALSE(state.filled);  // the lighting module's, handed in by its registration
            continue;
        }
        EXPECT_TRUE(state.filled);
        EXPECT_EQ(state.owner, "Runtime/ShaderAssets/ShaderAssetsRegistration.cpp");
    }
    EXPECT_EQ(entries, 7);
}

}  // namespace
