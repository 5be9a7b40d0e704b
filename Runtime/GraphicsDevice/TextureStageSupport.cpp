/*
 * Rejects a stage's texture only when it is 3D and has3DTextures is false.
 */
#include "Runtime/GraphicsDevice/TextureStageSupport.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/TexEnv.h"

bool IsStageTextureDimensionSupported(const Tessary::TextureStage&, int32_t dimension)
{
    return dimension != Tessary::kTexEnvDim3D || GetGraphicsCaps().has3DTextures;
}
