/*
 * Hands out one process-wide texture record and allocates its ID while that is 0.
 */
#include "Runtime/GraphicsDevice/ScreenBlitTexture.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"

ScreenBlitTexture& GetScreenBlitTexture()
{
    static ScreenBlitTexture s_Texture;
    if (s_Texture.textureID == 0)
        s_Texture.textureID = AllocateGfxTextureID();
    return s_Texture;
}
