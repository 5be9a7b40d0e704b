/*
 * Checks the artifact crate's tile contracts, the corridor shield, the final quest's countdown and
 * the lane flash in a scene built by code. The crate tests engage a crate so that it rolls its
 * contracts, then read the amounts or feed it matches until it opens and the quest hears of the
 * artifact. The other tests call their component directly and step frames where Start, Update or a
 * coroutine has to run. Quest handlers, the lane's instance and the layout are put in place before
 * the component that depends on them is used.
 */
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/CorridorFlash.h"
#include "Game/Run/Lane/CorridorShield.h"
#include "Game/Run/Lane/FinalArtifactNotifier.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/TestSupport/LaneTestSupport.h"
#include "Game/Run/Locator.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace CorridorArtifactTestsFile {

namespace {

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;

// The helpers fill in what the crate's code reads and no more. CrateSprite stays unset, which
// FinishArtifact allows for by skipping the bounce and the fade.
class CorridorArtifactTest : public LaneTest::LaneEngineTest {
protected:
    // Each contract gets a parent object of its own, because PhaseInContracts moves, scales and
    // switches TheParent. The loop takes the addresses of the two members so that both are wired
    // the same way.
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

    // A match takes length * multipliers off a contract: Match(type, 3, 3) counts as 9 tiles,
    // Match(type, 3) as 3.
    static MatchAttack* Match(TileType type, int32_t length, int32_t multipliers = 1)
    {
        auto* attack = Transil::New<MatchAttack>();
        attack->tileType = type;
        attack->length = length;
        attack->multipliers = multipliers;
        return attack;
    }
};

// Covers both factors and the refusal. 12345 matches no case in GetTileMod's switch, so control
// reaches the throw behind it, and the test pins the parameter name the exception carries.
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

// In the first dungeon the depth bonus added to each amount is 0, so the bounds below are the bare
// ranges of Init. The rolls are random, so the test checks limits over many crates and not exact
// amounts.
TEST_F(CorridorArtifactTest, ContractAmountsByKindInTheFirstDungeon)
{
    MakeDungeon(0, {{"Imp", 10}});
    std::set<std::string> seen;
    // Every third crate is an Idol and has to be a pair. The other 200 are single in 21 of 100
    // rolls, about 42 of them, so a run that never shows one of the two kinds is practically
    // impossible.
    for (int32_t run = 0; run < 300; ++run) {
        CorridorArtifact* crate = MakeCrate(run % 3 == 0 ? "Idol" : "Sling");
        // Dispatches to Init, which sets types and amounts before it returns. Just the phasing in
        // is left to a coroutine, so the amounts can be read without stepping a frame.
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
            // Init rerolls the second type until it differs. Two contracts of one type would
            // compete for the same matches.
            EXPECT_NE(one->ofType, two->ofType);
            for (ContractDisplay* c : {one, two}) {
                const bool shield = c->ofType == TileType::Shield;
                // For a shield 4 * 0.7 = 2.8 is cut to 2 and 6 * 0.7 = 4.2 to 4. The upper end is
                // exclusive, which leaves 2 or 3; unscaled types get 4 or 5.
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
    // Proves that both branches above ran; otherwise the bounds of one kind could pass untested.
    EXPECT_EQ(seen.size(), 2u);
}

// Follows a pair from the first match to the quest's event: surplus tiles, a contract already
// filled, completion, and a match after completion.
TEST_F(CorridorArtifactTest, MatchesCountTheContractsDownToZeroAndOpenTheCrate)
{
    MakeDungeon(0, {{"Imp", 10}});
    Quest* quest = IncludeQuest(QuestType::Artifact, false, "Sling");
    std::string found;
    // The handler writes to a local by reference, so the frames that deliver the event have to run
    // inside this test.
    quest->OnArtifactFound = Game::QuestEventHandlerFor<Game::ArtifactFoundData>(
        [&found](ArtifactFoundData* data) { found = String::ToUtf8(data->ArtifactName); });
    CorridorArtifact* crate = MakeCrate("Sling");
    // Rolls again until the crate asks for two contracts, since the steps below need a second one.
    // Each roll gives a pair in 79 of 100 cases.
    do {
        crate->SetEngaged();
    } while (crate->isSingle);
    ContractDisplay* one = crate->FirstContract;
    ContractDisplay* two = crate->SecondContract;
    // Crate is not in the pool Init draws from, so no roll can make this pass by chance.
    EXPECT_FALSE(crate->WillAccept(TileType::Crate));
    EXPECT_TRUE(crate->WillAccept(two->ofType));
    EXPECT_FALSE(crate->NotifyTiles(Match(one->ofType, 20)));  // far more than asked: 0, not below
    EXPECT_EQ(one->CurrentAmount, 0);
    EXPECT_FALSE(crate->WillAccept(one->ofType));
    // The first contract is at 0 and the second is of another type, so neither branch of
    // NotifyTiles takes the match.
    EXPECT_FALSE(crate->NotifyTiles(Match(one->ofType, 3)));
    // A pair's contract asks for at most 5 tiles here. 3 * 3 = 9 fills it whatever was rolled,
    // while 3 alone could leave 2 open.
    EXPECT_TRUE(crate->NotifyTiles(Match(two->ofType, 3, 3)));
    EXPECT_EQ(two->CurrentAmount, 0);
    EXPECT_TRUE(crate->Handled);
    // Refused by Handled, before any contract is looked at.
    EXPECT_FALSE(crate->NotifyTiles(Match(two->ofType, 3)));
    // FinishArtifact reports after waits of 0.2, 0.2 and 0.4 seconds, 0.8 in all; 60 frames give
    // it a full second.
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
    quest->OnShieldChange = Game::QuestEventHandlerFor<Game::ShieldChangeData>([&changes](ShieldChangeData* data) {
        changes.push_back(std::to_string(data->OldShield) + ">" + std::to_string(data->NewShield));
    });
    shield->SetTo(3, 5);
    shield->SetTo(3, 5);  // no change: no event
    shield->SetTo(0, 5);
    FramesAt60(20);
    // The display follows the value over some frames, so it is read after stepping 20 of them.
    EXPECT_EQ(shield->myLastDisplay, 0);
    const std::vector<std::string> expected = {"0>3", "3>0"};
    EXPECT_EQ(changes, expected);

    // Already full and told full again: the pop-up and nothing else.
    GameObject* popUp = MakeObject("MaxNotifier");
    // The template hangs under the prefab holder, and the search below asks for the "(Clone)"
    // name, so it finds an instance and not the template itself.
    popUp->get_transform()->set_parent(m_PrefabHolder->get_transform());
    shield->MaxNotifierPrefab = popUp;
    const int32_t full = m_Filter->MaxShields();
    // Puts the display at the maximum beforehand, so that SetTo sees no change of value. The event
    // count has to stay at the two recorded above.
    shield->myLastDisplay = full;
    shield->SetTo(full, full);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_NE(GameObject::Find(String::New("MaxNotifier(Clone)")), nullptr);
}

TEST_F(CorridorArtifactTest, TheFinalArtifactCountdownShowsTwiceTheDistanceAndFadesNearIt)
{
    MakeDungeon(0, {{"Imp", 10}});
    auto* lane = MakeObject("Lane")->AddComponent<RoomController>();
    // The notifier fetches its lane once, in Start, so the instance has to stand before the first
    // notifier's frames run.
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

    // Start looks for the quest's title, not for the artifact's name, so the title is what makes
    // the next notifier stay.
    IncludeQuest(QuestType::Artifact, false, "East Wind")->Title = String::New("The Final Quest");
    auto* notifier = makeNotifier()->GetComponent<FinalArtifactNotifier>();
    FramesAt60(2);
    ASSERT_TRUE(VexilEngine::Object::op_Implicit(notifier));
    EXPECT_EQ(String::ToUtf8(notifier->DistanceMesh->get_text()), "500");
    // 250 - 210 leaves exactly 40, shown doubled as 80. The fade asks for less than 40, so it must
    // not start yet; at 210.5 the remaining 39.5 starts it.
    lane->totalDistanceRan = 210;
    FramesAt60(1);
    EXPECT_FALSE(notifier->doneFade);
    EXPECT_EQ(String::ToUtf8(notifier->DistanceMesh->get_text()), "80");
    lane->totalDistanceRan = 210.5f;
    FramesAt60(1);
    EXPECT_TRUE(notifier->doneFade);
}

// The lane flash's sprite, anchored at its lower left as the atlases' are, is set off on its child so that the
// flash, scaled by the layout, stands centred on its place in both layouts.
TEST_F(CorridorArtifactTest, TheLaneFlashStandsCentredOnItsPlace)
{
    // An 8 x 8 texel picture from its lower-left corner, one unit a texel.
    auto* white = Transil::New<SpriteToolkit::sk2dSpriteDefinition>();
    white->name = String::New("Flash_White");
    white->positions = ArrayOf<VexilEngine::Vector3>({{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}});
    white->uvs = Transil::Array<VexilEngine::Vector2>::New(4);
    // The first vector is the centre and the second the size. Go reads this centre to find how far
    // the lower-left anchor is from the middle.
    white->boundsData = white->untrimmedBoundsData = ArrayOf<VexilEngine::Vector3>({{4, 4, 0}, {8, 8, 0}});
    GameObject* atlasHolder = MakeObject("Atlas");
    auto* atlas = atlasHolder->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
    atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
    atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(1);
    atlas->spriteDefinitions->Set(0, white);

    for (const bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        // Position and scale both come from the Locator and depend on the layout, so the layout is
        // chosen before the root is placed.
        Locator::SetPortraitForTests(portrait);
        GameObject* root = MakeObject("CorridorFlash");
        root->get_transform()->set_position(Locator::CorridorFlashPosition());
        GameObject* child = MakeObject("Sprite");
        child->get_transform()->set_parent(root->get_transform());
        child->get_transform()->set_localScale(VexilEngine::Vector3{0.0025f, 0.0025f, 1.0f});
        child->AddComponent<VexilEngine::MeshFilter>();
        auto* renderer = child->AddComponent<VexilEngine::MeshRenderer>();
        auto* sprite = child->AddComponent<SpriteToolkit::sk2dSprite>();
        sprite->collection = sprite->collectionInst = atlas;
        sprite->set_spriteId(0);
        auto* flash = root->AddComponent<CorridorFlash>();
        flash->_sprite = sprite;
        flash->Go(true, VexilEngine::Color::get_green());
        // Rebuilds the mesh with the scale Go has set, so that the renderer's bounds describe the
        // flash as drawn.
        sprite->ForceBuild();
        VexilEngine::Bounds drawn = renderer->get_bounds();
        EXPECT_NEAR(drawn.get_center().x, Locator::CorridorFlashPosition().x, 1e-3f);
        EXPECT_NEAR(drawn.get_center().y, Locator::CorridorFlashPosition().y, 1e-3f);
        // The layout's scale: 470 (314 upright) by 68 texels of a fiftieth of a unit.
        EXPECT_NEAR(drawn.get_size().x, (portrait ? 314.0f : 470.0f) * 8.0f * 0.0025f, 1e-2f);
        EXPECT_NEAR(drawn.get_size().y, 68.0f * 8.0f * 0.0025f, 1e-2f);
    }
    // The forced layout is shared state and would carry over into tests that run later.
    Locator::ResetForTests();
}

}  // namespace

}  // namespace CorridorArtifactTestsFile
