#pragma once
// Starts the object model and the script runtime with the engine's script classes, as the player does, for
// programs that run script code without the player (benchmarks, fuzz targets): the object model's and the script
// behaviours' classes plus whatever registerMoreClasses adds, the headless keyboard's and the bindings' internal
// calls (unless withBindings is false), then class and message initialisation. The caller keeps its own started
// flag. StartScriptAssemblies then makes the script manager with the given images and the behaviour managers.
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include <initializer_list>

inline void StartScriptEngine(void (*registerMoreClasses)() = nullptr, bool withBindings = true)
{
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterObjectModelClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    if (registerMoreClasses != nullptr)
        registerMoreClasses();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    SetMainThreadID(CurrentThreadID());
    if (withBindings) {
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
    }
    RegisterScriptingAPIClasses();
    ScriptingRuntimeInitialize();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    GetManagerContext().InitializeClassIDs();
}

// The script manager loading the images named (e.g. "VexilEngine.dll", "Packages.dll"), and the behaviour
// managers when there are none yet.
inline TransilManager* StartScriptAssemblies(std::initializer_list<const char*> assemblies)
{
    auto* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    for (const char* assembly : assemblies)
        manager->GetAssemblyNames().push_back(assembly);
    manager->AwakeFromLoad(kDidLoadFromDisk);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    return manager;
}
