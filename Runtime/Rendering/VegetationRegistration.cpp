/*
 * Ties the lifetimes of the wind zone list, the tree wind manager and the billboard batch manager
 * to engine init and clean-up hooks, with a static flag turning repeated calls into no-ops.
 */
#include "Runtime/Rendering/VegetationRegistration.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Rendering/BillboardBatchManager.h"
#include "Runtime/Rendering/TreeKitWindManager.h"
#include "Runtime/Rendering/WindZones.h"

void RegisterVegetationServices()
{
    static bool s_Registered = false;
    if (s_Registered)
        return;
    s_Registered = true;
    RegisterInitCleanupHook(nullptr, &CreateWindZoneList, &DestroyWindZoneList, 0);
    RegisterInitCleanupHook(nullptr, &CreateTreeKitWindManager, &DestroyTreeKitWindManager, 0);
    RegisterInitCleanupHook(nullptr, &CreateBillboardBatchManager, &DestroyBillboardBatchManager, 0);
}
