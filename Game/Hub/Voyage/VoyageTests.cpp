// The voyage: the strokes' particles by the setting, a whole voyage from dock 1 to dock 2 (the map up, the hub
// dressed for the new dock, a touch, the boat rowed in with lesson 14 on every inward pass while it is not done),
// the bound on the strokes out, and every dungeon's backdrop (the occluder's picture) in the lane's atlas.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Hub/Voyage/Progressor.h"
#include "Game/Hub/Voyage/TheMap.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <fstream>
#include <set>
#include <string>

using Game::Progressor;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

class VoyageTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        ResetVoyageStatics();
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        GameObject* rig = MakeObject("CameraParent");
        GameObject* cameraObject = MakeObject("Main Camera");
        cameraObject->get_transform()->set_parent(rig->get_transform());
        cameraObject->AddComponent<VexilEngine::Camera>();
        cameraObject->set_tag(S("MainCamera"));
        auto* toolkitCamera = cameraObject->AddComponent<SpriteToolkit::sk2dCamera>();
        toolkitCamera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
        toolkitCamera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
        toolkitCamera->UpdateCameraMatrix();
        m_Input = MakeObject("Input")->AddComponent<Game::MainInputManager>();
        m_Input->inOverworld = true;
        m_Input->CameraParent = rig;
        m_Input->minPanBounds = {-1000, -1000, 0};
        m_Input->maxPanBounds = {1000, 1000, 0};
    }
    void TearDown() override
    {
        ResetVoyageStatics();
        ProfileEngineTest::TearDown();
    }
    static void ResetVoyageStatics()
    {
        Progressor::instance = nullptr;
        Game::MainInputManager::instance = nullptr;
        Game::Ark::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        Game::TrialCharacter::instance = nullptr;
        Game::TutorialBase::IgnoreTutorials = false;
    }
    // A curve from (0, 0) to (1, value).
    static VexilEngine::AnimationCurve* Ramp(float value)
    {
        auto* curve = Transil::New<VexilEngine::AnimationCurve>();
        auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
        VexilEngine::Keyframe first{};
        VexilEngine::Keyframe last{};
        last.m_Time = 1.0f;
        last.m_Value = value;
        keys->Set(0, first);
        keys->Set(1, last);
        curve->SetKeys(keys);
        return curve;
    }
    // The voyage's scene: the registry with the map (two beads on each route, so that its animation completes
    // on the second) and lesson 14 (entry 13), a boat, the crew member, a disabled loader (found by the voyage,
    // building no boat of its own) and the voyage, whose strokes push by `push` against the current.
    struct VoyageScene {
        Game::Ark* ark;
        Progressor* progressor;
    };
    VoyageScene MakeVoyage(float push)
    {
        MakeGestures();
        GameObject* holder = MakeObject("Prefabs");
        holder->SetActive(false);
        auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
        GameObject* mapPrefab = MakeObject("Map");
        mapPrefab->get_transform()->set_parent(holder->get_transform());
        auto* hubPrefabs = registry->get_gameObject()->AddComponent<Game::HubPrefabs>();
        hubPrefabs->Map = mapPrefab->AddComponent<Game::TheMap>();
        hubPrefabs->Map->DungeonBeads = Transil::Array<Game::BeadList*>::New(3);
        for (int i = 0; i < 3; ++i) {
            auto* route = Transil::New<Game::BeadList>();
            route->Beads = Transil::Array<SpriteToolkit::sk2dSprite*>::New(2);
            for (int k = 0; k < 2; ++k) {
                GameObject* bead = MakeObject("Bead");
                bead->get_transform()->set_parent(mapPrefab->get_transform());
                (*route->Beads)[k] = bead->AddComponent<SpriteToolkit::sk2dSprite>();
            }
            (*hubPrefabs->Map->DungeonBeads)[i] = route;
        }
        auto* profilePrefabs = registry->get_gameObject()->AddComponent<Game::ProfilePrefabs>();
        profilePrefabs->TutorialPrefabs = Transil::List<Game::TutorialBase*>::New();
        for (int i = 0; i < 14; ++i) {
            GameObject* lesson = MakeObject(i == 13 ? "Lesson14" : "Lesson");
            lesson->get_transform()->set_parent(holder->get_transform());
            profilePrefabs->TutorialPrefabs->Add(lesson->AddComponent<Game::TutorialBase>());
        }
        auto* ark = MakeObject("ArkLevel1")->AddComponent<Game::Ark>();
        MakeObject("Trial")->AddComponent<Game::TrialCharacter>();
        auto* loader = MakeObject("Loader")->AddComponent<Game::ArkLoader>();
        loader->set_enabled(false);
        loader->OverworldLoader = MakeObject("Riverside")->AddComponent<Game::OverworldElementLoader>();
        auto* progressor = MakeObject("Progressor")->AddComponent<Progressor>();
        progressor->ArkXModToSwitch = -3.0f;
        progressor->JumpBoostCurve = Ramp(push);
        Frame();
        return {ark, progressor};
    }
    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Game::MainInputManager* m_Input = nullptr;
};

