// The boat's deck: the recruited monsters placed within the spawn positions (never the first two), the masts and
// sails by their quests, a recruit's bonus paid and saved, a bonus that is no number, and the bounce's drop.
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/NewRecruitEffect.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <set>
#include <string>
#include <vector>

using Game::Ark;
using Game::BoatMob;
using Game::BoatSpawnPosition;
using GameDataTest::S;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// Gives each test a fresh boat with no spawn positions yet, on top of the profile set up by the
// base class. The static instance pointers are cleared both before and after a test, so no test
// finds the ark or prefab registry of another.
class BoatDeckTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal assertion only leaves the function it is in, so without this check the lines
        // below would go on with a half-made profile.
        if (HasFatalFailure())
            return;
        Ark::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        m_Ark = MakeObject("ArkLevel1")->AddComponent<Ark>();
        m_Ark->SpawnPointParent = MakeObject("Spawns");
    }
    void TearDown() override
    {
        Ark::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        ProfileEngineTest::TearDown();
    }
    // Adds one free position at x with walking limits one unit either side: Spawn(3) allows 2 to
    // 4. The width of 2 is what the first test reads back from each mob.
    BoatSpawnPosition* Spawn(float x)
    {
        GameObject* object = MakeObject("Spawn");
        object->get_transform()->set_position({x, 1, 0});
        auto* spawn = object->AddComponent<BoatSpawnPosition>();
        spawn->MinLocalX = x - 1;
        spawn->MaxLocalX = x + 1;
        m_Ark->SpawnPositions->Add(spawn);
        return spawn;
    }
    void Registry()
    {
        GameObject* holder = MakeObject("Prefabs");
        // The holder is switched off before the prefab goes under it, so the BoatMob added to the
        // prefab last sits on an object that is not active in the scene.
        holder->SetActive(false);
        GameObject* prefab = MakeObject("BoatMob");
        prefab->get_transform()->set_parent(holder->get_transform());
        auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
        registry->get_gameObject()->AddComponent<Game::HubPrefabs>()->BoatMobPrefab = prefab->AddComponent<BoatMob>();
    }
    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Ark* m_Ark = nullptr;
};

TEST_F(BoatDeckTest, RecruitsTakeTheFreeSpawnPositionsInTemplateOrderButNeverSkeletonOrZombie)
{
    Registry();
    std::set<BoatSpawnPosition*> spawns;
    for (int i = 0; i < 5; ++i)
        spawns.insert(Spawn(float(3 * i)));
    // Ten recruits compete for five positions, so the positions, not the recruits, limit the count
    // checked below.
    for (const char* mob : {"Skeleton", "Zombie", "Golem", "Robber", "Sapper", "Giant", "Swarm", "Asp", "Imp", "Bat"})
        m_Player->data->recruitedMobs->set_Item(S(mob), true);
    m_Ark->Populate();
    // In template order: Bat, Imp, Asp, Swarm, Giant are placed; Sapper, Robber and Golem find no room.
    ASSERT_EQ(m_Ark->WanderingMobs->get_Count(), 5);
    // Placing a recruit takes its position out of the list, so an empty list means that all five
    // were used.
    EXPECT_EQ(m_Ark->SpawnPositions->get_Count(), 0);
    std::set<float> xs;
    for (BoatMob* mob : *m_Ark->WanderingMobs) {
        EXPECT_EQ(mob->get_transform()->get_parent(), m_Ark->SpawnPointParent->get_transform());
        EXPECT_FLOAT_EQ(mob->maxX - mob->minX, 2.0f);
        // A set drops duplicates: two mobs at one place would leave fewer than five entries. Exact
        // comparison of these floats works because small whole numbers have exact float values.
        xs.insert(mob->get_transform()->get_position().x);
        // Wander stores this handle, so a value here shows that the mob was also set walking.
        EXPECT_NE(mob->wanderCoroutine, nullptr);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 3, 6, 9, 12}));  // each at a distinct position
}

TEST_F(BoatDeckTest, TheSailsShowWhenTheirQuestIsDoneElseTheMastsByTheirs)
{
    GameObject* masts = MakeObject("Masts");
    GameObject* sails = MakeObject("Sails");
    masts->get_transform()->set_parent(m_Ark->get_transform());
    sails->get_transform()->set_parent(m_Ark->get_transform());
    m_Ark->MastsParent = masts;
    m_Ark->SailsParent = sails;
    // First pass with neither quest completed, so both parts must be hidden.
    m_Ark->Place();
    EXPECT_FALSE(sails->get_activeSelf());
    EXPECT_FALSE(masts->get_activeSelf());
    m_Repository->GetQuestByIndex(m_Repository->BrackelMastsQuestID)->ForceSetComplete(true);
    m_Ark->Place();
    EXPECT_TRUE(masts->get_activeSelf());
    m_Repository->GetQuestByIndex(m_Repository->CloudwovenSailsQuestId)->ForceSetComplete(true);
    // Hidden by hand first, so that a Place that turned the masts on together with the sails would
    // be caught.
    masts->SetActive(false);
    m_Ark->Place();
    EXPECT_TRUE(sails->get_activeSelf());
    EXPECT_FALSE(masts->get_activeSelf());  // left as it was
}

