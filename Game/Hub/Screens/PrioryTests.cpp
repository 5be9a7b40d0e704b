// The priory: shares in twentieths and the score, the pool order of equal shares, redraws that keep the tier and
// skip the dungeon's modifiers (and end when the tier has none left), the whole offering handed to the dungeon
// select, and the held answer shown again.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/DaviesGui.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/OfferingResult.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <map>
#include <set>
#include <string>

using Game::DaviesGui;
using Game::OfferingResult;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

// Sets up the repository, the player and a parked dungeon select for the priory to work with.
// Tests then either use Open, for a started screen with its buttons and texts that can be tapped,
// or Calculator, for a bare component whose answer is asked for directly.
class PrioryTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be asked for
        // here before the repository and the player are used.
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        // Starts the global generator from the same state for each test, so that repeated draws do
        // not vary from run to run because of it.
        GetGlobalRandom()->Seed(77);
        // The helm's screen, parked and never started: the priory only reads and fills its fields.
        GameObject* helm = MakeObject("DungeonSelect");
        m_Select = helm->AddComponent<Game::DungeonSelectGui>();
        m_Select->set_enabled(false);
        m_Select->theDungeon = MakeObject("Dungeon")->AddComponent<Game::Dungeon>();
        m_Select->theDungeon->set_enabled(false);
        // OnDungeon adds to this list without a null check, so it has to exist before any test
        // uses it.
        m_Select->theDungeon->CurrentModifiers = Transil::New<Game::ModifierList>();
        // The base that the offering test adds the quality boost to.
        m_Select->theDungeon->CurrentQuality = 100;
    }
    SdfText::SdfTextMesh* Text(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    // The 2D collider is what the offering test looks up to see that a button no longer takes
    // taps.
    Game::FingerTappable* Tappable(const char* name)
    {
        GameObject* target = MakeObject(name);
        target->AddComponent<VexilEngine::BoxCollider2D>();
        return target->AddComponent<Game::FingerTappable>();
    }
    // The given name goes to the tap target, which is an object of its own beside the button's.
    Game::SimpleButton* Button(const char* name)
    {
        auto* button = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        button->tappable = Tappable(name);
        return button;
    }
    // The holder is inactive while the fields are filled, so the screen does not start before its
    // buttons and texts are in place. Activating it and running one frame then lets it start.
    DaviesGui* Open()
    {
        GameObject* holder = MakeObject("DaviesGui");
        holder->SetActive(false);
        auto* priory = holder->AddComponent<DaviesGui>();
        priory->OfferGoldButton = Button("Gold");
        priory->OfferPowerButton = Button("Power");
        priory->OfferThoughtButton = Button("Thought");
        priory->CloseButton = Button("Close");
        priory->ResultText = Text("Result");
        priory->ModifierText = Text("Modifier");
        priory->QualityText = Text("Quality");
        priory->MakeOfferingButton = OfferingButton();
        holder->SetActive(true);
        Frame();
        return priory;
    }
    // The offering button with its label, sprite and a price of four icon-and-number entries.
    Game::CurrencyButton* OfferingButton()
    {
        auto* button = MakeObject("Offering")->AddComponent<Game::CurrencyButton>();
        button->tappable = Tappable("OfferingTap");
        button->ButtonText = Text("OfferingLabel");
        button->ButtonSprite = AddIconSprite(MakeObject("OfferingSprite"));
        auto* display = MakeObject("Display")->AddComponent<Game::CurrencyDisplay>();
        // Takes the text and the icon by reference, so each call fills two of the display's own
        // fields. The icon and the number are both children of a holder under the display.
        auto entry = [this, display](const char* name, SdfText::SdfTextMesh*& text, SpriteToolkit::sk2dSprite*& icon) {
            GameObject* holder = MakeObject(name);
            holder->get_transform()->set_parent(display->get_transform());
            GameObject* iconObject = MakeObject("Icon");
            iconObject->get_transform()->set_parent(holder->get_transform());
            icon = AddIconSprite(iconObject);
            GameObject* textObject = MakeObject("Number");
            textObject->get_transform()->set_parent(holder->get_transform());
            text = textObject->AddComponent<SdfText::SdfTextMesh>();
        };
        entry("Gold", display->goldCostTextMesh, display->goldCostSprite);
        entry("Thought", display->thoughtCostMesh, display->thoughtCostSprite);
        entry("Power", display->powerCostMesh, display->powerCostSprite);
        entry("Dust", display->dustCostMesh, display->dustCostSprite);
        display->horizontalOrientation = true;
        button->CurrencyDisplay = display;
        return button;
    }
    // A priory with the shares and totals set, for the answer alone.
    DaviesGui* Calculator(int32_t gold, int32_t power, int32_t thought)
    {
        auto* priory = MakeObject("Calculator")->AddComponent<DaviesGui>();
        // Disabled so that its start does not run: a started screen sets its shares back to 0, as
        // the prefab test below shows, and the shares given here would be lost.
        priory->set_enabled(false);
        // Set by hand because the start that would otherwise find the dungeon select does not run.
        priory->theDSG = m_Select;
        priory->GoldOffers = gold;
        priory->PowerOffers = power;
        priory->ThoughtOffers = thought;
        return priory;
    }
    // Puts the repository's modifier of that name on the dungeon, as if an earlier offering had
    // given it.
    void OnDungeon(const char* name)
    {
        m_Select->theDungeon->CurrentModifiers->Add(m_Repository->GetDungeonModifierByName(S(name)));
    }
    static std::string Of(SdfText::SdfTextMesh* mesh) { return mesh->get_text()->ToUtf8(); }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Game::DungeonSelectGui* m_Select = nullptr;
};

