#pragma once
// From found matches to consequences: the just-in-time matcher hands the matches to the handler whenever the
// semaphore is 0; the handler kills the tiles (each match 2 frames after the one before), turns crates into
// specials, shakes, counts cascades, reports to the quest bus, shows the notifications, acts each match 2(k+1)
// frames later, refills at 2n frames and slows the game at 2n + 1.
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct GridRefiller;
struct Shaker;
struct TheGrid;
struct Tile;
struct TileBackFlasher;

struct JustInTimeMatcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(JustInTimeMatcher);
    TRANSIL_DECLARE_FIELD(TheGrid*, grid, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MatchHelper*, matcher, .Flags(Transil::kFieldPublic));
    MatchHandler* handler;  // recorded in the .cpp (declared below)
    TRANSIL_DECLARE_FIELD(int32_t, lastSemaphoreCount, .Flags(Transil::kFieldPublic));
    static JustInTimeMatcher* instance;

    static JustInTimeMatcher* Get();
    void Start();
    void Update();
    Transil::Enumerator RelinquishLock(float seconds);
};

struct MatchHandler : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MatchHandler);
    TRANSIL_DECLARE_FIELD(TheGrid*, grid, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GridRefiller*, refiller, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Shaker*, shaker, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileBackFlasher*, flasher, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ChainTimer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ChainCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, statefulRollChance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, rollSinceLastCrate, .Flags(Transil::kFieldPublic));
    static MatchHandler* instance;

    void Ctor()
    {
        statefulRollChance = 100;
        rollSinceLastCrate = 3;
    }
    static MatchHandler* Get();
    void Start();
    void Update();
    void DestroyMatches(TileMatchList* matches);
    void DestroyMatch(TileMatch* match, int32_t offset);
    Transil::Enumerator MatchDestroyProcessing(int32_t delay, TileMatch* match, int32_t amount, bool suppress,
                                               VexilEngine::Vector3 centre);
    Transil::Enumerator WaitThenFrict(int32_t delay, int32_t score);
    Transil::Enumerator DoRefills(int32_t delay);
    Tile* SingleTileDestroy(Tile* tile);
    void TryToGenerateCrateContents(int32_t offset, Tile* crate);
    Transil::Enumerator RelinquishLock(float seconds);
    void EmptyCellOf(Tile* tile);
    // The two texts of the multi-match notice ("Double"/"Match" ...) and of the long-run notice.
    static Transil::String* MultiMatchTopText(int32_t amount);
    static Transil::String* LongRunTopText(int32_t length);
    static Transil::String* LongRunBottomText(int32_t length, TileType type);
};

}  // namespace Game
