#pragma once
// What a finished level load hands to the player, which sits above this library and fills the table at
// start-up. Until then the defaults keep a level usable on its own: the loaded objects are registered and
// awoken; nothing of the previous scene is destroyed and no level-loaded messages are sent.
#include <string>

class LoadedObjectQueue;

struct LevelLoadHooks {
    // End of a single level load: replaces the current scene with the queue's objects.
    void (*playerLoadLevelFromThread)(int levelIndex, const std::string& levelPath, LoadedObjectQueue& queue);
    // End of an additive level load (mode 1).
    void (*playerLoadAdditiveLevel)(const std::string& levelPath, LoadedObjectQueue& queue, int mode);
    // End of the start-up load of the main data.
    void (*playerLoadMainData)(LoadedObjectQueue& queue);
    // After every level load.
    void (*playerAfterLevelLoad)(const std::string& levelPath);
};

LevelLoadHooks& GetLevelLoadHooks();
void ResetLevelLoadHooks();
// What every default does with the queue: RegisterAll, then AwakeAllSortedByID.
void RegisterAndAwakeLoadedObjects(LoadedObjectQueue& queue);
