// Match detection on laid-out boards, and the flow from a found match to its consequences: the tiles die on their
// frame offsets, the quest bus hears the batch, each match acts two frames after the one before, a tile shared by
// a row match and a column match counts once, a match the refill makes is taken once its tiles have landed, and
// the friction that follows a batch ends at time scale 1, and a run of five fills the horn's meter only once the
// horn is unlocked.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Shakes.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/RunQuestEvents.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;

// A board without a match: each row is the one above it turned one step.
const std::vector<std::string> kFlowCalmBoard = {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK",
                                                 "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"};

class MatchFlowTest : public BoardEngineTest {
protected:
    // The matches as text: type letter, length, first cell; in the order found.
    static std::vector<std::string> Describe(TileMatchList* matches)
    {
        std::vector<std::string> out;
        for (TileMatch* match : *matches) {
            Tile* first = match->matchedTiles->get_Item(0);
            IntVector2* at = first->get_LogicalPosition();
            std::string text(1, LetterOf(match->GetMatchType()));
            text += std::to_string(match->matchedTiles->Count()) + "@" + std::to_string(at->x) + "," +
                    std::to_string(at->y) + (match->get_Direction() == ScrollDirection::Horizontal ? "h" : "v");
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(MatchFlowTest, DetectionFindsRowsBeforeColumnsInScanOrder)
{
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"calm", kFlowCalmBoard, {}},
        {"eight equal are one match",
         {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "KKKKKKKK"},
         {"K8@0,0h"}},
        {"AAABBB is two",
         {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PPPTTTCP"},
         {"P3@0,0h", "T3@3,0h"}},
        {"specials never match", {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "***TSFKX"}, {}},
        {"an L shares its corner, the row first",
         {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "SCPTSFKX", "SPTXFKXC", "SSSFKXCP"},
         {"S3@0,0h", "S3@0,0v"}},
        {"rows bottom up, then columns left to right",
         {"SFKXCPTT", "FKXCPTST", "KXCPTSFT", "XCPFFFKT", "CPTSFKXC", "PPPFKXCP"},
         {"P3@0,0h", "F3@3,2h", "T4@7,2v"}},
    };
    for (const Case& c : cases) {
        MakeScene();
        LayOut(c.board);
        EXPECT_EQ(Describe(m_Matcher->RecalculateMatches(true)), c.found) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(MatchFlowTest, TheMatchTypeSkipsWildTiles)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "KKKFKXCP"});
    TileMatch* match = m_Matcher->RecalculateMatches(true)->get_Item(0);
    match->matchedTiles->get_Item(0)->TileType = TileType::Wild;
    EXPECT_EQ(match->GetMatchType(), TileType::Key);
    for (Tile* tile : *match->matchedTiles)
        tile->TileType = TileType::Wild;
    EXPECT_EQ(match->GetMatchType(), TileType::Wild);
}

TEST_F(MatchFlowTest, AMatchIsHeardThenActsTwoFramesLaterAndTheBoardRefills)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "SSSFKXCP"});
    Tile* dying = At(1, 0);
    // While anything holds the semaphore nothing dies, however long it is held.
    MatchPreventionSemaphore::RaiseMatchPreventer();
    m_Matcher->RecalculateMatches(false);
    FramesAt60(30);
    EXPECT_EQ(m_Quests->heardMatches, nullptr);
    EXPECT_EQ(At(1, 0), dying);
    MatchPreventionSemaphore::ReturnMatchPreventer();
    int heardAt = -1;
    int actedAt = -1;
    for (int frame = 0; frame < 10; ++frame) {
        FramesAt60(1);
        if (heardAt < 0 && m_Quests->heardMatches != nullptr)
            heardAt = frame;
        if (actedAt < 0 && m_Run->heardActions != nullptr)
            actedAt = frame;
    }
    ASSERT_GE(heardAt, 0);
    ASSERT_GE(actedAt, 0);
    EXPECT_EQ(actedAt - heardAt, 2);
    ASSERT_EQ(m_Run->heardActions->Count(), 1);
    MatchAttack* attack = m_Run->heardActions->get_Item(0);
    EXPECT_EQ(attack->tileType, TileType::Sword);
    EXPECT_EQ(attack->length, 3);
    EXPECT_EQ(attack->multipliers, 1);
    EXPECT_EQ(m_Quests->heardTileCounts->get_Item(0), 3);
    // A sword match of three slows nothing: the time scale stays 1.
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
    ASSERT_TRUE(Settle());
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
    EXPECT_EQ(m_Run->TilesSmashed, 3);
}

TEST_F(MatchFlowTest, ATileInARowAndAColumnMatchDiesAndCountsOnce)
{
    MakeScene();
    // An L of five: three swords along the bottom row and two more above its left end.
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "SCPTSFKX", "SPTXFKXC", "SSSFKXCP"});
    ASSERT_EQ(Describe(m_Matcher->RecalculateMatches(false)), (std::vector<std::string>{"S3@0,0h", "S3@0,0v"}));
    FramesAt60(12);
    EXPECT_EQ(m_Run->TilesSmashed, 5);
    ASSERT_NE(m_Run->heardActions, nullptr);
    ASSERT_EQ(m_Run->heardActions->Count(), 2);
    EXPECT_EQ(m_Run->heardActions->get_Item(0)->length, 3);
    EXPECT_EQ(m_Run->heardActions->get_Item(1)->length, 3);
    ASSERT_TRUE(Settle());
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
}

