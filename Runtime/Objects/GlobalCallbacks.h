#pragma once
// The global callbacks: fixed lists of engine events any code may attach a function to, so that the core
// never calls optional code by name. Each runner belongs to the code that owns its moment; lists without a
// runner are filled but never called.
#include "Runtime/Objects/CallbackArray.h"

class Camera;
class LoadedObjectQueue;
struct CullingParameters;
struct CullingOutput;

typedef void (*GlobalCallback)();
typedef void (*LoadedObjectsCallback)(const char* scenePath, LoadedObjectQueue& objects, int awakeMode);
typedef void (*CameraCallback)(Camera& camera);
typedef void (*CullingCallback)(CullingParameters& parameters, CullingOutput& results);

// 18 lists in this order; a list is known by its position.
struct GlobalCallbacks {
    CallbackArray<GlobalCallback> didLoadLevel;     // 0: end of a level load, after "OnLevelWasLoaded"
    CallbackArray<GlobalCallback> legacyAnimation;  // 1: never run
    CallbackArray<GlobalCallback> didUnloadScene;   // 2: the previous level's objects and managers are gone
    CallbackArray<LoadedObjectsCallback> beforeAwakeLoadedObjects;  // 3: before loaded objects are awakened
    CallbackArray<LoadedObjectsCallback> afterAwakeLoadedObjects;   // 4: after they are awakened
    CallbackArray<GlobalCallback> levelLoadingCompleted;            // 5: before "OnLevelWasLoaded" is sent
    CallbackArray<GlobalCallback> unused6;                          // 6: never run
    CallbackArray<GlobalCallback> initializedEngineNoGraphics;      // 7: after the global managers were preloaded
    CallbackArray<GlobalCallback> initializedEngineGraphics;        // 8: end of graphics initialisation
    CallbackArray<GlobalCallback> unused9;                          // 9: never run
    CallbackArray<GlobalCallback> unused10;                         // 10: never run
    CallbackArray<GlobalCallback> playerQuit;                       // 11: before the engine is cleaned up
    CallbackArray<GlobalCallback> unused12;                         // 12: never run
    CallbackArray<GlobalCallback> globalIllumination13;             // 13: never run
    CallbackArray<GlobalCallback> globalIllumination14;             // 14: never run
    CallbackArray<CameraCallback> beforeCameraRender;               // 15: a camera starts rendering
    CallbackArray<CameraCallback> beforeStandaloneRender;           // 16: a camera rendered outside the camera loop
    CallbackArray<CullingCallback> afterCulling;                    // 17: after scene or shadow-caster culling
};

// The one record, zero-filled at static initialisation.
GlobalCallbacks& GetGlobalCallbacks();
