#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxRenderingHooks s_Hooks;
}

void SetGfxRenderingHooks(const GfxRenderingHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const GfxRenderingHooks& GetGfxRenderingHooks() { return s_Hooks; }
