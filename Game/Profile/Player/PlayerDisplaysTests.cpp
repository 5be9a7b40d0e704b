// The boat's displays of the profile: the imported score's counter.
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Player/QuillmarkCounter.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <string>

using GameDataTest::S;

namespace {

class PlayerDisplaysTest : public ProfileTest::ProfileEngineTest {
protected:
    // An object with a renderer, as the scene's parts have.
    VexilEngine::GameObject* Drawn(const char* name)
    {
        // The renderer goes on before the text or sprite is added; Shown reads it without a null
        // check, so it suits only parts that have one.
        VexilEngine::GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object;
    }
    Game::QuillmarkCounter* MakeCounter()
    {
        VexilEngine::GameObject* holder = MakeObject("Counter");
        auto* score = Drawn("Score")->AddComponent<SdfText::SdfTextMesh>();
        auto* caption = Drawn("Caption")->AddComponent<SdfText::SdfTextMesh>();
        auto* frame = Drawn("Frame")->AddComponent<SpriteToolkit::sk2dSprite>();
        // The holder is switched off while the counter is added, which holds Awake back until the
        // three fields are set. On an active holder Awake would run with null fields and hide
        // nothing, and the first checks below would fail.
        holder->SetActive(false);
        auto* counter = holder->AddComponent<Game::QuillmarkCounter>();
        counter->ScoreText = score;
        counter->FreedomText = caption;
        counter->Sprite = frame;
        holder->SetActive(true);
        return counter;
    }
    static bool Shown(VexilEngine::Component* part)
    {
        return part->GetComponent<VexilEngine::Renderer>()->get_enabled();
    }
};

TEST_F(PlayerDisplaysTest, TheCounterShowsTheImportedScoreDigitByDigit)
{
    Game::ThePlayer* player = MakePlayer();
    Game::QuillmarkCounter* counter = MakeCounter();
    ASSERT_NE(counter->ScoreText->GetComponent<VexilEngine::Renderer>(), nullptr);
    EXPECT_FALSE(Shown(counter->ScoreText));
    EXPECT_FALSE(Shown(counter->FreedomText));
    EXPECT_FALSE(Shown(counter->Sprite));
    // The profile exists but has no import record, so Go takes its hiding branch.
    counter->Go();  // nothing imported
    EXPECT_FALSE(Shown(counter->Sprite));

    // Only the record's presence counts, not its initialised flag.
    player->data->BestImportData = Transil::New<Game::QuillmarkImportData>();
    player->data->BestImportData->BestAllTimeScore = 1234;
    LogCapture log;
    counter->Go();
    EXPECT_NE(log.Stop().find("Read import score of1234"), std::string::npos);
    // The score is padded to 00001234 and a blank follows each digit, the last one included.
    EXPECT_EQ(counter->ScoreText->get_text()->ToUtf8(), "0 0 0 0 1 2 3 4 ");
    EXPECT_TRUE(Shown(counter->ScoreText));
    EXPECT_TRUE(Shown(counter->FreedomText));
    EXPECT_TRUE(Shown(counter->Sprite));
    // Eight digits are a minimum width: a ninth is kept, not cut off.
    EXPECT_EQ(Game::QuillmarkCounter::SpacedScore(123456789)->ToUtf8(), "1 2 3 4 5 6 7 8 9 ");
}

}  // namespace
