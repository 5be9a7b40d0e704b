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

inline void StartObjectSystemForBenchmarks(void (*registerMoreClasses)() = nullptr)
{
    bool& started = ObjectSystemStartedForBenchmarks();
    if (started)
        return;
    started = true;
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

// Ends what StartObjectSystemForBenchmarks began; the next start registers and initialises again.
inline void StopObjectSystemForBenchmarks()
{
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ObjectSystemStartedForBenchmarks() = false;
}
