#include "Runtime/Textures/ImageDecoding.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/Internal/JPEGErrorJump.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <type_traits>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

// The decoders' library errors arrive by long jump. The functions that set the jump point hold only values
// without destructors (a view must stay one), and what they change after it and read after a jump is volatile.
static_assert(std::is_trivially_destructible_v<PixelImageView>);

bool CheckDecodeTargetSize(uint64_t bytes, int32_t width, int32_t height)
{
    VEXIL_FAIL_IF_V(bytes > kMaxDecodedImageBytes, false,
                    FormatString("Image of %d x %d pixels is too large to decode", width, height).c_str());
    return true;
}

namespace {

bool IsTargetView(const PixelImageView& view, TextureFormat format, int32_t width, int32_t height)
{
    return !view.IsEmpty() && view.GetFormat() == format && view.GetWidth() == width && view.GetHeight() == height;
}

// ---- PNG ----

struct PNGReadState {
    const uint8_t* next;
    size_t left;
};

void ReadPNGBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<PNGReadState*>(png_get_io_ptr(png));
    // A request the data cannot fill would hand the library bytes nobody wrote: the decode fails instead.
    if (count > input->left)
        png_error(png, "Read past the end of the PNG data");
    std::memcpy(out, input->next, count);
    input->next += count;
    input->left -= count;
}

void IgnorePNGWarning(png_structp, png_const_charp) {}

}  // namespace

