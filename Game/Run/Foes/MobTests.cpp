#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Foes/MonsterHits.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/HashCollections.h"

#include <gtest/gtest.h>

namespace MobTestsFile {

namespace {

using namespace Game;
using FoesTest::FoesEngineTest;
using VexilEngine::Vector3;

class MobTest : public FoesEngineTest {};

int32_t LastDamage(Mob* mob) { return mob->history->get_Item(mob->history->get_Count() - 1)->Damage; }

// The lane scrolls a monster's trigger box onto the party's kinematic trigger body, which stands still: the
// meeting of the two triggers engages the party with it (the engine once paired no two triggers, so the party
// ran through every monster).
TEST_F(MobTest, MonsterScrolledOntoThePartyEngagesIt)
{
    VexilEngine::GameObject* party = MakeObject("Party");
    party->get_transform()->set_position(Vector3{0.0f, 0.0f, Layers::ActiveRoomObjects});
    auto* body = party->AddComponent<VexilEngine::Rigidbody>();
    body->set_isKinematic(true);
    body->set_useGravity(false);
    party->AddComponent<VexilEngine::BoxCollider>()->set_isTrigger(true);
    party->AddComponent<EngagementWatcher>();
    Mob* mob = MakeMob(MobNamed("Skeleton", 100), Vector3{5.0f, 0.0f, Layers::ActiveRoomObjects});
    Frame();
    for (int i = 0; i < 60 && !VexilEngine::Object::op_Implicit(m_Run->EngagedCollidable); ++i) {
        mob->get_transform()->Translate(-0.1f, 0.0f, 0.0f);
        Frame(0.05);
    }
    EXPECT_EQ(m_Run->EngagedCollidable, mob);
    EXPECT_GT(mob->get_transform()->get_position().x, 0.5f) << "engaged as the boxes met, not once inside";
}

// A critical needs chance > roll, the roll drawn from 0..100: chance 0 never lands one, above 100 always does.
TEST_F(MobTest, CriticalNeedsChanceAboveRoll)
{
    struct Case {
        float chance;
        int32_t damage;  // of every hit: 10 per sword roll, doubled by a critical
    };
    const Case kCases[] = {{0.0f, 10}, {101.0f, 20}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.chance);
        SetWeapons(10, c.chance);
        Mob* mob = MakeMob(MobNamed("Skeleton", 100000));
        for (int i = 0; i < 40; ++i) {
            Seed(uint32_t(i));
            EXPECT_FALSE(mob->Hit(TileAttack(AttackSource::SwordTile, 3)));
            ASSERT_EQ(LastDamage(mob), c.damage);
        }
    }
}

// The recorded damage of each source: the resistances, the Iron factor and the preset sources' own modifiers.
TEST_F(MobTest, HitDamageBySource)
{
    MobTemplate* armoured = MobNamed("Golem", 100000);
    armoured->PhysicalResist = 0.5f;
    armoured->MagicResist = 2.0f;
    struct Case {
        const char* name;
        Attack* attack;
        bool iron;
        int32_t damage;
    };
    const Case kCases[] = {
        {"sword x resist", TileAttack(AttackSource::SwordTile, 3), false, 5},
        {"staff x resist", TileAttack(AttackSource::StaffTile, 3), false, 20},
        {"sword x resist x iron", TileAttack(AttackSource::SwordTile, 3), true, 3},
        {"arrow x resist", PresetAttack(AttackSource::ArrowSpell, 45), false, 22},
        {"arrow x resist x iron", PresetAttack(AttackSource::ArrowSpell, 45), true, 15},
        {"shell ignores resist and iron", PresetAttack(AttackSource::ShellReflect, 9), true, 9},
        {"fireball x iron", PresetAttack(AttackSource::Fireball, 50), true, 35},
        {"horn x iron", PresetAttack(AttackSource::Doruzarore, 130), true, 91},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Mob* mob = MakeMob(armoured);
        if (c.iron)
            mob->EnchantWith(EnchantType::Iron);
        mob->Hit(c.attack);
        ASSERT_EQ(mob->history->get_Count(), 1);
        EXPECT_EQ(mob->history->get_Item(0)->source, c.attack->AttackType);
        EXPECT_EQ(LastDamage(mob), c.damage);
    }
}

// A staff hit applies at most one of freeze, fire and shock; a roll that lands without its token falls through
// to the next.
TEST_F(MobTest, StaffAppliesAtMostOneStatus)
{
    struct Case {
        const char* name;
        std::vector<const char*> tokens;
        bool freezes, burns, shocks;
    };
    const Case kCases[] = {
        {"all three", {"StaffFreeze", "StaffFire", "StaffShock"}, true, true, true},
        {"no freeze token", {"StaffFire", "StaffShock"}, false, true, true},
    };
    SetWeapons(1, 0.0f);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Filter->tokens->Clear();
        for (const char* token : c.tokens)
            AddToken(token);
        Seed(5);
        Mob* mob = MakeMob(MobNamed("Skeleton", 100000000));
        int frozen = 0, burning = 0, shocked = 0;
        for (int i = 0; i < 1500; ++i) {
            mob->frozen = mob->burning = mob->shocked = false;
            mob->freezeTime = mob->burningTime = mob->shockTime = 0.0f;
            mob->Hit(TileAttack(AttackSource::StaffTile, 3));
            const int applied = int(mob->frozen) + int(mob->burning) + int(mob->shocked);
            ASSERT_LE(applied, 1);
            frozen += mob->frozen;
            burning += mob->burning;
            shocked += mob->shocked;
        }
        EXPECT_EQ(frozen > 0, c.freezes);
        EXPECT_EQ(burning > 0, c.burns);
        EXPECT_EQ(shocked > 0, c.shocks);
    }
}

