// Layout positions, spawn points and tile generation: the geometry of both layouts, the seeded type and
// multiplier charts over a million rolls, the tutorial scripts, the special rules and the bound on respins.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/RollChart.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Locator.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"

#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;

using TileGenerationTest = BoardEngineTest;

TEST_F(TileGenerationTest, LayoutTablesFollowTheScreenAndASquareScreenIsLandscape)
{
    // The fixture's screen is 1000 by 1000: square, so landscape.
    Locator::ResetForTests();
    // With no layout forced, the answer comes from the screen, and equal width and height must not
    // count as portrait.
    EXPECT_FALSE(Locator::Portrait());
    for (bool portrait : {false, true}) {
        Locator::SetPortraitForTests(portrait);
        const VexilEngine::Vector3 middle = Locator::MiddleOfCorridor();
        // Both places share the x and y of the corridor's middle and take their depth from their
        // own layers, so whoever moves the middle moves them too.
        for (VexilEngine::Vector3 moved : {Locator::CorridorFlashPosition(), Locator::FirstRoomPosition()}) {
            EXPECT_EQ(moved.x, middle.x);
            EXPECT_EQ(moved.y, middle.y);
        }
        EXPECT_EQ(Locator::CorridorFlashPosition().z, Layers::SpellEffects);
        EXPECT_EQ(Locator::FirstRoomPosition().z, Layers::Corridor);
        EXPECT_FLOAT_EQ(Locator::GridOrigin().x, portrait ? -2.56f : -3.16f);
        EXPECT_FLOAT_EQ(Locator::GridLivePosition().y, portrait ? -1.27f : -1.1f);
        EXPECT_FLOAT_EQ(Locator::SpawnAtX(), portrait ? 4.0f : 4.8f);
        EXPECT_EQ(Transil::String::ToUtf8(Locator::BoardContainerSpriteName()),
                  portrait ? "BoardChrome" : "BoardChrome_Desktop");
    }
}

TEST_F(TileGenerationTest, GridGeometryOfBothLayouts)
{
    // Either layout holds 48 cells, 6 by 8 upright and 8 by 6 in landscape, which is also the
    // number of letters in a tutorial script.
    for (bool portrait : {false, true}) {
        Locator::SetPortraitForTests(portrait);
        auto* board = MakeObject("Geometry")->AddComponent<TheGrid>();
        board->TileSize = 1.0f;
        board->SetUpArray();
        EXPECT_EQ(board->GridX, portrait ? 6 : 8);
        EXPECT_EQ(board->GridY, portrait ? 8 : 6);
        // The array is one longer than the grid each way, 7 by 9 for a 6 by 8 board, so a walk
        // over the board has to stop at GridX and GridY and not at the array's lengths.
        EXPECT_EQ(board->TileArray->GetLength(0), portrait ? 7 : 9);
        EXPECT_EQ(board->TileArray->GetLength(1), portrait ? 9 : 7);
        // A row runs along x and a column along y, so their lengths swap with the layout.
        EXPECT_EQ(board->GetRow(0)->Count(), board->GridX);
        EXPECT_EQ(board->GetColumn(0)->Count(), board->GridY);
        // One past the last cell is still inside the longer array and must read as no tile.
        EXPECT_EQ(board->GetTileAt(board->GridX, 0), nullptr);
        EXPECT_EQ(board->GetTileAt(0, board->GridY), nullptr);
    }
}

TEST_F(TileGenerationTest, SpawnPointsLieBetweenTheTwoSquares)
{
    // Points must fall in the band between the square of half-width 8 and the one of half-width
    // 10: (9, 0) passes and (7.9, 0) fails. The inner square is open at its upper edges, so an x
    // of exactly 8 already counts as outside it. ASSERT ends the loop at the first bad point
    // instead of reporting thousands.
    for (int i = 0; i < 20000; ++i) {
        const VexilEngine::Vector3 p = TheGrid::GetRandomSpawnPoint();
        ASSERT_FALSE(p.x >= -8.0f && p.x < 8.0f && p.y >= -8.0f && p.y < 8.0f) << p.x << "," << p.y;
        ASSERT_TRUE(p.x >= -10.0f && p.x <= 10.0f && p.y >= -10.0f && p.y <= 10.0f);
        ASSERT_EQ(p.z, Layers::Tiles);
    }
}

