#include "Runtime/Renderers/RendererMaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
RendererMaterialHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const RendererMaterialHooks& GetRendererMaterialHooks() { return s_Hooks; }
void SetRendererMaterialHooks(const RendererMaterialHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
