// The reward screen: the button's two labels, the refusal of an unknown quest type, the treasure's pieces (gold in
// 4 to 7, power and thought in 2 to 4, dust in ones), the capture's burst by the particle setting and its extras
// paid and saved at once, the crate that breaks on the tap passing 50, and the way home (the time locked or added,
// the token purged, the hub asked for).
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/ItemNotification.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Player/TreasureUnlockBar.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/RewardScreen.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "TestSupport/LogCapture.h"

#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Game;
using GameDataTest::S;
using SceneObject = VexilEngine::Object;
using VexilEngine::GameObject;

namespace {

// Checks the reward screen by assembling it from bare scene objects, stepping engine frames, and
// reading back its texts, the player's data, the latest save and the log. The fixture brings up
// the engine, then the repository and the player, then a jukebox. MakeScreen wires a screen whose
// Start waits for the next frame, so a test finishes its own wiring before it steps. Later stages
// are reached by running enough frames, or at once by direct calls such as DoPowerup and
// TreasurePieces. The jukebox, the prefab registry and the dungeon cache are static state shared
// between tests, so TearDown clears them.
class RewardScreenTest : public ProfileTest::ProfileEngineTest {
protected:
    // The broken crate's pieces are rigid bodies; the doors' and the crate's bursts are particles.
    void AddModules(EngineTestScope::Modules& modules) const override
    {
        ProfileEngineTest::AddModules(modules);
        modules.push_back(Module::Physics);
        modules.push_back(ProfileTest::kParticlesModule);
    }
    void AddManagers() override
    {
        ProfileEngineTest::AddManagers();
        auto* physics = MakeEngineObject<PhysicsManager>();
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, physics);
    }
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal assertion in the base's SetUp only returns from that function, so without this
        // check the loading below would run on an engine that did not come up.
        if (HasFatalFailure())
            return;
        m_Repo = LoadedRepository();
        m_Player = ThePlayer::Get();
        // The pitch sources are an array of length 0 rather than null.
        MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources =
            Transil::Array<VexilEngine::AudioSource*>::New(0);
    }
    void TearDown() override
    {
        // The static pointers would outlive the scene's objects, so they are cleared before the
        // base tears the engine down; otherwise the next test could pick up a dead jukebox or
        // registry.
        Jukebox::instance = nullptr;
        PrefabManager::instance = nullptr;
        Dungeon::ClearCache();
        ProfileEngineTest::TearDown();
    }
    template <class T>
    T* Part(GameObject* parent, const char* name)
    {
        GameObject* object = MakeObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        return object->AddComponent<T>();
    }
    SpriteToolkit::sk2dSprite* SpritePart(GameObject* parent, const char* name)
    {
        // MakeSpriteObject already puts the sprite on the object, so it is fetched here; Part adds
        // its component instead.
        GameObject* object = MakeSpriteObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        return object->GetComponent<SpriteToolkit::sk2dSprite>();
    }
    // The screen with the quests to show; started by the next frame.
    RewardAnimationScreen* MakeScreen(std::initializer_list<Quest*> quests)
    {
        GameObject* object = MakeObject("Rewards");
        // The fields are filled after the component is added, which works only because Start waits
        // for the next frame. A test that needs more, such as theCube or SidingOpenParticles, sets
        // it on the returned screen before stepping.
        auto* screen = object->AddComponent<RewardAnimationScreen>();
        screen->rewardSprite = SpritePart(object, "Reward");
        screen->rewardName = Part<SdfText::SdfTextMesh>(object, "Name");
        screen->rewardText = Part<SdfText::SdfTextMesh>(object, "Text");
        GameObject* rescued = MakeSpriteObject("Rescued");
        rescued->get_transform()->set_parent(object->get_transform());
        screen->rescuedSprite = rescued->AddComponent<SpriteToolkit::sk2dSpriteAnimator>();
        screen->rescuedPlatform = SpritePart(object, "Platform");
        screen->returnHomeButton = Part<FingerTappable>(object, "Home");
        // The label must sit under the button, since Label finds it by searching the button's
        // children.
        Part<SdfText::SdfTextMesh>(screen->returnHomeButton->get_gameObject(), "HomeLabel");
        screen->ReminderPanel = MakeQuestPanel("Reminder");
        screen->LeftSiding = SpritePart(object, "Left");
        screen->RightSiding = SpritePart(object, "Right");
        screen->SidingParent = MakeObject("Sidings");
        // The bar's prefab is a live object in the scene, so a search for bars returns it along
        // with the screen's copy; the treasure test tells the two apart by this pointer.
        screen->treasureUnlockPrefab = MakeObject("BarPrefab")->AddComponent<TreasureUnlockBar>();
        screen->rewardList = Transil::List<Quest*>::New();
        for (Quest* quest : quests)
            screen->rewardList->Add(quest);
        return screen;
    }
    static Quest* QuestOf(QuestType type, int gold = 0, int dust = 0)
    {
        // The texts and sprite name are the same for each type, so tests differ only in the type
        // and the extras. Gold and dust default to 0; a test wanting power sets it on the returned
        // quest.
        auto* quest = Transil::New<Quest>();
        quest->questType = type;
        quest->Title = S("A quest");
        quest->CompletionDescription = S("Done");
        quest->UnlockInformation = S("Mummy");
        quest->RewardSprite = S("Bradd");
        quest->RewardText = S("Hello|There");
        quest->AdditionalGold = gold;
        quest->AdditionalDust = dust;
        return quest;
    }
    static std::string Label(RewardAnimationScreen* screen)
    {
        return Transil::String::ToUtf8(
            screen->returnHomeButton->GetComponentInChildren<SdfText::SdfTextMesh>()->get_text());
    }
    Dungeon* PlayedDungeon(int32_t index)
    {
        Dungeon* dungeon = Dungeon::CreateFromTemplate(m_Repo->GetDungeonByIndex(index));
        // The token is the object that going home must purge, and it carries the dungeon whose
        // time is recorded. Its name is what the test later searches for.
        auto* token = MakeObject("TokenFromOverworld")->AddComponent<DungeonToken>();
        token->DungeonToPlay = dungeon;
        return dungeon;
    }

    // The registry's gain notice: its scale curve settles at 0.5, it does not rise, and it stays fully shown.
    void RegisterNotice()
    {
        GameObject* object = MakeObject("Notice");
        auto* notice = object->AddComponent<ItemNotification>();
        notice->itemMesh = Part<SdfText::SdfTextMesh>(object, "Item");
        notice->currencyMesh = Part<SdfText::SdfTextMesh>(object, "Amount");
        notice->currencyIcon = SpritePart(object, "Icon");
        // Two keys, at time 0 (left by key{}) and time 1. Each call below passes the same start
        // and end, so the value holds still and a test need not hit an exact moment of the
        // animation.
        auto curve = [](float start, float end) {
            auto* made = Transil::New<VexilEngine::AnimationCurve>();
            auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
            VexilEngine::Keyframe key{};
            key.m_Value = start;
            keys->Set(0, key);
            key.m_Time = 1.0f;
            key.m_Value = end;
            keys->Set(1, key);
            made->SetKeys(keys);
            return made;
        };
        // The 0.5 is read back as the notice's world scale; being different from 1, it shows that
        // the curve was applied.
        notice->TextScaleCurve = curve(0.5f, 0.5f);
        notice->YCurve = curve(0.0f, 0.0f);
        notice->AlphaCurve = curve(1.0f, 1.0f);
        MakeObject("Prefabs")->AddComponent<PrefabManager>()->ItemNotificationPrefab = notice;
    }
    // The notices shown on the prize (the registry's own one aside).
    static std::vector<ItemNotification*> NoticesOn(RewardAnimationScreen* screen)
    {
        std::vector<ItemNotification*> found;
        // The search also returns the notice that serves as the prefab. That one has no parent, so
        // keeping only direct children of the prize's transform drops it.
        Transil::Array<ItemNotification*>* all = SceneObject::FindObjectsOfType<ItemNotification>();
        for (int32_t i = 0; i < all->Length(); ++i)
            if (all->Get(i)->get_transform()->get_parent() == screen->rewardSprite->get_transform())
                found.push_back(all->Get(i));
        return found;
    }

    Repository* m_Repo = nullptr;
    ThePlayer* m_Player = nullptr;
};

}  // namespace

