// The endless restart: the go-away text before the flight, the two taps after it, the confirm that resets on a
// platform without a social service, the restart button's first label again after closing, and the station's
// marker.
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Framework/Socialite.h"
#include "Game/Hub/Screens/EndlessScreen.h"
#include "Game/Hub/Screens/TestSupport/StallsTestSupport.h"

#include "Platform/Transil/String.h"

using Game::ProeGui;

namespace {

class EndlessTest : public StallsTest::StallsEngineTest {
protected:
    ProeGui* Open()
    {
        VexilEngine::GameObject* holder = MakeObject("Endless");
        holder->SetActive(false);
        auto* screen = holder->AddComponent<ProeGui>();
        screen->GoAwayText = Text("GoAway");
        screen->TookFlightParent = MakeObject("AfterFlight");
        screen->CloseButton = MakeButton("Close");
        screen->RestartButton = MakeButton("Restart");
        Game::ExtensionMethods::SetText(screen->RestartButton->ButtonText, Transil::String::New("Start over"));
        VexilEngine::GameObject* cover = MakeObject("Resetter");
        Sprite(cover, {"Black"});
        screen->Resetter = cover->AddComponent<Game::GameResetter>();
        holder->SetActive(true);
        Frame();
        return screen;
    }
    static void TapRestart(ProeGui* screen) { screen->RestartButton->tappable->FireOnTap(); }
};

TEST_F(EndlessTest, BeforeTheFlightTheCharacterOnlySendsThePlayerAway)
{
    ProeGui* screen = Open();
    EXPECT_TRUE(ActiveSelf(screen->GoAwayText));
    EXPECT_FALSE(screen->TookFlightParent->get_activeSelf());
    VexilEngine::GameObject* marker = MakeObject("Marker");
    marker->AddComponent<Game::ProeNotifier>();
    Frame();
    EXPECT_FALSE(marker->get_activeSelf());
}

// No social service on this platform: the confirmation resets all the same, with the ace level one higher.
TEST_F(EndlessTest, AfterTheFlightTheSecondTapResetsWithoutASocialService)
{
    m_Player->data->HasTookFlight = true;
    m_Player->data->CurrentAceLevel = 2;
    m_Player->data->CurrentGold = 777;
    ASSERT_EQ(Game::Socialite::Get(), nullptr);
    VexilEngine::GameObject* marker = MakeObject("Marker");
    marker->get_transform()->set_localPosition(VexilEngine::Vector3{3.0f, 4.0f, 0.0f});
    auto* notifier = marker->AddComponent<Game::ProeNotifier>();
    ProeGui* screen = Open();
    EXPECT_TRUE(marker->get_activeSelf());
    EXPECT_NEAR(marker->get_transform()->get_localPosition().y, 4.0f, 0.0251f);
    EXPECT_EQ(notifier->StartLocal.y, 4.0f);
    EXPECT_FALSE(ActiveSelf(screen->GoAwayText));
    EXPECT_TRUE(screen->TookFlightParent->get_activeSelf());

    TapRestart(screen);
    EXPECT_EQ(Of(screen->RestartButton->ButtonText), "Confirm");
    EXPECT_FALSE(screen->Resetter->live);
    TapRestart(screen);
    Game::GameResetter* resetter = screen->Resetter;
    EXPECT_TRUE(resetter->live);
    EXPECT_TRUE(resetter->DoFullReset);
    // The reset itself, as the scene load after the fade runs it.
    resetter->OnLevelWasLoaded(1);
    EXPECT_EQ(m_Player->data->CurrentAceLevel, 3);
    EXPECT_EQ(m_Player->data->CurrentGold, 50);
}

TEST_F(EndlessTest, ClosingAtTheConfirmStageForgetsTheFirstTap)
{
    m_Player->data->HasTookFlight = true;
    ProeGui* first = Open();
    TapRestart(first);
    first->CloseButton->tappable->FireOnTap();
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(first));
    ProeGui* again = Open();
    EXPECT_EQ(Of(again->RestartButton->ButtonText), "Start over");
    TapRestart(again);
    EXPECT_FALSE(again->Resetter->live);
    TapRestart(again);
    EXPECT_TRUE(again->Resetter->live);
}

}  // namespace
