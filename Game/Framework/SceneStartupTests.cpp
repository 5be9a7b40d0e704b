// Scene start-up and the restart on the game's own lists: the load package made once and found after, the
// settings asked for once per process, the run scene's debug dungeon and its managers, the restart's scene hops
// (the hub without a pending dungeon select load goes through "ForceReloadScene" too), the full reset, the time
// scale held while restarting, and the loot tally.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Lane/RoomController.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <regex>
#include <string>
#include <vector>

using Game::Coordinator;
using Game::Dungeon;
using Game::GameResetter;
using Game::Initialiser;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

std::string StartupName(VexilEngine::Object* object) { return Transil::String::ToUtf8(object->get_name()); }

// Gives each test a small world: a build list of three scenes, a repository, a Filter and a load
// package prefab, with the process-wide statics put back to their first-start values. Tests choose
// the current scene with ResetLevelState, build a scene with StartScene or a resetter with
// MakeResetter, and read the outcome from objects and the captured log.
class SceneStartupTest : public GameDataTest::GameDataEngineTest {
protected:
    void SetUp() override
    {
        GameDataEngineTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the set-up would go on without an engine to build on.
        if (HasFatalFailure())
            return;
        // The three scenes by build index; none has a file here, so a load is only logged as refused.
        m_Build = static_cast<BuildSettings*>(
            CreateObjectFromClassID(BuildSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(m_Build);
        // The position in the list is the build index: 0 for the hub, 1 for the run and 2 for the
        // hop scene, the index GameResetter compares against.
        m_Build->levels = {"Assets/Overworld.unity", "Assets/DungeonRun.unity", "Assets/ForceReloadScene.unity"};
        m_Build->AwakeFromLoad(kDidLoadFromDisk);
        GetManagerContext().SetManager(ManagerContext::kBuildSettings, m_Build);
        ResetLevelState(0);
        // These statics outlive a test. Clearing them makes each test begin like a new process,
        // with the settings and the player not yet loaded.
        Initialiser::DoneInitialRes = false;
        Game::SaveGameManager::cachedGameSettings = nullptr;
        Game::ThePlayer::initialised = false;
        m_Repository = MakeRepository();
        MakeObject("Filter")->AddComponent<Game::Filter>();
        // The load package prefab: an asset, so no scene search finds it.
        GameObject* prefab = MakeObject("LoadPackage");
        m_PackagePrefab = prefab->AddComponent<Game::LoadPackage>();
        // The game object, its transform and the component are separate engine objects, and each
        // needs the mark.
        for (VexilEngine::Object* part :
             std::vector<VexilEngine::Object*>{prefab, prefab->get_transform(), m_PackagePrefab})
            reinterpret_cast<::Object*>(part->GetCachedPtr())->SetIsPersistent(true);
    }

    void TearDown() override
    {
        ResetLevelState(-1);
        Initialiser::DoneInitialRes = false;
        Game::SaveGameManager::cachedGameSettings = nullptr;
        Game::ThePlayer::initialised = false;
        // The restart test sets the scale to 0, and the tests that follow must not inherit that.
        VexilEngine::Time::set_timeScale(1.0f);
        // Still null when SetUp returned early. Otherwise the persistent marks come off before the
        // base TearDown, which then meets ordinary scene objects.
        if (m_PackagePrefab != nullptr) {
            VexilEngine::GameObject* prefab = m_PackagePrefab->get_gameObject();
            for (VexilEngine::Object* part :
                 std::vector<VexilEngine::Object*>{prefab, prefab->get_transform(), m_PackagePrefab})
                reinterpret_cast<::Object*>(part->GetCachedPtr())->SetIsPersistent(false);
        }
        GameDataEngineTest::TearDown();
    }

    // A scene's start: its cameras, coordinator and initialiser, woken as a loaded scene's objects are.
    Initialiser* StartScene(const char* name)
    {
        GameObject* root = MakeObject(name);
        // Kept inactive while the fields are filled in. On an active object AddComponent would run
        // Awake at once, with the cameras, the coordinator and the prefab still null.
        root->SetActive(false);
        auto* initialiser = root->AddComponent<Initialiser>();
        initialiser->coor = root->AddComponent<Coordinator>();
        initialiser->m_LoadPackagePrefab = m_PackagePrefab;
        GameObject* portrait = MakeObject("PortraitCamera");
        GameObject* landscape = MakeObject("LandscapeCamera");
        initialiser->PortraitCamera = portrait->AddComponent<VexilEngine::Camera>();
        initialiser->LandscapeCamera = landscape->AddComponent<VexilEngine::Camera>();
        portrait->get_transform()->set_parent(root->get_transform());
        landscape->get_transform()->set_parent(root->get_transform());
        // Runs Initialiser::Awake and, through it, the whole Coordinate path before it returns, so
        // callers can check the results straight away.
        root->SetActive(true);
        return initialiser;
    }

    // The run scene's managers.
    void MakeRunManagers()
    {
        // Call this before StartScene when the level is the run scene: Coordinate prepares these
        // managers for the dungeon during Awake.
        MakeObject("Rooms")->AddComponent<Game::RoomController>();
        MakeObject("Tiles")->AddComponent<Game::TileGenerator>();
        MakeObject("Grid")->AddComponent<Game::TheGrid>();
    }

    GameResetter* MakeResetter()
    {
        GameObject* holder = MakeObject("Resetter");
        // The sprite is in place before Go adds a FadeSprite to the same object.
        holder->AddComponent<SpriteToolkit::sk2dSprite>();
        return holder->AddComponent<GameResetter>();
    }

    BuildSettings* m_Build = nullptr;
    Game::Repository* m_Repository = nullptr;
    Game::LoadPackage* m_PackagePrefab = nullptr;
};

TEST_F(SceneStartupTest, TheFirstStartMakesTheLoadPackageLaterStartsFindItAndTheSettingsAreAskedForOnce)
{
    // One capture spans both scene starts, so the counts at the end cover the two together.
    LogCapture log;
    Initialiser* first = StartScene("Hub");
    EXPECT_TRUE(Game::Initialiser::DoneInitialRes);
    // SetUp cleared the cache, so a value here shows that the first Awake read the settings.
    EXPECT_NE(Game::SaveGameManager::cachedGameSettings, nullptr);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_fixedDeltaTime(), 0.02f);
    // A wide screen: the landscape camera.
    EXPECT_TRUE(first->LandscapeCamera->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(first->PortraitCamera->get_gameObject()->get_activeSelf());
    Game::LoadPackage* package = VexilEngine::Object::FindObjectOfType<Game::LoadPackage>();
    ASSERT_NE(package, nullptr);
    const std::string name = StartupName(package->get_gameObject());
    // The suffix is drawn from 0 to 99999 without padding, hence one to five digits.
    EXPECT_TRUE(std::regex_match(name, std::regex("LoadPackage[0-9]{1,5}"))) << name;
    EXPECT_EQ(package->get_transform()->get_parent(), nullptr);
    // The content and the profile are loaded; in the hub the modifiers are recomputed.
    EXPECT_TRUE(m_Repository->Initialised);
    EXPECT_NE(Game::ThePlayer::Get(), nullptr);
    // The current level is the hub, so Coordinate took its short branch and initialised the filter
    // once.
    EXPECT_EQ(Game::Filter::Get()->m_Inits, 1);

    // A later scene start in the same process: the same package, no settings asked for.
    Game::SaveGameManager::cachedGameSettings = nullptr;
    StartScene("Hub2");
    EXPECT_EQ(Game::SaveGameManager::cachedGameSettings, nullptr);
    EXPECT_EQ(Transil::Cast<Game::LoadPackage>(VexilEngine::Object::FindObjectOfType<Game::LoadPackage>()), package);
    const std::string text = log.Stop();
    // Two starts mean two checks. The first makes the package and the second finds it, under the
    // very name the first gave it.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Checking load package"), 2);
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Shit, no load pacakge.. better make one"), 1);
    EXPECT_EQ(LogCapture::CountOccurrences(text, "dont worry mate, got a load pacakge called" + name), 1);
    EXPECT_LT(text.find("Shit, no load pacakge"), text.find("dont worry mate"));
}

TEST_F(SceneStartupTest, ARunStartedWithoutTheHubPlaysTheDebugDungeonWithThreeQuestsComplete)
{
    // Level 1 is "DungeonRun", which sends Coordinate down its dungeon branch.
    ResetLevelState(1);
    MakeRunManagers();
    StartRun();
    StartScene("Run");
    // The test places no token itself, so one found here was made by the start-up.
    auto* token = VexilEngine::Object::FindObjectOfType<Game::DungeonToken>();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(StartupName(token->get_gameObject()), "GennedDungeonToken");
    Dungeon* dungeon = token->DungeonToPlay;
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(Transil::String::ToUtf8(dungeon->Template->DungeonName), "Clockwork Ruins");
    Game::QuestList* all = m_Repository->getQuestsForDungeon(dungeon->Template->DungeonIndex);
    // A fourth quest is needed to show that completion stops after the third.
    ASSERT_GE(all->get_Count(), 4);
    ASSERT_EQ(dungeon->CurrentlyIncludedQuests->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dungeon->CurrentlyIncludedQuests->get_Item(i), all->get_Item(i)) << i;
        EXPECT_TRUE(all->get_Item(i)->IsComplete) << i;
    }
    EXPECT_FALSE(all->get_Item(3)->IsComplete);
    // The managers, each once, for this dungeon; the restart snapshot holds the quality the quests gave.
    EXPECT_EQ(Game::Filter::Get()->m_Inits, 1);
    // Compared by pointer: the managers must have been given the token's own dungeon and not
    // another built from the same template.
    EXPECT_EQ(Game::RoomController::Get()->m_PreparedFor, dungeon);
    EXPECT_EQ(Game::TileGenerator::Get()->m_Template, dungeon->Template);
    EXPECT_EQ(Game::TheGrid::Get()->m_Builds, 1);
    // Holds only if the snapshot was taken after the quests had changed the quality.
    EXPECT_EQ(dungeon->backupQuality, dungeon->CurrentQuality);
}

TEST_F(SceneStartupTest, ARunStartedFromTheHubPlaysTheCarriedDungeon)
{
    ResetLevelState(1);
    MakeRunManagers();
    // The content has to be loaded before a dungeon can be made from a template. The scene start
    // below calls the same inits again, and they do their work once.
    Game::ThePlayer::Init();
    m_Repository->SafeInit();
    m_Repository->FinalInit();
    auto* token = MakeObject("Token")->AddComponent<Game::DungeonToken>();
    token->DungeonToPlay = Dungeon::CreateFromTemplate(m_Repository->GetDungeonByName(S("Pyramid")));
    StartScene("Run");
    // The token placed above was used, so no debug token was generated.
    EXPECT_EQ(GameObject::Find(S("GennedDungeonToken")), nullptr);
    EXPECT_EQ(Game::RoomController::Get()->m_PreparedFor, token->DungeonToPlay);
    // The debug run completes three quests, while a carried dungeon keeps the none it was created
    // with.
    EXPECT_EQ(token->DungeonToPlay->CurrentlyIncludedQuests->get_Count(), 0);
}

TEST_F(SceneStartupTest, TheRestartLeavesTheRunAndAHubWithoutAPendingLoadThroughTheHopScene)
{
    // Level 1 is the run and level 0 the hub. FadeToBlack takes a different branch for each, and
    // both must end at the hop scene.
    for (int level : {1, 0}) {
        ResetLevelState(level);
        GameResetter* resetter = MakeResetter();
        LogCapture log;
        resetter->Go();
        EXPECT_TRUE(resetter->live);
        EXPECT_FLOAT_EQ(resetter->get_transform()->get_position().z, -499.0f);
        // The coroutine runs up to its first wait inside Go, so the fade is already attached and
        // set up when Go returns.
        auto* fade = resetter->GetComponent<Game::FadeSprite>();
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->fadeTo, 1.0f);
        EXPECT_FLOAT_EQ(fade->fadeDuration, 0.1f);
        // A pause screen's time scale of 0 is put back while the restart is under way.
        VexilEngine::Time::set_timeScale(0.0f);
        // A single frame of 0.05 s is shorter than the 0.11 s wait: no load has been requested
        // yet, and LateUpdate has already put the scale back.
        Frame(0.05);
        EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
        // Another 0.2 s carries the coroutine past its wait, even if the frame begun at scale 0
        // counted for nothing.
        Frames(4, 0.05);
        const std::string text = log.Stop();
        // The scenes have no files, so the refusal in the log is the proof that the load was
        // requested, with its name and index.
        EXPECT_NE(text.find("Level 'ForceReloadScene' (2) couldn't be loaded"), std::string::npos) << level << text;
    }
}

