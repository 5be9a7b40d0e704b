#pragma once
// Texture2D: a texture that keeps its pixels on the CPU as well as on the device, in a shared pixel store that is
// copied before it is changed while others hold it. It creates and resizes its store, uploads it (rescaled or
// edge-padded where the device cannot take its size, top levels skipped under the master texture limit and the
// device's maximum size), rebuilds mipmaps, serves the pixel API and frees the CPU copy after upload unless it is
// readable. Main thread, except AwakeFromLoadThreaded (the loading thread).
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/TextureObjects/SharedTextureData.h"

#include <cstdint>
#include <vector>

class Texture2D : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(Texture2D, Texture)
public:
    // Creation flags of InitTexture.
    enum : uint32_t {
        kMipmapFlag = 1,
        kDeviceFlag4 = 8,            // handed to the device as upload flag 4
        kDontInitializeFlag = 16,    // the new store is left unfilled
        kKeepDeviceTextureFlag = 32  // the device texture stays when the store is replaced
    };
    static constexpr int32_t kMaxTextureSide = 16384;
    static constexpr int32_t kPaddedLightmapFormat = 6;  // pads instead of rescaling at upload

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    // Object operations.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return sizeof(Texture2D); }

    // Texture operations.
    TextureDimension GetDimension() const override { return TextureDimension(m_TextureDimension); }
    bool ExtractImage(PixelImageView& destination, int imageIndex) const override;
    TextureID GetUnscaledTextureID() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool IsNonPowerOfTwoUsable() const override;
    int32_t GetGLWidth() const override { return m_GLWidth; }
    int32_t GetGLHeight() const override { return m_GLHeight; }
    int32_t CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    // Texture2D operations.
    virtual void UploadTexture(bool forceFullUpload);
    // False (logged) for sizes out of 0..16384 or an invalid format, silently for a store beyond 32 bits.
    virtual bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags = kMipmapFlag,
                             int32_t imageCount = 1, intptr_t nativeTexture = 0);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void InitTextureInternal(int32_t width, int32_t height, TextureFormat format, int32_t imageSize, uint32_t flags,
                             int32_t imageCount);
    // Copy-on-write: a store others hold is copied first.
    void MakeTextureDataUnique();
    bool GetWritableImage(PixelImageView& out, int32_t imageIndex, int32_t mipLevel);
    bool CanReadPixels(int32_t mipLevel, int32_t imageIndex);
    int32_t DataMipCount() const;
    bool ResizeWithFormat(int32_t width, int32_t height, TextureFormat format, bool mipmap);

    SharedTextureData* GetTexData() const { return static_cast<SharedTextureData*>(m_TexData); }
    TextureFormat GetTextureFormat() const { return m_TexData ? GetTexData()->GetFormat() : kTexFormatARGB32; }
    int32_t GetImageCount() const { return m_TexData ? GetTexData()->GetImageCount() : 0; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    TextureID GetUnscaledTextureIDRaw() const { return m_UnscaledTextureID; }
    uint32_t GetCreationFlags() const { return m_CreationFlags; }

    // Pixel API (readability is the scripting layer's check; these check data, indices and levels).
    void SetPixel(int32_t imageIndex, int32_t x, int32_t y, const ColorRGBAf& colour);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t colourCount,
                   const ColorRGBAf* colours, int32_t mipLevel = 0, int32_t imageIndex = 0);
    ColorRGBAf GetPixel(int32_t imageIndex, int32_t x, int32_t y);
    ColorRGBAf GetPixelBilinear(int32_t imageIndex, float u, float v);
    bool GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mipLevel, ColorRGBAf* out,
                   int32_t imageIndex = 0);
    bool GetPixelsColor32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mipLevel,
                          ColorRGBA32* out, int32_t imageIndex = 0);
    bool GetPixels32(int32_t mipLevel, ColorRGBA32* buffer, int32_t count);
    bool GetPixels32Exact(int32_t mipLevel, ColorRGBA32* buffer, int32_t count);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // The top level as a PNG (kind 0) or JPG (kind 1, at the quality) file's bytes, appended to destination.
    // False (logged) for a compressed store, a texture without pixels or an encoder failure.
    enum EncodeKind { kEncodePNG = 0, kEncodeJPG = 1 };
    bool EncodeTo(dynamic_array<uint8_t>& destination, int kind, int quality);
    // Engine code (captures): the device's current render target, from (x, y), into the image at (destX, destY).
    void ReadPixels(int32_t imageIndex, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                    int32_t destY, bool flipVertically, bool rebuildMipMaps);

    // Copies the textures into the atlas (reinitialized: size, format, pixels) and writes each one's normalized
    // rectangle to rects; null entries get an empty rectangle, repeated ones the same. False when packing or
    // making the atlas fails (rects and the upload are then skipped).
    static bool PackAtlas(Texture2D* atlas, int32_t maximumAtlasSize, int32_t count, Texture2D* const* textures,
                          Rectf* rects, int32_t padding, bool upload, bool makeNoLongerReadable);
    // The last step of packing: mipmaps rebuilt for uncompressed pixels, readability dropped on request, upload.
    static void ApplyWithMipmaps(Texture2D& texture, bool makeNoLongerReadable);

    // Main thread: uploads the textures the loading thread finished.
    static void IntegrateLoadedTextures();

    // Test seam: the size of the pending list.
    static size_t PendingTextureCount();

protected:
    void ReleaseTexData();
    TextureColorSpace UploadColorSpace() const;
    void MarkUploaded() { m_Uploaded = true; }
    // The read half of the walk asks the class whether a stored shape that passed the common checks suits it:
    // why not, or null when it does.
    virtual const char* CheckStoredShape(int32_t, int32_t, int32_t) const { return nullptr; }

private:
    void UpdatePowerOfTwoFlags();
    // Data check of the pixel API: false (logged) without a store.
    bool CheckHasPixelData() const;
    // The two stores to upload: scaled for the texture id, unscaled for the second one (references taken).
    void PrepareUploadData(SharedTextureData*& scaled, SharedTextureData*& unscaled);
    // The read half of the walk: checks the stored header against the rules of InitTexture before a new store
    // takes the image bytes.
    template <class TransferFunction>
    void ReadStoredImage(TransferFunction& transfer, int32_t width, int32_t height, int32_t imageSize, int32_t format,
                         bool mipMap, int32_t imageCount, int32_t dataSize);

    int32_t m_TextureDimension = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    uint32_t m_CreationFlags = 0;
    bool m_IsPowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    TextureID m_UnscaledTextureID = 0;
};

// The level-skipping upload: skips min(limit, last level) levels while they stay at least 8x8, then more while a
// side exceeds the device's maximum; a texture that still does not fit goes up as one grey-blue pixel.
void UploadTexture2DData(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t mipCount, TextureFormat format, uint32_t uploadFlags, int32_t usageMode,
                         TextureColorSpace colorSpace, int32_t masterTextureLimit);

// The device's size rules as the format helpers take them.
TextureSizeSupport GetDeviceTextureSizeSupport();
