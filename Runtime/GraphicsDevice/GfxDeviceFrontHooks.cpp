#include "Runtime/GraphicsDevice/GfxDeviceFrontHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxDeviceFrontHooks s_Hooks;
}

void SetGfxDeviceFrontHooks(const GfxDeviceFrontHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const GfxDeviceFrontHooks& GetGfxDeviceFrontHooks() { return s_Hooks; }
