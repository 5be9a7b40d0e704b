/*
 * Restores the hook table to its struct's default member initialisers.
 */
#include "Runtime/Objects/ScriptBehaviourHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(ScriptBehaviourHooks)

void ResetScriptBehaviourHooks() { s_ScriptBehaviourHooks = {}; }
