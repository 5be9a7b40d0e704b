/*
 * Defines the table behind SetTessaryShaderHooks and GetTessaryShaderHooks.
 */
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(TessaryShaderHooks)
