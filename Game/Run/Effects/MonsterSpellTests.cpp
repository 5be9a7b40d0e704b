// The spells against monsters on the lane (the foes' fixture: real monsters): the food "Geltower" eats.
#include "Game/Run/Effects/AttackSpells.h"
#include "Game/Run/Effects/SupportSpells.h"

#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"
#include "Game/Run/RunRecords.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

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

    Vector3 m_PartyAt{0.0f, 0.0f, 0.0f};
};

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
