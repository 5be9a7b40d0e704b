/*
 * Keeps one process-wide table of level load callbacks, whose defaults register and awaken the
 * queue's objects and can be put back at any time.
 */
#include "Runtime/Serialization/Persistence/LevelLoadHooks.h"

#include "Runtime/Objects/LoadedObjectQueue.h"

namespace {

void DefaultLoadLevelFromThread(int, const std::string&, LoadedObjectQueue& queue)
{
    RegisterAndAwakeLoadedObjects(queue);
}
void DefaultLoadAdditiveLevel(const std::string&, LoadedObjectQueue& queue, int)
{
    RegisterAndAwakeLoadedObjects(queue);
}
void DefaultLoadMainData(LoadedObjectQueue& queue) { RegisterAndAwakeLoadedObjects(queue); }
void DefaultAfterLevelLoad(const std::string&) {}

constexpr LevelLoadHooks kDefaultHooks = {&DefaultLoadLevelFromThread, &DefaultLoadAdditiveLevel, &DefaultLoadMainData,
                                          &DefaultAfterLevelLoad};
// A mutable copy: callers overwrite entries through the returned reference, while the constant
// keeps the defaults for the reset.
LevelLoadHooks gHooks = kDefaultHooks;

}  // namespace

LevelLoadHooks& GetLevelLoadHooks() { return gHooks; }
void ResetLevelLoadHooks() { gHooks = kDefaultHooks; }

void RegisterAndAwakeLoadedObjects(LoadedObjectQueue& queue)
{
    // The whole queue is registered before the first awake call.
    queue.RegisterAll();
    queue.AwakeAllSortedByID();
}
