#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Foes/MonsterHits.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace MonsterHitsTestsFile {

namespace {

using namespace Game;
using FoesTest::FoesEngineTest;
using VexilEngine::Vector3;

class MonsterHitsTest : public FoesEngineTest {
protected:
    // A projectile of `thrower` and the party's trigger it can touch.
    Projectile* Throw(Mob* thrower)
    {
        Projectile* projectile = MakeObject("Projectile")->AddComponent<Projectile>();
        projectile->SetThrower(thrower);
        return projectile;
    }
    VexilEngine::Collider* PartyTrigger()
    {
        VexilEngine::GameObject* party = MakeObject("PartyTrigger");
        party->AddComponent<EngagementWatcher>();
        return party->AddComponent<VexilEngine::BoxCollider>();
    }
};

// The number's path: up and to the right, then down past the start height.
TEST_F(MonsterHitsTest, NumberFlightPath)
{
    Vector3 path[3];
    MonsterHitEmitter::FlightPath(Vector3{1.0f, 2.0f, 3.0f}, 0.8f, path);
    EXPECT_FLOAT_EQ(path[1].x, 1.0f + 0.44f);
    EXPECT_FLOAT_EQ(path[1].y, 2.0f + 0.256f);
    EXPECT_FLOAT_EQ(path[2].x, 1.0f + 0.96f);
    EXPECT_FLOAT_EQ(path[2].y, 2.0f - 0.08f);
    EXPECT_EQ(path[2].z, 3.0f);
}

TEST_F(MonsterHitsTest, ProjectileSpriteNames)
{
    EXPECT_EQ(ParabolicMovement::ProjectileSpriteName(Transil::String::New("Slime thrower"))->ToUtf8(),
              "RoomMob_Slimethrower_Projectile");
    EXPECT_EQ(ParabolicMovement::ProjectileSpriteName(Transil::String::New("Archer"))->ToUtf8(),
              "RoomMob_Archer_Projectile");
}

// Deflection needs roll > threshold: never at 100; with "ShieldDeflection" (95) about 5 in 100.
TEST_F(MonsterHitsTest, DeflectIsAThreshold)
{
    Mob* thrower = MakeMob(MobNamed("Archer", 100, "Ranged", 12.0f));
    VexilEngine::Collider* party = PartyTrigger();
    PlaceParty(Vector3{});
    struct Case {
        bool token;
        int least, most;
    };
    const Case kCases[] = {{false, 0, 0}, {true, 1, 25}};
    // The "Deflect!" notices are counted as clones of the registry's small notice.
    m_Prefabs->GenericSmallNotifier = MakeObject("Notice")->AddComponent<SdfText::SdfTextMesh>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.token);
        if (c.token)
            AddToken("ShieldDeflection");
        Seed(11);
        const int32_t notices = VexilEngine::Object::FindObjectsOfType<SdfText::SdfTextMesh>()->Length();
        LogCapture log;
        for (int i = 0; i < 200; ++i)
            Throw(thrower)->OnTriggerEnter(party);
        EXPECT_GE(LogCapture::CountOccurrences(log.Stop(), "Hitting player for 12"), 200);
        const int32_t deflected = VexilEngine::Object::FindObjectsOfType<SdfText::SdfTextMesh>()->Length() - notices;
        EXPECT_GE(deflected, c.least);
        EXPECT_LE(deflected, c.most);
        FramesAt60(1);
        // Every projectile is gone after touching the party, hit or deflected.
        EXPECT_EQ(VexilEngine::Object::FindObjectsOfType<Projectile>()->Length(), 0);
    }
}

// A thrower that died after the launch still hits with its template's damage (x 1.5 with Power); touching anything
// but the party does nothing.
TEST_F(MonsterHitsTest, DeadThrowerStillHits)
{
    Mob* thrower = MakeMob(MobNamed("Archer", 100, "Ranged", 12.0f));
    thrower->EnchantWith(EnchantType::Power);
    Projectile* projectile = Throw(thrower);
    VexilEngine::Object::DestroyImmediate(thrower->get_gameObject());
    VexilEngine::Collider* wall = MakeObject("Wall")->AddComponent<VexilEngine::BoxCollider>();
    projectile->OnTriggerEnter(wall);
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(projectile));
    LogCapture log;
    projectile->OnTriggerEnter(PartyTrigger());
    EXPECT_NE(log.Stop().find("Hitting player for 18"), std::string::npos);
}

// The flight: hidden and harmless for the throw's 0.9 s, then an arc whose peak is 0.75 above the launch
// whatever the target's height, landing 0.1 short of the target's x, and gone at its end.
TEST_F(MonsterHitsTest, FlightArc)
{
    Mob* thrower = MakeMob(MobNamed("Archer", 100, "Ranged"));
    VexilEngine::GameObject* thrown = MakeObject("Thrown");
    thrown->get_transform()->set_position(Vector3{0.0f, 1.0f, 0.0f});
    auto* trigger = thrown->AddComponent<VexilEngine::BoxCollider>();
    ParabolicMovement* flight = thrown->AddComponent<ParabolicMovement>();
    flight->set_Target(Vector3{-3.0f, 0.2f, 0.0f});
    flight->DoAnimation(thrower->m_Template, thrower);
    EXPECT_FALSE(trigger->get_enabled());
    FramesAt60(50);
    EXPECT_FALSE(trigger->get_enabled());
    float peak = -100.0f;
    Vector3 last{};
    for (int frame = 0; frame < 120 && VexilEngine::Object::op_Implicit(flight); ++frame) {
        FramesAt60(1);
        if (!VexilEngine::Object::op_Implicit(flight))
            break;
        if (!trigger->get_enabled())
            continue;  // still in the throw
        last = thrown->get_transform()->get_position();
        peak = std::max(peak, last.y);
    }
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(flight));
    EXPECT_NEAR(peak, 1.75f, 0.02f);
    // The last frame before the end: one frame's step short of the landing, on the steep end of the fall.
    EXPECT_NEAR(last.x, -3.1f, 0.15f);
    EXPECT_LT(last.y, 1.0f);
}

// A projectile whose thrower died during the throw's wait is destroyed without a flight.
TEST_F(MonsterHitsTest, ThrowerDiedBeforeLaunch)
{
    Mob* thrower = MakeMob(MobNamed("Archer", 100, "Ranged"));
    VexilEngine::GameObject* thrown = MakeObject("Thrown");
    ParabolicMovement* flight = thrown->AddComponent<ParabolicMovement>();
    flight->set_Target(Vector3{-3.0f, 0.0f, 0.0f});
    flight->DoAnimation(thrower->m_Template, thrower);
    thrower->DoDeath(false);
    FramesAt60(60);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(flight));
}

}  // namespace

}  // namespace MonsterHitsTestsFile
