/*
 * Holds the one material hook table; references from the getter see later installs.
 */
#include "Runtime/Shaders/Assets/MaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
MaterialHooks s_Hooks;
}

void SetMaterialHooks(const MaterialHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const MaterialHooks& GetMaterialHooks() { return s_Hooks; }
