/*
 * Keeps one shared hook table, filled through InstallSeamTable and read by const reference.
 */
#include "Runtime/Shaders/Tessary/TessaryShaderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TessaryShaderHooks s_Hooks;
}

void SetTessaryShaderHooks(const TessaryShaderHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const TessaryShaderHooks& GetTessaryShaderHooks() { return s_Hooks; }
