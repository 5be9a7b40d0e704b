// The tile upgrade shop's purchase: one save holding the payment and the upgrade at the buy tap (so a game
// stopped while the bar fills keeps what it paid for, paid once), no closing until "Back", the taps' gains and
// the drain, the required points in portrait, the grant swelling only the changed lines, a spell's grant, and
// the way back to the reloaded offers (the farewell after the last one).
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Screens/TestSupport/ScreenTestParts.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Platform/Transil/String.h"

#include <set>
#include <string>
#include <vector>

using Game::TileTapper;
using Game::TileType;
using Game::TileUpgradeShop;
using GameDataTest::S;

namespace {

class UpgradeTappingTest : public ScreenTest::ScreenEngineTest {
protected:
    // Selects the slot's offer and taps the buy button, then lets the switch to tapping finish.
    void Buy(TileUpgradeShop* shop, TileTapper* tapper)
    {
        tapper->tappable->FireOnTap();
        shop->UpgradeButton->tappable->FireOnTap();
        Frames(20);
    }
    // Taps the tile until the bar is full; the number of taps.
    int TapToFull(TileUpgradeShop* shop)
    {
        int taps = 0;
        const float required = float(shop->SelectedTapper->ContainedUpgrade->GetTapRequired());
        while (shop->amountTapped < required && taps < 1000) {
            shop->SelectedTapper->tappable->FireOnTap();
            ++taps;
        }
        return taps;
    }
    static int Swells(SdfText::SdfTextMesh* text)
    {
        return int(text->get_gameObject()->GetComponents<Game::Bouncedown>()->Length());
    }
    static std::string Offer(TileTapper* tapper)
    {
        return tapper->ContainedUpgrade == nullptr ? std::string("-")
                                                   : tapper->ContainedUpgrade->FriendlyName->ToUtf8();
    }
    Game::TileUpgradeBase* Weapon(const char* name)
    {
        for (auto* upgrade : *m_Repository->GetAllWeaponUpgrades())
            if (upgrade->FriendlyName->ToUtf8() == name)
                return upgrade;
        return nullptr;
    }
};

TEST_F(UpgradeTappingTest, TheBuyTapSavesThePaymentAndTheUpgradeTogetherAndTheGrantSwellsOnlyWhatChanged)
{
    m_Player->data->CurrentGold = 500;
    // A sword with a damage upgrade already; neither names the sword: the next one changes the damage line only.
    Weapon("BBeta1")->EffectName = S("Blurgh");
    Weapon("BAlpha1")->EffectName = S("Blurgh");
    m_Player->data->tileUpgrades->set_Item(S("BBeta1"), true);
    m_Player->CompileSword();
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    TakeWrites();
    shop->FirstTapper->tappable->FireOnTap();  // "BAlpha1", 60 gold: damage +1 at both ends
    shop->UpgradeButton->tappable->FireOnTap();
    EXPECT_EQ(TakeWrites(), 1);
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->CurrentGold, 440);
    EXPECT_TRUE(saved->tileUpgrades->ContainsKey(S("BAlpha1")));
    // Every other tap target is off, and the screen refuses to close.
    for (TileTapper* tapper : {shop->SecondTapper, shop->ThirdTapper})
        EXPECT_FALSE(Clickable(tapper));
    EXPECT_FALSE(Clickable(shop->UpgradeButton));
    EXPECT_FALSE(Clickable(shop->CloseButton->tappable));
    shop->Close();
    Frames(20);
    ASSERT_TRUE(VexilEngine::Object::op_Implicit(shop));
    // The item as it was, in the panel; the tile at its place for the purchase, grown.
    EXPECT_EQ(Of(shop->CurrentItemInfo->FirstProperty), "4-8 Damage");
    EXPECT_TRUE(shop->ProgressBar->get_gameObject()->get_activeSelf());
    const VexilEngine::Vector3 at = shop->FirstTapper->get_transform()->get_localPosition();
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    EXPECT_NEAR(shop->FirstTapper->get_transform()->get_localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(Swells(shop->CurrentItemInfo->FirstProperty), 0);

    TapToFull(shop);
    EXPECT_NEAR(shop->ProgressBar->get_Value(), 1.0f, 1e-6f);
    // Full: no tap counts any more.
    const float full = shop->amountTapped;
    shop->FirstTapper->tappable->FireOnTap();
    EXPECT_EQ(shop->amountTapped, full);
    Frames(80);
    EXPECT_EQ(Of(shop->CurrentItemInfo->FirstProperty), "5-9 Damage");
    EXPECT_EQ(Swells(shop->CurrentItemInfo->FirstProperty), 1);
    EXPECT_EQ(Swells(shop->CurrentItemInfo->SecondProperty), 0);
    EXPECT_EQ(Swells(shop->CurrentItemInfo->ItemName), 0);
    EXPECT_EQ(m_Player->SwordMinDamage, 5);
    EXPECT_EQ(Of(shop->CloseButton->ButtonText), "Back");
    EXPECT_TRUE(Clickable(shop->CloseButton->tappable));
    EXPECT_FALSE(shop->ProgressBar->get_gameObject()->get_activeSelf());

    shop->CloseButton->tappable->FireOnTap();
    Frames(20);
    ASSERT_TRUE(VexilEngine::Object::op_Implicit(shop));
    EXPECT_EQ(Of(shop->infoPanel->WelcomeText), "Anything Else?");
    EXPECT_EQ(Of(shop->CloseButton->ButtonText), "Close");
    EXPECT_EQ(Offer(shop->FirstTapper), "BAlpha2");
    EXPECT_EQ(shop->amountTapped, 0.0f);
    EXPECT_TRUE(Clickable(shop->FirstTapper));
    // The whole purchase wrote the profile once.
    EXPECT_EQ(TakeWrites(), 0);
    EXPECT_EQ(m_Player->data->CurrentGold, 440);
    // Browsing again: closing works.
    shop->Close();
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(shop));
}

