#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"

namespace {
GfxRenderingHooks s_Hooks;
}

void SetGfxRenderingHooks(const GfxRenderingHooks& hooks) { s_Hooks = hooks; }
const GfxRenderingHooks& GetGfxRenderingHooks() { return s_Hooks; }
