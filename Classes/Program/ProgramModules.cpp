#include "Classes/Program/ProgramModules.h"

#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/NotificationRecords.h"
#include "Runtime/Platform/iOS/PlatformPreInitHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/Bindings/ScriptingBindings.h"

void InstallProgramPreInit()
{
    // The platform layer runs the engine's process-level preparation through its hook; the program is where
    // the two are joined.
    SetPlatformPreInitHooks({.enginePreInit = EnginePreInit});
}

void RegisterProgramModules()
{
    // The script runtime starts inside VexilInitEngineFromBundle, once the bundle's script folder is known; the
    // engine's internal calls are registered as it starts.
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    RegisterGraphicsDeviceModule();
    RegisterRuntimeClassLifecycles();
    InstallRuntimeHooks();
    NotificationStaticInit();
}
