// The run's end: what reaches the profile (and its save) in the end's frame, the tally's bests and buttons, the
// results token, and the three ways out (home too when the reward screen is missing).
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Effects/TestSupport/EffectsTestSupport.h"
#include "Game/Run/Effects/TwentyEndLevel.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RunEndTestsFile {

using namespace Game;
using SceneObject = VexilEngine::Object;
using VexilEngine::GameObject;

namespace {

// Gives the tests engine strings from plain literals, since profile keys, potion names and dungeon
// names are all held as Transil strings.
Transil::String* S(const char* text) { return Transil::String::New(text); }

std::string TextOf(SdfText::SdfTextMesh* text) { return Transil::String::ToUtf8(text->get_text()); }

// Relies on ButtonUnder adding its "Label" object before any other child. A child put ahead of it
// would make GetChild(0) return the wrong object.
std::string LabelOf(FingerTappable* button)
{
    // The button is still hidden: its label is its first child.
    return TextOf(button->get_transform()->GetChild(0)->GetComponent<SdfText::SdfTextMesh>());
}

class RunEndTest : public EffectsTest::EffectsEngineTest {
protected:
    // The end screen for that distance ran, with the tally run to its end.
    TwentyEndLevel* EndAndTally(float distanceRan)
    {
        // 200 frames of 0.05 s give the tally 10 seconds. The tests that press a button or read
        // the bests go through here, while those that need just the first frame call ShowEndScreen
        // themselves.
        TwentyEndLevel* screen = TwentyEndLevel::ShowEndScreen(distanceRan);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so don't
        // compile in a function that returns a pointer.
        EXPECT_NE(screen, nullptr);
        Frames(200, 0.05);
        return screen;
    }
};

TEST_F(RunEndTest, TheRunsDistanceIsTwiceTheDistanceRanRoundedHalvesAwayFromZero)
{
    // 10.25 is the telling case: doubled it is 20.5, which must give 21, where rounding halves to
    // even would give 20. 10.2 doubles to 20.4 and drops to 20, and 10.75 doubles to 21.5 and
    // rises to 22.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0}, {10.2f, 20}, {10.25f, 21}, {10.75f, 22}, {61.5f, 123}};
    for (auto [ran, distance] : cases)
        EXPECT_EQ(TwentyEndLevel::RunDistance(ran), distance) << ran;
}

// The settlement saves first; the tiles, the investment, the kept specials and the potions change after it. A
// game killed on the end screen's first frame must come back with all of them (and without the kept specials
// still owed to the next board).
TEST_F(RunEndTest, AKillOnTheEndScreensFirstFrameKeepsWhatTheEndChangedAfterTheSettlement)
{
    MakeDungeon("Pyramid", 1);
    MakeEndPrefab();
    // The two '*' cells in the third row are the specials on the board, and the save is expected
    // to hold both.
    LayOut({"SFKXSFKX", "FKXSFKXS", "K*XSF*KX", "XSFKXSFK", "SFKXSFKX", "FKXSFKXS"});
    auto* satchel = Transil::New<Quest>();
    satchel->IsComplete = true;
    // The satchel quest is stored under the same ID the repository names and is marked complete.
    // Both tests that expect savedItems set this up first.
    m_Repository->SatchelUnlockQuestID = 7;
    m_Repository->AllQuests->set_Item(7, satchel);
    PlayerData* data = m_Player->data;
    data->TotalTilesSmashed = 100;
    data->CurrentInvestment = Transil::New<InvestmentOffer>();
    data->CurrentInvestment->MetersRemaining = 50;
    m_Player->SetPotionTime(S("Potion of Luck"), 2);
    // Writes a baseline save holding 100 tiles, 50 meters and 2 potion runs. Had the end not saved
    // again, the reload below would show these old numbers.
    ASSERT_TRUE(m_Player->Flush());
    m_Run->TilesSmashed = 42;
    auto* record = Transil::New<DungeonCompleteData>();
    // 30 is what RunDistance gives for the 15.0 passed to ShowEndScreen below, so the settlement
    // and the screen describe the same run.
    record->DistanceTravelled = 30;

    // The order matters: the settlement comes first, then the screen, then a single frame. The
    // checks below therefore cover what has been saved by the end of that frame.
    TwentyEndLevel::SettleRun(m_Run, record);
    ASSERT_NE(TwentyEndLevel::ShowEndScreen(15.0f), nullptr);
    Frame();

    // The kill: nothing runs on; the next start reads the save.
    SaveGameManager::cachedGameSettings = nullptr;
    // With the cached settings cleared, the values checked come from the save and not from the
    // PlayerData still in memory.
    PlayerData* saved = SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    // 100 tiles from before plus the run's 42.
    EXPECT_EQ(saved->TotalTilesSmashed, 142);
    ASSERT_NE(saved->CurrentInvestment, nullptr);
    // 50 meters remaining less the 30 travelled.
    EXPECT_EQ(saved->CurrentInvestment->MetersRemaining, 20);
    ASSERT_NE(saved->savedItems, nullptr);
    EXPECT_EQ(saved->savedItems->get_Count(), 2);
    // Starts at -1, a value no expectation here accepts, so a lookup that leaves it untouched
    // can't pass for a count.
    int32_t potion = -1;
    ASSERT_TRUE(saved->PotionTimes->TryGetValue(S("Potion of Luck"), potion));
    // One of the potion's 2 runs is used up by this one.
    EXPECT_EQ(potion, 1);
    EXPECT_TRUE(m_Run->dead);
}

TEST_F(RunEndTest, TheInvestmentNeverGoesBelowZeroAndOnlyTheFirstFiveSpecialsAreKept)
{
    MakeDungeon("Pyramid", 1);
    LayOut({"S*K*SFKX", "F*XSFKXS", "K*XSF*KX", "XSFKXSFK", "SFKXSFKX", "FKXSFKXS"});
    auto* satchel = Transil::New<Quest>();
    satchel->IsComplete = true;
    m_Repository->AllQuests->set_Item(m_Repository->SatchelUnlockQuestID, satchel);
    m_Player->data->CurrentInvestment = Transil::New<InvestmentOffer>();
    // 10 meters remaining less 30 travelled would be -20, so the settlement has to stop at 0.
    m_Player->data->CurrentInvestment->MetersRemaining = 10;
    auto* record = Transil::New<DungeonCompleteData>();
    record->DistanceTravelled = 30;
    TwentyEndLevel::SettleRun(m_Run, record);
    EXPECT_EQ(m_Player->data->CurrentInvestment->MetersRemaining, 0);
    EXPECT_EQ(m_Player->data->savedItems->get_Count(), 5);
}

TEST_F(RunEndTest, ANewBestIsWrittenAndChimedButADistanceEqualToTheBestIsNone)
{
    // One run against stored bests: best belongs to the dungeon being played, otherBest to another
    // dungeon, and stored is what the played dungeon must hold afterwards.
    struct Case {
        float ran;
        int32_t best;
        int32_t otherBest;
        int32_t stored;
        float pitchAfter;  // 1.0, +0.2 for each best beaten
    };
    // 15.0 makes 30 and 15.5 makes 31. In the last row 31 beats Pyramid's 30 but not Jail's 90, so
    // the pitch rises once, from 1.0 to 1.2; in the second it rises twice, to 1.4.
    const Case cases[] = {
        {15.0f, 30, 0, 30, 1.0f},   // 30 equals the best: nothing
        {15.5f, 30, 0, 31, 1.4f},   // beats both
        {15.5f, 30, 90, 31, 1.2f},  // beats the dungeon's best only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ran);
        MakeDungeon("Pyramid", 1);
        MakeEndPrefab();
        // The player outlives each case, so the bests are emptied to leave just what the row
        // names.
        m_Player->data->BestDistances->Clear();
        m_Player->data->BestDistances->set_Item(S("Pyramid"), c.best);
        // An otherBest of 0 adds no Jail entry at all, which leaves Pyramid's as the sole best on
        // record.
        if (c.otherBest > 0)
            m_Player->data->BestDistances->set_Item(S("Jail"), c.otherBest);
        TwentyEndLevel* screen = EndAndTally(c.ran);
        EXPECT_EQ(m_Player->GetBestDungeonDistance(S("Pyramid")), c.stored);
        // The pitch is a float built up in steps of 0.2, so it is compared with a tolerance.
        EXPECT_NEAR(screen->m_SuccessPitch, c.pitchAfter, 1e-5);
        EXPECT_EQ(TextOf(screen->DungeonBestValue), std::to_string(c.stored));
        EXPECT_EQ(TextOf(screen->DungeonBestHeader), "Pyramid\nBest Distance");
        // No quest met: home and retry both rise.
        EXPECT_TRUE(screen->returnHomeButton->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(screen->retryDungeonButton->get_gameObject()->get_activeSelf());
        // Screen and dungeon are removed and a frame is run before the next case builds its own
        // under the same names.
        SceneObject::Destroy(screen->get_gameObject());
        SceneObject::Destroy(m_Dungeon->get_gameObject());
        Frame();
    }
}

TEST_F(RunEndTest, MetQuestsMakeTheHomeButtonTheCollectButton)
{
    const std::pair<int, const char*> cases[] = {{0, "Return\nHome"}, {1, "Collect\nReward"}, {2, "Collect\nRewards"}};
    for (auto [met, label] : cases) {
        SCOPED_TRACE(met);
        MakeDungeon("Pyramid", 1);
        MakeEndPrefab();
        // One unmet quest is present in every case. With met at 2 the dungeon holds three quests,
        // yet completedQuests must count 2 and the label must follow that count.
        IncludeQuest(QuestType::Treasure, false);
        for (int i = 0; i < met; ++i)
            IncludeQuest(QuestType::Treasure, true);
        // No frame runs before the checks, so the label and the completed list must be ready when
        // ShowEndScreen returns.
        TwentyEndLevel* screen = TwentyEndLevel::ShowEndScreen(1.0f);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(LabelOf(screen->returnHomeButton), label);
        EXPECT_EQ(screen->completedQuests->get_Count(), met);
        SceneObject::Destroy(screen->get_gameObject());
        SceneObject::Destroy(m_Dungeon->get_gameObject());
        Frame();
    }
}

TEST_F(RunEndTest, OnlyTheFirstRescueOrBoatUpgradeInPanelOrderMakesTheOneResultsToken)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QuestType, const char*>> met;  // in panel order
        bool rescue;
        bool upgrade;
    };
    // An Artifact quest makes a token for the boat parts named here, but "Lucky Charm" doesn't,
    // and neither does Treasure. Where two quests qualify, the token's flags must come from the
    // first.
    const Case cases[] = {
        {"two rescues", {{QuestType::Rescue, ""}, {QuestType::Rescue, ""}}, true, false},
        {"rescue first", {{QuestType::Rescue, ""}, {QuestType::Artifact, "Brackel Masts"}}, true, false},
        {"sails first", {{QuestType::Artifact, "Cloudwoven Sails"}, {QuestType::Rescue, ""}}, false, true},
        {"no boat part", {{QuestType::Artifact, "Lucky Charm"}, {QuestType::Treasure, ""}}, false, false},
    };
    // One dungeon serves all the cases. Quests pile up in its list, which does no harm because
    // MaybeMakeToken is handed each quest directly.
    MakeDungeon("Pyramid", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passed along from quest to quest. Once a token is made it turns true, and that keeps
        // later quests in the same case from making another.
        bool gennedToken = false;
        for (auto [type, unlock] : c.met)
            TwentyEndLevel::MaybeMakeToken(IncludeQuest(type, true, unlock), gennedToken);
        Transil::Array<TrialResultsToken*>* tokens = SceneObject::FindObjectsOfType<TrialResultsToken>();
        const int32_t made = Transil::ArrayBase::LengthOf(tokens);
        EXPECT_EQ(made, c.rescue || c.upgrade ? 1 : 0);
        EXPECT_EQ(gennedToken, made == 1);
        if (made == 1) {
            EXPECT_EQ((*tokens)[0]->didRescue, c.rescue);
            EXPECT_EQ((*tokens)[0]->BoatUpgrade, c.upgrade);
        }
        // Tokens are counted across the whole scene, so one left over would be added to the next
        // case's count.
        for (int32_t i = 0; i < made; ++i)
            SceneObject::Destroy((*tokens)[i]->get_gameObject());
        Frame();
    }
}

