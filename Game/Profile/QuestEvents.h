#pragma once
// The records of the run's events that reach the included quests' handlers, with the fields the handlers read.
// The quest bus fills and sends them.
#include "Game/Run/RunRecords.h"

namespace Game {

struct MobKilledData : Transil::Object {
    TRANSIL_CLASS(MobKilledData);
    CONTENT_FIELD(Transil::String*, MobName);
    CONTENT_FIELD(Transil::List<AttackEvents*>*, history);
    CONTENT_FIELD(int32_t, MobHits);
    CONTENT_FIELD(int32_t, DamagingMobHits);
    CONTENT_FIELD(bool, WasShocked);
    CONTENT_FIELD(bool, WasEnchanted);
    CONTENT_FIELD(float, KillTime);
};

struct DungeonCompleteData : Transil::Object {
    TRANSIL_CLASS(DungeonCompleteData);
    CONTENT_FIELD(float, TimeRunning);
    CONTENT_FIELD(float, DistanceTravelled);
    CONTENT_FIELD(int32_t, FinalSegment);
    CONTENT_FIELD(Transil::Object*, losingCollidable);
    CONTENT_FIELD(int32_t, FinalQuality);
};

struct ItemUsedData : Transil::Object {
    TRANSIL_CLASS(ItemUsedData);
    CONTENT_FIELD(Transil::String*, ItemName);
    CONTENT_FIELD(int32_t, Register);
    CONTENT_FIELD(Transil::String*, EngagedCollidableName);
};

struct CurrencyGainedData : Transil::Object {
    TRANSIL_CLASS(CurrencyGainedData);
    CONTENT_FIELD(CurrencyType, type);
    CONTENT_FIELD(int32_t, amount);
};

struct ArtifactFoundData : Transil::Object {
    TRANSIL_CLASS(ArtifactFoundData);
    CONTENT_FIELD(Transil::String*, ArtifactName);
};

struct TileMatchData : Transil::Object {
    TRANSIL_CLASS(TileMatchData);
    CONTENT_FIELD(Transil::List<TileMatch*>*, info);
    CONTENT_FIELD(int32_t, ChainCount);
};

struct ShieldChangeData : Transil::Object {
    TRANSIL_CLASS(ShieldChangeData);
    CONTENT_FIELD(int32_t, NewShield);
    CONTENT_FIELD(int32_t, MaxShield);
};

struct ChestOpenData : Transil::Object {
    TRANSIL_CLASS(ChestOpenData);
    CONTENT_FIELD(bool, wasUltra);
};

struct TrapTerminatedData : Transil::Object {
    TRANSIL_CLASS(TrapTerminatedData);
    CONTENT_FIELD(bool, wasDisarmed);
    CONTENT_FIELD(TileType, trapType);
    CONTENT_FIELD(bool, wasReleased);
    CONTENT_FIELD(bool, ReachedPlayer);
};

struct MobStatusChangeData : Transil::Object {
    TRANSIL_CLASS(MobStatusChangeData);
    CONTENT_FIELD(Mob*, TheMob);
    CONTENT_FIELD(bool, WasFrozen);
    CONTENT_FIELD(bool, AlreadyShocked);
};

struct DoruzaroreData : Transil::Object {
    TRANSIL_CLASS(DoruzaroreData);
};

// The quest bus, as far as the board reaches it: for now it records what it hears (the matches' tile counts at
// the moment of hearing, as the list is emptied after it) and logs one line per event.
struct QuestObserver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuestObserver);
    TRANSIL_DECLARE_FIELD(Transil::List<TileMatchData*>*, heardMatches, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<int32_t>*, heardTileCounts, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<ItemUsedData*>*, heardItems, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<CurrencyGainedData*>*, heardCurrencies, .Flags(Transil::kFieldPublic));
    static QuestObserver* instance;
    static QuestObserver* Get();
    void NotifyTileMatched(TileMatchData* data);
    void NotifyItemUsed(ItemUsedData* data);
    void NotifyCurrencyGainedOpened(CurrencyGainedData* data);
};

}  // namespace Game
