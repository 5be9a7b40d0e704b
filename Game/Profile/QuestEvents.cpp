#include "Game/Profile/QuestEvents.h"

namespace Game {

TRANSIL_DEFINE_CLASS(MobKilledData, "Game", "MobKilledData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DungeonCompleteData, "Game", "DungeonCompleteData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ItemUsedData, "Game", "ItemUsedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(CurrencyGainedData, "Game", "CurrencyGainedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ArtifactFoundData, "Game", "ArtifactFoundData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(TileMatchData, "Game", "TileMatchData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ShieldChangeData, "Game", "ShieldChangeData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ChestOpenData, "Game", "ChestOpenData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(TrapTerminatedData, "Game", "TrapTerminatedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(MobStatusChangeData, "Game", "MobStatusChangeData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DoruzaroreData, "Game", "DoruzaroreData", "Game", Transil::Object) {}

}  // namespace Game
