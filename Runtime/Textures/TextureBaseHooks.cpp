#include "Runtime/Textures/TextureBaseHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TextureBaseHooks s_Hooks;
}  // namespace

const TextureBaseHooks& GetTextureBaseHooks() { return s_Hooks; }
void SetTextureBaseHooks(const TextureBaseHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetTextureBaseHooks() { s_Hooks = {}; }
