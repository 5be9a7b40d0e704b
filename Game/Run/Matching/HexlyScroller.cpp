/*
 * Slides one row or column of the board under the finger, wrapping it round the edges, and settles
 * it on a match or back at its start. GoWith claims the match preventer and gathers the start
 * tile's row and column; UpdatePosition then turns each pointer position into tile positions,
 * logical cells and match checks. Terminate starts a tween to the chosen target, and DoEndCallback
 * finishes the slide. desiredPositions holds where the tiles should stand, and cells are derived
 * from it. Both ways of ending give the preventer back, guarded by holdingPreventer so that it is
 * returned once.
 */
#include "Game/Run/Matching/HexlyScroller.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Guid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Game {

using Packages::HashTween;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(HexlyScroller, "", "HexlyScroller", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GoWith);
    TRANSIL_METHOD(UpdatePosition);
    TRANSIL_METHOD(Terminate);
    // SeekToEnd passes this name and DoEndCallback to the tween as strings, so a rename has to be
    // made there as well.
    TRANSIL_METHOD(SeekEndUpdate);
    TRANSIL_METHOD(SeekHomeUpdate);
    TRANSIL_METHOD(DoEndCallback);
    TRANSIL_METHOD(Abort);
    TRANSIL_METHOD(IncludesTile);
    TRANSIL_METHOD(GetModdedPhysicalPositionFor);
    TRANSIL_METHOD(IncludesLogicalPositionOf);
    TRANSIL_METHOD(GetCurrentOffset);
    TRANSIL_METHOD(GetEndpoint);
}

