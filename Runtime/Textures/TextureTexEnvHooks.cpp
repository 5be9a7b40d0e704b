#include "Runtime/Textures/TextureTexEnvHooks.h"

#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/Textures/Texture.h"

namespace {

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

}  // namespace

void RegisterTextureTexEnvHooks()
{
    SetTexEnvTextureHooks({
        .describeTexture = &DescribeTexture,
        .addTexEnvUser = &AddTexEnvUser,
        .removeTexEnvUser = &RemoveTexEnvUser,
    });
}
