/*
 * Lets property code run in tests without real textures. The scope saves the current hooks and
 * built-in block, installs its fakes and makes a new global record; its destructor puts the saved
 * ones back. The fake hooks read and change the FakeTexture behind each Texture pointer.
 */
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace {

// Valid just for pointers made by FakeTexture::AsTexture, since the cast checks nothing.
FakeTexture* Fake(const Texture* texture) { return reinterpret_cast<FakeTexture*>(const_cast<Texture*>(texture)); }

void Describe(const Texture* texture, TexEnvTextureDesc& desc) { desc = Fake(texture)->desc; }

int32_t AddUser(Texture* texture, Tessary::TexEnv* env)
{
    Fake(texture)->users.push_back(env);
    return int32_t(Fake(texture)->users.size()) - 1;
}

Tessary::TexEnv* RemoveUser(Texture* texture, int32_t index)
{
    std::vector<Tessary::TexEnv*>& users = Fake(texture)->users;
    if (index < 0 || size_t(index) >= users.size())
        return nullptr;
    Tessary::TexEnv* moved = nullptr;
    // The last user fills the gap and is returned so that the caller can correct its index;
    // removing the last entry itself moves nobody and returns null.
    if (size_t(index) + 1 != users.size()) {
        moved = users.back();
        users[size_t(index)] = moved;
    }
    users.pop_back();
    return moved;
}

Vector4f DecodeValues(int32_t usage, int32_t colorSpace, float intensity)
{
    return Vector4f(float(usage + 1), float(colorSpace), intensity, 7.0f);
}

}  // namespace

FakeTexture::FakeTexture(int32_t id, int32_t dimension, int32_t width, int32_t height)
{
    // A 4 by 2 texture gets the texel size (0.25, 0.5, 4, 2).
    desc.textureID = id;
    desc.dimension = dimension;
    desc.texelSize[0] = 1.0f / float(width);
    desc.texelSize[1] = 1.0f / float(height);
    desc.texelSize[2] = float(width);
    desc.texelSize[3] = float(height);
    desc.dataWidth = width;
    desc.dataHeight = height;
}

ShaderPropertyTestScope::ShaderPropertyTestScope()
    : m_PreviousBuiltins(GetBuiltinShaderParamValues()), m_PreviousHooks(GetTexEnvTextureHooks())
{
    // The scope's fakes replace whatever owner filled the table; the tear-down puts that back.
    ResetSeamTable<TexEnvTextureHooks>();
    SetTexEnvTextureHooks({
        .describeTexture = &Describe,
        .addTexEnvUser = &AddUser,
        .removeTexEnvUser = &RemoveUser,
        .decodeValuesForEncoding = &DecodeValues,
    });
    PublishBuiltinShaderParamValues(&m_Builtins);
    Tessary::DestroyGlobalProperties();
    Tessary::CreateGlobalProperties();
}

ShaderPropertyTestScope::~ShaderPropertyTestScope()
{
    // The global record goes while the fakes are still installed, because environments registered
    // with a fake texture leave it through the hook table.
    Tessary::DestroyGlobalProperties();
    PublishBuiltinShaderParamValues(m_PreviousBuiltins);
    ResetSeamTable<TexEnvTextureHooks>();
    SetTexEnvTextureHooks(m_PreviousHooks);
}
