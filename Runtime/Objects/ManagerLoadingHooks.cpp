/*
 * Defines the hook table and its fallback, which empties both lists so a failed call leaves no
 * stale IDs.
 */
#include "Runtime/Objects/ManagerLoadingHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(ManagerLoadingHooks)

bool ManagerLoadingHooks::NoFileObjectIDs(const char*, std::vector<SInt64>& localIDs, std::vector<SInt32>& classIDs)
{
    localIDs.clear();
    classIDs.clear();
    return false;
}

void ResetManagerLoadingHooks() { s_ManagerLoadingHooks = {}; }