// A kill by a tile leaves the controller's notice to the caller; a preset kill notifies it. Either way the monster
// is handled, and later hits are ignored and recorded nowhere.
TEST_F(MobTest, DeadMonsterIgnoresHits)
{
    Mob* mob = MakeMob(MobNamed("Skeleton", 15));
    EXPECT_FALSE(mob->Hit(TileAttack(AttackSource::SwordTile, 3)));
    EXPECT_TRUE(mob->Hit(TileAttack(AttackSource::SwordTile, 3)));
    EXPECT_TRUE(mob->Handled);
    EXPECT_FALSE(mob->Hit(PresetAttack(AttackSource::Fireball, 50)));
    EXPECT_EQ(mob->history->get_Count(), 2);
    EXPECT_EQ(mob->CurrentHP, -5);
}

// The Wraith is captured only when nothing in its history is a sword, staff or hammerhorn hit.
TEST_F(MobTest, WraithCapturedOnlyWithoutTileOrHornHits)
{
    struct Case {
        const char* name;
        std::vector<AttackSource> hits;  // each for 1, then the monster dies of its burn
        bool captured;
    };
    const Case kCases[] = {
        {"burning alone", {}, true},
        {"spells and reflection", {AttackSource::ArrowSpell, AttackSource::Fireball, AttackSource::ShellReflect}, true},
        {"one sword hit", {AttackSource::ArrowSpell, AttackSource::SwordTile}, false},
        {"one staff hit", {AttackSource::StaffTile}, false},
        {"one horn hit", {AttackSource::Doruzarore}, false},
    };
    SetWeapons(1, 0.0f);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Player->data->capturedMobs->Clear();
        Mob* mob = MakeMob(MobNamed("Wraith", 1000));
        for (AttackSource source : c.hits)
            mob->Hit(source == AttackSource::SwordTile || source == AttackSource::StaffTile ? TileAttack(source, 3)
                                                                                            : PresetAttack(source, 1));
        ASSERT_FALSE(mob->Handled);
        mob->CurrentHP = 0;
        FramesAt60(1);
        ASSERT_TRUE(mob->Handled);
        EXPECT_EQ(m_Player->HasCapturedMob(Transil::String::New("Wraith")), c.captured);
    }
}

// Frozen and burning exclude each other; while frozen the monster only thaws: its attack clock stands still.
TEST_F(MobTest, FreezeAndBurnExcludeEachOther)
{
    Mob* mob = MakeMob(MobNamed("Skeleton", 1000));
    mob->Burnt(4.0f);
    mob->FlashFrozen(2.0f);
    EXPECT_TRUE(mob->frozen);
    EXPECT_FALSE(mob->burning);
    EXPECT_EQ(mob->burningTime, 0.0f);
    const float clock = mob->timeSinceLastAttack;
    FramesAt60(60);
    EXPECT_EQ(mob->timeSinceLastAttack, clock);
    EXPECT_EQ(mob->TimeEngaged, 0.0f);
    FramesAt60(70);
    EXPECT_FALSE(mob->frozen);
    mob->Burnt(4.0f);
    EXPECT_TRUE(mob->burning);
    EXPECT_EQ(mob->freezeTime, 0.0f);
}

