// The tavern: the potions' taps and their lines, drinking and removing, the markers of the runs left as the runs
// go by, several potions at once, and a stored negative count read as inactive.
#include "Game/Framework/FingerTappable.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/TavernScreen.h"
#include "Game/Hub/Screens/TestSupport/StallsTestSupport.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"

#include "Platform/Transil/String.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using Game::MudderGui;
using Game::PotionTapper;
using GameDataTest::S;

namespace {

// The channels are all 0 or 1, which floats hold exactly, so the tests can compare a text's colour
// with these for strict equality. Red and green are swapped between the two, so a line given the
// wrong colour cannot pass.
const VexilEngine::Color kTavernGood{0.0f, 1.0f, 0.0f, 1.0f};
const VexilEngine::Color kTavernBad{1.0f, 0.0f, 0.0f, 1.0f};

bool TavernSameColor(VexilEngine::Color a, VexilEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class TavernTest : public StallsTest::StallsEngineTest {
protected:
    // SecondIsPositive is left unset while the first and third are set, which gives one potion
    // lines of both colours: the tests expect BadColor on the second line alone.
    PotionTapper* Tapper(const char* name, int32_t duration, float x)
    {
        auto* tapper = Transil::New<PotionTapper>();
        tapper->PotionName = S(name);
        // The tap object starts out named after the potion. The first test later finds "1" there,
        // which shows that opening the screen renames it to its place in the list.
        tapper->tappable = MakeObject(name)->AddComponent<Game::FingerTappable>();
        tapper->tappable->get_transform()->set_localPosition(VexilEngine::Vector3{x, 1.0f, 2.0f});
        tapper->TurnedOnSprite = Sprite(MakeObject("On"), {"PotionOn"});
        tapper->TurnedOnText = Text("Runs");
        tapper->FirstLine = S("More gold");
        tapper->SecondLine = S("Fewer keys");
        tapper->ThirdLine = S("Faster monsters");
        tapper->FirstIsPositive = true;
        tapper->ThirdIsPositive = true;
        tapper->StartDuration = duration;
        return tapper;
    }
    MudderGui* Open()
    {
        VexilEngine::GameObject* holder = MakeObject("Tavern");
        // The holder stays inactive while the fields are filled, so that waking it and running a
        // frame starts the screen with its potions and buttons already in place.
        holder->SetActive(false);
        auto* tavern = holder->AddComponent<MudderGui>();
        tavern->Tappers = Transil::New<Transil::List<PotionTapper*>>();
        tavern->Tappers->Add(Tapper("Braving Brew", 3, -1.0f));
        tavern->Tappers->Add(Tapper("Potion of Sacrifice", 5, 1.0f));
        tavern->GlowbackSprite = Sprite(MakeObject("Glow"), {"Glow"});
        tavern->CloseButton = MakeButton("Close");
        tavern->DrinkButton = MakeButton("Drink");
        tavern->ShopBlurb = Text("Blurb");
        tavern->PotionNameLine = Text("Name");
        tavern->FirstPotionLine = Text("First");
        tavern->SecondPotionLine = Text("Second");
        tavern->ThirdPotionLine = Text("Third");
        tavern->GoodColor = kTavernGood;
        tavern->BadColor = kTavernBad;
        holder->SetActive(true);
        Frame();
        return tavern;
    }
    // The tap goes through the tappable's event and not straight to the handler, so these helpers
    // also prove that the screen subscribed to its potions and buttons.
    static void TapPotion(MudderGui* tavern, int k) { tavern->Tappers->get_Item(k)->tappable->FireOnTap(); }
    static void Drink(MudderGui* tavern) { tavern->DrinkButton->tappable->FireOnTap(); }
    static bool Marked(MudderGui* tavern, int k) { return ActiveSelf(tavern->Tappers->get_Item(k)->TurnedOnText); }
    static std::string Runs(MudderGui* tavern, int k) { return Of(tavern->Tappers->get_Item(k)->TurnedOnText); }
    // The state with no potion chosen: the blurb in place of the potion's lines, no drink button,
    // and the close button at x 0. With a potion chosen the close button stands at x 1.5 to make
    // room for the other.
    static bool Browsing(MudderGui* tavern)
    {
        const bool browsing = ActiveSelf(tavern->ShopBlurb) && !ActiveSelf(tavern->DrinkButton->tappable) &&
                              !ActiveSelf(tavern->PotionNameLine) && !ActiveSelf(tavern->FirstPotionLine) &&
                              tavern->CloseButton->tappable->get_transform()->get_localPosition().x == 0.0f &&
                              tavern->CurrentTapper == nullptr;
        return browsing;
    }
};

TEST_F(TavernTest, APotionsTapShowsItsLinesInTheirColoursAndTheDrinkButton)
{
    MudderGui* tavern = Open();
    // Each tap object is named by its place and its home recorded.
    EXPECT_EQ(tavern->Tappers->get_Item(1)->tappable->get_gameObject()->get_name()->ToUtf8(), "1");
    ASSERT_EQ(tavern->TapperHomePositions->get_Count(), 2);
    // The 1.0 is the x that Open gave the second potion before waking the screen, so the home is
    // the position set on the prefab.
    EXPECT_EQ(tavern->TapperHomePositions->get_Item(1).x, 1.0f);
    EXPECT_TRUE(Browsing(tavern));
    EXPECT_FALSE(Marked(tavern, 0));
    EXPECT_FALSE(Marked(tavern, 1));

    TapPotion(tavern, 1);
    EXPECT_EQ(tavern->CurrentTapper, tavern->Tappers->get_Item(1));
    EXPECT_EQ(Of(tavern->PotionNameLine), "Potion of Sacrifice");
    EXPECT_EQ(Of(tavern->FirstPotionLine), "More gold");
    EXPECT_EQ(Of(tavern->SecondPotionLine), "Fewer keys");
    EXPECT_TRUE(TavernSameColor(tavern->FirstPotionLine->get_color(), kTavernGood));
    EXPECT_TRUE(TavernSameColor(tavern->SecondPotionLine->get_color(), kTavernBad));
    EXPECT_TRUE(TavernSameColor(tavern->ThirdPotionLine->get_color(), kTavernGood));
    EXPECT_FALSE(ActiveSelf(tavern->ShopBlurb));
    EXPECT_TRUE(ActiveSelf(tavern->ThirdPotionLine));
    EXPECT_TRUE(ActiveSelf(tavern->DrinkButton->tappable));
    EXPECT_EQ(tavern->CloseButton->tappable->get_transform()->get_localPosition().x, 1.5f);
    EXPECT_EQ(Of(tavern->DrinkButton->ButtonText), "Drink");
    // The glow behind the potion: 0.4 lower, 0.1 further back.
    const VexilEngine::Vector3 glow = tavern->GlowbackSprite->get_transform()->get_localPosition();
    // The second potion is at (1, 1, 2), so the glow belongs at (1, 1 - 0.4, 2 + 0.1) = (1, 0.6,
    // 2.1). The comparison allows for float rounding in those sums.
    EXPECT_FLOAT_EQ(glow.x, 1.0f);
    EXPECT_FLOAT_EQ(glow.y, 0.6f);
    EXPECT_FLOAT_EQ(glow.z, 2.1f);

    // A sender that is no potion's place changes nothing.
    tavern->potionTapper_OnTap(MakeObject("7"), nullptr);
    // The name before this one is a number beyond the two places, and this one is no number at
    // all. Both have to leave the earlier selection as it was.
    tavern->potionTapper_OnTap(MakeObject("one"), nullptr);
    EXPECT_EQ(tavern->CurrentTapper, tavern->Tappers->get_Item(1));
}

TEST_F(TavernTest, ADrinkLastsItsRunsAndARemovalEndsItAtOnce)
{
    MudderGui* tavern = Open();
    TapPotion(tavern, 0);
    Drink(tavern);
    EXPECT_EQ(m_Player->GetPotionTimeFor(S("Braving Brew")), 3);
    EXPECT_EQ(Of(tavern->ShopBlurb), "Excellent! The effects should last for around 3 dungeon runs");
    EXPECT_TRUE(Browsing(tavern));
    // With no potion selected the glow is parked at world x 200, far from the potions at -1 and 1,
    // and is not switched off.
    EXPECT_EQ(tavern->GlowbackSprite->get_transform()->get_position().x, 200.0f);
    EXPECT_TRUE(Marked(tavern, 0));
    EXPECT_EQ(Runs(tavern, 0), "3");

    // Several potions at once.
    TapPotion(tavern, 1);
    Drink(tavern);
    EXPECT_TRUE(Marked(tavern, 0));
    EXPECT_EQ(Runs(tavern, 1), "5");

    // The runs go by.
    std::vector<std::string> shown;
    // The first potion starts at 3 runs, so the three passes leave 2, 1 and 0, and at 0 the marker
    // goes. The screen's Update is empty, so the markers follow the profile only when
    // SyncPotionDurations is called.
    for (int run = 0; run < 3; ++run) {
        m_Player->DecrementPotions();
        tavern->SyncPotionDurations();
        shown.push_back(Marked(tavern, 0) ? Runs(tavern, 0) : "hidden");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "hidden"}));
    // A potion that has run out can be drunk again, so its button must not be left saying
    // "Remove".
    TapPotion(tavern, 0);
    EXPECT_EQ(Of(tavern->DrinkButton->ButtonText), "Drink");