TEST_F(MatchFlowTest, AMatchTheRefillMakesIsTakenOnceItsTilesHaveLanded)
{
    MakeScene();
    // Three swords along the bottom row; once they go, their columns fall a cell and the two keys above them meet
    // the key to their right. Nothing but the falling tiles' semaphore counts tells the matcher to look again.
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "XKKSFKXC", "SSSKFXCP"});
    m_Matcher->RecalculateMatches(false);
    // Settled is the frame the last tile lands; the matcher looks in the next.
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(Settle());
        FramesAt60(2);
    }
    ASSERT_NE(m_Run->heardActions, nullptr);
    ASSERT_GE(m_Run->heardActions->Count(), 2);
    EXPECT_EQ(m_Run->heardActions->get_Item(0)->tileType, TileType::Sword);
    EXPECT_EQ(m_Run->heardActions->get_Item(1)->tileType, TileType::Key);
    // At rest, nothing is left to match.
    std::string board;
    for (const std::string& row : Letters())
        board += row + "\n";
    EXPECT_EQ(m_Matcher->RecalculateMatches(true)->Count(), 0) << board;
}

TEST_F(MatchFlowTest, KeysSlowTheGameAtFrameThreeAndTimeComesBackToExactlyOne)
{
    MakeScene();
    m_Fricter->NormalDestruction = FlatCurve(0.2f);
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "KKKFKXCP"});
    m_Matcher->RecalculateMatches(false);
    int heardAt = -1;
    int slowedAt = -1;
    for (int frame = 0; frame < 60; ++frame) {
        FramesAt60(1);
        if (heardAt < 0 && m_Quests->heardMatches != nullptr)
            heardAt = frame;
        if (slowedAt < 0 && m_Fricter->inFriction)
            slowedAt = frame;
    }
    // One match, no sword or staff: the friction follows at 2n + 1 frames.
    ASSERT_GE(heardAt, 0);
    EXPECT_EQ(slowedAt - heardAt, 3);
    EXPECT_FALSE(m_Fricter->inFriction);
    EXPECT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(MatchFlowTest, ABatchWithinTheCascadeWindowIsTheNextLinkAndTheCountRestartsAfterIt)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PPPTTTCP"});
    // The batches are handed over here, not by the just-in-time matcher, so no cascade joins in.
    m_JustInTime->set_enabled(false);
    TileMatchList* found = m_Matcher->RecalculateMatches(true);
    ASSERT_EQ(found->Count(), 2);
    auto batchOf = [](TileMatch* match) {
        auto* batch = TileMatchList::New();
        batch->Add(match);
        return batch;
    };
    TileMatch* second = found->get_Item(1);
    m_Handler->DestroyMatches(batchOf(found->get_Item(0)));
    EXPECT_EQ(m_Handler->ChainCount, 1);
    EXPECT_FLOAT_EQ(m_Handler->ChainTimer, 0.85f);
    FramesAt60(30);
    m_Handler->DestroyMatches(batchOf(second));
    EXPECT_EQ(m_Handler->ChainCount, 2);
    EXPECT_FLOAT_EQ(m_Handler->ChainTimer, 0.9f);
    EXPECT_EQ(Transil::Cast<Game::TileMatchData>(m_Quests->heardMatches->get_Item(1))->ChainCount, 2);
    // More than the window without a batch: the count starts again.
    FramesAt60(61);
    EXPECT_EQ(m_Handler->ChainCount, 0);
}

TEST_F(MatchFlowTest, FrictionGivesWayOnlyToAHigherPriorityAndEndsAtOneWhenDestroyed)
{
    MakeScene();
    VexilEngine::AnimationCurve* slow = FlatCurve(0.5f);
    VexilEngine::AnimationCurve* slower = FlatCurve(0.1f);
    m_Fricter->RequestFriction(slow, JuicePriority::VeryImportant, 5.0f);
    FramesAt60(2);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 0.5f);
    m_Fricter->RequestFriction(slower, JuicePriority::VeryImportant, 5.0f);
    FramesAt60(2);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 0.5f);
    m_Fricter->RequestFriction(slower, JuicePriority::CriticallyImportant, 5.0f);
    FramesAt60(2);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 0.1f);
    VexilEngine::Object::DestroyImmediate(m_Fricter->get_gameObject());
    EXPECT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(MatchFlowTest, ARunOfFiveFillsTheHornsStoredMeterOnlyOnceTheHornIsUnlocked)
{
    // The board's run of five reaches the meter through the match's processing; a locked horn has no meter this
    // run, and its stored value waits for the horn untouched.
    struct Case {
        const char* what;
        bool unlocked;
        int32_t stored;
    };
    const Case kCases[] = {{"locked", false, 70}, {"unlocked", true, 74}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        Seed(5);
        m_Repository->AllQuests = Transil::New<QuestTable>();
        auto* unlock = Transil::New<Quest>();
        unlock->IsComplete = c.unlocked;
        m_Repository->AllQuests->set_Item(m_Repository->DoruzaroreUnlockQuestID, unlock);
        m_Player->data->CurrentBackupAmount = 70;
        auto* horn = MakeObject("Horn")->AddComponent<InfoTracker>();
        horn->BackupHornBar = MakeObject("Bar")->AddComponent<InfoTrackerBar>();
        FramesAt60(1);
        ASSERT_EQ(horn->hornActive, c.unlocked);
        LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "SSSSSXCP"});
        m_Matcher->RecalculateMatches(false);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(m_Run->TilesSmashed, 5);
        EXPECT_FLOAT_EQ(horn->silentBoosts, 4.0f);  // the match reached the meter
        EXPECT_EQ(m_Player->data->CurrentBackupAmount, c.stored);
        TearDown();
        SetUp();
    }
}

}  // namespace
