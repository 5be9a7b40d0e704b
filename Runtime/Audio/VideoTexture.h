#pragma once
// BaseVideoTexture (237, abstract): a texture whose pixels come from a running video source. Every constructed
// one is in a process-wide list that the audio module's passes drive (stop, per-frame update, pause). It may own
// a CPU image buffer of 32-bit pixels with a spare row and column for edge copies, and makes and fills its GPU
// texture through the graphics device: a device without non-power-of-two support gets the next powers of two
// and a UV scale of the picture's part. Sizes whose arithmetic overflows log and allocate nothing. Main thread.
#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <vector>

class BaseVideoTexture : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(BaseVideoTexture, Texture)
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // Object operations.
    void MainThreadCleanup() override;
    size_t GetRuntimeMemorySize() const override { return size_t(m_GPUWidth) * size_t(m_GPUHeight) * 4; }

    // Texture operations.
    TextureDimension GetDimension() const override { return kTexDim2D; }
    // The picture (video width x height) into the destination; false without a buffer.
    bool ExtractImage(PixelImageView& destination, int imageIndex) const override;
    int32_t GetDataWidth() const override { return m_VideoWidth; }
    int32_t GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int32_t CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Video texture operations.
    // Sizes the GPU texture and (when owned) the image buffer for a picture of width x height, then makes the
    // GPU texture.
    virtual void InitVideoMemory(int32_t width, int32_t height);
    virtual void ReleaseVideoMemory();
    virtual uint32_t* GetImageBuffer() { return m_ImageBuffer; }
    virtual void UpdateVideoTexture() = 0;
    virtual void Play() { m_Playing = true; }
    virtual void Pause() { m_Playing = false; }
    virtual void Stop() { m_Playing = false; }
    virtual bool IsPlaying() const { return m_Playing; }
    virtual int32_t GetVideoRotationAngle() { return 0; }
    virtual bool IsVideoVerticallyMirrored() { return false; }
    virtual TextureFormat GetBufferTextureFormat() const { return kTexFormatARGB32; }

    // Sends the image buffer to the GPU texture after copying the last picture row and column into the spare
    // ones; for subclasses after they wrote a frame.
    void UploadTextureData();
    // Makes the GPU texture at GPU size (from the buffer, or opaque black padding it), optionally uploading the
    // buffer afterwards, then sets its sampling state and the UV scale.
    void CreateGfxTexture(bool uploadBuffer);

    int32_t GetVideoWidth() const { return m_VideoWidth; }
    int32_t GetVideoHeight() const { return m_VideoHeight; }
    int32_t GetGPUWidth() const { return m_GPUWidth; }
    int32_t GetGPUHeight() const { return m_GPUHeight; }
    int32_t GetBufferWidth() const { return m_BufferWidth; }
    int32_t GetBufferHeight() const { return m_BufferHeight; }
    bool IsUpdatedThisFrame() const { return m_UpdatedThisFrame; }
    bool OwnsImageBuffer() const { return m_OwnsImageBuffer; }

    // The audio module's passes, over every video texture in list order.
    static void StopVideoTextures();
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();

    // The integer YUV-to-RGB tables (filled once by the first construction) and the clamp table, indexed
    // by value + 384 for values -384..639.
    struct YUVTables {
        int32_t rv[256], gu[256], gv[256], bu[256], y[256];
        uint8_t clamp[1024];
    };
    static const YUVTables& GetYUVTables();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // The colour space the device gets: the texture's when the player renders linear, else 0.
    TextureColorSpace UploadColorSpace() const;
    void CreateFromImage(const uint32_t* pixels);

    uint32_t* m_ImageBuffer = nullptr;  // the allocation starts one buffer row before it
    int32_t m_VideoWidth = 16;
    int32_t m_VideoHeight = 16;
    int32_t m_GPUWidth = 16;
    int32_t m_GPUHeight = 16;
    int32_t m_BufferWidth = 0;
    int32_t m_BufferHeight = 0;
    bool m_Playing = false;
    bool m_UpdatedThisFrame = false;
    bool m_OwnsImageBuffer = true;
};
