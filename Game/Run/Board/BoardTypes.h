#pragma once
// The board's small records: a tile's cell (IntVector2), a tile's multiplier, the axis of a line or a match, and
// the match-prevention semaphore, the process-wide count of reasons not to resolve matches now.
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace Game {

enum class MultiplierType : int32_t { None = 1, Double = 2, Triple = 3 };

enum class ScrollDirection : int32_t { Vertical = 0, Horizontal = 1 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::MultiplierType);
TRANSIL_DECLARE_ENUM(Game::ScrollDirection);

namespace Game {

// A board cell: x the column from the left, y the row from the bottom.
struct IntVector2 : Transil::Object {
    TRANSIL_CLASS(IntVector2);
    TRANSIL_DECLARE_FIELD(int32_t, x, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, y, .Flags(Transil::kFieldPublic));

    void Ctor(int32_t cellX, int32_t cellY)
    {
        x = cellX;
        y = cellY;
    }
    static IntVector2* Of(int32_t cellX, int32_t cellY) { return Transil::New<IntVector2>(cellX, cellY); }
    // The one object of a board cell (0 to 15 each way), made when first asked for and kept; another cell gets
    // a new one. Cells are never written after they are made: tiles and the board share them.
    static IntVector2* Cell(int32_t cellX, int32_t cellY);
    // "{3,5}".
    Transil::String* ToString();
};

// Matches resolve only while the count is 0. Every holder returns what it raised.
struct MatchPreventionSemaphore {
    static int32_t semaphoreCount;
    static void RaiseMatchPreventer() { ++semaphoreCount; }
    static void ReturnMatchPreventer() { --semaphoreCount; }
    static bool AreMatchesAllowed() { return semaphoreCount == 0; }
};

}  // namespace Game
