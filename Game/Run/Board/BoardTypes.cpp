/*
 * Registers the board's enums and cell class with the runtime, and holds two pieces of shared
 * state: the match-prevention count and a table of cell objects filled on demand.
 */
#include "Game/Run/Board/BoardTypes.h"

#include "Platform/Transil/NumberFormat.h"

TRANSIL_DEFINE_ENUM(Game::MultiplierType, "", "MultiplierType", "Game")
{
    b.Value("None", 1).Value("Double", 2).Value("Triple", 3);
}

TRANSIL_DEFINE_ENUM(Game::ScrollDirection, "", "ScrollDirection", "Game")
{
    b.Value("Vertical", 0).Value("Horizontal", 1);
}

namespace Game {

int32_t MatchPreventionSemaphore::semaphoreCount = 0;

TRANSIL_DEFINE_CLASS(IntVector2, "", "IntVector2", "Game", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(ToString);
}

namespace {

constexpr int32_t kKeptCells = 16;
// Static data, which the collector scans: the cells stay alive without a handle. Main thread, as the board is.
IntVector2* s_Cells[kKeptCells][kKeptCells];

}  // namespace

IntVector2* IntVector2::Cell(int32_t cellX, int32_t cellY)
{
    // Negative or large coordinates would index outside the table, so they get an object of their
    // own that is not kept.
    if (cellX < 0 || cellY < 0 || cellX >= kKeptCells || cellY >= kKeptCells)
        return Of(cellX, cellY);
    // A reference to the slot, so the assignment below fills the table itself.
    IntVector2*& kept = s_Cells[cellX][cellY];
    if (kept == nullptr)
        kept = Of(cellX, cellY);
    return kept;
}

Transil::String* IntVector2::ToString()
{
    const std::string text = "{" + std::to_string(x) + "," + std::to_string(y) + "}";
    return Transil::String::New(text.c_str());
}

}  // namespace Game
