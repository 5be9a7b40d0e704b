#include "Game/Framework/Quest.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/CorridorShield.h"
#include "Game/Run/Lane/FinalArtifactNotifier.h"
#include "Game/Run/Lane/TestSupport/LaneTestSupport.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;

class CorridorArtifactTest : public LaneTest::LaneEngineTest {
protected:
    CorridorArtifact* MakeCrate(const char* artifact)
    {
        GameObject* holder = MakeObject("Crate");
        auto* crate = holder->AddComponent<CorridorArtifact>();
        crate->ContainedArtifact = String::New(artifact);
        for (ContractDisplay** contract : {&crate->FirstContract, &crate->SecondContract}) {
            GameObject* parent = MakeObject("ContractParent");
            GameObject* display = MakeObject("Contract");
            display->get_transform()->set_parent(parent->get_transform());
            *contract = display->AddComponent<ContractDisplay>();
            (*contract)->TheParent = parent;
        }
        return crate;
    }

    static MatchAttack* Match(TileType type, int32_t length, int32_t multipliers = 1)
    {
        auto* attack = Transil::New<MatchAttack>();
        attack->tileType = type;
        attack->length = length;
        attack->multipliers = multipliers;
        return attack;
    }
};

TEST_F(CorridorArtifactTest, TileModsAndTheirRefusal)
{
    const std::pair<TileType, float> kCases[] = {{TileType::None, 1.0f},   {TileType::Sword, 1.0f},
                                                 {TileType::Key, 1.0f},    {TileType::Wild, 1.0f},
                                                 {TileType::Shield, 0.7f}, {TileType::Thought, 0.7f}};
    for (const auto& [type, mod] : kCases)
        EXPECT_FLOAT_EQ(CorridorArtifact::GetTileMod(type), mod) << static_cast<int>(type);
    EXPECT_EQ(GameTest::ParamOfRaise([] { CorridorArtifact::GetTileMod(static_cast<TileType>(12345)); }),
              "firstTileType");
}

