/*
 * Registers the record's class with an empty body, binding no methods.
 */
#include "Game/Profile/Saves/MasterSaveData.h"

#include "Game/Profile/ThePlayer.h"

namespace Game {

TRANSIL_DEFINE_CLASS(MasterSaveData, "", "MasterSaveData", "Game", Transil::Object) {}

}  // namespace Game
