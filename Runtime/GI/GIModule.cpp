#include "Runtime/GI/GIModule.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/GI/GIDebugView.h"
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Rendering/GIDebugViewHooks.h"
#include "Runtime/Renderers/Renderer.h"

namespace GIModuleDetail {

GISceneManager* s_SceneManager = nullptr;
GIKitRuntimeManager* s_RuntimeManager = nullptr;
bool s_HooksRegistered = false;

void InitializeHook(void*) { InitializeGIModule(); }
void CleanupHook(void*) { CleanupGIModule(); }

void EnterPlayModeAll()
{
    if (s_SceneManager)
        s_SceneManager->OnEnterPlayModeAll();
}

void ExitPlayModeAll()
{
    if (s_SceneManager)
        s_SceneManager->OnExitPlayModeAll();
}

void ResetAllClients()
{
    if (s_SceneManager)
        s_SceneManager->ResetClients();
}

void NotifyLevelLoaded(const char* path)
{
    if (s_SceneManager)
        s_SceneManager->NotifyLevelLoaded(path);
}

}  // namespace GIModuleDetail

void RegisterGIModule()
{
    if (GIModuleDetail::s_HooksRegistered)
        return;
    SetGIDebugViewHooks({.drawGIDebugView = [](Camera& camera) { DrawGIDebugView(camera); }});
    GIModuleDetail::s_HooksRegistered =
        RegisterInitCleanupHook(nullptr, &GIModuleDetail::InitializeHook, &GIModuleDetail::CleanupHook, 0);
}

PlayerLightingHooks GetGIPlayerLightingHooks()
{
    PlayerLightingHooks hooks;
    hooks.isGIPresent = &HasGISceneManager;
    hooks.cleanupGIRuntimeManagers = &GIModuleDetail::ResetAllClients;
    hooks.loadLevelGIData = &GIModuleDetail::NotifyLevelLoaded;
    return hooks;
}

void InitializeGIModule()
{
    CreateGIDebugView();
    CreateGISceneManager();
    if (!GIModuleDetail::s_RuntimeManager)
        GIModuleDetail::s_RuntimeManager = new GIKitRuntimeManager(GIModuleDetail::s_SceneManager);
    SetGIKitInterface(GIModuleDetail::s_RuntimeManager);
}

void CleanupGIModule()
{
    SetGIKitInterface(nullptr);
    delete GIModuleDetail::s_RuntimeManager;
    GIModuleDetail::s_RuntimeManager = nullptr;
    DestroyGISceneManager();
    DestroyGIDebugView();
}

bool HasGIKitRuntimeManager() { return GIModuleDetail::s_RuntimeManager != nullptr; }

GIKitRuntimeManager* GetGIKitRuntimeManager() { return GIModuleDetail::s_RuntimeManager; }

bool HasGISceneManager() { return GIModuleDetail::s_SceneManager != nullptr; }

GISceneManager* GetGISceneManager() { return GIModuleDetail::s_SceneManager; }

void CreateGISceneManager()
{
    if (GIModuleDetail::s_SceneManager)
        return;
    GIModuleDetail::s_SceneManager = new GISceneManager();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.globalIllumination13.Unregister(&GIModuleDetail::EnterPlayModeAll);
    callbacks.globalIllumination13.Register(&GIModuleDetail::EnterPlayModeAll);
    callbacks.globalIllumination14.Unregister(&GIModuleDetail::ExitPlayModeAll);
    callbacks.globalIllumination14.Register(&GIModuleDetail::ExitPlayModeAll);
    GetPlayerFrameCallbacks().slots[kFrameCallbackGlobalIllumination] = &GIRuntimeUpdate;
}

void DestroyGISceneManager()
{
    delete GIModuleDetail::s_SceneManager;
    GIModuleDetail::s_SceneManager = nullptr;
}

void GIEmissionColorChanged(Renderer& renderer, const ColorRGBAf& color)
{
    if (IGIKit* kit = GetGIKitInterface())
        kit->UpdateRendererEmission(&renderer, color);
}

void GIRuntimeUpdate()
{
    if (GIModuleDetail::s_SceneManager)
        GIModuleDetail::s_SceneManager->Update();
}
