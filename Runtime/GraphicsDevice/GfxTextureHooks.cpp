#include "Runtime/GraphicsDevice/GfxTextureHooks.h"

namespace {
GfxTextureHooks s_Hooks;
}

void SetGfxTextureHooks(const GfxTextureHooks& hooks) { s_Hooks = hooks; }
const GfxTextureHooks& GetGfxTextureHooks() { return s_Hooks; }
