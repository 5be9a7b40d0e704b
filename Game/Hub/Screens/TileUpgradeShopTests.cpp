// The tile upgrade shop's browsing: the offers per kind (the first unowned upgrade of each group, the spells by
// their number), the layout and the drop, the tile pictures, the selection and its prices (the glass eye's
// discount, never on dust), unaffordable offers, the farewell and closing.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Hub/Screens/TestSupport/ScreenTestParts.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/Run/Board/SpecialTiles.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::TileTapper;
using Game::TileType;
using Game::TileUpgradeShop;
using GameDataTest::S;

namespace {

// Opens the shop screen for one kind at a time and checks what a browsing player gets: offers,
// layout, texts, prices and colours. The tests write ownership and money straight into the
// player's data and then read the tappers, panels and buttons back. Ownership that should shape
// the offers is set before the shop is opened; picture names and discounts follow later changes as
// well, because they are worked out at each call. Taps are fired directly on the tappables, and
// frames are stepped by hand where a drop or a destruction needs time.
class ShopBrowsingTest : public ScreenTest::ScreenEngineTest {
protected:
    void Own(std::initializer_list<const char*> names)
    {
        // Writes the ownership entries directly, so no price is paid and no purchase sequence
        // runs.
        for (const char* name : names)
            m_Player->data->tileUpgrades->set_Item(S(name), true);
    }
    static std::string OfferOf(TileTapper* tapper)
    {
        // An empty slot becomes "-", so a list of offers keeps its three places and the null
        // upgrade is not dereferenced.
        return tapper->ContainedUpgrade == nullptr ? std::string("-")
                                                   : tapper->ContainedUpgrade->FriendlyName->ToUtf8();
    }
    static std::vector<std::string> Offers(TileUpgradeShop* shop)
    {
        return {OfferOf(shop->FirstTapper), OfferOf(shop->SecondTapper), OfferOf(shop->ThirdTapper)};
    }
    static std::vector<bool> Active(TileUpgradeShop* shop)
    {
        // This is the object's own flag and says nothing about an offer: a sold-out smithy has
        // three active tappers that contain none.
        return {shop->FirstTapper->get_gameObject()->get_activeSelf(),
                shop->SecondTapper->get_gameObject()->get_activeSelf(),
                shop->ThirdTapper->get_gameObject()->get_activeSelf()};
    }
    static float X(TileTapper* tapper) { return tapper->get_transform()->get_localPosition().x; }
    static float Y(TileTapper* tapper) { return tapper->get_transform()->get_localPosition().y; }
    Game::TileUpgradeBase* Upgrade(TileType kind, const char* name)
    {
        // The lists hold different upgrade types, so the search is generic, and the stated return
        // type lets each result convert to the common base. The object returned is the
        // repository's own: a cost or index changed through it is what the shop then sees.
        auto find = [&](auto* values) -> Game::TileUpgradeBase* {
            for (auto* upgrade : *values)
                if (upgrade->FriendlyName->ToUtf8() == name)
                    return upgrade;
            // No match gives null, and the tests that write to the result do not check for it, so
            // the name must exist in the list of that kind.
            return nullptr;
        };
        switch (kind) {
        case TileType::Sword:
            return find(m_Repository->GetAllWeaponUpgrades());
        case TileType::Shield:
            return find(m_Repository->GetAllShieldUpgrades());
        // Kinds other than Sword and Shield search the spells, so a staff upgrade cannot be looked
        // up through this helper.
        default:
            return find(m_Repository->GetAllSpellUpgrades());
        }
    }
};

TEST_F(ShopBrowsingTest, TheSmithyOffersTheFirstUnownedUpgradeOfEachGroupAndDropsThemInOneAfterTheOther)
{
    // One group is advanced by one upgrade, one by two, and the beta group is left untouched, so
    // the expected offers are the second, the first and the third of their groups.
    Own({"BAlpha1", "BMajor1", "BMajor2"});
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    EXPECT_TRUE(m_InputManager->DisablePan);
    EXPECT_EQ(Of(shop->HeaderText), "Stan's Smithy");
    EXPECT_EQ(Of(shop->infoPanel->WelcomeText), "Welcome to Stan's. Which upgrade are you interested in?");
    EXPECT_EQ(Offers(shop), (std::vector<std::string>{"BAlpha2", "BBeta1", "BMajor3"}));
    EXPECT_FALSE(shop->UpgradeButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(shop->ProgressBar->get_gameObject()->get_activeSelf());
    // Each tile starts 2.1 above its cell and drops on its own object; the first at once, the later ones after
    // 0.1 to 0.15 s per place.
    EXPECT_EQ((std::vector<float>{X(shop->FirstTapper), X(shop->SecondTapper), X(shop->ThirdTapper)}),
              (std::vector<float>{-2.0f, 0.0f, 2.0f}));
    // The tweens are counted before any frame has run, so the ones still waiting for their delay
    // count too; exactly one each means no drop is missing or started twice.
    for (TileTapper* tapper : {shop->FirstTapper, shop->SecondTapper, shop->ThirdTapper})
        EXPECT_EQ(Packages::HashTween::Count(tapper->get_gameObject()), 1);
    // The start height is -0.48 + 2.1 = 1.62. After two frames the first tile must be below 1.6,
    // so it is moving, while the third still waits at 1.62.
    Frames(2);
    EXPECT_LT(Y(shop->FirstTapper), 1.6f);
    EXPECT_NEAR(Y(shop->ThirdTapper), -0.48f + 2.1f, 1e-4f);
    // Thirty more frames cover the longest delay and the drop itself, so all three tiles must be
    // at rest in their cells.
    Frames(30);
    for (TileTapper* tapper : {shop->FirstTapper, shop->SecondTapper, shop->ThirdTapper}) {
        EXPECT_NEAR(Y(tapper), -0.48f, 1e-3f);
        EXPECT_TRUE(Drawn(tapper));
    }
}

TEST_F(ShopBrowsingTest, EachKindFillsItsSlotsOrSaysGoodbye)
{
    // One row per situation; the three-element lists are in slot order, while xs holds entries for
    // filled slots only and is empty when nothing is offered.
    struct Case {
        const char* name;
        TileType kind;
        std::vector<const char*> owned;
        std::vector<std::string> offers;
        std::vector<bool> active;
        std::vector<float> xs;  // of the offered tiles, in slot order
        bool farewell;
    };
    // Eleven of the twelve spells in their order of offer; spellsBut adds the twelfth, DavoShell3.
    const std::vector<const char*> allSpells = {"DavoFire1",   "DavoFire2",   "DavoFire3",  "DavoFreeze1",
                                                "DavoFreeze2", "DavoFreeze3", "DavoShock1", "DavoShock2",
                                                "DavoShock3",  "DavoShell1",  "DavoShell2"};
    // Owns all but the last spells: left = 2 gives ten owned and leaves DavoShell2 and DavoShell3,
    // left = 0 owns all twelve. Adding left to i avoids an unsigned subtraction.
    auto spellsBut = [&](size_t left) {
        std::vector<const char*> owned;
        for (size_t i = 0; i + left < 12; ++i)
            owned.push_back(i < allSpells.size() ? allSpells[i] : "DavoShell3");
        return owned;
    };
    // Every upgrade of the smithy, and every material of the armory (group 7), as the lists hold them.
    std::vector<const char*> allSwords, allMaterials;
    std::vector<std::string> names;
    names.reserve(64);
    for (auto* upgrade : *m_Repository->GetAllWeaponUpgrades())
        names.push_back(upgrade->FriendlyName->ToUtf8());
    // The count at this point marks where the swords end and the materials begin in the shared
    // list.
    const size_t swords = names.size();
    for (auto* upgrade : *m_Repository->GetAllShieldUpgradesInGroup(7))
        names.push_back(upgrade->FriendlyName->ToUtf8());
    // The pointers are taken only once the list is complete, because a growing vector may move its
    // strings and leave earlier pointers dangling. For the same reason names must stay unchanged
    // and alive until the cases have run.
    for (size_t i = 0; i < names.size(); ++i)
        (i < swords ? allSwords : allMaterials).push_back(names[i].c_str());
    // The rows fix the spacing too: three offers stand at -2, 0 and 2, two at -1.5 and 1.5, a
    // single one at 0. Empty slots differ by kind: the sold-out smithy keeps its tappers active,
    // while the armory and the arcanery switch theirs off.
    const Case cases[] = {
        {"staffery", TileType::Staff, {}, {"SAlpha1", "SBeta1", "SMajor1"}, {true, true, true}, {-2, 0, 2}, false},
        {"smithy sold out", TileType::Sword, allSwords, {"-", "-", "-"}, {true, true, true}, {}, true},
        {"armory, materials done",
         TileType::Shield,
         allMaterials,
         {"-", "CritShield1", "-"},
         {false, true, false},
         {0},
         false},
        {"armory", TileType::Shield, {}, {"CritArmor1", "CritShield1", "-"}, {true, true, false}, {-1.5f, 1.5f}, false},
        {"arcanery, three",
         TileType::Special,
         {},
         {"DavoFire1", "DavoFire2", "DavoFire3"},
         {true, true, true},
         {-2, 0, 2},
         false},
        {"arcanery, two",
         TileType::Special,
         spellsBut(2),
         {"DavoShell2", "-", "DavoShell3"},
         {true, false, true},
         {-1.5f, 1.5f},
         false},
        {"arcanery, one", TileType::Special, spellsBut(1), {"-", "DavoShell3", "-"}, {false, true, false}, {0}, false},
        {"arcanery, none", TileType::Special, spellsBut(0), {"-", "-", "-"}, {false, false, false}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one player, so what the previous row owned has to go before the shop
        // picks its offers.
        m_Player->data->tileUpgrades->Clear();
        for (const char* name : c.owned)
            m_Player->data->tileUpgrades->set_Item(S(name), true);
        TileUpgradeShop* shop = OpenShop(c.kind);
        EXPECT_EQ(Offers(shop), c.offers);
        EXPECT_EQ(Active(shop), c.active);
        std::vector<float> xs;
        // Positions are collected for filled slots only; an empty one must draw nothing even where
        // its tapper is still active.
        for (TileTapper* tapper : {shop->FirstTapper, shop->SecondTapper, shop->ThirdTapper}) {
            if (tapper->ContainedUpgrade != nullptr)
                xs.push_back(X(tapper));
            else
                EXPECT_FALSE(Drawn(tapper));  // an empty slot shows no tile
        }
        EXPECT_EQ(xs, c.xs);
        // Comparing the equality with the flag checks both directions: the farewell must appear
        // when nothing is left and must not appear otherwise.
        const std::string welcome = Of(shop->infoPanel->WelcomeText);
        EXPECT_EQ(welcome == "I have nothing more to give\n\nGood Luck!", c.farewell) << welcome;
        // Immediate destruction removes the screen before the next row opens its own; an ordinary
        // destroy would leave it alive until the end of the frame.
        VexilEngine::Object::DestroyImmediate(shop->get_gameObject());
    }
}

TEST_F(ShopBrowsingTest, TilePicturesFollowTheBestOwnedMajorUpgradeOrTheMajorOfferAboveIt)
{
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    auto name = [&](const char* upgrade) {
        return shop->GetSpriteNameFor(Upgrade(TileType::Sword, upgrade))->ToUtf8();
    };
    // With no major owned, a minor offer shows the bare tile and a major offer shows its own
    // index.
    EXPECT_EQ(name("BAlpha1"), "Tile_Sword");
    EXPECT_EQ(name("BMajor2"), "Tile_Sword2");
    EXPECT_EQ(shop->GetSpriteNameFor(nullptr)->ToUtf8(), "Tile_Sword");
    // The best owned major is now 2: a minor offer shows 2, the higher major 3 shows itself, and
    // the lower major 1 is still drawn as 2.
    Own({"BMajor1", "BMajor2"});
    EXPECT_EQ(name("BAlpha1"), "Tile_Sword2");
    EXPECT_EQ(name("BMajor3"), "Tile_Sword3");
    EXPECT_EQ(name("BMajor1"), "Tile_Sword2");
    // A best major of index 0 shows the bare tile.
    m_Player->data->tileUpgrades->Clear();
    Own({"BMajor1"});
    // This edits the repository's shared object, so the owned upgrade the shop finds has index 0
    // as well.
    Upgrade(TileType::Sword, "BMajor1")->Index = 0;
    EXPECT_EQ(name("BAlpha2"), "Tile_Sword");
    // The kind is read from the field at each call, so switching it is enough and no second shop
    // has to be opened.
    shop->ShopType = TileType::Shield;
    EXPECT_EQ(shop->GetSpriteNameFor(Upgrade(TileType::Shield, "CritShield2"))->ToUtf8(), "Tile_Shield2");
    shop->ShopType = TileType::Special;
    EXPECT_EQ(shop->GetSpriteNameFor(nullptr)->ToUtf8(), "");

    struct Spell {
        const char* baseType;
        const char* sprite;
    };
    // Freeze is the one whose picture name differs from its base type, and an unknown type gives
    // an empty string, not null.
    for (const Spell& s :
         {Spell{"Fireball", "Tile_Spell_Fireball"}, Spell{"Freeze", "Tile_Spell_FlashFreeze"},
          Spell{"Shock", "Tile_Spell_Shock"}, Spell{"Shell", "Tile_Spell_Shell"}, Spell{"Arrow", ""}}) {
        auto* spell = Transil::New<Game::SpellTemplate>();
        spell->BaseType = S(s.baseType);
        EXPECT_EQ(TileUpgradeShop::GetSpriteForSpell(spell)->ToUtf8(), s.sprite) << s.baseType;
    }
}

TEST_F(ShopBrowsingTest, TheGlassEyeTakesATenthOffEveryPriceButDustAndTheButtonShowsWhatIsPaid)
{
    Game::TileUpgradeBase* offer = Upgrade(TileType::Sword, "BAlpha1");
    // The purse holds exactly the discounted prices: 15 becomes 13.5 and so 13, 9 becomes 8.1 and
    // so 8, 4 becomes 3.6 and so 3, while dust stays at 5. The same money therefore falls short
    // without the eye and just suffices with it.
    offer->GoldCost = 15, offer->PowerCost = 9, offer->ThoughtCost = 4, offer->DustCost = 5;
    m_Player->data->CurrentGold = 13, m_Player->data->CurrentPower = 8, m_Player->data->CurrentThought = 3,
    m_Player->data->CurrentDust = 5;
    auto prices = [](TileUpgradeShop* shop) {
        Game::CurrencyDisplay* display = shop->UpgradeButton->CurrencyDisplay;
        return std::vector<std::string>{Of(display->goldCostTextMesh), Of(display->powerCostMesh),
                                        Of(display->thoughtCostMesh), Of(display->dustCostMesh)};
    };
    TileUpgradeShop* shop = OpenShop(TileType::Sword);
    EXPECT_EQ(TileUpgradeShop::Discount(10), 10);
    shop->FirstTapper->tappable->FireOnTap();
    // Without the eye: the full price, out of reach: red on grey and not tappable.
    EXPECT_TRUE(shop->UpgradeButton->get_gameObject()->get_activeSelf());
    EXPECT_EQ(prices(shop), (std::vector<std::string>{"15", "9", "4", "5"}));
    EXPECT_EQ(Rgba(shop->UpgradeButton->ButtonText->get_color()), (std::vector<float>{0.8f, 0, 0, 1}));
    EXPECT_EQ(Rgba(shop->UpgradeButton->ButtonSprite->get_color()), (std::vector<float>{0.6f, 0.6f, 0.6f, 1}));
    EXPECT_FALSE(Clickable(shop->UpgradeButton));
    EXPECT_EQ(shop->SelectedTapper, shop->FirstTapper);
    // The glow follows the selected tile.
    EXPECT_EQ(shop->GlowBackSprite->get_transform()->get_parent(), shop->FirstTapper->get_transform());

    m_Player->data->ownedArtifacts->set_Item(S("VadadozoGlassEye"), true);
    // Truncation makes the smallest price free: 1 less a tenth is 0.9, which becomes 0.
    EXPECT_EQ(TileUpgradeShop::Discount(1), 0);
    EXPECT_EQ(TileUpgradeShop::Discount(10), 9);
    // A new tap on the tile already selected works the prices out again, which is how the eye
    // gained in between takes effect.
    shop->FirstTapper->tappable->FireOnTap();
    EXPECT_EQ(prices(shop), (std::vector<std::string>{"13", "8", "3", "5"}));
    EXPECT_EQ(Rgba(shop->UpgradeButton->ButtonText->get_color()), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(Rgba(shop->UpgradeButton->ButtonSprite->get_color()), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(Clickable(shop->UpgradeButton));
    // The offer's lines replace the greeting.
    EXPECT_FALSE(Drawn(shop->infoPanel->WelcomeText));
    EXPECT_TRUE(Drawn(shop->infoPanel->FirstLine));

    // The payment is what was shown, all of it.
    shop->UpgradeButton->tappable->FireOnTap();
    // No frame is stepped after the buy tap: the coroutine runs up to its first yield inside the
    // tap, and the payment lies before that yield.
    EXPECT_EQ((std::vector<int>{m_Player->data->CurrentGold, m_Player->data->CurrentPower,
                                m_Player->data->CurrentThought, m_Player->data->CurrentDust}),
              (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ShopBrowsingTest, ClosingReturnsTheCameraAndPanning)
{
    TileUpgradeShop* shop = OpenShop(TileType::Staff);
    EXPECT_EQ(Of(shop->HeaderText), "Silver's Staffery");
    shop->Close();
    // The frame lets the destruction take effect; afterwards the pointer is still not null, so the
    // engine's own conversion is what tells that the screen is gone.
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(shop));
    EXPECT_FALSE(m_InputManager->DisablePan);
}

}  // namespace
