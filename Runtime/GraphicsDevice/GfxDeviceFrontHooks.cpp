#include "Runtime/GraphicsDevice/GfxDeviceFrontHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxDeviceFrontHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetGfxDeviceFrontHooks(const GfxDeviceFrontHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const GfxDeviceFrontHooks& GetGfxDeviceFrontHooks() { return s_Hooks; }
