/*
 * Registers the quest event records with the Transil runtime. The bodies are empty because the
 * records are plain data: no constructor or method is bound, so the raiser has to set whatever
 * fields the handlers will read.
 */
#include "Game/Profile/QuestEvents.h"

namespace Game {

TRANSIL_DEFINE_CLASS(DungeonCompleteData, "", "DungeonCompleteData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ItemUsedData, "", "ItemUsedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(CurrencyGainedData, "", "CurrencyGainedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ArtifactFoundData, "", "ArtifactFoundData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ShieldChangeData, "", "ShieldChangeData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ChestOpenData, "", "ChestOpenData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(TrapTerminatedData, "", "TrapTerminatedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DoruzaroreData, "", "DoruzaroreData", "Game", Transil::Object) {}

}  // namespace Game
