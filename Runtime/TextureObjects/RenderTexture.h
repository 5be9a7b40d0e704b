#pragma once
// RenderTexture: a texture the device draws into. It holds the description of its device surfaces (size,
// samples, colour and depth formats, dimension, mipmapping, sRGB) and creates them on first use. It also owns the
// engine's notion of the active render target: making a render texture (or the back buffer) active binds its
// surfaces on the device, resolves the previously active multisampled target, sets the viewport and tells the
// device whether projection must be flipped. Every render texture is listed from AwakeFromLoad to its cleanup.
// Main thread.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <type_traits>

struct RenderSurfaceBase;
class RenderTexture;

// Bytes per pixel of a render texture format, as memory is accounted (0 outside the formats).
int32_t RenderTextureFormatBytes(RenderTextureFormat format);
// Depth and Shadowmap.
bool IsDepthRTFormat(RenderTextureFormat format);
// Binds the texture to the global shader property with scale (1, 1) and offset (0, 0); nothing without the
// global properties.
void SetGlobalRenderTexture(RenderTexture* texture, const char* propertyName);
// The script's depth bits: at most 0 none, at most 16 a 16-bit buffer, more a 24-bit one.
DepthBufferFormat DepthBufferFormatFromBits(int32_t bits);

class RenderTexture : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(RenderTexture, Texture)
public:
    enum ReadWrite : int32_t { kReadWriteDefault = 0, kReadWriteLinear = 1, kReadWriteSRGB = 2 };
    // Flags of SetActive and SetRenderTargets (flag 2 reaches the device's set-up as its flag 8). A depth
    // don't-care load also resolves the previously active multisampled target when it stays active.
    enum : uint32_t {
        kKeepViewport = 1,       // the viewport stays as it is
        kDontCareColorLoad = 4,  // the colour surfaces' contents need not be loaded
        kDontCareDepthLoad = 8,  // nor the depth surface's
    };

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    // Object operations.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    size_t GetRuntimeMemorySize() const override;

    // Texture operations.
    TextureDimension GetDimension() const override { return TextureDimension(m_Dimension); }
    bool ExtractImage(PixelImageView&, int) const override { return false; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int32_t CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Creates the surfaces when they are missing; false (logged, except without render-texture support) when
    // they cannot be made.
    bool Create();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Logs when this is the active target (the back buffer becomes active), then destroys the surfaces.
    void Release();
    void DestroySurfaces();
    void DiscardContents(bool color, bool depth);
    void MarkRestoreExpected();
    // Copies a rectangle of the current target into this texture (clipped to its size).
    void CopyFromCurrentTarget(int32_t x, int32_t y, int32_t width, int32_t height);
    void UpdateTexelSize();
    void SetVerticalFlipSign(bool flipped);

    // Each setter is refused (logged) once the surfaces exist.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetDimension(TextureDimension dimension);
    void SetAntiAliasing(int32_t samples);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetDepthFormat(int32_t format);
    void SetColorFormat(RenderTextureFormat format);
    void SetVolumeDepth(int32_t depth) { m_VolumeDepth = depth; }
    void SetCreatedFromScript(bool script) { m_CreatedFromScript = script; }
    void SetDepthOption(bool option) { m_DepthOption = option; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    RenderTextureFormat GetColorFormat() const { return m_ColorFormat; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool IsCreatedFromScript() const { return m_CreatedFromScript; }
    bool GetDepthOption() const { return m_DepthOption; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTextureID; }
    bool IsDepthSampledThroughSecondaryID() const { return m_DepthSampledThroughSecondaryID; }
    int32_t GetAccountedMemory() const { return m_MemorySize; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    // Creates the texture first: {instance ID, surface}.
    struct Buffer {
        SInt32 instanceID = 0;
        RenderSurfaceBase* surface = nullptr;
    };
    Buffer GetColorBuffer();
    Buffer GetDepthBuffer();

    // The active target: none is the back buffer.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel = 0, int32_t cubeFace = -1, uint32_t flags = 0);
    static bool SetRenderTargets(int32_t count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                 RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, uint32_t flags);
    static void SetRenderTargetBuffers(const Buffer& color, const Buffer& depth, int32_t mipLevel, int32_t cubeFace);
    static RenderTexture* GetActive();
    // sRGB writes: the player's colour space is linear and (the back buffer, or the texture is sRGB).
    static void SetSRGBWrite(RenderTexture* texture);
    // Whether the device can render into textures at all.
    static bool IsEnabled();
    // The count of renders that need render textures whatever would turn them off (a reflection probe's faces):
    // raised (true) and lowered (false) in pairs, by RenderTextureForcedEnableScope. Nothing in this player turns
    // them off, so the count only says that such a render is running.
    static void AdjustForcedEnableCount(bool raise);
    static int GetForcedEnableCount();
    // The back buffer becomes active and every listed render texture gives its surfaces up.
    static void ReleaseAll();
    // Test seam: the listed render textures.
    static size_t ListedCount();

private:
    static void ApplyRenderTargets(RenderTexture* texture, const struct RenderTargetSetup& setup, uint32_t flags);
    bool IsNativeDepthColorFormat() const;

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    RenderTextureFormat m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_CreatedFromScript = false;
    bool m_DepthOption = false;
    TextureID m_SecondaryTextureID = 0;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_ResolveSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    int32_t m_MemorySize = 0;
    ListNode<RenderTexture> m_ListNode;
    bool m_DepthSampledThroughSecondaryID = false;
};

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;  // no references below
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    int32_t colorFormat = m_ColorFormat;
    transfer.Transfer(colorFormat, "m_ColorFormat");
    m_ColorFormat = RenderTextureFormat(colorFormat);
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.AlignTo4();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

// Render textures forced on while the scope lives.
class RenderTextureForcedEnableScope {
public:
    RenderTextureForcedEnableScope() { RenderTexture::AdjustForcedEnableCount(true); }
    ~RenderTextureForcedEnableScope() { RenderTexture::AdjustForcedEnableCount(false); }
    RenderTextureForcedEnableScope(const RenderTextureForcedEnableScope&) = delete;
    RenderTextureForcedEnableScope& operator=(const RenderTextureForcedEnableScope&) = delete;
};
