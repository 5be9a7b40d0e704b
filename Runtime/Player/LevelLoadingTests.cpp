/*
 * Loads small written data files through the real engine start-up and preload manager, then checks
 * what a level change leaves behind. The fixture writes a main data file and a second level and
 * loads the first. Tests then resolve names, replace the level or add to it, and look at the
 * surviving objects, the level state and the log. The script listener and the merge recorder keep
 * their findings in static variables, so a test must clear them before its own load.
 */
#include "Runtime/Player/LevelLoading.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/PreloadManager.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace PlayerStartupTest {

// Records the level numbers it is told about.
struct LevelListener : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(LevelListener);
    void OnLevelWasLoaded(int32_t level) { s_Levels.push_back(level); }
    // Static, so the numbers outlast the component that received them and can be read without
    // finding it.
    static std::vector<int32_t> s_Levels;
};
std::vector<int32_t> LevelListener::s_Levels;
TRANSIL_DEFINE_CLASS(LevelListener, "Game", "LevelListener", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnLevelWasLoaded);
}

namespace {

constexpr UInt32 kProtectedHideFlag = Object::kDontSaveInEditor;  // header bit 16

class LevelLoadingTest : public PlayerEngineTest {
protected:
    void SetUp() override
    {
        PlayerEngineTest::SetUp();
        MainDataContents first;
        // The number is the position of the parent in this list, -1 for a root: KeeperChild hangs
        // under entry 0, Keeper.
        first.scene = {{"Keeper", -1}, {"KeeperChild", 0}, {"Doomed", -1}, {"Gone", -1}, {"Hidden", -1}};
        first.levels = {"Assets/Main.scene", "Assets/Maps/Harbour.scene"};
        WriteMainData(first);
        MainDataContents harbour;
        // A level file other than the main data brings only its scene; the global managers are
        // already there from the main data.
        harbour.managers = false;
        harbour.scene = {{"Arrived", -1}};
        WriteDataFile("level0", harbour);  // level 1's file
        // The files must exist before the engine starts, and the engine must run before the first
        // level can load.
        ASSERT_TRUE(StartEngine(true));
        LoadFirstLevel();
    }

    void TearDown() override
    {
        // Hooks are process-wide, so a recorder installed by one test must not reach the next.
        ResetPlayerHooks();
        PlayerEngineTest::TearDown();
    }

    // Returns after the integration has run, because CompleteAll finishes the queued operation.
    // Callers can check the scene directly.
    static void LoadLevel(const std::string& path, int index, int mode)
    {
        LoadLevelOperation* operation = LoadLevelOperation::Create(path, "", index, mode, true);
        PreloadManager::Instance().CompleteAll();
        operation->Release();
    }
};

TEST_F(LevelLoadingTest, ALevelChangeKeepsTheMarkedAndTheProtectedObjects)
{
    EXPECT_EQ(GetLevelState().loadedLevelIndex, 0);
    EXPECT_EQ(GetLoadedLevelName(), "Main");
    Object* keeper = FindGameObject("Keeper");
    Object* gone = FindGameObject("Gone");
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(gone, nullptr);
    // The ID is kept because it is what the survivor list holds and is compared with at the end.
    const SInt32 keeperID = keeper->GetInstanceID();
    // Hide flags are not stored: the game sets them at run time.
    ASSERT_NE(FindGameObject("Hidden"), nullptr);
    FindGameObject("Hidden")->SetHideFlags(kProtectedHideFlag);
    std::string error;
    ASSERT_NE(AddComponent(*static_cast<Vexil::GameObject*>(keeper), 114, Transil::ClassOf<LevelListener>(), &error),
              nullptr)
        << error;
    // Start from an empty record, so that only the coming level change can add to it.
    LevelListener::s_Levels.clear();
    DontDestroyOnLoad(keeper);
    DontDestroyOnLoad(gone);
    DontDestroyOnLoad(nullptr);
    // Destroyed after being marked, which leaves an ID in the list without a live object.
    DestroyObjectImmediate(gone);

    std::string levelPath, sharedAssetsPath;
    int levelIndex = -1;
    // The different case shows that names match regardless of it. The file is "level0" but the
    // shared assets carry the index, 1: the two numbers come from different sources.
    ASSERT_TRUE(ResolveLevel("HARBOUR", -1, levelPath, sharedAssetsPath, levelIndex));
    EXPECT_EQ(levelPath, "level0");
    EXPECT_EQ(sharedAssetsPath, "sharedassets1.assets");
    EXPECT_EQ(levelIndex, 1);

    LogCapture capture;
    LoadLevel(levelPath, levelIndex, LoadLevelOperation::kLoadLevelSingle);
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "UnloadTime: "), 1) << log;
    EXPECT_NE(log.find(" ms\n"), std::string::npos);

    EXPECT_NE(FindGameObject("Arrived"), nullptr);
    EXPECT_EQ(FindGameObject("Doomed"), nullptr);
    ASSERT_NE(FindGameObject("Keeper"), nullptr);
    EXPECT_NE(FindGameObject("KeeperChild"), nullptr);
    // The protection lasts only through the unload; an object protected by its own flag keeps it.
    EXPECT_EQ(FindGameObject("Keeper")->GetHideFlags() & kProtectedHideFlag, 0u);
    EXPECT_EQ(FindGameObject("KeeperChild")->GetHideFlags() & kProtectedHideFlag, 0u);
    ASSERT_NE(FindGameObject("Hidden"), nullptr);
    EXPECT_EQ(FindGameObject("Hidden")->GetHideFlags() & kProtectedHideFlag, kProtectedHideFlag);
    // The destroyed object's entry and the null one are gone; the keeper's stays for the next change.
    const dynamic_array<SInt32>& survivors = GetLevelState().dontDestroyOnLoad;
    // The list starts as {keeper, gone, 0}. The dead second entry is overwritten by the last,
    // giving {keeper, 0}; the 0 finds no object either and is popped, leaving {keeper}.
    ASSERT_EQ(survivors.size(), 1u);
    EXPECT_EQ(survivors[0], keeperID);

    // The survivor's script hears of the new level, with its index.
    EXPECT_EQ(LevelListener::s_Levels, std::vector<int32_t>{1});
    EXPECT_EQ(GetLevelState().loadedLevelIndex, 1);
    EXPECT_EQ(GetLevelState().loadedLevelPath, "level0");
    EXPECT_FALSE(GetLevelState().loadedFromBundle);
    EXPECT_EQ(GetLoadedLevelName(), "Harbour");
}

