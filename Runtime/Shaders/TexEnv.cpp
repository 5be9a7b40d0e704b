/*
 * Tracks what a texture property binds and turns it into the record the device reads. Binding
 * stores the ID, resolves a named default when the ID is 0, then takes UV scale and mip bias from
 * the texture object and joins its user list; PrepareBinding adds the last fallback, by dimension.
 * Texture objects are reached only through the table from GetTexEnvTextureHooks, which must be
 * filled before an environment meets one. Environment and texture point at each other, so each
 * Register needs its Unregister.
 */
#include "Runtime/Shaders/TexEnv.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"

#include <cmath>

namespace Tessary {

namespace {

// Indexed by the kTexEnvDim values, so the order must follow the enum.
const char* const kDimensionNames[kTexEnvDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};

struct DefaultTexEnvs {
    TexEnv envs[kTexEnvDimCount];
    DefaultTexEnvs()
    {
        for (int32_t i = 0; i < kTexEnvDimCount; ++i)
            envs[i].Init(nullptr, i);
    }
};

// Built on the first call and shared, since GetDefaultTexEnv hands out pointers into it.
DefaultTexEnvs& DefaultEnvs()
{
    static DefaultTexEnvs s_Envs;
    return s_Envs;
}

TextureID s_DefaultTextures[kTexEnvDimCount] = {};

bool IsValidDimension(int32_t dimension) { return dimension >= 0 && dimension < kTexEnvDimCount; }

// The ID an unbound environment stands for through its default texture name.
TextureID ResolveDefaultTexture(int32_t defaultName)
{
    // Each step that finds nothing gives 0, which PrepareBinding later replaces by the default for
    // the property's dimension. The lookup happens at bind time, so a later change to the named
    // default shows only after a new bind.
    if (defaultName == -1)
        return 0;
    const FastPropertyName name(defaultName);
    if (name.IsBuiltinTexture()) {
        const BuiltinShaderParamValues* builtins = GetBuiltinShaderParamValues();
        if (builtins == nullptr || name.BuiltinIndex() >= kBuiltinTextureCount)
            return 0;
        return builtins->GetTexEnvParam(name.BuiltinIndex())->GetBindTexture();
    }
    const GlobalProperties* globals = GetGlobalProperties();
    if (globals == nullptr)
        return 0;
    const PropertySheet::TexEnvs& envs = globals->sheet.GetTexEnvsMap();
    auto found = envs.find(defaultName);
    if (found == envs.end() || found->second.texEnv == nullptr)
        return 0;
    return found->second.texEnv->GetBindTexture();
}

TexEnvTextureDesc Describe(const Texture* texture)
{
    TexEnvTextureDesc desc;
    GetTexEnvTextureHooks().describeTexture(texture, desc);
    return desc;
}

}  // namespace

const char* GetTextureDimensionName(int32_t dimension)
{
    return IsValidDimension(dimension) ? kDimensionNames[dimension] : "";
}

TexEnv::TexEnv() : m_TextureDimension(kTexEnvDimNone), m_PropertyDimension(kTexEnvDimAny) {}

TexEnv::~TexEnv() { Unregister(); }

void TexEnv::Init(const char* defaultTextureName, int32_t dimension)
{
    // Leaving the user list first keeps the old texture's later changes away from the reset
    // values.
    Unregister();
    m_TextureDimension = dimension;
    m_PropertyDimension = dimension;
    m_Texture = 0;
    m_BindTexture = 0;
    m_TextureScale[0] = m_TextureScale[1] = 1.0f;
    m_MipBias = 0.0f;
    m_Scale[0] = m_Scale[1] = 1.0f;
    m_Offset[0] = m_Offset[1] = 0.0f;
    m_DefaultTextureName = defaultTextureName != nullptr ? FastPropertyName::FromString(defaultTextureName).index : -1;
}

void TexEnv::CopyFrom(const TexEnv& other)
{
    m_TextureDimension = other.m_TextureDimension;
    m_PropertyDimension = other.m_PropertyDimension;
    m_Texture = other.m_Texture;
    m_BindTexture = other.m_BindTexture;
    m_Scale[0] = other.m_Scale[0];
    m_Scale[1] = other.m_Scale[1];
    m_Offset[0] = other.m_Offset[0];
    m_Offset[1] = other.m_Offset[1];
    m_TextureScale[0] = other.m_TextureScale[0];
    m_TextureScale[1] = other.m_TextureScale[1];
    m_MipBias = other.m_MipBias;
    m_DefaultTextureName = other.m_DefaultTextureName;
    m_OwnerSheet = nullptr;
    m_ScaleOffsetTarget = nullptr;
    // The registration index is not copied, as each environment has its own place in the list.
    // When both already show the same texture, the existing entry is kept.
    if (other.m_RegisteredTexture != m_RegisteredTexture) {
        Unregister();
        if (other.m_RegisteredTexture != nullptr)
            Register(other.m_RegisteredTexture);
    }
}

void TexEnv::BindTexture(TextureID id, int32_t dimension, Texture* texture, Vector4f* scaleOffsetTarget)
{
    m_ScaleOffsetTarget = scaleOffsetTarget;
    m_Texture = id;
    m_BindTexture = id != 0 ? id : ResolveDefaultTexture(m_DefaultTextureName);
    m_TextureDimension = dimension;
    m_TextureScale[0] = m_TextureScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr) {
        // An environment never stays on the user list of a texture it no longer shows.
        Unregister();
        return;
    }
    const TexEnvTextureDesc desc = Describe(texture);
    m_TextureScale[0] = desc.uvScaleX;
    m_TextureScale[1] = desc.uvScaleY;
    m_MipBias = desc.mipBias;
    // Binding the same texture again keeps the one entry; a second would stay in the list after
    // Unregister, which removes one index.
    if (m_RegisteredTexture != texture) {
        Unregister();
        Register(texture);
    }
}

