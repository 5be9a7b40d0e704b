// The bank: the offer roll's arithmetic and its bounds over many rolls, the decline's chance at its ends, the
// offer kept across openings by the token, investing (paid, saved, and refused for a new offer when the balance
// no longer covers it), the completion's payout and its words, and the text reveal's timing and tags.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/HattanGui.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <set>
#include <string>

using Game::HattanGui;
using Game::InvestmentOffer;
using Game::InvestmentResult;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

// Fixture for the bank's tests. Start-up loads the repository, takes the player and seeds the
// random source; Open then builds a fully wired screen, while Roller builds one that can only
// roll. Tests set the balance before calling Open, because the opening itself rolls the first
// offer from it.
class BankTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before the player is touched.
        if (HasFatalFailure())
            return;
        LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        // With a fixed seed the rolls repeat from run to run, which the statistical bounds and the
        // tests that need a gold offer lean on.
        GetGlobalRandom()->Seed(1234);
    }
    SdfText::SdfTextMesh* Text(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    // The SimpleButton sits on one object and its collider and tappable on another. Hiding the
    // button's own object, as Open does with OK, therefore says nothing about the collider;
    // ColliderOn reaches that through the tappable.
    Game::SimpleButton* Button(const char* name)
    {
        auto* button = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        GameObject* target = MakeObject(name);
        target->AddComponent<VexilEngine::BoxCollider2D>();
        button->tappable = target->AddComponent<Game::FingerTappable>();
        button->ButtonText = Text(name);
        return button;
    }
    // Builds the screen the way a scene would deliver it. The holder stays inactive while the
    // fields are filled, so start-up code first runs with the meshes and buttons in place; the
    // single frame after activation lets the opening finish, and callers can read CurrentOffer at
    // once.
    HattanGui* Open()
    {
        GameObject* holder = MakeObject("HattanGui");
        holder->SetActive(false);
        auto* bank = holder->AddComponent<HattanGui>();
        bank->OfferBlurb = Text("Blurb");
        bank->TimeRemainingMesh = Text("Remaining");
        bank->InvestmentValue = Text("Investment");
        bank->TermValue = Text("Term");
        bank->ReturnValue = Text("Return");
        bank->OutlookValue = Text("Outlook");
        bank->InvestButton = Button("Invest");
        bank->DeclineButton = Button("Decline");
        bank->CloseButton = Button("Close");
        bank->OKButton = Button("OK");
        bank->ResultParent = MakeObject("Results");
        // The results and the OK button begin hidden. The completion tests use the OK button's
        // turning active as the sign that the payout has been shown in full.
        bank->ResultParent->SetActive(false);
        bank->OKButton->get_gameObject()->SetActive(false);
        bank->ResultInvestmentValue = Text("ResultInvestment");
        bank->ResultEstimateValue = Text("ResultEstimate");
        bank->ResultActualValue = Text("ResultActual");
        bank->ResultTotalValue = Text("ResultTotal");
        holder->SetActive(true);
        Frame();
        return bank;
    }
    // A bank whose templates exist but whose opening has not run, for the roll alone.
    HattanGui* Roller()
    {
        auto* bank = MakeObject("Roller")->AddComponent<HattanGui>();
        // Disabled before a frame can pass, so the opening neither rolls nor counts an offer. That
        // is why CreateTemplates is called by hand on the next line.
        bank->set_enabled(false);
        bank->CreateTemplates();
        return bank;
    }
    // Builds an investment with no metres left, which the opening treats as complete. The rolldown
    // argument steers the result: 101 is above each draw of 1 to 100 and stops at the first step,
    // while 1 is above none and falls through to the last.
    InvestmentOffer* Matured(Game::CurrencyType currency, int32_t amount, int32_t yield, int32_t rolldown)
    {
        auto* outlook = Transil::New<Game::OutlookLevel>();
        outlook->LevelName = S("Risky");
        // This magenta differs from the orange the tests expect for "Risky", so a screen that used
        // DisplayColor directly would fail them.
        outlook->DisplayColor = VexilEngine::Color{1, 0, 1, 1};
        // The tests pass yields outside this range, such as 150 and 80, and expect payouts worked
        // from RolledYield alone.
        outlook->LowYield = 40;
        outlook->HighYield = 60;
        outlook->RolldownChance = rolldown;
        auto* offer = Transil::New<InvestmentOffer>();
        offer->Outlook = outlook;
        offer->MetersRemaining = 0;
        offer->RolledYield = yield;
        offer->m_CurrencyType = currency;
        offer->AmountInvested = amount;
        return offer;
    }
    static std::string Of(SdfText::SdfTextMesh* mesh) { return mesh->get_text()->ToUtf8(); }
    static bool ColliderOn(Game::SimpleButton* button)
    {
        return button->tappable->GetComponent<VexilEngine::Collider2D>()->get_enabled();
    }

    Game::ThePlayer* m_Player = nullptr;
};