namespace {

Transil::String* SliderKey(const char* text) { return Transil::String::New(text); }

// Zero counts as positive, so the result is never 0.
float SliderSign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool SliderHasEmpty(TileList* line)
{
    for (Tile* tile : *line)
        if (tile == nullptr)
            return true;
    return false;
}

// Turned off when a slide starts and on again when it ends; ordinary tiles return at once.
void SliderSpecialEffects(Tile* tile, bool on)
{
    if (tile->TileType != TileType::Special)
        return;
    if (auto* spell = tile->GetComponent<SpellTile>(); Alive(spell))
        spell->SetParticleEmission(on);
    if (auto* bomb = tile->GetComponent<TileBomb>(); Alive(bomb))
        bomb->SetShake(on);
}

// The line's tiles in the order of their desired coordinate (x for a row, y for a column).
void SliderSortBy(TileList* line, TileDesiredMap* desired, bool byX)
{
    // The coordinates are copied out first because the list is emptied and refilled in place.
    // Keeping the same list object matters: currentLine may point at it.
    std::vector<std::pair<float, Tile*>> keyed;
    for (Tile* tile : *line) {
        const Vector3 at = desired->get_Item(tile);
        keyed.emplace_back(byX ? at.x : at.y, tile);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    line->Clear();
    for (const auto& entry : keyed)
        line->Add(entry.second);
}

}  // namespace

void HexlyScroller::Ctor()
{
    // Reach around the start point, on both axes, within which the start tile follows the finger
    // exactly.
    initialFreewheel = 0.1f;
    moveTolerance = 0.08f;
}

void HexlyScroller::GoWith(Vector3 startPosition, Tile* startTile, Vector3 decisionPosition)
{
    const std::string name =
        "HexlyScroller" + Transil::String::ToUtf8(Transil::Guid::NewGuid().ToStringFormat(nullptr));
    get_gameObject()->set_name(Transil::String::New(name.c_str()));
    // Raised before the earlier sliders are ended. They return their own preventers, and this
    // claim keeps the count above 0 in between, so matching cannot start in the gap.
    MatchPreventionSemaphore::RaiseMatchPreventer();
    holdingPreventer = true;
    // Ending an earlier slider moves tiles and rewrites cells, so this must come before the rows
    // and columns are read.
    ClearPreviousHexlyScrollers();
    matcher = MatchHelper::Find();
    _gridToModify = TheGrid::Get();
    if (!Alive(_gridToModify) || _gridToModify->TileArray == nullptr || !Alive(startTile)) {
        EndWithoutMoving();
        return;
    }
    TheGrid* grid = _gridToModify;
    grid->CurrentScroller = this;
    mainObject = startTile;
    IntVector2* cell = startTile->get_LogicalPosition();
    // Built from the numbers rather than by keeping the tile's cell, which changes during the
    // slide, while IncludesLogicalPositionOf needs the starting one.
    StartGridPosition = IntVector2::Of(cell->x, cell->y);
    ScrollerFixedX = cell->x;
    ScrollerFixedY = cell->y;
    gridXSize = grid->TileSize * static_cast<float>(grid->GridX);
    gridYSize = grid->TileSize * static_cast<float>(grid->GridY);
    const Vector3 corner = grid->GetGridOrigin();
    // Half a tile outside the grid's origin, so the wrap range covers whole tiles. With TileSize
    // 1, 8 columns and an origin at x -3.5, it runs from -4 to farFlip's 4.
    theOrigin = Vector3{corner.x - grid->TileSize * 0.5f, corner.y - grid->TileSize * 0.5f, Layers::Tiles};
    farFlip = Vector3{theOrigin.x + gridXSize, theOrigin.y + gridYSize, 0};
    // Each line is fetched twice because the Plus list keeps the start tile while the other loses
    // it below.
    horizontalPlusObjects = grid->GetRow(cell->y);
    horizontalObjects = grid->GetRow(cell->y);
    verticalPlusObjects = grid->GetColumn(cell->x);
    verticalObjects = grid->GetColumn(cell->x);
    horizontalObjects->Remove(startTile);
    verticalObjects->Remove(startTile);
    allObjects = TileList::New();
    for (Tile* tile : *horizontalObjects)
        allObjects->Add(tile);
    for (Tile* tile : *verticalObjects)
        allObjects->Add(tile);
    // The start tile was removed from both lists, so it is added once here: 7 + 5 + 1 = 13 tiles
    // on a board of 8 by 6.
    allObjects->Add(startTile);
    desiredPositions = Transil::New<TileDesiredMap>();
    nextMatches = TileMatchList::New();
    previousMatches = TileMatchList::New();
    startObjectPosition = startPosition;
    // A line with a hole (a match's tiles gone, the refill not yet come) cannot slide: the slider ends at once and
    // nothing moves.
    if (SliderHasEmpty(horizontalPlusObjects) || SliderHasEmpty(verticalPlusObjects)) {
        EndWithoutMoving();
        return;
    }
    for (Tile* tile : *allObjects) {
        IntVector2* at = tile->get_LogicalPosition();
        // Taken from the cell, not the transform, so a tile still on its way to its cell gets an
        // exact position too.
        desiredPositions->set_Item(tile, grid->GetPhysicalPositionForLogical(at->x, at->y));
    }
    if (PrefabManager* prefabs = PrefabManager::Get(); Alive(prefabs) && Alive(prefabs->FakeBufferTile)) {
        firstBuffer = Object::Instantiate<SpriteToolkit::sk2dSprite>(prefabs->FakeBufferTile);
        secondBuffer = Object::Instantiate<SpriteToolkit::sk2dSprite>(prefabs->FakeBufferTile);
        // As children of the slider the buffers are destroyed along with it.
        firstBuffer->get_transform()->set_parent(get_transform());
        secondBuffer->get_transform()->set_parent(get_transform());
    }
    for (Tile* tile : *allObjects) {
        SliderSpecialEffects(tile, false);
        // A tile already moving to its cell may finish; the others are barred from starting such a
        // move until DoEndCallback lifts the flag.
        if (!tile->AcquiringPosition)
            tile->DoNotAcquire = true;
    }
    // Applies the drag made so far, so the line moves within this same call.
    UpdatePosition(decisionPosition);
}

// Clearing mainObject marks the slide as dead: UpdatePosition then does nothing, and Terminate and
// DoEndCallback take their short path. The game object itself is left for them to destroy.
void HexlyScroller::EndWithoutMoving()
{
    mainObject = nullptr;
    if (Alive(_gridToModify))
        _gridToModify->HexlyScrollerReturned(this);
    if (holdingPreventer) {
        holdingPreventer = false;
        MatchPreventionSemaphore::ReturnMatchPreventer();
    }
}

void HexlyScroller::ClearPreviousHexlyScrollers()
{
    Transil::Array<HexlyScroller*>* others = Object::FindObjectsOfType<HexlyScroller>();
    // The search also finds this slider, which must be skipped. Alive is tested for each entry
    // because the array was taken before the loop began destroying sliders.
    for (HexlyScroller* other : *others)
        if (other != this && Alive(other))
            other->DoEndCallback();
}

// Keeps the anchor on the dominant axis and shortens it by the sideways movement. From start (0,
// 0), a finger at (1.0, 0.3) gives (0.7, 0). On the diagonal the anchor is the start itself, so
// changing between row and column happens with both lines at home and nothing jumps.
Vector3 HexlyScroller::GetNewAnchorPosition(Vector3 p)
{
    const Vector3 start = startObjectPosition;
    const float dx = p.x - start.x;
    const float dy = p.y - start.y;
    if (moreHorizontalThanVertical)
        return Vector3{start.x + dx - SliderSign(dx) * std::fabs(dy), start.y, start.z};
    return Vector3{start.x, start.y + dy - SliderSign(dy) * std::fabs(dx), start.z};
}

// Gives the tile a little play on both axes near its start. An axis on which the finger is nearer
// than g follows it exactly; otherwise the anchor is pushed by g towards the finger. With g at 0
// the anchor comes back unchanged.
Vector3 HexlyScroller::GetPeturbedPosition(Vector3 anchor, Vector3 p)
{
    const Vector3 start = startObjectPosition;
    const float tol = moveTolerance;
    const float a = std::fabs(anchor.x - start.x);
    const float b = std::fabs(anchor.y - start.y);
    float g = 0.0f;
    // The anchor lies on one axis, so a or b is 0. With a tolerance of 0.08 the blend value falls
    // from 0.5 at the start to 0 at a distance of 0.08, letting the play fade out smoothly.
    if (b <= tol && a < tol)
        g = Mathfx::Coserp(0.0f, tol, (tol - a - b) / (2.0f * tol));
    const float xOffset = p.x < start.x ? -g : g;
    const float yOffset = p.y < start.y ? -g : g;
    Vector3 result = anchor;
    result.x = g > std::fabs(p.x - start.x) ? p.x : anchor.x + xOffset;
    result.y = g > std::fabs(p.y - start.y) ? p.y : anchor.y + yOffset;
    return result;
}

// Moves a tile's desired position by delta and wraps it into the board, measured from theOrigin.
// On a board 8 wide, 8.25 becomes 0.25.
void HexlyScroller::SetDesiredPosition(Tile* tile, Vector3 delta)
{
    Vector3 v = desiredPositions->get_Item(tile) + delta - theOrigin;
    v.z = Layers::Tiles;
    // fmod keeps the sign of its input, so 100 board widths are added first: -0.25 becomes 799.75
    // and then 7.75. This holds for a tile less than 100 widths out.
    const float x = std::fmod(v.x > 0.0f ? v.x : v.x + 100.0f * gridXSize, gridXSize);
    const float y = std::fmod(v.y > 0.0f ? v.y : v.y + 100.0f * gridYSize, gridYSize);
    desiredPositions->set_Item(tile, Vector3{theOrigin.x + x, theOrigin.y + y, v.z});
}

void HexlyScroller::MoveToDesiredPositions()
{
    // A tile still acquiring its position is left to its own movement; its desired position and
    // cell are kept up to date all the same.
    for (Tile* tile : *allObjects)
        if (Alive(tile) && !tile->AcquiringPosition)
            tile->get_transform()->set_position(desiredPositions->get_Item(tile));
}

// Derives the cells from the desired positions: a tile's place in the sorted line is its index. In
// a row of 8 unit tiles, the last one sits at 7.5 from the edge; moved by 0.4 it stays last, moved
// by 0.6 it wraps to 0.1 and becomes column 0. Returns whether a cell differs from before.
bool HexlyScroller::Reindex()
{
    bool changed = false;
    SliderSortBy(horizontalPlusObjects, desiredPositions, true);
    for (int32_t i = 0; i < horizontalPlusObjects->Count(); ++i) {
        Tile* tile = horizontalPlusObjects->get_Item(i);
        IntVector2* was = tile->get_LogicalPosition();
        // Compared before SetCell, while the old cell can still be read.
        changed = changed || was->x != i || was->y != ScrollerFixedY;
        tile->SetCell(i, ScrollerFixedY);
        _gridToModify->SetTileAt(tile->get_LogicalPosition(), tile);
    }
    SliderSortBy(verticalPlusObjects, desiredPositions, false);
    for (int32_t j = 0; j < verticalPlusObjects->Count(); ++j) {
        Tile* tile = verticalPlusObjects->get_Item(j);
        IntVector2* was = tile->get_LogicalPosition();
        // The start tile belongs to both lines, and the row pass has just given it its column.
        // Using ScrollerFixedX here would undo a row slide, so its x is kept; this is also why the
        // row pass must go first.
        const int32_t x = tile == mainObject ? was->x : ScrollerFixedX;
        changed = changed || was->y != j || was->x != x;
        tile->SetCell(x, j);
        _gridToModify->SetTileAt(tile->get_LogicalPosition(), tile);
    }
    return changed;
}

namespace {

// A buffer's picture centred on the cell it stands for, as a tile's face is (Tile::CentreFace): the sprite is drawn
// from its lower-left corner, so it stands back by half its drawn size.
void ScrollerPlaceBuffer(SpriteToolkit::sk2dSprite* buffer, Vector3 cell)
{
    const Vector3 middle = buffer->GetUntrimmedBounds().get_center();
    const Vector3 scale = buffer->get_transform()->get_lossyScale();
    // With a centre of 0.5 and a scale of 0.9, a cell at x 2 puts the sprite at 1.55. The scale
    // therefore has to be set before this call.
    buffer->get_transform()->set_position(Vector3{cell.x - middle.x * scale.x, cell.y - middle.y * scale.y, cell.z});
}

}  // namespace

// Makes the wrap look seamless: a copy of the last tile stands one step before the first, and a
// copy of the first one step after the last. It needs the line sorted by Reindex and the
// transforms already moved. Without buffers or tiles it does nothing.
void HexlyScroller::PlaceBuffers(bool row)
{
    if (!Alive(firstBuffer) || !Alive(secondBuffer) || currentLine->Count() == 0)
        return;
    Tile* first = currentLine->get_Item(0);
    Tile* last = currentLine->get_Item(currentLine->Count() - 1);
    if (!Locator::Portrait()) {
        firstBuffer->get_transform()->set_localScale(Vector3{0.9f, 0.9f, 0.9f});
        secondBuffer->get_transform()->set_localScale(Vector3{0.9f, 0.9f, 0.9f});
    }
    if (Alive(last->TileSprite) && firstBuffer->get_spriteId() != last->TileSprite->get_spriteId())
        firstBuffer->set_spriteId(last->TileSprite->get_spriteId());
    if (Alive(first->TileSprite) && secondBuffer->get_spriteId() != first->TileSprite->get_spriteId())
        secondBuffer->set_spriteId(first->TileSprite->get_spriteId());
    const float step = _gridToModify->TileSize;
    const Vector3 start = startObjectPosition;
    const Vector3 a = first->get_transform()->get_position();
    const Vector3 b = last->get_transform()->get_position();
    if (row) {
        ScrollerPlaceBuffer(firstBuffer, Vector3{a.x - step, start.y, Layers::Tiles});
        ScrollerPlaceBuffer(secondBuffer, Vector3{b.x + step, start.y, Layers::Tiles});
    } else {
        ScrollerPlaceBuffer(firstBuffer, Vector3{start.x, a.y - step, Layers::Tiles});
        ScrollerPlaceBuffer(secondBuffer, Vector3{start.x, b.y + step, Layers::Tiles});
    }
}

void HexlyScroller::UpdatePosition(Vector3 p)
{
    // Covers a slide that GoWith ended early, where mainObject is null but position updates may
    // still arrive.
    if (mainObject == nullptr || desiredPositions == nullptr || desiredPositions->Count() == 0 || !Alive(_gridToModify))
        return;
    const Vector3 start = startObjectPosition;
    // Chosen afresh on each call, with a tie going to the row, so one drag can change from row to
    // column.
    moreHorizontalThanVertical = std::fabs(p.x - start.x) >= std::fabs(p.y - start.y);
    const bool row = moreHorizontalThanVertical;
    const Vector3 anchor = GetNewAnchorPosition(p);
    Vector3 target = GetPeturbedPosition(anchor, p);
    if (std::fabs(start.x - p.x) < initialFreewheel && std::fabs(start.y - p.y) < initialFreewheel)
        target = p;
    const Vector3 tile = desiredPositions->get_Item(mainObject);
    // The step from the wrapped position to the target may contain a whole board width, which the
    // wrap removes again. On a board from -4 to 4, a target of 4.3 puts the tile at -3.7; the next
    // target, 4.4, gives a step of 8.1, which acts as 0.1.
    const Vector3 full{target.x - tile.x, target.y - tile.y, 0};
    const Vector3 along = row ? Vector3{full.x, 0, 0} : Vector3{0, full.y, 0};
    // Row tiles receive the x part and column tiles the y part, whichever line is sliding. When
    // the drag turns from row to column, the target's x goes back towards the start, and this part
    // carries the row home with it.
    const Vector3 across = row ? Vector3{0, full.y, 0} : Vector3{full.x, 0, 0};
    SetDesiredPosition(mainObject, full);
    for (Tile* other : *(row ? horizontalObjects : verticalObjects))
        SetDesiredPosition(other, along);
    for (Tile* other : *(row ? verticalObjects : horizontalObjects))
        SetDesiredPosition(other, across);
    // The order counts: PlaceBuffers reads the transforms set here and the line sorted by Reindex,
    // and the match checks need the new cells.
    MoveToDesiredPositions();
    const bool changed = Reindex();
    currentLine = row ? horizontalPlusObjects : verticalPlusObjects;
    PlaceBuffers(row);
    const Vector3 shown = desiredPositions->get_Item(mainObject);
    const Vector3 end = GetEndpoint();
    // How far the start tile stands from the centre of the cell it now occupies. With unit tiles,
    // dragging right by 0.7 puts it in the next cell at -0.3, so the cell before is the one worth
    // previewing.
    const float side = row ? shown.x - end.x : shown.y - end.y;
    if (side < -0.14f) {
        const bool again = didPreviousLastTime;
        didPreviousLastTime = true;
        // With this side already noted and no cell changed, the check is skipped.
        if (!(again && !changed))
            DoMatchChecks(true, false);
    } else if (side > 0.14f) {
        const bool again = didNextLastTime;
        didNextLastTime = true;
        if (!(again && !changed))
            DoMatchChecks(false, true);
    } else {
        const bool had = didPreviousLastTime || didNextLastTime;
        didPreviousLastTime = false;
        didNextLastTime = false;
        // Near the centre no preview applies. Running the checks with both flags false empties the
        // lists left from a preview, so a release cannot settle on them.
        if (had || changed)
            DoMatchChecks(false, false);
    }
}

// Finds matches for the board as it stands and, on request, for the line moved one cell back or
// forward. A preview really shifts the cells in the grid, asks the matcher and puts them back; the
// tiles' transforms stay where they are. The results steer ChooseSettleTarget.
void HexlyScroller::DoMatchChecks(bool back, bool forward)
{
    if (!Alive(matcher))
        return;
    const bool row = moreHorizontalThanVertical;
    // The line's cells before a preview's shift, put back after it (the same as shifting the other way, without
    // making new cells). Kept on the stack, where the collector sees them while the shifted cells are in use.
    std::array<Tile*, 16> tiles{};
    std::array<IntVector2*, 16> cells{};
    const int32_t n = currentLine->Count();
    // Lines of up to 16 tiles are restored from the arrays; a longer one is shifted the opposite
    // way instead.
    const bool restorable = n <= static_cast<int32_t>(tiles.size());
    if (restorable)
        for (int32_t i = 0; i < n; ++i) {
            tiles[static_cast<size_t>(i)] = currentLine->get_Item(i);
            cells[static_cast<size_t>(i)] = tiles[static_cast<size_t>(i)]->get_LogicalPosition();
        }
    auto shiftBack = [&](bool forwardAgain) {
        if (!restorable) {
            ShiftCurrentLine(forwardAgain, row);
            return;
        }
        currentLine->Clear();
        for (int32_t i = 0; i < n; ++i) {
            Tile* tile = tiles[static_cast<size_t>(i)];
            tile->set_LogicalPosition(cells[static_cast<size_t>(i)]);
            _gridToModify->SetTileAt(cells[static_cast<size_t>(i)], tile);
            currentLine->Add(tile);
        }
    };
    previousMatches = TileMatchList::New();
    if (back) {
        ShiftCurrentLine(false, row);
        previousMatches = matcher->RecalculateMatches(true);
        // Must be read before the shift back, because GetEndpoint uses the start tile's current
        // cell, which is now the previewed one.
        previousHomePosition = GetEndpoint();
        shiftBack(true);
    }
    nextMatches = TileMatchList::New();
    if (forward) {
        ShiftCurrentLine(true, row);
        nextMatches = matcher->RecalculateMatches(true);
        nextHomePosition = GetEndpoint();
        shiftBack(false);
    }
    // Runs after the cells are restored, so the matcher ends up describing the real board and not
    // a preview.
    matcher->RecalculateMatches(false);
}

// Moves the line by one cell in the tiles and in the grid, wrapping at the ends. It expects the
// tile at index i to be in cell i, as Reindex leaves the line, and restores that order itself.
void HexlyScroller::ShiftCurrentLine(bool forward, bool row)
{
    const int32_t n = currentLine->Count();
    IntVector2* fixed = mainObject->get_LogicalPosition();
    const int32_t fixedX = fixed->x;
    const int32_t fixedY = fixed->y;
    for (int32_t i = 0; i < n; ++i) {
        Tile* tile = currentLine->get_Item(i);
        // Adding n keeps the index from going negative: in a line of 8, back from 0 gives 7 and
        // forward from 7 gives 0.
        const int32_t index = ((forward ? i + 1 : i - 1) + n) % n;
        IntVector2* at = tile->get_LogicalPosition();
        if (row)
            tile->SetCell(index, at->y);
        else
            tile->SetCell(at->x, index);
    }
    std::vector<std::pair<int32_t, Tile*>> keyed;
    for (Tile* tile : *currentLine)
        keyed.emplace_back(row ? tile->get_LogicalPosition()->x : tile->get_LogicalPosition()->y, tile);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Refilled in cell order, so that the loop below can use the list index as the cell.
    currentLine->Clear();
    for (const auto& entry : keyed)
        currentLine->Add(entry.second);
    for (int32_t i = 0; i < n; ++i) {
        Tile* tile = currentLine->get_Item(i);
        _gridToModify->SetTileAt(row ? IntVector2::Cell(i, fixedY) : IntVector2::Cell(fixedX, i), tile);
    }
}

// Picks the point to settle on from the results of the last match checks and returns whether a
// match was found. UpdatePosition previews at most one side at a time, so the back and forward
// lists are not both filled.
bool HexlyScroller::ChooseSettleTarget(Vector3& target, float& speed)
{
    speed = 3.0f;
    if (Alive(matcher) && matcher->currentMatches != nullptr && matcher->currentMatches->Count() > 0) {
        target = GetEndpoint();
        return true;
    }
    if (previousMatches != nullptr && previousMatches->Count() > 0) {
        target = previousHomePosition;
        return true;
    }
    if (nextMatches != nullptr && nextMatches->Count() > 0) {
        target = nextHomePosition;
        return true;
    }
    target = startObjectPosition;
    // No match: the line goes back to its start far faster than the 3 used for settling on a
    // match.
    speed = 100.0f;
    return false;
}

// Compares the direct way to the target with the way out over the nearer edge and in from the
// opposite one. On a board from -4 to 4, a tile at -3.8 with its target at 3.5 has 7.3 to go
// directly, but 0.2 + 0.5 = 0.7 round the edge.
Vector3 HexlyScroller::MassageDirection(Vector3 target)
{
    const Vector3 tile = mainObject->get_transform()->get_position();
    const float d = Vector3::Distance(tile, target);
    IntVector2* cell = mainObject->get_LogicalPosition();
    float h = 0.0f;
    Vector3 alternative = tile;
    if (moreHorizontalThanVertical) {
        // The first four cells leave through the low edge, the others through the high one.
        if (cell->x < 4) {
            h = std::fabs(tile.x - theOrigin.x) + std::fabs(target.x - farFlip.x);
            alternative = Vector3{tile.x - h, tile.y, tile.z};
        } else {
            h = std::fabs(tile.x - farFlip.x) + std::fabs(target.x - theOrigin.x);
            alternative = Vector3{tile.x + h, tile.y, tile.z};
        }
    } else {
        if (cell->y < 4) {
            h = std::fabs(tile.y - theOrigin.y) + std::fabs(target.y - farFlip.y);
            alternative = Vector3{tile.x, tile.y - h, tile.z};
        } else {
            h = std::fabs(tile.y - farFlip.y) + std::fabs(target.y - theOrigin.y);
            alternative = Vector3{tile.x, tile.y + h, tile.z};
        }
    }
    if (h < d) {
        const std::string line = "Flip is superior  " + std::to_string(d) + " is worse than " + std::to_string(h);
        VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
        // This point can lie outside the board: -3.8 - 0.7 = -4.5 in the example, which
        // SetDesiredPosition wraps to 3.5, the target.
        return alternative;
    }
    return target;
}

void HexlyScroller::SeekToEnd()
{
    Vector3 target{};
    float speed = 3.0f;
    ChooseSettleTarget(target, speed);
    // Kept in a field because DoEndCallback places the line on it once more.
    finalPosition = MassageDirection(target);
    // Makes a second Terminate return at once, and tells DoEndCallback that the target is already
    // chosen.
    seeking = true;
    if (TheGrid::GridDebug)
        speed = 0.1f;
    VexilEngine::GameObject* self = get_gameObject();
    HashTween::ValueTo(
        self, HashTween::HashOf(
                  SliderKey("from"), Transil::BoxValue(mainObject->get_transform()->get_position()), SliderKey("to"),
                  Transil::BoxValue(finalPosition), SliderKey("speed"), Transil::BoxValue(speed), SliderKey("easetype"),
                  SliderKey("easeOutSine"), SliderKey("onupdate"), SliderKey("SeekEndUpdate"), SliderKey("oncomplete"),
                  SliderKey("DoEndCallback"), SliderKey("onupdatetarget"), self, SliderKey("oncompletetarget"), self));
}

void HexlyScroller::Terminate(Transil::Action<>*)
{
    if (doneEndSeek || seeking)
        return;
    // GoWith gave up early, so there is nothing to settle and the object is removed without a
    // tween.
    if (mainObject == nullptr) {
        doneEndSeek = true;
        EndWithoutMoving();
        Object::Destroy(get_gameObject());
        return;
    }
    SeekToEnd();
}

void HexlyScroller::SeekHomeUpdate(Vector3 position)
{
    VexilEngine::Debug::Log(
        Transil::String::Concat(SliderKey("asked to seek to  "), Transil::ObjectToString(Transil::BoxValue(position))));
    UpdatePosition(position);
}

// Finishes the slide, either when the tween completes or when a newer slider ends this one.
// doneEndSeek lets the work happen once.
void HexlyScroller::DoEndCallback()
{
    if (doneEndSeek)
        return;
    if (mainObject == nullptr) {
        doneEndSeek = true;
        EndWithoutMoving();
        Object::DestroyImmediate(get_gameObject());
        return;
    }
    doneEndSeek = true;
    // Ended by a newer drag before its release: it settles where a release would have settled it (a match of now,
    // one back or one forward, else its start), at once.
    if (!seeking) {
        Vector3 target{};
        float speed = 0.0f;
        ChooseSettleTarget(target, speed);
        finalPosition = MassageDirection(target);
    }
    // Puts the line exactly on the target and rewrites its cells, whatever the last tween step
    // was.
    UpdatePosition(finalPosition);
    // UpdatePosition may have skipped its checks because no cell changed, so the matches are
    // worked out once more for the final board.
    if (Alive(matcher))
        matcher->RecalculateMatches(false);
    for (Tile* tile : *allObjects) {
        // A tile may have been destroyed since the slide collected it.
        if (!Alive(tile))
            continue;
        SliderSpecialEffects(tile, true);
        tile->DoNotAcquire = false;
    }
    if (Alive(_gridToModify))
        _gridToModify->HexlyScrollerReturned(this);
    if (holdingPreventer) {
        // Returned after the tiles are released and the grid is told, so matching finds a finished
        // board if the count drops to 0.
        holdingPreventer = false;
        MatchPreventionSemaphore::ReturnMatchPreventer();
    }
    // Destroyed at once rather than at the end of the frame, because a newer slider's GoWith may
    // be waiting to take over the board.
    Object::DestroyImmediate(get_gameObject());
}

bool HexlyScroller::IncludesTile(Tile* tile)
{
    // The map is null until GoWith creates it, and stays empty if a hole ended the slide.
    return desiredPositions != nullptr && desiredPositions->ContainsKey(tile);
}

// Needs a tile of this slide, so check IncludesTile first.
Vector3 HexlyScroller::GetModdedPhysicalPositionFor(Tile* tile) { return desiredPositions->get_Item(tile); }

bool HexlyScroller::IncludesLogicalPositionOf(IntVector2* p)
{
    // Tests against the starting cell, which is enough because a slide stays within that row and
    // column.
    return p->x == StartGridPosition->x || p->y == StartGridPosition->y;
}

// Jumps by a board width when the start tile wraps: from 3.5 on a board 8 wide, one step right
// shows it at -3.5, an offset of -7.
Vector3 HexlyScroller::GetCurrentOffset() { return mainObject->get_transform()->get_position() - startObjectPosition; }

// Centre of the cell the start tile occupies now. DoMatchChecks relies on this following a
// preview's shift.
Vector3 HexlyScroller::GetEndpoint()
{
    IntVector2* cell = mainObject->get_LogicalPosition();
    return _gridToModify->GetPhysicalPositionForLogical(cell->x, cell->y);
}

}  // namespace Game