// Burn damage every second is FireResist x 6 % of the health, never recorded as a hit; with "Firestorm" (no burn
// damage) the monster still burns, for 0.
TEST_F(MobTest, BurnDamagePerSecond)
{
    Mob* mob = MakeMob(MobNamed("Skeleton", 1000));
    mob->Burnt(10.0f);
    FramesAt60(65);
    EXPECT_EQ(mob->CurrentHP, 940);
    EXPECT_EQ(mob->history->get_Count(), 0);
    AddEffect("Firestorm");
    FramesAt60(62);
    EXPECT_EQ(mob->CurrentHP, 940);
    EXPECT_TRUE(mob->burning);
}

// Regeneration is capped at the template's health, not the start health: a weakened Life monster heals past it.
TEST_F(MobTest, LifeRegenerationCappedAtTemplateHealth)
{
    AddEffect("Fragile Monsters");
    Mob* mob = MakeMob(MobNamed("Skeleton", 1000));
    ASSERT_EQ(mob->StartHP, 600);
    mob->EnchantWith(EnchantType::Life);
    mob->CurrentHP = 590;
    FramesAt60(65);
    EXPECT_EQ(mob->CurrentHP, 630);
    mob->CurrentHP = 990;
    FramesAt60(62);
    EXPECT_EQ(mob->CurrentHP, 1000);
}

// A ranged monster out of range spends its turn: counted, clock restarted, nothing thrown.
TEST_F(MobTest, RangedOutOfRangeSpendsItsTurn)
{
    PlaceParty(Vector3{-20.0f, 0.0f, 0.0f});
    Mob* mob = MakeMob(MobNamed("Archer", 1000, "Ranged"));
    mob->timeSinceLastAttack = mob->MyAttackInterval;
    FramesAt60(1);
    EXPECT_EQ(mob->TotalHits, 1);
    EXPECT_LT(mob->timeSinceLastAttack, 0.1f);
    EXPECT_FALSE(mob->currentlyAttacking);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<ParabolicMovement>(), nullptr);
}

// A melee monster attacks only while engaged; its clock keeps running until then.
TEST_F(MobTest, MeleeAttacksOnlyWhileEngaged)
{
    PlaceParty(Vector3{});
    Mob* mob = MakeMob(MobNamed("Skeleton", 1000));
    FramesAt60(150);
    EXPECT_EQ(mob->TotalHits, 0);
    mob->SetEngaged();
    EXPECT_TRUE(mob->IsEngaged);
    FramesAt60(1);
    EXPECT_EQ(mob->TotalHits, 1);
    EXPECT_TRUE(mob->currentlyAttacking);
}

// A boss pays out 4 to 6 times, 0.15 s apart; an ordinary monster once, at once. The kill reaches the quests
// after the last payout.
TEST_F(MobTest, BossPaysFourToSixTimesApart)
{
    struct Case {
        const char* type;
        int32_t least, most;
    };
    const Case kCases[] = {{"", 1, 1}, {"Boss", 4, 6}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        Mob* mob = MakeMob(MobNamed("Skeleton", 10, c.type));
        int32_t dust = m_Player->data->CurrentDust;
        mob->Hit(PresetAttack(AttackSource::ArrowSpell, 100));
        int32_t payouts = 0;
        std::vector<int32_t> frames;
        for (int frame = 0; frame < 120; ++frame) {
            if (m_Player->data->CurrentDust != dust) {
                EXPECT_EQ(m_Player->data->CurrentDust - dust, kDustPerPayout);
                dust = m_Player->data->CurrentDust;
                ++payouts;
                frames.push_back(frame);
            }
            FramesAt60(1);
        }
        EXPECT_GE(payouts, c.least);
        EXPECT_LE(payouts, c.most);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_NEAR(frames[i] - frames[i - 1], 9, 1);  // 0.15 s at 60 frames a second
    }
}