bool DecodePNGImage(const void* bytes, size_t length, bool rgbaOrder, ImageDecodeTarget& target)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (data == nullptr || length < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    // The library's own error printer; warnings say nothing the engine acts on.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PNGReadState input{data, length};
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        if (rows != nullptr)
            FreeWithLabel(rows, kMemTempAlloc);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadPNGBytes);
    png_read_info(png, info);

    // Every layout becomes 8-bit four-channel pixels.
    const int colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTransparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparentColour)
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!rgbaOrder)
        png_set_swap_alpha(png);
    // The filler takes the alpha's place, which differs between the two orders.
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparentColour)
        png_set_filler(png, 0xFF, rgbaOrder ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma) != 0)
        png_set_gamma(png, 2.0, fileGamma);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // The library caps each side at a million pixels, so the sizes fit.
    const auto width = int32_t(png_get_image_width(png, info));
    const auto height = int32_t(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != size_t(width) * 4 || png_get_bit_depth(png, info) != 8)
        png_error(png, "Unexpected pixel layout after the transformations");
    const TextureFormat format = rgbaOrder ? kTexFormatRGBA32 : kTexFormatARGB32;
    if (!CheckDecodeTargetSize(uint64_t(width) * uint64_t(height) * 4, width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const PixelImageView view = target.Prepare(format, width, height);
    if (!IsTargetView(view, format, width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rows = static_cast<png_bytep*>(MallocWithLabel(sizeof(png_bytep) * size_t(height), 16, kMemTempAlloc,
                                                   kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (rows == nullptr)
        png_error(png, "Out of memory for the row table");
    for (int32_t i = 0; i < height; ++i)
        rows[i] = view.GetRow(height - 1 - i);  // the file's top row is the image's last
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, png_uint_32(height));
    png_read_end(png, nullptr);
    FreeWithLabel(rows, kMemTempAlloc);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG ----

namespace {

// Back into the decoder once the library has printed its message.
[[noreturn]] void JumpOnJPEGError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    JumpBackFromJPEGError(info);
}

struct JPEGMemorySource {
    jpeg_source_mgr library;  // first: the library reaches this record through cinfo->src
    JOCTET endMarker[2];
};

void InitJPEGSource(j_decompress_ptr) {}
void TermJPEGSource(j_decompress_ptr) {}

// Only called once the data is used up: an end-of-image marker is supplied, so a truncated file ends as if it
// were complete (the rest of the image is what the decoder makes of no data).
boolean FillJPEGSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    WARNMS(info, JWRN_JPEG_EOF);
    source->endMarker[0] = 0xFF;
    source->endMarker[1] = JPEG_EOI;
    source->library.next_input_byte = source->endMarker;
    source->library.bytes_in_buffer = 2;
    return TRUE;
}

// Marker lengths bound count to 65535, so the end-marker refills stay few.
void SkipJPEGSource(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        FillJPEGSource(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

}  // namespace

void SetJPEGMemorySource(jpeg_decompress_struct* decompressor, const void* bytes, size_t length)
{
    if (decompressor->src == nullptr) {
        // The library's permanent pool: freed with the decompressor.
        decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(JPEGMemorySource)));
    }
    jpeg_source_mgr* source = decompressor->src;
    source->init_source = InitJPEGSource;
    source->fill_input_buffer = FillJPEGSource;
    source->skip_input_data = SkipJPEGSource;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermJPEGSource;
    source->next_input_byte = static_cast<const JOCTET*>(bytes);
    source->bytes_in_buffer = length;
}

bool DecodeJPEGImage(const void* bytes, size_t length, bool rgbaOrder, ImageDecodeTarget& target)
{
    if (bytes == nullptr || length == 0)
        return false;
    // Zeroed: a failed version check jumps back before the library has initialised the record.
    jpeg_decompress_struct decompressor{};
    JPEGErrorJump error{};
    decompressor.err = jpeg_std_error(&error.library);
    error.library.error_exit = JumpOnJPEGError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    jpeg_create_decompress(&decompressor);
    // The library's own working memory (a progressive file keeps every coefficient of the image) stays within
    // the same cap as the target: beyond it the decode fails.
    decompressor.mem->max_memory_to_use = long(kMaxDecodedImageBytes);
    SetJPEGMemorySource(&decompressor, bytes, length);
    jpeg_read_header(&decompressor, TRUE);
    decompressor.out_color_space = rgbaOrder ? JCS_EXT_RGBA : JCS_RGB;
    const TextureFormat format = rgbaOrder ? kTexFormatRGBA32 : kTexFormatRGB24;
    const uint64_t bytesPerPixel = rgbaOrder ? 4 : 3;
    // Both sides and the total, from the header alone: jpeg_start_decompress allocates the library's buffers for
    // the whole image (all of its coefficients when the file is progressive), which the target's own refusal of a
    // side would come too late to spare. The library keeps sides at most 65500, so they fit.
    const uint32_t declaredWidth = decompressor.image_width, declaredHeight = decompressor.image_height;
    if (declaredWidth > uint32_t(kMaxDecodedImageSide) || declaredHeight > uint32_t(kMaxDecodedImageSide)) {
        VEXIL_ERROR(FormatString("Image of %u x %u pixels is too large to decode (a side is above %d)",
                                 unsigned(declaredWidth), unsigned(declaredHeight), kMaxDecodedImageSide)
                        .c_str());
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    if (!CheckDecodeTargetSize(uint64_t(declaredWidth) * declaredHeight * bytesPerPixel, int32_t(declaredWidth),
                               int32_t(declaredHeight))) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    jpeg_start_decompress(&decompressor);
    const auto width = int32_t(decompressor.output_width);
    const auto height = int32_t(decompressor.output_height);
    const PixelImageView view = target.Prepare(format, width, height);
    if (height < 1 || !IsTargetView(view, format, width, height)) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row = view.GetRow(height - 1 - int32_t(decompressor.output_scanline));  // top row last
        if (jpeg_read_scanlines(&decompressor, &row, 1) != 1) {
            jpeg_destroy_decompress(&decompressor);
            return false;
        }
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return true;
}

bool DecodeImageData(const void* bytes, size_t length, bool rgbaOrder, ImageDecodeTarget& target)
{
    if (bytes == nullptr || length == 0)
        return false;
    switch (static_cast<const uint8_t*>(bytes)[0]) {
    case 0xFF:
        return DecodeJPEGImage(bytes, length, rgbaOrder, target);
    case 0x89:
        return DecodePNGImage(bytes, length, rgbaOrder, target);
    default:
        return false;
    }
}

const uint8_t* GetImagePlaceholderPixels()
{
    // Rows bottom first: W white, R red.
    static const char* const kRows[kImagePlaceholderSize] = {
        "WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW",
    };
    static const auto kPixels = [] {
        struct Pixels {
            uint8_t bytes[kImagePlaceholderSize * kImagePlaceholderSize * 3];
        } pixels{};
        for (int y = 0; y < kImagePlaceholderSize; ++y)
            for (int x = 0; x < kImagePlaceholderSize; ++x) {
                uint8_t* pixel = pixels.bytes + (y * kImagePlaceholderSize + x) * 3;
                const bool red = kRows[y][x] == 'R';
                pixel[0] = 255;
                pixel[1] = red ? 0 : 255;
                pixel[2] = red ? 0 : 255;
            }
        return pixels;
    }();
    return kPixels.bytes;
}
