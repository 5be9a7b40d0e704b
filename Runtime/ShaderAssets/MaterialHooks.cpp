/*
 * Defines the hook table whose defaults stand until others are installed.
 */
#include "Runtime/ShaderAssets/MaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(MaterialHooks)
