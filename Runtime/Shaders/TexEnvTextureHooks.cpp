/*
 * Instantiates the hook table through which texture environments query texture objects.
 */
#include "Runtime/Shaders/TexEnvTextureHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(TexEnvTextureHooks)
