/*
 * Starts the script engine for the tween benchmarks and makes and destroys their game objects.
 * StartEngineOnce comes first in each benchmark, since MakeObject allocates script objects. It
 * brings up the engine, then the delayed-call manager, then the script manager with its three
 * assemblies, and last the behaviour managers if none exist yet.
 */
#include "Benchmarks/Tween/TweenBenchmarkEngine.h"
#include "Benchmarks/Common/ScriptManagerSetup.h"

#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

namespace TweenBench {

using namespace VexilEngine;

namespace {

}  // namespace

void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine();
    MakeBenchmarkManager<DelayedCallManager>();
    StartBenchmarkScriptManager({"VexilEngine.dll", "Packages.dll", "TestScripts.dll"});
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

GameObject* MakeObject(const char* name) { return Transil::New<GameObject>(Transil::String::New(name)); }

void DestroyAll(std::vector<GameObject*>& objects)
{
    for (GameObject* object : objects)
        VexilEngine::Object::DestroyImmediate(object);
    // Emptying the caller's list lets the launch benchmarks call this at the start of each
    // iteration and refill it; an empty list is fine.
    objects.clear();
    Transil::Heap::RunPendingFinalizers();
}

}  // namespace TweenBench
