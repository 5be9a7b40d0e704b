#include "Runtime/GraphicsDevice/GfxShaderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxShaderHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetGfxShaderHooks(const GfxShaderHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
const GfxShaderHooks& GetGfxShaderHooks() { return s_Hooks; }
