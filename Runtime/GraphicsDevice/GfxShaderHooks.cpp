#include "Runtime/GraphicsDevice/GfxShaderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxShaderHooks s_Hooks;
}

void SetGfxShaderHooks(const GfxShaderHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const GfxShaderHooks& GetGfxShaderHooks() { return s_Hooks; }
