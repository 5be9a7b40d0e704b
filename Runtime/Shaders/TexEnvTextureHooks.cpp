#include "Runtime/Shaders/TexEnvTextureHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TexEnvTextureHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetTexEnvTextureHooks(const TexEnvTextureHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const TexEnvTextureHooks& GetTexEnvTextureHooks() { return s_Hooks; }
