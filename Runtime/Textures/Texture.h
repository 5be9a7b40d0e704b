#pragma once
// Texture: the abstract base of every texture kind. It owns the device texture id, the sampling settings and
// their application to the device, the usage and colour-space fields, the UV scale and texel size that shaders
// read, and the dense list of texture environments bound to it. It also holds the process-wide quality knobs
// (anisotropic limits and mode, master texture limit) with the passes that re-apply or reload every texture,
// and the registry from device texture id to texture. The device is reached through TextureBaseHooks.
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstddef>
#include <vector>

namespace Tessary {
class TexEnv;
}
class PixelImageView;
class ThreadSharedObject;

// Sampling settings, stored as "m_TextureSettings" by every texture class.
struct GLTextureSettings {
    int32_t m_FilterMode = kTexFilterBilinear;  // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso = 1;                        // clamped when applied, not here
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;  // 0 repeat, 1 clamp

    // Filter mode to 0..2, wrap mode to 0..1.
    void CheckConsistency();

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

class Texture : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Texture, NamedObject)
public:
    static constexpr int kProceduralTextureClassID = 186;  // reloaded by its material, not by the passes here

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Object operations.
    void MainThreadCleanup() override;
    void CheckConsistency() override;
    void Reset() override;
    bool ClassFlagQuery() const override { return true; }

    // Texture operations.
    virtual TextureDimension GetDimension() const = 0;
    // The image as plain pixels into the destination's size and format; false when it has none.
    virtual bool ExtractImage(PixelImageView& destination, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TextureID; }
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;
    virtual bool IsNonPowerOfTwoUsable() const { return false; }
    virtual int32_t GetGLWidth() const { return GetDataWidth(); }
    virtual int32_t GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const { return m_HasMipMap; }
    virtual int32_t CountMipmaps() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TextureID GetTextureID() const { return m_TextureID; }
    void SetTextureID(TextureID id) { m_TextureID = id; }

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    // Each stores a changed value and applies the settings; an equal value changes nothing.
    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetWrapMode(int32_t mode);
    void SetMipMapBias(float bias);
    void SetLightmapFormat(int32_t format);
    void SetColorSpace(int32_t colorSpace);
    void SetColorSpaceNoApply(int32_t colorSpace) { m_ColorSpace = colorSpace; }
    int32_t GetLightmapFormat() const { return m_LightmapFormat; }

    // Of a texture padded to a larger device size: the part of the UV range its image covers.
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetMipBias() const { return m_TextureSettings.m_MipBias; }
    // 1 / width, 1 / height, width, height.
    const float* GetTexelSize() const { return m_TexelSize; }
    TextureUsageMode GetUsageMode() const { return TextureUsageMode(m_LightmapFormat); }
    TextureColorSpace GetColorSpace() const { return TextureColorSpace(m_ColorSpace); }

    // The environments bound to this texture, densely packed. Adding answers the environment's index; removing
    // moves the last entry into the freed index and answers the environment that moved (null when none did), so
    // that it can store its new index.
    int32_t AddTexEnvUser(Tessary::TexEnv* env);
    Tessary::TexEnv* RemoveTexEnvUser(int32_t index);
    int32_t GetTexEnvUserCount() const { return int32_t(m_TexEnvUsers.size()); }
    Tessary::TexEnv* GetTexEnvUser(int32_t index) const { return m_TexEnvUsers[size_t(index)]; }
    // Hands the mip bias, or the UV scale, to every bound environment.
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    // Every environment forgets this texture; the list is emptied and freed.
    void ClearTexEnvUsers();

    // Process-wide knobs. The limits are stored as given; values out of 1..16 are reported.
    static void SetAnisoLimits(int32_t minimum, int32_t maximum);
    static void GetAnisoLimits(int32_t& minimum, int32_t& maximum);
    // 0 off, 1 per texture, 2 forced (at least 9); every live texture re-applies its settings.
    static void SetAnisotropicFilteringMode(int32_t mode, bool force);
    static int32_t GetAnisotropicFilteringMode();
    // Top mip levels that uploads of mipmapped 2D textures skip; with reload every texture is uploaded again.
    static void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
    static int32_t GetMasterTextureLimit();
    static void ReloadAll(bool unload, bool reload, bool forceUnloadAll, bool keepEnvironmentUsers);
    // A lost context: every reloadable texture gives its device textures up and is uploaded again at once, its
    // environments kept (an unreloadable texture keeps its device texture: there is nothing to rebuild it from).
    static void ReleaseAllGPUData();
    // The anisotropy the device gets for these settings under the current limits.
    static int32_t EffectiveAnisotropy(const GLTextureSettings& settings);

    // The registry: an insert keeps an existing entry of the same id.
    static void RegisterTextureID(TextureID id, Texture* texture);
    static void UnregisterTextureID(TextureID id);
    static Texture* FindTextureByID(TextureID id);

protected:
    void SetTexelSize(float width, float height);
    void SetUVScale(float x, float y);
    // The sampling settings to one device texture: the steps of ApplySettings before the environments hear.
    void ApplySettingsToTexture(TextureID id, bool hasMipMaps);

    GLTextureSettings m_TextureSettings;
    TextureID m_TextureID = 0;
    ThreadSharedObject* m_TexData = nullptr;  // the 2D family's pixel store; null for the other kinds
    int32_t m_LightmapFormat = 0;             // usage of the pixel data; 6 pads instead of rescaling at upload
    int32_t m_ColorSpace = kTexColorSpaceLinear;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSize[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_HasMipMap = false;

private:
    std::vector<Tessary::TexEnv*> m_TexEnvUsers;
};

template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
