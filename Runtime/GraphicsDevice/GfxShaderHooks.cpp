#include "Runtime/GraphicsDevice/GfxShaderHooks.h"

namespace {
GfxShaderHooks s_Hooks;
}

void SetGfxShaderHooks(const GfxShaderHooks& hooks) { s_Hooks = hooks; }
const GfxShaderHooks& GetGfxShaderHooks() { return s_Hooks; }
