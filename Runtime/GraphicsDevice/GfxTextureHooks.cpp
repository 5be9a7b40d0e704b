#include "Runtime/GraphicsDevice/GfxTextureHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GfxTextureHooks s_Hooks;
}

void SetGfxTextureHooks(const GfxTextureHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const GfxTextureHooks& GetGfxTextureHooks() { return s_Hooks; }
