#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Internal/PlayerStartupState.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerTextHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"

#include <vector>

namespace {

// DontSaveInEditor (header bit 16) also marks the objects the engine keeps out of scene clean-up passes.
constexpr UInt32 kCleanupProtectedHideFlag = Object::kDontSaveInEditor;

bool IsProtected(const Object& object) { return (object.GetHideFlags() & kCleanupProtectedHideFlag) != 0; }

Object* LiveObjectByID(SInt32 instanceID)
{
    InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->FindObject(instanceID) : nullptr;
}

// Destroys every live game object the filter keeps; each is looked up again, since destroying one takes its
// children with it.
template <class Filter>
void DestroyGameObjectsWhere(Filter keep)
{
    std::vector<SInt32> gameObjects;
    FindObjectIDsOfType(Vexil::GameObject::GetClassIDStatic(), &gameObjects, false);
    for (SInt32 instanceID : gameObjects) {
        Object* object = LiveObjectByID(instanceID);
        if (object != nullptr && keep(*object))
            DestroyObjectImmediate(object);
    }
}

void CollectLiveInstanceIDs(std::vector<SInt32>& instanceIDs)
{
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    map->ForEachEntry(
        [](SInt32 instanceID, Object* object, void* userData) {
            if (object != nullptr)
                static_cast<std::vector<SInt32>*>(userData)->push_back(instanceID);
        },
        &instanceIDs);
}

// Deletes, under the object mutex the caller holds, every live object the filter keeps.
template <class Filter>
void DeleteObjectsWhereUnlocked(Filter keep)
{
    std::vector<SInt32> instanceIDs;
    CollectLiveInstanceIDs(instanceIDs);
    for (SInt32 instanceID : instanceIDs) {
        Object* object = LiveObjectByID(instanceID);
        if (object != nullptr && keep(*object))
            DeleteObjectUnlocked(object);
    }
}

bool IsGameManager(const Object& object)
{
    return IsDerivedFromClassID(object.GetClassID(), GameManager::GetClassIDStatic());
}

}  // namespace

bool NotifyApplicationQuit(bool forceQuit)
{
    if (!GetManagerContext().HasManager(ManagerContext::kPlayerSettings))
        return true;
    if (InputManager* input = GetInputManagerPtr())
        input->RequestQuit();
    MessageData data;
    SendMessageToEveryActiveGameObject(kOnApplicationQuit, data);
    // Looked up again: a script may have destroyed things while it handled the message.
    InputManager* input = GetInputManagerPtr();
    const bool quitRequested = input == nullptr || input->IsQuitRequested();
    if (!forceQuit && !quitRequested)
        return false;
    if (AudioModule* audio = GetAudioModuleInterface())
        audio->StopVideoTextures();
    GetPlayerScreenHooks().clearCursorFlags();
    PreloadManager::StopInstance();
    return true;
}

bool PlayerCleanup(bool forceQuit)
{
    SetPlayerPauseState(2);
    if (!NotifyApplicationQuit(forceQuit)) {
        SetPlayerPauseState(0);
        return false;
    }
    GetGlobalCallbacks().playerQuit.Invoke();
    PreloadManager::DestroyInstance();
    GetPlayerPlatformHooks().syncPreferences();
    CleanupEngine();
    ScriptingRuntimeShutdown();
    GetPlayerPlatformHooks().shutdownInput();
    DestroyPersistentManager();
    GetPlayerPlatformHooks().releaseHardwareStatsReport();
    // Started by InitializeEngine; its files are closed now that the persistent manager is gone.
    AsyncReadManager::Destroy();
    ResetPlayerLoopAfterCleanup();
    return true;
}

void CleanupEngine()
{
    if (GetPlayerGfxDeviceHooks().isGfxDevice())
        GetPlayerGfxDeviceHooks().finishRendering();
    CleanupAllObjects();

    CleanupMessageHandlerTable();
    RunClassCleanupCallbacks();

    ModuleCallbacks& modules = GetModuleCallbacks();
    EnsureModulesRegistered(modules);
    modules.cleanup.Invoke();

    GetPlayerLightingHooks().releaseSharedLightingBuffers();
    GetPlayerShaderHooks().releaseShaderState();
    GetPlayerTextureHooks().destroyTemporaryRenderTexturePool();
    GetPlayerTextureHooks().forgetBuiltinTextures();
    GetPlayerGUIHooks().destroyGUIManager();

    CleanupBatchDelete();

    DestroyJobScheduler();
    ReleaseDefaultCursor();
    GetPlayerScreenHooks().destroyScreenManager();
    UninstallLevelLoadHooks();
    // The survivor list names objects that are gone now; the next start begins with no level.
    ResetLevelState(-1);
    GetPlayerGfxDeviceHooks().destroyGfxDevice();
    PlayerStartupState::ClearGraphicsInitialized();
    // The bundle the engine ran on; the next start names its own.
    SetMainBundlePath(nullptr);
}

void CleanupAllObjects()
{
    if (GetPlayerLightingHooks().isGIPresent())
        GetPlayerLightingHooks().cleanupGIRuntimeManagers();

    DestroyGameObjectsWhere([](const Object& object) { return !object.IsPersistent() && !IsProtected(object); });
    DestroyGameObjectsWhere([](const Object& object) { return !object.IsPersistent(); });

    // The persistent manager's lock comes before the object mutex (its detach below takes it).
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager != nullptr)
        persistentManager->Lock();
    LockObjectMutex();
    GetPlayerTextHooks().cleanupTextRendering();
    GetPlayerTextureHooks().releaseTemporaryRenderTextures(0);

    DeleteObjectsWhereUnlocked([](const Object& object) { return !IsGameManager(object) && !IsProtected(object); });
    DeleteObjectsWhereUnlocked([](const Object& object) { return !IsGameManager(object); });

    // The player settings stay to the last: the other managers may read them while they go.
    ManagerContext& context = GetManagerContext();
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot) {
        Object* manager = context.GetManager(slot);
        if (manager == nullptr)
            continue;
        if (persistentManager != nullptr)
            persistentManager->DetachObject(manager->GetInstanceID(), kDetachKeepFileEntry);
        DeleteObjectUnlocked(manager);
        context.SetManager(slot, nullptr);
    }
    DeleteObjectsWhereUnlocked([](const Object&) { return true; });
    context.SetManager(ManagerContext::kPlayerSettings, nullptr);

    GetPlayerShaderHooks().invalidateAllMaterialProperties();
    WaitForScreenshotWriter();
    UnlockObjectMutex();
    if (persistentManager != nullptr)
        persistentManager->Unlock();
}
