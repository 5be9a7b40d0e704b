#pragma once
// ProceduralTexture: one output of a procedural material, a 2D texture whose pixels come from data baked with
// it or from the generator, with a one-pixel opaque blue placeholder until either exists. Not registered; made
// by CloneFor when a material recreates its outputs. Main thread.
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;

// What an uploaded record or baked description holds before any format is known.
constexpr int32_t kNoTextureFormat = 60;

// Pixels the generator made for one output: the full mip chain, mipCount 0 meaning down to 1x1.
struct ProceduralOutputImage {
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0;
};

struct TextureParameters {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = kNoTextureFormat;
    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// The device format of an output format: 0 PVRTC RGBA 4-bit, 1 (raw) RGBA32, 2 PVRTC RGB 4-bit, 3 RGBA32.
TextureFormat ProceduralTextureFormatFor(int32_t format);

class ProceduralTexture : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(ProceduralTexture, Texture)
public:
    static constexpr int kClassID = Texture::kProceduralTextureClassID;
    enum UploadState : int32_t { kUploadNone = 0, kUploadPlaceholder = 1, kUploadBaked = 3, kUploadGenerated = 4 };
    enum RuntimeFlags : uint32_t { kFlagUploaded = 0x2, kFlagRebindPending = 0x4 };

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    static ProceduralTexture* CreateFromCode(int awakeMode, MemoryLabel label);
    // A new output for the material copying the source's identity, alpha source, format, usage and colour
    // space, to replace the source in the material's properties; sampling settings and pixels are not copied.
    static ProceduralTexture* CloneFor(const ProceduralTexture& source, ProceduralMaterial* material);

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override { UpdateTextureFormat(); }
    bool ClassFlagQuery() const override { return false; }

    TextureDimension GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(PixelImageView& destination, int imageIndex) const override;
    int32_t GetDataWidth() const override { return m_UploadedWidth; }
    int32_t GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int32_t CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override { ReleaseGPUTexture(); }
    void UploadToGfxDevice() override;

    // ---- Owner ----
    // Records the owner only when none is recorded.
    void SetTextureKitMaterial(ProceduralMaterial* material);
    ProceduralMaterial* GetTextureKitMaterial();
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    // The material is going: the texture no longer names it as its owner.
    void ForgetOwner(const ProceduralMaterial* material)
    {
        if (m_Owner == material)
            m_Owner = nullptr;
    }
    SInt32 GetMaterialInstanceID() const { return m_TextureKitMaterial.GetInstanceID(); }

    // ---- Pixels ----
    void UploadGeneratedImage(ProceduralOutputImage& image);
    void UploadBakedData();
    void UploadPlaceholder();
    void ReleaseGPUTexture();
    void RebindInMaterial();
    void UpdateTextureFormat();
    void ForgetUploadedSize();
    // Baked width x height RGBA32 pixels; false (with a warning when the settings forbid it) when there is no
    // RGBA copy.
    bool ReadPixels32(uint8_t* destination) const;

    // ---- Identity in the graph ----
    // High word: the graph UID; low word: the current UID after linking.
    uint64_t GetTextureKitTextureUID() const { return m_TextureKitTextureUID; }
    void SetTextureKitTextureUID(uint64_t uid) { m_TextureKitTextureUID = uid; }
    uint32_t GetGraphUID() const { return uint32_t(m_TextureKitTextureUID >> 32); }
    uint32_t GetCurrentUID() const { return uint32_t(m_TextureKitTextureUID); }
    void SetCurrentUID(uint32_t uid) { m_TextureKitTextureUID = (m_TextureKitTextureUID & ~0xFFFFFFFFull) | uid; }
    uint32_t GetSelectionUID() const { return m_SelectionUID; }
    void SetSelectionUID(uint32_t uid) { m_SelectionUID = uid; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int32_t type) { m_AlphaSource = type; }
    bool IsAlphaSourceGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    bool IsAlphaSourceInverted() const { return m_AlphaSourceIsInverted; }
    void SetAlphaSourceInverted(bool inverted) { m_AlphaSourceIsInverted = inverted; }
    int32_t GetMipmapCount() const { return m_Mipmaps; }
    void SetMipmapCount(int32_t count) { m_Mipmaps = count; }
    int32_t GetFormat() const { return m_Format; }
    void SetFormat(int32_t format);
    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int32_t GetUploadState() const { return m_UploadState; }
    uint32_t GetRuntimeFlags() const { return m_RuntimeFlags; }
    TextureID GetReplacedTextureID() const { return m_ReplacedTextureID; }
    std::vector<uint8_t>& GetBakedData() { return m_BakedData; }
    TextureParameters& GetBakedParameters() { return m_BakedParameters; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void ApplyUploadedSettings(bool hasMipMaps, TextureColorSpace colorSpace);
    TextureColorSpace UploadColorSpace() const;

    PPtr<ProceduralMaterial> m_TextureKitMaterial;
    ProceduralMaterial* m_Owner = nullptr;
    uint64_t m_TextureKitTextureUID = 0;
    uint32_t m_SelectionUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    bool m_AlphaSourceIsInverted = false;
    int32_t m_Mipmaps = 0;
    uint32_t m_RuntimeFlags = 0;
    int32_t m_UploadState = kUploadNone;
    int32_t m_Format = 0;
    TextureFormat m_TextureFormat = kTexFormatPVRTC_RGBA4;
    int32_t m_UploadedWidth = 0;
    int32_t m_UploadedHeight = 0;
    int32_t m_UploadedMipCount = 0;
    int32_t m_UploadedFormat = kNoTextureFormat;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_ReplacedTextureID = 0;
};
