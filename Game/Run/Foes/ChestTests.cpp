#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/RollChart.h"
#include "Game/Profile/Player/Lock.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"
#include "Game/Run/Lane/RoomController.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/HashCollections.h"

#include <gtest/gtest.h>

namespace ChestTestsFile {

namespace {

using namespace Game;
using FoesTest::FoesEngineTest;
using VexilEngine::Vector3;

class ChestTest : public FoesEngineTest {};

// The locks of each level, and the two chest modifiers: each alone adds or takes one, both together none.
TEST_F(ChestTest, LocksByLevelAndModifiers)
{
    struct Case {
        int32_t level;
        const char* effects[2];
        int32_t locks;
    };
    const Case kCases[] = {
        {1, {}, 2},
        {2, {}, 2},
        {3, {}, 3},
        {4, {}, 4},
        {7, {}, 4},
        {3, {"Hard Chests"}, 4},
        {3, {"Easy Chests"}, 2},
        {3, {"Hard Chests", "Easy Chests"}, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        m_Filter->effects->Clear();
        for (const char* effect : c.effects)
            if (effect != nullptr)
                AddEffect(effect);
        Chest* chest = MakeChest(c.level);
        chest->SetEngaged();
        EXPECT_EQ(chest->LockCount, c.locks);
        EXPECT_EQ(chest->LocksRemaining->get_Count(), c.locks);
        EXPECT_TRUE(chest->doneInitialEngaged);
    }
}

// A key larger than the locks left opens the chest and loses the surplus; a chest never engaged makes its locks
// first; once open, keys do nothing.
TEST_F(ChestTest, KeysTakeLocksUntilOpen)
{
    Chest* chest = MakeChest(3);
    EXPECT_FALSE(chest->Unlock(1));
    EXPECT_EQ(chest->LocksRemaining->get_Count(), 2);
    EXPECT_TRUE(chest->Unlock(5));
    EXPECT_TRUE(chest->Handled);
    EXPECT_EQ(chest->LocksRemaining->get_Count(), 0);
    EXPECT_FALSE(chest->Unlock(1));
    chest->SetEngaged();  // the locks are not made again
    EXPECT_EQ(chest->LocksRemaining->get_Count(), 0);
}

// The lock slide: delays 0, 0.1, 0.18, 0.24, 0.28; the back-out ease ends at 1 and overshoots on the way.
TEST_F(ChestTest, LockSlideTiming)
{
    const float kDelays[] = {0.0f, 0.1f, 0.18f, 0.24f, 0.28f};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NEAR(Chest::LockSlideDelay(i), kDelays[i], 1e-6f);
    EXPECT_NEAR(Chest::LockSlideEase(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Chest::LockSlideEase(1.0f), 1.0f, 1e-6f);
    EXPECT_GT(Chest::LockSlideEase(0.7f), 1.0f);
}

// The forced star chest: only past live distance 65, and once per dungeon run however many quests force it.
TEST_F(ChestTest, ForcedStarChestOncePastSixtyFive)
{
    RoomController* rooms = MakeObject("Rooms")->AddComponent<RoomController>();
    IncludeQuest("Mythic")->UltraMythicForce = true;
    IncludeQuest("Mythic again")->UltraMythicForce = true;
    rooms->liveDistanceRan = 65.0f;
    Chest* early = MakeChest(1);
    EXPECT_FALSE(early->IsUltra);
    EXPECT_EQ(early->ChestLevel, 1);
    rooms->liveDistanceRan = 66.0f;
    Chest* forced = MakeChest(1);
    EXPECT_TRUE(forced->IsUltra);
    EXPECT_EQ(forced->ChestLevel, 4);
    EXPECT_TRUE(m_Dungeon->DoneUltraMythic);
    Chest* later = MakeChest(2);
    EXPECT_FALSE(later->IsUltra);
    EXPECT_EQ(later->ChestLevel, 2);
}

// The payouts of an opened chest: level 1 pays one currency without an item and none with one; an ultra chest
// doubles to at least 4 currency payouts and 2 items. The controller hears the end once all are paid.
TEST_F(ChestTest, LootPayouts)
{
    auto* item = Transil::New<LootTemplate>();
    item->LootName = Transil::String::New("Pebble");
    item->Rarity = LootRarity::Common;
    auto* loot = Transil::Dictionary<LootTemplate*, int32_t>::New();
    loot->Add(item, 10);
    m_Dungeon->LootRollchart = GenerateRollChart(loot);
    struct Case {
        int32_t level;
        bool ultra;
    };
    const Case kCases[] = {{1, false}, {1, true}, {4, true}};
    for (const Case& c : kCases) {
        for (uint32_t seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << (c.ultra ? " ultra" : "") << " seed " << seed);
            Seed(seed);
            const int32_t dust = m_Player->data->CurrentDust;
            const int32_t items = m_Player->data->lootItems->get_Count();
            Chest* chest = MakeChest(c.level);
            chest->IsUltra = c.ultra;
            ASSERT_TRUE(chest->Unlock(9));
            FramesAt60(60 * 12);
            const int32_t payouts = (m_Player->data->CurrentDust - dust) / kDustPerPayout;
            const int32_t gained = m_Player->data->lootItems->get_Count() - items;
            if (!c.ultra) {
                EXPECT_EQ(payouts + gained, 1);
            } else {
                EXPECT_GE(payouts, 4);
                EXPECT_GE(gained, 2);
            }
        }
    }
}

// A lock opening: both halves' white overlays shown a frame, then the halves set loose and burst apart (the top
// half up, the bottom one down), the overlays gone after 0.116 s and the lock 0.8 s later.
TEST_F(ChestTest, AnOpenedLockBurstsInTwoWhiteHalves)
{
    Lock* lock = MakeObject("Lock")->AddComponent<Lock>();
    lock->get_transform()->set_position(Vector3{1.0f, 2.0f, -12.5f});
    struct Half {
        VexilEngine::Rigidbody* body;
        SpriteToolkit::sk2dSprite* flash;
    };
    auto makeHalf = [&](const char* name, float y) {
        VexilEngine::GameObject* half = MakeObject(name);
        half->get_transform()->set_parent(lock->get_transform());
        half->get_transform()->set_localPosition(Vector3{-0.12f, y, 0.0f});
        auto* body = half->AddComponent<VexilEngine::Rigidbody>();
        body->set_isKinematic(true);
        VexilEngine::GameObject* flash = MakeObject("Flash");
        flash->get_transform()->set_parent(half->get_transform());
        flash->AddComponent<VexilEngine::MeshFilter>();
        flash->AddComponent<VexilEngine::MeshRenderer>()->set_enabled(false);
        return Half{body, flash->AddComponent<SpriteToolkit::sk2dSprite>()};
    };
    const Half top = makeHalf("TopHalf", 0.0f);
    const Half bottom = makeHalf("BottomHalf", -0.18f);
    lock->TopHalf = top.body;
    lock->BottomHalf = bottom.body;
    lock->TopFlash = top.flash;
    lock->BottomFlash = bottom.flash;
    const float topStart = top.body->get_transform()->get_position().y;
    const float bottomStart = bottom.body->get_transform()->get_position().y;

    lock->Unlock();
    for (const Half& half : {top, bottom}) {
        auto* renderer = half.flash->GetComponent<VexilEngine::Renderer>();
        EXPECT_TRUE(renderer->get_enabled());
        EXPECT_TRUE(half.body->get_isKinematic());  // loose only from the next frame
    }
    FramesAt60(6);  // the burst, then 0.1 s of flight under gravity
    EXPECT_FALSE(top.body->get_isKinematic());
    EXPECT_FALSE(bottom.body->get_isKinematic());
    EXPECT_GT(top.body->get_transform()->get_position().y, topStart + 0.2f);
    EXPECT_LT(bottom.body->get_transform()->get_position().y, bottomStart - 0.2f);
    EXPECT_TRUE(top.flash->GetComponent<VexilEngine::Renderer>()->get_enabled());
    FramesAt60(3);
    EXPECT_FALSE(top.flash->GetComponent<VexilEngine::Renderer>()->get_enabled());
    EXPECT_FALSE(bottom.flash->GetComponent<VexilEngine::Renderer>()->get_enabled());
    FramesAt60(46);
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(lock));
    FramesAt60(4);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(lock));
}

}  // namespace

}  // namespace ChestTestsFile