TEST_F(SceneStartupTest, TheHopSceneRequestsTheHubAndDestroysTheLoadPackage)
{
    // Go is not called on this resetter, so live stays false and only the hop scene's part of
    // OnLevelWasLoaded can act.
    GameResetter* resetter = MakeResetter();
    {
        LogCapture log;
        // The prefab is marked as an asset and the search passes over it, so there is no package
        // to destroy yet.
        resetter->OnLevelWasLoaded(2);
        const std::string text = log.Stop();
        EXPECT_NE(text.find("No Load Package"), std::string::npos);
        EXPECT_NE(text.find("Level 'Overworld' (0) couldn't be loaded"), std::string::npos) << text;
    }
    // The scene start makes a real package from the prefab, for the second call to destroy.
    StartScene("Hub");
    auto* package = VexilEngine::Object::FindObjectOfType<Game::LoadPackage>();
    ASSERT_NE(package, nullptr);
    // Read now, because the object is gone once the hop scene has been handled.
    const std::string name = StartupName(package->get_gameObject());
    LogCapture log;
    resetter->OnLevelWasLoaded(2);
    EXPECT_NE(log.Stop().find("Destroying" + name), std::string::npos);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<Game::LoadPackage>(), nullptr);
    // Not restarting: nothing else happens.
    EXPECT_FALSE(resetter->neuter);
}

