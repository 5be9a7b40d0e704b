/*
 * Keeps the persistent manager's hook table; a reset restores the header's default lambdas, not
 * null pointers.
 */
#include "Runtime/Objects/PersistentManagerHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(PersistentManagerHooks)

void ResetPersistentManagerHooks() { s_PersistentManagerHooks = {}; }