    // The second is still active: removing it stores 0 at once.
    TapPotion(tavern, 1);
    // The second potion began at 5 and lost 3 runs in the loop, so 2 are left. A count above 0 is
    // what turns the same button from drinking to removing.
    EXPECT_EQ(Of(tavern->DrinkButton->ButtonText), "Remove");
    Drink(tavern);
    EXPECT_EQ(m_Player->GetPotionTimeFor(S("Potion of Sacrifice")), 0);
    EXPECT_EQ(Of(tavern->ShopBlurb), "Very well. I have countered the effects");
    EXPECT_FALSE(Marked(tavern, 1));
    EXPECT_TRUE(Browsing(tavern));

    // The drink's shake is undone 0.21 s later.
    tavern->get_transform()->set_localPosition(VexilEngine::Vector3{0.1f, -0.1f, 480.0f});
    TapPotion(tavern, 0);
    Drink(tavern);
    // Six frames of 0.05 s make 0.3 s, which is past the 0.21 s delay.
    Frames(6, 0.05);
    EXPECT_EQ(tavern->get_transform()->get_localPosition().x, 0.0f);
    // Only x and y are reset. The z of 480 is the screen's depth and has to survive the shake.
    EXPECT_EQ(tavern->get_transform()->get_localPosition().z, 480.0f);