// A screen made from its prefab starts from its constructor's state, whatever the template held.
TEST_F(BankTest, AScreenMadeFromItsPrefabStartsAfresh)
{
    GameObject* shelf = MakeObject("Prefabs");
    // Under an inactive parent the template itself does not start, so the only opening that runs
    // is the clone's.
    shelf->SetActive(false);
    GameObject* holder = MakeObject("HattanGui");
    holder->get_transform()->set_parent(shelf->get_transform());
    auto* prefab = holder->AddComponent<HattanGui>();
    prefab->offersMade = 5;
    prefab->CreateTemplates();
    // The smallest share, 0.1, of 5000 gold is 500. That is well over the floor of 100, so a gold
    // roll cannot come back empty.
    m_Player->data->CurrentGold = 5000;
    HattanGui* bank = VexilEngine::Object::Instantiate<HattanGui>(prefab);
    Frame();
    // The count starts from 0 and the opening's own offer makes it 1. Had the template's 5 been
    // carried over, it would be higher.
    EXPECT_EQ(bank->offersMade, 1);
    // The template's list was already filled, so a clone that kept it and added its own seven
    // would show more than seven here.
    EXPECT_EQ(bank->OutlookTemplates->get_Count(), 7);
    EXPECT_NE(bank->CurrentOffer, nullptr);
}

TEST_F(BankTest, TheRollsArithmeticRoundsHalvesUpAndSpansItsBounds)
{
    struct Case {
        int32_t draw, term;
    };
    // Draws round to the nearest ten, with halves going up. Draws 160 to 164 give 160, only five
    // of them, while 165 to 174 give 170, which is ten; that is where the half weight of the end
    // terms comes from.
    for (const Case c : {Case{160, 160}, Case{164, 160}, Case{165, 170}, Case{174, 170}, Case{175, 180}, Case{534, 530},
                         Case{535, 540}, Case{539, 540}})
        EXPECT_EQ(HattanGui::TermOfDraw(c.draw), c.term) << c.draw;
    // The factor rises in a straight line with the term: 190 metres add 0.6, so the midpoint 350
    // gives 1.2 and the far end 1.8.
    EXPECT_FLOAT_EQ(HattanGui::YieldFactor(160), 0.6f);
    EXPECT_FLOAT_EQ(HattanGui::YieldFactor(350), 1.2f);
    EXPECT_FLOAT_EQ(HattanGui::YieldFactor(540), 1.8f);
    // 109 x 1.8 is 196.2, cut to 196. The best base yield is 109 rather than the template's 110
    // because the upper bound of the draw is exclusive.
    EXPECT_EQ(HattanGui::YieldOf(109, 540), 196);  // "Dangerous" at its best
    EXPECT_EQ(HattanGui::YieldOf(25, 160), 15);
    // Shares are whole tenths, rounded like the terms: 14 falls to 0.1 and 15 rises to 0.2.
    EXPECT_FLOAT_EQ(HattanGui::ShareOfDraw(10), 0.1f);
    EXPECT_FLOAT_EQ(HattanGui::ShareOfDraw(14), 0.1f);
    EXPECT_FLOAT_EQ(HattanGui::ShareOfDraw(15), 0.2f);
    EXPECT_FLOAT_EQ(HattanGui::ShareOfDraw(80), 0.8f);
}