TEST_F(UpgradeTappingTest, AGameStoppedWhileTheBarFillsKeepsTheUpgradeItPaidForOnce)
{
    m_Player->data->CurrentGold = 500;
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    Buy(shop, shop->FirstTapper);
    shop->FirstTapper->tappable->FireOnTap();
    shop->FirstTapper->tappable->FireOnTap();
    ASSERT_LT(shop->amountTapped, 50.0f);
    // The game stops here; the next start reads the latest save.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    VexilEngine::Object::DestroyImmediate(shop->get_gameObject());
    m_Player->ReloadTo(saved);
    EXPECT_TRUE(m_Player->HasUpgrade(S("BAlpha1")));
    EXPECT_EQ(m_Player->data->CurrentGold, 440);
    EXPECT_EQ(m_Player->SwordMinDamage, 5);
    // The shop offers the next one: nothing is paid twice.
    TileUpgradeShop* again = OpenShop(TileType::Sword);
    EXPECT_EQ(Offer(again->FirstTapper), "BAlpha2");
}

TEST_F(UpgradeTappingTest, TapsGainThreeToFiveOrOneInSixTwelveToSeventeenAndTheBarDrainsAfterTheFirst)
{
    m_Player->data->CurrentGold = 500;
    Game::TileUpgradeBase* upgrade = Weapon("BAlpha1");
    upgrade->TapRequired = 100000;
    upgrade->DepleteRate = 4;
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    Buy(shop, shop->FirstTapper);
    // Untouched, the bar does not drain.
    Frames(5);
    EXPECT_EQ(shop->amountTapped, 0.0f);
    std::set<int> gains;
    int strong = 0;
    const int taps = 1200;
    for (int i = 0; i < taps; ++i) {
        const float before = shop->amountTapped;
        shop->FirstTapper->tappable->FireOnTap();
        const int gain = int(shop->amountTapped - before + 0.5f);
        gains.insert(gain);
        strong += gain >= 12 ? 1 : 0;
    }
    EXPECT_EQ(gains, (std::set<int>{3, 4, 5, 12, 13, 14, 15, 16, 17}));
    EXPECT_GT(strong, taps / 6 - 60);
    EXPECT_LT(strong, taps / 6 + 60);
    // 2.5 x 4 points a second.
    const float before = shop->amountTapped;
    Frames(4, 0.25);
    EXPECT_NEAR(before - shop->amountTapped, 10.0f, 1e-2f);
    // Exactly 100 points hold whatever the requirement.
    shop->amountTapped = 100.0f;
    Frames(4, 0.25);
    EXPECT_EQ(shop->amountTapped, 100.0f);
    // Near empty, the drain stops at 0.
    shop->amountTapped = 1.0f;
    Frames(4, 0.25);
    EXPECT_EQ(shop->amountTapped, 0.0f);
}