TEST_F(CorridorArtifactTest, ContractAmountsByKindInTheFirstDungeon)
{
    MakeDungeon(0, {{"Imp", 10}});
    std::set<std::string> seen;
    for (int32_t run = 0; run < 300; ++run) {
        CorridorArtifact* crate = MakeCrate(run % 3 == 0 ? "Idol" : "Sling");
        crate->SetEngaged();
        const bool idol = run % 3 == 0;
        ContractDisplay* one = crate->FirstContract;
        ContractDisplay* two = crate->SecondContract;
        const bool shield1 = one->ofType == TileType::Shield;
        if (crate->isSingle) {
            ASSERT_FALSE(idol);
            // 6 to 8 tiles, a shield 4 or 5 (its counts are scaled by 0.7).
            EXPECT_GE(one->CurrentAmount, shield1 ? 4 : 6);
            EXPECT_LE(one->CurrentAmount, shield1 ? 5 : 8);
            seen.insert("single");
        } else {
            EXPECT_NE(one->ofType, two->ofType);
            for (ContractDisplay* c : {one, two}) {
                const bool shield = c->ofType == TileType::Shield;
                EXPECT_GE(c->CurrentAmount, shield ? 2 : 4);
                EXPECT_LE(c->CurrentAmount, shield ? 3 : 5);
                if (idol) {
                    EXPECT_NE(c->ofType, TileType::Key);
                }
            }
            seen.insert("double");
        }
        GameObject* gone = crate->get_gameObject();
        VexilEngine::Object::DestroyImmediate(gone);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CorridorArtifactTest, MatchesCountTheContractsDownToZeroAndOpenTheCrate)
{
    MakeDungeon(0, {{"Imp", 10}});
    Quest* quest = IncludeQuest(QuestType::Artifact, false, "Sling");
    std::string found;
    quest->OnArtifactFound = Transil::NewDelegateFromLambda<Transil::Action<ArtifactFoundData*>>(
        [&found](ArtifactFoundData* data) { found = String::ToUtf8(data->ArtifactName); });
    CorridorArtifact* crate = MakeCrate("Sling");
    do {
        crate->SetEngaged();
    } while (crate->isSingle);
    ContractDisplay* one = crate->FirstContract;
    ContractDisplay* two = crate->SecondContract;
    EXPECT_FALSE(crate->WillAccept(TileType::Crate));
    EXPECT_TRUE(crate->WillAccept(two->ofType));
    EXPECT_FALSE(crate->NotifyTiles(Match(one->ofType, 20)));  // far more than asked: 0, not below
    EXPECT_EQ(one->CurrentAmount, 0);
    EXPECT_FALSE(crate->WillAccept(one->ofType));
    EXPECT_FALSE(crate->NotifyTiles(Match(one->ofType, 3)));
    EXPECT_TRUE(crate->NotifyTiles(Match(two->ofType, 3, 3)));
    EXPECT_EQ(two->CurrentAmount, 0);
    EXPECT_TRUE(crate->Handled);
    EXPECT_FALSE(crate->NotifyTiles(Match(two->ofType, 3)));
    FramesAt60(60);
    EXPECT_EQ(found, "Sling");
}

TEST_F(CorridorArtifactTest, TheShieldShowsGainsLossesAndAFullShield)
{
    MakeDungeon(0, {{"Imp", 10}});
    GameObject* holder = MakeObject("Shield");
    auto* shield = holder->AddComponent<CorridorShield>();
    std::vector<std::string> changes;
    Quest* quest = IncludeQuest(QuestType::Capture, false);
    quest->OnShieldChange =
        Transil::NewDelegateFromLambda<Transil::Action<ShieldChangeData*>>([&changes](ShieldChangeData* data) {
            changes.push_back(std::to_string(data->OldShield) + ">" + std::to_string(data->NewShield));
        });
    shield->SetTo(3, 5);
    shield->SetTo(3, 5);  // no change: no event
    shield->SetTo(0, 5);
    FramesAt60(20);
    EXPECT_EQ(shield->myLastDisplay, 0);
    const std::vector<std::string> expected = {"0>3", "3>0"};
    EXPECT_EQ(changes, expected);

    // Already full and told full again: the pop-up and nothing else.
    GameObject* popUp = MakeObject("MaxNotifier");
    popUp->get_transform()->set_parent(m_PrefabHolder->get_transform());
    shield->MaxNotifierPrefab = popUp;
    const int32_t full = m_Filter->MaxShields();
    shield->myLastDisplay = full;
    shield->SetTo(full, full);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_NE(GameObject::Find(String::New("MaxNotifier(Clone)")), nullptr);
}

TEST_F(CorridorArtifactTest, TheFinalArtifactCountdownShowsTwiceTheDistanceAndFadesNearIt)
{
    MakeDungeon(0, {{"Imp", 10}});
    auto* lane = MakeObject("Lane")->AddComponent<RoomController>();
    RoomController::instance = lane;
    auto makeNotifier = [this] {
        GameObject* holder = MakeObject("Notifier");
        auto* notifier = holder->AddComponent<FinalArtifactNotifier>();
        notifier->DistanceMesh = MakeObject("Distance")->AddComponent<SdfText::SdfTextMesh>();
        return holder;
    };
    GameObject* without = makeNotifier();
    FramesAt60(2);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(without));  // no final quest: gone at once

    IncludeQuest(QuestType::Artifact, false, "East Wind")->Title = String::New("The Final Quest");
    auto* notifier = makeNotifier()->GetComponent<FinalArtifactNotifier>();
    FramesAt60(2);
    ASSERT_TRUE(VexilEngine::Object::op_Implicit(notifier));
    EXPECT_EQ(String::ToUtf8(notifier->DistanceMesh->get_text()), "500");
    lane->totalDistanceRan = 210;
    FramesAt60(1);
    EXPECT_FALSE(notifier->doneFade);
    EXPECT_EQ(String::ToUtf8(notifier->DistanceMesh->get_text()), "80");
    lane->totalDistanceRan = 210.5f;
    FramesAt60(1);
    EXPECT_TRUE(notifier->doneFade);
}

}  // namespace