TEST_F(RunEndTest, WithoutAnEndScreenPrefabTheRunEndsWithAnErrorAndNoScreen)
{
    // MakeEndPrefab is not called here, so the registry has no end screen to offer. The capture
    // must begin before the call to catch its error.
    LogCapture log;
    EXPECT_EQ(TwentyEndLevel::ShowEndScreen(3.0f), nullptr);
    EXPECT_NE(log.Stop().find("no end screen"), std::string::npos);
}

TEST_F(RunEndTest, RetryKeepsTheDungeonTokenAndHomePurgesIt)
{
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry);
        MakeDungeon("Pyramid", 1);
        MakeEndPrefab();
        GameObject* token = MakeObject("TokenFromOverworld");
        // Stands in for the token carried over from the overworld; whether it still exists after
        // the tap is what tells the two ways out apart.
        token->AddComponent<DungeonToken>()->DungeonToPlay = m_Dungeon;
        TwentyEndLevel* screen = EndAndTally(2.0f);
        LogCapture log;
        if (retry) {
            screen->retryDungeonButton->FireOnTap();
            // Both buttons stop taking taps, so no second restart can start.
            EXPECT_FALSE(screen->retryDungeonButton->GetComponent<VexilEngine::Collider2D>()->get_enabled());
            EXPECT_FALSE(screen->returnHomeButton->GetComponent<VexilEngine::Collider2D>()->get_enabled());
            // Retry gets 2 seconds (40 frames of 0.05 s) to reach its scene load, while home is
            // expected to load within one frame.
            Frames(40, 0.05);
        } else {
            screen->returnHomeButton->FireOnTap();
            Frame();
        }
        const std::string text = log.Stop();
        EXPECT_NE(text.find(retry ? "'DungeonRun'" : "'Overworld'"), std::string::npos) << text;
        // The engine's object test turns false once an object is destroyed, so it must be true
        // after retry and false after home.
        EXPECT_EQ(SceneObject::op_Implicit(token), retry);
        if (SceneObject::op_Implicit(token))
            SceneObject::Destroy(token);
        SceneObject::Destroy(screen->get_gameObject());
        SceneObject::Destroy(m_Dungeon->get_gameObject());
        Frame();
    }
}