TEST_F(RewardScreenTest, TheButtonReadsNextRewardWhileQuestsWaitAndAnUnknownTypeIsRefused)
{
    // Three quests make both labels appear: the first is up after one frame, the first tap brings
    // the second with one still waiting, and the second tap brings the last with the list empty.
    RewardAnimationScreen* screen =
        MakeScreen({QuestOf(QuestType::Capture), QuestOf(QuestType::Capture), QuestOf(QuestType::Capture)});
    Frame();
    EXPECT_EQ(Label(screen), "Next\nReward");
    EXPECT_EQ(Transil::String::ToUtf8(screen->rewardText->get_text()), "Capture Complete!");
    screen->returnHomeButton->FireOnTap();
    EXPECT_EQ(Label(screen), "Next\nReward");
    screen->returnHomeButton->FireOnTap();
    EXPECT_EQ(Label(screen), "Return\nHome");
    EXPECT_EQ(screen->rewardList->get_Count(), 0);

    // If DoReward throws nothing, this stays empty and the search below fails, so a silently
    // accepted type is caught too. The value 150 must appear in the message as a number.
    std::string raised;
    try {
        screen->DoReward(QuestOf(QuestType(150)));
    } catch (const Transil::ScriptException& e) {
        raised = Transil::DescribeException(e.Get());
    }
    EXPECT_NE(raised.find("Didnt recognise reward type: 150- Bugging out"), std::string::npos) << "[" << raised << "]";
}

