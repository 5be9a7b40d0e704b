// The appraiser: the gold paid (1.35 times, halves away from zero), one write per sale holding both the payment
// and the shorter list, the button's count and its grey end, the pitch's climb and cap, the real-time block of
// rare sales, the lifted previous label, the secret recruit past 2000 gold in one opening, and an unknown rarity.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/AppraiserGui.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/SpecialTiles.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <string>

using Game::AppraiserGui;
using Game::LootRarity;
using Game::LootTemplate;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

// Gives each test a profile with no gold and helpers that stock its loot list, build the screen by
// hand and tap its button. The usual order is Stock, Open, Sell.
class AppraiserTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // checked here before the profile is used.
        if (HasFatalFailure())
            return;
        LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        // Starts from zero so that the tests can compare gold with plain totals.
        m_Player->data->CurrentGold = 0;
    }
    SdfText::SdfTextMesh* Text(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    // Leaves the thought and power values as the new object has them; the tests look at gold and
    // dust.
    static LootTemplate* Loot(const char* name, LootRarity rarity, int32_t gold, int32_t dust = 0)
    {
        auto* item = Transil::New<LootTemplate>();
        item->LootName = S(name);
        item->Rarity = rarity;
        item->GoldValue = gold;
        item->DustValue = dust;
        return item;
    }
    // Call before Open: Start reads the list to choose the first item, and the button is not
    // refreshed again until a sale.
    void Stock(std::initializer_list<LootTemplate*> items)
    {
        for (LootTemplate* item : items)
            m_Player->data->lootItems->Add(item);
    }
    // Builds the screen with its button, count and close button. Without labels there is no
    // ItemPrefab, so DisplaySale pays but skips RarityEffects; tests of the block or the slow
    // motion must pass true.
    AppraiserGui* Open(bool withLabels = false)
    {
        GameObject* holder = MakeObject("AppraiserGui");
        // Kept inactive while the fields are filled in, so that Start finds the buttons to hook.
        holder->SetActive(false);
        auto* appraiser = holder->AddComponent<AppraiserGui>();
        appraiser->UpgradeButton = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        GameObject* target = MakeObject("Sell");
        // The collider that SyncButton turns on and off, and that Live reads.
        target->AddComponent<VexilEngine::BoxCollider2D>();
        appraiser->UpgradeButton->tappable = target->AddComponent<Game::FingerTappable>();
        appraiser->UpgradeButton->ButtonText = Text("Count");
        appraiser->CloseButton = MakeObject("Close")->AddComponent<Game::FingerTappable>();
        if (withLabels) {
            GameObject* prefabs = MakeObject("Prefabs");
            // The inactive parent keeps the template itself from running; the copies DisplaySale
            // makes are placed under the screen instead.
            prefabs->SetActive(false);
            GameObject* label = MakeObject("Label");
            label->get_transform()->set_parent(prefabs->get_transform());
            auto* item = label->AddComponent<Game::AppraiserItem>();
            item->TheText = Text("Name");
            item->TheText->get_transform()->set_parent(label->get_transform());
            appraiser->ItemPrefab = item;
        }
        holder->SetActive(true);
        // Lets Start run, so the taps are hooked and the first item chosen before the test goes
        // on.
        Frame();
        return appraiser;
    }
    // Raises the tap directly, without going through the collider. It therefore reaches the
    // handler even when the button is off, which is how a stray tap is tested.
    static void Sell(AppraiserGui* appraiser) { appraiser->UpgradeButton->tappable->FireOnTap(); }
    static std::string Count(AppraiserGui* appraiser)
    {
        return appraiser->UpgradeButton->ButtonText->get_text()->ToUtf8();
    }
    static bool Live(AppraiserGui* appraiser)
    {
        return appraiser->UpgradeButton->tappable->GetComponent<VexilEngine::Collider2D>()->get_enabled();
    }

    Game::ThePlayer* m_Player = nullptr;
};

TEST_F(AppraiserTest, AScreenMadeFromItsPrefabStartsAtPitchOne)
{
    GameObject* shelf = MakeObject("Prefabs");
    shelf->SetActive(false);
    GameObject* holder = MakeObject("AppraiserGui");
    holder->get_transform()->set_parent(shelf->get_transform());
    auto* prefab = holder->AddComponent<AppraiserGui>();
    // Neither this nor the total below is serialized, so the copy must show what its own
    // construction gives, 1 and 0, rather than these values.
    prefab->pitch = 1.5f;
    prefab->totalAppraisedThisGui = 1999;
    AppraiserGui* appraiser = VexilEngine::Object::Instantiate<AppraiserGui>(prefab);
    Frame();
    EXPECT_FLOAT_EQ(appraiser->pitch, 1.0f);
    EXPECT_EQ(appraiser->totalAppraisedThisGui, 0);
}

