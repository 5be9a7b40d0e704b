#include "Runtime/Shaders/TexEnvTextureHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TexEnvTextureHooks s_Hooks;
}

void SetTexEnvTextureHooks(const TexEnvTextureHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const TexEnvTextureHooks& GetTexEnvTextureHooks() { return s_Hooks; }
