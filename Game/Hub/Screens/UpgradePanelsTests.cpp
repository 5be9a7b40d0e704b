// The shop's panels: an offer's lines fill the first lines and hide the rest and the greeting, the fades spare
// the greeting, the item panel names the item and swells a changed name, and a spell's kind from its name.
#include "Game/Framework/GameEnums.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Screens/TestSupport/ScreenTestParts.h"
#include "Game/Hub/Screens/UpgradePanels.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::CurrentInfoPanel;
using Game::InfoPanel;
using GameDataTest::S;

namespace {

// Builds panels from separate named parts, so a check can tell exactly which mesh was filled,
// hidden or faded.
class UpgradePanelsTest : public ScreenTest::ScreenEngineTest {
protected:
    InfoPanel* MakeOfferPanel()
    {
        auto* panel = Transil::New<InfoPanel>();
        panel->BackgroundSprite = Sprite("Back");
        panel->FirstLine = Text("Line1");
        panel->SecondLine = Text("Line2");
        panel->ThirdLine = Text("Line3");
        panel->FourthLine = Text("Line4");
        panel->WelcomeText = Text("Welcome");
        return panel;
    }
    // The order is the four lines, then the greeting, so the last value is true only while the
    // greeting is drawn.
    std::vector<bool> LinesDrawn(InfoPanel* panel)
    {
        return {Drawn(panel->FirstLine), Drawn(panel->SecondLine), Drawn(panel->ThirdLine), Drawn(panel->FourthLine),
                Drawn(panel->WelcomeText)};
    }
};

TEST_F(UpgradePanelsTest, AnOffersLinesTakeTheFirstLinesAndTheFadeSparesTheGreeting)
{
    InfoPanel* panel = MakeOfferPanel();
    panel->ShowWelcomeText(S("Hello"));
    // Starting from the greeting alone makes the next step prove both directions: ShowUpgradeText
    // has to hide the greeting as well as show lines.
    EXPECT_EQ(LinesDrawn(panel), (std::vector<bool>{false, false, false, false, true}));
    // A spell with two description lines.
    auto* spell = Transil::New<Game::SpellTemplate>();
    spell->FirstDescriptionLine = S("Burns");
    spell->SecondDescriptionLine = S("Twice");
    panel->ShowUpgradeText(spell);
    EXPECT_EQ(LinesDrawn(panel), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Of(panel->FirstLine), "Burns");
    EXPECT_EQ(Of(panel->SecondLine), "Twice");
    panel->FadeElementsTo(0.25f);
    // Exact comparison works because 0.25 has an exact float form. The fourth line is hidden at
    // this point and still takes the alpha, since fading does not depend on being drawn.
    EXPECT_EQ(panel->FirstLine->get_color().a, 0.25f);
    EXPECT_EQ(panel->FourthLine->get_color().a, 0.25f);
    EXPECT_EQ(panel->BackgroundSprite->get_color().a, 0.25f);
    EXPECT_EQ(panel->WelcomeText->get_color().a, 1.0f);
}

TEST_F(UpgradePanelsTest, TheItemPanelShowsTheItemAndSwellsANameThatChanged)
{
    auto* item = Transil::New<CurrentInfoPanel>();
    item->ItemName = Text("Name");
    item->FirstProperty = Text("P1");
    item->SecondProperty = Text("P2");
    item->ThirdProperty = Text("P3");
    item->FourthProperty = Text("P4");
    // Hidden first, so the later Drawn checks can pass only if LoadToUpgrade shows the parts
    // itself.
    item->HideAll();
    Game::TileUpgradeBase* shieldUpgrade = nullptr;
    for (auto* upgrade : *m_Repository->GetAllShieldUpgrades())
        if (upgrade->FriendlyName->ToUtf8() == "CritShield1")
            shieldUpgrade = upgrade;
    // The pointer stays null when no upgrade has the name, and the assertion then ends the test
    // before anything uses it.
    ASSERT_NE(shieldUpgrade, nullptr);
    item->LoadToUpgrade(shieldUpgrade);
    EXPECT_TRUE(Drawn(item->ItemName));
    EXPECT_EQ(Of(item->ItemName), m_Player->ShieldName->ToUtf8());
    // The fourth mesh is drawn only when the upgrade supplies at least four lines, so this also
    // checks the length of the list.
    EXPECT_TRUE(Drawn(item->FourthProperty));
    // Copied out now, because the swell overwrites the label that it is compared with.
    const std::string before = Of(item->ItemName);
    // The shape upgrade owned: the grant's compile renames the shield, which swells with the changed lines.
    shieldUpgrade->EffectName = S("Kite");
    // Both the effect name and the ownership must be in place before the coroutine starts, because
    // its first step is the compile that turns them into a new shield name.
    m_Player->data->tileUpgrades->set_Item(shieldUpgrade->FriendlyName, true);
    auto* runner = MakeObject("Runner")->AddComponent<GameTest::Runner>();
    runner->StartCoroutine(item->SwellUpgrades(shieldUpgrade));
    Frames(60);
    // The name is written before the first wait, so these checks do not depend on the property
    // lines having finished.
    EXPECT_NE(Of(item->ItemName), before);
    EXPECT_EQ(Of(item->ItemName), m_Player->ShieldName->ToUtf8());
    // The swell leaves a Bouncedown on the name's object; exactly one means that the name swelled
    // once.
    EXPECT_EQ(item->ItemName->get_gameObject()->GetComponents<Game::Bouncedown>()->Length(), 1);
}

TEST_F(UpgradePanelsTest, ASpellsKindFollowsTheLastMatchingWordOfItsName)
{
    struct Case {
        const char* name;
        Game::SpecialType kind;
    };
    // "FireShock" holds two of the words and fixes the order of precedence, while "DavoShell3"
    // holds none and checks the default.
    for (const Case& c :
         {Case{"DavoFire2", Game::SpecialType::Spell_Fireball},
          Case{"DavoFreeze1", Game::SpecialType::Spell_FlashFreeze}, Case{"FireShock", Game::SpecialType::Spell_Shock},
          Case{"DavoShell3", Game::SpecialType::Spell_Shell}})
        EXPECT_EQ(CurrentInfoPanel::SpellKindOf(S(c.name)), c.kind) << c.name;
}

}  // namespace
