#pragma once
// Which level is loaded, and the integration of a level whose objects the loader has read: the previous
// scene is unloaded (objects marked to survive are protected), the new objects are woken, additive loads
// merge their lightmaps, and scripts and modules are told. Also the first level at start-up, level names
// for the script call that loads a level, and the loaded level's name. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class LoadedObjectQueue;
class Object;

// The one process-wide record.
struct LevelState {
    SInt32 loadedLevelIndex = -1;  // in the build settings' level list; -1 before any and for bundle scenes
    std::string loadedLevelPath;
    dynamic_array<SInt32> dontDestroyOnLoad;  // instance IDs marked to survive level changes
    bool loadedFromBundle = false;
    LabeledString loadedBundleScenePath;
    LabeledString pendingBundleScenePath;  // chosen by the last ResolveLevel, taken when the level arrives
};

LevelState& GetLevelState();
// Empties and frees the survivor list, stores the index, empties the paths, clears loadedFromBundle.
void ResetLevelState(SInt32 levelIndex);

// The level the start-up loads first (the programs' --level): a scene name of the build settings (any case) or
// a level index in decimal digits; empty (the default) is level 0.
void SetFirstLevelRequest(const std::string& level);
const std::string& GetFirstLevelRequest();
// The requested first level's index, or -1 with error saying why ("no level ... in the build settings, which
// hold: 0 Overworld, 1 ..."). Needs the build settings (after PlayerInitEngineNoGraphics).
int ResolveFirstLevelRequest(std::string& error);
// The first level, loaded and integrated before it returns: the main data file's scene (level 0) with its
// shared assets, or another level's file with its own, loaded the same way (the global managers come from the
// main data either way).
void PlayerLoadFirstLevel(int levelIndex = 0);
// The manager-context pass, the first level (the requested one), then the runtime initialise-on-load methods.
// False, with the reason logged and nothing loaded, when the requested level is not in the build.
bool LoadFirstLevel();

// For a load by name pass index -1. False (with the error logged) when no level of that name or index has
// a file; the outputs are then empty and levelIndex -1.
bool ResolveLevel(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                  int& levelIndex);
// Null marks instance ID 0. No duplicate check.
void DontDestroyOnLoad(Object* object);
// The build settings' scene name of the loaded level, the bundle scene path, or "".
std::string GetLoadedLevelName();

// The loader's integrations, by load mode: 0 replaces the level, 1 and 5 add to it, 2 is the main data.
void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, LoadedObjectQueue& loaded);
void IntegrateAdditiveLevel(const std::string& levelPath, LoadedObjectQueue& loaded, int mode);
void IntegrateMainData(LoadedObjectQueue& loaded);
void AwakeLoadedObjects(const std::string& path, LoadedObjectQueue& loaded, int mode);
void AfterLevelLoaded();
// The loader's last call after every level load, of any mode: the player has nothing left to do there.
void PlayerAfterLevelLoad(const std::string& levelPath);
// Destroys the current scene's game objects (all but the persistent and the protected ones) and the level
// managers, and prints the time it took.
void UnloadScene();

// Points the loader's integration seam at the functions above (engine start-up), and back (clean-up).
void InstallLevelLoadHooks();
void UninstallLevelLoadHooks();
