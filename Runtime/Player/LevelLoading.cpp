/*
 * Carries a level change from a requested name or index to a woken scene. ResolveLevel and
 * LoadFirstLevel turn the request into file names, the preload manager reads the objects, and the
 * integration functions installed as hooks receive them in a LoadedObjectQueue. s_LevelState links
 * these steps: a bundle scene's name waits there from ResolveLevel until IntegrateLoadedLevel
 * takes it, and the survivor list stays there from one change to the next. Objects are held by
 * instance ID and looked up again before use, because unloading and waking can destroy them in
 * between.
 */
#include "Runtime/Player/LevelLoading.h"

#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Player/PlayerPhysicsHooks.h"
#include "Runtime/Player/PlayerQualityHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/Internal/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/ObjectSerialization.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// DontSaveInEditor (header bit 16) also keeps an object out of scene unloading.
constexpr UInt32 kProtectedHideFlag = Object::kDontSaveInEditor;
// The delayed calls that wait for a level to be loaded.
constexpr int kDelayedCallPassAfterLevelLoad = 0x10;

LevelState s_LevelState;
std::string s_FirstLevelRequest;

Object* FindLiveObject(SInt32 instanceID)
{
    // Gives null both for an ID without a live object and when no map exists, so callers need a
    // single test.
    InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->FindObject(instanceID) : nullptr;
}

// The base class's setter: a game object's own would pass the flag on to its components, which keep the
// state they had.
void SetProtected(Object& object, bool protect)
{
    const UInt32 flags = object.GetHideFlags();
    object.Object::SetHideFlags(protect ? (flags | kProtectedHideFlag) : (flags & ~kProtectedHideFlag));
}

void RunDelayedCallsAfterLevelLoad()
{
    if (DelayedCallManager* delayed = GetDelayedCallManager())
        delayed->Update(kDelayedCallPassAfterLevelLoad);
}

}  // namespace

LevelState& GetLevelState() { return s_LevelState; }

void ResetLevelState(SInt32 levelIndex)
{
    LevelState& state = s_LevelState;
    state.dontDestroyOnLoad.release();
    state.loadedLevelIndex = levelIndex;
    state.loadedLevelPath.clear();
    state.loadedBundleScenePath.clear();
    state.pendingBundleScenePath.clear();
    state.loadedFromBundle = false;
}

// ---- The first level ----

namespace {

// Whether the build settings name a data file for the level and the data folder holds it.
bool LevelFileExists(int index)
{
    // ResolveLevel passes its index on unchecked, -1 for an unknown name included, so an index
    // without a level has to end as false here.
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    const std::string file = buildSettings != nullptr ? buildSettings->GetLevelFileName(index).c_str() : "";
    FileEntry entry;
    const FileSystemRegistry* fileSystem = GetFileSystem();
    return !file.empty() && fileSystem != nullptr && entry.Set(fileSystem->ToAbsolutePath(file.c_str()).c_str()) &&
           entry.Exists();
}

}  // namespace

void SetFirstLevelRequest(const std::string& level) { s_FirstLevelRequest = level; }

const std::string& GetFirstLevelRequest() { return s_FirstLevelRequest; }

int ResolveFirstLevelRequest(std::string& error)
{
    error.clear();
    const std::string& request = s_FirstLevelRequest;
    if (request.empty())
        return 0;
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    const int count = buildSettings != nullptr ? int(buildSettings->levels.size()) : 0;
    int index = -1;
    // Nine digits at most keep the value within int: 999999999 fits, while ten digits could
    // overflow atoi. A longer run of digits is looked up as a scene name instead.
    bool digits = request.size() <= 9;
    for (char c : request)
        digits = digits && c >= '0' && c <= '9';
    // Digits are taken as an index even if a scene has that name: with "3" requested, a scene
    // called "3" is not looked for.
    if (digits)
        index = std::atoi(request.c_str());
    else if (buildSettings != nullptr)
        index = buildSettings->GetLevelIndex(request);
    // One range test covers both ways: an unknown name leaves a negative index, and with two
    // levels the request "2" is too large.
    if (index >= 0 && index < count)
        return index;
    // Lists the choices for the message, for example "0 Main, 1 Harbour".
    std::string levels;
    for (int i = 0; i < count; ++i)
        levels += FormatString("%s%d %s", i == 0 ? "" : ", ", i, buildSettings->GetLevelName(i).c_str());
    error = FormatString("no level \"%s\" in the build settings, which hold %s", request.c_str(),
                         count == 0 ? "none" : levels.c_str());
    return -1;
}

