// The garden: the import at every opening (a failure leaves the stored best alone and keeps its report behind
// the ninth tap), the merge written at once, one iron level offered at a time in the order 1 to 4, the
// redemption's write and fade that re-skins the boat and closes the screen.
#include "Game/Framework/FingerTappable.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/GardenScreen.h"
#include "Game/Hub/Screens/IronSwitcher.h"
#include "Game/Hub/Screens/TestSupport/StallsTestSupport.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Saves/SaveImporter.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/ApplicationFolders.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <filesystem>
#include <fstream>
#include <string>

using Game::AgnetiGui;
using Game::QuillmarkImportData;
using GameDataTest::S;

namespace {

class GardenTest : public StallsTest::StallsEngineTest {
protected:
    void SetUp() override
    {
        StallsEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game's folder is <root>/vexil, the earlier game's <root>/quillmark.
        SetApplicationRootPath((m_Root + "/vexil").c_str());
    }
    // The earlier game's hand-over: the best score and ace level, the rest fixed.
    void HandOver(int score, int ace)
    {
        const std::string folder = m_Root + "/quillmark/Documents";
        std::filesystem::create_directories(folder);
        const std::string plain = std::to_string(score) + "]" + std::to_string(ace) + "]600]AR]xx]DP]50]70]EX]]NP]VV";
        auto* key = Transil::New<VexilEngine::GameObject>(S("Key"))->AddComponent<Game::SaveImporter>()->ImportKey;
        std::ofstream(folder + "/imp.dat", std::ios::binary)
            << Game::SaveImporter::xorIt(S(plain.c_str()), key)->ToUtf8();
    }
    AgnetiGui* Open()
    {
        VexilEngine::GameObject* holder = MakeObject("Garden");
        holder->SetActive(false);
        holder->AddComponent<Game::SaveImporter>();
        auto* garden = holder->AddComponent<AgnetiGui>();
        garden->CloseButton = MakeButton("Close");
        garden->RedeemButton = MakeButton("Redeem");
        garden->RedeemButton->get_gameObject()->SetActive(false);
        garden->Words = Text("Words");
        garden->GardenDebugTapper = MakeObject("Debug")->AddComponent<Game::FingerTappable>();
        garden->DebugText = Text("DebugText");
        garden->DebugText->get_gameObject()->SetActive(false);
        garden->BlackFader = Sprite(MakeObject("Black"), {"Black"});
        garden->BlackFader->get_transform()->set_parent(holder->get_transform());
        holder->SetActive(true);
        Frame();
        return garden;
    }
    static QuillmarkImportData* Record(int score, int ace)
    {
        auto* record = Transil::New<QuillmarkImportData>();
        record->Initialised = true;
        record->BestAllTimeScore = score;
        record->BestAceLevel = ace;
        return record;
    }
    static bool Offering(AgnetiGui* garden) { return garden->RedeemButton->get_gameObject()->get_activeSelf(); }
};

TEST_F(GardenTest, AFailedImportLeavesTheStoredBestAndKeepsItsReportBehindTheNinthTap)
{
    QuillmarkImportData* best = Record(7000, 2);
    m_Player->data->BestImportData = best;
    LogCapture log;
    int writes = 0;
    AgnetiGui* garden = nullptr;
    writes = WritesOf([&] { garden = Open(); });  // no hand-over in the earlier game's folder
    const std::string text = log.Stop();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(m_Player->data->BestImportData, best);
    EXPECT_EQ(m_Player->data->BestImportData->BestAllTimeScore, 7000);
    const std::string report = garden->GetComponent<Game::SaveImporter>()->OutputMessage->ToUtf8();
    ASSERT_FALSE(report.empty());
    EXPECT_NE(text.find("Failed to import save data" + report), std::string::npos) << text;
    EXPECT_EQ(Of(garden->DebugText), report);
    // Level 1 is achieved by the stored best: offered.
    EXPECT_EQ(garden->levelToRedeem, 1);
    for (int tap = 1; tap <= 8; ++tap)
        garden->GardenDebugTapper->FireOnTap();
    EXPECT_FALSE(ActiveSelf(garden->DebugText));
    EXPECT_TRUE(ActiveSelf(garden->Words));
    garden->GardenDebugTapper->FireOnTap();
    EXPECT_TRUE(ActiveSelf(garden->DebugText));
    EXPECT_FALSE(ActiveSelf(garden->Words));
    EXPECT_FALSE(Offering(garden));
}

TEST_F(GardenTest, EveryOpeningImportsAndMergesIntoTheStoredBestAtOnce)
{
    m_Player->data->BestImportData = Record(7000, 2);
    HandOver(123, 4);
    LogCapture log;
    AgnetiGui* garden = Open();
    EXPECT_NE(log.Stop().find("Successfuly imported data"), std::string::npos);
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->BestImportData, nullptr);
    EXPECT_EQ(saved->BestImportData->BestAllTimeScore, 7000);
    EXPECT_EQ(saved->BestImportData->BestAceLevel, 4);
    EXPECT_EQ(Of(garden->DebugText).rfind("Successfully imported and combined to: \r\n", 0), 0u);
    // A better hand-over at the next opening raises the best again.
    HandOver(12000, 1);
    Open();
    EXPECT_EQ(m_Player->data->BestImportData->BestAllTimeScore, 12000);
    EXPECT_EQ(m_Player->data->BestImportData->BestAceLevel, 4);
}

