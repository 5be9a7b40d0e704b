/*
 * Defines the table behind the billboard asset hooks' setter and getter.
 */
#include "Runtime/Rendering/BillboardAssetHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(BillboardAssetHooks)
