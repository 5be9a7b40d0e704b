// The rarities shop: the first two unowned artifacts of the list, the empty shop, the unaffordable artifact that
// the buy button refuses, and a purchase that pays and owns in one write, then shows the next of the list.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/RaritiesShop.h"
#include "Game/Hub/Screens/TestSupport/StallsTestSupport.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/String.h"

#include <string>

using Game::ArtifactButton;
using Game::VadadozoGui;
using GameDataTest::S;

namespace {

// Builds a shop from bare objects, assigning by code the fields the screen reads, and changes the
// test player's data directly. The tests then fire taps and compare what the shop shows with what
// the player owns and holds.
class RaritiesTest : public StallsTest::StallsEngineTest {
protected:
    ArtifactButton* Place(const char* name)
    {
        auto* place = MakeButton<ArtifactButton>(name);
        // The picture gets the sprite names of the seven artifacts the tests meet plus an empty
        // one, so the switch by name in RaritiesFill has something to find.
        place->ButtonSprite =
            Sprite(MakeObject("Picture"),
                   {"Artifact_Empty", "Artifact_Scope", "Artifact_Prewarmer", "Artifact_Multiplicator",
                    "Artifact_BlinkDust", "Artifact_AmuletofFocus", "Artifact_GlassEye", "Artifact_HandlingGloves"});
        return place;
    }
    // Makes a buy button with the parts the shop touches: a tap target with a collider, whose on
    // or off state the tests read, a text whose colour they read, and a display with four prices.
    Game::CurrencyButton* Purchase()
    {
        auto* button = MakeObject("Purchase")->AddComponent<Game::CurrencyButton>();
        button->tappable = MakeObject("BuyTap")->AddComponent<Game::FingerTappable>();
        button->tappable->get_gameObject()->AddComponent<VexilEngine::BoxCollider2D>();
        button->ButtonText = Text("Buy");
        auto* display = MakeObject("Prices")->AddComponent<Game::CurrencyDisplay>();
        // Takes the two pointers by reference, so the assignments inside fill the display's own
        // fields. Each price becomes a holder with an icon and an amount beneath it.
        auto entry = [this, display](SdfText::SdfTextMesh*& text, SpriteToolkit::sk2dSprite*& icon) {
            VexilEngine::GameObject* holder = MakeObject("Price");
            holder->get_transform()->set_parent(display->get_transform());
            VexilEngine::GameObject* iconObject = MakeObject("Icon");
            iconObject->get_transform()->set_parent(holder->get_transform());
            icon = iconObject->AddComponent<SpriteToolkit::sk2dSprite>();
            VexilEngine::GameObject* textObject = MakeObject("Amount");
            textObject->get_transform()->set_parent(holder->get_transform());
            text = textObject->AddComponent<SdfText::SdfTextMesh>();
        };
        // Thought comes before power here, unlike the order of the shop's price arguments; this is
        // harmless because each call names the fields it fills.
        entry(display->goldCostTextMesh, display->goldCostSprite);
        entry(display->thoughtCostMesh, display->thoughtCostSprite);
        entry(display->powerCostMesh, display->powerCostSprite);
        entry(display->dustCostMesh, display->dustCostSprite);
        button->CurrencyDisplay = display;
        return button;
    }
    // Opens a new shop for the current player. Ownership has to be set up before the call, because
    // the places are filled while the shop starts.
    VadadozoGui* Open()
    {
        VexilEngine::GameObject* holder = MakeObject("Rarities");
        // The object stays inactive until its fields are assigned, so the screen does not start
        // with null parts. The frame after activation lets Start run, and the caller gets a shop
        // with its texts, places and handlers ready.
        holder->SetActive(false);
        auto* shop = holder->AddComponent<VadadozoGui>();
        shop->ArtifactName = Text("Name");
        shop->MainBlurb = Text("Blurb");
        shop->PurchaseButton = Purchase();
        shop->CloseButton = MakeButton("Close");
        shop->FirstArtifact = Place("First");
        shop->SecondArtifact = Place("Second");
        holder->SetActive(true);
        Frame();
        return shop;
    }
    // Names the artifact by FriendlyName, the key used for ownership, not by the name on screen:
    // "VadadozoPrewarmer" here is "Prewarmer" in the shop. An empty place gives "none".
    static std::string Shown(ArtifactButton* place)
    {
        return place->containedArtifact == nullptr ? "none" : place->containedArtifact->FriendlyName->ToUtf8();
    }
    // Changes the data in memory without a flush, so the setup makes no write of its own.
    void Own(const char* name) { m_Player->data->ownedArtifacts->set_Item(S(name), true); }
    // May be called after Open as well, since the shop compares prices with the purse only on a
    // tap. The order is gold, power, thought, dust.
    void Purse(int gold, int power, int thought, int dust)
    {
        m_Player->data->CurrentGold = gold;
        m_Player->data->CurrentPower = power;
        m_Player->data->CurrentThought = thought;
        m_Player->data->CurrentDust = dust;
    }
};

// Owning the first and third artifacts of the list leaves the second and fourth on show, which
// proves that owned ones are skipped wherever they stand and that list order is kept.
TEST_F(RaritiesTest, TheFirstTwoUnownedArtifactsOfTheListAreOnShow)
{
    Own("VadadozoScope");
    Own("VadadozoMultiplicator");
    VadadozoGui* shop = Open();
    EXPECT_EQ(Of(shop->MainBlurb), "Welcome to Vadadozo's. I only sell the most quintessential of artifacts");
    EXPECT_EQ(Of(shop->ArtifactName), "");
    EXPECT_EQ(Shown(shop->FirstArtifact), "VadadozoPrewarmer");
    EXPECT_EQ(Shown(shop->SecondArtifact), "VadadozoBlinkDust");
    EXPECT_EQ(SpriteName(shop->FirstArtifact->ButtonSprite), "Artifact_Prewarmer");
    EXPECT_EQ(SpriteName(shop->SecondArtifact->ButtonSprite), "Artifact_BlinkDust");
    EXPECT_TRUE(ColliderOn(shop->SecondArtifact->tappable));

    // A tap selects and raises the place and shows the prices, its name and description.
    Purse(5000, 100, 100, 10);
    // Read before the tap, because the raise is relative and only the difference of 0.4 is known.
    const float restY = shop->FirstArtifact->tappable->get_transform()->get_position().y;
    shop->FirstArtifact->tappable->FireOnTap();
    EXPECT_EQ(shop->CurrentlySelectedArtifact, shop->FirstArtifact);
    EXPECT_FLOAT_EQ(shop->FirstArtifact->tappable->get_transform()->get_position().y, restY + 0.4f);
    EXPECT_EQ(Of(shop->ArtifactName), "Prewarmer");
    EXPECT_EQ(Of(shop->MainBlurb), "Start each run with a charged shield");
    EXPECT_EQ(Of(shop->PurchaseButton->CurrencyDisplay->goldCostTextMesh), "1000");
    EXPECT_EQ(Of(shop->PurchaseButton->CurrencyDisplay->powerCostMesh), "10");
    EXPECT_EQ(Of(shop->PurchaseButton->CurrencyDisplay->dustCostMesh), "2");
    EXPECT_TRUE(ColliderOn(shop->PurchaseButton->tappable));
    EXPECT_EQ(shop->PurchaseButton->ButtonText->get_color().r, 1.0f);
    // Another tap lowers the first again.
    shop->SecondArtifact->tappable->FireOnTap();
    // Back at the exact rest height: the +0.4 of the first tap is cancelled by the -0.4 of the
    // second.
    EXPECT_FLOAT_EQ(shop->FirstArtifact->tappable->get_transform()->get_position().y, restY);
    EXPECT_EQ(shop->CurrentlySelectedArtifact, shop->SecondArtifact);
}

// Owning six of the seven leaves only the gloves, so the second place has to be emptied; owning
// the seventh as well empties both and brings up the farewell.
TEST_F(RaritiesTest, OneLeftShowsInTheFirstPlaceAndNoneLeftEmptiesBoth)
{
    for (const char* name : {"VadadozoScope", "VadadozoPrewarmer", "VadadozoMultiplicator", "VadadozoBlinkDust",
                             "VadadozoAmuletOfFocus", "VadadozoGlassEye"})
        Own(name);
    VadadozoGui* one = Open();
    EXPECT_EQ(Shown(one->FirstArtifact), "VadadozoHandlingGloves");
    EXPECT_EQ(Shown(one->SecondArtifact), "none");
    EXPECT_TRUE(ColliderOn(one->FirstArtifact->tappable));
    EXPECT_FALSE(ColliderOn(one->SecondArtifact->tappable));
    EXPECT_FALSE(Drawn(one->SecondArtifact->ButtonSprite));

    Own("VadadozoHandlingGloves");
    // A new shop is needed to see the change, since the one already open filled its places when it
    // started.
    VadadozoGui* none = Open();
    const float blurbY = none->MainBlurb->get_transform()->get_position().y;
    // The blurb begins at height 0 and is raised by 0.5 once, when the shop finds nothing to sell.
    EXPECT_FLOAT_EQ(blurbY, 0.5f);
    EXPECT_EQ(Of(none->MainBlurb), "I have nothing more to give\n\nGood Luck.");
    for (ArtifactButton* place : {none->FirstArtifact, none->SecondArtifact}) {
        EXPECT_EQ(Shown(place), "none");
        EXPECT_FALSE(ColliderOn(place->tappable));
        EXPECT_FALSE(Drawn(place->ButtonSprite));
    }
}

TEST_F(RaritiesTest, AnUnaffordableArtifactGreysTheButtonAndIsNotSold)
{
    // Gold is one short while the dust is exactly enough, so a single price out of reach has to be
    // sufficient to refuse the sale.
    Purse(499, 0, 0, 1);  // the scope costs 500 gold and 1 dust
    VadadozoGui* shop = Open();
    shop->FirstArtifact->tappable->FireOnTap();
    EXPECT_FALSE(ColliderOn(shop->PurchaseButton->tappable));
    EXPECT_EQ(shop->PurchaseButton->ButtonText->get_color().r, 0.5f);
    // A tap that reaches the handler anyway buys nothing and writes nothing.
    EXPECT_EQ(WritesOf([&] { shop->PurchaseButton->tappable->FireOnTap(); }), 0);
    EXPECT_EQ(m_Player->data->CurrentGold, 499);
    EXPECT_FALSE(m_Player->HasBoughtArtifact(S("VadadozoScope")));
    // Nothing selected: nothing happens either.
    VadadozoGui* fresh = Open();
    // The purse is now ample, which leaves the missing selection as the only reason for the
    // purchase to be refused.
    Purse(9999, 99, 99, 99);
    EXPECT_EQ(WritesOf([&] { fresh->purchase_OnTap(nullptr, nullptr); }), 0);
    EXPECT_EQ(m_Player->data->CurrentGold, 9999);
}

// The payment and the ownership go to the save file together: a stop after the write never leaves the artifact
// paid and unowned.
TEST_F(RaritiesTest, APurchasePaysAndOwnsInOneWriteThenShowsTheNextArtifact)
{
    Own("VadadozoScope");
    Purse(1200, 15, 12, 3);
    VadadozoGui* shop = Open();
    shop->FirstArtifact->tappable->FireOnTap();  // the prewarmer: 1000 gold, 10 power, 10 thought, 2 dust
    // Exactly one write is expected: two would mean that payment and ownership were saved
    // separately.
    EXPECT_EQ(WritesOf([&] { shop->PurchaseButton->tappable->FireOnTap(); }), 1);
    // The checks below read the saved profile and not the player in memory, so they fail if the
    // purchase was not flushed.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->ownedArtifacts->ContainsKey(S("VadadozoPrewarmer")));
    // What is left is purse minus price: 1200 - 1000, 15 - 10, 12 - 10 and 3 - 2. Power and
    // thought cost the same but start apart, so charging one of them twice would show.
    EXPECT_EQ(saved->CurrentGold, 200);
    EXPECT_EQ(saved->CurrentPower, 5);
    EXPECT_EQ(saved->CurrentThought, 2);
    EXPECT_EQ(saved->CurrentDust, 1);

    EXPECT_EQ(shop->CurrentlySelectedArtifact, nullptr);
    EXPECT_EQ(Of(shop->ArtifactName), "");
    EXPECT_EQ(Of(shop->MainBlurb), "Thank you! Come again");
    EXPECT_EQ(Of(shop->PurchaseButton->ButtonText), "Buy");
    // The multiplicator stood in the second place before the sale and moves to the first; the
    // blink dust comes in behind it.
    EXPECT_EQ(Shown(shop->FirstArtifact), "VadadozoMultiplicator");
    EXPECT_EQ(Shown(shop->SecondArtifact), "VadadozoBlinkDust");
    // The bought picture's copy bounces and fades on the screen.
    Frames(20, 0.05);
    // A second tap on the now unselected button does nothing.
    EXPECT_EQ(WritesOf([&] { shop->PurchaseButton->tappable->FireOnTap(); }), 0);
    EXPECT_EQ(m_Player->data->CurrentGold, 200);
}

}  // namespace
