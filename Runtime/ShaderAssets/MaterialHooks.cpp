#include "Runtime/ShaderAssets/MaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
MaterialHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetMaterialHooks(const MaterialHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
const MaterialHooks& GetMaterialHooks() { return s_Hooks; }
