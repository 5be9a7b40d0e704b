#pragma once
// A record declared beside the store for the settings, the last profile loaded and the saved profiles together;
// nothing fills, writes or reads it.

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

struct GameSettings;
struct PlayerData;

struct MasterSaveData : Transil::Object {
    TRANSIL_CLASS(MasterSaveData);
    TRANSIL_DECLARE_FIELD(GameSettings*, Settings, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, LastGameLoaded, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<PlayerData*>*, SavedGames, .Flags(Transil::kFieldPublic));
};

}  // namespace Game
