// The bestiary: teams by completion score, the keeper's line, bonuses revealed in slot order by the number of
// recruits, the singled-out monster with its flickering row and price, stepping over unmet teams (one pass when
// none is met), and the recruit: one save holding the payment and the recruit, the set bonus passed only by the
// recruit that completes the team.
#include "Game/Framework/ContentTemplates.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/NewRecruitEffect.h"
#include "Game/Hub/Screens/Beastiary.h"
#include "Game/Hub/Screens/TestSupport/ScreenTestParts.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::BeastiaryGui;
using Game::BeastiaryInfoPair;
using Game::BeastiaryTeamInfo;
using GameDataTest::S;

namespace {

// Builds the whole screen by hand from scene parts, with no prefab, so every field the bestiary
// reads has to be wired in Open. Tests put monsters into the player's data first and open the
// screen afterwards, because the teams are sorted and the first one is loaded while it opens.
class BeastiaryTest : public ScreenTest::ScreenEngineTest {
protected:
    BeastiaryGui* Open()
    {
        VexilEngine::GameObject* holder = MakeObject("BeastiaryGui");
        // Inactive while the parts are wired, so that the screen does not start with half of its
        // fields still empty; it is switched on again once the last one is set.
        holder->SetActive(false);
        auto* gui = holder->AddComponent<BeastiaryGui>();
        gui->CloseButton = Button("Close", holder);
        gui->NextTeamButton = Button("Next", holder);
        gui->PreviousTeamButton = Button("Previous", holder);
        gui->ShopBlurb = Text("Blurb", holder);
        VexilEngine::GameObject* panelObject = Part("Panel", holder);
        auto* panel = panelObject->AddComponent<BeastiaryTeamInfo>();
        panel->TeamName = Text("TeamName", panelObject);
        // A row is a plain object and not a component, so it is made with New; only its texts and
        // its picture live in the scene, under an object of their own.
        auto pair = [&](const char* name) {
            auto* row = Transil::New<BeastiaryInfoPair>();
            VexilEngine::GameObject* rowObject = Part(name, panelObject);
            row->Header = Text("Header", rowObject);
            row->Description = Text("Description", rowObject);
            row->Mobsprite = Sprite("Mob", rowObject);
            return row;
        };
        // Four rows although "Undead Buddies" has three monsters: the spare row lets a test check
        // how an unused slot looks.
        panel->TextPairs = Transil::Array<BeastiaryInfoPair*>::New(4);
        const char* rows[4] = {"Row1", "Row2", "Row3", "Row4"};
        for (int i = 0; i < 4; ++i)
            panel->TextPairs->Set(i, pair(rows[i]));
        panel->SetPair = pair("SetRow");
        panel->RecruitButton = PriceButton("Recruit", panelObject);
        panel->MainGui = gui;
        // The effect starts as a child of the panel. A recruit has to detach it, or it would be
        // destroyed along with the screen.
        VexilEngine::GameObject* effectObject = Part("Effect", panelObject);
        m_Effect = effectObject->AddComponent<Game::NewRecruitEffect>();
        m_Effect->mainText = Text("Main", effectObject);
        m_Effect->fullSetText = Text("Set", effectObject);
        panel->theEffect = m_Effect;
        // Screen and panel share one recruit button, so a test may reach it through either of
        // them.
        gui->RecruitButton = panel->RecruitButton;
        gui->InfoPanel = panel;
        holder->SetActive(true);
        // One frame lets the screen start, so the caller gets it with its teams sorted and one of
        // them loaded.
        Frame();
        return gui;
    }
    void Captured(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            m_Player->data->capturedMobs->set_Item(S(name), true);
    }
    // A recruit is entered as captured too, since a monster counts as waiting when it is captured
    // and not yet recruited.
    void Recruited(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            m_Player->data->capturedMobs->set_Item(S(name), true);
            m_Player->data->recruitedMobs->set_Item(S(name), true);
        }
    }
    static std::string Shown(BeastiaryGui* gui) { return gui->InfoPanel->CurrentTeamTemplate->TeamName->ToUtf8(); }
    // The descriptions in slot order, hidden or not: a row faded to alpha 0 still gives its text.
    static std::vector<std::string> Rows(BeastiaryTeamInfo* panel)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < 4; ++i)
            rows.push_back(Of(panel->TextPairs->Get(i)->Description));
        return rows;
    }

    // Kept by the fixture because the effect leaves the panel on a recruit; each Open replaces it
    // with the new screen's effect.
    Game::NewRecruitEffect* m_Effect = nullptr;
};

