#pragma once
// The line slider of one drag: the touched tile's row and column follow the finger along the dominant axis,
// wrapping through two buffer sprites at the ends; the board's cells follow the on-screen order after every
// move; the matches are recalculated and previewed one cell back and forward; on release the line glides to a
// matching cell (or back home) and the slider gives back its semaphore count and removes itself.
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

struct IntVector2;
struct Tile;

using TileDesiredMap = Transil::Dictionary<Tile*, VexilEngine::Vector3>;

struct HexlyScroller : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HexlyScroller);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, firstBuffer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, secondBuffer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Tile*, mainObject, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileList*, verticalObjects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileList*, verticalPlusObjects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileList*, horizontalObjects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileList*, horizontalPlusObjects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileList*, allObjects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TheGrid*, _gridToModify, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, startObjectPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(IntVector2*, StartGridPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, gridXSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, gridYSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, theOrigin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileList*, currentLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, farFlip, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileDesiredMap*, desiredPositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MatchHelper*, matcher, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, moreHorizontalThanVertical, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, didPreviousLastTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, didNextLastTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, initialFreewheel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ScrollerFixedX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ScrollerFixedY, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileMatchList*, nextMatches, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileMatchList*, previousMatches, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, previousHomePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, nextHomePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, moveTolerance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, finalPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doneEndSeek, .Flags(Transil::kFieldPublic));
    // Set once the settling glide has started (finalPosition is then the glide's end).
    TRANSIL_DECLARE_FIELD(bool, seeking, .Flags(Transil::kFieldPublic));
    // The slider holds its semaphore count (from GoWith to its end).
    TRANSIL_DECLARE_FIELD(bool, holdingPreventer, .Flags(Transil::kFieldPublic));

    void Ctor();
    // startPosition: the touched tile's position; decisionPosition: the finger's first point.
    void GoWith(VexilEngine::Vector3 startPosition, Tile* startTile, VexilEngine::Vector3 decisionPosition);
    void UpdatePosition(VexilEngine::Vector3 position);
    void Terminate(Transil::Action<>* callback);
    void SeekEndUpdate(VexilEngine::Vector3 position) { UpdatePosition(position); }
    void SeekHomeUpdate(VexilEngine::Vector3 position);
    void DoEndCallback();
    void Abort() { DoEndCallback(); }
    bool IncludesTile(Tile* tile);
    VexilEngine::Vector3 GetModdedPhysicalPositionFor(Tile* tile);
    bool IncludesLogicalPositionOf(IntVector2* p);
    VexilEngine::Vector3 GetCurrentOffset();
    VexilEngine::Vector3 GetEndpoint();

    // The settling target (a match of now, one back, one forward) and its speed; false for none.
    bool ChooseSettleTarget(VexilEngine::Vector3& target, float& speed);
    VexilEngine::Vector3 MassageDirection(VexilEngine::Vector3 target);
    void SeekToEnd();
    void ClearPreviousHexlyScrollers();
    // A slider that cannot slide (no board, a hole in its lines) gives back its count at once; nothing moves, and it
    // goes at its finger-up.
    void EndWithoutMoving();
    VexilEngine::Vector3 GetNewAnchorPosition(VexilEngine::Vector3 p);
    VexilEngine::Vector3 GetPeturbedPosition(VexilEngine::Vector3 anchor, VexilEngine::Vector3 p);
    void SetDesiredPosition(Tile* tile, VexilEngine::Vector3 delta);
    void MoveToDesiredPositions();
    bool Reindex();
    void PlaceBuffers(bool row);
    void DoMatchChecks(bool back, bool forward);
    void ShiftCurrentLine(bool forward, bool row);
};

}  // namespace Game
