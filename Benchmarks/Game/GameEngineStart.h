#pragma once
// The script engine with the game's image and the behaviour managers, started once per benchmark run for every
// game benchmark file.
#include "Benchmarks/Common/ScriptEngineSetup.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"

inline void StartGameEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngineForBenchmarks();
    auto* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("Game.dll");
    manager->AwakeFromLoad(kDidLoadFromDisk);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}