TEST_F(TileGenerationTest, AMillionRollsFollowTheWeights)
{
    MakeScene();
    // The thresholds with every factor at 1.
    std::vector<int32_t> thresholds;
    // The chart's keys are running sums in the order the weights were added, so a weight is the
    // step from the key before it: Key is 670 - 400 = 270.
    for (int32_t i = 0; i < m_Generator->majorRollChart->m_Count; ++i)
        thresholds.push_back(m_Generator->majorRollChart->m_Entries[i].m_Key);
    EXPECT_EQ(thresholds, (std::vector<int32_t>{200, 400, 670, 820, 970, 1070, 1170}));
    std::map<TileType, int> counts;
    const int rolls = 1000000;
    for (int i = 0; i < rolls; ++i)
        ++counts[m_Generator->RollMajorType()];
    // The first entry has one chance fewer than its weight and the total is 1169, not 1170. That
    // is what a draw from 1 to 1169 gives when it takes the first threshold above it: Sword gets 1
    // to 199, Staff 200 to 399 and Thought 1070 to 1169.
    const std::map<TileType, double> chances = {
        {TileType::Sword, 199},  {TileType::Staff, 200}, {TileType::Key, 270},    {TileType::Crate, 150},
        {TileType::Shield, 150}, {TileType::Power, 100}, {TileType::Thought, 100}};
    for (const auto& [type, chance] : chances) {
        // For Power, 1,000,000 * 100 / 1169 is about 85,543, and half a percent allows some 428
        // either way.
        const double expected = rolls * chance / 1169.0;
        EXPECT_NEAR(counts[type], expected, expected * 0.005) << TileTypeText(type);
    }
    // The loop above has already touched the seven expected keys, so this catches an eighth type
    // turning up; a missing one fails its own share instead.
    EXPECT_EQ(counts.size(), 7u);
    std::map<MultiplierType, int> multis;
    for (int i = 0; i < rolls; ++i)
        ++multis[m_Generator->multiplierRollChart->Roll()];
    // The weights 986, 12 and 2 again lose one chance in the first entry, which leaves 985, 12 and
    // 2 out of 999. The margins widen as the results get rarer, because chance scatter weighs more
    // on small counts: about 2,002 triples are expected with a scatter near 45, so half a percent
    // (10) would be too tight where a tenth allows 200.
    EXPECT_NEAR(multis[MultiplierType::None], rolls * 985.0 / 999.0, rolls * 985.0 / 999.0 * 0.005);
    EXPECT_NEAR(multis[MultiplierType::Double], rolls * 12.0 / 999.0, rolls * 12.0 / 999.0 * 0.05);
    EXPECT_NEAR(multis[MultiplierType::Triple], rolls * 2.0 / 999.0, rolls * 2.0 / 999.0 * 0.1);
}

TEST_F(TileGenerationTest, TheChanceFactorsScaleTheirWeights)
{
    MakeScene();
    m_Filter->swordTileChance = 1.1f;
    m_Filter->keyTileChance = 0.9f;
    // The factors are read while the charts are built, so a change to the filter shows after a
    // rebuild and not before.
    m_Generator->BuildCharts();
    std::vector<int32_t> thresholds;
    for (int32_t i = 0; i < m_Generator->majorRollChart->m_Count; ++i)
        thresholds.push_back(m_Generator->majorRollChart->m_Entries[i].m_Key);
    // Sword becomes 200 * 1.1 = 220 and Key 270 * 0.9 = 243. The other weights stand, so later
    // thresholds shift by the sum of both changes: the last is 1170 + 20 - 27 = 1163.
    EXPECT_EQ(thresholds, (std::vector<int32_t>{220, 420, 663, 813, 963, 1063, 1163}));
}