TEST_F(UpgradeTappingTest, PortraitNeedsThirtyPointsLessAboveOneHundredAndThirtyAndAFullTapClamps)
{
    struct Case {
        int tapRequired;
        bool portrait;
        int required;
    };
    Game::TileUpgradeBase* upgrade = Weapon("BAlpha1");
    for (const Case& c : {Case{150, true, 120}, Case{130, true, 130}, Case{131, true, 101}, Case{150, false, 150}}) {
        Game::Locator::SetPortraitForTests(c.portrait);
        upgrade->TapRequired = c.tapRequired;
        EXPECT_EQ(upgrade->GetTapRequired(), c.required) << c.tapRequired << c.portrait;
    }
    Game::Locator::SetPortraitForTests(false);
    upgrade->TapRequired = 100;
    m_Player->data->CurrentGold = 500;
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    Buy(shop, shop->FirstTapper);
    shop->amountTapped = 99.0f;
    shop->FirstTapper->tappable->FireOnTap();
    EXPECT_EQ(shop->amountTapped, 100.0f);
    EXPECT_FALSE(Clickable(shop->FirstTapper->tappable));  // the grant began in the filling tap
}

TEST_F(UpgradeTappingTest, ASpellGrantShowsTheNewSpellNameLargeAndTheLastPurchaseEndsInTheFarewell)
{
    m_Player->data->CurrentGold = 5000;
    m_Player->data->CurrentDust = 50;
    // Every spell but the last Shell one owned.
    for (auto* spell : *m_Repository->GetAllSpellUpgrades())
        if (spell->FriendlyName->ToUtf8() != "DavoShell3")
            m_Player->data->tileUpgrades->set_Item(spell->FriendlyName, true);
    TileUpgradeShop* shop = OpenShop(TileType::Special);
    ASSERT_EQ(Offer(shop->SecondTapper), "DavoShell3");
    Buy(shop, shop->SecondTapper);
    // The bar takes the Shell colours; the panel names the spell as it was.
    EXPECT_EQ(Rgba(shop->ProgressBar->BackgroundSprite->get_color()),
              (std::vector<float>{106 / 255.0f, 58 / 255.0f, 127 / 255.0f, 1}));
    const std::string before = Of(shop->CurrentItemInfo->ItemName);
    TapToFull(shop);
    Frames(60);
    const std::string after = m_Player->CompileSpell(S("Shell"))->ToUtf8();
    EXPECT_NE(after, before);
    EXPECT_EQ(Of(shop->CurrentItemInfo->SecondProperty), after);
    EXPECT_EQ(shop->CurrentItemInfo->SecondProperty->get_fontSize(), 5.8f);
    EXPECT_EQ(Of(shop->CloseButton->ButtonText), "Back");
    shop->CloseButton->tappable->FireOnTap();
    Frames(20);
    EXPECT_EQ(shop->CurrentItemInfo->SecondProperty->get_fontSize(), 4.0f);
    EXPECT_EQ(Of(shop->infoPanel->WelcomeText), "I have nothing more to give\n\nGood Luck!");
    for (TileTapper* tapper : {shop->FirstTapper, shop->SecondTapper, shop->ThirdTapper})
        EXPECT_FALSE(tapper->get_gameObject()->get_activeSelf());
}

TEST_F(UpgradeTappingTest, TheParticleSettingShrinksTheBursts)
{
    struct Case {
        int setting;
        int strong, weak;
    };
    for (const Case& c : {Case{0, 10, 1}, Case{1, 17, 2}, Case{2, 25, 3}}) {
        EXPECT_EQ(TileUpgradeShop::TapBurstSize(true, c.setting), c.strong) << c.setting;
        EXPECT_EQ(TileUpgradeShop::TapBurstSize(false, c.setting), c.weak) << c.setting;
    }
}

TEST_F(UpgradeTappingTest, BarColoursFollowTheSpellOrTheShopsTiles)
{
    TileUpgradeShop* shop = OpenShop(TileType::Staff);
    auto* spell = Transil::New<Game::SpellTemplate>();
    struct Case {
        const char* baseType;
        std::vector<float> front, back;
    };
    auto rgb = [](int r, int g, int b) { return std::vector<float>{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    for (const Case& c :
         {Case{"Fireball", rgb(255, 164, 11), rgb(64, 41, 3)}, Case{"Freeze", rgb(89, 201, 255), rgb(45, 100, 127)},
          Case{"Shock", rgb(209, 252, 255), rgb(105, 126, 127)}}) {
        spell->BaseType = S(c.baseType);
        EXPECT_EQ(Rgba(shop->GetBarFrontColor(spell)), c.front) << c.baseType;
        EXPECT_EQ(Rgba(shop->GetBarBackColor(spell)), c.back) << c.baseType;
    }
    EXPECT_EQ(Rgba(shop->GetBarFrontColor(Weapon("BAlpha1"))), (std::vector<float>{0.9f, 0.24f, 0.24f, 1}));
    shop->ShopType = TileType::Special;
    spell->BaseType = S("Arrow");
    EXPECT_EQ(Rgba(shop->GetBarBackColor(spell)), (std::vector<float>{1, 1, 1, 1}));
}

}  // namespace
