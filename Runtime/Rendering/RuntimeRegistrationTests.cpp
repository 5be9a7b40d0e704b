// The player started the way the programs start it, with the rendering classes and seams registered: the first
// level's managers include the halo manager, which joins the camera manager's renderables.
#include "Runtime/Rendering/RuntimeRegistration.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/HaloManager.h"

#include <gtest/gtest.h>

namespace {

using PlayerStartupTest::PlayerEngineTest;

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

// Off until the start-up fixture's stand-in settings classes (30, 47) stop clashing with the rendering classes
// registered beside them: the engine registers those IDs twice and the start-up crashes.
TEST_F(PlayerEngineTest, DISABLED_TheFirstLevelHasAHaloManagerInSlotTwentyAmongTheRenderables)
{
    PlayerStartupTest::MainDataContents contents;
    contents.scene = {{"Root", -1}};
    contents.levels = {"Assets/Main.scene"};
    WriteMainData(contents);
    RegisterRuntimeClassLifecycles();
    InstallRuntimeHooks();
    ASSERT_TRUE(StartEngine(true));
    LoadFirstLevel();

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

}  // namespace