TEST_F(RewardScreenTest, TreasureComesInFourToSevenGoldPiecesTwoToFourOfPowerAndDustInOnes)
{
    Quest* quest = QuestOf(QuestType::Treasure, 100, 10);
    quest->AdditionalPower = 12;
    // Counts how often each number of gold pieces came up. If the four counts are equally likely,
    // 200 draws miss one of them with a chance of about 4 x 0.75^200, below 1e-24.
    std::map<size_t, int> goldCounts;
    for (int draw = 0; draw < 200; ++draw) {
        std::map<CurrencyType, std::vector<int32_t>> by;
        for (const auto& [currency, amount] : RewardAnimationScreen::TreasurePieces(quest->GetAdditionalRewards()))
            by[currency].push_back(amount);
        const std::vector<int32_t>& gold = by[CurrencyType::Gold];
        ASSERT_GE(gold.size(), 4u);
        ASSERT_LE(gold.size(), 7u);
        ++goldCounts[gold.size()];
        const float n = float(gold.size());
        for (int32_t piece : gold) {
            // With 4 pieces the range is 100 / 5.2 = 19.2, cut to 19 and lowered by 1 for
            // rounding, up to 100 / 2.8 = 35.7, cut to 35. The pieces need not add up to 100 (four
            // of 19 make 76), so each is checked and not the sum.
            EXPECT_GE(piece, int32_t(100.0f / (n * 1.3f)) - 1);
            EXPECT_LE(piece, int32_t(100.0f / (n * 0.7f)));
        }
        EXPECT_EQ(by[CurrencyType::Dust], std::vector<int32_t>(10, 1));
        // Even in 4 pieces at the largest divisor, 12 / (4 x 1.3) = 2.3 is cut to 2, so no piece
        // of power shrinks to nothing.
        EXPECT_GE(by[CurrencyType::Power].size(), 2u);
        EXPECT_LE(by[CurrencyType::Power].size(), 4u);
        // The quest gives no thought, so no piece may carry it; the lookup makes an empty list
        // when the key is absent.
        EXPECT_TRUE(by[CurrencyType::Thought].empty());
    }
    EXPECT_EQ(goldCounts.size(), 4u);  // every count from 4 to 7 occurs
}