void PlayerLoadFirstLevel(int levelIndex)
{
    // The index is recorded before loading because IntegrateMainData, which receives this load,
    // does not set it. The reset also drops survivors marked earlier.
    ResetLevelState(levelIndex);
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    // Level 0 lives in the main data file; other levels take their file name from the build
    // settings, so the number in that name need not equal the index.
    std::string levelFile = "mainData";
    if (levelIndex != 0) {
        const BuildSettings* buildSettings = GetBuildSettingsPtr();
        levelFile = buildSettings != nullptr ? buildSettings->GetLevelFileName(levelIndex).c_str() : "";
    }
    LoadLevelOperation* operation =
        LoadLevelOperation::Create(levelFile, FormatString("sharedassets%d.assets", levelIndex), levelIndex,
                                   LoadLevelOperation::kLoadMainData, true);
    // Runs the queued load to its end, integration included, so the level is in place when this
    // function returns. The operation is released only afterwards, since it is in use until then.
    PreloadManager::Instance().CompleteAll();
    operation->Release();
}

bool LoadFirstLevel()
{
    std::string error;
    // The request is checked in full before anything is loaded, so a refusal leaves the engine
    // without a half-loaded level.
    const int levelIndex = ResolveFirstLevelRequest(error);
    if (levelIndex < 0) {
        ConsolePrintf("The first level can not be loaded: %s\n", error.c_str());
        return false;
    }
    if (levelIndex != 0 && !LevelFileExists(levelIndex)) {
        // The loader would otherwise give an empty scene.
        const BuildSettings* buildSettings = GetBuildSettingsPtr();
        ConsolePrintf("The first level can not be loaded: level %d's data file \"%s\" is missing\n", levelIndex,
                      buildSettings != nullptr ? buildSettings->GetLevelFileName(levelIndex).c_str() : "");
        return false;
    }
    {
        // The manager pass runs here with no loaded objects; the block ends the empty queue's life
        // before the real load begins.
        LoadedObjectQueue empty(kMemTempAlloc);
        LoadLevelGameManagers(empty);
    }
    PlayerLoadFirstLevel(levelIndex);
    if (RuntimeInitializeOnLoadManager* initializeOnLoad = GetRuntimeInitializeOnLoadManager())
        initializeOnLoad->RunInitializeOnLoadMethods();
    return true;
}

// ---- Names ----

bool ResolveLevel(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                  int& levelIndex)
{
    levelPath.clear();
    sharedAssetsPath.clear();
    levelIndex = -1;
    // Only -1 means a load by name. Other negative values are treated as indices and fail at the
    // file check.
    if (index == -1) {
        // A scene of a loaded asset bundle wins over the build's levels of the same name.
        const std::string bundleScene = FindLoadedBundleScenePath(name);
        PersistentManager* persistentManager = GetPersistentManagerPtr();
        // A scene the registry knows but whose file is not open is passed over, and the name is
        // then tried in the build settings.
        if (!bundleScene.empty() && persistentManager != nullptr && persistentManager->IsFileOpen(bundleScene)) {
            levelPath = bundleScene;
            sharedAssetsPath = bundleScene + ".sharedAssets";
            // levelIndex stays -1 on this path. That value later tells IntegrateLoadedLevel to
            // take the scene name stored here.
            GetLevelState().pendingBundleScenePath = name.c_str();
            return true;
        }
    }
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (index == -1)
        index = buildSettings != nullptr ? buildSettings->GetLevelIndex(name) : -1;
    // A true result implies that the build settings exist, because the file name came from them;
    // the pointer needs no further test inside.
    if (LevelFileExists(index)) {
        levelPath = buildSettings->GetLevelFileName(index).c_str();
        levelIndex = index;
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    VEXIL_ERROR(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             name.c_str(), index)
                    .c_str());
    return false;
}

