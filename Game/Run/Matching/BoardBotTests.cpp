// A bot drags random rows and columns by random amounts, sometimes cutting a drag off with a second finger, over
// a dealt board; whenever the semaphore is 0 the board is full and no tile sits in two cells, and the semaphore
// never goes below 0.
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;
using VexilEngine::Vector3;

using BoardBotTest = BoardEngineTest;

TEST_F(BoardBotTest, RandomDragsKeepTheBoardLegal)
{
    MakeScene();
    m_Grid->TileSize = 1.0f;
    m_Grid->Init();
    FramesAt60(4 * 60);
    std::mt19937 bot(11);
    std::uniform_int_distribution<int> column(0, m_Grid->GridX - 1);
    std::uniform_int_distribution<int> row(0, m_Grid->GridY - 1);
    std::uniform_real_distribution<float> reach(-3.0f, 3.0f);
    std::uniform_int_distribution<int> frames(1, 12);
    std::uniform_int_distribution<int> rest(0, 20);
    int checks = 0;
    int drags = 0;
    auto check = [&](const char* when) {
        ASSERT_GE(MatchPreventionSemaphore::semaphoreCount, 0) << when << " drag " << drags;
        if (MatchPreventionSemaphore::semaphoreCount != 0)
            return;
        std::string why;
        ASSERT_TRUE(BoardIsLegal(&why)) << when << " drag " << drags << ": " << why;
        ++checks;
    };
    for (drags = 0; drags < 10000; ++drags) {
        Tile* tile = At(column(bot), row(bot));
        if (tile == nullptr || tile->TileType == TileType::Special || tile->AcquiringPosition) {
            FramesAt60(1);
            check("waiting");
            continue;
        }
        HexlyScroller* slider = BeginDrag(tile);
        const Vector3 from = tile->get_transform()->get_position();
        const bool alongRow = (bot() & 1) != 0;
        const float amount = reach(bot) * m_Grid->TileSize;
        const Vector3 to{from.x + (alongRow ? amount : 0.0f), from.y + (alongRow ? 0.0f : amount), from.z};
        DragTo(slider, from, to, frames(bot));
        if (bot() % 8 == 0) {
            Tile* other = At(column(bot), row(bot));
            if (other != nullptr && other->TileType != TileType::Special && !other->AcquiringPosition) {
                HexlyScroller* second = BeginDrag(other);
                ASSERT_FALSE(VexilEngine::Object::op_Implicit(slider));
                slider = second;
            }
        }
        ASSERT_TRUE(ReleaseDrag(slider)) << drags;
        for (int i = rest(bot); i > 0; --i) {
            FramesAt60(1);
            check("resting");
        }
    }
    ASSERT_TRUE(Settle(2000));
    check("settled");
    EXPECT_GT(checks, 10000);
    // The drags made matches, and the matches were resolved.
    ASSERT_NE(m_Quests->heardMatches, nullptr);
    EXPECT_GT(m_Quests->heardMatches->Count(), 100);
}

}  // namespace
