// The iron switcher: nothing without redeemed levels, the running maximum over the levels in their redemption
// order (1 to 4 take the player's room through both upgrades in one call; 3 then 1 leaves the room alone), the
// score counter hung up, the iron swaps and the shaded sprite, and a sprite no level knows.
#include "Game/Hub/Screens/IronSwitcher.h"
#include "Game/Hub/Screens/TestSupport/StallsTestSupport.h"
#include "Game/Profile/Player/QuillmarkCounter.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"

#include "Platform/Transil/String.h"

#include <initializer_list>
#include <string>
#include <vector>

using Game::IronSwitcher;

namespace {

// Holds the names before and after each swap, so that SetSpriteByName can find either one. Rudder
// is there as a name that IronApply does not test for.
const std::initializer_list<std::string> kIronAtlas = {
    "PlayerRoom2",      "UpgradedPlayerRoom", "IronUpgradedPlayerRoom",
    "Figurehead",       "IronFigurehead",     "ArkSeven",
    "IronArkSeven",     "Boat_Joist",         "Boat_Joist_Iron",
    "Boat_BreakRoom",   "Boat_IronBreakRoom", "HalfHoist",
    "HalfHoistIron",    "FinalLibrary",       "FinalLibraryIron",
    "SingleColorAleph", "QuillmarkCounter",   "Rudder"};

// Records each boat sprite it builds, so that a test can set up its sprites, redeem levels and
// then run the switchers over all of them with SyncAll.
class IronSwitcherTest : public StallsTest::StallsEngineTest {
protected:
    // A boat sprite showing the named sprite, its switcher not yet started.
    SpriteToolkit::sk2dSprite* BoatSprite(const std::string& name)
    {
        VexilEngine::GameObject* object = MakeObject(name.c_str());
        SpriteToolkit::sk2dSprite* sprite = Sprite(object, kIronAtlas);
        sprite->SetSpriteByName(Transil::String::New(name));
        m_Sprites.push_back(sprite);
        return sprite;
    }
    // Sets the levels one at a time in the order given, which matters because the switcher keeps a
    // running maximum: {1, 3} applies both changes, {3, 1} only that of 3.
    void Redeem(std::initializer_list<int> levels)
    {
        for (int level : levels)
            m_Player->data->RedeemedIronLevels->set_Item(level, true);
    }
    // Adds a switcher on the first call and reuses it on later ones. Sync is called directly, so
    // no frame has to pass before the checks.
    void SyncAll()
    {
        for (SpriteToolkit::sk2dSprite* sprite : m_Sprites) {
            auto* switcher = sprite->GetComponent<IronSwitcher>();
            if (switcher == nullptr)
                switcher = sprite->get_gameObject()->AddComponent<IronSwitcher>();
            switcher->Sync();
        }
    }
    std::vector<SpriteToolkit::sk2dSprite*> m_Sprites;
};

TEST_F(IronSwitcherTest, NoRedeemedLevelChangesNothing)
{
    SpriteToolkit::sk2dSprite* room = BoatSprite("PlayerRoom2");
    SpriteToolkit::sk2dSprite* head = BoatSprite("Figurehead");
    // Hidden beforehand, since level 3 shows the figurehead by enabling its renderer; it has to
    // stay hidden here.
    head->GetComponent<VexilEngine::Renderer>()->set_enabled(false);
    room->get_gameObject()->AddComponent<IronSwitcher>();
    head->get_gameObject()->AddComponent<IronSwitcher>();
    Frame();  // each switcher's start
    EXPECT_EQ(SpriteName(room), "PlayerRoom2");
    EXPECT_EQ(SpriteName(head), "Figurehead");
    EXPECT_FALSE(Drawn(head));
}

// The figurehead shows why the order counts: level 3 enables its renderer while the name is still
// Figurehead, and level 4 then renames it to IronFigurehead.
TEST_F(IronSwitcherTest, LevelsOneToFourInOrderApplyEveryChangeInOneCall)
{
    SpriteToolkit::sk2dSprite* room = BoatSprite("PlayerRoom2");
    SpriteToolkit::sk2dSprite* head = BoatSprite("Figurehead");
    head->GetComponent<VexilEngine::Renderer>()->set_enabled(false);
    SpriteToolkit::sk2dSprite* counterSprite = BoatSprite("QuillmarkCounter");
    auto* counter = counterSprite->get_gameObject()->AddComponent<Game::QuillmarkCounter>();
    counter->ScoreText = Text("Score");
    // Gives the counter a score to show once level 2 calls its Go.
    auto* import = Transil::New<Game::QuillmarkImportData>();
    import->Initialised = true;
    import->BestAllTimeScore = 12345;
    m_Player->data->BestImportData = import;
    SpriteToolkit::sk2dSprite* shade = BoatSprite("SingleColorAleph");
    SpriteToolkit::sk2dSprite* rudder = BoatSprite("Rudder");
    struct Swap {
        const char* from;
        const char* to;
    };
    // Pairs each sprite with the name it should end up with; BoatSprite has also listed it for
    // SyncAll.
    std::vector<std::pair<SpriteToolkit::sk2dSprite*, std::string>> swaps;
    for (Swap swap : {Swap{"ArkSeven", "IronArkSeven"}, Swap{"Boat_Joist", "Boat_Joist_Iron"},
                      Swap{"Boat_BreakRoom", "Boat_IronBreakRoom"}, Swap{"HalfHoist", "HalfHoistIron"},
                      Swap{"FinalLibrary", "FinalLibraryIron"}})
        swaps.emplace_back(BoatSprite(swap.from), swap.to);

    Redeem({1, 2, 3, 4});
    SyncAll();
    EXPECT_EQ(SpriteName(room), "IronUpgradedPlayerRoom");
    EXPECT_EQ(SpriteName(head), "IronFigurehead");
    EXPECT_TRUE(Drawn(head));
    // 12345 is padded with zeros to eight digits, each followed by a space.
    EXPECT_EQ(Of(counter->ScoreText), "0 0 0 1 2 3 4 5 ");
    // The shaded sprite keeps its name and changes only its colour, to black at half alpha.
    EXPECT_EQ(SpriteName(shade), "SingleColorAleph");
    EXPECT_EQ(shade->get_color().a, 0.5f);
    EXPECT_EQ(shade->get_color().r, 0.0f);
    EXPECT_EQ(SpriteName(rudder), "Rudder");
    for (const auto& [sprite, to] : swaps)
        EXPECT_EQ(SpriteName(sprite), to);
    // Again: nothing further changes.
    SyncAll();
    EXPECT_EQ(SpriteName(room), "IronUpgradedPlayerRoom");
}

// The running maximum: a level redeemed after a higher one repeats the higher one's change only.
TEST_F(IronSwitcherTest, ALevelRedeemedAfterAHigherOneDoesNotApplyItsOwn)
{
    SpriteToolkit::sk2dSprite* room = BoatSprite("PlayerRoom2");
    SpriteToolkit::sk2dSprite* head = BoatSprite("Figurehead");
    head->GetComponent<VexilEngine::Renderer>()->set_enabled(false);
    // Level 3 is applied twice, as the maximum of 3 and 1 is still 3, so the room never gets level
    // 1's change.
    Redeem({3, 1});
    SyncAll();
    EXPECT_TRUE(Drawn(head));
    EXPECT_EQ(SpriteName(head), "Figurehead");
    EXPECT_EQ(SpriteName(room), "PlayerRoom2");
    // Level 1 alone upgrades the room, hidden until then.
    m_Player->data->RedeemedIronLevels->Clear();
    // Level 1 has to activate the object itself. Sync still reaches the switcher on the inactive
    // object because it is a plain call that does not wait for Start.
    room->get_gameObject()->SetActive(false);
    Redeem({1});
    room->get_gameObject()->AddComponent<IronSwitcher>()->Sync();
    EXPECT_TRUE(room->get_gameObject()->get_activeSelf());
    EXPECT_EQ(SpriteName(room), "UpgradedPlayerRoom");
    EXPECT_FALSE(Drawn(head) && SpriteName(head) != "Figurehead");
}

}  // namespace
