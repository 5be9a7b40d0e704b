// The pre-flight: the view's roll by dungeon and the title's words, the wind bar (its drain in real time at a
// near-zero time scale, one threshold a frame in order, the figure's boosts even lowering the bar, the last word
// only above 0.999, a tap during the fade-in), and the whole sequence from the confirmation: the first stroke at
// 11.1 s, nine dungeon switches before the wind, the take-off saved and the flight handed over.
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Finale/PreflightRunner.h"
#include "Game/Hub/Screens/TestSupport/ScreenTestParts.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

namespace PreflightTestsFile {

using Game::PreflightRunner;
using GameDataTest::S;
using VexilEngine::GameObject;
using VexilEngine::Time;
using VexilEngine::Vector3;
using Engine = VexilEngine::Object;

namespace {

class PreflightTest : public ScreenTest::ScreenEngineTest {
protected:
    void TearDown() override
    {
        Time::set_timeScale(1.0f);
        ScreenEngineTest::TearDown();
    }
    // The runner as its prefab holds it, its Start not yet run.
    PreflightRunner* Runner()
    {
        GameObject* holder = MakeObject("Preflight");
        holder->SetActive(false);
        auto* runner = holder->AddComponent<PreflightRunner>();
        runner->LowerBar = Sprite("LowerBar", holder);
        runner->UpperBar = Sprite("UpperBar", holder);
        runner->FadeToBlacker = Sprite("Blacker", holder);
        runner->Harkener = Part("Harkener", holder);
        runner->Harkener->SetActive(false);
        runner->WindTapParent = Part("Wind", holder);
        runner->WindTapParent->SetActive(false);
        GameObject* bar = Part("Bar", runner->WindTapParent);
        runner->ProgressBar = bar->AddComponent<SpriteToolkit::sk2dUIProgressBar>();
        runner->ProgressBar->BackgroundSprite = Sprite("BarBack", bar);
        // The bar's filling on the fixture's atlas: a clipped sprite builds from a collection.
        SpriteToolkit::sk2dSpriteCollectionData* atlas =
            MakeSpriteObject("Atlas")->GetComponent<SpriteToolkit::sk2dSprite>()->collection;
        GameObject* fill = Part("BarFill", bar);
        fill->AddComponent<VexilEngine::MeshFilter>();
        fill->AddComponent<VexilEngine::MeshRenderer>();
        auto* clipped = fill->AddComponent<SpriteToolkit::sk2dClippedSprite>();
        clipped->collection = clipped->collectionInst = atlas;
        runner->ProgressBar->clippedSpriteBar = clipped;
        runner->WindButton = Button("WindButton", runner->WindTapParent);
        runner->WindButton->tappable->get_transform()->set_position(Vector3{3.0f, -2.0f, 0.0f});
        runner->PunchMesh = Text("Punch", holder);
        // The flight it hands over to, inactive as a prefab is.
        GameObject* prefabs = MakeObject("Prefabs");
        prefabs->SetActive(false);
        runner->FlightRunnerPrefab = Part("Flight", prefabs)->AddComponent<Game::FlightRunner>();
        return runner;
    }
    // The runner in the wind phase alone: the sequence its Start begins is stopped at its first wait.
    PreflightRunner* WindPhase()
    {
        PreflightRunner* runner = Runner();
        runner->get_gameObject()->SetActive(true);
        Frame();
        runner->StopAllCoroutines();
        runner->StartCoroutine(runner->OpenTheWind());
        return runner;
    }
    void TapWind(PreflightRunner* runner) { runner->WindButton->tappable->FireOnTap(); }
};

TEST_F(PreflightTest, TheViewRollsByTheDungeonAndTheTitleHasFiveWords)
{
    const float kRolls[12] = {1, 6, 8, 9, 10, 10, 12, 12, 10, 8, 6, 1};
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(PreflightRunner::GetRotForDungeonIndex(index), kRolls[index]);
    }
    EXPECT_EQ(PreflightRunner::GetRotForDungeonIndex(-3), 1.0f);
    std::string words;
    for (int word = 1; word <= 5; ++word)
        words += PreflightRunner::TitleWord(word)->ToUtf8() + "|";
    EXPECT_EQ(words, "QUEST|OF|THE|ROWING|DEAD|");
}

TEST_F(PreflightTest, TheWindDrainsInRealTimeWhileTimeStandsNearlyStill)
{
    PreflightRunner* runner = WindPhase();
    Frame();  // the time scale drops, the bar comes up
    EXPECT_FLOAT_EQ(Time::get_timeScale(), 0.001f);
    EXPECT_TRUE(runner->WindTapParent->get_activeSelf());
    Frames(3);
    // A tap while the bar fades in puts the button back where it rests, not at the origin.
    TapWind(runner);
    EXPECT_EQ(runner->WindButton->tappable->get_transform()->get_position().x, 3.0f);
    EXPECT_GT(runner->amountTapped, 0.0f);
    Frames(8);
    EXPECT_EQ(runner->WindButton->ButtonSprite->get_color().a, 1.0f);
    // The boat lies past x = -6 (the fixture's at 0): time is all but stopped, at 1e-8.
    runner->TheArk = Engine::FindObjectOfType<Game::Ark>();
    Frame();
    EXPECT_NEAR(Time::get_timeScale(), 0.00000001f, 1e-10f);
    runner->amountTapped = 50.0f;  // below the first row, which would hold the drain for its word
    Frames(10);                    // 0.5 real seconds
    EXPECT_NEAR(runner->amountTapped, 50.0f - 10.4f * 0.5f, 1e-3f);
    EXPECT_NEAR(runner->ProgressBar->get_Value(), (50.0f - 5.2f) / 600.0f, 1e-5f);
    Frames(200);  // never below nothing
    EXPECT_EQ(runner->amountTapped, 0.0f);
    EXPECT_EQ(runner->Triggers, 0);
    // Taps add 3 to 5, or 12 to 17, never past the full bar.
    for (int i = 0; i < 300; ++i) {
        const float before = runner->amountTapped;
        TapWind(runner);
        const float added = runner->amountTapped - before;
        EXPECT_TRUE(runner->amountTapped == 600.0f || (added >= 3.0f && added <= 5.0f) ||
                    (added >= 12.0f && added <= 17.0f))
            << added;
    }
    EXPECT_EQ(runner->amountTapped, 600.0f);
}

TEST_F(PreflightTest, OneThresholdFiresAFrameInOrderAndTheBoostsSetTheBar)
{
    PreflightRunner* runner = WindPhase();
    Frames(12);
    ConsoleCapture log;
    // Half the bar at once: the 0.1 row fires, and only it; the next rows follow on later frames.
    runner->amountTapped = 300.0f;
    Frame();
    EXPECT_EQ(runner->Triggers, 1);
    EXPECT_EQ(Of(runner->PunchMesh), "QUEST");
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        runner->amountTapped = 300.0f;
        Frame();
        if (seen.empty() || seen.back() != runner->Triggers)
            seen.push_back(runner->Triggers);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Of(runner->PunchMesh), "THE");
    // The figure's boosts set the bar to their share even when it stood higher: 0.95 falls to 0.93.
    runner->Triggers = 7;
    runner->amountTapped = 570.0f;
    Frame();
    EXPECT_EQ(runner->Triggers, 8);
    EXPECT_FLOAT_EQ(runner->amountTapped, 600.0f * 0.93f);
    EXPECT_TRUE(runner->Harkener->get_activeSelf());
    Frames(6);  // 0.3 real seconds
    EXPECT_FALSE(runner->Harkener->get_activeSelf());
    EXPECT_NE(log.Text().find("Elapsed, hiding harkener"), std::string::npos);
    // The last word needs the bar essentially full.
    runner->Triggers = 9;
    runner->amountTapped = 599.4f;
    Frame();
    EXPECT_EQ(runner->Triggers, 9);
    runner->amountTapped = 600.0f;
    Frame();
    EXPECT_EQ(runner->Triggers, 10);
    EXPECT_EQ(Of(runner->PunchMesh), "DEAD");
    const std::string text = log.Text();
    size_t from = 0;
    for (int row : {1, 2, 3, 8, 10}) {
        const std::string line = "Wind threshold " + std::to_string(row) + " of 10 passed";
        from = text.find(line, from);
        ASSERT_NE(from, std::string::npos) << line << "\n" << text;
    }
}