TEST_F(GardenTest, OneLevelIsOfferedAtATimeAndRedeemingItReskinsTheBoatAndCloses)
{
    HandOver(6000, 1);                    // iron level 1 by the score
    m_Player->data->CurrentAceLevel = 2;  // iron level 3 by the ace level
    VexilEngine::GameObject* room = MakeObject("Room");
    SpriteToolkit::sk2dSprite* roomSprite = Sprite(room, {"PlayerRoom2", "UpgradedPlayerRoom"});
    room->AddComponent<Game::IronSwitcher>();
    Frame();
    EXPECT_EQ(SpriteName(roomSprite), "PlayerRoom2");

    AgnetiGui* garden = Open();
    EXPECT_EQ(garden->levelToRedeem, 1);
    EXPECT_TRUE(Offering(garden));
    EXPECT_EQ(Of(garden->Words),
              "Ah, I see that you acheived Freedom...\r\n\r\n I think your current quarters should reflect this");
    SpriteToolkit::sk2dSprite* fader = garden->BlackFader;
    garden->RedeemButton->tappable->FireOnTap();
    // Stored and written before the fade starts.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->RedeemedIronLevels->ContainsKey(1));
    // The fade runs to its end: no second redemption, no close.
    EXPECT_FALSE(ColliderOn(garden->RedeemButton->tappable));
    EXPECT_FALSE(ColliderOn(garden->CloseButton->tappable));
    EXPECT_EQ(WritesOf([&] { garden->redeemButton_OnTap(nullptr, nullptr); }), 0);
    Frames(20, 0.05);  // 1 s: black, the boat not yet re-skinned
    EXPECT_EQ(fader->get_color().a, 1.0f);
    EXPECT_EQ(SpriteName(roomSprite), "PlayerRoom2");
    Frames(6, 0.05);  // 1.3 s
    EXPECT_EQ(SpriteName(roomSprite), "UpgradedPlayerRoom");
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(garden));
    Frames(20, 0.05);  // 2.3 s: the screen gone, the fader outliving it a little
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(garden));
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(fader));
    EXPECT_EQ(fader->get_transform()->get_parent(), nullptr);
    Frames(20, 0.05);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(fader));

    // The next opening offers level 3.
    AgnetiGui* again = Open();
    EXPECT_EQ(again->levelToRedeem, 3);
    EXPECT_EQ(Of(again->Words), "Excellent work Ace, We shall add a figurehead in your honor!");
}

TEST_F(GardenTest, TheLastLevelNamesTheCombinedAceAndNothingLeftOffersNothing)
{
    EXPECT_EQ(AgnetiGui::OfferLine(4, 3), "Incredible! Ace Level 3! We will be unstoppable");
    EXPECT_EQ(AgnetiGui::OfferLine(2, 0), "Oh my, you achieved such a score! That deserves to go on the wall");
    m_Player->data->CurrentAceLevel = 3;
    m_Player->data->RedeemedIronLevels->set_Item(3, true);
    AgnetiGui* garden = Open();
    EXPECT_EQ(garden->levelToRedeem, 4);
    EXPECT_EQ(Of(garden->Words), "Incredible! Ace Level 3! We will be unstoppable");

    m_Player->data->RedeemedIronLevels->set_Item(4, true);
    AgnetiGui* idle = Open();
    EXPECT_EQ(idle->levelToRedeem, -1);
    EXPECT_FALSE(Offering(idle));
    EXPECT_EQ(Of(idle->Words), "What do you think of my garden?");
    // A redeem tap with nothing offered stores and writes nothing.
    EXPECT_EQ(WritesOf([&] { idle->redeemButton_OnTap(nullptr, nullptr); }), 0);
    EXPECT_EQ(m_Player->data->RedeemedIronLevels->get_Count(), 2);
    idle->CloseButton->tappable->FireOnTap();
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(idle));
}

}  // namespace