// One share is a twentieth of the balance, so the first tap on 4000 gold offers 200 and the
// twentieth offers all of it.
TEST_F(PrioryTest, TwentyTapsOfferTheWholeBalanceAndScore250)
{
    m_Player->data->CurrentGold = 4000;
    DaviesGui* priory = Open();
    // The offering button stays hidden until there is at least one share to offer.
    EXPECT_FALSE(priory->MakeOfferingButton->tappable->get_gameObject()->get_activeSelf());
    priory->OfferGoldButton->tappable->FireOnTap();
    EXPECT_TRUE(priory->MakeOfferingButton->tappable->get_gameObject()->get_activeSelf());
    EXPECT_EQ(priory->totalGoldOffer, 200);
    // Starts at 1 because one tap has already been made: 20 more bring it to 21, one past the
    // limit.
    for (int i = 1; i < 21; ++i)
        priory->OfferGoldButton->tappable->FireOnTap();
    EXPECT_EQ(priory->GoldOffers, 20);  // the 21st tap leaves it at 20
    EXPECT_EQ(priory->totalGoldOffer, 4000);
    EXPECT_FLOAT_EQ(priory->Score(), 250.0f);
    // Shares count in twentieths, truncated: 7 of 333 thought is 116.55.
    m_Player->data->CurrentThought = 333;
    // The thought balance was set after the screen had opened, so a total of 116 also shows that
    // the shares are taken from the balance as it is now, not as it was at the opening.
    for (int i = 0; i < 7; ++i)
        priory->OfferThoughtButton->tappable->FireOnTap();
    EXPECT_EQ(priory->totalThoughtOffer, 116);
}

// Values stored in the prefab must not carry over into the running screen: its start sets the
// segments and the shares afresh and finds the dungeon select.
TEST_F(PrioryTest, AScreenMadeFromItsPrefabCountsInTwentieths)
{
    GameObject* shelf = MakeObject("Prefabs");
    // An inactive parent keeps the prefab itself from starting; only the copy made from it does.
    shelf->SetActive(false);
    GameObject* holder = MakeObject("DaviesGui");
    holder->get_transform()->set_parent(shelf->get_transform());
    auto* prefab = holder->AddComponent<DaviesGui>();
    // Both values differ from what the start sets, so the checks after the frame can tell whether
    // they were replaced.
    prefab->segments = 3;
    prefab->GoldOffers = 2;
    DaviesGui* priory = VexilEngine::Object::Instantiate<DaviesGui>(prefab);
    Frame();
    EXPECT_EQ(priory->segments, 20);
    EXPECT_EQ(priory->GoldOffers, 0);
    EXPECT_EQ(priory->theDSG, m_Select);
    m_Player->data->CurrentGold = 100;
    priory->GoldOffers = 1;
    priory->SyncOffers();
    // One share of 100 gold in twentieths is 5; with the prefab's 3 segments it would come to 33.
    EXPECT_EQ(priory->totalGoldOffer, 5);
}