TEST_F(LevelLoadingTest, LevelsWithoutAFileAreRefusedWithTheBuildSettingsError)
{
    struct Case {
        const char* name;
        int index;
        const char* message;
    };
    // The build has levels 0 and 1, so index 2 is the first one past the end. "Harbour.scene"
    // shows that the name is matched without its extension, and -5 that only -1 asks for a lookup
    // by name.
    const Case kCases[] = {
        {"Nowhere", -1, "Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings."},
        {"Harbour.scene", -1, "Level 'Harbour.scene' (-1) couldn't be loaded"},
        {"", 2, "Level '' (2) couldn't be loaded"},
        {"", -5, "Level '' (-5) couldn't be loaded"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The outputs start with wrong values, so the checks below prove that a failure clears
        // them rather than leaving them alone.
        std::string levelPath = "stale", sharedAssetsPath = "stale";
        int levelIndex = 7;
        LogCapture capture;
        EXPECT_FALSE(ResolveLevel(c.name, c.index, levelPath, sharedAssetsPath, levelIndex));
        const std::string log = capture.Stop();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_NE(log.find("To add a level to the build settings use the menu File->Build Settings..."),
                  std::string::npos);
        EXPECT_EQ(levelPath, "");
        EXPECT_EQ(sharedAssetsPath, "");
        EXPECT_EQ(levelIndex, -1);
    }
    // Failed lookups have not changed which level counts as loaded.
    EXPECT_EQ(GetLevelState().loadedLevelIndex, 0);
}

struct MergeRecord {
    int calls = 0;
    bool sawArrived = false;
};
// The hook is a plain function pointer without room for a test's own data, so the record has to be
// reachable from outside the test.
MergeRecord s_Merge;

void RecordMerge(LoadedObjectQueue& loaded)
{
    ++s_Merge.calls;
    // Every queue is searched, as the test does not depend on which one game objects are placed
    // in.
    for (int queue = 0; queue < LoadedObjectQueue::kQueueCount; ++queue) {
        for (const LoadedObjectEntry& entry : loaded.GetQueue(queue)) {
            if (entry.object != nullptr && strcmp(entry.object->GetName(), "Arrived") == 0)
                s_Merge.sawArrived = true;
        }
    }
}

TEST_F(LevelLoadingTest, AnAdditiveLoadKeepsTheSceneAndHandsItsObjectsToTheLightmapMerge)
{
    s_Merge = MergeRecord{};
    SetPlayerLightingHooks({.mergeAdditiveLightmaps = &RecordMerge});

    LogCapture capture;
    LoadLevel("level0", 1, LoadLevelOperation::kLoadLevelAdditive);
    const std::string log = capture.Stop();
    // UnloadScene prints this line whenever it runs, so its absence shows that the old scene was
    // not unloaded.
    EXPECT_EQ(log.find("UnloadTime"), std::string::npos) << log;

    EXPECT_EQ(s_Merge.calls, 1);
    EXPECT_TRUE(s_Merge.sawArrived);
    EXPECT_NE(FindGameObject("Arrived"), nullptr);
    EXPECT_NE(FindGameObject("Doomed"), nullptr);
    // The operation was given index 1, yet the state still names level 0, since additive
    // integration leaves it unchanged.
    EXPECT_EQ(GetLevelState().loadedLevelIndex, 0);
}

}  // namespace
}  // namespace PlayerStartupTest
