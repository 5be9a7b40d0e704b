/*
 * Keeps the single table of texture load hooks: setting merges through InstallSeamTable, while
 * resetting assigns a default-built table over every entry.
 */
#include "Runtime/Serialization/Persistence/TextureLoadHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TextureLoadHooks s_Hooks;
}  // namespace

const TextureLoadHooks& GetTextureLoadHooks() { return s_Hooks; }
void SetTextureLoadHooks(const TextureLoadHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetTextureLoadHooks() { s_Hooks = {}; }