// Many rolls for a rich player: caps, terms at half weight on the ends, and dust only at a return of 101 or more.
TEST_F(BankTest, OffersRespectTheCapsTermsAndTheDustRule)
{
    // The balances are large enough for the caps to bite: 20 dust at the smallest share is already
    // 2, and 10000 gold passes 1500 from a share of 0.2 on.
    m_Player->data->CurrentGold = 10000;
    m_Player->data->CurrentDust = 20;
    HattanGui* bank = Roller();
    LogCapture log;
    int ends = 0, middle170 = 0, dustOffers = 0;
    const int rolls = 8000;
    for (int i = 0; i < rolls; ++i) {
        InvestmentOffer* offer = bank->DoNewOffer();
        ASSERT_NE(offer, nullptr);
        const int32_t term = offer->MetersRemaining;
        EXPECT_TRUE(term % 10 == 0 && term >= 160 && term <= 540) << term;
        // Only the 160 m end is counted, against its direct neighbour 170 m, so the expected ratio
        // is one to two.
        ends += term == 160 ? 1 : 0;
        middle170 += term == 170 ? 1 : 0;
        if (offer->m_CurrencyType == Game::CurrencyType::Dust) {
            ++dustOffers;
            EXPECT_GE(offer->RolledYield, 101);
            EXPECT_LE(offer->AmountInvested, 2);
            // No other outlook can reach 101. The longest term multiplies by 1.8, so "Optimistic"
            // ends at 39 x 1.8, about 70, while "Risky" just gets there with 59 x 1.8, about 106.
            const std::string outlook = offer->Outlook->LevelName->ToUtf8();
            EXPECT_TRUE(outlook == "Risky" || outlook == "Volatile" || outlook == "Dangerous") << outlook;
        } else {
            EXPECT_LE(offer->AmountInvested, 1500);
            EXPECT_GE(offer->AmountInvested, 1000);  // 10000 at 0.1 and above, capped
        }
    }
    log.Stop();
    EXPECT_GT(dustOffers, 0);
    // 160 m has half the weight of 170 m (expected about 10.5 against 21 per 1000 rolls each).
    EXPECT_GT(middle170, ends * 3 / 2);
    // Together the two bounds hold the ratio between 1.5 and 2.5 around the expected 2, wide
    // enough for chance and narrow enough to reject equal weights.
    EXPECT_LT(middle170, ends * 5 / 2);
}

// 300 gold at a share of 0.3 is 90: no offer; 0.4 gives 120. Without dust every offer is 120 and up.
TEST_F(BankTest, TooLittleGoldMakesNoOfferOfUnderAHundred)
{
    m_Player->data->CurrentGold = 300;
    m_Player->data->CurrentDust = 0;
    HattanGui* bank = Roller();
    LogCapture log;
    std::set<int32_t> amounts;
    int none = 0;
    for (int i = 0; i < 2000; ++i) {
        // A null offer is a normal outcome of the roll, not an error; callers have to check for
        // it.
        if (InvestmentOffer* offer = bank->DoNewOffer())
            amounts.insert(offer->AmountInvested);
        else
            ++none;
    }
    log.Stop();
    // The set has one amount for each share from 0.4 to 0.8 and must match exactly, so the rolls
    // have to hit all five. Shares of 0.1 to 0.3 would give 30, 60 and 90, and those rolls are the
    // ones counted in none.
    EXPECT_EQ(amounts, (std::set<int32_t>{120, 150, 180, 210, 240}));
    EXPECT_GT(none, 0);
}