// Deals a whole board from a tutorial script, then repeats the deal's random draws by hand from
// the same seed. The two must end at the same point of the random sequence, which ties this test
// to the exact order and number of draws in GenerateTile and CreateTiles.
class TutorialDealTest : public BoardEngineTest {
protected:
    void Check(bool portrait)
    {
        MakeScene(portrait);
        // This has to come before Init, which fills the buffer only while lesson two is not done.
        // The null dungeon does no harm here, as the script has no letter for a special.
        ThePlayer::IgnoreTutorials = false;
        m_Generator->Init(nullptr);
        std::string script =
            portrait ? TileGenerator::kPortraitTutorialScript : TileGenerator::kLandscapeTutorialScript;
        std::erase(script, ' ');
        ASSERT_EQ(Transil::String::ToUtf8(m_Generator->TutorialBuffer), script);
        // The same seed without the script: the random draws after the deal are the same, so every tile still
        // consumed its rolls.
        Seed(5);
        m_Grid->CreateTiles();
        // The next random value stands for the state of the sequence: one draw more or fewer
        // during the deal would shift it.
        const float afterScript = VexilEngine::Random::get_value();
        std::string dealt;
        // With x outside and y inside, the board is read column by column, as the script is
        // written: PXKTCF is column 0 of the landscape board, from y = 0 to y = 5.
        for (int x = 0; x < m_Grid->GridX; ++x)
            for (int y = 0; y < m_Grid->GridY; ++y)
                dealt += LetterOf(m_Grid->GetTileAt(x, y)->TileType);
        EXPECT_EQ(dealt, script);
        m_Generator->TutorialBuffer = Transil::String::New("");
        Seed(5);
        // The draws of one tile, in the order a deal makes them: type, tremble seed, multiplier,
        // spawn point. Exactly 48 rounds also means that the deal rolled no tile a second time.
        for (int i = 0; i < 48; ++i) {
            m_Generator->RollMajorType();
            // The multiplier draw hangs on the scripted type and not on the rolled one, since
            // GenerateTile swaps the type before it asks IsMultiplicable. A scripted K therefore
            // has a multiplier roll and a scripted P has none, whatever the type roll gave.
            const TileType type = TypeOf(script[static_cast<size_t>(i)]);
            VexilEngine::Random::Range(0.0f, 1000.0f);  // the new tile's tremble seed
            if (type == TileType::Sword || type == TileType::Staff || type == TileType::Key)
                m_Generator->multiplierRollChart->Roll();
            TheGrid::GetRandomSpawnPoint();
        }
        EXPECT_EQ(VexilEngine::Random::get_value(), afterScript);
    }
};

TEST_F(TutorialDealTest, TheLandscapeScriptDealsAsWrittenAndStillRolls) { Check(false); }

TEST_F(TutorialDealTest, ThePortraitScriptDealsAsWrittenAndStillRolls) { Check(true); }

TEST_F(TileGenerationTest, AnUnknownTutorialLetterIsRefusedByName)
{
    // The message is checked as well as the error, so that a wrong letter in a script can be found
    // from the text alone.
    try {
        TileGenerator::TutorialCharToTileType(u'Q');
        FAIL() << "no error";
    } catch (const Transil::ScriptException& e) {
        EXPECT_NE(Transil::String::ToUtf8(Transil::ObjectToString(e.Get())).find("No tile for Q"), std::string::npos);
    }
}

TEST_F(TileGenerationTest, SpecialsWaitForLessonEightAndMultipliersFollowTheModifiers)
{
    MakeScene();
    ThePlayer::IgnoreTutorials = false;
    // While lesson eight is not done, even a request for a named special gives a plain Sword, so a
    // caller can't take the returned type for granted.
    Tile* early = m_Generator->GenerateSpecialOfType(SpecialType::Bomb_Crate);
    EXPECT_EQ(early->TileType, TileType::Sword);
    EXPECT_EQ(early->SpecialType, SpecialType::NoSpecial);
    ThePlayer::IgnoreTutorials = true;
    Tile* later = m_Generator->GenerateSpecialOfType(SpecialType::Bomb_Crate);
    EXPECT_EQ(later->TileType, TileType::Special);
    EXPECT_EQ(later->SpecialType, SpecialType::Bomb_Crate);
    // GenerateTile adds no components itself, so the bomb must come with the prefab picked for the
    // type.
    EXPECT_NE(later->GetComponent<TileBomb>(), nullptr);
    m_Filter->allowThreeTimesMulti = false;
    // Keeps the loop from passing merely because no multiplier came up. About 669 of 1169 tiles
    // can carry one and 14 of 999 rolls give one, so 3000 tiles should bring around 24, counting
    // the triples lowered to doubles.
    bool anyDouble = false;
    for (int i = 0; i < 3000; ++i) {
        Tile* tile = m_Generator->GenerateTile(false, nullptr, SpecialType::NoSpecial);
        ASSERT_NE(tile->multi, MultiplierType::Triple);
        if (!m_Generator->IsMultiplicable(tile->TileType)) {
            ASSERT_EQ(tile->multi, MultiplierType::None) << TileTypeText(tile->TileType);
        }
        anyDouble = anyDouble || tile->multi == MultiplierType::Double;
        // Destroyed at once, because no frame runs inside the loop to carry out a deferred destroy
        // and the tiles would pile up.
        VexilEngine::Object::DestroyImmediate(tile->get_gameObject());
    }
    EXPECT_TRUE(anyDouble);
    // The multiplier is still rolled with this off and cleared afterwards, so the result has to be
    // None for the multiplicable types too.
    m_Filter->allowMultiplierTiles = false;
    for (int i = 0; i < 1000; ++i) {
        Tile* tile = m_Generator->GenerateTile(false, nullptr, SpecialType::NoSpecial);
        ASSERT_EQ(tile->multi, MultiplierType::None);
        VexilEngine::Object::DestroyImmediate(tile->get_gameObject());
    }
}

