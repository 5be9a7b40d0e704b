#pragma once
// LowerResBlitTexture: the texture object that stands for a target rendered smaller than the display when the
// frame is stretched onto the back buffer at present time. It has a size and no pixels of its own: the platform
// binds its texture ID to the rendered target's native texture before the blit. Not in the class registry; it
// reports Texture's class ID. Main thread.
#include "Runtime/Textures/Texture.h"

#include <cstdint>

class LowerResBlitTexture : public Texture {
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    TextureDimension GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(PixelImageView&, int) const override { return false; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int32_t CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The rendered target's size; the texel size follows (its y negative when the image is upside down).
    void SetSize(int32_t width, int32_t height, bool flipped);

    // A new engine object: new instance ID, reset, awoken, hidden.
    static LowerResBlitTexture* Create();

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// The device's entries for the screen manager's instance (made there on first request).
int32_t PrepareLowerResBlitTexture(uint32_t width, uint32_t height, bool flipped);
bool IsFlippedLowerResBlitTexture(int32_t textureID);