// Templates are compared by index, so their order counts as well as their values. The colour goes
// through ShownColor first and then ColorTag, which writes two hex digits per channel: the half
// green of orange, 127.5 of 255, becomes 80.
TEST_F(BankTest, TheOutlooksAreTheSevenWithTheirShownColoursAndTags)
{
    HattanGui* bank = Roller();
    ASSERT_EQ(bank->OutlookTemplates->get_Count(), 7);
    const char* names[7] = {"Optimistic", "Great", "Good", "Stable", "Risky", "Volatile", "Dangerous"};
    const char* tags[7] = {"<#00FF00>", "<#00FF00>", "<#FFEB04>", "<#FFEB04>", "<#FF8000>", "<#FF8000>", "<#FF0000>"};
    const int32_t low[7] = {20, 15, 15, 10, 40, 50, 80}, high[7] = {40, 30, 30, 20, 60, 80, 110};
    // A higher chance stops the fall through the results sooner, so it favours the player.
    // "Stable" at 60 is the steadiest and "Dangerous" at 15 the likeliest to end in a loss.
    const int32_t rolldown[7] = {45, 35, 30, 60, 25, 20, 15};
    for (int i = 0; i < 7; ++i) {
        Game::OutlookLevel* outlook = bank->OutlookTemplates->get_Item(i);
        EXPECT_EQ(outlook->LevelName->ToUtf8(), names[i]);
        EXPECT_EQ(HattanGui::ColorTag(HattanGui::ShownColor(outlook))->ToUtf8(), tags[i]) << names[i];
        EXPECT_EQ(outlook->LowYield, low[i]);
        EXPECT_EQ(outlook->HighYield, high[i]);
        EXPECT_EQ(outlook->RolldownChance, rolldown[i]);
    }
}

TEST_F(BankTest, DecliningEndsAtTheSeventhOfferAndNeverAfterACompletion)
{
    m_Player->data->CurrentGold = 5000;
    LogCapture log;
    HattanGui* bank = Open();
    // offersMade 0 (after a completed investment): chance 1, and no draw of 1-100 is below it.
    for (int i = 0; i < 200; ++i) {
        // The count is put back before each tap, so all 200 declines are judged at chance 1 and
        // not at a count raised by the offers in between.
        bank->offersMade = 0;
        bank->DeclineButton->tappable->FireOnTap();
        ASSERT_NE(bank->CurrentOffer, nullptr) << i;
    }
    // A chance of 128 is above the highest possible draw of 100, so this decline ends the offers
    // whatever is drawn.
    bank->offersMade = 7;  // chance 128
    bank->DeclineButton->tappable->FireOnTap();
    const std::string lines = log.Stop();
    EXPECT_NE(lines.find("Decline Roll for 7 is 128"), std::string::npos);
    // The expiry is kept on the token, which outlives the screen, so closing and opening again
    // cannot bring the offers back.
    EXPECT_TRUE(VexilEngine::Object::FindObjectOfType<Game::HattanPersistenceToken>()->AllOffersExpired);
    EXPECT_EQ(Of(bank->TimeRemainingMesh),
              "I'm afraid I don't have anything else available.\n\nPlease come back later");
    EXPECT_FALSE(ColliderOn(bank->InvestButton));
    EXPECT_FALSE(ColliderOn(bank->DeclineButton));
    // The token keeps that for the visit.
    bank->CloseButton->tappable->FireOnTap();
    // The closed screen gets a frame to go away before the next one is built.
    Frame();
    HattanGui* again = Open();
    // The text meshes were made as objects of their own, apart from the screen's holder, so the
    // first screen's words can still be read for the comparison.
    EXPECT_EQ(Of(again->TimeRemainingMesh), Of(bank->TimeRemainingMesh));
}

