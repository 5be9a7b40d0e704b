#include "Runtime/Textures/Texture.h"

Texture::Texture() = default;
Texture::~Texture() = default;

int32_t Texture::AddTexEnvUser(Tessary::TexEnv* env)
{
    m_TexEnvUsers.push_back(env);
    return int32_t(m_TexEnvUsers.size()) - 1;
}

Tessary::TexEnv* Texture::RemoveTexEnvUser(int32_t index)
{
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size())
        return nullptr;
    Tessary::TexEnv* moved = nullptr;
    if (size_t(index) + 1 != m_TexEnvUsers.size()) {
        moved = m_TexEnvUsers.back();
        m_TexEnvUsers[size_t(index)] = moved;
    }
    m_TexEnvUsers.pop_back();
    return moved;
}

void Texture::SetTexelSize(float width, float height)
{
    m_TexelSize[0] = width != 0.0f ? 1.0f / width : 0.0f;
    m_TexelSize[1] = height != 0.0f ? 1.0f / height : 0.0f;
    m_TexelSize[2] = width;
    m_TexelSize[3] = height;
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
}
