// The line slider driven like a finger, frame by frame: the dominant axis, the free wheel, the wrap through the
// buffers, the logical cells kept in screen order, settling on a match of now or one cell back and otherwise
// home, and a slider cut off by a newer drag leaving its line legal.
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;
using VexilEngine::Vector3;

// The bottom row's sword at x 1, one cell left of two swords above x 0: sliding the row one cell left matches.
const std::vector<std::string> kSliderOneLeftBoard = {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK",
                                                      "SCPTSFKX", "SPTSFKXC", "PSTFKXCP"};
// The same with the two swords above x 2: sliding the row one cell right matches.
const std::vector<std::string> kSliderOneRightBoard = {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK",
                                                       "XCSTSFKX", "CPSSFKXC", "PSTFKXCP"};

class LineSliderTest : public BoardEngineTest {
protected:
    // Whether the row's tiles hold cells 0 .. n-1 in the on-screen order of their desired positions.
    bool RowInScreenOrder(HexlyScroller* slider, int y, std::string* why)
    {
        float previous = -1e9f;
        for (int x = 0; x < m_Grid->GridX; ++x) {
            Tile* tile = At(x, y);
            if (tile == nullptr || tile->get_LogicalPosition()->x != x || tile->get_LogicalPosition()->y != y) {
                *why = "cell " + std::to_string(x);
                return false;
            }
            const float at = slider->GetModdedPhysicalPositionFor(tile).x;
            if (at < previous) {
                *why = "order at " + std::to_string(x);
                return false;
            }
            previous = at;
        }
        return true;
    }
    Vector3 Offset(Tile* tile, float dx, float dy)
    {
        const Vector3 p = tile->get_transform()->get_position();
        return Vector3{p.x + dx, p.y + dy, p.z};
    }
};

TEST_F(LineSliderTest, TiesGoToTheRowAndSmallMovesFreeWheel)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    Tile* tile = At(3, 2);
    HexlyScroller* slider = BeginDrag(tile);
    EXPECT_GT(MatchPreventionSemaphore::semaphoreCount, 0);
    slider->UpdatePosition(Offset(tile, 0.3f, 0.3f));
    EXPECT_TRUE(slider->moreHorizontalThanVertical);
    slider->UpdatePosition(Offset(tile, 0.2f, -0.3f));
    EXPECT_FALSE(slider->moreHorizontalThanVertical);
    // Within 0.1 of the start in both axes the tile follows the finger in both.
    const Vector3 start = slider->startObjectPosition;
    slider->UpdatePosition(Vector3{start.x + 0.05f, start.y - 0.07f, start.z});
    const Vector3 shown = slider->GetModdedPhysicalPositionFor(tile);
    EXPECT_NEAR(shown.x, start.x + 0.05f, 1e-4f);
    EXPECT_NEAR(shown.y, start.y - 0.07f, 1e-4f);
    ASSERT_TRUE(ReleaseDrag(slider));
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
}

TEST_F(LineSliderTest, ARowWrapsThroughItsBuffersAndKeepsItsCellsInScreenOrder)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    const std::vector<std::string> before = Letters();
    Tile* tile = At(6, 1);
    Tile* last = At(7, 1);
    HexlyScroller* slider = BeginDrag(tile);
    const float size = m_Grid->TileSize;
    const Vector3 from = tile->get_transform()->get_position();
    std::string why;
    for (int step = 1; step <= 20; ++step) {
        slider->UpdatePosition(Vector3{from.x + 2.0f * size * static_cast<float>(step) / 20.0f, from.y, from.z});
        FramesAt60(1);
        ASSERT_TRUE(RowInScreenOrder(slider, 1, &why)) << step << ": " << why;
        // The columns of the row's other tiles are untouched.
        EXPECT_EQ(At(3, 3)->get_LogicalPosition()->y, 3);
    }
    // Two cells right: the old last tile came in at the left, the touched tile sits at x 0.
    EXPECT_EQ(At(1, 1), last);
    EXPECT_EQ(At(0, 1), tile);
    EXPECT_EQ(slider->currentLine, slider->horizontalPlusObjects);
    // No match anywhere: the line goes home and the board is as it was.
    ASSERT_TRUE(ReleaseDrag(slider));
    EXPECT_EQ(Letters(), before);
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_EQ(m_Grid->CurrentScroller, nullptr);
}

