#pragma once
// Starts the object model and the script runtime with the engine's script classes, as the player does, for
// benchmarks of script code: the object model's and the script behaviours' classes plus whatever
// registerMoreClasses adds, the headless keyboard's and the bindings' internal calls (unless withBindings is
// false), then class and message initialisation. The caller keeps its own started flag and adds the managers it
// needs after this.
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

inline void StartScriptEngineForBenchmarks(void (*registerMoreClasses)() = nullptr, bool withBindings = true)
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
