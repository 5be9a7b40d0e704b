#include "Runtime/Rendering/BillboardAssetHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
BillboardAssetHooks s_Hooks;
}

void SetBillboardAssetHooks(const BillboardAssetHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const BillboardAssetHooks& GetBillboardAssetHooks() { return s_Hooks; }
