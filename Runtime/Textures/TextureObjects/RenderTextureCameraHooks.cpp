/*
 * Holds the single render texture camera hook table, filled through InstallSeamTable and read by
 * const reference.
 */
#include "Runtime/Textures/TextureObjects/RenderTextureCameraHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
RenderTextureCameraHooks s_Hooks;
}

void SetRenderTextureCameraHooks(const RenderTextureCameraHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const RenderTextureCameraHooks& GetRenderTextureCameraHooks() { return s_Hooks; }
