/*
 * Instantiates the seam table behind the replaceable software texture decoding hook.
 */
#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"

#include "Runtime/Foundation/SeamTable.h"

VEXIL_DEFINE_SEAM_TABLE(TextureDecoderHooks)
