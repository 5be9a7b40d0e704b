#include "Game/Run/BoardSeams.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace Game {

}  // namespace Game
