#pragma once
// The quest bus: each run event goes, synchronously and in list order, to the matching handler of every quest
// the current dungeon includes (complete ones too; an unset handler is passed over). Without a current dungeon or
// its quest list an event reaches nothing. At the run's end the bus also settles: the complete quests are
// recorded in the profile and marked in the repository, captures are marked, the next dungeon is unlocked when
// none of the played dungeon's quests is open, and the profile is saved.

#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace Game {

struct ArtifactFoundData;
struct ChestOpenData;
struct CurrencyGainedData;
struct DoruzaroreData;
struct DungeonCompleteData;
struct ItemUsedData;
struct ShieldChangeData;
struct TrapTerminatedData;

struct QuestObserver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuestObserver);
    // What the bus heard of the board (the run's match records, Run/RunQuestEvents.h), in order, with each batch's
    // tile count at the moment of hearing (the batch's list is emptied after it); each is also logged in one line.
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::Object*>*, heardMatches, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<int32_t>*, heardTileCounts, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<ItemUsedData*>*, heardItems, .Flags(Transil::kFieldPublic));
    static QuestObserver* instance;

    // The observer of the scene, found once and kept; null when there is none (raisers then skip the event).
    static QuestObserver* Get();
    // Forgets the observer (a test's fresh engine).
    static void ClearCache() { instance = nullptr; }

    // The run's records of a kill, a mob's status change and a batch of matches (Run/RunQuestEvents.h) come as
    // script records: the handlers of the run's quests cast them back.
    void NotifyMobKill(Transil::Object* data);
    void NotifyMobStatusChange(Transil::Object* data);
    void NotifyArtifactFound(ArtifactFoundData* data);
    void NotifyChestOpened(ChestOpenData* data);
    void NotifyCurrencyGainedOpened(CurrencyGainedData* data);
    void NotifyTrapTerminated(TrapTerminatedData* data);
    void NotifyTileMatched(Transil::Object* data);
    void NotifyItemUsed(ItemUsedData* data);
    void NotifyShieldChange(ShieldChangeData* data);
    void NotifyDoruzaroreUse(DoruzaroreData* data);
    // The dispatch, then the settlement.
    void NotifyDungeonComplete(DungeonCompleteData* data);
};

// A scene marker with nothing of its own.
struct QuestWatcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuestWatcher);
};

}  // namespace Game
