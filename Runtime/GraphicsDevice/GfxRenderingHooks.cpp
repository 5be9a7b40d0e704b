/*
 * Defines the table behind SetGfxRenderingHooks and GetGfxRenderingHooks with the seam-table
 * macro.
 */
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(GfxRenderingHooks)
