#pragma once
// The records of the run's events that carry the run's own classes (a kill with its attack history, a mob's
// status change with the mob, a batch of matches) and reach the included quests' handlers; the other records are
// the profile's (Profile/QuestEvents.h). The raiser makes one with every field zero, false or null, sets its
// fields and hands it to the quest bus (Profile/Quests/QuestObserver.h) as a script record; the bus passes the
// same record to every handler of the event.
#include "Game/Framework/ContentTemplates.h"

namespace Game {

struct AttackEvents;
struct Mob;
struct TileMatch;

struct MobKilledData : Transil::Object {
    TRANSIL_CLASS(MobKilledData);
    CONTENT_FIELD(Transil::String*, MobName);
    CONTENT_FIELD(Transil::List<AttackEvents*>*, history);
    CONTENT_FIELD(int32_t, MobHits);
    CONTENT_FIELD(int32_t, DamagingMobHits);
    CONTENT_FIELD(bool, WasFrozen);
    CONTENT_FIELD(bool, WasShocked);
    CONTENT_FIELD(bool, WasBurning);
    CONTENT_FIELD(bool, WasEnchanted);
    CONTENT_FIELD(float, KillTime);
};

struct TileMatchData : Transil::Object {
    TRANSIL_CLASS(TileMatchData);
    CONTENT_FIELD(Transil::List<TileMatch*>*, info);
    CONTENT_FIELD(int32_t, ChainCount);
};

struct MobStatusChangeData : Transil::Object {
    TRANSIL_CLASS(MobStatusChangeData);
    CONTENT_FIELD(Mob*, TheMob);
    CONTENT_FIELD(bool, WasFrozen);
    CONTENT_FIELD(bool, WasShocked);
    CONTENT_FIELD(bool, WasBurning);
    CONTENT_FIELD(bool, AlreadyFrozen);
    CONTENT_FIELD(bool, AlreadyShocked);
    CONTENT_FIELD(bool, AlreadyBurning);
};

}  // namespace Game

// Published by the run's own files (Run/Matching/MatchHelper.cpp, Run/Foes/Mob.cpp).
TRANSIL_PUBLISHED_TYPE(Transil::List<Game::TileMatch*>*);
TRANSIL_PUBLISHED_TYPE(Transil::List<Game::AttackEvents*>*);
