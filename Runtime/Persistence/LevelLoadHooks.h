#pragma once
// Installed by the player at start-up (InstallLevelLoadHooks, from InitializeEngine).
// What a finished level load hands to the player, which sits above this library. Until then the defaults keep
// a level usable on its own: the loaded objects are registered and awoken; nothing of the previous scene is
// destroyed and no level-loaded messages are sent.
#include <string>

class LoadedObjectQueue;

// What every default does with the queue: RegisterAll, then AwakeAllSortedByID.
void RegisterAndAwakeLoadedObjects(LoadedObjectQueue& queue);

struct LevelLoadHooks {
    // End of a single level load: replaces the current scene with the queue's objects.
    void (*playerLoadLevelFromThread)(int levelIndex, const std::string& levelPath, LoadedObjectQueue& queue) =
        [](int, const std::string&, LoadedObjectQueue& queue) { RegisterAndAwakeLoadedObjects(queue); };
    // End of an additive level load (mode 1).
    void (*playerLoadAdditiveLevel)(const std::string& levelPath, LoadedObjectQueue& queue, int mode) =
        [](const std::string&, LoadedObjectQueue& queue, int) { RegisterAndAwakeLoadedObjects(queue); };
    // End of the start-up load of the main data.
    void (*playerLoadMainData)(LoadedObjectQueue& queue) = &RegisterAndAwakeLoadedObjects;
    // After every level load.
    void (*playerAfterLevelLoad)(const std::string& levelPath) = [](const std::string&) {};
};

const LevelLoadHooks& GetLevelLoadHooks();
// SetLevelLoadHooks({.playerLoadMainData = &Integrate, ...}): an omitted or null entry keeps what is installed.
void SetLevelLoadHooks(const LevelLoadHooks& hooks, const char* owner = __builtin_FILE());
void ResetLevelLoadHooks();
