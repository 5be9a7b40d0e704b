/*
 * Keeps the single ShaderMaterialHooks table, filled by the setter and lent out by reference.
 */
#include "Runtime/Shaders/Assets/ShaderMaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
ShaderMaterialHooks s_Hooks;
}

void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const ShaderMaterialHooks& GetShaderMaterialHooks() { return s_Hooks; }