TEST_F(SceneStartupTest, AFullResetKeepsTheIdAndImportAndRaisesTheAceLevelOnceOnly)
{
    Game::ThePlayer::Init();
    Game::ThePlayer* player = Game::ThePlayer::Get();
    Game::PlayerData* before = player->data;
    before->CurrentGold = 900;
    // The reset should leave this one higher, at 5, while the gold goes back to a fresh profile's
    // amount.
    before->CurrentAceLevel = 4;
    before->BestImportData = Transil::New<Game::QuillmarkImportData>();
    // Kept apart, as the reset replaces the player's whole data record.
    Transil::String* id = before->id;

    // Without DoFullReset the profile stays as it is.
    GameResetter* plain = MakeResetter();
    // Set by hand in place of Go, which leaves out the fade and its wait. Index 1 below avoids the
    // hop scene's part as well.
    plain->live = true;
    plain->OnLevelWasLoaded(1);
    EXPECT_TRUE(plain->neuter);
    // The same pointer: the record was not even replaced.
    EXPECT_EQ(player->data, before);

    GameResetter* resetter = MakeResetter();
    resetter->live = true;
    resetter->DoFullReset = true;
    LogCapture log;
    resetter->OnLevelWasLoaded(1);
    EXPECT_NE(log.Stop().find("Level 'ForceReloadScene' (2) couldn't be loaded"), std::string::npos);
    EXPECT_TRUE(resetter->neuter);
    Game::PlayerData* after = player->data;
    EXPECT_NE(after, before);
    EXPECT_TRUE(Transil::String::Equals(after->id, id));
    // The import is carried over as the same object, not as an equal copy.
    EXPECT_EQ(after->BestImportData, before->BestImportData);
    EXPECT_EQ(after->CurrentAceLevel, 5);
    EXPECT_EQ(after->CurrentGold, 50);  // a fresh profile's purse
    // The store holds the reset profile alone: the fresh record's own first save under a new id is gone.
    Transil::List<Game::PlayerData*>* saved = Game::SaveGameManager::GetAllSaveGames();
    ASSERT_EQ(saved->Count(), 1);
    EXPECT_TRUE(Transil::String::Equals(saved->get_Item(0)->id, id));
    EXPECT_EQ(saved->get_Item(0)->CurrentAceLevel, 5);
    // The further loads of the same restart leave the profile alone.
    resetter->OnLevelWasLoaded(2);
    resetter->OnLevelWasLoaded(0);
    EXPECT_EQ(player->data, after);
    EXPECT_EQ(after->CurrentAceLevel, 5);
}