// A draw below the score succeeds, and a better tier has a lower number. The scores 301 and 0 make
// the outcome certain at both ends, which is why each single call can be checked there, while 150
// can only be checked by counts.
TEST_F(PrioryTest, TheTierFollowsTheScore)
{
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(DaviesGui::DrawTier(301.0f), 0);  // every draw of 0-300 is below it
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(DaviesGui::DrawTier(0.0f), 3);
    std::map<int, int> tiers;
    for (int i = 0; i < 3000; ++i)
        ++tiers[DaviesGui::DrawTier(150.0f)];  // about half of each draw succeeds
    // With half of the first draws succeeding, about 1500 of the 3000 calls should give tier 0;
    // the bound of 1300 leaves room for chance. Tier 3 has to stay below 4 percent, which is 120
    // calls.
    EXPECT_GT(tiers[0], 1300);
    EXPECT_GT(tiers[1], tiers[2]);
    EXPECT_LT(tiers[3], 120);
}

// Equal shares of gold and power (5 each, draws up to 10) always take the gold pool; thought only above 10.
TEST_F(PrioryTest, EqualSharesPickGoldBeforePowerAndThoughtOnlyAboveThem)
{
    DaviesGui* equal = Calculator(5, 5, 0);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(equal->CalcualteResult()->pool->ToUtf8(), "Gold");
    // Seven shares of thought let the draw go past 10, so the thought pool can come up as well.
    // Power still does not, although it holds as many shares as gold.
    DaviesGui* withThought = Calculator(5, 5, 7);
    std::set<std::string> pools;
    for (int i = 0; i < 300; ++i)
        pools.insert(withThought->CalcualteResult()->pool->ToUtf8());
    // Comparing the whole set requires both pools to have come up at least once in the 300
    // answers, and no other.
    EXPECT_EQ(pools, (std::set<std::string>{"Gold", "Thought"}));
}

// Only gold is offered, so each answer comes from the gold pool. Asking for an answer does not put
// its modifier on the dungeon, which is why a tier with a single name left can give it again and
// again over the 300 rounds.
TEST_F(PrioryTest, AModifierOnTheDungeonIsNeverDrawnAgainAndTheTierHolds)
{
    OnDungeon("Rich Chests");
    OnDungeon("Hard Chests");
    OnDungeon("More Traps");
    DaviesGui* priory = Calculator(1, 0, 0);
    // What each tier of the gold pool can still give once the three modifiers above are left out.
    // No tier is empty, so each answer must have a modifier.
    const std::map<int, std::set<std::string>> goldPools = {{0, {"Easy Chests"}},
                                                            {1, {"More Items"}},
                                                            {2, {"Fast Traps", "Long", "Powerful Traps"}},
                                                            {3, {"Vulnerability"}}};
    for (int i = 0; i < 300; ++i) {
        OfferingResult* result = priory->CalcualteResult();
        ASSERT_NE(result->Modifier, nullptr);
        // Looks the name up under the answer's own tier, so a redraw that slipped into another
        // tier would fail here. A tier outside 0 to 3 makes at() throw.
        EXPECT_EQ(goldPools.at(result->tier).count(result->Modifier->ModifierName->ToUtf8()), 1u)
            << result->tier << " " << result->Modifier->ModifierName->ToUtf8();
    }
}

