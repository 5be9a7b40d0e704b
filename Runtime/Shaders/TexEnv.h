#pragma once
// A texture property's environment: the texture bound to it, the dimension the property accepts, the texture's
// own UV scale and mip bias, the material's tiling and offset, and the registration with the texture object so
// that the texture's changes reach every environment that uses it. Property sheets own theirs; the device's
// built-in values hold one per built-in texture. Main thread.
#include <cstdint>

class Texture;
struct Vector4f;

typedef int32_t TextureID;  // a device texture, as the texture code hands it out; 0 is none

namespace Tessary {

class PropertySheet;

// Texture dimensions of environments and properties (5 accepts every texture).
enum : int32_t {
    kTexEnvDimNone = 0,
    kTexEnvDim1D = 1,
    kTexEnvDim2D = 2,
    kTexEnvDim3D = 3,
    kTexEnvDimCube = 4,
    kTexEnvDimAny = 5,
    kTexEnvDimCount = 6,
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "" for other values.
const char* GetTextureDimensionName(int32_t dimension);

// 16 bytes, what a program's texture parameter or a fixed-function stage binds; laid out word for word as the
// device's texture binding record.
struct TextureBinding {
    TextureID textureID;
    float mipBias;
    int32_t flags;  // low 4 bits: the dimension
    int32_t reserved;
};
static_assert(sizeof(TextureBinding) == 16, "prepared texture values are 16 bytes");

class TexEnv {
public:
    // Both texture fields empty, texture dimension 0 and property dimension 5, no default texture.
    TexEnv();
    ~TexEnv();  // leaves the user list of its texture
    TexEnv(const TexEnv&) = delete;
    TexEnv& operator=(const TexEnv&) = delete;

    // The value defaults with both dimensions = dimension; the default texture is the interned name (null:
    // none). The owner sheet and the scale-offset target stay.
    void Init(const char* defaultTextureName, int32_t dimension);
    // Everything but the owner and the scale-offset target, which start null; registers with other's texture.
    void CopyFrom(const TexEnv& other);

    // Binds a texture: id 0 binds the default texture's ID (a built-in texture's, or the global sheet's value
    // of the named property). With an object: takes its UV scale and mip bias, registers with it and reports a
    // dimension the property does not accept (the binding stays). Without one: leaves any texture it was
    // registered with.
    void SetTexture(TextureID id, int32_t dimension, Texture* texture, Vector4f* scaleOffsetTarget);
    // A texture known only by its device ID (render targets): leaves any texture object.
    void SetTextureID(TextureID id, float scaleX, float scaleY);
    // Built-in textures: binds the texture (null unbinds) and writes its texel size and decode values to the
    // out vectors and, for slots other than -1, to those built-in vectors.
    void SetTextureWithParams(Texture* texture, Vector4f* texelSizeOut, int32_t texelSizeSlot, Vector4f* decodeOut,
                              int32_t decodeSlot);
    void Unregister();

    // Tiling and offset; values within 1e-6 of identity are stored as identity.
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // 0, 1: scale x, y; 2, 3: offset x, y.
    void SetMatrixEntry(int32_t index, float value);
    // From the texture: its UV scale (refreshes the scale-offset target) and its mip bias; both mark the owner
    // sheet changed.
    void SetTextureScale(float x, float y);
    void SetTextureFloat(float mipBias);
    // An unbound environment takes the default texture of its property's dimension (then a texture dimension
    // of 0 or 5 reads 2D).
    void PrepareBinding(TextureBinding& binding);

    int32_t GetTextureDimension() const { return m_TextureDimension; }
    int32_t GetPropertyDimension() const { return m_PropertyDimension; }
    TextureID GetTexture() const { return m_Texture; }
    TextureID GetBindTexture() const { return m_BindTexture; }
    Texture* GetRegisteredTexture() const { return m_RegisteredTexture; }
    int32_t GetRegistrationIndex() const { return m_RegistrationIndex; }
    PropertySheet* GetOwnerSheet() const { return m_OwnerSheet; }
    Vector4f* GetScaleOffsetTarget() const { return m_ScaleOffsetTarget; }
    float GetTextureScaleX() const { return m_TextureScale[0]; }
    float GetTextureScaleY() const { return m_TextureScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    float GetScaleX() const { return m_Scale[0]; }
    float GetScaleY() const { return m_Scale[1]; }
    float GetOffsetX() const { return m_Offset[0]; }
    float GetOffsetY() const { return m_Offset[1]; }
    int32_t GetDefaultTextureName() const { return m_DefaultTextureName; }
    // Usable for a wanted dimension: a texture is bound and its dimension is the wanted one, or 5 is wanted.
    bool IsUsableFor(int32_t dimension) const;

    // For the property sheet that holds it.
    void SetOwnerSheet(PropertySheet* sheet) { m_OwnerSheet = sheet; }
    void SetScaleOffsetTarget(Vector4f* target) { m_ScaleOffsetTarget = target; }
    void SetTexelScale(float x, float y);
    // The texture's side of the registration: where this environment now sits in its user list, and a
    // texture that empties its list (it goes, or drops its users) without the environments calling back.
    void SetRegistrationIndex(int32_t index) { m_RegistrationIndex = index; }
    void ClearRegistration()
    {
        m_RegisteredTexture = nullptr;
        m_RegistrationIndex = -1;
    }

    // SetTexture with the dimension message left to the caller (the property sheet names the property).
    void BindTexture(TextureID id, int32_t dimension, Texture* texture, Vector4f* scaleOffsetTarget);

private:
    void Register(Texture* texture);
    void MarkOwnerChanged();

    int32_t m_TextureDimension;
    int32_t m_PropertyDimension;
    TextureID m_Texture = 0;
    TextureID m_BindTexture = 0;
    Texture* m_RegisteredTexture = nullptr;
    int32_t m_RegistrationIndex = -1;
    PropertySheet* m_OwnerSheet = nullptr;
    Vector4f* m_ScaleOffsetTarget = nullptr;
    float m_TextureScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    int32_t m_DefaultTextureName = -1;
};

// What a lookup answers when nothing provides a texture of a dimension: entry d has both dimensions d. Values
// outside 0-5 answer entry 0.
TexEnv* GetDefaultTexEnv(int32_t dimension);

// The texture an unbound environment binds, by its property's dimension: set by the code that makes the
// built-in textures, 0 until then.
void SetDefaultTextureForDimension(int32_t dimension, TextureID texture);
TextureID GetDefaultTextureForDimension(int32_t dimension);

}  // namespace Tessary
