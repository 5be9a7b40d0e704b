#pragma once
// Starts the object model once (until StopObjectSystemForBenchmarks), as the engine's start-up does: the scene-graph classes
// plus whatever the benchmark registers, then class and message initialisation.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"

inline bool& ObjectSystemStartedForBenchmarks()
{
    static bool started = false;
    return started;
}

// An executable whose benchmarks need more than the object model (the script runtime, every runtime class)
// installs its own start here during static initialisation: StartObjectSystemForBenchmarks runs it in place of
// its own, so that whichever benchmark comes first starts the whole engine.
inline void (*&ObjectSystemStarterForBenchmarks())()
{
    static void (*starter)() = nullptr;
    return starter;
}

// The start itself, for an executable's own starter: the object model, the scene-graph classes and the given ones
// registered, classes and messages initialised.
inline void InitializeObjectSystemForBenchmarks(void (*registerMoreClasses)())
{
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterSceneGraphClassLifecycles();
    if (registerMoreClasses != nullptr)
        registerMoreClasses();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
}

inline void StartObjectSystemForBenchmarks(void (*registerMoreClasses)() = nullptr)
{
    bool& started = ObjectSystemStartedForBenchmarks();
    if (started)
        return;
    if (void (*starter)() = ObjectSystemStarterForBenchmarks()) {
        starter();
        started = true;
        return;
    }
    started = true;
    InitializeObjectSystemForBenchmarks(registerMoreClasses);
}

// Ends what StartObjectSystemForBenchmarks began; the next start registers and initialises again.
inline void StopObjectSystemForBenchmarks()
{
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ObjectSystemStartedForBenchmarks() = false;
}
