#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
RenderTextureCameraHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetRenderTextureCameraHooks(const RenderTextureCameraHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const RenderTextureCameraHooks& GetRenderTextureCameraHooks() { return s_Hooks; }
