/*
 * Finds straight runs of equal tile types on the board and turns them into TileMatch objects that
 * can report their type, midpoint and members. RecalculateMatches copies the types into a flat
 * buffer, walks it by rows and then by columns, and gives the two end tiles of a run to
 * CreateMatch, which enforces the minimum length and reads the tiles back from the grid by
 * position. The new list is stored in currentMatches before the event is raised, so a listener
 * that reads the field sees the fresh result.
 */
#include "Game/Run/Matching/MatchHelper.h"

#include "Game/Framework/GameEnums.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Game {

using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(TileMatch, "", "TileMatch", "Game", Transil::Object)
{
    TRANSIL_METHOD(GetMatchType);
    TRANSIL_METHOD(GetMidpoint);
    TRANSIL_METHOD(ContainsObject);
    TRANSIL_METHOD(ContainsOneOf);
    TRANSIL_METHOD(get_Direction);
    TRANSIL_METHOD(set_Direction);
}

// For the quest event record of a match (Run/RunQuestEvents.h names the match only).
TRANSIL_PUBLISH_TYPE(Transil::List<TileMatch*>*);

TRANSIL_DEFINE_CLASS(MatchesRecalculatedHandler, "", "MatchesRecalculatedHandler", "Game", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(MatchHelper, "", "MatchHelper", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(RecalculateMatches);
    TRANSIL_METHOD(CreateMatch);
    TRANSIL_METHOD(add_MatchesRecalculated);
    TRANSIL_METHOD(remove_MatchesRecalculated);
}

TileType TileMatch::GetMatchType()
{
    bool any = false;
    if (matchedTiles != nullptr)
        for (Tile* tile : *matchedTiles) {
            if (tile == nullptr)
                continue;
            any = true;
            if (tile->TileType != TileType::Wild)
                return tile->TileType;
        }
    // The flag separates a list of nothing but wilds from one with no tiles left. Three Wild tiles
    // answer Wild even if matchType is Sword, while three null entries with matchType Sword answer
    // Sword.
    if (!any && matchType != TileType::None)
        return matchType;
    return TileType::Wild;
}

// Averages the two end tiles, so a run of four at x = 0 to 3 gives 1.5. The list must hold at
// least one entry and both ends must still be there; the tiles between them are not read.
Vector3 TileMatch::GetMidpoint()
{
    Tile* first = Transil::CheckNull(matchedTiles)->get_Item(0);
    Tile* last = matchedTiles->get_Item(matchedTiles->Count() - 1);
    const Vector3 a = first->get_transform()->get_position();
    const Vector3 b = last->get_transform()->get_position();
    return Vector3{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

bool TileMatch::ContainsObject(Tile* tile) { return matchedTiles != nullptr && matchedTiles->Contains(tile); }

bool TileMatch::ContainsOneOf(TileList* tiles)
{
    if (tiles == nullptr || matchedTiles == nullptr)
        return false;
    for (Tile* tile : *tiles)
        for (Tile* mine : *matchedTiles)
            if (VexilEngine::Object::CompareBaseObjects(tile, mine))
                return true;
    return false;
}

MatchHelper* MatchHelper::instance = nullptr;

MatchHelper* MatchHelper::Find() { return FindOnce(instance); }

// A grid already set in the field is kept; the lookup runs again once the reference no longer
// tests as a live object.
TheGrid* MatchHelper::Board()
{
    if (!Object::op_Implicit(_gridToManiplate))
        _gridToManiplate = TheGrid::Get();
    return _gridToManiplate;
}

// The ends must share a column or a row and lie at least two cells apart, otherwise the answer is
// null. Types are not compared here, so the caller must pass the ends of a uniform run.
TileMatch* MatchHelper::CreateMatch(Tile* first, Tile* last, Tile* /*original*/)
{
    if (first == nullptr || last == nullptr)
        return nullptr;
    TheGrid* grid = Board();
    IntVector2* a = first->get_LogicalPosition();
    IntVector2* b = last->get_LogicalPosition();
    auto* match = Transil::New<TileMatch>();
    match->matchedTiles = TileList::New();
    if (a->x == b->x && (b->y - a->y >= 2 || a->y - b->y >= 2)) {
        match->_direction = ScrollDirection::Vertical;
        const int32_t step = b->y >= a->y ? 1 : -1;
        // The end test comes after the Add, so both ends are included: y = 1 to y = 3 adds three
        // tiles. A negative step lets the ends come in either order.
        for (int32_t y = a->y;; y += step) {
            match->matchedTiles->Add(grid->GetTileAt(a->x, y));
            if (y == b->y)
                break;
        }
    } else if (a->y == b->y && (b->x - a->x >= 2 || a->x - b->x >= 2)) {
        match->_direction = ScrollDirection::Horizontal;
        const int32_t step = b->x >= a->x ? 1 : -1;
        for (int32_t x = a->x;; x += step) {
            match->matchedTiles->Add(grid->GetTileAt(x, a->y));
            if (x == b->x)
                break;
        }
    } else {
        return nullptr;
    }
    match->matchType = first->TileType;
    return match;
}

// Each call builds a new list, so one handed out earlier is not altered. The returned list is the
// same object as currentMatches. Without a tile array the result is an empty list, which is still
// stored.
TileMatchList* MatchHelper::RecalculateMatches(bool silent)
{
    auto* found = TileMatchList::New();
    TheGrid* grid = Board();
    Transil::Array2D<Tile*>* cells = Transil::CheckNull(grid)->TileArray;
    if (cells != nullptr) {
        const int32_t width = cells->GetLength(0);
        const int32_t height = cells->GetLength(1);
        // The types are read once, row-major as the array holds them ([x, y] at x * height + y); an empty cell is
        // a type no tile has.
        constexpr uint16_t kEmpty = 0xFFFF;
        const int32_t count = width * height;
        // Up to 128 cells fit in the stack buffer; a larger board uses the vector. Both live until
        // the scan ends, as types points into one of them.
        std::array<uint16_t, 128> small{};
        std::vector<uint16_t> large;
        uint16_t* types = small.data();
        if (count > static_cast<int32_t>(small.size())) {
            large.resize(static_cast<size_t>(count));
            types = large.data();
        }
        Tile* const* tiles = static_cast<Tile* const*>(cells->Data());
        for (int32_t i = 0; i < count; ++i)
            types[i] = tiles[i] == nullptr ? kEmpty : static_cast<uint16_t>(tiles[i]->TileType);
        const uint16_t special = static_cast<uint16_t>(TileType::Special);
        // Rows, then columns; a run grows while the next cell holds a tile of the first tile's type (never a
        // special), and the scan goes on after it.
        for (int32_t pass = 0; pass < 2; ++pass) {
            const bool rows = pass == 0;
            const int32_t lines = rows ? height : width;
            const int32_t along = rows ? width : height;
            // With height 5, row 2 starts at index 2 and steps by 5 (2, 7, 12), while column 3
            // starts at 15 and steps by 1.
            const int32_t stride = rows ? height : 1;
            for (int32_t line = 0; line < lines; ++line) {
                const int32_t base = rows ? line : line * height;
                int32_t i = 0;
                while (i < along) {
                    const uint16_t type = types[base + i * stride];
                    if (type == kEmpty) {
                        ++i;
                        continue;
                    }
                    int32_t end = i;
                    // Wild is compared like an ordinary type, so Sword, Wild, Sword is three runs
                    // of one.
                    if (type != special)
                        while (end + 1 < along && types[base + (end + 1) * stride] == type)
                            ++end;
                    // A pair also gets this far, but CreateMatch answers null for it because its
                    // ends are one cell apart.
                    if (end > i) {
                        if (TileMatch* match =
                                CreateMatch(tiles[base + i * stride], tiles[base + end * stride], nullptr);
                            match != nullptr)
                            found->Add(match);
                    }
                    i = end + 1;
                }
            }
        }
    }
    currentMatches = found;
    if (!silent)
        MatchesRecalculated.Raise(nullptr, nullptr);
    return found;
}

}  // namespace Game
