#include "Game/Framework/Repository.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Doruzarore.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/HashCollections.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace DoruzaroreTestsFile {

namespace {

using namespace Game;
using FoesTest::FoesEngineTest;

class DoruzaroreTest : public FoesEngineTest {
protected:
    DoruzaroreMob* Summon(const char* name, int32_t health)
    {
        DoruzaroreMob* summon = MakeObject("Summon")->AddComponent<DoruzaroreMob>();
        summon->myTemplate = MobNamed(name, health);
        return summon;
    }
};

// The strike: 0.4 of its own health and 0.05 of the target's, halves away from zero, x 1.5 with the gloves.
TEST_F(DoruzaroreTest, StrikeDamage)
{
    struct Case {
        int32_t summon, target;
        bool gloves;
        int32_t damage;
    };
    const Case kCases[] = {{200, 1000, false, 130}, {200, 1000, true, 195}, {5, 10, false, 3}, {0, 0, false, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.summon << " vs " << c.target << (c.gloves ? " gloves" : ""));
        EXPECT_EQ(DoruzaroreMob::StrikeDamage(MobNamed("A", c.summon), MobNamed("B", c.target), c.gloves), c.damage);
    }
}

TEST_F(DoruzaroreTest, SummonsSpreadOverOneToTwoAndAHalfSeconds)
{
    EXPECT_FLOAT_EQ(DoruzaroreEffect::TimeToSummon(0), 1.0f);
    EXPECT_FLOAT_EQ(DoruzaroreEffect::TimeToSummon(30), 2.5f);
    EXPECT_FLOAT_EQ(DoruzaroreEffect::TimeToSummon(60), 2.5f);
}

// A fighter strikes the first live monster once and passes chests by; a thief passes monsters and takes one lock
// off a closed chest. A dead monster is no strike: the summon stays ready for the next.
TEST_F(DoruzaroreTest, FightersStrikeMonstersThievesOpenChests)
{
    Mob* dead = MakeMob(MobNamed("Skeleton", 10));
    dead->DoDeath(false);
    Mob* live = MakeMob(MobNamed("Skeleton", 1000));
    Chest* chest = MakeChest(3);

    DoruzaroreMob* fighter = Summon("Orc", 200);
    fighter->HitMob(dead);
    EXPECT_FALSE(fighter->Fired);
    fighter->HitChest(chest);
    EXPECT_FALSE(fighter->Fired);
    EXPECT_EQ(chest->LocksRemaining, nullptr);
    fighter->HitMob(live);
    EXPECT_TRUE(fighter->Fired);
    ASSERT_EQ(live->history->get_Count(), 1);
    EXPECT_EQ(live->history->get_Item(0)->source, AttackSource::Doruzarore);
    EXPECT_EQ(live->CurrentHP, 1000 - 130);

    DoruzaroreMob* thief = Summon("Ninja", 200);
    thief->HitMob(live);
    EXPECT_FALSE(thief->Fired);
    thief->HitChest(chest);
    EXPECT_TRUE(thief->Fired);
    EXPECT_EQ(chest->LocksRemaining->get_Count(), 2);
}

// A recruited name the content does not know (the profile is outside input) summons nothing and is logged.
TEST_F(DoruzaroreTest, UnknownRecruitSummonsNothing)
{
    DoruzaroreMob* summon = MakeObject("Summon")->AddComponent<DoruzaroreMob>();
    EXPECT_FALSE(summon->IChooseYou(Transil::String::New("Nobody")));
    FramesAt60(1);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(summon));
}

// With no recruits the blow summons nothing and clears the controller's protection once the horn has sounded.
TEST_F(DoruzaroreTest, BlowWithoutRecruitsClearsProtection)
{
    m_Player->data->recruitedMobs->Clear();
    m_Run->DoruzaroreProtect = true;
    MakeObject("Horn")->AddComponent<DoruzaroreEffect>();
    FramesAt60(30);
    EXPECT_TRUE(m_Run->DoruzaroreProtect);
    FramesAt60(90);
    EXPECT_FALSE(m_Run->DoruzaroreProtect);
}

// Every recruit is summoned once, in a shuffled order, within the spread after the horn; a recruit the content
// lacks is skipped; the protection is cleared at the end.
TEST_F(DoruzaroreTest, BlowSummonsEveryKnownRecruit)
{
    m_Repository->MobTemplates = Transil::New<MobTemplateMap>();
    const char* kNames[] = {"Orc", "Ninja", "Golem"};
    for (const char* name : kNames) {
        m_Repository->MobTemplates->Add(Transil::String::New(name), MobNamed(name, 100));
        m_Player->data->recruitedMobs->set_Item(Transil::String::New(name), true);
    }
    m_Player->data->recruitedMobs->set_Item(Transil::String::New("Forgotten"), true);
    DoruzaroreEffect* horn = MakeObject("Horn")->AddComponent<DoruzaroreEffect>();
    horn->DoruzarorePrefab = MakeObject("SummonPrefab")->AddComponent<DoruzaroreMob>();
    m_Run->DoruzaroreProtect = true;
    FramesAt60(60 * 3);
    ASSERT_NE(horn->m_Summoned, nullptr);
    ASSERT_EQ(horn->m_Summoned->get_Count(), 3);
    std::set<std::string> names;
    for (DoruzaroreMob* summon : *horn->m_Summoned)
        names.insert(summon->myTemplate->MobName->ToUtf8());
    EXPECT_EQ(names, (std::set<std::string>{"Orc", "Ninja", "Golem"}));
    EXPECT_FALSE(m_Run->DoruzaroreProtect);
}

// The horn grows from 8 to 24 times its size along an ease-out circle and shows by its alpha curve.
TEST_F(DoruzaroreTest, TheHornGrowsAndFadesByItsCurve)
{
    DoruzaroreEffect* effect = MakeObject("Blow")->AddComponent<DoruzaroreEffect>();
    effect->set_enabled(false);  // its Start would blow the horn
    VexilEngine::GameObject* horn = MakeObject("Horn");
    horn->get_transform()->set_parent(effect->get_transform());
    horn->AddComponent<VexilEngine::MeshFilter>();
    horn->AddComponent<VexilEngine::MeshRenderer>();
    effect->HammerSprite = horn->AddComponent<SpriteToolkit::sk2dSprite>();
    effect->DoruzaroreAlpha = Transil::New<VexilEngine::AnimationCurve>();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(3);
    const float kKeys[3][2] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    for (int32_t i = 0; i < 3; ++i) {
        VexilEngine::Keyframe key{};
        key.m_Time = kKeys[i][0];
        key.m_Value = kKeys[i][1];
        keys->Set(i, key);
    }
    effect->DoruzaroreAlpha->SetKeys(keys);
    struct Case {
        float t, scale, alpha;
    };
    // easeOutCirc: 8 + 16 sqrt(1 - (t - 1)^2)
    for (const Case c : {Case{0.0f, 8.0f, 0.0f}, Case{0.5f, 21.856406f, 1.0f}, Case{1.0f, 24.0f, 0.0f}}) {
        SCOPED_TRACE(c.t);
        effect->UpdateHorn(c.t);
        const VexilEngine::Vector3 scale = horn->get_transform()->get_localScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-4f);
        EXPECT_NEAR(scale.y, c.scale, 1e-4f);
        EXPECT_NEAR(effect->HammerSprite->get_color().a, c.alpha, 1e-4f);
    }
}

}  // namespace

}  // namespace DoruzaroreTestsFile
