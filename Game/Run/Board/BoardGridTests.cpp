// The board's grid, its tiles and its refill: the opening board and its fly-in, the saved specials from the
// profile (an untrusted list), a tile's glide and its semaphore count, the refill of a column and the board check.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;

using BoardGridTest = BoardEngineTest;

TEST_F(BoardGridTest, TheOpeningBoardHasNoMatchAndFliesInWhileMatchingWaits)
{
    // A landscape scene, 8 columns by 6 rows. The tile size starts at 1.0 so that the 0.9 expected
    // below can only come from Init.
    MakeScene();
    m_Grid->TileSize = 1.0f;
    m_Grid->Init();
    EXPECT_FLOAT_EQ(m_Grid->TileSize, 0.9f);
    EXPECT_EQ(m_Matcher->RecalculateMatches(true)->Count(), 0);
    // The tiles are still on their way, so the count is above zero and input is off straight after
    // Init.
    EXPECT_GT(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_TRUE(m_InputManager->ForceNoInput);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y) {
            const VexilEngine::Vector3 p = At(x, y)->get_transform()->get_position();
            EXPECT_TRUE(At(x, y)->DoNotAcquire);
            // Each tile has to start outside the square from -8 to 8 on both axes, so that none is
            // seen appearing in place.
            EXPECT_FALSE(p.x >= -8.0f && p.x < 8.0f && p.y >= -8.0f && p.y < 8.0f);
        }
    // 240 frames are four seconds of game time, by which the fly-in has to be over and everything
    // it held given back.
    FramesAt60(4 * 60);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_FALSE(m_InputManager->ForceNoInput);
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_LT(VexilEngine::Vector3::Distance(At(x, y)->get_transform()->get_position(),
                                                     m_Grid->GetPhysicalPositionForLogical(x, y)),
                      0.001f);
}

TEST_F(BoardGridTest, APortraitBoardIsSixByEightWithoutAMatch)
{
    // The argument asks for a portrait scene: columns and rows trade places, and the tile size of
    // 1.0 is left as it was, unlike in landscape.
    MakeScene(true);
    m_Grid->TileSize = 1.0f;
    m_Grid->Init();
    EXPECT_FLOAT_EQ(m_Grid->TileSize, 1.0f);
    EXPECT_EQ(m_Grid->GridX, 6);
    EXPECT_EQ(m_Grid->GridY, 8);
    EXPECT_EQ(m_Matcher->RecalculateMatches(true)->Count(), 0);
    FramesAt60(4 * 60);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
}

TEST_F(BoardGridTest, ABoardWithoutItsTilePrefabLogsAndDealsNothing)
{
    MakeScene();
    // With no prefab the build is still counted in m_Builds, but no array is made. The semaphore
    // has to be at 0 afterwards, or matching would stay blocked with no tile to release it.
    m_RunPrefabs->TilePrefab = nullptr;
    EXPECT_NO_THROW(m_Grid->Init());
    EXPECT_EQ(m_Grid->m_Builds, 1);
    EXPECT_EQ(m_Grid->TileArray, nullptr);
    FramesAt60(10);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
}

TEST_F(BoardGridTest, InputStaysBlockedAfterTheFlyInUntilLessonTwo)
{
    MakeScene();
    // The tutorial switch has to be off here, since with it on every lesson counts as done. Lesson
    // 8 is marked done and lesson 2 is left open.
    ThePlayer::IgnoreTutorials = false;
    m_Player->SetTutorialDone(8, true);
    m_Grid->Init();
    FramesAt60(4 * 60);
    // The two holds are separate: matching is released when the tiles land, while input stays off
    // for the lesson.
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_TRUE(m_InputManager->ForceNoInput);
}

TEST_F(BoardGridTest, WavesSplitTheBoardInFoursOrFives)
{
    // 48 tiles divide evenly into four waves of 12.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TheGrid::WaveSize(i, 4, 48), 12);
    // 48 / 5 is 9 with 3 left over, and the last wave takes the remainder: 4 * 9 = 36, then 48 -
    // 36 = 12.
    const int five[] = {9, 9, 9, 9, 12};
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        // Each wave has to start where the one before ended (0, 9, 18, 27, 36), so no tile is
        // skipped or dealt twice.
        EXPECT_EQ(TheGrid::WaveStart(i, 5, 48), total);
        EXPECT_EQ(TheGrid::WaveSize(i, 5, 48), five[i]);
        total += five[i];
    }
    EXPECT_EQ(total, 48);
}