TEST_F(LineSliderTest, AReleaseSettlesOnTheMatchOfNowOrOneCellBackElseHome)
{
    struct Case {
        const char* what;
        const std::vector<std::string>* board;
        float cells;    // finger displacement along the row, in cells (negative: left)
        int settlesAt;  // the touched tile's column after the release; -1: home, nothing matched
    };
    const Case cases[] = {
        {"a whole cell left matches now", &kSliderOneLeftBoard, -1.0f, 0},
        {"a third of a cell left previews one back", &kSliderOneLeftBoard, -0.33f, 0},
        {"within 0.14 of the centre previews nothing", &kSliderOneLeftBoard, -0.12f, -1},
        {"right matches nothing", &kSliderOneLeftBoard, 1.0f, -1},
        {"a third of a cell right previews one forward", &kSliderOneRightBoard, 0.33f, 2},
        {"twenty cells left wrap round and go home", &kSliderOneRightBoard, -20.0f, -1},
    };
    for (const Case& c : cases) {
        MakeScene();
        LayOut(*c.board);
        const std::vector<std::string> before = Letters();
        Tile* tile = At(1, 0);
        HexlyScroller* slider = BeginDrag(tile);
        const Vector3 from = tile->get_transform()->get_position();
        const float dx = c.cells * m_Grid->TileSize;
        DragTo(slider, from, Vector3{from.x + dx, from.y, from.z}, 20);
        ASSERT_TRUE(ReleaseDrag(slider)) << c.what;
        std::string why;
        EXPECT_TRUE(BoardIsLegal(&why)) << c.what << ": " << why;
        if (c.settlesAt >= 0) {
            EXPECT_EQ(tile->get_LogicalPosition()->x, c.settlesAt) << c.what;
            ASSERT_TRUE(Settle()) << c.what;
            ASSERT_NE(m_Run->heardActions, nullptr) << c.what;
            EXPECT_EQ(m_Run->heardActions->get_Item(0)->tileType, TileType::Sword) << c.what;
            EXPECT_EQ(m_Run->heardActions->get_Item(0)->length, 3) << c.what;
        } else {
            EXPECT_EQ(Letters(), before) << c.what;
            FramesAt60(10);
            EXPECT_EQ(m_Run->heardActions, nullptr) << c.what;
        }
        EXPECT_TRUE(BoardIsLegal(&why)) << c.what << ": " << why;
        TearDown();
        SetUp();
    }
}

TEST_F(LineSliderTest, ANewerDragEndsTheOldOneOnALegalBoard)
{
    for (const float cells : {0.6f, -1.0f, 2.4f}) {
        MakeScene();
        LayOut(kSliderOneLeftBoard);
        Tile* tile = At(1, 0);
        HexlyScroller* first = BeginDrag(tile);
        const Vector3 from = tile->get_transform()->get_position();
        DragTo(first, from, Vector3{from.x + cells * m_Grid->TileSize, from.y, from.z}, 10);
        // A second finger lands on a tile outside the dragged lines.
        HexlyScroller* second = BeginDrag(At(5, 4));
        EXPECT_FALSE(VexilEngine::Object::op_Implicit(first)) << cells;
        std::string why;
        EXPECT_TRUE(BoardIsLegal(&why)) << cells << ": " << why;
        // The cut-off line settled where a release would have: a match when one was in reach, else its start.
        if (cells < 0)
            EXPECT_EQ(tile->get_LogicalPosition()->x, 0) << cells;
        else
            EXPECT_EQ(tile->get_LogicalPosition()->x, 1) << cells;
        EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 1) << cells;
        ASSERT_TRUE(ReleaseDrag(second));
        ASSERT_TRUE(Settle()) << cells;
        EXPECT_TRUE(BoardIsLegal(&why)) << cells << ": " << why;
        TearDown();
        SetUp();
    }
}

}  // namespace

namespace {

TEST_F(LineSliderTest, TheWrapShortcutSplitsAtLogicalFour)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    const float size = m_Grid->TileSize;
    struct Case {
        int x;
        float targetX;   // in cells from the board's left edge
        float expectDx;  // the final position's x minus the tile's, in cells
    };
    const Case cases[] = {
        // x 3 to just inside the right edge: out at the left and in at the right is shorter (3.5 + 0.1 < 4.4).
        {3, 7.9f, -3.6f},
        // x 4 to just inside the left edge: out at the right and in at the left (3.5 + 0.1 < 4.4).
        {4, 0.1f, 3.6f},
        // x 3 to a near cell: the direct way.
        {3, 5.5f, 2.0f},
    };
    for (const Case& c : cases) {
        Tile* tile = At(c.x, 2);
        HexlyScroller* slider = BeginDrag(tile);
        const Vector3 at = tile->get_transform()->get_position();
        const Vector3 target{slider->theOrigin.x + c.targetX * size, at.y, at.z};
        const Vector3 final = slider->MassageDirection(target);
        EXPECT_NEAR((final.x - at.x) / size, c.expectDx, 1e-3f) << c.x << " to " << c.targetX;
        slider->DoEndCallback();
        FramesAt60(1);
    }
}

}  // namespace
