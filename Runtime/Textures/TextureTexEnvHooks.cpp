/*
 * Connects texture environments to textures through a table of plain functions: one copies a
 * texture's properties into a description, two add an environment to the texture's user list and
 * take it out by index, and one computes the decode values of encoded textures.
 * RegisterTextureTexEnvHooks installs all four in a single call.
 */
#include "Runtime/Textures/TextureTexEnvHooks.h"

#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/Textures/PixelAccess.h"
#include "Runtime/Textures/Texture.h"

namespace {

// The description is a copy: a later change to the texture shows up only after another call.
void DescribeTexture(const Texture* texture, TexEnvTextureDesc& desc)
{
    desc.textureID = texture->GetTextureID();
    desc.dimension = texture->GetDimension();
    desc.uvScaleX = texture->GetUVScaleX();
    desc.uvScaleY = texture->GetUVScaleY();
    desc.mipBias = texture->GetMipBias();
    for (int i = 0; i < 4; ++i)
        desc.texelSize[i] = texture->GetTexelSize()[i];
    desc.dataWidth = texture->GetDataWidth();
    desc.dataHeight = texture->GetDataHeight();
    desc.usageMode = texture->GetUsageMode();
    desc.colorSpace = texture->GetColorSpace();
}

int32_t AddTexEnvUser(Texture* texture, Tessary::TexEnv* env) { return texture->AddTexEnvUser(env); }
Tessary::TexEnv* RemoveTexEnvUser(Texture* texture, int32_t index) { return texture->RemoveTexEnvUser(index); }

// The environments pass the texture's colour space under the linear player colour space, else 0.
Vector4f DecodeValuesForEncoding(int32_t usage, int32_t colorSpace, float intensity)
{
    // Any non-zero colour space counts as linear, so 1 selects the linear decode values and 0 the
    // gamma ones.
    return TextureDecodeValuesForEncoding(usage, colorSpace != 0, intensity);
}

}  // namespace

void RegisterTextureTexEnvHooks()
{
    SetTexEnvTextureHooks({
        .describeTexture = &DescribeTexture,
        .addTexEnvUser = &AddTexEnvUser,
        .removeTexEnvUser = &RemoveTexEnvUser,
        .decodeValuesForEncoding = &DecodeValuesForEncoding,
    });
}