TEST_F(BankTest, ReopeningInTheSameVisitShowsTheSameOfferAndWords)
{
    m_Player->data->CurrentGold = 5000;
    HattanGui* bank = Open();
    ASSERT_NE(bank->CurrentOffer, nullptr);
    EXPECT_EQ(Of(bank->OfferBlurb), "I'm willing to make you the following offer:");
    InvestmentOffer* first = bank->CurrentOffer;
    const std::string value = Of(bank->InvestmentValue);
    EXPECT_EQ(value, std::to_string(first->AmountInvested) + " Gold");
    EXPECT_EQ(Of(bank->TermValue), std::to_string(first->MetersRemaining) + " Meters");
    bank->CloseButton->tappable->FireOnTap();
    Frame();
    HattanGui* again = Open();
    // The very same object is expected, not an equal one: the token hands the offer back and
    // nothing is rolled.
    EXPECT_EQ(again->CurrentOffer, first);
    // Showing a kept offer again does not count as a new one. Otherwise closing and opening would
    // raise the chance that the next decline ends the offers.
    EXPECT_EQ(again->offersMade, 1);
    EXPECT_EQ(Of(again->InvestmentValue), value);
    EXPECT_EQ(Of(again->OfferBlurb), "I'm willing to make you the following offer:");
}

TEST_F(BankTest, InvestingPaysSavesAndWaitsForTheTerm)
{
    m_Player->data->CurrentGold = 5000;
    HattanGui* bank = Open();
    InvestmentOffer* offer = bank->CurrentOffer;
    ASSERT_NE(offer, nullptr);
    const int32_t amount = offer->AmountInvested;
    // The balance is taken before the tap and in the offer's own currency, since the roll may have
    // chosen either.
    const int32_t balance =
        offer->m_CurrencyType == Game::CurrencyType::Gold ? m_Player->data->CurrentGold : m_Player->data->CurrentDust;
    bank->InvestButton->tappable->FireOnTap();
    bank->InvestButton->tappable->FireOnTap();  // a second tap in the same frame pays nothing more
    Frames(10);
    EXPECT_EQ(m_Player->data->CurrentInvestment, offer);
    EXPECT_EQ(
        offer->m_CurrencyType == Game::CurrencyType::Gold ? m_Player->data->CurrentGold : m_Player->data->CurrentDust,
        balance - amount);
    // The save is read back without the test asking for one, so the tap itself must have written
    // it, running investment included.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->CurrentInvestment, nullptr);
    EXPECT_EQ(saved->CurrentInvestment->AmountInvested, amount);
    EXPECT_EQ(Of(bank->TimeRemainingMesh), "You are in good hands.\n\nYour investment will mature in <#33FF33>" +
                                               std::to_string(offer->MetersRemaining) + " Meters");
    EXPECT_FLOAT_EQ(bank->TimeRemainingMesh->get_color().a, 1.0f);
    EXPECT_FALSE(ColliderOn(bank->InvestButton));
    // The next opening finds the running investment first.
    bank->CloseButton->tappable->FireOnTap();
    Frame();
    // Changing the live investment shows that the next opening words its message from the metres
    // still left, not from a stored sentence. The unit stays "Meters" even for 1.
    offer->MetersRemaining = 1;
    HattanGui* again = Open();
    EXPECT_EQ(Of(again->TimeRemainingMesh),
              "You are in good hands.\n\nYour investment will mature in <#33FF33>1 Meters");
}