// Four "Spellbreaker" counts make the fourth monster Iron and close the count.
TEST_F(MobTest, SpellbreakerEnchantsTheFourth)
{
    Quest* quest = IncludeQuest("Spellbreaker");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(VexilEngine::Object::op_Implicit(MakeMob(MobNamed("Skeleton", 10))->MyEnchant));
    Mob* fourth = MakeMob(MobNamed("Skeleton", 10));
    ASSERT_TRUE(VexilEngine::Object::op_Implicit(fourth->MyEnchant));
    EXPECT_EQ(fourth->MyEnchant->MyEnchantType, EnchantType::Iron);
    EXPECT_EQ(quest->Register1, -9999);
}

TEST_F(MobTest, EnchantRejectsUnknownType)
{
    Enchant* mark = MakeObject("Mark")->AddComponent<Enchant>();
    const std::string raised = GameTest::ParamOfRaise([&] { mark->GoWith(EnchantType(4)); });
    EXPECT_NE(raised.find("type"), std::string::npos);
    mark->GoWith(EnchantType::Magic);
    EXPECT_EQ(mark->MyEnchantType, EnchantType::Magic);
}

// The enchantment's mark and the shock's sparks sit on the monster's sprite: the mark in its enchantment's colour,
// one set of sparks however often the shock is renewed, stopped when it wears off and gone 3 s later.
TEST_F(MobTest, ItsMarkAndSparksSitOnItsSprite)
{
    auto* markPrefab = MakeObject("Mark")->AddComponent<Enchant>();
    VexilEngine::GameObject* markSparks = MakeObject("Sparks");
    markSparks->get_transform()->set_parent(markPrefab->get_transform());
    markPrefab->EnchantParticles = markSparks->AddComponent<VexilEngine::ParticleSystem>();
    m_RunPrefabs->EnchantIndicator = markPrefab;
    m_Prefabs->ShockParticles = MakeObject("Shock")->AddComponent<VexilEngine::ParticleSystem>();
    Mob* mob = MakeMob(MobNamed("Skeleton", 100));
    VexilEngine::GameObject* body = MakeObject("Body");
    body->get_transform()->set_parent(mob->get_transform());
    body->AddComponent<VexilEngine::MeshFilter>();
    body->AddComponent<VexilEngine::MeshRenderer>();
    mob->mySprite = body->AddComponent<SpriteToolkit::sk2dSprite>();
    mob->EnchantWith(EnchantType::Life);

    auto expectOn = [&](VexilEngine::Component* worn, Vector3 local) {
        ASSERT_TRUE(VexilEngine::Object::op_Implicit(worn));
        EXPECT_EQ(worn->get_transform()->get_parent(), body->get_transform());
        const Vector3 at = worn->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, local.x);
        EXPECT_FLOAT_EQ(at.y, local.y);
        EXPECT_FLOAT_EQ(at.z, local.z);
    };
    expectOn(mob->MyEnchant, {0.0f, 0.0f, -0.04f});
    ASSERT_EQ(mob->MyEnchant->MyEnchantType, EnchantType::Life);
    VexilEngine::ParticleSystem* sparks = mob->MyEnchant->EnchantParticles;
    ASSERT_NE(sparks, markPrefab->EnchantParticles);  // the mark's own copy
    sparks->Emit(1);
    auto* particles = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(1);
    ASSERT_EQ(sparks->GetParticles(particles), 1);
    const VexilEngine::Color32 tint = (*particles)[0].get_color();
    EXPECT_EQ(tint.r, 102);  // (0.4, 1, 0.4)
    EXPECT_EQ(tint.g, 255);
    EXPECT_EQ(tint.b, 102);

    mob->Shocked(2.0f);
    VexilEngine::ParticleSystem* shock = mob->CurrentShockParticles;
    expectOn(shock, {0.0f, 0.2f, -0.04f});
    mob->Shocked(2.0f);
    EXPECT_EQ(mob->CurrentShockParticles, shock);
    FramesAt60(60 * 4 + 6);
    EXPECT_EQ(mob->CurrentShockParticles, nullptr);
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(shock));
    FramesAt60(60 * 3 + 6);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(shock));
}

}  // namespace

}  // namespace MobTestsFile
