#include "Runtime/GraphicsDevice/GfxTextureHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxTextureHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetGfxTextureHooks(const GfxTextureHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
const GfxTextureHooks& GetGfxTextureHooks() { return s_Hooks; }
