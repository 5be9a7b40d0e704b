#include "Runtime/Shaders/TexEnvTextureHooks.h"

namespace {
TexEnvTextureHooks s_Hooks;
}

void SetTexEnvTextureHooks(const TexEnvTextureHooks& hooks) { s_Hooks = hooks; }
const TexEnvTextureHooks& GetTexEnvTextureHooks() { return s_Hooks; }
