/*
 * Defines the table behind SetGfxShaderHooks and GetGfxShaderHooks with the seam-table macro.
 */
#include "Runtime/GraphicsDevice/GfxShaderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(GfxShaderHooks)
