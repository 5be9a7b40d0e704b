/*
 * Registers the three event records as script classes; the bodies are empty because the records
 * have no methods.
 */
#include "Game/Run/RunQuestEvents.h"

namespace Game {

TRANSIL_DEFINE_CLASS(MobKilledData, "", "MobKilledData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(TileMatchData, "", "TileMatchData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(MobStatusChangeData, "", "MobStatusChangeData", "Game", Transil::Object) {}

}  // namespace Game
