// The secret recruits: the jump counter's eleventh jump recruits "Robber" once and saves it at once, the "Ninja"
// figure only docked at 7 and until captured, the announcement holding the time scale and panning and giving
// both back at its end or when its scene goes mid-way, and the typewriter's letter, space and hold timing.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "TestSupport/LogCapture.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>

using namespace Game;
using GameDataTest::S;
using VexilEngine::GameObject;
using SceneObject = VexilEngine::Object;

namespace {

class SecretCollectTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadedRepository();
        m_Player = ThePlayer::Get();
        MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources =
            Transil::Array<VexilEngine::AudioSource*>::New(0);
        m_Input = MakeObject("Input")->AddComponent<MainInputManager>();
        auto* prefabs = MakeObject("Prefabs")->AddComponent<PrefabManager>();
        prefabs->get_gameObject()->AddComponent<ProfilePrefabs>()->CollectPrefab = MakeNotifier();
        MainInputManager::instance = m_Input;
    }
    void TearDown() override
    {
        VexilEngine::Time::set_timeScale(1.0f);
        MainInputManager::instance = nullptr;
        PrefabManager::instance = nullptr;
        Jukebox::instance = nullptr;
        ProfileEngineTest::TearDown();
    }
    SecretCollectNotifier* MakeNotifier()
    {
        GameObject* object = MakeObject("Collect");
        auto* notifier = object->AddComponent<SecretCollectNotifier>();
        auto child = [this, object](const char* name) {
            GameObject* c = MakeObject(name);
            c->get_transform()->set_parent(object->get_transform());
            return c;
        };
        notifier->SecretText = child("Secret")->AddComponent<SdfText::SdfTextMesh>();
        notifier->CollectText = child("Collect")->AddComponent<SdfText::SdfTextMesh>();
        notifier->SayText = child("Say")->AddComponent<SdfText::SdfTextMesh>();
        notifier->MobSprite = Sprite(child("Mob"));
        notifier->ColorBack = Sprite(child("Back"));
        return notifier;
    }
    // A sprite on an atlas without sprites: names are asked for and not found.
    static SpriteToolkit::sk2dSprite* Sprite(GameObject* object)
    {
        auto* atlas = object->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
        atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
        atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(0);
        atlas->spriteCollectionName = S("SecretAtlas");
        auto* sprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
        sprite->collection = sprite->collectionInst = atlas;
        return sprite;
    }
    // The captures of the profile the store would start with now.
    static bool SavedCapture(const char* name)
    {
        PlayerData* saved = SaveGameManager::GetLatestSave();
        return saved != nullptr && saved->capturedMobs->ContainsKey(S(name));
    }
    static int LiveNotifiers() { return SceneObject::FindObjectsOfType<SecretCollectNotifier>()->Length() - 1; }

    ThePlayer* m_Player = nullptr;
    MainInputManager* m_Input = nullptr;
};

}  // namespace

TEST_F(SecretCollectTest, TheEleventhJumpRecruitsTheRobberOnceAndSavesItAtOnce)
{
    auto* tracker = MakeObject("Tracker")->AddComponent<JumpTracker>();
    Frame();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(tracker->NotifyJump()) << i;
    EXPECT_EQ(LiveNotifiers(), 0);
    EXPECT_TRUE(tracker->NotifyJump());
    EXPECT_TRUE(m_Player->HasCapturedMob(S("Robber")));
    EXPECT_TRUE(SavedCapture("Robber"));  // a restart right after still has it
    EXPECT_EQ(LiveNotifiers(), 1);
    Frames(3);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), SecretCollectNotifier::kSlowTimeScale);
    EXPECT_TRUE(m_Input->DisablePan);
    // Past the twelfth jump (a new scene's tracker counting again) the captured monster quiets it for good.
    auto* again = MakeObject("Tracker2")->AddComponent<JumpTracker>();
    Frame();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(again->NotifyJump());
    EXPECT_FALSE(again->NotifyJump());
    EXPECT_EQ(again->Jumps, -99999999);
    EXPECT_EQ(LiveNotifiers(), 1);
}

TEST_F(SecretCollectTest, TheAnnouncementGivesBackTimeAndPanningAtItsEndOrWhenItsSceneGoes)
{
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort);
        auto* notifier = SceneObject::Instantiate<SecretCollectNotifier>(ProfilePrefabs::Get()->CollectPrefab);
        notifier->GoWith(Repository::Get()->GetMobByName(S("Robber")), S("Hi|There you are"));
        Frames(10);
        EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), SecretCollectNotifier::kSlowTimeScale);
        EXPECT_TRUE(m_Input->DisablePan);
        if (cutShort)
            SceneObject::Destroy(notifier->get_gameObject());  // what loading the hub does to it
        else
            Frames(200);  // about 8 s of real time
        Frame();
        EXPECT_FALSE(SceneObject::op_Implicit(notifier));
        EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
        EXPECT_FALSE(m_Input->DisablePan);
    }
}