TEST_F(BeastiaryTest, ATeamWithAWaitingMonsterComesFirstWithItsRowsHiddenByTheCountOfRecruits)
{
    // "Skeleton", second of "Undead Buddies", recruited; "Mummy", its first, waits.
    Recruited({"Skeleton"});
    // Two monsters are now captured and one of them is recruited, so the keeper counts 2 - 1 = 1
    // waiting.
    Captured({"Mummy"});
    BeastiaryGui* gui = Open();
    BeastiaryTeamInfo* panel = gui->InfoPanel;
    EXPECT_TRUE(m_InputManager->DisablePan);
    EXPECT_EQ(Of(gui->ShopBlurb), "Welcome! You have 1 Monsters awaiting recruitment");
    // At least three teams, so that the check of the order below compares more than one pair.
    ASSERT_GT(gui->AllTeams->get_Count(), 2);
    int previous = 1 << 30;
    for (Game::MobTeamTemplate* team : *gui->AllTeams) {
        const int score = m_Player->GetMobTeamCompletionScore(team);
        EXPECT_LE(score, previous);
        previous = score;
    }
    EXPECT_EQ(Shown(gui), "Undead Buddies");
    EXPECT_EQ(Of(panel->TeamName), "Undead Buddies");
    // One recruit reveals the first slot's bonus, whichever monster it is; no fourth monster, no fourth row.
    EXPECT_EQ(Rows(panel)[0], "Mummy fights harder");
    EXPECT_EQ(Rows(panel)[2], "??????????");
    EXPECT_EQ(Rows(panel)[3], "---");
    EXPECT_EQ(panel->TextPairs->Get(3)->Description->get_color().a, 0.0f);
    EXPECT_EQ(Of(panel->SetPair->Description), "????????????");
    // Row and monster are picked separately: one recruit puts the flicker on row index 1, while
    // the monster singled out is "Mummy" from slot 0.
    EXPECT_EQ(panel->ExcitedTargetPair, panel->TextPairs->Get(1));
    ASSERT_NE(panel->ExcitedMob, nullptr);
    EXPECT_EQ(panel->ExcitedMob->MobName->ToUtf8(), "Mummy");
    EXPECT_FALSE(panel->ExciteTweenName->ToUtf8().empty());
    // Too poor: the price in red.
    EXPECT_EQ(Rgba(panel->RecruitButton->ButtonText->get_color()), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(Of(panel->RecruitButton->CurrencyDisplay->powerCostMesh), "5");
    // The singled-out row flickers with one to six question marks, changing every tenth of a second.
    std::vector<std::string> seen;
    // A step of 0.12 is longer than the tenth of a second between changes, so each sample sees a
    // new text. As the texts hold nothing but question marks, two neighbours can differ only in
    // length.
    for (int i = 0; i < 6; ++i) {
        Frame(0.12);
        seen.push_back(Rows(panel)[1]);
        EXPECT_EQ(seen.back().find_first_not_of('?'), std::string::npos);
        EXPECT_GE(seen.back().size(), 1u);
        EXPECT_LE(seen.back().size(), 6u);
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[i - 1]);

    // Too poor, the tap does nothing.
    TakeWrites();
    panel->RecruitButton->tappable->FireOnTap();
    EXPECT_EQ(TakeWrites(), 0);
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(gui));
}

TEST_F(BeastiaryTest, ARecruitSavesOnceAndOnlyTheCompletingRecruitPassesTheSetBonus)
{
    struct Case {
        const char* name;
        std::vector<const char*> recruited;
        const char* waiting;
        std::string setText;
    };
    const Case cases[] = {
        {"first of three", {}, "Mummy", ""},
        {"completing", {"Mummy"}, "Ghost", "The whole of Undead Buddies together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same player, so what the first one recruited has to go before the
        // second begins.
        m_Player->data->capturedMobs->Clear();
        m_Player->data->recruitedMobs->Clear();
        // "Skeleton" is recruited in both cases: the first tap takes the team from one recruit to
        // two of three, the second from two to three, and only that one completes it.
        Recruited({"Skeleton"});
        for (const char* name : c.recruited)
            Recruited({name});
        Captured({c.waiting});
        m_Player->data->CurrentPower = m_Player->data->CurrentThought = m_Player->data->CurrentDust = 100;
        BeastiaryGui* gui = Open();
        BeastiaryTeamInfo* panel = gui->InfoPanel;
        ASSERT_EQ(Shown(gui), "Undead Buddies");
        ASSERT_EQ(panel->ExcitedMob->MobName->ToUtf8(), c.waiting);
        // Read before the tap, since the recruit closes the screen and the panel goes with it.
        const int cost = panel->ExcitedMob->RecruitPowerCost;
        // Drops the writes counted during the set-up, so that the next call counts those of the
        // tap alone.
        TakeWrites();
        panel->RecruitButton->tappable->FireOnTap();
        EXPECT_EQ(TakeWrites(), 1);
        // The checks read the stored save and not the live player, which shows that the single
        // write already holds both the payment and the recruit.
        Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->recruitedMobs->ContainsKey(S(c.waiting)));
        EXPECT_EQ(saved->CurrentPower, 100 - cost);
        EXPECT_EQ(Of(m_Effect->fullSetText), c.setText);
        // The effect names the bonus of the monster just recruited, not that of the next hidden
        // row: in the first case that row is the second slot, which is Skeleton's.
        EXPECT_EQ(Of(m_Effect->mainText), c.waiting + std::string(" fights harder"));
        // The effect outlives the screen.
        EXPECT_EQ(m_Effect->get_transform()->get_parent(), nullptr);
        Frame();
        EXPECT_FALSE(VexilEngine::Object::op_Implicit(gui));
        // Detached from the screen, the effect would stay in the scene and run on into the next
        // case.
        VexilEngine::Object::DestroyImmediate(m_Effect->get_gameObject());
    }
}

