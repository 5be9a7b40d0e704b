/*
 * Defines the table behind SetGfxTextureHooks and GetGfxTextureHooks with the seam-table macro.
 */
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(GfxTextureHooks)
