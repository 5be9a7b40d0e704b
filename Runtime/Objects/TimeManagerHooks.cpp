/*
 * Holds the clock table; a reset restores the zero-answering entries.
 */
#include "Runtime/Objects/TimeManagerHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(TimeManagerHooks)

void ResetTimeManagerHooks() { s_TimeManagerHooks = {}; }