TEST_F(RewardScreenTest, TheCaptureBurstsByTheParticleSettingAndPaysItsExtrasSavingEachAtOnce)
{
    // 7 lies beyond the named settings and must fall to the largest burst, like 2.
    const std::pair<int32_t, int32_t> bursts[] = {{0, 16}, {1, 28}, {2, 40}, {7, 40}};
    for (auto [setting, size] : bursts)
        EXPECT_EQ(RewardAnimationScreen::CaptureBurstSize(setting), size) << setting;

    const int32_t gold = m_Player->data->CurrentGold;
    RewardAnimationScreen* screen = MakeScreen({QuestOf(QuestType::Capture, 30)});
    Frames(300, 0.05);  // the doors, the knocks, the burst, the words and the payout: under 10 s with every wait
    EXPECT_EQ(m_Player->data->CurrentGold, gold + 30);
    // Saved as it was paid, before any "Return Home".
    SaveGameManager::cachedGameSettings = nullptr;
    PlayerData* saved = SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->CurrentGold, gold + 30);
    // The button was made at its parent's origin, so a height of 0 is its starting place.
    EXPECT_NEAR(screen->returnHomeButton->get_transform()->get_localPosition().y, 0.0f, 1e-3);  // slid back in
}

TEST_F(RewardScreenTest, TheCrateBreaksOnTheTapThatTakesItPastFiftyPoints)
{
    // Each tap draws its points anew, so thirty runs try many sequences.
    for (int run = 0; run < 30; ++run) {
        RewardAnimationScreen* screen = MakeScreen({QuestOf(QuestType::Capture)});
        screen->theCube = MakeObject("Crate");
        int taps = 0;
        float before = 0.0f;
        // The cap of 40 only ends the loop if the crate never breaks; a working one is done by the
        // 17th tap.
        while (!screen->revealing && taps < 40) {
            before = screen->currentPoints;
            screen->DoPowerup();
            ++taps;
        }
        EXPECT_TRUE(screen->revealing);
        // Exactly 50 does not break the crate: ten taps of 5 leave it whole and the eleventh opens
        // it.
        EXPECT_LE(before, 50.0f);
        EXPECT_GT(screen->currentPoints, 50.0f);
        // All eights give the fewest taps, 6 x 8 = 48 and then 56 on the 7th; all threes give the
        // most, 16 x 3 = 48 and then 51 on the 17th.
        EXPECT_GE(taps, 7);
        EXPECT_LE(taps, 17);
        // Destruction takes effect with the frame, so the crate is looked at only afterwards. No
        // broken pieces or burst are wired here, so the break must manage without them.
        Frame();
        EXPECT_FALSE(SceneObject::op_Implicit(screen->theCube));
        SceneObject::Destroy(screen->get_gameObject());
    }
}

TEST_F(RewardScreenTest, GoingHomeAddsTheRunsTimeUnlessLockedPurgesTheTokenAndAsksForTheHub)
{
    // No music plays here: the scene has no jukebox.
    SceneObject::Destroy(Jukebox::Get()->get_gameObject());
    // Cleared after Get has found the object to destroy; the frame that follows lets it go before
    // a screen is made.
    Jukebox::instance = nullptr;
    Frame();
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        Dungeon* dungeon = PlayedDungeon(2);
        Dungeon::ClearCache();
        // Both tables are emptied so that key 2 can come only from this pass. The lock is set
        // afterwards, since clearing LockedTimes would undo it.
        m_Player->data->SceneTimes->Clear();
        m_Player->data->LockedTimes->Clear();
        if (locked)
            m_Player->LockDungeonTime(2);
        RewardAnimationScreen* screen = MakeScreen({QuestOf(QuestType::Rescue)});
        Frames(4);
        // The request for the hub is seen only in the log, so the capture starts just before the
        // tap. With a single quest, that first tap already means going home.
        LogCapture log;
        screen->returnHomeButton->FireOnTap();
        const std::string text = log.Stop();
        EXPECT_NE(text.find("'Overworld'"), std::string::npos) << text;
        EXPECT_EQ(m_Player->data->SceneTimes->ContainsKey(2), !locked);
        // Lets the token's destruction take effect; a token left over would also be found in the
        // second pass.
        Frame();
        EXPECT_FALSE(SceneObject::op_Implicit(GameObject::Find(S("TokenFromOverworld"))));
        PlayerData* saved = SaveGameManager::GetLatestSave();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->SceneTimes->ContainsKey(2), !locked);
        (void)dungeon;
        SceneObject::Destroy(screen->get_gameObject());
        Frame();
    }
}