TEST_F(TileGenerationTest, ForcedSpellsGiveUpAfterAThousandRolls)
{
    MakeScene();
    // A chart without an attack spell can never satisfy the forced search, which drives it to its
    // bound.
    auto* bombsOnly = Transil::New<Transil::Dictionary<SpecialType, int32_t>>();
    bombsOnly->Add(SpecialType::Bomb_Key, 5);
    m_Generator->specialsRollChart = GenerateRollChart(bombsOnly);
    m_Filter->forceAllSpells = true;
    Seed(3);
    Tile* tile = m_Generator->GenerateRandomSpecial();
    const float after = VexilEngine::Random::get_value();
    EXPECT_EQ(tile->SpecialType, SpecialType::Bomb_Key);
    // The replay is one type roll, the first special roll with its 999 extra ones, and the new
    // tile's tremble seed. A special draws no multiplier, so nothing else may come between; 999 or
    // 1001 special rolls would leave the sequence at another place.
    Seed(3);
    m_Generator->RollMajorType();
    for (int i = 0; i < 1000; ++i)
        m_Generator->specialsRollChart->Roll();
    VexilEngine::Random::Range(0.0f, 1000.0f);
    EXPECT_EQ(VexilEngine::Random::get_value(), after);
}

TEST_F(TileGenerationTest, FoodFollowsTheTokensNotTheRoll)
{
    MakeScene();
    auto* food = Transil::New<Transil::Dictionary<SpecialType, int32_t>>();
    // Tomato is the chart's single entry, so a fish or a chicken can come only from the swap by
    // tastiness.
    food->Add(SpecialType::Spell_Tomato, 5);
    m_Generator->specialsRollChart = GenerateRollChart(food);
    for (auto [taste, expected] : {std::pair{1.0f, SpecialType::Spell_Tomato}, std::pair{2.0f, SpecialType::Spell_Fish},
                                   std::pair{3.0f, SpecialType::Spell_Chicken}}) {
        m_Filter->foodTastiness = taste;
        EXPECT_EQ(m_Generator->RollSpecialType(), expected);
    }
}

// The face's picture is drawn from its lower-left corner: the tile stands it back by half its drawn size, so that it
// fills and centres on its cell in both layouts (twice its picture upright, 1.8 times in landscape), and its
// tremble keeps about that place rather than jumping to the corner.
class TileFaceTest : public BoardEngineTest {
protected:
    void CheckFace(bool portrait);
};

