#include "Runtime/Persistence/TextureLoadHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TextureLoadHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const TextureLoadHooks& GetTextureLoadHooks() { return s_Hooks; }
void SetTextureLoadHooks(const TextureLoadHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
void ResetTextureLoadHooks() { s_Hooks = {}; }