// The offer waited on the counter while the gold went elsewhere: the tap takes nothing and rolls a new offer.
TEST_F(BankTest, AnOfferTheBalanceNoLongerCoversIsReplacedNotTaken)
{
    m_Player->data->CurrentGold = 5000;
    HattanGui* bank = Open();
    ASSERT_NE(bank->CurrentOffer, nullptr);
    // The test drains gold, so a dust offer would still be covered and prove nothing.
    ASSERT_EQ(bank->CurrentOffer->m_CurrencyType, Game::CurrencyType::Gold);
    InvestmentOffer* stale = bank->CurrentOffer;
    // One gold short is the tightest case: a check that let this through would drive the balance
    // to -1.
    m_Player->data->CurrentGold = stale->AmountInvested - 1;
    bank->InvestButton->tappable->FireOnTap();
    Frames(10);
    EXPECT_EQ(m_Player->data->CurrentInvestment, nullptr);
    EXPECT_EQ(m_Player->data->CurrentGold, stale->AmountInvested - 1);
    EXPECT_NE(bank->CurrentOffer, stale);
    // The replacement may be missing. If the stale offer was 500, only 499 gold is left, and a
    // share of 0.1 gives about 49, under the floor of 100; both outcomes are accepted.
    if (bank->CurrentOffer != nullptr) {
        EXPECT_LE(bank->CurrentOffer->AmountInvested, m_Player->data->CurrentGold);
        EXPECT_TRUE(ColliderOn(bank->InvestButton));
    }
}