TEST_F(AppraiserTest, GoldIsPaidAtOneAndAThirdRoundedHalvesAway)
{
    struct Case {
        int32_t value, paid;
    };
    // 10 is the half case, 13.5 going up to 14. The others fall to either side: 2 gives 2.7 and
    // pays 3, 1 gives 1.35 and pays 1.
    for (const Case c : {Case{10, 14}, Case{3, 4}, Case{2, 3}, Case{1, 1}, Case{0, 0}, Case{1000, 1350}})
        EXPECT_EQ(AppraiserGui::AppraisedGold(Loot("x", LootRarity::Common, c.value)), c.paid) << c.value;
}

TEST_F(AppraiserTest, EachSaleWritesThePaymentWithTheShorterListAndTheButtonGreysAtTheEnd)
{
    Stock({Loot("Cup", LootRarity::Common, 10, 1), Loot("Ring", LootRarity::Uncommon, 3)});
    AppraiserGui* appraiser = Open();
    EXPECT_EQ(Count(appraiser), "2");
    EXPECT_TRUE(Live(appraiser));
    Sell(appraiser);
    EXPECT_EQ(m_Player->data->CurrentGold, 14);
    // Reads the written save, not the live profile: it must hold the 14 gold together with a list
    // already down to the ring.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->CurrentGold, 14);
    EXPECT_EQ(saved->CurrentDust, m_Player->data->CurrentDust);
    ASSERT_EQ(saved->lootItems->get_Count(), 1);
    EXPECT_EQ(saved->lootItems->get_Item(0)->LootName->ToUtf8(), "Ring");
    EXPECT_EQ(Count(appraiser), "1");
    EXPECT_FLOAT_EQ(appraiser->pitch, 1.03f);
    Sell(appraiser);
    // The ring's 3 gives 4.05 and pays 4, on top of the cup's 14.
    EXPECT_EQ(m_Player->data->CurrentGold, 18);
    EXPECT_EQ(Game::SaveGameManager::GetLatestSave()->lootItems->get_Count(), 0);
    EXPECT_EQ(Count(appraiser), "0");
    EXPECT_FALSE(Live(appraiser));
    EXPECT_FLOAT_EQ(appraiser->UpgradeButton->ButtonText->get_color().r, 0.5f);
    Sell(appraiser);  // a stray tap sells nothing
    EXPECT_EQ(m_Player->data->CurrentGold, 18);
}

TEST_F(AppraiserTest, ThePitchClimbsByThreeHundredthsToOnePointSix)
{
    for (int i = 0; i < 25; ++i)
        Stock({Loot("Coin", LootRarity::Common, 1)});
    AppraiserGui* appraiser = Open();
    // Twenty steps of 0.03 should make exactly 1.6, but the float sum ends just below it, so the
    // cap first takes hold on the next sale.
    for (int i = 0; i < 20; ++i)
        Sell(appraiser);
    EXPECT_LT(appraiser->pitch, 1.6f);
    EXPECT_GT(appraiser->pitch, 1.59f);
    Sell(appraiser);
    EXPECT_FLOAT_EQ(appraiser->pitch, 1.6f);
    Sell(appraiser);
    EXPECT_FLOAT_EQ(appraiser->pitch, 1.6f);
}

// A rare sale keeps every finger out for 0.2 s of real time, however slow the game runs meanwhile.
TEST_F(AppraiserTest, RareSalesBlockInputForRealTime)
{
    auto* input = MakeObject("Input")->AddComponent<Game::MainInputManager>();
    Stock({Loot("Gem", LootRarity::Rare, 100), Loot("Cup", LootRarity::Common, 10)});
    // Labels are needed here, because the block is requested along with the label's effects.
    AppraiserGui* appraiser = Open(true);
    Sell(appraiser);
    EXPECT_TRUE(input->ForceNoInput);
    // The screen has no rare curve, so the sale itself leaves the time scale alone and the test
    // slows the game by hand.
    VexilEngine::Time::set_timeScale(0.1f);
    // Three frames make 0.15 seconds, still inside the 0.2 second block; the two after them make
    // 0.25 and end it. Measured in game time at a tenth of the speed, only 0.025 would have passed
    // and input would still be off.
    Frames(3, 0.05);
    EXPECT_TRUE(input->ForceNoInput);
    Frames(2, 0.05);
    EXPECT_FALSE(input->ForceNoInput);
    VexilEngine::Time::set_timeScale(1.0f);
    Sell(appraiser);  // common: no block
    EXPECT_FALSE(input->ForceNoInput);
}

