/*
 * Builds the scene, dungeon, quests and end screen that the effects tests run against. A test
 * calls MakeDungeon first, then IncludeQuest for each quest it wants, and MakeEndPrefab if it
 * needs a screen. The pieces meet in the fixture's shared repository, current dungeon and prefab
 * registry, where the game code under test finds them.
 */
#include "Game/Run/Effects/TestSupport/EffectsTestSupport.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include "Platform/Transil/String.h"

namespace EffectsTest {

using namespace Game;
using VexilEngine::GameObject;

void EffectsEngineTest::SetUp()
{
    // The base fixture comes up first and goes down last. The dungeon cache is static, so it is
    // cleared at both ends to keep one test's dungeon out of the next.
    BoardEngineTest::SetUp();
    MakeScene();
    Dungeon::ClearCache();
}

void EffectsEngineTest::TearDown()
{
    Dungeon::ClearCache();
    BoardEngineTest::TearDown();
}

// May be called repeatedly in a test. Templates are keyed by name, so a second "Pyramid" replaces
// the first, and m_Dungeon moves on to the new one.
Dungeon* EffectsEngineTest::MakeDungeon(const char* name, int32_t index)
{
    m_Dungeon = MakeObject("Dungeon")->AddComponent<Dungeon>();
    auto* dungeonTemplate = Transil::New<DungeonTemplate>();
    dungeonTemplate->DungeonName = Transil::String::New(name);
    dungeonTemplate->DungeonIndex = index;
    m_Dungeon->Template = dungeonTemplate;
    // The quest bus settles against the repository's dungeons and quests.
    if (m_Repository->DungeonTemplates == nullptr)
        m_Repository->DungeonTemplates = Transil::New<DungeonTemplateMap>();
    m_Repository->DungeonTemplates->set_Item(dungeonTemplate->DungeonName, dungeonTemplate);
    if (m_Repository->AllQuests == nullptr)
        m_Repository->AllQuests = Transil::New<QuestTable>();
    // Starts empty but not null, since IncludeQuest adds to it without a check.
    m_Dungeon->CurrentlyIncludedQuests = Transil::List<Quest*>::New();
    // Drops whatever was cached for an earlier dungeon, so the next lookup can find this one.
    Dungeon::ClearCache();
    return m_Dungeon;
}

// Needs MakeDungeon to have run. Quests keep the order of the calls, and the returned quest can be
// passed straight to the code under test.
Quest* EffectsEngineTest::IncludeQuest(QuestType type, bool met, const char* unlock)
{
    auto* quest = Transil::New<Quest>();
    quest->questType = type;
    quest->IsComplete = met;
    quest->UnlockInformation = Transil::String::New(unlock);
    m_Dungeon->CurrentlyIncludedQuests->Add(quest);
    return quest;
}

namespace {

SdfText::SdfTextMesh* TextUnder(GameObject* parent, const char* name)
{
    auto* holder = Transil::New<GameObject>(Transil::String::New(name));
    holder->get_transform()->set_parent(parent->get_transform());
    return holder->AddComponent<SdfText::SdfTextMesh>();
}

FingerTappable* ButtonUnder(GameObject* parent, const char* name)
{
    auto* holder = Transil::New<GameObject>(Transil::String::New(name));
    holder->get_transform()->set_parent(parent->get_transform());
    // The retry test reads this collider's enabled state to see whether the button still takes
    // taps.
    holder->AddComponent<VexilEngine::BoxCollider2D>();
    FingerTappable* button = holder->AddComponent<FingerTappable>();
    // Both buttons begin with the home wording, and this must remain the holder's first child for
    // the tests to find it.
    TextUnder(holder, "Label")->set_text(Transil::String::New("Return\nHome"));
    return button;
}

}  // namespace

TwentyEndLevel* EffectsEngineTest::MakeEndPrefab()
{
    GameObject* holder = MakeObject("EndScreen");
    TwentyEndLevel* screen = holder->AddComponent<TwentyEndLevel>();
    screen->retryDungeonButton = ButtonUnder(holder, "Retry");
    screen->returnHomeButton = ButtonUnder(holder, "Home");
    screen->WinTextParent = Transil::New<GameObject>(Transil::String::New("WinTextParent"));
    screen->WinTextParent->get_transform()->set_parent(holder->get_transform());
    screen->WinText = TextUnder(screen->WinTextParent, "WinText");
    screen->DungeonBestHeader = TextUnder(holder, "DungeonBestHeader");
    screen->DungeonBestValue = TextUnder(holder, "DungeonBestValue");
    screen->AllTimeBestHeader = TextUnder(holder, "AllTimeBestHeader");
    screen->AllTimeBestText = TextUnder(holder, "AllTimeBestText");
    // An empty list, so a screen made here has no quest panels.
    screen->questPanels = Transil::List<SingleQuestPanel*>::New();
    // Registers the screen; without this step ShowEndScreen logs an error and returns null.
    m_RunPrefabs->TwentyEndLevel = screen;
    return screen;
}

}  // namespace EffectsTest