void DontDestroyOnLoad(Object* object)
{
    // Marking an object twice adds two entries. Neither matters to the unload, as the IDs are
    // gathered in a set, and dead entries are dropped at the next level change.
    s_LevelState.dontDestroyOnLoad.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

std::string GetLoadedLevelName()
{
    const LevelState& state = s_LevelState;
    // The index decides first. loadedBundleScenePath keeps its old text after a change to a build
    // level, so it may be read only when the index is negative and loadedFromBundle is set.
    if (state.loadedLevelIndex >= 0) {
        const BuildSettings* buildSettings = GetBuildSettingsPtr();
        return buildSettings != nullptr ? std::string(buildSettings->GetLevelName(state.loadedLevelIndex).c_str())
                                        : std::string();
    }
    if (state.loadedFromBundle)
        return std::string(state.loadedBundleScenePath.c_str());
    return std::string();
}

// ---- Integration ----

void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, LoadedObjectQueue& loaded)
{
    // The order matters: survivors are protected, the old scene is unloaded, the protection is
    // lifted, and only then do the new objects join and wake. Level state is stored before the
    // waking, so scripts that ask for the level name while they wake get the new one.
    LevelState& state = s_LevelState;
    GetPlayerScreenHooks().hideKeyboard();

    // Survivors and everything they reference; entries whose objects are gone leave the list.
    std::set<SInt32> protectedIDs;
    dynamic_array<SInt32>& survivors = state.dontDestroyOnLoad;
    for (size_t i = 0; i < survivors.size();) {
        Object* object = FindLiveObject(survivors[i]);
        if (object == nullptr) {
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            // For {live, dead, live2} the list becomes {live, live2}; a dead last entry is simply
            // popped.
            survivors[i] = survivors.back();
            survivors.pop_back();
            continue;
        }
        CollectStrongReferences(*object, protectedIDs);
        ++i;
    }
    std::vector<SInt32> marked;
    for (SInt32 instanceID : protectedIDs) {
        Object* object = FindLiveObject(instanceID);
        // Objects that already carry the flag are not put in marked, so the loop after the unload
        // does not take away a flag the game set itself.
        if (object == nullptr || (object->GetHideFlags() & kProtectedHideFlag) != 0)
            continue;
        SetProtected(*object, true);
        marked.push_back(instanceID);
    }

    if (AudioModule* audio = GetAudioModuleInterface())
        audio->VideoTexturesLevelChange();
    UnloadScene();

    // Looked up again by ID, since an object may have gone during the unload.
    for (SInt32 instanceID : marked) {
        if (Object* object = FindLiveObject(instanceID))
            SetProtected(*object, false);
    }

    state.loadedLevelIndex = levelIndex;
    state.loadedLevelPath = levelPath;
    state.loadedFromBundle = false;
    // A negative index means a bundle scene. The name is moved out of the pending slot so that it
    // can not be attached to a later load.
    if (levelIndex < 0) {
        state.loadedFromBundle = true;
        state.loadedBundleScenePath = state.pendingBundleScenePath;
        state.pendingBundleScenePath.clear();
    }

    // Registration waits until the unload is over, which keeps the arriving objects out of its
    // sweep.
    loaded.RegisterAll();
    LoadLevelGameManagers(loaded);
    AwakeLoadedObjects(levelPath, loaded, LoadLevelOperation::kLoadLevelSingle);
    AfterLevelLoaded();

    // Sent after waking and module updates, so survivors and newcomers alike can handle it. For a
    // bundle scene the number sent is -1.
    MessageData data;
    data.SetInt(levelIndex);
    SendMessageToEveryActiveGameObject(kOnLevelWasLoaded, data);

    if (GetPlayerLightingHooks().isGIPresent())
        GetPlayerLightingHooks().loadLevelGIData(levelPath.c_str());
    GetGlobalCallbacks().didLoadLevel.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidLoadLevel();
}

void IntegrateAdditiveLevel(const std::string& levelPath, LoadedObjectQueue& loaded, int mode)
{
    // Nothing is unloaded and the level state is not touched: the loaded level's index and name
    // remain those of the level being added to.
    loaded.RegisterAll();
    AwakeLoadedObjects(levelPath, loaded, mode);
    // The lighting module renumbers the loaded renderers' lightmaps behind the current ones, appends the
    // loaded lightmaps and destroys the loaded lightmap settings.
    GetPlayerLightingHooks().mergeAdditiveLightmaps(loaded);
}

