#include "Runtime/Textures/PixelImage.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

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

uint8_t* PixelImage::Allocate(int32_t width, int32_t height, TextureFormat format)
{
    if (width < 1 || height < 1 || !IsViewableFormat(format))
        return nullptr;
    const size_t bytes = size_t(width) * TextureFormatBytesPerPixel(format) * size_t(height);
    auto* data = static_cast<uint8_t*>(
        MallocWithLabel(bytes + size_t(ImageAllocationSlack()), 16, kMemNewDelete, 0, __FILE__, __LINE__));
    if (data != nullptr)
        memset(data, 0, bytes + size_t(ImageAllocationSlack()));
    return data;
}

void PixelImage::Free()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemNewDelete);
    m_Data = nullptr;
}

PixelImage::PixelImage(int32_t width, int32_t height, TextureFormat format)
{
    m_Data = Allocate(width, height, format);
    if (m_Data == nullptr)
        return;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = width * TextureFormatBytesPerPixel(format);
}

PixelImage::~PixelImage() { Free(); }

PixelImage::PixelImage(const PixelImage& other) : PixelImageView() { CopyFrom(other, true); }

PixelImage::PixelImage(PixelImage&& other) noexcept : PixelImageView(other)
{
    static_cast<PixelImageView&>(other) = PixelImageView();
}

PixelImage& PixelImage::operator=(const PixelImage& other)
{
    CopyFrom(other, true);
    return *this;
}

PixelImage& PixelImage::operator=(PixelImage&& other) noexcept
{
    if (this != &other) {
        Free();
        static_cast<PixelImageView&>(*this) = other;
        static_cast<PixelImageView&>(other) = PixelImageView();
    }
    return *this;
}

void PixelImage::SetImageSize(int32_t width, int32_t height, TextureFormat format, bool exactFit)
{
    const int64_t oldCapacity = int64_t(m_Data != nullptr ? m_Height : 0) * m_RowBytes +
                                (m_Data != nullptr ? TextureFormatBytesPerPixel(m_Format) : 0);
    const int32_t rowBytes = width * TextureFormatBytesPerPixel(format);
    const int64_t needed = int64_t(rowBytes) * height + TextureFormatBytesPerPixel(format);
    const bool keep = m_Data != nullptr && (exactFit ? oldCapacity == needed : oldCapacity >= needed) && width >= 1 &&
                      height >= 1 && IsViewableFormat(format);
    if (!keep) {
        Free();
        m_Data = Allocate(width, height, format);
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
}

void PixelImage::CopyFrom(const PixelImageView& source, bool exactFit)
{
    if (&source == this)
        return;
    SetImageSize(source.GetWidth(), source.GetHeight(), source.GetFormat(), exactFit);
    BlitImage(source, 0);
}

void PixelImage::ReformatFrom(const PixelImageView& source, int32_t width, int32_t height, TextureFormat format,
                              int mode)
{
    uint8_t* data = Allocate(width, height, format);
    const PixelImageView target(width, height, width * TextureFormatBytesPerPixel(format), format, data);
    target.BlitImage(source, mode);
    Free();
    static_cast<PixelImageView&>(*this) = target;
    m_Data = data;
}

void PixelImage::Reformat(int32_t width, int32_t height, TextureFormat format, int mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatFrom(*this, width, height, format, mode);
}

PixelImage PixelImage::ConvertTo(TextureFormat format) const
{
    PixelImage result(m_Width, m_Height, format);
    result.BlitImage(*this, 0);
    return result;
}

bool PixelImage::EncodePNG(std::vector<uint8_t>& png) const
{
    png.clear();
    VEXIL_FAIL_IF_V(IsEmpty(), false, "Can't encode an empty image as PNG");
    VEXIL_FAIL_IF_V(m_Format != kTexFormatRGB24 && m_Format != kTexFormatRGBA32, false,
                    "Only RGB24 and RGBA32 images are encoded as PNG");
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
                 m_Format == kTexFormatRGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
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
