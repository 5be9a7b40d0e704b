#include "Runtime/Textures/TextureBaseHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TextureBaseHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const TextureBaseHooks& GetTextureBaseHooks() { return s_Hooks; }
void SetTextureBaseHooks(const TextureBaseHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
void ResetTextureBaseHooks() { s_Hooks = {}; }