// A notifier that lost a part, or an unknown recruit, logs and goes without slowing time or holding the pan.
TEST_F(SecretCollectTest, AnAnnouncementWithoutItsPartsOrRecruitLogsAndGoes)
{
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        auto* notifier = SceneObject::Instantiate<SecretCollectNotifier>(ProfilePrefabs::Get()->CollectPrefab);
        MobTemplate* mob = Repository::Get()->GetMobByName(S("Robber"));
        if (missing == 0)
            notifier->MobSprite = nullptr;
        else if (missing == 1)
            notifier->SayText = nullptr;
        else
            mob = nullptr;
        LogCapture log;
        notifier->GoWith(mob, S("Hi"));
        Frames(3);
        EXPECT_NE(log.Stop().find("missing its sprites, texts or recruit"), std::string::npos);
        EXPECT_FALSE(SceneObject::op_Implicit(notifier));
        EXPECT_FLOAT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
        EXPECT_FALSE(m_Input->DisablePan);
    }
}

TEST_F(SecretCollectTest, TheTypewriterWaitsPerLetterNotPerSpaceBlipsEverySecondStepAndHoldsByLength)
{
    struct Case {
        std::string text;
        int letterWaits;
        float hold;
        int blips;  // on a fresh notifier
    };
    const Case cases[] = {
        {"a b", 3, 1.06f, 2},                  // the space joins the "a" step
        {"", 1, 1.0f, 1},                      // the empty line: one step, the shortest hold
        {std::string(15, 'x'), 16, 1.3f, 8},   // 16 steps
        {std::string(45, 'x'), 46, 1.6f, 23},  // the hold stops growing at 30
    };
    constexpr double kDt = 0.002;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* notifier = SceneObject::Instantiate<SecretCollectNotifier>(ProfilePrefabs::Get()->CollectPrefab);
        bool done = false;
        struct Waiter {
            static Transil::Enumerator Run(SecretCollectNotifier* n, Transil::String* text, bool* done)
            {
                co_yield n->StartCoroutine(n->RevealText(text));
                *done = true;
            }
        };
        LogCapture log;
        const double start = s_Now;
        notifier->StartCoroutine(Waiter::Run(notifier, S(c.text.c_str()), &done));
        int frames = 0;
        while (!done && frames < 5000) {
            Frame(kDt);
            ++frames;
        }
        const int blips = LogCapture::CountOccurrences(log.Stop(), "Jukebox has no pitch sources");
        ASSERT_TRUE(done);
        EXPECT_EQ(Transil::String::ToUtf8(notifier->SayText->get_text()), c.text);
        EXPECT_EQ(blips, c.blips);
        const double expected = c.letterWaits * 0.045 + c.hold;
        // Each wait ends on the first frame past it, and hands over a frame later at most.
        EXPECT_NEAR(s_Now - start, expected, (c.letterWaits + 1) * 2 * kDt + kDt);
        SceneObject::Destroy(notifier->get_gameObject());
        Frame();
    }
}

TEST_F(SecretCollectTest, TheNinjaStaysOnlyDockedAtSevenUntilCapturedAndATapRecruitsAndSavesIt)
{
    struct Case {
        int docked;
        bool captured;
        bool stays;
    };
    const Case cases[] = {{7, false, true}, {6, false, false}, {0, false, false}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.docked << " " << c.captured);
        m_Player->data->CurrentlyDockedAt = c.docked;
        m_Player->data->capturedMobs->Clear();
        if (c.captured)
            m_Player->data->capturedMobs->set_Item(S("Ninja"), true);
        GameObject* figure = MakeObject("Ninja");
        Sprite(figure);
        auto* ninja = figure->AddComponent<HiddenNinja>();
        ninja->MyTappable = figure->AddComponent<FingerTappable>();
        Frame();
        ASSERT_EQ(SceneObject::op_Implicit(figure), c.stays);
        if (!c.stays)
            continue;
        ninja->MyTappable->FireOnTap();
        Frames(10);  // past the fade in
        EXPECT_TRUE(m_Player->HasCapturedMob(S("Ninja")));
        EXPECT_TRUE(SavedCapture("Ninja"));
        EXPECT_EQ(LiveNotifiers(), 1);
        Frames(200);
        EXPECT_FALSE(SceneObject::op_Implicit(figure));
        EXPECT_EQ(LiveNotifiers(), 0);
    }
}
