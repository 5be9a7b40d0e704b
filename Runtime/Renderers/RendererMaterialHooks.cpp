/*
 * Defines the seam table that holds the installed renderer material hooks.
 */
#include "Runtime/Renderers/RendererMaterialHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(RendererMaterialHooks)