// The term's colour runs from green at 160 m to red at 540 m, the return's from red to green at 130 %, and the
// outlook shows in its shown colour.
TEST_F(BankTest, TheOfferShowsItsLinesInTheirColours)
{
    HattanGui* bank = Open();
    auto* outlook = Transil::New<Game::OutlookLevel>();
    outlook->LevelName = S("Volatile");
    outlook->DisplayColor = VexilEngine::Color{1, 0, 1, 1};
    auto* offer = Transil::New<InvestmentOffer>();
    offer->Outlook = outlook;
    offer->m_CurrencyType = Game::CurrencyType::Dust;
    offer->AmountInvested = 2;
    auto same = [](VexilEngine::Color a, VexilEngine::Color b) { return VexilEngine::Color::op_Equality(a, b); };
    offer->MetersRemaining = 160;
    offer->RolledYield = 130;
    // The second argument is the number of the offer. At 3 the blurb is one of the phrases for a
    // repeated offer, listed at the end of the test, not the opening sentence.
    bank->ShowOffer(offer, 3);
    EXPECT_TRUE(same(bank->TermValue->get_colorGradient().bottomRight, VexilEngine::Color::get_green()));
    EXPECT_TRUE(same(bank->ReturnValue->get_colorGradient().topLeft, VexilEngine::Color::get_green()));
    EXPECT_TRUE(same(bank->OutlookValue->get_colorGradient().topLeft, VexilEngine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(Of(bank->InvestmentValue), "2 Dust");
    EXPECT_EQ(Of(bank->OutlookValue), "Volatile");
    EXPECT_EQ(Of(bank->ReturnValue), "130%");
    // Now the other end of both scales: the longest term and no return at all, so both lines turn
    // red.
    offer->MetersRemaining = 540;
    offer->RolledYield = 0;
    bank->ShowOffer(offer, 3);
    EXPECT_TRUE(same(bank->TermValue->get_colorGradient().topLeft, VexilEngine::Color::get_red()));
    EXPECT_TRUE(same(bank->ReturnValue->get_colorGradient().topLeft, VexilEngine::Color::get_red()));
    const std::set<std::string> again = {"How about this?",
                                         "What about this?",
                                         "...maybe this?",
                                         "Perhaps this is more suited to you:",
                                         "What if i made this offer?",
                                         "Would you consider this?"};
    EXPECT_EQ(again.count(Of(bank->OfferBlurb)), 1u) << Of(bank->OfferBlurb);
}

// The realised yield is the gain alone, without the stake, and is negative when the stake is lost.
TEST_F(BankTest, RealisedYieldsFollowTheResult)
{
    struct Case {
        InvestmentResult result;
        int32_t amount, yield, realised;
    };
    // The planned yield of 1000 at 50 % is 500. The results scale it by 1.8, 1.3, 1 and 0.5,
    // giving 900, 650, 500 and 250; a total disaster ignores the yield and gives minus the amount.
    for (const Case c :
         {Case{InvestmentResult::HugeSuccess, 1000, 50, 900}, Case{InvestmentResult::BetterThanExpected, 1000, 50, 650},
          Case{InvestmentResult::ExactlyAsPlanned, 1000, 50, 500}, Case{InvestmentResult::NotSoWell, 1000, 50, 250},
          Case{InvestmentResult::NotSoWell, 2, 125, 1},  // 1.25 rounds down
          Case{InvestmentResult::TotalDisaster, 1000, 50, -1000}})
        EXPECT_EQ(HattanGui::RealisedYield(c.result, c.amount, c.yield), c.realised) << int(c.result);
}

// A rolldown chance of 101 makes the first draw a huge success; dust counts it as better than expected.
TEST_F(BankTest, AMaturedDustInvestmentIsNeverAHugeSuccess)
{
    m_Player->data->CurrentDust = 0;
    m_Player->SetCurrentInvestment(Matured(Game::CurrencyType::Dust, 2, 150, 101));
    HattanGui* bank = Open();
    std::set<std::string> said;
    // The loop runs until OK appears, for at most 400 frames of 0.05 s, or 20 seconds. The blurb
    // changes several times on the way, so each frame's text is collected and the sentences are
    // looked up afterwards.
    for (int i = 0; i < 400 && !bank->OKButton->get_gameObject()->get_activeSelf(); ++i) {
        Frame(0.05);
        said.insert(Of(bank->OfferBlurb));
    }
    EXPECT_EQ(said.count("Your <#FF8000>Risky<#FFFFFF> investment is complete...."), 1u);
    EXPECT_EQ(said.count("The investment was a huge success!"), 0u);
    EXPECT_EQ(said.count("The investment went better than expected"), 1u);
    EXPECT_EQ(Of(bank->ResultActualValue), "4 Dust");  // 2 x 1.5 x 1.3 = 3.9
    EXPECT_EQ(Of(bank->ResultTotalValue), "6 Dust");
    // From a balance of 0 the stake of 2 comes back together with the gain of 4.
    EXPECT_EQ(m_Player->data->CurrentDust, 6);
    EXPECT_EQ(m_Player->data->CurrentInvestment, nullptr);
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    // The payout and the clearing of the investment must be in the same save. A save with the dust
    // paid but the investment still present would pay again at the next opening.
    EXPECT_EQ(saved->CurrentInvestment, nullptr);
    EXPECT_EQ(saved->CurrentDust, 6);
    // OK brings a fresh offer with the words of a second round.
    EXPECT_FALSE(ColliderOn(bank->CloseButton));
    // Gold is supplied so that the new round has something to roll from; 6 dust alone might give
    // no offer.
    m_Player->data->CurrentGold = 5000;
    bank->OKButton->tappable->FireOnTap();
    // Closing is blocked while the results are up and is allowed again only through OK.
    EXPECT_TRUE(ColliderOn(bank->CloseButton));
    EXPECT_FALSE(bank->ResultParent->get_activeSelf());
    ASSERT_NE(bank->CurrentOffer, nullptr);
    EXPECT_EQ(Of(bank->OfferBlurb), "Care to go again?");
}

// A rolldown chance of 1 never stops the roll: a total failure pays nothing back.
TEST_F(BankTest, ATotalFailureLosesTheAmount)
{
    m_Player->data->CurrentGold = 0;
    m_Player->SetCurrentInvestment(Matured(Game::CurrencyType::Gold, 500, 80, 1));
    HattanGui* bank = Open();
    for (int i = 0; i < 400 && !bank->OKButton->get_gameObject()->get_activeSelf(); ++i)
        Frame(0.05);
    // The gain shows as minus the whole stake. The total is therefore 500 - 500 = 0, while the
    // estimate keeps the planned 500 x 80 % = 400.
    EXPECT_EQ(Of(bank->ResultActualValue), "-500 Gold");
    EXPECT_TRUE(VexilEngine::Color::op_Equality(bank->ResultActualValue->get_colorGradient().topLeft,
                                                VexilEngine::Color::get_red()));
    EXPECT_EQ(Of(bank->ResultTotalValue), "0 Gold");
    EXPECT_EQ(Of(bank->ResultEstimateValue), "400 Gold");
    EXPECT_EQ(m_Player->data->CurrentGold, 0);
    EXPECT_EQ(m_Player->data->CurrentInvestment, nullptr);
}

// Runs the reveal as a nested coroutine and sets the flag once it has ended, which gives Reveal an
// exact end to time. The flag belongs to the caller and must outlive the coroutine.
Transil::Enumerator BankSayThenMark(HattanGui* host, SdfText::SdfTextMesh* mesh, const char* text, bool* done)
{
    co_yield host->StartCoroutine(HattanGui::Say(mesh, S(text)));
    *done = true;
}

class BankSayTest : public BankTest {
protected:
    // Runs the reveal in frames of dt real seconds; the seconds until it ended, every text shown on the way.
    double Reveal(const char* text, double dt, std::set<std::string>* shown)
    {
        HattanGui* bank = Roller();
        bank->set_enabled(true);
        SdfText::SdfTextMesh* mesh = Text("Said");
        bool done = false;
        bank->StartCoroutine(BankSayThenMark(bank, mesh, text, &done));
        double elapsed = 0;
        for (int i = 0; i < 5000 && !done; ++i) {
            // The text is read before each frame. Because the reveal waits once more after its
            // last character, the finished text is still collected before the flag ends the loop.
            shown->insert(Of(mesh));
            Frame(dt);
            elapsed += dt;
        }
        EXPECT_TRUE(done);
        return elapsed;
    }
};

// "Ab.@c": three characters at 0.04 s, 1.5 s at the "@", 0.6 s after the ".", one wait after the whole text.
TEST_F(BankSayTest, TheRevealPausesAtStopsAndAtTheMarkAndNeverShowsIt)
{
    std::set<std::string> shown;
    const double took = Reveal("Ab.@c", 0.002, &shown);
    // The sum is 2.26 s. Each of the six waits can overrun by up to one frame of 0.002 s, about
    // 0.012 s together, which the tolerance covers.
    EXPECT_NEAR(took, 0.04 * 3 + 1.5 + 0.6 + 0.04, 0.03);
    EXPECT_EQ(shown, (std::set<std::string>{"", "A", "Ab", "Ab.", "Ab.c"}));
}

TEST_F(BankSayTest, AFingerDownSpeedsTheRevealButNotThePauses)
{
    MakeManager();
    Down(0, 500, 500);
    // One frame lets the input manager take in the finger before the reveal starts, so even the
    // first character runs at the faster pace.
    Frame(0.002);
    std::set<std::string> shown;
    const double took = Reveal("Ab.@c", 0.002, &shown);
    // With 0.006 s per character the sum is 2.124 s, against 2.26 s without the finger. The gap is
    // over four times the tolerance, so the test can tell the two speeds apart.
    EXPECT_NEAR(took, 0.006 * 3 + 1.5 + 0.6 + 0.006, 0.03);
}

TEST_F(BankSayTest, ColourTagsAppearWholeAndBlanksAtOnce)
{
    std::set<std::string> shown;
    const double took = Reveal("a <#FF8000>b", 0.002, &shown);
    // "a" is followed by a blank, shown with it in the same frame.
    EXPECT_EQ(shown, (std::set<std::string>{"", "a <#FF8000>", "a <#FF8000>b"}));
    // The twelve characters cost three waits, 0.12 s. A wait for each character of the tag would
    // bring it to about half a second.
    EXPECT_NEAR(took, 0.04 * 3, 0.02);
}

}  // namespace
