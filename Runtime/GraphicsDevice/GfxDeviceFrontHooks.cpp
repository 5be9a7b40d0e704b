/*
 * Instantiates the seam table that holds the installed GfxDeviceFrontHooks.
 */
#include "Runtime/GraphicsDevice/GfxDeviceFrontHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(GfxDeviceFrontHooks)
