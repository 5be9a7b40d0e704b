#pragma once
// What a script-layer benchmark brings up once the script engine has started: a manager object of any class, and
// the script manager with the assemblies whose classes it runs.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"

#include <initializer_list>

template <class T>
T* MakeBenchmarkManager()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// The script manager, set in the manager context and loaded with the assemblies.
inline TransilManager* StartBenchmarkScriptManager(std::initializer_list<const char*> assemblies)
{
    TransilManager* manager = MakeBenchmarkManager<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    for (const char* assembly : assemblies)
        manager->GetAssemblyNames().push_back(assembly);
    manager->AwakeFromLoad(kDidLoadFromDisk);
    return manager;
}