TEST_F(PreflightTest, UprightAtTwentyFramesASecondAFullBarStillTakesOff)
{
    Game::Locator::SetPortraitForTests(true);
    PreflightRunner* runner = WindPhase();
    Frames(12);
    EXPECT_EQ(runner->tapRequired, 480.0f);
    // Each 0.05 s frame drains 0.52 of 480, more than the last row's 0.001: the row is tested on the taps' wind.
    for (int i = 0; i < 400 && runner->Triggers < 10; ++i) {
        runner->amountTapped = 480.0f;
        Frame();
    }
    EXPECT_EQ(runner->Triggers, 10);
}

TEST_F(PreflightTest, UnderTheRigItIsLaidOutInPixelsWhateverScaleItWasParentedWith)
{
    // The confirmation parents the pre-flight to the rig (a hundredth) keeping its world scale, so its local
    // scale came to 100 and its parts, laid out in pixels, a hundred times too far: the wind button was off the
    // screen and could not be tapped.
    GameObject* rig = MakeObject("CameraParent");
    rig->get_transform()->set_localScale(Vector3{0.01f, 0.01f, 0.01f});
    PreflightRunner* runner = Runner();
    runner->get_transform()->set_parent(rig->get_transform());
    ASSERT_NEAR(runner->get_transform()->get_localScale().x, 100.0f, 1e-3f);
    runner->get_gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(runner->get_transform()->get_localScale().x, 1.0f);
    EXPECT_NEAR(runner->WindTapParent->get_transform()->get_lossyScale().y, 0.01f, 1e-6f);
}

