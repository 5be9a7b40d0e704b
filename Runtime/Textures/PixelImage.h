#pragma once
// A pixel image in memory: one of the two byte formats a screenshot passes through (RGBA32 as read back, RGB24
// as stored), with conversion between them and PNG encoding. Rows are stored bottom row first, as the GPU
// reads them back and uploads them; the PNG file holds the top row first, as every viewer shows it.
#include <cstdint>
#include <string>
#include <vector>

enum PixelImageFormat : int32_t {
    kPixelImageRGB24 = 3,   // 3 bytes a pixel: r, g, b
    kPixelImageRGBA32 = 4,  // 4 bytes a pixel: r, g, b, a
};

class PixelImage {
public:
    PixelImage() = default;
    // A zero-filled image; a negative size or an unknown format gives an empty image.
    PixelImage(int width, int height, PixelImageFormat format = kPixelImageRGBA32);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    PixelImageFormat GetFormat() const { return m_Format; }
    bool IsEmpty() const { return m_Width == 0 || m_Height == 0; }
    int GetBytesPerPixel() const;
    size_t GetRowBytes() const { return size_t(m_Width) * GetBytesPerPixel(); }
    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    // Row y counts from the bottom.
    uint8_t* GetRow(int y) { return m_Data.data() + size_t(y) * GetRowBytes(); }
    const uint8_t* GetRow(int y) const { return m_Data.data() + size_t(y) * GetRowBytes(); }

    // The same pixels in another format at the same size (alpha dropped going to RGB24, 255 coming back).
    PixelImage ConvertTo(PixelImageFormat format) const;

    // PNG bytes of the image; false (logged) for an empty image or when the encoder refuses.
    bool EncodePNG(std::vector<uint8_t>& png) const;
    // Encodes and writes the file, replacing it; false (logged) when either fails.
    bool WritePNGToFile(const std::string& path) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    PixelImageFormat m_Format = kPixelImageRGBA32;
    std::vector<uint8_t> m_Data;
};
