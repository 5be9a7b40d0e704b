// The dungeon select over the game's quests: the three lowest open objectives, the search button's place by the
// panels shown and the quests a run may take, the column restacked after a removal (by the close button too),
// the start that only punches without a quest and otherwise hands the dungeon over in "TokenFromOverworld",
// the greyed start and the one-step advance once every objective is done before the flight, and the flight
// confirmation from dungeon 10 after the flight with the east-wind quest done.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Voyage/GoConfirmer.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Game;
using GameDataTest::S;
using SceneObject = VexilEngine::Object;
using VexilEngine::Color;
using VexilEngine::GameObject;

namespace {

class DungeonSelectTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Repo = LoadedRepository();
        m_Player = ThePlayer::Get();
        auto* prefabs = MakeObject("Prefabs")->AddComponent<PrefabManager>();
        auto* profilePrefabs = prefabs->get_gameObject()->AddComponent<ProfilePrefabs>();
        profilePrefabs->SingleQuestPanel = MakeQuestPanel("PanelPrefab");
        profilePrefabs->SingleQuestPanel->get_transform()->set_position({0, -900, 0});
        PrefabManager::instance = prefabs;
    }
    void TearDown() override
    {
        PrefabManager::instance = nullptr;
        TrialActioner::LiveGui = nullptr;
        Dungeon::ClearCache();
        ProfileEngineTest::TearDown();
    }
    DungeonSelectGui* MakeScreen(int32_t docked, bool flown) { return MakeDungeonSelect(docked, flown); }
    // The objectives of a dungeon by quest index, ascending.
    std::vector<int32_t> ObjectiveIndices(int32_t dungeon)
    {
        std::vector<int32_t> indices;
        QuestList* all = m_Repo->GetAllObjectivesFor(dungeon);
        for (int32_t i = 0; i < all->get_Count(); ++i)
            indices.push_back(all->get_Item(i)->QuestIndex);
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    static std::vector<int32_t> Indices(Transil::List<Quest*>* quests)
    {
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < quests->get_Count(); ++i)
            indices.push_back(quests->get_Item(i)->QuestIndex);
        return indices;
    }
    // The first dungeon from 1 with at least three objectives, none titled "The Final Quest".
    int32_t RoomyDungeon()
    {
        for (int32_t d = 1; d <= 10; ++d) {
            QuestList* all = m_Repo->GetAllObjectivesFor(d);
            bool final = false;
            for (int32_t i = 0; all != nullptr && i < all->get_Count(); ++i)
                final |= Transil::String::ToUtf8(all->get_Item(i)->Title) == "The Final Quest";
            if (all != nullptr && all->get_Count() >= 4 && !final)
                return d;
        }
        return -1;
    }
    static float SearchY(DungeonSelectGui* screen)
    {
        return screen->AddQuestButton->get_transform()->get_localPosition().y;
    }
    void CompleteAll(int32_t dungeon, bool complete)
    {
        QuestList* all = m_Repo->GetAllObjectivesFor(dungeon);
        for (int32_t i = 0; i < all->get_Count(); ++i)
            all->get_Item(i)->IsComplete = complete;
    }

    Repository* m_Repo = nullptr;
    ThePlayer* m_Player = nullptr;
};

}  // namespace