TEST_F(PreflightTest, TheSequenceRowsPassesTheTenDungeonsAndTakesOffIntoTheFlight)
{
    auto* loader = MakeObject("Loader")->AddComponent<Game::ArkLoader>();
    loader->set_enabled(false);  // the scene's loader, without building a boat of its own
    loader->OverworldLoader = MakeObject("Riverside")->AddComponent<Game::OverworldElementLoader>();
    auto* ark = Engine::FindObjectOfType<Game::Ark>();
    ark->StartPosition = Vector3{14.99f, 0.0f, 0.0f};
    ark->Place();
    PreflightRunner* runner = Runner();
    ConsoleCapture log;
    runner->get_gameObject()->SetActive(true);
    // 11.1 s of waits, each ending on a frame, to the first stroke; its boost comes in from the frame after.
    int frames = 0;
    while (runner->CurrentBoatSpeed == 0.0f && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames * 0.05, 11.1);
    EXPECT_LE(frames * 0.05, 11.9);
    EXPECT_TRUE(m_InputManager->DisableYBoundChecking);
    // Then the montage: the wind never opens before the first dungeon.
    frames = 0;
    while (!runner->WindTapParent->get_activeSelf() && frames < 6000) {
        Frame();
        ++frames;
        ASSERT_TRUE(Engine::op_Implicit(runner));
    }
    ASSERT_TRUE(runner->WindTapParent->get_activeSelf());
    EXPECT_EQ(runner->CurrentDungeon, 1);
    std::string text = log.Text();
    int switches = 0;
    for (size_t at = text.find("loading to"); at != std::string::npos; at = text.find("loading to", at + 1))
        ++switches;
    EXPECT_EQ(switches, 9);
    EXPECT_NE(text.find("loading toPyramid"), std::string::npos);
    // Taps until the boat takes off.
    for (int i = 0; i < 2000 && Engine::op_Implicit(runner) && runner->Triggers < 10; ++i) {
        if (i % 4 == 0)
            TapWind(runner);
        Frame();
    }
    ASSERT_TRUE(Engine::op_Implicit(runner));
    EXPECT_EQ(runner->Triggers, 10);
    TakeWrites();
    Frames(80);  // 0.4 s, 0.1 s, 1.5 s of real time, then 1 s of flight
    EXPECT_FALSE(Engine::op_Implicit(runner));
    EXPECT_EQ(Time::get_timeScale(), 1.0f);
    EXPECT_TRUE(m_Player->HasTookFlight());
    EXPECT_TRUE(Game::SaveGameManager::GetLatestSave()->HasTookFlight);
    EXPECT_EQ(TakeWrites(), 1);
    EXPECT_TRUE(Engine::op_Implicit(Engine::FindObjectOfType<Game::FlightRunner>()));
    text = log.Text();
    size_t from = 0;
    for (int row = 1; row <= 10; ++row) {
        const std::string line = "Wind threshold " + std::to_string(row) + " of 10 passed";
        from = text.find(line, from);
        ASSERT_NE(from, std::string::npos) << line;
    }
}

}  // namespace

}  // namespace PreflightTestsFile
