// The engine around a build, started the way the player starts it (foundation, object system, class
// registry), so that every class the player can load can be written.
#include "Tools/DataBuilder/DataBuilder.h"

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

// The engine-class lists of the player's start-up. Its script classes are not engine classes: the builder finds
// them by name for the script behaviours it writes, among the script libraries it links as the player does.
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
    // The particle system and its renderer.
    RegisterParticleClassLifecycles();
    // Lights and the scene's render settings.
    RegisterLightingClassLifecycles();
    RegisterTextClassLifecycles();
    // Canvases, their renderers and groups.
    RegisterCanvasClassLifecycles();
    // Rigid bodies, colliders and physic materials, 3D and 2D; animation clips and the Animation component.
    RegisterPhysicsClassLifecycles();
    RegisterPhysics2DClassLifecycles();
    RegisterAnimationClassLifecycles();
    RegisterAnimatorClassLifecycles();
    // Terrain assets and the terrain component.
    RegisterTerrainClasses();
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
    // The animation module's binding registry, up before the classes start as in the programs: the custom
    // bindings the other classes register (blend shapes, renderer colours) name a clip's curves of them.
    InitializeAnimationModule();
    InstallRendererAnimationBindingHooks(nullptr);
    InitializeClassRegistry();
    RunClassInitializeCallbacks();
    if (!StartDataBuilderScripting())
        ConsolePrintf("DataBuilder: the script runtime did not start; no script behaviour can be written\n");
}

bool StartDataBuilderScripting()
{
    // The player's script classes and internal calls: script behaviours bind their script objects, whose
    // classes give their fields.
    RegisterScriptingAPIClasses();
    // No device, so no keyboard: its calls answer as on a device without one (as in the headless player).
    RegisterHeadlessKeyboardInternalCalls();
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    return ScriptingRuntimeInitialize();
}

void StopDataBuilderScripting() { ScriptingRuntimeShutdown(); }

void StopDataBuilderEngine()
{
    StopDataBuilderScripting();
    RunClassCleanupCallbacks();
    CleanupAnimationModule();
    RunRegisteredCleanupFunctions();
    DestroyFileSystemRegistry();
    MemorySystem::Get().EndOfFrame(1);
    MemorySystem::Get().ReleaseThreadTempAllocator();
}
