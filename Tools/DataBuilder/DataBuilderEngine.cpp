// The engine around a build, started the way the player starts it (foundation, object system, class
// registry), so that every class the player can load can be written.
#include "Tools/DataBuilder/DataBuilder.h"

#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Persistence/PersistenceRegistration.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

void RegisterDataBuilderClassLifecycles()
{
    RegisterObjectModelClassLifecycles();
    RegisterPersistenceClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    RegisterTimeManagerClassLifecycle();
    RegisterInputManagerClassLifecycle();
    RegisterPlayerSettingsClassLifecycle();
    RegisterBuildSettingsClassLifecycle();
    RegisterRuntimeInitializeOnLoadManagerClassLifecycle();
}

void StartDataBuilderEngine(int argc, char** argv)
{
    SetMainThreadID(CurrentThreadID());
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    CreateFileSystemRegistry();
    // The object system and its event pool come up here, through their initialisation hooks.
    RunRegisteredInitFunctions();
    ParseCommandLine(argc, argv);
    RegisterDataBuilderClassLifecycles();
    InitializeClassRegistry();
    RunClassInitializeCallbacks();
}

void StopDataBuilderEngine()
{
    RunClassCleanupCallbacks();
    RunRegisteredCleanupFunctions();
    DestroyFileSystemRegistry();
    MemorySystem::Get().EndOfFrame(1);
    MemorySystem::Get().ReleaseThreadTempAllocator();
}