TEST_F(VoyageTest, StrokesEmitByTheParticleSetting)
{
    EXPECT_EQ(Progressor::ParticlesForSetting(0), 10);
    EXPECT_EQ(Progressor::ParticlesForSetting(1), 17);
    EXPECT_EQ(Progressor::ParticlesForSetting(2), 25);
}

TEST_F(VoyageTest, AVoyageRowsOutShowsTheMapAndRowsIntoTheNextDockWithLessonFourteen)
{
    auto [ark, progressor] = MakeVoyage(0.4f);
    ConsoleCapture log;
    m_Player->SetCurrentlyDockedAt(2);  // as the dungeon select does
    progressor->MakeReadyForProgess(ark);
    EXPECT_TRUE(m_Input->DisablePan);
    Frames(160, 0.05);  // 8 s: rowed out, the map up
    auto* map = VexilEngine::Object::FindObjectOfType<Game::TheMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_LE(progressor->CurrentArkXMod, -3.0f);
    Frames(100, 0.05);  // the beads light
    EXPECT_TRUE(map->AnimComplete);
    Down(0, 500, 500);  // the touch ends it
    Frame();
    Up(0);
    Frames(300, 0.05);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Current dock updated to 2"), std::string::npos);
    EXPECT_NE(text.find("loading toThicket"), std::string::npos) << text;
    EXPECT_FALSE(progressor->AnchorUp);
    EXPECT_FALSE(m_Input->DisablePan);
    EXPECT_GE(progressor->CurrentArkXMod, -0.2f);
    // One lesson per inward pass, none once it is done.
    int lessons = 0;
    for (Game::TutorialBase* lesson : *VexilEngine::Object::FindObjectsOfType<Game::TutorialBase>())
        if (lesson->get_gameObject()->get_name()->ToUtf8() == "Lesson14(Clone)")
            ++lessons;
    EXPECT_GE(lessons, 1);
    EXPECT_EQ(Game::SaveGameManager::GetLatestSave()->CurrentlyDockedAt, 2);
}

// Strokes that never beat the current: past the bound the boat counts as out, so the voyage goes on to the map
// with an error, where it would row for ever.
TEST_F(VoyageTest, ABoatThatCannotRowOutStopsAtTheBoundAndTheMapComesUp)
{
    auto [ark, progressor] = MakeVoyage(0.0f);
    ark->WaterBoostBonus = 1.0f;
    ConsoleCapture log;
    m_Player->SetCurrentlyDockedAt(2);
    progressor->MakeReadyForProgess(ark);
    Frames(60, 0.05);  // the anchor up
    Frames(Progressor::kMaxStrokesOut * 7 + 10, 0.2);
    EXPECT_GT(progressor->CurrentArkXMod, 0.0f);  // the current has carried it the other way
    EXPECT_NE(VexilEngine::Object::FindObjectOfType<Game::TheMap>(), nullptr);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Voyage: the boat is not out of view after 40 strokes"), std::string::npos) << text;
    EXPECT_NE(text.find("Voyage: rowed out in 40 strokes"), std::string::npos);
}

// The occluder shows the departing dungeon's backdrop from the lane's atlas: each dungeon's backdrop must be one
// of its sprites, or that voyage shows the atlas's first and logs a missing sprite.
TEST_F(VoyageTest, EveryDungeonsBackdropIsInTheLanesAtlas)
{
    std::ifstream list(std::string(VEXIL_GAME_LISTS_DIR) + "/../Atlases/Lane.txt");
    ASSERT_TRUE(list.good());
    std::set<std::string> sprites;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            sprites.insert(line.substr(0, line.rfind(' ')));
    for (int32_t index = 1; index <= 10; ++index) {
        Game::DungeonTemplate* dungeon = m_Repository->GetDungeonByIndex(index);
        ASSERT_NE(dungeon, nullptr) << index;
        EXPECT_EQ(sprites.count(dungeon->TileBackName->ToUtf8()), 1u) << dungeon->DungeonName->ToUtf8();
    }
}

}  // namespace
