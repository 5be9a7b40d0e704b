/*
 * Defines the one camera hook table behind the header's setter and getter.
 */
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(RenderTextureCameraHooks)