TEST_F(RewardScreenTest, TheTreasureOpensOnTheBarsReleaseAndPaysItsDustPieceByPieceSavingEach)
{
    const int32_t dust = m_Player->data->CurrentDust;
    RewardAnimationScreen* screen = MakeScreen({QuestOf(QuestType::Treasure, 0, 10)});
    Frames(30);  // past the reminder and the chest's fade
    TreasureUnlockBar* bar = nullptr;
    Transil::Array<TreasureUnlockBar*>* bars = SceneObject::FindObjectsOfType<TreasureUnlockBar>();
    for (int32_t i = 0; i < bars->Length(); ++i)
        if (bars->Get(i) != screen->treasureUnlockPrefab)
            bar = bars->Get(i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->get_transform()->get_parent(), screen->get_transform());
    EXPECT_EQ(m_Player->data->CurrentDust, dust);  // nothing before the bar opens
    bar->sliderUIItem_OnRelease();                 // a release with no locks left opens the treasure
    Frames(160);                                   // ten pieces at most 0.4 s apart, each wait ending on a frame
    // Dust is paid in ones, so the pieces add up to exactly 10, which truncated gold pieces would
    // not promise.
    EXPECT_EQ(m_Player->data->CurrentDust, dust + 10);
    PlayerData* saved = SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->CurrentDust, dust + 10);
}

// The prize's transform may carry its atlas's texel scale (a prefab's sprite at a hundredth): the capture's gold
// notice still rises from the middle of the monster's picture, at the screen's size, whatever that scale.
TEST_F(RewardScreenTest, ThePayoutsNoticeStandsOnThePrizesMiddleAtTheScreensSizeWhateverItsTexelScale)
{
    // Registered once for both passes; it must be in place before the payout makes its notice.
    RegisterNotice();
    for (float texel : {1.0f, 0.0125f}) {
        SCOPED_TRACE(texel);
        RewardAnimationScreen* screen = MakeScreen({QuestOf(QuestType::Capture, 30)});
        screen->rewardSprite->get_transform()->set_localScale({texel, texel, 1.0f});
        Frames(300, 0.05);  // the doors, the burst, the words, the payout and the notice's two seconds
        const std::vector<ItemNotification*> notices = NoticesOn(screen);
        ASSERT_EQ(notices.size(), 1u);
        // These bounds are in world space and already include the texel scale, so their centre
        // compares directly with the notice's world position.
        VexilEngine::Bounds picture = screen->rewardSprite->GetComponent<VexilEngine::Renderer>()->get_bounds();
        const VexilEngine::Vector3 at = notices[0]->get_transform()->get_position();
        EXPECT_NEAR(at.x, picture.get_center().x, 1e-3);
        EXPECT_NEAR(at.y, picture.get_center().y, 1e-3);
        EXPECT_NEAR(at.z, picture.get_center().z - 1.0f, 1e-3);  // in front of the prize
        // A notice that simply inherited the prize's scale would measure 0.5 x 0.0125 = 0.00625 in
        // the second pass.
        EXPECT_NEAR(notices[0]->get_transform()->get_lossyScale().x, 0.5f, 1e-3);
        SceneObject::Destroy(screen->get_gameObject());
        Frame();
    }
}

