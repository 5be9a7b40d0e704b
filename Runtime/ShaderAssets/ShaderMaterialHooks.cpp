/*
 * Keeps one file-local hook table, which the setter merges new entries into and the getter returns
 * by reference.
 */
#include "Runtime/ShaderAssets/ShaderMaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
ShaderMaterialHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const ShaderMaterialHooks& GetShaderMaterialHooks() { return s_Hooks; }