TEST_F(BeastiaryTest, SteppingSkipsUnmetTeamsAndEndsAfterOnePassWhenNoneIsMet)
{
    // Two met teams: "Undead Buddies" (a waiting monster) first, "Little Dudes" (a recruit) second.
    m_Player->data->capturedMobs->Clear();
    m_Player->data->recruitedMobs->Clear();
    Captured({"Mummy"});
    Recruited({"Imp"});
    BeastiaryGui* gui = Open();
    EXPECT_EQ(Shown(gui), "Undead Buddies");
    gui->NextTeamButton->tappable->FireOnTap();
    EXPECT_EQ(Shown(gui), "Little Dudes");
    EXPECT_EQ(Rows(gui->InfoPanel)[0], "Imp fights harder");
    EXPECT_EQ(gui->InfoPanel->ExcitedMob, nullptr);
    EXPECT_EQ(Of(gui->InfoPanel->RecruitButton->ButtonText), "Recruit");
    // With two met teams a second step wraps past the end and the unmet teams to the first; the
    // step back then wraps the other way.
    gui->NextTeamButton->tappable->FireOnTap();
    EXPECT_EQ(Shown(gui), "Undead Buddies");
    gui->PreviousTeamButton->tappable->FireOnTap();
    EXPECT_EQ(Shown(gui), "Little Dudes");
    // Nobody singled out: the recruit tap does nothing.
    TakeWrites();
    gui->InfoPanel->RecruitButton->tappable->FireOnTap();
    EXPECT_EQ(TakeWrites(), 0);
    gui->Close();
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(gui));
    // Opening the screen blocked panning, so closing it must give it back.
    EXPECT_FALSE(m_InputManager->DisablePan);

    // No team met: the search stops after one pass, on the team it left.
    m_Player->data->capturedMobs->Clear();
    m_Player->data->recruitedMobs->Clear();
    BeastiaryGui* empty = Open();
    EXPECT_EQ(Of(empty->ShopBlurb), "There are no Monsters available. Capture some!");
    EXPECT_EQ(Of(empty->InfoPanel->TeamName), "???????");
    empty->NextTeamButton->tappable->FireOnTap();
    // From index 0 the search tries every team once and ends at 0 again; without the limit of one
    // pass it would never return.
    EXPECT_EQ(empty->CurrentTeamIndex, 0);
    empty->PreviousTeamButton->tappable->FireOnTap();
    EXPECT_EQ(empty->CurrentTeamIndex, 0);
}

TEST_F(BeastiaryTest, WithEveryMonsterRecruitedTheKeeperMarvelsAndEveryTeamSteps)
{
    for (Game::MobTeamTemplate* team : *m_Repository->GetAllMobTeams())
        for (Transil::String* name : *team->GetMobNames())
            Recruited({name->ToUtf8().c_str()});
    BeastiaryGui* gui = Open();
    EXPECT_EQ(Of(gui->ShopBlurb), "Incredible! You have recruited every monster");
    const int count = gui->AllTeams->get_Count();
    EXPECT_EQ(Rgba(gui->InfoPanel->SetPair->Description->get_color()), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(Of(gui->InfoPanel->SetPair->Description), gui->AllTeams->get_Item(0)->SetBonus->ToUtf8());
    // Every team is met, so each tap moves by exactly one, and the last, with i equal to count,
    // wraps to 0. The step back after the loop therefore lands on count - 1.
    for (int i = 1; i <= count; ++i) {
        gui->NextTeamButton->tappable->FireOnTap();
        EXPECT_EQ(gui->CurrentTeamIndex, i % count);
    }
    gui->PreviousTeamButton->tappable->FireOnTap();
    EXPECT_EQ(gui->CurrentTeamIndex, count - 1);
}

}  // namespace
