// The special-tile map (later keys win, a missing kind raises), the jukebox guarantee, the parallax's damping, the
// rotator and the debug timer's labels and single survivor.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// Each test may leave a PrefabManager, RunPrefabs or Jukebox behind in the static instance
// pointers. TearDown clears all three before the base class tears down, so that the next test
// starts with no registered instance.
class PrefabManagerTest : public GameTest::GameEngineTest {
protected:
    void TearDown() override
    {
        PrefabManager::instance = nullptr;
        RunPrefabs::instance = nullptr;
        Jukebox::instance = nullptr;
        GameEngineTest::TearDown();
    }
    // Turns the engine string into a UTF-8 std::string, so that gtest compares characters with a
    // literal and prints them on failure.
    static std::string Name(GameObject* object) { return String::ToUtf8(object->get_name()); }
};

}  // namespace

TEST_F(PrefabManagerTest, SpecialTilesPairByIndexTheLaterKeyWinsAMissingKindRaises)
{
    GameObject* holder = MakeObject("Prefabs");
    // Inactive while it is put together, because Awake reads the two lists when the holder is
    // switched on.
    holder->SetActive(false);
    auto* prefabs = holder->AddComponent<PrefabManager>();
    prefabs->specialTilePrefabKeys = Transil::New<Transil::List<SpecialType>>();
    prefabs->specialTilePrefabValues = Transil::New<Transil::List<GameObject*>>();
    // Spell_Fireball stands at index 0 and again at index 2, so the lookup below must give
    // BigFireball, while Bomb_Key at index 1 keeps its own pair.
    const std::pair<SpecialType, const char*> pairs[] = {{SpecialType::Spell_Fireball, "Fireball"},
                                                         {SpecialType::Bomb_Key, "KeyBomb"},
                                                         {SpecialType::Spell_Fireball, "BigFireball"}};
    for (const auto& [kind, name] : pairs) {
        prefabs->specialTilePrefabKeys->Add(kind);
        prefabs->specialTilePrefabValues->Add(MakeObject(name));
    }
    holder->SetActive(true);  // Awake
    EXPECT_EQ(PrefabManager::Get(), prefabs);
    EXPECT_EQ(Name(prefabs->GetPrefabForSpecialTile(SpecialType::Spell_Fireball)), "BigFireball");
    EXPECT_EQ(Name(prefabs->GetPrefabForSpecialTile(SpecialType::Bomb_Key)), "KeyBomb");
    // Caught by hand because the check is on the class name carried inside the ScriptException;
    // ADD_FAILURE covers the case where the lookup simply returns.
    try {
        prefabs->GetPrefabForSpecialTile(SpecialType::Spell_Chicken);
        ADD_FAILURE() << "nothing raised";
    } catch (const Transil::ScriptException& e) {
        EXPECT_STREQ(e.Get()->m_Class->Name(), "KeyNotFoundException");
    }
}

// A board's scene (one with a tile prefab) names at its load each special tile kind it has no prefab for, and an
// unpaired kind or a null prefab is left out with a line instead of raising in Awake; a scene without a board
// (the hub) needs none.
TEST_F(PrefabManagerTest, ABoardSceneNamesEachMissingSpecialTileAtItsLoad)
{
    // Builds one scene, wakes it and returns what was logged meanwhile. The keys are the same
    // three each time; values sets how many prefabs stand against them, and board decides whether
    // a RunPrefabs with a tile prefab is beside the registry.
    auto make = [this](bool board, int32_t values) {
        GameObject* holder = MakeObject("Prefabs");
        holder->SetActive(false);
        auto* prefabs = holder->AddComponent<PrefabManager>();
        // A board's scene holds the run's record beside the registry, naming the board's tile.
        if (board)
            holder->AddComponent<RunPrefabs>()->TilePrefab = MakeObject("TilePrefab")->AddComponent<Tile>();
        prefabs->specialTilePrefabKeys = Transil::New<Transil::List<SpecialType>>();
        prefabs->specialTilePrefabValues = Transil::New<Transil::List<GameObject*>>();
        prefabs->specialTilePrefabKeys->Add(SpecialType::Spell_Fireball);
        prefabs->specialTilePrefabKeys->Add(SpecialType::Bomb_Key);
        prefabs->specialTilePrefabKeys->Add(SpecialType::Spell_Fish);
        // Index 1 gets the null prefab, which pairs it with Bomb_Key. With 3 values, Fireball and
        // Fish have a prefab; with 1 value, only Fireball has.
        for (int32_t i = 0; i < values; ++i)
            prefabs->specialTilePrefabValues->Add(i == 1 ? nullptr : MakeObject("Special"));
        // Opened just before the activation, so that the text holds the lines of the load and none
        // from building the scene.
        LogCapture log;
        holder->SetActive(true);  // Awake
        const std::string text = log.Stop();
        // The helper runs three times within one test, so it removes its scene and both instance
        // pointers itself instead of waiting for TearDown.
        VexilEngine::Object::DestroyImmediate(holder);
        PrefabManager::instance = nullptr;
        RunPrefabs::instance = nullptr;
        return text;
    };
    const std::string board = make(true, 3);
    // Twelve kinds are checked in all: 12 less Fireball and Fish leaves 10 lines here, and 12 less
    // Fireball alone leaves 11 in the unpaired case below.
    EXPECT_EQ(LogCapture::CountOccurrences(board, "PrefabManager: no prefab for the special tile "), 10) << board;
    EXPECT_NE(board.find("no prefab for the special tile Bomb_Key"), std::string::npos) << "a null prefab is none";
    EXPECT_NE(board.find("no prefab for the special tile Spell_Chicken"), std::string::npos);
    EXPECT_EQ(board.find("special tile Spell_Fireball"), std::string::npos);
    const std::string unpaired = make(true, 1);
    EXPECT_NE(unpaired.find("PrefabManager: 3 special tile kinds but 1 prefabs; the unpaired are left out"),
              std::string::npos)
        << unpaired;
    EXPECT_EQ(LogCapture::CountOccurrences(unpaired, "no prefab for the special tile "), 11);
    // The null prefab for Bomb_Key is in this scene too, yet without the run's record no line of
    // the registry's is expected at all.
    EXPECT_EQ(make(false, 3).find("PrefabManager:"), std::string::npos) << "the hub deals no tiles";
}