TEST_F(BoardGridTest, WithOpeningMatchesAllowedTheFirstBoardStands)
{
    MakeScene();
    // Some seed deals a first board with a match: allowed, it stands; forbidden, the same seed ends matchless.
    int standing = 0;
    // The search ends at the first seed that deals a match, so the forbidden case is tried once,
    // with that seed.
    for (uint32_t seed = 1; seed <= 20 && standing == 0; ++seed) {
        m_Filter->allowInitialMatches = true;
        Seed(seed);
        m_Grid->CreateTiles();
        if (m_Matcher->RecalculateMatches(true)->Count() == 0)
            continue;
        ++standing;
        m_Filter->allowInitialMatches = false;
        // Seeding again replays the same random sequence, which leaves the filter's flag as the
        // only difference between the two deals.
        Seed(seed);
        m_Grid->CreateTiles();
        EXPECT_EQ(m_Matcher->RecalculateMatches(true)->Count(), 0) << seed;
    }
    // Fails when none of the 20 seeds dealt a match; otherwise the test could pass without having
    // compared anything.
    EXPECT_EQ(standing, 1);
}

TEST_F(BoardGridTest, ManySavedSpecialsAndUnknownKindsCannotHangTheDeal)
{
    MakeScene();
    Transil::List<SpecialType>* saved = m_Player->data->savedItems;
    // A value outside the enum, as a damaged save could hold. With the 60 entries below the list
    // has 61, more than the 48 cells of the board.
    saved->Add(static_cast<SpecialType>(12345));
    for (int i = 0; i < 60; ++i)
        saved->Add(i % 2 == 0 ? SpecialType::Spell_Fireball : SpecialType::Bomb_Key);
    m_Grid->CreateTiles();
    int specials = 0;
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            if (At(x, y)->TileType == TileType::Special) {
                ++specials;
                // The set drops repeated cells, so its size equals the count only if every special
                // was found in a cell of its own.
                cells.insert({x, y});
                EXPECT_EQ(At(x, y)->get_LogicalPosition()->x, x);
                EXPECT_TRUE(At(x, y)->DoNotAcquire);
            }
    // The deal stops at the cap, yet the saved list is emptied whole, including the unknown kind
    // and the entries that found no place.
    EXPECT_EQ(specials, TheGrid::kMostSavedSpecials);
    EXPECT_EQ(static_cast<int>(cells.size()), specials);
    EXPECT_EQ(saved->Count(), 0);
    // Saved: the profile carries the time of its save.
    EXPECT_NE(m_Player->data->LastSaveTime.get_Ticks(), 0);
    // One frame lets destruction that was put off to the frame's end take place before the tiles
    // are counted.
    FramesAt60(1);
    // The replaced ordinary tiles are gone: the scene holds the board's 48 tiles only.
    int live = 0;
    // Only children of the grid count, which leaves out tiles parented elsewhere, such as a
    // prefab.
    for (Tile* tile : *VexilEngine::Object::FindObjectsOfType<Tile>())
        live += tile->get_transform()->get_parent() == m_Grid->get_transform() ? 1 : 0;
    EXPECT_EQ(live, 48);
}

TEST_F(BoardGridTest, NoSavedSpecialsStillSavesTheProfile)
{
    MakeScene();
    // The saved list is empty here, and dealing the board has to write the profile all the same.
    m_Grid->CreateTiles();
    // Saved: the profile carries the time of its save.
    EXPECT_NE(m_Player->data->LastSaveTime.get_Ticks(), 0);
}

