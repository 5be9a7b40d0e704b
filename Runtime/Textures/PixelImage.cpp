#include "Runtime/Textures/PixelImage.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

int BytesPerPixel(PixelImageFormat format)
{
    switch (format) {
    case kPixelImageRGB24:
        return 3;
    case kPixelImageRGBA32:
        return 4;
    }
    return 0;
}

struct PNGWriteState {
    std::vector<uint8_t>* out;
    std::string error;
};

void AppendPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PNGWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}

void FlushPNGBytes(png_structp) {}

// libpng reports failures by long jump; the message is kept for the log.
void OnPNGError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PNGWriteState*>(png_get_error_ptr(png));
    state->error = message != nullptr ? message : "";
    png_longjmp(png, 1);
}

void OnPNGWarning(png_structp, png_const_charp) {}

}  // namespace

PixelImage::PixelImage(int width, int height, PixelImageFormat format)
{
    if (width <= 0 || height <= 0 || BytesPerPixel(format) == 0)
        return;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_Data.assign(size_t(width) * size_t(height) * BytesPerPixel(format), 0);
}

int PixelImage::GetBytesPerPixel() const { return BytesPerPixel(m_Format); }

PixelImage PixelImage::ConvertTo(PixelImageFormat format) const
{
    PixelImage result(m_Width, m_Height, format);
    if (result.IsEmpty())
        return result;
    const int from = GetBytesPerPixel();
    const int to = result.GetBytesPerPixel();
    const size_t pixels = size_t(m_Width) * size_t(m_Height);
    const uint8_t* source = m_Data.data();
    uint8_t* destination = result.m_Data.data();
    for (size_t i = 0; i < pixels; ++i, source += from, destination += to) {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
        if (to == 4)
            destination[3] = from == 4 ? source[3] : 255;
    }
    return result;
}

bool PixelImage::EncodePNG(std::vector<uint8_t>& png) const
{
    png.clear();
    VEXIL_FAIL_IF_V(IsEmpty(), false, "Can't encode an empty image as PNG");
    PNGWriteState state{&png, {}};
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPNGError, OnPNGWarning);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        VEXIL_ERROR("PNG encoder could not be created");
        return false;
    }
    // Nothing with a destructor may live between setjmp and the calls that can jump back here.
    std::vector<png_const_bytep> rows(m_Height);
    for (int y = 0; y < m_Height; ++y)
        rows[y] = GetRow(m_Height - 1 - y);  // the file holds the top row first
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        png.clear();
        VEXIL_ERROR(FormatString("PNG encoding failed: %s", state.error.c_str()).c_str());
        return false;
    }
    png_set_write_fn(writer, &state, AppendPNGBytes, FlushPNGBytes);
    png_set_IHDR(writer, info, png_uint_32(m_Width), png_uint_32(m_Height), 8,
                 m_Format == kPixelImageRGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    png_write_image(writer, const_cast<png_bytepp>(rows.data()));
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

bool PixelImage::WritePNGToFile(const std::string& path) const
{
    std::vector<uint8_t> png;
    if (!EncodePNG(png))
        return false;
    VEXIL_FAIL_IF_V(!WriteBytesToFile(png.data(), png.size(), path.c_str()), false,
                    FormatString("Could not write PNG file '%s'", path.c_str()).c_str());
    return true;
}
