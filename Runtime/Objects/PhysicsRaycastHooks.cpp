/*
 * Keeps the 3D ray-cast hook table; after a reset raycastClosest answers null again, a miss.
 */
#include "Runtime/Objects/PhysicsRaycastHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(PhysicsRaycastHooks)

void ResetPhysicsRaycastHooks() { s_PhysicsRaycastHooks = {}; }