TEST_F(BoardGridTest, AGlidingTileHoldsOneCountUntilItArrivesOrIsDestroyed)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    FramesAt60(1);
    // The layout is at rest and holds no count, so the 1 seen below belongs to the moved tile
    // alone.
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    Tile* tile = At(2, 2);
    // The tile is moved away from its cell without changing the cell, and it has to notice this by
    // itself in the next frame.
    tile->get_transform()->set_position(VexilEngine::Vector3{0, 5, Layers::Tiles});
    FramesAt60(1);
    EXPECT_TRUE(tile->AcquiringPosition);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 1);
    FramesAt60(60);
    EXPECT_FALSE(tile->AcquiringPosition);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_LT(VexilEngine::Vector3::Distance(tile->get_transform()->get_position(),
                                             m_Grid->GetPhysicalPositionForLogical(2, 2)),
              0.001f);
    // Destroyed on the way: the count comes back.
    tile->get_transform()->set_position(VexilEngine::Vector3{0, 5, Layers::Tiles});
    FramesAt60(1);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 1);
    // Destroyed at once, with no frame in between, so the count has to come back during the
    // destruction itself.
    VexilEngine::Object::DestroyImmediate(tile->get_gameObject());
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
}

TEST_F(BoardGridTest, TheRefillDropsSurvivorsInOrderAndNewTilesFromAbove)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    // Column 3 from the bottom: S T P C X ... remove rows 1 and 3.
    Tile* survivors[4] = {At(3, 0), At(3, 2), At(3, 4), At(3, 5)};
    (*m_Grid->TileArray)(3, 1) = nullptr;
    (*m_Grid->TileArray)(3, 3) = nullptr;
    // Survivors from rows 0, 2, 4 and 5 have to end in rows 0 to 3 in the same order, which leaves
    // rows 4 and 5 to new tiles.
    m_Refiller->CheckForRefills();
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(At(3, y), survivors[y]) << y;
    // The lower of the two new tiles starts at 5.0 and the upper one half a unit higher, so they
    // fall without crossing.
    EXPECT_FLOAT_EQ(At(3, 4)->AcquireStartPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(At(3, 5)->AcquireStartPosition.y, 5.5f);
    EXPECT_FLOAT_EQ(At(3, 4)->AcquireStartPosition.x, m_Grid->GetPhysicalPositionForLogical(3, 1).x);
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
    // A whole column, and a full board that stays untouched.
    for (int y = 0; y < 6; ++y)
        (*m_Grid->TileArray)(5, y) = nullptr;
    // The tile number serves as a count of tiles generated: six for the emptied column, then none
    // for the full board.
    const int32_t before = TileGenerator::_tileNumber;
    m_Refiller->CheckForRefills();
    EXPECT_EQ(TileGenerator::_tileNumber, before + 6);
    // The sixth new tile starts highest, at 5 + 5 * 0.5 = 7.5, and lands in the top row.
    EXPECT_FLOAT_EQ(At(5, 5)->AcquireStartPosition.y, 5.0f + 5 * 0.5f);
    m_Refiller->CheckForRefills();
    EXPECT_EQ(TileGenerator::_tileNumber, before + 6);
}

TEST_F(BoardGridTest, TheBoardCheckFindsHolesAndATileInTwoCells)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    auto* checker = MakeObject("Checker")->AddComponent<GridDebugChecker>();
    checker->grid = m_Grid;
    EXPECT_EQ(checker->CheckBoard(), 0);
    (*m_Grid->TileArray)(1, 1) = nullptr;
    // A hole is counted and reported, while a tile found twice throws. The second change fills the
    // hole, so the throw comes from the duplicate alone.
    EXPECT_EQ(checker->CheckBoard(), 1);
    (*m_Grid->TileArray)(1, 1) = At(0, 0);
    EXPECT_THROW(checker->CheckBoard(), Transil::ScriptException);
}

TEST_F(BoardGridTest, TheLiveSliderOwnsThePositionsOfItsLines)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    auto* slider = MakeObject("Slider")->AddComponent<HexlyScroller>();
    // The slider is started on the tile at (2, 2) and takes its row: (5, 2) belongs to it and (5,
    // 3) does not.
    slider->GoWith(At(2, 2)->get_transform()->get_position(), At(2, 2), At(2, 2)->get_transform()->get_position());
    EXPECT_EQ(m_Grid->CurrentScroller, slider);
    EXPECT_TRUE(slider->IncludesTile(At(5, 2)));
    EXPECT_FALSE(slider->IncludesTile(At(5, 3)));
    auto* other = MakeObject("Other")->AddComponent<HexlyScroller>();
    // Only the slider in charge can give up its place; the return of another one leaves it as it
    // is.
    m_Grid->HexlyScrollerReturned(other);
    EXPECT_EQ(m_Grid->CurrentScroller, slider);
}

}  // namespace
