#include "Runtime/Persistence/LevelLoadHooks.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/LoadedObjectQueue.h"

namespace {
LevelLoadHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const LevelLoadHooks& GetLevelLoadHooks() { return s_Hooks; }
void SetLevelLoadHooks(const LevelLoadHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
void ResetLevelLoadHooks() { s_Hooks = {}; }

void RegisterAndAwakeLoadedObjects(LoadedObjectQueue& queue)
{
    queue.RegisterAll();
    queue.AwakeAllSortedByID();
}
