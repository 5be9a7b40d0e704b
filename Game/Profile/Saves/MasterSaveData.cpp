#include "Game/Profile/Saves/MasterSaveData.h"

namespace Game {

TRANSIL_DEFINE_CLASS(MasterSaveData, "", "MasterSaveData", "Game", Transil::Object) {}

}  // namespace Game