void TileFaceTest::CheckFace(bool portrait)
{
    {
        MakeScene(portrait);
        m_Filter->allowMultiplierTiles = false;
        // A 0.48-unit square picture under every tile name the generator may ask for.
        auto* atlas = MakeObject("Atlas")->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
        atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
        const char* kinds[] = {"Sword", "Staff", "Key", "Shield", "Crate", "Power", "Thought", "Special"};
        atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(8);
        for (int32_t i = 0; i < 8; ++i) {
            auto* picture = Transil::New<SpriteToolkit::sk2dSpriteDefinition>();
            picture->name = Transil::String::New((std::string("Tile_") + kinds[i]).c_str());
            // The corners start at the origin, so the picture's middle lies at (0.24, 0.24) and
            // not on the object's position. Without CentreFace the face would be drawn up and to
            // the right of its cell.
            picture->positions =
                ArrayOf<VexilEngine::Vector3>({{0, 0, 0}, {0.48f, 0, 0}, {0, 0.48f, 0}, {0.48f, 0.48f, 0}});
            picture->uvs = Transil::Array<VexilEngine::Vector2>::New(4);
            picture->boundsData = picture->untrimmedBoundsData =
                ArrayOf<VexilEngine::Vector3>({{0.24f, 0.24f, 0}, {0.48f, 0.48f, 0}});
            atlas->spriteDefinitions->Set(i, picture);
        }
        // The face is hung on the prefab before a tile is made, so that the clone gets a face of
        // its own and its TileSprite points to that copy rather than to the prefab's.
        VexilEngine::GameObject* prefab = m_RunPrefabs->TilePrefab->get_gameObject();
        VexilEngine::GameObject* face = MakeObject("Sprite");
        face->get_transform()->set_parent(prefab->get_transform());
        // Upright tiles keep this scale of 2; in landscape GenerateTile sets 1.8 over it.
        face->get_transform()->set_localScale(VexilEngine::Vector3{2.0f, 2.0f, 2.0f});
        face->AddComponent<VexilEngine::MeshFilter>();
        face->AddComponent<VexilEngine::MeshRenderer>();
        auto* sprite = face->AddComponent<SpriteToolkit::sk2dSprite>();
        sprite->collection = sprite->collectionInst = atlas;
        sprite->set_spriteId(0);
        m_RunPrefabs->TilePrefab->TileSprite = sprite;

        Tile* tile = m_Generator->GenerateTile(false, nullptr, SpecialType::NoSpecial);
        ASSERT_TRUE(Alive(tile->TileSprite));
        tile->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(2, 3));
        auto drawn = [&] {
            // The mesh is rebuilt before it is measured, so the bounds belong to the present
            // picture.
            tile->TileSprite->ForceBuild();
            return tile->TileSprite->GetComponent<VexilEngine::Renderer>()->get_bounds();
        };
        const VexilEngine::Vector3 cell = tile->get_transform()->get_position();
        EXPECT_NEAR(drawn().get_center().x, cell.x, 1e-3f);
        EXPECT_NEAR(drawn().get_center().y, cell.y, 1e-3f);
        // The drawn size is the picture times the scale: 0.48 * 2 = 0.96 upright and 0.48 * 1.8 =
        // 0.864 in landscape.
        EXPECT_NEAR(drawn().get_size().x, portrait ? 0.96f : 0.864f, 1e-3f);
        tile->NoProximityGlow = true;
        tile->ProximityScore = 1.0f;
        FramesAt60(3);
        tile->DoProximityShake();
        // The middle may stray from the cell by the shake's magnitude at most. A tremble about the
        // corner would add half the drawn size to that, 0.48 upright and 0.432 in landscape.
        EXPECT_NEAR(drawn().get_center().x, cell.x, tile->MaxShakeMagnitude + 1e-3f);
        EXPECT_NEAR(drawn().get_center().y, cell.y, tile->MaxShakeMagnitude + 1e-3f);
    }
    // The forced layout is shared state that outlives the test, so it is given back for those that
    // follow.
    Locator::ResetForTests();
}

TEST_F(TileFaceTest, LandscapeFaceCentresOnItsCellAndTremblesThere) { CheckFace(false); }
TEST_F(TileFaceTest, UprightFaceFillsAndCentresOnItsCellAndTremblesThere) { CheckFace(true); }

TEST_F(TileGenerationTest, ARerollKeepsTheObjectAndCellAndTakesTheNextName)
{
    MakeScene();
    Tile* tile = m_Generator->GenerateTile(false, nullptr, SpecialType::NoSpecial);
    tile->SetCell(2, 3);
    // GenerateTile counts after naming, so this is already the number of the next tile: once
    // Tile_0 is made it stands at 1.
    const int32_t number = TileGenerator::_tileNumber;
    // The same pointer shows that the tile was reused and not replaced, and the cell set before
    // the reroll has to survive it.
    EXPECT_EQ(m_Generator->RerollTile(tile), tile);
    EXPECT_EQ(tile->get_LogicalPosition()->x, 2);
    EXPECT_EQ(Transil::String::ToUtf8(tile->get_name()), "Tile_" + std::to_string(number));
    EXPECT_EQ(tile->get_transform()->get_parent(), m_Grid->get_transform());
    EXPECT_EQ(Transil::String::ToUtf8(IntVector2::Of(3, 5)->ToString()), "{3,5}");
}

}  // namespace
