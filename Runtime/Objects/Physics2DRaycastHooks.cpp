/*
 * Keeps the 2D ray-cast hook table; a reset replaces the whole table with a default-initialized
 * one.
 */
#include "Runtime/Objects/Physics2DRaycastHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(Physics2DRaycastHooks)

void ResetPhysics2DRaycastHooks() { s_Physics2DRaycastHooks = {}; }
