#include "Runtime/Objects/ManagerLoadingHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
ManagerLoadingHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

bool ManagerLoadingHooks::NoFileObjectIDs(const char*, std::vector<SInt64>& localIDs, std::vector<SInt32>& classIDs)
{
    localIDs.clear();
    classIDs.clear();
    return false;
}

const ManagerLoadingHooks& GetManagerLoadingHooks() { return s_Hooks; }
void SetManagerLoadingHooks(const ManagerLoadingHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
void ResetManagerLoadingHooks() { s_Hooks = {}; }
