/*
 * Keeps the level-load hook table and the register-then-awake step shared by the defaults that
 * take a queue.
 */
#include "Runtime/Persistence/LevelLoadHooks.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/LoadedObjectQueue.h"

VEXIL_DEFINE_SEAM_TABLE(LevelLoadHooks)

void ResetLevelLoadHooks() { s_LevelLoadHooks = {}; }

void RegisterAndAwakeLoadedObjects(LoadedObjectQueue& queue)
{
    queue.RegisterAll();
    queue.AwakeAllSortedByID();
}