TEST_F(DungeonSelectTest, TheObjectivesAreTheThreeLowestOpenOnes)
{
    const int32_t dungeon = RoomyDungeon();
    ASSERT_GT(dungeon, 0);
    const std::vector<int32_t> all = ObjectiveIndices(dungeon);
    m_Repo->GetQuestByIndex(all[0])->IsComplete = true;
    DungeonSelectGui* screen = MakeScreen(dungeon, true);
    EXPECT_EQ(Indices(screen->nextQuests), (std::vector<int32_t>{all[1], all[2], all[3]}));
    EXPECT_EQ(Transil::String::ToUtf8(screen->DungeonNameMesh->get_text()),
              Transil::String::ToUtf8(m_Repo->GetDungeonByIndex(dungeon)->DungeonName));
    EXPECT_TRUE(screen->AddQuestButton->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(SearchY(screen), 0.56f);
}

TEST_F(DungeonSelectTest, TheSearchButtonFollowsThePanelsAndTheQuestsARunMayTake)
{
    const int32_t dungeon = RoomyDungeon();
    ASSERT_GT(dungeon, 0);
    struct Case {
        const char* how;
        std::vector<float> ys;  // after 0, 1, 2, 3 searches
    };
    const Case cases[] = {{"one", {0.56f, 1000, 1000, 1000}},
                          {"two", {0.56f, -0.56f, 1000, 1000}},
                          {"three", {0.56f, -0.56f, -1.68f, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string how = c.how;
        m_Repo->GetQuestByIndex(1)->IsComplete = how != "one";
        if (how == "three")
            m_Player->data->ownedArtifacts->set_Item(S("VadadozoScope"), true);
        DungeonSelectGui* screen = MakeScreen(dungeon, true);
        for (size_t n = 0; n < c.ys.size(); ++n) {
            SCOPED_TRACE(n);
            if (n > 0)
                screen->AddQuestButton->FireOnTap();
            Frames(15);  // past the 0.5 s move
            EXPECT_NEAR(SearchY(screen), c.ys[n], 1e-4);
        }
        EXPECT_EQ(screen->currentQuestPanels->get_Count(), 3);  // the search still adds while shown
        SceneObject::Destroy(screen->get_gameObject());
        Frame();
    }
}

// A modifier a quest brings swells its line by 2.5 times the line's own size and settles back: the lines are laid
// out at a hundredth of a unit per point, as the screen's prefab lays them, and a swell of whole units would cover
// half the screen in the modifier's colour. One and two quests taken, every frame of the swell watched.
TEST_F(DungeonSelectTest, AModifiersLineSwellsByItsOwnSizeAndSettlesBack)
{
    const int32_t dungeon = RoomyDungeon();
    ASSERT_GT(dungeon, 0);
    m_Player->data->ownedArtifacts->set_Item(S("VadadozoScope"), true);
    // Each objective brings a modifier the game's quests bring.
    Transil::String* modifier = nullptr;
    for (int32_t d = 1; d <= 10 && modifier == nullptr; ++d) {
        QuestList* all = m_Repo->GetAllObjectivesFor(d);
        for (int32_t i = 0; all != nullptr && i < all->get_Count() && modifier == nullptr; ++i) {
            if (!Transil::String::ToUtf8(all->get_Item(i)->IncludedModifier1).empty())
                modifier = all->get_Item(i)->IncludedModifier1;
        }
    }
    ASSERT_NE(modifier, nullptr);
    QuestList* objectives = m_Repo->GetAllObjectivesFor(dungeon);
    for (int32_t i = 0; i < objectives->get_Count(); ++i)
        objectives->get_Item(i)->IncludedModifier1 = modifier;
    for (int taken : {1, 2}) {
        SCOPED_TRACE(taken);
        DungeonSelectGui* screen = MakeScreen(dungeon, true);
        Transil::List<SdfText::SdfTextMesh*>* lines = screen->dungeonHeader->challengeModMeshes;
        for (int32_t i = 0; i < lines->get_Count(); ++i)
            lines->get_Item(i)->get_transform()->set_localScale({0.01f, 0.01f, 0.01f});
        float largest = 0.0f;
        for (int n = 0; n < taken; ++n) {
            screen->AddQuestButton->FireOnTap();
            for (int frame = 0; frame < 45; ++frame) {
                Frame();
                for (int32_t i = 0; i < lines->get_Count(); ++i) {
                    if (lines->get_Item(i)->get_gameObject()->get_activeSelf())
                        largest = std::max(largest, lines->get_Item(i)->get_transform()->get_localScale().x);
                }
            }
        }
        ASSERT_GT(screen->theDungeon->CurrentModifiers->get_Count(), 0) << "no quest brought a modifier";
        EXPECT_GT(largest, 0.015f);  // the swell ran
        EXPECT_LE(largest, 0.0351f);
        for (int32_t i = 0; i < lines->get_Count(); ++i)
            EXPECT_NEAR(lines->get_Item(i)->get_transform()->get_localScale().x, 0.01f, 1e-4) << i;
        SceneObject::Destroy(screen->get_gameObject());
        Frame();
    }
}

TEST_F(DungeonSelectTest, RemovingTheMiddlePanelRestacksTheOthersAndTheCloseButtonRemovesToo)
{
    const int32_t dungeon = RoomyDungeon();
    m_Player->data->ownedArtifacts->set_Item(S("VadadozoScope"), true);
    DungeonSelectGui* screen = MakeScreen(dungeon, true);
    const int32_t quality = screen->theDungeon->CurrentQuality;
    for (int i = 0; i < 3; ++i)
        screen->AddQuestButton->FireOnTap();
    Frames(5);
    ASSERT_EQ(screen->currentQuestPanels->get_Count(), 3);
    EXPECT_EQ(screen->theDungeon->CurrentlyIncludedQuests->get_Count(), 3);
    SingleQuestPanel* middle = screen->currentQuestPanels->get_Item(1);
    GameObject* middleObject = middle->get_gameObject();
    screen->RemoveQuestFromDisplay(middle, true, false);
    Frames(20);  // 1 s: the slide, the fade and the destruction after 0.5 s
    EXPECT_FALSE(SceneObject::op_Implicit(middleObject));
    ASSERT_EQ(screen->currentQuestPanels->get_Count(), 2);
    EXPECT_NEAR(screen->currentQuestPanels->get_Item(0)->get_transform()->get_localPosition().y, 0.6f, 1e-4);
    EXPECT_NEAR(screen->currentQuestPanels->get_Item(1)->get_transform()->get_localPosition().y, -0.6f, 1e-4);
    EXPECT_EQ(screen->CurrentlyDisplayedQuests, 2);
    EXPECT_EQ(screen->theDungeon->CurrentlyIncludedQuests->get_Count(), 2);
    EXPECT_NEAR(SearchY(screen), -1.68f, 1e-4);

    SingleQuestPanel* first = screen->currentQuestPanels->get_Item(0);
    first->CloseButton->FireOnTap();  // the card asks the screen
    Frame();
    EXPECT_EQ(screen->currentQuestPanels->get_Count(), 1);
    EXPECT_EQ(screen->theDungeon->CurrentlyIncludedQuests->get_Count(), 1);
    screen->RemoveQuestFromDisplay(screen->currentQuestPanels->get_Item(0), false, true);
    EXPECT_EQ(screen->theDungeon->CurrentQuality, quality);  // every quest's change undone
}

TEST_F(DungeonSelectTest, StartWithoutAQuestOnlyPunchesTheSearchButtonElseTheDungeonLeavesInTheToken)
{
    const int32_t dungeon = RoomyDungeon();
    DungeonSelectGui* screen = MakeScreen(dungeon, true);
    screen->StartRunButton->FireOnTap();
    Frames(3);
    EXPECT_FALSE(SceneObject::op_Implicit(GameObject::Find(S("TokenFromOverworld"))));
    EXPECT_NE(screen->AddQuestButton->get_transform()->get_rotation().z, 0.0f);  // the punch runs
    Frames(10);
    EXPECT_EQ(screen->AddQuestButton->get_transform()->get_rotation().z, 0.0f);  // back to identity

    screen->AddQuestButton->FireOnTap();
    Dungeon* prepared = screen->theDungeon;
    screen->StartRunButton->FireOnTap();
    GameObject* holder = GameObject::Find(S("TokenFromOverworld"));
    ASSERT_TRUE(SceneObject::op_Implicit(holder));
    EXPECT_EQ(holder->GetComponent<DungeonToken>()->DungeonToPlay, prepared);
    EXPECT_EQ(prepared->get_transform()->get_parent(), holder->get_transform());
    for (int32_t i = 0; i < prepared->CurrentModifiers->get_Count(); ++i)
        EXPECT_TRUE(m_Player->data->discoveredLibraryEntries->ContainsKey(
            prepared->CurrentModifiers->get_Item(i)->ModifierName));
    Frames(30);
    // The screen left the view; without a background load the run scene is never let in.
    EXPECT_EQ(screen->get_transform()->get_position().x, 5000.0f);
}

TEST_F(DungeonSelectTest, EveryObjectiveDoneBeforeTheFlightGreysTheStartAndTheNextButtonAdvancesOneDock)
{
    CompleteAll(1, true);
    DungeonSelectGui* screen = MakeScreen(1, false);
    auto* label = screen->StartRunButton->GetComponentInChildren<SdfText::SdfTextMesh>();
    const Color grey = label->get_color();
    EXPECT_EQ(grey.r, 0.5f);
    EXPECT_TRUE(screen->NextDungeonButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->PreviousDungeonButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->AddQuestButton->get_gameObject()->get_activeSelf());
    screen->NextDungeonButton->tappable->FireOnTap();
    EXPECT_EQ(m_Player->data->CurrentlyDockedAt, 2);
    EXPECT_TRUE(m_Player->IsDungeonTimeLocked(1));
    EXPECT_EQ(screen->get_transform()->get_position().x, DungeonSelectGui::kAway);
    EXPECT_EQ(screen->CurrentlyDockedAt, 2);
    EXPECT_EQ(label->get_color().r, 1.0f);  // dungeon 2 has open objectives
}

TEST_F(DungeonSelectTest, DockTenAfterTheFlightWithTheEastWindDoneOpensTheFlightConfirmation)
{
    for (bool eastWind : {false, true}) {
        SCOPED_TRACE(eastWind);
        m_Repo->GetQuestByIndex(m_Repo->EastWindUnlockQuestID)->IsComplete = eastWind;
        DungeonSelectGui* screen = MakeScreen(10, true);
        EXPECT_EQ(screen->NextDungeonButton->get_gameObject()->get_activeSelf(), eastWind);
        EXPECT_TRUE(screen->PreviousDungeonButton->get_gameObject()->get_activeSelf());
        const int before = SceneObject::FindObjectsOfType<GoConfirmer>()->Length();
        if (eastWind) {
            TrialActioner::LiveGui = screen;
            screen->NextDungeonButton->tappable->FireOnTap();
            EXPECT_EQ(SceneObject::FindObjectsOfType<GoConfirmer>()->Length(), before + 1);
            EXPECT_EQ(screen->get_transform()->get_position().y, DungeonSelectGui::kAway);
            EXPECT_EQ(TrialActioner::LiveGui, nullptr);
            EXPECT_EQ(m_Player->data->CurrentlyDockedAt, 10);
        }
        SceneObject::Destroy(screen->get_gameObject());
        Frame();
    }
}

TEST_F(DungeonSelectTest, TheHelmOpensTheSavedDungeonSelectOnlyWhenNoScreenIsOpen)
{
    DungeonSelectGui* screen = MakeScreen(RoomyDungeon(), true);
    screen->BackButtonOnOnTap(nullptr, nullptr);
    GameObject* cameraObject = MakeObject("Main Camera");
    cameraObject->AddComponent<VexilEngine::Camera>();
    cameraObject->set_tag(S("MainCamera"));
    auto* helm = MakeObject("Actioner")->AddComponent<TrialActioner>();
    helm->SavedDSG = screen;
    auto point = [&](const char* tag) {
        auto* node = MakeObject(tag)->AddComponent<NavPoint>();
        node->Tag = S(tag);
        return node;
    };
    NavPoint* library = point("Library");
    NavPoint* helmPoint = point("Helm");
    Frame();
    helm->Action(library);  // no library screen in this registry: nothing opens
    EXPECT_EQ(TrialActioner::LiveGui, nullptr);
    helm->Action(helmPoint);
    EXPECT_EQ(TrialActioner::LiveGui, screen);
    EXPECT_EQ(screen->get_transform()->get_parent(), cameraObject->get_transform());
    // Open already: a second tap leaves it where it is.
    screen->get_transform()->set_localPosition({1, 2, 3});
    helm->Action(helmPoint);
    EXPECT_EQ(screen->get_transform()->get_localPosition().x, 1.0f);
    screen->BackButtonOnOnTap(nullptr, nullptr);
    EXPECT_EQ(TrialActioner::LiveGui, nullptr);
}

namespace {

// The run scene's held-back load starts when the screen opens, not while it waits parked in the hub: the engine
// lets a pending one in when the program stops. (The test build has no "DungeonRun": the attempt is logged.)
TEST_F(DungeonSelectTest, TheRunSceneStartsLoadingOnlyOnceTheScreenIsOpen)
{
    LogCapture parked;
    DungeonSelectGui* screen = MakeScreen(RoomyDungeon(), true);
    Frames(3);
    EXPECT_EQ(parked.Stop().find("'DungeonRun'"), std::string::npos);
    LogCapture open;
    TrialActioner::LiveGui = screen;
    screen->GoLive();
    Frames(3);
    EXPECT_NE(open.Stop().find("'DungeonRun'"), std::string::npos);
    screen->BackButtonOnOnTap(nullptr, nullptr);
}

}  // namespace

// A dock set after the profile was read, where no dungeon is (the store holds a read one): the screen shows the
// dungeon the hub's loader would dock at, past the last dungeon the last, else the first, in one line, and the
// profile holds that dock from then on.
TEST_F(DungeonSelectTest, ADockWithoutADungeonShowsTheDockTheBoatWouldLieAt)
{
    for (const auto& [docked, shown] :
         {std::pair<int32_t, int32_t>{0, 1}, {-1, 1}, {INT32_MIN, 1}, {11, 10}, {INT32_MAX, 10}}) {
        ConsoleCapture console;
        DungeonSelectGui* screen = MakeScreen(docked, false);
        EXPECT_EQ(screen->CurrentlyDockedAt, shown) << docked;
        EXPECT_EQ(m_Player->data->CurrentlyDockedAt, shown) << docked;
        ASSERT_NE(screen->theDungeon, nullptr) << docked;
        EXPECT_EQ(screen->theDungeon->Template->DungeonIndex, shown) << docked;
        EXPECT_EQ(Transil::String::ToUtf8(screen->DungeonNameMesh->get_text()),
                  Transil::String::ToUtf8(m_Repo->GetDungeonByIndex(shown)->DungeonName));
        EXPECT_EQ(console.Count("has no dungeon"), 1) << console.Text();
        SceneObject::DestroyImmediate(screen->get_gameObject());
    }
}
