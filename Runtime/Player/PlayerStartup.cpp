#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Foundation/ApplicationFolders.h"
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
#include "Runtime/Player/BuildSettings.h"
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
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Persistence/WebStream.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace {

constexpr int kRuntimePlatformIPhonePlayer = 8;
constexpr char kEngineVersionText[] = "5.0.2p2 (7a1e5c9d3b04)";
// The first level's shared assets, beside the main data (LevelLoading.cpp loads them with it).
constexpr char kFirstLevelSharedAssets[] = "sharedassets0.assets";

bool s_PreInitialized = false;
bool s_GraphicsInitialized = false;
// The version line is printed once per process, even when the engine starts again after a clean-up.
bool s_VersionPrinted = false;

bool FileExists(const std::string& path)
{
    FileEntry entry;
    return entry.Set(path.c_str()) && entry.Exists() && !entry.IsDirectory();
}

// Whether the folder is the bundle or lies inside it, links resolved (a folder not made yet counts by the
// part that exists).
bool IsInsideFolder(const std::string& folder, const std::string& outer)
{
    std::error_code error;
    const std::filesystem::path inner = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const std::filesystem::path container = std::filesystem::weakly_canonical(outer, error);
    if (error)
        return false;
    auto step = inner.begin();
    for (auto part = container.begin(); part != container.end(); ++part, ++step) {
        // A trailing separator reads as a last, empty step.
        if (part->empty())
            break;
        if (step == inner.end() || *step != *part)
            return false;
    }
    return true;
}

// The first level is the main data file with its shared assets; every serialized file they refer to, and
// every file those refer to, must open, or the level's objects would come up missing one by one as they are
// asked for (each asking again, each logging again) while the player runs on. Each file is opened once here:
// a damaged one is logged by the persistent manager with its reason, a missing one here. Empty when all
// open, else what the start-up failure says.
std::string FindUnloadableFirstLevelFile()
{
    PersistentManager& manager = GetPersistentManager();
    // The first level is level 0 (the main data) unless the program asked for another (--level; one the build
    // lacks is said when the level loads).
    std::string levelFile = "mainData";
    std::string sharedAssets = kFirstLevelSharedAssets;
    std::string unknownLevel;
    const int levelIndex = ResolveFirstLevelRequest(unknownLevel);
    if (levelIndex > 0) {
        levelFile = GetBuildSettings().GetLevelFileName(levelIndex).c_str();
        sharedAssets = FormatString("sharedassets%d.assets", levelIndex);
    }
    // Each file with the one that first referred to it (-1 for the level's own two).
    std::vector<std::pair<SInt32, SInt32>> queue = {{manager.PathToFileIndex(levelFile, true), -1}};
    // The shared assets load with the level whether or not the level refers to them.
    if (FileExists(manager.RemapPath(sharedAssets)))
        queue.push_back({manager.PathToFileIndex(sharedAssets, true), -1});
    std::set<SInt32> seen = {queue[0].first, queue.back().first};
    for (size_t next = 0; next < queue.size(); ++next) {
        const auto [index, referrer] = queue[next];
        const std::string path = manager.FileIndexToPath(index);
        SerializedObjectFile* reader = manager.GetStreamEntry(index).reader;
        if (reader == nullptr) {
            const std::string physical = manager.RemapPath(path);
            const std::string cause =
                FileExists(physical) ? "can not be read" : "is missing (looked for '" + physical + "')";
            if (referrer < 0)
                return FormatString("the first level's '%s' %s", path.c_str(), cause.c_str());
            return FormatString("'%s', which the first level's '%s' refers to, %s", path.c_str(),
                                manager.FileIndexToPath(referrer).c_str(), cause.c_str());
        }
        for (const FileIdentifier& external : reader->GetExternals()) {
            const SInt32 referenced = manager.FileIdentifierToFileIndex(external, true);
            if (referenced >= 0 && seen.insert(referenced).second)
                queue.push_back({referenced, index});
        }
    }
    return std::string();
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
    // The user's folders (documents, caches, preferences) beside the game's data would be read as data and
    // shipped or wiped with it: refused before anything is written under the root.
    const std::string root = GetApplicationRootPath();
    if (!root.empty() && IsInsideFolder(root, bundleFolder)) {
        ConsolePrintf(
            "The application root '%s' lies within the bundle '%s': the player's own folders must not mix "
            "with the game's data. Set VEXIL_ROOT to a folder outside the bundle.\n",
            root.c_str(), bundleFolder.c_str());
        return false;
    }
    SetMainBundlePath(bundleFolder.c_str());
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
    const std::string unloadable = FindUnloadableFirstLevelFile();
    if (!unloadable.empty()) {
        ConsolePrintf("PlayerInitEngineNoGraphics: %s\n", unloadable.c_str());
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