TEST_F(SceneStartupTest, TheLootTestTalliesTenThousandRollsByRarity)
{
    StartScene("Hub");
    // The result is not kept, as DoLootTest takes its dungeon from GetCurrentDungeon.
    Dungeon::CreateFromTemplate(m_Repository->GetDungeonByName(S("Pyramid")));
    LogCapture log;
    Coordinator::DoLootTest();
    const std::string text = log.Stop();
    ASSERT_NE(text.find("FINAL RESULTS:"), std::string::npos);
    int total = 0;
    for (const char* label : {"commons:   ", "uncommons: ", "rares:     ", "epics:     ", "relics:    "}) {
        std::smatch m;
        // The first group is the count and the second the share. The bracket after the count is
        // escaped because it is literal text in the log, and the share may be written in plain or
        // exponent form.
        ASSERT_TRUE(std::regex_search(text, m, std::regex(std::string(label) + "([0-9]+) \\(([0-9.E+-]+)%")))
            << label << text;
        const int count = std::stoi(m[1]);
        total += count;
        // Repeats the tally's own float arithmetic and formatter, so the texts can be compared
        // exactly; the same sum in double could round to other digits.
        EXPECT_EQ(m[2].str(), Transil::String::ToUtf8(Transil::NumberToString(float(count) / 10000.0f * 100.0f)));
    }
    // Every roll landed in one of the five rarities, with none lost or counted twice.
    EXPECT_EQ(total, 10000);
}

}  // namespace
