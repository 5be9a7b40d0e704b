// The engine around a build, started the way the player starts it (foundation, object system, class
// registry), so that every class the player can load can be written.
#include "Tools/DataBuilder/DataBuilder.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

// The engine-class lists of the player's start-up. The script class records it also links are not engine
// classes: nothing is written from them.
void RegisterDataBuilderClassLifecycles()
{
    RegisterObjectModelClassLifecycles();
    RegisterPersistenceClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    RegisterPlayerClassLifecycles();
    RegisterQualitySettingsClassLifecycle();
    // Textures, meshes, materials, renderers and cameras, as the programs register them.
    RegisterRuntimeClassLifecycles();
    // The audio classes; a build plays nothing, so an audio manager it awakes starts on no output.
    RegisterAudioClassLifecycles();
    AudioManager::SetRequestedOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_NOSOUND);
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
    InstallRuntimeHooks();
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
