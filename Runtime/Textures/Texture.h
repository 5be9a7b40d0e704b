#pragma once
// The part of a texture that the device layer and the texture environments read: the device texture, its
// dimension and sizes, the UV scale of padded images, mip bias, texel sizes, usage and colour space, and the
// dense list of texture environments bound to it. The texture classes build on it.
#include "Runtime/Textures/TextureFormat.h"

#include <cstddef>
#include <vector>

namespace Tessary {
class TexEnv;
}

class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    TextureID GetTextureID() const { return m_TextureID; }
    void SetTextureID(TextureID id) { m_TextureID = id; }

    virtual TextureDimension GetDimension() const = 0;
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;

    // Of a texture padded to a larger device size: the part of the UV range its image covers.
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetMipBias() const { return m_MipBias; }
    // 1 / width, 1 / height, width, height.
    const float* GetTexelSize() const { return m_TexelSize; }
    TextureUsageMode GetUsageMode() const { return m_UsageMode; }
    TextureColorSpace GetColorSpace() const { return m_ColorSpace; }

    // The environments bound to this texture, densely packed. Adding answers the environment's index; removing
    // moves the last entry into the freed index and answers the environment that moved (null when none did), so
    // that it can store its new index.
    int32_t AddTexEnvUser(Tessary::TexEnv* env);
    Tessary::TexEnv* RemoveTexEnvUser(int32_t index);
    int32_t GetTexEnvUserCount() const { return int32_t(m_TexEnvUsers.size()); }
    Tessary::TexEnv* GetTexEnvUser(int32_t index) const { return m_TexEnvUsers[size_t(index)]; }

protected:
    void SetTexelSize(float width, float height);
    void SetUVScale(float x, float y);

    TextureID m_TextureID = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_MipBias = 0.0f;
    float m_TexelSize[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    TextureUsageMode m_UsageMode = kTexUsageNone;
    TextureColorSpace m_ColorSpace = kTexColorSpaceLinear;

private:
    std::vector<Tessary::TexEnv*> m_TexEnvUsers;
};
