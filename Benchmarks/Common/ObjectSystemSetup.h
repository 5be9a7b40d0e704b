#pragma once
// Starts the object model once per benchmark process, as the engine's start-up does: the scene-graph classes
// plus whatever the benchmark registers, then class and message initialisation.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"

inline void StartObjectSystemForBenchmarks(void (*registerMoreClasses)() = nullptr)
{
    static bool started = false;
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
