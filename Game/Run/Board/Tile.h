#pragma once
// One tile of the board. Nothing places a tile but the tile itself: the board, the line slider and the refiller
// change its cell (LogicalPosition) and every frame the tile glides to where the board shows that cell, holding
// one count of the match-prevention semaphore while it glides. A tile near a match trembles and glows; a dying
// tile flashes white and breaks, or hands itself to its spell tile's death.
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Board/BoardTypes.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct ExplodeBreaky;
struct TileFlash;
struct TileTemplate;

struct SpellTile;
struct TileBomb;

// "Sword", "Staff" ... as the enumeration names them.
const char* TileTypeText(TileType type);

struct Tile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Tile);
    TRANSIL_DECLARE_FIELD(IntVector2*, debugPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Game::TileType, TileType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Game::SpecialType, SpecialType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD_AS(TileTemplate*, m_Template, "template", .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, AquirePositionSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, CurrentTimeAquiringPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, AcquiringPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DoNotAcquire, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, CurrentTargetPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, AcquireStartPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, TileSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ProximityScore, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ExplodeBreaky*, explodePrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileFlash*, proximityFlash, .Flags(Transil::kFieldPublic));
    // Recorded in the .cpp (their classes include this one).
    SpellTile* spell;
    TileBomb* bomb;
    TRANSIL_DECLARE_FIELD(bool, FinishedExplodyFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, didContain, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MultiplierType, multi, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, NoProximityGlow, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, pushedPreventer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxShakeMagnitude, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, PerlinShakeSeed, .Flags(Transil::kFieldPublic));
    // Set by the first Die: a tile in two matches dies, breaks and counts once.
    TRANSIL_DECLARE_FIELD(bool, dying, .Flags(Transil::kFieldPublic));
    static bool GlobalAcquireLock;

    void Ctor();
    IntVector2* get_LogicalPosition() { return debugPos; }
    // Keeps the stored cell when x and y are the same.
    void set_LogicalPosition(IntVector2* value);
    // As setting LogicalPosition to the cell (x, y): the board's own object of that cell, so none is made.
    void SetCell(int32_t x, int32_t y)
    {
        if (debugPos != nullptr && debugPos->x == x && debugPos->y == y)
            return;
        set_LogicalPosition(IntVector2::Cell(x, y));
    }
    void InitTo(TileTemplate* t);
    bool IsWild() { return false; }
    void SetMatchPendingAmount(float score);
    void SetShake(bool on);
    void Die(int32_t frameDelay);
    Transil::Enumerator DoDie(int32_t frameDelay);
    void DoSpellDie();
    void DoBreakyReplace();
    void ForceTileFlashOn();
    void ForceAcquire();
    void DoubleCheckAcquire() { Update(); }
    void Doom();
    void StepTowardsTarget(float t);
    void PositionAcquired();
    void SpawnProximityFlashIfNecessary();
    void Awake();
    void Update();
    void LateUpdate() {}
    void OnDestroy();
    void DoAcquire();
    void DoProximityShake();
    void SetColliderEnabled(bool on);
    // The face at rest centred on the tile's cell at its scale: its picture is drawn from its lower-left corner,
    // so it stands back by half its drawn size; the proximity shake trembles it about that place.
    void CentreFace();

    // C++ only: the face's place at rest (CentreFace), the shake's middle.
    VexilEngine::Vector3 m_FaceRest;

    // C++ only: the tile's transform, kept by Awake for the glide's step (a call a frame per gliding tile).
    VexilEngine::Transform* m_GlideTransform;
};

}  // namespace Game