// Every pool's tier 3 on the dungeon: a tier 3 answer has nothing to give and ends with the boost alone.
TEST_F(PrioryTest, ATierWithNothingLeftGivesTheBoostAlone)
{
    for (const char* name : {"Hard Chests", "More Traps", "Vulnerability", "Power Monsters", "Tough Monsters",
                             "No Items", "Life Enchanted", "Power Enchanted"})
        OnDungeon(name);
    DaviesGui* priory = Calculator(1, 1, 1);  // score 7.5: mostly tier 3
    LogCapture log;
    int emptyAnswers = 0;
    for (int i = 0; i < 100; ++i) {
        OfferingResult* result = priory->CalcualteResult();
        // Checks both directions: tier 3 has no modifier, and the other tiers, which still have
        // some left, do.
        EXPECT_EQ(result->tier == 3, result->Modifier == nullptr) << result->tier;
        if (result->tier == 3) {
            ++emptyAnswers;
            EXPECT_EQ(result->ResultText->ToUtf8(), "The Gods are angered with your offering");
            // The random factor does not show in the result: 0.4 to 0.6 of 3 shares is 1.2 to 1.8,
            // which truncates to 1, and 1 + 26 is 27.
            EXPECT_EQ(result->QualityBoost, 27);  // 0.4-0.6 of 3 shares, truncated, + 26
        }
    }
    log.Stop();
    // Makes sure that the checks inside the tier 3 branch really ran, since they would pass
    // unnoticed if that tier never came up.
    EXPECT_GT(emptyAnswers, 50);
}

// Follows one offering through its two stages: the tap blocks input, takes the payment and saves
// at once, and the answer reaches the dungeon select some frames later. Opening the screen again
// then shows that held answer.
TEST_F(PrioryTest, TheOfferingPaysAndHandsTheAnswerToTheDungeonSelect)
{
    auto* input = MakeObject("Input")->AddComponent<Game::MainInputManager>();
    m_Player->data->CurrentGold = 4000;
    m_Player->data->CurrentPower = 100;
    DaviesGui* priory = Open();
    // Ten shares of 4000 gold cost 2000, and the single share of 100 power below costs 5, leaving
    // 2000 and 95.
    for (int i = 0; i < 10; ++i)
        priory->OfferGoldButton->tappable->FireOnTap();
    priory->OfferPowerButton->tappable->FireOnTap();
    priory->MakeOfferingButton->tappable->FireOnTap();
    EXPECT_TRUE(input->ForceNoInput);
    EXPECT_EQ(m_Player->data->CurrentGold, 2000);
    EXPECT_EQ(m_Player->data->CurrentPower, 95);
    // The save already holds the reduced balance before any answer is out, so leaving at this
    // point would not bring the gold back.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->CurrentGold, 2000);
    EXPECT_FALSE(priory->OfferGoldButton->tappable->GetComponent<VexilEngine::Collider2D>()->get_enabled());
    // Waits for the answer for at most 200 frames of 0.05 s, 10 s in all. If none has come by
    // then, the assertion after the loop ends the test before the null answer is used.
    for (int i = 0; i < 200 && m_Select->Offering == nullptr; ++i)
        Frame(0.05);
    OfferingResult* result = m_Select->Offering;
    ASSERT_NE(result, nullptr);
    // Input has been given back by the time the answer is held.
    EXPECT_FALSE(input->ForceNoInput);
    ASSERT_NE(result->Modifier, nullptr);
    EXPECT_EQ(m_Select->theDungeon->CurrentModifiers->get_Count(), 1);
    // Compares pointers: the dungeon gets the very modifier object that the answer holds.
    EXPECT_EQ(m_Select->theDungeon->CurrentModifiers->get_Item(0), result->Modifier);
    EXPECT_EQ(m_Select->theDungeon->CurrentQuality, 100 + result->QualityBoost);
    EXPECT_EQ(Of(priory->ResultText), result->ResultText->ToUtf8() + "\n\nNext Run:");
    EXPECT_EQ(Of(priory->ModifierText), result->Modifier->ModifierName->ToUtf8());
    EXPECT_EQ(Of(priory->QualityText), "+" + std::to_string(result->QualityBoost) + "% Quality");

    // Open again: the held answer, and no offer taken.
    VexilEngine::Object::Destroy(priory->get_gameObject());
    // Lets the destruction take effect before a second screen is opened.
    Frame();
    DaviesGui* again = Open();
    EXPECT_EQ(Of(again->ResultText), Of(priory->ResultText));
    EXPECT_EQ(Of(again->QualityText), Of(priory->QualityText));
    // With no handler registered on these taps, the second screen cannot take another payment, and
    // the gold stays at 2000.
    EXPECT_FALSE(again->OfferGoldButton->tappable->IsRegged());
    EXPECT_FALSE(again->MakeOfferingButton->tappable->IsRegged());
    EXPECT_EQ(m_Player->data->CurrentGold, 2000);
}

}  // namespace