TEST_F(RunEndTest, WithoutARewardScreenPrefabTheCollectButtonLogsAndStillGoesHome)
{
    MakeDungeon("Pyramid", 1);
    MakeEndPrefab();
    // A single met quest turns the home button into the collect button, the way out that asks for
    // a reward screen.
    IncludeQuest(QuestType::Treasure, true);
    GameObject* token = MakeObject("TokenFromOverworld");
    token->AddComponent<DungeonToken>()->DungeonToPlay = m_Dungeon;
    TwentyEndLevel* screen = EndAndTally(2.0f);
    // Confirms the tap below takes the reward route; with the plain home label the missing prefab
    // would never be looked up.
    ASSERT_EQ(LabelOf(screen->returnHomeButton), "Collect\nReward");
    LogCapture log;
    screen->returnHomeButton->FireOnTap();
    Frames(40, 0.05);
    const std::string text = log.Stop();
    EXPECT_NE(text.find("The prefab registry has no reward screen"), std::string::npos) << text;
    EXPECT_NE(text.find("'Overworld'"), std::string::npos) << text;
    EXPECT_FALSE(SceneObject::op_Implicit(token));
    // The way home may already have removed the screen, so it is destroyed only if it still
    // exists.
    if (SceneObject::op_Implicit(screen))
        SceneObject::Destroy(screen->get_gameObject());
    SceneObject::Destroy(m_Dungeon->get_gameObject());
    Frame();
}

}  // namespace

}  // namespace RunEndTestsFile
