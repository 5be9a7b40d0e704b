#pragma once
// Module life: each optional module (UI, animation, audio, particle systems, legacy particles, 3D physics,
// 2D physics, terrain, text rendering) puts a registration, an initialize and a clean-up function into the
// module callbacks. Registration order fixes initialisation and clean-up order.
#include "Runtime/Objects/CallbackArray.h"

typedef void (*ModuleCallback)();

struct ModuleCallbacks {
    CallbackArray<ModuleCallback> initialize;         // 0: once, during engine initialisation, in slot order
    CallbackArray<ModuleCallback> registration;       // 1: each module's registration hook; never run
    CallbackArray<ModuleCallback> cleanup;            // 2: once, during engine shutdown, in slot order
    CallbackArray<ModuleCallback> afterRegistration;  // 3: once, by EnsureModulesRegistered
    bool modulesRegistered;
};

// The one record, created zero-filled on first use.
ModuleCallbacks& GetModuleCallbacks();

// The first call registers the modules, runs the initialisation hooks registered since their last run, then
// list 3, and marks the record done; later calls do nothing.
void EnsureModulesRegistered(ModuleCallbacks& callbacks);
// The UI module's registration, then the list of the modules compiled in (ModuleRegistrationHooks.h).
void RegisterAllModules();
// One module's three functions into lists 1, 0 and 2.
void RegisterModule(ModuleCallback registration, ModuleCallback initialize, ModuleCallback cleanup);
