#pragma once
// A pixel image owning its buffer: rowBytes = width x bytes per pixel, 16 spare bytes after the pixels, 16-byte
// aligned; formats a view cannot hold get no buffer. Rows are stored bottom row first, as the GPU reads them back
// and uploads them.
#include "Runtime/Textures/PixelImageView.h"

#include <cstdint>

class PixelImage : public PixelImageView {
public:
    PixelImage() = default;
    // Contents are zero-filled; a size below 1x1 or a format a view cannot hold gives an empty image.
    PixelImage(int32_t width, int32_t height, TextureFormat format = kTexFormatRGBA32);
    ~PixelImage();
    PixelImage(const PixelImage& other);
    PixelImage(PixelImage&& other) noexcept;
    PixelImage& operator=(const PixelImage& other);
    PixelImage& operator=(PixelImage&& other) noexcept;

    int32_t GetBytesPerPixel() const { return TextureFormatBytesPerPixel(m_Format); }

    // Keeps the buffer when it is large enough (exactFit: exactly as large); contents are not converted.
    void SetImageSize(int32_t width, int32_t height, TextureFormat format, bool exactFit = false);
    void CopyFrom(const PixelImageView& source, bool exactFit = false);
    // A new buffer of the new size and format, filled by blitting source (which may be this image) with mode.
    void ReformatFrom(const PixelImageView& source, int32_t width, int32_t height, TextureFormat format, int mode = 0);
    void Reformat(int32_t width, int32_t height, TextureFormat format, int mode = 0);

    // The same pixels in another format at the same size.
    PixelImage ConvertTo(TextureFormat format) const;

private:
    static uint8_t* Allocate(int32_t width, int32_t height, TextureFormat format);
    void Free();
};
