#include "Runtime/Tessary/TessaryShaderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TessaryShaderHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetTessaryShaderHooks(const TessaryShaderHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const TessaryShaderHooks& GetTessaryShaderHooks() { return s_Hooks; }
