/*
 * Collects module callbacks in one lazily created record and drives the one-time registration. The
 * application must install its hooks before the first EnsureModulesRegistered, since later calls
 * return early and would not run them.
 */
#include "Runtime/Objects/ModuleCallbacks.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ModuleRegistrationHooks.h"

#include <new>

namespace {
ModuleCallbacks* s_ModuleCallbacks = nullptr;
ModuleRegistrationHooks s_RegistrationHooks;
const SeamTableRegistration kModuleCallbackSeamTables(s_RegistrationHooks);
}  // namespace

ModuleCallbacks& GetModuleCallbacks()
{
    // Lives until the process ends: modules clean up through it at shutdown, after every other teardown.
    if (s_ModuleCallbacks == nullptr)
        s_ModuleCallbacks = new ModuleCallbacks();
    return *s_ModuleCallbacks;
}

void RegisterModule(ModuleCallback registration, ModuleCallback initialize, ModuleCallback cleanup)
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.registration.Register(registration);
    callbacks.initialize.Register(initialize);
    callbacks.cleanup.Register(cleanup);
}

void RegisterAllModules()
{
    // Runs before the list, so callbacks the UI hook registers take earlier slots.
    s_RegistrationHooks.registerUIModule();
    s_RegistrationHooks.moduleRegistrationList();
}

void EnsureModulesRegistered(ModuleCallbacks& callbacks)
{
    if (callbacks.modulesRegistered)
        return;
    RegisterAllModules();
    // Must follow registration to include init functions that the modules have just added.
    RunRegisteredInitFunctions();
    callbacks.afterRegistration.Invoke();
    // Set last, so callbacks in list 3 still see false.
    callbacks.modulesRegistered = true;
}

void SetModuleRegistrationHooks(const ModuleRegistrationHooks& hooks, const char* owner)
{
    InstallSeamTable(s_RegistrationHooks, hooks, owner);
}
// Restores the do-nothing lambdas, not null, so RegisterAllModules can call both entries
// unchecked.
void ResetModuleRegistrationHooks() { s_RegistrationHooks = {}; }