void TexEnv::SetTexture(TextureID id, int32_t dimension, Texture* texture, Vector4f* scaleOffsetTarget)
{
    BindTexture(id, dimension, texture, scaleOffsetTarget);
    // The check runs after the bind, so a mismatch is reported but not undone.
    if (texture != nullptr && m_PropertyDimension != kTexEnvDimAny && m_PropertyDimension != dimension)
        VEXIL_ERROR(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                 GetTextureDimensionName(dimension), GetTextureDimensionName(m_PropertyDimension))
                        .c_str());
}

void TexEnv::SetTextureID(TextureID id, float scaleX, float scaleY)
{
    m_BindTexture = id;
    m_MipBias = 0.0f;
    // Once off the list, the former texture no longer passes its own scale or bias changes to this
    // environment.
    Unregister();
    m_TextureScale[0] = scaleX;
    m_TextureScale[1] = scaleY;
    m_ScaleOffsetTarget = nullptr;
}

void TexEnv::SetTextureWithParams(Texture* texture, Vector4f* texelSizeOut, int32_t texelSizeSlot, Vector4f* decodeOut,
                                  int32_t decodeSlot)
{
    // Unbinding returns before any texel size or decode value is written, so the out vectors and
    // slots keep their contents.
    if (texture == nullptr) {
        SetTexture(0, kTexEnvDimNone, nullptr, nullptr);
        return;
    }
    const TexEnvTextureDesc desc = Describe(texture);
    SetTexture(desc.textureID, desc.dimension, texture, nullptr);

    BuiltinShaderParamValues* builtins = GetBuiltinShaderParamValues();
    const Vector4f texelSize(desc.texelSize[0], desc.texelSize[1], desc.texelSize[2], desc.texelSize[3]);
    if (texelSizeOut != nullptr)
        *texelSizeOut = texelSize;
    if (texelSizeSlot != -1 && builtins != nullptr)
        builtins->SetVectorParam(texelSizeSlot, texelSize);

    // The texture's own colour space counts only while linear space is active; otherwise the
    // decode values are requested with 0.
    const int32_t colorSpace = GetActiveColorSpace() == kLinearColorSpace ? desc.colorSpace : 0;
    const Vector4f decode = GetTexEnvTextureHooks().decodeValuesForEncoding(desc.usageMode, colorSpace, 1.0f);
    if (decodeOut != nullptr)
        *decodeOut = decode;
    if (decodeSlot != -1 && builtins != nullptr)
        builtins->SetVectorParam(decodeSlot, decode);
}

void TexEnv::Register(Texture* texture)
{
    const int32_t index = GetTexEnvTextureHooks().addTexEnvUser(texture, this);
    // A negative index means the texture gave no entry, so the environment stays unregistered.
    if (index < 0)
        return;
    m_RegisteredTexture = texture;
    m_RegistrationIndex = index;
}

