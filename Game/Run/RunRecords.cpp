#include "Game/Run/RunRecords.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <string>

namespace Game {

}  // namespace Game