// The run's record asks the registry beside it, whichever of the two wakes first; a board's scene without the
// registry says so instead of raising at its first special tile.
TEST_F(PrefabManagerTest, TheRunsRecordChecksTheSpecialTilesWhicheverWakesFirst)
{
    // The first two values differ in the order in which the components are added to the inactive
    // holder, and the third leaves the registry out.
    enum class Holds { RegistryFirst, RecordFirst, RecordAlone };
    auto load = [this](Holds holds) {
        GameObject* holder = MakeObject("Prefabs");
        holder->SetActive(false);
        PrefabManager* registry = nullptr;
        // Captures by reference, so that the registry made here is seen by the lookup after the
        // activation. For RecordAlone it is not called and registry stays null.
        auto addRegistry = [&] {
            registry = holder->AddComponent<PrefabManager>();
            registry->specialTilePrefabKeys = Transil::New<Transil::List<SpecialType>>();
            registry->specialTilePrefabValues = Transil::New<Transil::List<GameObject*>>();
            registry->specialTilePrefabKeys->Add(SpecialType::Spell_Shock);
            registry->specialTilePrefabValues->Add(MakeObject("Special"));
        };
        if (holds == Holds::RegistryFirst)
            addRegistry();
        holder->AddComponent<RunPrefabs>()->TilePrefab = MakeObject("TilePrefab")->AddComponent<Tile>();
        if (holds == Holds::RecordFirst)
            addRegistry();
        LogCapture log;
        holder->SetActive(true);  // Awake
        const std::string text = log.Stop();
        // The lookup shows that the registry has built its map in either order, besides having
        // logged the right lines.
        if (registry != nullptr) {
            EXPECT_EQ(Name(registry->GetPrefabForSpecialTile(SpecialType::Spell_Shock)), "Special");
        }
        VexilEngine::Object::DestroyImmediate(holder);
        PrefabManager::instance = nullptr;
        RunPrefabs::instance = nullptr;
        return text;
    };
    for (Holds holds : {Holds::RegistryFirst, Holds::RecordFirst}) {
        const std::string text = load(holds);
        // One kind of the twelve has a prefab, which leaves 11 lines. The exact count also shows
        // that the check runs once, not once for each of the two components: that would give 22.
        EXPECT_EQ(LogCapture::CountOccurrences(text, "PrefabManager: no prefab for the special tile "), 11) << text;
        EXPECT_EQ(text.find("special tile Spell_Shock"), std::string::npos) << text;
    }
    const std::string alone = load(Holds::RecordAlone);
    EXPECT_NE(alone.find("RunPrefabs: the board's scene has no prefab registry for its special tiles"),
              std::string::npos)
        << alone;
}

TEST_F(PrefabManagerTest, TheLoaderMakesADebugJukeboxOnlyWhenTheSceneHasNone)
{
    // A prefab stands under an inactive holder: out of the scene's search, its clone active.
    GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    GameObject* template_ = MakeObject("JukeboxPrefab");
    template_->get_transform()->set_parent(holder->get_transform());
    auto* prefab = template_->AddComponent<Jukebox>();
    // The loader is held inactive as well, so that jukeboxPrefab is set before activation lets it
    // look for a jukebox.
    GameObject* loaderObject = MakeObject("Loader");
    loaderObject->SetActive(false);
    loaderObject->AddComponent<PrefabLoader>()->jukeboxPrefab = prefab;
    loaderObject->SetActive(true);
    auto* all = VexilEngine::Object::FindObjectsOfType<Jukebox>();
    // An ASSERT, since the next line reads element 0 and must not run on an empty array. The name
    // found there tells the loader's clone from the template, which is called JukeboxPrefab.
    ASSERT_EQ(all->Length(), 1) << "the inactive template is not in the scene's search";
    EXPECT_EQ(Name(all->Get(0)->get_gameObject()), "DEBUG JUKEBOX");

    // A second loader with the same prefab now finds the first one's clone, so the count must stay
    // at 1.
    GameObject* second = MakeObject("Loader2");
    second->SetActive(false);
    second->AddComponent<PrefabLoader>()->jukeboxPrefab = prefab;
    second->SetActive(true);
    EXPECT_EQ(VexilEngine::Object::FindObjectsOfType<Jukebox>()->Length(), 1);
}