// Runs three bonuses through the whole effect: one that pays, one whose text has no leading
// number, and one that reads well but has a token that stands for no currency. The last must
// neither pay nor warn, as its text is not parsed at all.
TEST_F(BoatDeckTest, ARecruitsBonusIsPaidAtThreeAndAHalfSecondsAndSavedAtOnce)
{
    Spawn(0);
    struct Case {
        const char* bonus;
        const char* token;
        int gold;
        bool warned;
    };
    const Case cases[] = {{"25 Gold for the boat", "SpecialGold", 25, false},
                          {"lots of gold", "SpecialGold", 0, true},
                          {"25 Gold", "Other", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        // The zero is flushed too, so the saved gold read below cannot be left over from the case
        // before.
        m_Player->data->CurrentGold = 0;
        m_Player->Flush();
        // The effect asks the ark for a free position, so one is added again when an earlier case
        // has used it up.
        if (m_Ark->SpawnPositions->get_Count() == 0)
            Spawn(0);
        GameObject* holder = MakeObject("Recruit");
        auto* effect = holder->AddComponent<Game::NewRecruitEffect>();
        GameObject* textObject = MakeObject("Text");
        textObject->AddComponent<VexilEngine::MeshRenderer>();
        effect->mainText = textObject->AddComponent<SdfText::SdfTextMesh>();
        // Capture starts before GoWith because the bonus is parsed, and any warning logged, before
        // the effect's first wait.
        LogCapture log;
        effect->GoWith(m_Repository->GetAllMobs()->get_Item(0), S(c.bonus), S(""), Vector3{0, 0, -500}, S(c.token),
                       S(""));
        Frames(69, 0.05);  // 3.45 s
        EXPECT_EQ(m_Player->data->CurrentGold, 0);
        // Two more frames make 3.55 s, so the payment due at 3.5 s is bracketed between two
        // checks.
        Frames(2, 0.05);
        EXPECT_EQ(m_Player->data->CurrentGold, c.gold);
        // Stopped now: the save already holds it.
        EXPECT_EQ(Game::SaveGameManager::GetLatestSave()->CurrentGold, c.gold);
        // Brings the case to 131 frames, 6.55 s, just past the effect's whole life.
        Frames(60, 0.05);
        const std::string text = log.Stop();
        // Compares both ways: the warning must be there for the unreadable bonus and absent for
        // the other two.
        EXPECT_EQ(text.find("does not start with a whole number") != std::string::npos, c.warned) << text;
        if (c.gold > 0) {
            EXPECT_EQ(effect->mainText->get_text()->ToUtf8(), std::string("+") + c.bonus);
        }
        EXPECT_FALSE(VexilEngine::Object::op_Implicit(holder));  // 6.4 s: gone
    }
    int32_t amount = 0;
    // A number with no word after it is accepted. The eleven-digit one is refused because it
    // exceeds the int32_t maximum of 2147483647.
    EXPECT_TRUE(Game::NewRecruitEffect::ReadBonusAmount(S("40"), amount));
    EXPECT_EQ(amount, 40);
    EXPECT_FALSE(Game::NewRecruitEffect::ReadBonusAmount(S("99999999999 gold"), amount));
    EXPECT_FALSE(Game::NewRecruitEffect::ReadBonusAmount(S(""), amount));
}

// From a start at 5 the object climbs to about 6 within 0.55 s, then ends near 2, which is 5 - 3.
TEST_F(BoatDeckTest, TheBounceRisesThenDropsToANetThreeBelow)
{
    GameObject* object = MakeObject("Bouncer");
    object->get_transform()->set_position({0, 5, 0});
    object->AddComponent<Game::Bouncedown>();
    Frames(11, 0.05);  // its start, then the rise
    EXPECT_NEAR(object->get_transform()->get_position().y, 6.0f, 0.05f);
    Frames(30, 0.05);
    EXPECT_NEAR(object->get_transform()->get_position().y, 2.0f, 0.02f);
}

}  // namespace
