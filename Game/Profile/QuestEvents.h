#pragma once
// The records of the run's events that reach the included quests' handlers; those that carry the run's own
// classes are the run's (Run/RunQuestEvents.h). The raiser makes one with every field zero, false or null, sets its
// fields and hands it to the quest bus (Quests/QuestObserver.h), which passes the same record to every handler of
// the event.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"

namespace Game {

struct DungeonCompleteData : Transil::Object {
    TRANSIL_CLASS(DungeonCompleteData);
    CONTENT_FIELD(float, TimeRunning);
    CONTENT_FIELD(int32_t, DistanceTravelled);
    CONTENT_FIELD(int32_t, FinalSegment);
    CONTENT_FIELD(Transil::Object*, losingCollidable);
    CONTENT_FIELD(float, timeEngagedWithLosingCollidable);
    CONTENT_FIELD(int32_t, FinalQuality);
    CONTENT_FIELD(int32_t, FinalDifficulty);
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

struct ShieldChangeData : Transil::Object {
    TRANSIL_CLASS(ShieldChangeData);
    CONTENT_FIELD(int32_t, OldShield);
    CONTENT_FIELD(int32_t, NewShield);
    CONTENT_FIELD(int32_t, MaxShield);
};

struct ChestOpenData : Transil::Object {
    TRANSIL_CLASS(ChestOpenData);
    CONTENT_FIELD(float, timeEngaged);
    CONTENT_FIELD(bool, wasUltra);
};

struct TrapTerminatedData : Transil::Object {
    TRANSIL_CLASS(TrapTerminatedData);
    CONTENT_FIELD(bool, wasDisarmed);
    CONTENT_FIELD(TileType, trapType);
    CONTENT_FIELD(bool, wasReleased);
    CONTENT_FIELD(bool, ReachedPlayer);
};

struct DoruzaroreData : Transil::Object {
    TRANSIL_CLASS(DoruzaroreData);
};

}  // namespace Game
