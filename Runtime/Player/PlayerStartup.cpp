#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/Internal/PlayerStartupState.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Player/PlayerWebStreamHooks.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/WebStream.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

namespace {

constexpr int kRuntimePlatformIPhonePlayer = 8;
constexpr char kEngineVersionText[] = "5.0.2p2 (7a1e5c9d3b04)";

bool s_PreInitialized = false;
bool s_GraphicsInitialized = false;
// The version line is printed once per process, even when the engine starts again after a clean-up.
bool s_VersionPrinted = false;

bool FileExists(const std::string& path)
{
    FileEntry entry;
    return entry.Set(path.c_str()) && entry.Exists() && !entry.IsDirectory();
}

}  // namespace

namespace PlayerStartupState {
void ClearGraphicsInitialized() { s_GraphicsInitialized = false; }
}  // namespace PlayerStartupState

// ---- Process level ----

void EnginePreInit()
{
    if (s_PreInitialized)
        return;
    SetMainThreadID(CurrentThreadID());
    s_PreInitialized = true;
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    CreateFileSystemRegistry();
    RunRegisteredInitFunctions();
}

void EnginePostCleanup()
{
    if (!s_PreInitialized)
        return;
    s_PreInitialized = false;
    RunRegisteredCleanupFunctions();
    DestroyFileSystemRegistry();
    MemorySystem::Get().EndOfFrame(1);
    MemorySystem::Get().ReleaseThreadTempAllocator();
}

bool IsEnginePreInitialized() { return s_PreInitialized; }

int GetRuntimePlatform() { return kRuntimePlatformIPhonePlayer; }

// ---- Without graphics ----

bool PlayerInitEngineNoGraphics(const std::string& givenDataFolder, const std::string& givenBundleFolder)
{
    // Absolute before the engine's directory becomes the data folder: a relative folder would afterwards be
    // resolved against that directory, joined to itself.
    const std::string dataFolder = ToWorkingDirectoryPath(givenDataFolder);
    const std::string bundleFolder = ToWorkingDirectoryPath(givenBundleFolder);
    if (!FileExists(JoinPath(dataFolder, "mainData"))) {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    PersistentManager* persistentManager = CreatePersistentManager();
    if (FileSystemRegistry* fileSystem = GetFileSystem())
        fileSystem->SetCurrentDirectory(dataFolder.c_str());
    persistentManager->MapPath("library/vexil default resources",
                               JoinPath(bundleFolder, "Data/vexil default resources"));
    const std::string extraResources = "Resources/vexil_builtin_extra";
    persistentManager->MapPath(std::string(ToLower(extraResources).c_str()), extraResources);

    if (!InitializeEngine()) {
        ConsolePrintf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    const std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty()) {
        ConsolePrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GetGlobalCallbacks().initializedEngineNoGraphics.Invoke();
    return true;
}

bool InitializeEngine()
{
    SetMainThreadID(CurrentThreadID());
    InitializeBatchDelete();

    // Every library's classes, then the registry is built from them.
    RegisterObjectModelClassLifecycles();
    RegisterPersistenceClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    RegisterScriptingAPIClasses();
    RegisterPlayerClassLifecycles();
    InitializeClassRegistry();
    InstallLevelLoadHooks();
    // Downloading web archives note their completed levels once a frame.
    SetPlayerWebStreamHooks({.updateWebArchiveStreams = &WebStream::UpdateAll});
    InstallWebStreamHooks();

    AsyncReadManager::Create();
    InitializeMessageHandlers();
    GetManagerContext().InitializeClassIDs();
    GetPlayerTextureHooks().createTemporaryRenderTexturePool();

    ModuleCallbacks& modules = GetModuleCallbacks();
    EnsureModulesRegistered(modules);
    modules.initialize.Invoke();

    GetPlayerScreenHooks().createScreenManager();
    GetPlayerPlatformHooks().platformInit();
    GetPlayerGUIHooks().createGUIManager();
    RunClassInitializeCallbacks();
    return true;
}

// ---- With graphics ----

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics()) {
        ConsolePrintf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const char* gpuError = GetPlayerGfxDeviceHooks().gpuCapabilityErrorText();
    if (gpuError != nullptr && gpuError[0] != '\0') {
        ConsolePrintf("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuError);
        return false;
    }
    GetPlayerPlatformHooks().sendHardwareStatsReport();
    const std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty()) {
        ConsolePrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GetPlayerShaderHooks().setBuiltinTimeAndColorSpaceParams(-1.0f);
    GetPlayerGUIHooks().setDefaultGUIFont();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_GraphicsInitialized)
        return true;
    if (!s_VersionPrinted) {
        ConsolePrintf("Initialize engine version: %s\n", kEngineVersionText);
        s_VersionPrinted = true;
    }
    CreateJobScheduler();
    GetPlayerShaderHooks().initializeShaderState();
    RunClassPostInitializeCallbacks();
    GetPlayerTextureHooks().initializeBuiltinTextures();
    BuildMessageHandlerTable();
    DefaultResourceRegistry::Instance().RegisterBuiltinResources();
    GetPlayerShaderHooks().loadErrorShader();
    if (GetManagerContext().HasManager(ManagerContext::kGraphicsSettings))
        GetPlayerShaderHooks().preloadAlwaysIncludedShaders();
    s_GraphicsInitialized = true;
    GetGlobalCallbacks().initializedEngineGraphics.Invoke();
    return true;
}
