/*
 * Holds the installed texture hook table; resetting it restores the defaults.
 */
#include "Runtime/Textures/TextureBaseHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(TextureBaseHooks)
void ResetTextureBaseHooks() { s_TextureBaseHooks = {}; }
