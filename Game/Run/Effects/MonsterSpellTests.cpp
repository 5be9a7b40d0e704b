// The spells against monsters on the lane (the foes' fixture: real monsters on the stepped 3D physics): the arrow
// and the shock aim by ray at the monster ahead, the fireball's moved trigger body meets the monsters on its
// flight; the food "Geltower" eats.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/AttackSpells.h"
#include "Game/Run/Effects/SupportSpells.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"
#include "Game/Run/Locator.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

namespace MonsterSpellTestsFile {

using namespace Game;
using SceneObject = VexilEngine::Object;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

class MonsterSpellTest : public FoesTest::FoesEngineTest {
protected:
    void SetUp() override
    {
        FoesEngineTest::SetUp();
        PlaceParty(m_PartyAt);
        GameObject* watcher = MakeObject("Watcher");
        watcher->get_transform()->set_position(m_PartyAt);
        watcher->AddComponent<EngagementWatcher>();
    }

    template <class T>
    T* Cast(const char* variation = "")
    {
        T* spell = MakeObject("Spell")->AddComponent<T>();
        spell->SpellVariation = Transil::String::New(variation);
        return spell;
    }

    // A monster on the lane's depth, `ahead` units right of the party.
    Mob* MobAhead(float ahead, int32_t health = 100)
    {
        MobTemplate* mobTemplate = MobNamed("Goblin", health);
        mobTemplate->ElectricResist = 1.0f;
        return MakeMob(mobTemplate, Vector3{m_PartyAt.x + ahead, m_PartyAt.y, Layers::ActiveRoomObjects});
    }

    // The arrow with its sprite, whose flight onto the target ends in the hit.
    Spell_Arrow* CastArrow()
    {
        GameObject* holder = MakeObject("Spell_Arrow");
        GameObject* sprite = MakeObject("Arrow");
        sprite->get_transform()->set_parent(holder->get_transform());
        auto* arrow = holder->AddComponent<Spell_Arrow>();
        arrow->ArrowSprite = sprite->AddComponent<SpriteToolkit::sk2dSprite>();
        return arrow;
    }

    // The fireball as its prefab builds it: a kinematic body with a trigger box, flown by a tween.
    FireballSpell* CastFireball()
    {
        GameObject* holder = MakeObject("FireballSpell");
        auto* body = holder->AddComponent<VexilEngine::Rigidbody>();
        body->set_isKinematic(true);
        body->set_useGravity(false);
        auto* box = holder->AddComponent<VexilEngine::BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(Vector3{1.0f, 2.0f, 2.0f});
        return holder->AddComponent<FireballSpell>();
    }

    Vector3 m_PartyAt{0.0f, 0.0f, Layers::ActiveRoomObjects};
};

TEST_F(MonsterSpellTest, ArrowStrikesTheFirstMonsterWithinFiveUnitsAhead)
{
    struct Case {
        const char* name;
        float ahead;
        bool wallBefore;  // a collider that is no monster stands between
        int32_t damage;
    };
    const Case kCases[] = {
        {"a monster ahead", 1.5f, false, 14},
        {"beyond the arrow's reach", 6.0f, false, 0},
        {"behind the party", -1.5f, false, 0},
        {"a wall before the monster", 3.0f, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Mob* mob = MobAhead(c.ahead);
        GameObject* wall = nullptr;
        if (c.wallBefore) {
            wall = MakeObject("Wall");
            wall->get_transform()->set_position(m_PartyAt + Vector3{1.5f, 0.0f, 0.0f});
            wall->AddComponent<VexilEngine::BoxCollider>();
        }
        Frame();
        Spell_Arrow* arrow = CastArrow();
        Frames(60, 0.05);
        EXPECT_EQ(mob->StartHP - mob->CurrentHP, c.damage);
        EXPECT_EQ(SceneObject::op_Implicit(arrow->TargetMob), c.damage != 0);
        SceneObject::DestroyImmediate(mob->get_gameObject());
        if (wall != nullptr)
            SceneObject::DestroyImmediate(wall);
        Frame();
    }
}

TEST_F(MonsterSpellTest, ShockShocksTheMonsterAheadOrEveryMonsterInRangeWithItsToken)
{
    Mob* ahead = MobAhead(1.5f);
    Mob* further = MobAhead(2.5f);
    Frame();
    Cast<Spell_Shock>();
    Frame();
    EXPECT_TRUE(ahead->shocked);
    EXPECT_FALSE(further->shocked);  // the ray stops at the first

    ahead->shocked = false;
    AddToken("ShockAOE");
    Cast<Spell_Shock>();
    Frame();
    EXPECT_TRUE(ahead->shocked);
    EXPECT_TRUE(further->shocked);
}

TEST_F(MonsterSpellTest, FireballBurnsTheFirstMonsterOnItsFlightOrEachOnceWhenPenetrating)
{
    struct Case {
        const char* token;
        int32_t nearDamage;
        int32_t farDamage;
    };
    const Case kCases[] = {{"", 15, 0}, {"FireballPenetrate", 35, 35}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.token);
        if (*c.token != 0)
            AddToken(c.token);
        // On the flight's line, which runs from the lane's left end to past its right end.
        const Vector3 line = Locator::LevelFailPosition() + Vector3{0.0f, 0.5f, 0.0f};
        Mob* nearer = MakeMob(MobNamed("Goblin", 100), Vector3{-1.0f, line.y, Layers::ActiveRoomObjects});
        Mob* farther = MakeMob(MobNamed("Goblin", 100), Vector3{1.0f, line.y, Layers::ActiveRoomObjects});
        Frame();
        CastFireball();
        Frames(40, 0.05);
        EXPECT_EQ(nearer->StartHP - nearer->CurrentHP, c.nearDamage);
        EXPECT_EQ(farther->StartHP - farther->CurrentHP, c.farDamage);
        SceneObject::DestroyImmediate(nearer->get_gameObject());
        SceneObject::DestroyImmediate(farther->get_gameObject());
    }
}

TEST_F(MonsterSpellTest, GeltowerEatsTheFoodHealedToFullAndJoinsOnlyTheFirstTime)
{
    MobTemplate* geltower = MobNamed("Geltower", 100);
    Mob* mob = MakeMob(geltower, Vector3{1.0f, 0.0f, 0.0f});
    Frame();
    m_Run->EngagedCollidable = mob;
    m_Run->dead = true;  // the party stands still: only food could move it
    m_Run->Progress = 0.3f;
    m_Player->data->capturedMobs->Remove(Transil::String::New("Geltower"));
    for (int meal = 0; meal < 2; ++meal) {
        SCOPED_TRACE(meal);
        mob->CurrentHP = 40;
        Cast<Spell_Food>("Chicken");
        Frames(60, 0.05);
        EXPECT_EQ(mob->CurrentHP, mob->StartHP);
        EXPECT_NEAR(m_Run->Progress, 0.3f, 1e-6);
        EXPECT_TRUE(m_Player->HasCapturedMob(Transil::String::New("Geltower")));
    }
}

}  // namespace

}  // namespace MonsterSpellTestsFile
