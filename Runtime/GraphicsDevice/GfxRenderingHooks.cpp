#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxRenderingHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetGfxRenderingHooks(const GfxRenderingHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const GfxRenderingHooks& GetGfxRenderingHooks() { return s_Hooks; }