// The doors' burst is as large as the particle setting asks; the crate breaks into the screen's copy of its broken
// pieces, pushed apart from behind, with its burst three units nearer the camera.
TEST_F(RewardScreenTest, TheDoorsBurstAndTheCrateBreaksIntoPiecesPushedApartWithItsBurstBeforeIt)
{
    RewardAnimationScreen* capture = MakeScreen({QuestOf(QuestType::Capture)});
    capture->SidingOpenParticles = Part<VexilEngine::ParticleSystem>(capture->SidingParent, "Burst");
    Frames(140, 0.05);  // past the knocks and the doors' opening
    // Room for 64, more than the largest burst of 40, so the array cannot cut the count short.
    auto* particles = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(64);
    EXPECT_EQ(capture->SidingOpenParticles->GetParticles(particles),
              RewardAnimationScreen::CaptureBurstSize(SaveGameManager::GetGameSettings()->ParticleCount));
    SceneObject::Destroy(capture->get_gameObject());
    Frame();

    RewardAnimationScreen* screen = MakeScreen({QuestOf(QuestType::Capture)});
    GameObject* broken = MakeObject("Broken");
    for (float x : {-1.0f, 1.0f}) {
        GameObject* piece = MakeObject("Piece");
        piece->get_transform()->set_parent(broken->get_transform());
        piece->get_transform()->set_localPosition({x, 0.0f, 0.0f});
        // Without gravity, any movement of the pieces comes from the push.
        piece->AddComponent<VexilEngine::Rigidbody>()->set_useGravity(false);
    }
    screen->fracturedPrefab = broken;
    screen->crateDestroyParticles = MakeObject("CrateBurst")->AddComponent<VexilEngine::ParticleSystem>();
    screen->theCube = MakeObject("Crate");
    // Away from the origin, so a copy left at the default place would fail. The pieces start at x
    // = 2 - 1 = 1 and 2 + 1 = 3, and the burst belongs at z = -4 - 3 = -7.
    screen->theCube->get_transform()->set_position({2.0f, 1.0f, -4.0f});
    while (!screen->revealing)
        screen->DoPowerup();
    Frames(10, 0.05);
    GameObject* copy = nullptr;
    GameObject* burst = nullptr;
    Transil::Array<GameObject*>* all = SceneObject::FindObjectsOfType<GameObject>();
    for (int32_t i = 0; i < all->Length(); ++i) {
        const std::string name = Transil::String::ToUtf8(all->Get(i)->get_name());
        // Only direct children of the screen count. The originals have no such parent, and their
        // names lack the "(Clone)" that instantiating adds.
        if (all->Get(i)->get_transform()->get_parent() != screen->get_transform())
            continue;
        if (name == "Broken(Clone)")
            copy = all->Get(i);
        else if (name == "CrateBurst(Clone)")
            burst = all->Get(i);
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(copy->get_transform()->get_position().z, -4.0f, 1e-4);
    EXPECT_NEAR(burst->get_transform()->get_position().z, -7.0f, 1e-4);
    // Each piece pushed away from the crate's middle, the left one left and the right one right.
    Transil::Array<VexilEngine::Rigidbody*>* pieces = copy->GetComponentsInChildren<VexilEngine::Rigidbody>();
    ASSERT_EQ(pieces->Length(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        // Relies on the pieces coming back in the order they were parented, the left one first.
        const float startX = i == 0 ? 1.0f : 3.0f;
        const float movedX = pieces->Get(i)->get_transform()->get_position().x - startX;
        EXPECT_GT(std::abs(movedX), 1e-3) << i;
        // The crate's middle is at x = 2, so the piece from 1 must move to a smaller x and the
        // piece from 3 to a larger one.
        EXPECT_EQ(movedX > 0, startX > 2.0f) << i;
    }
}