TEST_F(PrefabManagerTest, ParallaxLayersFollowTheCameraDampedAndOnlyAfterGo)
{
    // Started with no main camera (or after it went), a layer stays put and says why once.
    GameObject* early = MakeObject("Early");
    auto* alone = early->AddComponent<SimpleParallax>();
    // The capture spans both Go and the frame after it, so a count of 1 means that the two
    // together give a single line.
    LogCapture log;
    alone->Go();
    Frame();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "SimpleParallax: no main camera to follow"), 1);
    EXPECT_EQ(early->get_transform()->get_position(), Vector3::get_zero());

    GameObject* camera = MakeObject("Main Camera");
    camera->AddComponent<VexilEngine::Camera>();
    camera->set_tag(String::New("MainCamera"));
    GameObject* bank = MakeObject("Bank");
    auto* parallax = bank->AddComponent<SimpleParallax>();
    parallax->xDampFactor = 0.5f;
    parallax->yDampFactor = 0.0f;
    // The camera moves before Go, and the layer must not react. This position, (1, 1), is also
    // where the camera stands when Go is called.
    camera->get_transform()->set_position({1, 1, -500});
    Frame();
    EXPECT_EQ(bank->get_transform()->get_position(), Vector3::get_zero());
    parallax->Go();
    camera->get_transform()->set_position({5, 3, -500});
    Frame();
    // Since Go the camera has moved by (4, 2). The layer shifts the other way by 4 * 0.5 = 2 in x
    // and by 2 * 0 = 0 in y. Measured from the world's origin instead, x would be -2.5.
    EXPECT_EQ(bank->get_transform()->get_position(), (Vector3{-2, 0, 0}));
    // A frame in which the camera stands still must not add the shift a second time.
    Frame();
    EXPECT_EQ(bank->get_transform()->get_position(), (Vector3{-2, 0, 0}));
    // Losing the camera after Go must leave the layer where it was, not send it back to its start.
    VexilEngine::Object::DestroyImmediate(camera);
    Frame();
    EXPECT_EQ(bank->get_transform()->get_position(), (Vector3{-2, 0, 0}));
}

TEST_F(PrefabManagerTest, TheRotatorLogsEveryFrameAndTurnsByItsRate)
{
    GameObject* wheel = MakeObject("Wheel");
    wheel->AddComponent<ConstantRotate>()->Rotation = {0, 0, 90};
    LogCapture log;
    // Adds up the frame times the engine reports instead of taking 0.1 for granted, so the
    // expected angle follows the clock. At exactly 0.1 it would be 4 * 9 = 36 degrees, well short
    // of a full turn where the angle would wrap.
    float turned = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Frame(0.1);
        turned += 90.0f * VexilEngine::Time::get_deltaTime();
    }
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "rotating"), 4);
    EXPECT_NEAR(wheel->get_transform()->get_eulerAngles().z, turned, 1e-3f);
    // Guards the comparison above, which would also hold if no time passed and both angles were 0.
    EXPECT_GT(turned, 20.0f);
}

TEST_F(PrefabManagerTest, TheDebugTimerShowsWholeSecondsAndOnlyTheFirstSurvives)
{
    // 3725.9 is 3600 + 120 + 5.9: the fraction is cut off, not rounded up to 06. 90061 is 86400 +
    // 3600 + 60 + 1, and the whole day appears in front as "1.".
    EXPECT_EQ(String::ToUtf8(DebugTimer::Label("GT: ", 3725.9f)), "GT: 01:02:05");
    EXPECT_EQ(String::ToUtf8(DebugTimer::Label("RT: ", 90061.0f)), "RT: 1.01:01:01");
    auto makeTimer = [this](const char* name) {
        GameObject* object = MakeObject(name);
        object->SetActive(false);
        auto* timer = object->AddComponent<DebugTimer>();
        auto* text = object->AddComponent<SdfText::SdfTextMesh>();
        // One text mesh serves all four labels, which is enough here because the checks read the
        // timer's fields and not the shown text.
        timer->GTm = timer->GTDm = timer->RTm = timer->RTDm = text;
        object->SetActive(true);
        return timer;
    };
    DebugTimer* first = makeTimer("Timer");
    Frame(0.5);
    DebugTimer* second = makeTimer("Timer2");
    Frame(0.5);
    // The pointer to a destroyed object is still not null in C++, so op_Implicit is what tells
    // whether the object is alive.
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(first));
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(second));
    // The test sets no position itself, so this one comes from the timer.
    EXPECT_EQ(first->get_transform()->get_position(), (Vector3{-2, 2.5f, -450}));
    EXPECT_GT(first->RT, 0.0f);
    EXPECT_EQ(first->GTD, 0.0f);  // not in the run
}
