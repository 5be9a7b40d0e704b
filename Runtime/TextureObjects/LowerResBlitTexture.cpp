/*
 * Keeps the pixel-less texture that the screen manager holds and answers two requests about it:
 * the texture ID to use for a blit of a given size, and whether an ID is that texture while it is
 * upside down. The flip has no field of its own. SetSize stores it as the sign of the vertical
 * texel size, and the query reads that sign back.
 */
#include "Runtime/TextureObjects/LowerResBlitTexture.h"

#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectFromCode.h"
#include "Runtime/Player/ScreenManager.h"

namespace {

constexpr uint32_t kBlitTextureHideFlags = 61;

LowerResBlitTexture* ScreenInstance()
{
    ScreenManager* screen = GetScreenManagerPtr();
    // The screen manager's instance is made by Create below, installed as its factory.
    return screen != nullptr ? static_cast<LowerResBlitTexture*>(screen->GetLowerResBlitTexture()) : nullptr;
}

}  // namespace

void LowerResBlitTexture::SetSize(int32_t width, int32_t height, bool flipped)
{
    m_Width = width;
    m_Height = height;
    SetTexelSize(float(width), float(height));
    // A flipped 320 x 240 ends with texels of 1/320 and -1/240.
    if (flipped)
        m_TexelSize[1] = -m_TexelSize[1];
}

LowerResBlitTexture* LowerResBlitTexture::Create()
{
    LowerResBlitTexture* texture =
        CreateObjectOfClassFromCode<LowerResBlitTexture>(kInstantiateAwakeFromLoad, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kBlitTextureHideFlags);
    return texture;
}

int32_t PrepareLowerResBlitTexture(uint32_t width, uint32_t height, bool flipped)
{
    LowerResBlitTexture* texture = ScreenInstance();
    if (texture == nullptr)
        return 0;
    texture->SetSize(int32_t(width), int32_t(height), flipped);
    return texture->GetTextureID();
}

bool IsFlippedLowerResBlitTexture(int32_t textureID)
{
    ScreenManager* screen = GetScreenManagerPtr();
    Texture* texture = screen != nullptr ? screen->GetLowerResBlitTexture() : nullptr;
    // Zero is what the prepare call returns without an instance, so it never counts as a match.
    return texture != nullptr && textureID != 0 && texture->GetTextureID() == textureID &&
           texture->GetTexelSize()[1] < 0.0f;
}
