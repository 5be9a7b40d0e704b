/*
 * Holds the texture hook table; resetting restores its default member initialisers.
 */
#include "Runtime/Persistence/TextureLoadHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(TextureLoadHooks)

void ResetTextureLoadHooks() { s_TextureLoadHooks = {}; }
