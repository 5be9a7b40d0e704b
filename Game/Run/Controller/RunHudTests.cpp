/*
 * Tests the backup horn's meter and the two-line notice within a running game scene. Each horn
 * test builds the meter with MakeHorn and then calls StartRunning, in that order, because the
 * meter reads the quest and the saved amount when it starts. Hits are then given directly to the
 * meter, and the bar, the profile and the run are compared. The bars here have no sprites, so only
 * the counting is covered, not the drawing.
 */
#include "Game/Framework/Quest.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Controller/TestSupport/RunControllerTestSupport.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Locator.h"

#include <gtest/gtest.h>

namespace RunHudTestsFile {

namespace {

using GameDataTest::S;
using RunControllerTestSupport::RunControllerTest;

class BackupHornTest : public RunControllerTest {
protected:
    // The meter with its bar; the hammerhorn's quest done or not, the saved meter as given.
    void MakeHorn(bool questDone, int32_t saved)
    {
        m_Repository->GetQuestByIndex(m_Repository->DoruzaroreUnlockQuestID)->IsComplete = questDone;
        m_Player->data->CurrentBackupAmount = saved;
        m_Horn = Object("Horn")->AddComponent<Game::InfoTracker>();
        m_Horn->BackupHornBar = Object("Bar")->AddComponent<Game::InfoTrackerBar>();
        m_Horn->DoruzaroreEffectPrefab = Object("Rescue");
        m_Horn->DoruzaroreEffectPrefab->SetActive(false);
    }
    // A monster in view, engaged, at its full health.
    Game::Mob* EngagedMobInView()
    {
        Game::Mob* mob = StubbornMob();
        // Midway between the two limits that RescueAllowed compares with, so the monster surely
        // counts as in view.
        const float x = (Game::Locator::LevelFailPosition().x + Game::Locator::RankUpPosition().x) / 2.0f;
        mob->get_transform()->set_position(VexilEngine::Vector3{x, 0.0f, 0.0f});
        m_Run->EngagedCollidable = mob;
        return mob;
    }

    Game::InfoTracker* m_Horn = nullptr;
};

TEST_F(BackupHornTest, WithoutItsQuestTheMeterStaysEmpty)
{
    MakeHorn(false, 40);
    StartRunning();
    EXPECT_FALSE(m_Horn->hornActive);
    // With a working horn this hit would store 70; the 40 must stay for a later run.
    m_Horn->NotifyPlayerWasHit(30.0f);
    EXPECT_EQ(m_Player->data->CurrentBackupAmount, 40);
    EXPECT_FALSE(m_Run->DoruzaroreProtect);
}

TEST_F(BackupHornTest, ASavedMeterLoadsAtMost96)
{
    MakeHorn(true, 120);
    StartRunning();
    EXPECT_TRUE(m_Horn->hornActive);
    EXPECT_FLOAT_EQ(m_Horn->BackupHornBar->realValue, 96.0f);
}

TEST_F(BackupHornTest, AFullMeterBlowsOnlyWhenThePartyIsInTrouble)
{
    struct Case {
        const char* what;
        float progress;
        bool mobInView;
        bool blows;
    };
    // In turn: 0.25 is within the 0.3 rule and full health is above 60%; at 0.35 only the 0.4 rule
    // is left, which needs a second monster; 0.5 is above every limit; 0.005 is within the 0.01
    // rule, which asks for no monster.
    const Case kCases[] = {
        {"low, a healthy monster engaged", 0.25f, true, true},
        {"0.35, one healthy monster: no rule holds", 0.35f, true, false},
        {"half way", 0.5f, true, false},
        {"nearly lost, nothing in view", 0.005f, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        MakeHorn(true, 90);
        StartRunning();
        m_Run->EngagedCollidable = nullptr;
        Game::Mob* mob = c.mobInView ? EngagedMobInView() : nullptr;
        // The run is shared by all cases, so a rescue in an earlier one would otherwise still show
        // here.
        m_Run->DoruzaroreProtect = false;
        m_Run->SuspendProgressChanges = true;
        m_Run->Progress = c.progress;
        m_Horn->NotifyPlayerWasHit(9.0f);  // 90 + 9 = 99
        EXPECT_EQ(m_Run->DoruzaroreProtect, c.blows);
        if (c.blows) {
            // Tells most in the last case, where progress has to rise from 0.005; 0.25 is above
            // the minimum already.
            EXPECT_GE(m_Run->Progress, 0.1f);
            EXPECT_FLOAT_EQ(m_Horn->BackupHornBar->realValue, 2.0f);
        } else {
            EXPECT_FLOAT_EQ(m_Horn->BackupHornBar->realValue, 99.0f);  // full, tried again at the next hit
        }
        // The same with and without a rescue: the amount is stored before the decision, and the
        // reset changes only the bar.
        EXPECT_EQ(m_Player->data->CurrentBackupAmount, 99);
        VexilEngine::Object::Destroy(m_Horn->get_gameObject());
        if (mob != nullptr)
            VexilEngine::Object::Destroy(mob->get_gameObject());
        m_Run->EngagedCollidable = nullptr;
        // Lets the destroyed objects go before the next case; a monster left over would be counted
        // in view and could satisfy the rule for more than one.
        Frame(1.0 / 60.0);
    }
}

// Get keeps the meter it found in static data, which the collector reads as a root: the meter must let go of it
// when its object goes, else a finished run's meter and all it reaches stay on the heap until the next run asks.
TEST_F(BackupHornTest, TheMeterFoundIsLetGoWithItsObject)
{
    MakeHorn(false, 0);
    StartRunning();
    EXPECT_EQ(Game::InfoTracker::Get(), m_Horn);
    VexilEngine::Object::Destroy(m_Horn->get_gameObject());
    Frame(1.0 / 60.0);
    // Reads the field itself, since Get would start a new search and hide whether the old pointer
    // was dropped.
    EXPECT_EQ(Game::InfoTracker::instance, nullptr);
    MakeHorn(false, 0);
    EXPECT_EQ(Game::InfoTracker::Get(), m_Horn);
}

TEST_F(RunControllerTest, ANoticeStaysOnScreenAndTheEngagedNameIsReported)
{
    // Has no text meshes, so what is tested is the clamping and the texts kept in the fields.
    auto* notice = Object("Notice")->AddComponent<Game::TwoLineNotification>();
    notice->get_transform()->set_position(VexilEngine::Vector3{4.0f, 3.0f, -16.0f});
    notice->SetTexts(S("Triple"), S("Match!"));
    const VexilEngine::Vector3 at = notice->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 1.7f);
    EXPECT_FLOAT_EQ(at.z, -16.0f);
    EXPECT_EQ(Transil::String::ToUtf8(notice->topText), "Triple");

    EXPECT_EQ(Transil::String::ToUtf8(m_Run->GetSafeEngagedName()), "None");
    m_Run->EngagedCollidable = StubbornMob("Slime");
    EXPECT_EQ(Transil::String::ToUtf8(m_Run->GetSafeEngagedName()), "Slime");
}

}  // namespace

}  // namespace RunHudTestsFile