void TexEnv::Unregister()
{
    if (m_RegisteredTexture == nullptr)
        return;
    // The list stays dense: with users A, B and C, when A leaves index 0, C moves there and its
    // index must change from 2 to 0, or C's own removal would later name the wrong entry.
    TexEnv* moved = GetTexEnvTextureHooks().removeTexEnvUser(m_RegisteredTexture, m_RegistrationIndex);
    if (moved != nullptr)
        moved->m_RegistrationIndex = m_RegistrationIndex;
    m_RegisteredTexture = nullptr;
    m_RegistrationIndex = -1;
}

void TexEnv::SetScale(float x, float y)
{
    // Both values must be near 1: (1.0000005, 1) is stored as (1, 1), but (1.0000005, 2) is kept
    // as given.
    if (std::fabs(x - 1.0f) <= 1e-6f && std::fabs(y - 1.0f) <= 1e-6f) {
        m_Scale[0] = m_Scale[1] = 1.0f;
        return;
    }
    m_Scale[0] = x;
    m_Scale[1] = y;
}

void TexEnv::SetOffset(float x, float y)
{
    if (std::fabs(x) <= 1e-6f && std::fabs(y) <= 1e-6f) {
        m_Offset[0] = m_Offset[1] = 0.0f;
        return;
    }
    m_Offset[0] = x;
    m_Offset[1] = y;
}

void TexEnv::SetMatrixEntry(int32_t index, float value)
{
    // Stores the value without the snapping of SetScale and SetOffset; an index outside 0 to 3 is
    // ignored.
    if (index == 0 || index == 1)
        m_Scale[index] = value;
    else if (index == 2 || index == 3)
        m_Offset[index - 2] = value;
}

// Unlike SetTextureScale, this neither writes the scale-offset target nor marks the owner sheet.
void TexEnv::SetTexelScale(float x, float y)
{
    m_TextureScale[0] = x;
    m_TextureScale[1] = y;
}

void TexEnv::SetTextureScale(float x, float y)
{
    m_TextureScale[0] = x;
    m_TextureScale[1] = y;
    // A tiling of (2, 3) with a texture scale of (0.5, 1) gives (1, 3) in the first two
    // components; the offset is passed on unscaled.
    if (m_ScaleOffsetTarget != nullptr)
        *m_ScaleOffsetTarget = Vector4f(m_Scale[0] * x, m_Scale[1] * y, m_Offset[0], m_Offset[1]);
    MarkOwnerChanged();
}

void TexEnv::SetTextureFloat(float mipBias)
{
    m_MipBias = mipBias;
    MarkOwnerChanged();
}

void TexEnv::MarkOwnerChanged()
{
    if (m_OwnerSheet != nullptr)
        m_OwnerSheet->MarkChanged();
}

void TexEnv::PrepareBinding(TextureBinding& binding)
{
    if (m_BindTexture == 0) {
        // The ID is stored, so later calls reuse it until the next bind; while the default is
        // still 0, each call looks it up again.
        m_BindTexture = GetDefaultTextureForDimension(m_PropertyDimension);
        if (m_TextureDimension == kTexEnvDimNone || m_TextureDimension == kTexEnvDimAny)
            m_TextureDimension = kTexEnvDim2D;
    }
    binding.textureID = m_BindTexture;
    binding.mipBias = m_MipBias;
    binding.flags = m_TextureDimension & 0xF;
    binding.reserved = 0;
}

bool TexEnv::IsUsableFor(int32_t dimension) const
{
    // Tests m_Texture, not m_BindTexture, so an environment that was bound with ID 0 and shows its
    // default does not count as usable.
    return m_Texture != 0 && (dimension == kTexEnvDimAny || m_TextureDimension == dimension);
}

TexEnv* GetDefaultTexEnv(int32_t dimension) { return &DefaultEnvs().envs[IsValidDimension(dimension) ? dimension : 0]; }

void SetDefaultTextureForDimension(int32_t dimension, TextureID texture)
{
    // Environments that already took the earlier default in PrepareBinding keep it until they are
    // bound again.
    if (IsValidDimension(dimension))
        s_DefaultTextures[dimension] = texture;
}

TextureID GetDefaultTextureForDimension(int32_t dimension)
{
    return IsValidDimension(dimension) ? s_DefaultTextures[dimension] : 0;
}

}  // namespace Tessary