    tavern->CloseButton->tappable->FireOnTap();
    // The frame gives the destruction time to take effect; after it op_Implicit reads the
    // destroyed screen as false.
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(tavern));
}

TEST_F(TavernTest, ANegativeStoredCountIsInactive)
{
    // The count is stored before the screen opens, so it is the opening itself that has to cope
    // with the negative number.
    m_Player->SetPotionTime(S("Potion of Sacrifice"), -2);
    MudderGui* tavern = Open();
    EXPECT_FALSE(Marked(tavern, 1));
    TapPotion(tavern, 1);
    EXPECT_EQ(Of(tavern->DrinkButton->ButtonText), "Drink");
    Drink(tavern);
    // Drinking replaces the stored count and does not add to it: adding to -2 would give 3, not 5.
    EXPECT_EQ(m_Player->GetPotionTimeFor(S("Potion of Sacrifice")), 5);
}

// The run reads the potions by these names: the prefab's tavern must offer exactly them.
TEST(TavernPrefab, OffersTheSixPotionsTheRunReads)
{
    std::ifstream in(std::string(VEXIL_GAME_LISTS_DIR) + "/../Prefabs/Hub/Tavern.json");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // The pattern takes the text up to the next quote and expects exactly one space after the
    // colon, so it depends on how the prefab's JSON is laid out.
    const std::regex key("\"PotionName\": \"([^\"]*)\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), key); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    // Comparing whole vectors checks the order and the number as well as the spelling: a seventh
    // potion or two swapped ones would fail too.
    EXPECT_EQ(names, (std::vector<std::string>{"Braving Brew", "Potion of Sacrifice", "Keymaster's Imbir",
                                               "Duelist's Draught", "Magician's Moxie", "Davo's Bounty"}));
}

}  // namespace