// A relic sale slows the game along the relic curve; the screen carries the friction, so closing it mid-way gives
// the time scale back.
TEST_F(AppraiserTest, ARelicSaleSlowsTheGameUntilTheScreenGoes)
{
    Stock({Loot("Crown", LootRarity::Relic, 100)});
    AppraiserGui* appraiser = Open(true);
    auto* curve = Transil::New<VexilEngine::AnimationCurve>();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
    for (int32_t i = 0; i < 2; ++i) {
        VexilEngine::Keyframe key{};
        key.m_Time = static_cast<float>(i);
        // Both keys have the same value, so the expected time scale is 0.25 wherever on the curve
        // the frames land.
        key.m_Value = 0.25f;
        keys->Set(i, key);
    }
    curve->SetKeys(keys);
    // Can be set after Open, since RarityEffects reads the curve at the moment of the sale.
    appraiser->RelicLootCurve = curve;
    Sell(appraiser);
    Frames(2, 0.05);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 0.25f);
    // Destroyed at once rather than at the end of a frame, so the time scale can be checked on the
    // very next line.
    VexilEngine::Object::DestroyImmediate(appraiser->get_gameObject());
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(AppraiserTest, AQuickSecondSaleLiftsThePreviousLabel)
{
    Stock({Loot("Cup", LootRarity::Common, 10), Loot("Epic Cup", LootRarity::Epic, 10)});
    AppraiserGui* appraiser = Open(true);
    Sell(appraiser);
    Game::AppraiserItem* first = appraiser->LastSaleItem;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TheText->get_text()->ToUtf8(), "Cup");
    EXPECT_FLOAT_EQ(first->StartScale, 2.0f);
    // Shorter than the 0.1 second delay before a label rises, so the first one is still at -0.6
    // when the second sale comes.
    Frame(0.02);
    Sell(appraiser);
    // Checked without a frame in between, so these are the values DisplaySale set, not ones a
    // tween reached.
    EXPECT_FLOAT_EQ(first->get_transform()->get_localPosition().y, 0.6f);
    EXPECT_FLOAT_EQ(first->get_transform()->get_localScale().x, 1.0f);
    EXPECT_NE(appraiser->LastSaleItem, first);
    EXPECT_FLOAT_EQ(appraiser->LastSaleItem->StartScale, 2.6f);
    EXPECT_TRUE(appraiser->LastSaleItem->ShouldFlash());
    EXPECT_FALSE(first->ShouldFlash());
}

// 1112 and 445 appraise at 1501 and 601: the second sale crosses 2000 and the monster joins, once.
TEST_F(AppraiserTest, PastTwoThousandInOneOpeningTheSkeletonKingJoinsOnce)
{
    Stock({Loot("Crown", LootRarity::Common, 1112), Loot("Sceptre", LootRarity::Common, 445),
           Loot("Orb", LootRarity::Common, 1500)});
    LogCapture log;
    AppraiserGui* appraiser = Open();
    Sell(appraiser);
    EXPECT_FALSE(m_Player->HasCapturedMob(S("Skeleton King")));
    Sell(appraiser);
    EXPECT_TRUE(m_Player->HasCapturedMob(S("Skeleton King")));
    // The recruit is in the same write as the sale that earned it.
    EXPECT_TRUE(Game::SaveGameManager::GetLatestSave()->capturedMobs->ContainsKey(S("Skeleton King")));
    Sell(appraiser);
    // No notice is shown in this test, so the greeting goes to the log. Finding it once after
    // three sales shows that the third, also past the limit, did not recruit again.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Such Riches!"), 1);
    EXPECT_EQ(appraiser->totalAppraisedThisGui, 1501 + 601 + 2025);
}

TEST_F(AppraiserTest, AnUnknownRarityFailsTheSaleBeforeAnythingIsPaid)
{
    // 250 matches none of the rarity cases. The screen has no labels, so the exception comes from
    // DisplaySale's own early lookup and not from RarityEffects.
    Stock({Loot("Odd", static_cast<LootRarity>(250), 10)});
    AppraiserGui* appraiser = Open();
    EXPECT_THROW(Sell(appraiser), Transil::ScriptException);
    EXPECT_EQ(m_Player->data->CurrentGold, 0);
    // The exception leaves the handler before RemoveAt, so the item is still in the list.
    EXPECT_EQ(m_Player->data->lootItems->get_Count(), 1);
}

}  // namespace