void IntegrateMainData(LoadedObjectQueue& loaded)
{
    // The old level managers go before the new ones register. The scene's game objects are not
    // unloaded here, and no level-loaded message is sent.
    DestroyLevelGameManagers();
    loaded.RegisterAll();
    LoadLevelGameManagers(loaded);
    AwakeLoadedObjects("mainData", loaded, LoadLevelOperation::kLoadMainData);

    GetPlayerPhysicsHooks().physicsAfterLoad(LoadLevelOperation::kLoadMainData);
    RunDelayedCallsAfterLevelLoad();
    GetPlayerQualityHooks().applyCurrentQualityLevel();
    GetPlayerRenderHooks().updateAllRenderers();
    if (GetPlayerLightingHooks().isGIPresent())
        GetPlayerLightingHooks().loadLevelGIData("mainData");
}

void AwakeLoadedObjects(const std::string& path, LoadedObjectQueue& loaded, int mode)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // The two callbacks enclose the waking and get the same path, queue and mode, so listeners can
    // pair them.
    callbacks.beforeAwakeLoadedObjects.Invoke(path.c_str(), loaded, mode);
    // Data read from disk is repaired before anything is woken: every loaded object's consistency check runs.
    loaded.AwakeObjects(kDidLoadFromDisk, true);
    callbacks.afterAwakeLoadedObjects.Invoke(path.c_str(), loaded, mode);
}

void AfterLevelLoaded()
{
    // This sequence belongs to a level that replaces another; additive loads do not run it.
    // Delayed calls run after the renderer and physics updates, so they see the finished level.
    GetGlobalCallbacks().levelLoadingCompleted.Invoke();
    GetPlayerTextureHooks().releaseTemporaryRenderTextures(0);
    GetPlayerGfxDeviceHooks().invalidateState();
    ClearLogMessageOnce();
    GetPlayerRenderHooks().updateAllRenderers();
    GetPlayerPhysicsHooks().physicsAfterLoad(LoadLevelOperation::kLoadLevelSingle);
    RunDelayedCallsAfterLevelLoad();
    GetPlayerQualityHooks().applyCurrentQualityLevel();
}

void PlayerAfterLevelLoad(const std::string&) {}

void UnloadScene()
{
    const UInt64 start = GetProcessorTicks();

    // IDs are collected before anything is destroyed, because destroying one root also removes its
    // children and would leave pointers to them dangling.
    std::vector<SInt32> gameObjects;
    FindObjectIDsOfType(Vexil::GameObject::GetClassIDStatic(), &gameObjects, false);
    std::vector<SInt32> doomed;
    doomed.reserve(gameObjects.size());
    for (SInt32 instanceID : gameObjects) {
        Object* object = FindLiveObject(instanceID);
        if (object != nullptr && !object->IsPersistent() && (object->GetHideFlags() & kProtectedHideFlag) == 0)
            doomed.push_back(instanceID);
    }
    // Roots first, each with its hierarchy; then whatever is left (game objects without a transform, and
    // children a protected root kept).
    for (SInt32 instanceID : doomed) {
        auto* gameObject = static_cast<Vexil::GameObject*>(FindLiveObject(instanceID));
        // Already destroyed together with a root handled earlier in this loop.
        if (gameObject == nullptr)
            continue;
        // A child is skipped here even when its parent is protected; the second loop then destroys
        // it.
        Transform* transform = gameObject->FindTransform();
        if (transform != nullptr && transform->GetParent() == nullptr)
            DestroyObjectImmediate(gameObject);
    }
    for (SInt32 instanceID : doomed) {
        if (Object* object = FindLiveObject(instanceID))
            DestroyObjectImmediate(object);
    }
    // Managers go after the game objects, so objects being destroyed can still reach them.
    DestroyLevelGameManagers();
    GetGlobalCallbacks().didUnloadScene.Invoke();

    const UInt64 nanoseconds = TicksToNanoseconds(GetProcessorTicks() - start);
    // Nanoseconds become seconds, then milliseconds: 2500000 ns gives about 0.0025 s and prints as
    // about 2.5 ms.
    ConsolePrintf("UnloadTime: %f ms\n", double(float(nanoseconds) * 1e-9f * 1000.0f));
}

void InstallLevelLoadHooks()
{
    SetLevelLoadHooks({.playerLoadLevelFromThread = &IntegrateLoadedLevel,
                       .playerLoadAdditiveLevel = &IntegrateAdditiveLevel,
                       .playerLoadMainData = &IntegrateMainData,
                       .playerAfterLevelLoad = &PlayerAfterLevelLoad});
}

void UninstallLevelLoadHooks() { ResetLevelLoadHooks(); }
