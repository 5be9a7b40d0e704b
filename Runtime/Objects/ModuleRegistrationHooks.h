#pragma once
// Installed by the application at start-up (nothing yet: no module library is built, so none registers).
// The optional modules live in libraries above this one; RegisterAllModules (ModuleCallbacks.h) reaches their
// registration through this table. By default there is nothing to register.
#include "Runtime/Objects/ModuleCallbacks.h"

struct ModuleRegistrationHooks {
    ModuleCallback registerUIModule = [] {};
    // Animation, audio, particle systems, legacy particles, 3D physics, 2D physics, terrain, text rendering.
    ModuleCallback moduleRegistrationList = [] {};
};

// SetModuleRegistrationHooks({.registerUIModule = &RegisterUI, ...}): an omitted or null entry keeps its
// default.
void SetModuleRegistrationHooks(const ModuleRegistrationHooks& hooks, const char* owner = __builtin_FILE());
void ResetModuleRegistrationHooks();
