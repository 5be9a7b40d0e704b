// A tile steering itself to its cell: one semaphore count per glide whatever the cell does meanwhile, none for a
// tile already there, a late start under the global acquire lock; its cell record and its tremble switch.
#include "Game/Framework/PrefabManager.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Platform/Transil/Heap.h"

#include <gtest/gtest.h>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;
using VexilEngine::Vector3;

using TileTest = BoardEngineTest;

const std::vector<std::string> kTileCalmBoard = {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK",
                                                 "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"};

TEST_F(TileTest, AGlideFollowsACellThatMovesAndHoldsOneCount)
{
    MakeScene();
    LayOut(kTileCalmBoard);
    FramesAt60(1);
    Tile* a = At(2, 2);
    Tile* b = At(5, 4);
    // A tile already within 0.0001 of its cell starts nothing.
    a->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(2, 2) + Vector3{0.00005f, 0, 0});
    FramesAt60(1);
    EXPECT_FALSE(a->AcquiringPosition);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    a->get_transform()->set_position(Vector3{-6, 6, Layers::Tiles});
    FramesAt60(2);
    ASSERT_TRUE(a->AcquiringPosition);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 1);
    // The two swap cells while a glides: still one glide, one count, and it lands on its new cell.
    a->SetCell(5, 4);
    b->SetCell(2, 2);
    (*m_Grid->TileArray)(5, 4) = a;
    (*m_Grid->TileArray)(2, 2) = b;
    FramesAt60(1);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 2);
    for (int i = 0; i < 60 && MatchPreventionSemaphore::semaphoreCount > 0; ++i)
        FramesAt60(1);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_LT(Vector3::Distance(a->get_transform()->get_position(), m_Grid->GetPhysicalPositionForLogical(5, 4)),
              0.001f);
    EXPECT_LT(Vector3::Distance(b->get_transform()->get_position(), m_Grid->GetPhysicalPositionForLogical(2, 2)),
              0.001f);
}

TEST_F(TileTest, TheGlobalAcquireLockDelaysAGlideThatStartsUnderIt)
{
    MakeScene();
    LayOut(kTileCalmBoard);
    FramesAt60(1);
    Tile* early = At(1, 1);
    early->get_transform()->set_position(Vector3{-6, 6, Layers::Tiles});
    FramesAt60(2);
    const Vector3 earlyAt = early->get_transform()->get_position();
    Tile::GlobalAcquireLock = true;
    Tile* late = At(6, 3);
    const Vector3 lateStart{6, 6, Layers::Tiles};
    late->get_transform()->set_position(lateStart);
    FramesAt60(6);
    // 0.1 s on: the late glide has not moved, the earlier one went on.
    EXPECT_TRUE(late->AcquiringPosition);
    EXPECT_LT(Vector3::Distance(late->get_transform()->get_position(), lateStart), 1e-4f);
    EXPECT_GT(Vector3::Distance(early->get_transform()->get_position(), earlyAt), 0.01f);
    FramesAt60(12);
    EXPECT_GT(Vector3::Distance(late->get_transform()->get_position(), lateStart), 0.01f);
    Tile::GlobalAcquireLock = false;
}

TEST_F(TileTest, TheCellRecordAndTheTrembleSwitch)
{
    MakeScene();
    LayOut(kTileCalmBoard);
    Tile* tile = At(3, 5);
    EXPECT_EQ(Transil::String::ToUtf8(tile->get_LogicalPosition()->ToString()), "{3,5}");
    IntVector2* kept = tile->get_LogicalPosition();
    tile->set_LogicalPosition(IntVector2::Of(3, 5));
    EXPECT_EQ(tile->get_LogicalPosition(), kept);
    tile->set_LogicalPosition(IntVector2::Of(3, 4));
    EXPECT_NE(tile->get_LogicalPosition(), kept);
    // A cell change takes the board's one object of the cell: two tiles swapping cells and swapping back make
    // none, and the cell reads the same after a collection.
    Tile* other = At(2, 2);
    IntVector2* twoTwo = other->get_LogicalPosition();
    tile->SetCell(2, 2);
    other->SetCell(3, 4);
    EXPECT_EQ(tile->get_LogicalPosition(), twoTwo);
    tile->SetCell(3, 4);
    EXPECT_EQ(tile->get_LogicalPosition(), other->get_LogicalPosition());
    Transil::Heap::Collect();
    EXPECT_EQ(Transil::String::ToUtf8(IntVector2::Cell(2, 2)->ToString()), "{2,2}");
    EXPECT_EQ(IntVector2::Cell(2, 2), twoTwo);
    // Outside the kept cells: a new object each time, with its cell.
    EXPECT_EQ(Transil::String::ToUtf8(IntVector2::Cell(-1, 20)->ToString()), "{-1,20}");
    EXPECT_FALSE(tile->IsWild());
    tile->SetShake(true);
    EXPECT_FLOAT_EQ(tile->ProximityScore, 1.0f);
    FramesAt60(3);
    tile->SetShake(false);
    EXPECT_FLOAT_EQ(tile->ProximityScore, 0.0f);
    EXPECT_EQ(tile->proximityFlash, nullptr);
}

}  // namespace
