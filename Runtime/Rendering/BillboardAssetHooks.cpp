#include "Runtime/Rendering/BillboardAssetHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
BillboardAssetHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetBillboardAssetHooks(const BillboardAssetHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const BillboardAssetHooks& GetBillboardAssetHooks() { return s_Hooks; }
