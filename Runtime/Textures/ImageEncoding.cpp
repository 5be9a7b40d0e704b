#include "Runtime/Textures/ImageEncoding.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/Internal/JPEGErrorJump.h"
#include "Runtime/Textures/PixelImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

// The encoders' library errors arrive by long jump. The functions that set the jump point hold only values
// without destructors, and a view must stay one: the jump skips no C++ clean-up.
static_assert(std::is_trivially_destructible_v<PixelImageView>);

bool AppendBytesToArray(dynamic_array<uint8_t>& array, const void* bytes, size_t count)
{
    const size_t size = array.size();
    if (count > SIZE_MAX - size)
        return false;
    if (size + count > array.capacity()) {
        const size_t grown = array.capacity() + array.capacity() / 2;
        if (!array.reserve(size + count > grown ? size + count : grown))
            return false;
    }
    array.resize_uninitialized(size + count);
    if (count != 0)
        std::memcpy(array.data() + size, bytes, count);
    return true;
}

// ---- PNG ----

namespace {

struct PNGWriteState {
    dynamic_array<uint8_t>* output;
    char error[200];
};

void AppendPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PNGWriteState*>(png_get_io_ptr(png));
    if (!AppendBytesToArray(*state->output, data, length))
        png_error(png, "Out of memory for the encoded image");
}

void FlushPNGBytes(png_structp) {}

// The message is kept for the engine's log, then the library's jump point is taken.
void OnPNGError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PNGWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof(state->error), "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

void OnPNGWarning(png_structp, png_const_charp) {}

// view is RGBA32 or RGB24 with data.
bool WritePNG(const PixelImageView& view, dynamic_array<uint8_t>& output)
{
    PNGWriteState state{&output, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPNGError, OnPNGWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        VEXIL_ERROR("PNG encoder could not be created");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        output.clear();
        VEXIL_ERROR(FormatString("PNG encoding failed: %s", state.error).c_str());
        return false;
    }
    output.reserve(4096);
    png_set_write_fn(png, &state, AppendPNGBytes, FlushPNGBytes);
    // Screenshots and encoded textures favour speed: level 1 is several times faster than the default for a
    // file some 20% larger.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(view.GetWidth()), png_uint_32(view.GetHeight()), 8,
                 view.GetFormat() == kTexFormatRGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = view.GetHeight() - 1; y >= 0; --y)  // the file holds the top row first
        png_write_row(png, view.GetRow(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !output.empty();
}

}  // namespace

bool EncodeImageToPNG(const PixelImageView& view, dynamic_array<uint8_t>& output)
{
    output.clear();
    VEXIL_FAIL_IF_V(view.IsEmpty(), false, "Can't encode an empty image as PNG");
    const TextureFormat format = TextureFormatHasAlpha(view.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    if (view.GetFormat() == format)
        return WritePNG(view, output);
    PixelImage converted;
    converted.SetImageSize(view.GetWidth(), view.GetHeight(), format, true);
    VEXIL_FAIL_IF_V(converted.IsEmpty(), false, "Can't convert the image for PNG encoding");
    converted.BlitImage(view, 0);
    return WritePNG(converted, output);
}

bool StoreImageAsPNGFile(const PixelImageView& view, const char* path)
{
    dynamic_array<uint8_t> png(kMemTempAlloc);
    if (!EncodeImageToPNG(view, png))
        return false;
    VEXIL_FAIL_IF_V(!WriteBytesToFile(png.data(), png.size(), path), false,
                    FormatString("Could not write PNG file '%s'", path).c_str());
    return true;
}

// ---- JPEG ----

namespace {

// Back into the encoder once the message is logged.
[[noreturn]] void JumpOnJPEGEncodeError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    VEXIL_ERROR(FormatString("JPEG encoding failed: %s", message).c_str());
    JumpBackFromJPEGError(info);
}

// Compressed bytes collect in a fixed buffer; each time it is full it goes to the output array whole, and
// what the last round leaves is appended once compression is finished.
struct JPEGArrayDestination {
    jpeg_destination_mgr library;  // first: the library reaches this record through cinfo->dest
    JOCTET* buffer;
    size_t bufferSize;
    size_t endCount;  // bytes in the buffer when compression terminated
    int flushCount;
    dynamic_array<uint8_t>* output;
};

constexpr size_t kJPEGBufferSize = 65535;

void InitJPEGDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JPEGArrayDestination*>(info->dest);
    dest->library.next_output_byte = dest->buffer;
    dest->library.free_in_buffer = dest->bufferSize;
    dest->endCount = 0;
    dest->flushCount = 0;
}

boolean EmptyJPEGDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JPEGArrayDestination*>(info->dest);
    if (!AppendBytesToArray(*dest->output, dest->buffer, dest->bufferSize))
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    dest->library.next_output_byte = dest->buffer;
    dest->library.free_in_buffer = dest->bufferSize;
    ++dest->flushCount;
    return TRUE;
}

void TermJPEGDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JPEGArrayDestination*>(info->dest);
    dest->endCount = dest->bufferSize - dest->library.free_in_buffer;
}

// view is RGB24 with data.
bool WriteJPEG(const PixelImageView& view, dynamic_array<uint8_t>& output, int quality)
{
    auto* buffer = static_cast<JOCTET*>(MallocWithLabel(kJPEGBufferSize, 16, kMemMallocFree,
                                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    VEXIL_FAIL_IF_V(buffer == nullptr, false, "Out of memory for the JPEG encoder");
    // Zeroed: a failed version check jumps back before the library has initialised the record.
    jpeg_compress_struct compressor{};
    JPEGErrorJump error{};
    compressor.err = jpeg_std_error(&error.library);
    error.library.error_exit = JumpOnJPEGEncodeError;
    JPEGArrayDestination dest{};
    dest.buffer = buffer;
    dest.bufferSize = kJPEGBufferSize;
    dest.output = &output;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&compressor);
        FreeWithLabel(buffer, kMemMallocFree);
        output.clear();
        return false;
    }
    jpeg_create_compress(&compressor);
    dest.library.init_destination = InitJPEGDestination;
    dest.library.empty_output_buffer = EmptyJPEGDestination;
    dest.library.term_destination = TermJPEGDestination;
    compressor.dest = &dest.library;
    compressor.image_width = JDIMENSION(view.GetWidth());
    compressor.image_height = JDIMENSION(view.GetHeight());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, FALSE);
    jpeg_start_compress(&compressor, TRUE);
    for (int32_t y = view.GetHeight() - 1; y >= 0; --y) {  // the file holds the top row first
        JSAMPROW row = view.GetRow(y);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    const bool appended = AppendBytesToArray(output, buffer, dest.endCount);
    jpeg_destroy_compress(&compressor);
    FreeWithLabel(buffer, kMemMallocFree);
    if (!appended) {
        output.clear();
        VEXIL_ERROR("Out of memory for the encoded image");
    }
    return appended;
}

}  // namespace

bool EncodeImageToJPG(const PixelImageView& view, dynamic_array<uint8_t>& output, int quality)
{
    output.clear();
    VEXIL_FAIL_IF_V(view.IsEmpty(), false, "Can't encode an empty image as JPG");
    if (view.GetFormat() == kTexFormatRGB24)
        return WriteJPEG(view, output, quality);
    PixelImage converted;
    converted.SetImageSize(view.GetWidth(), view.GetHeight(), kTexFormatRGB24, true);
    VEXIL_FAIL_IF_V(converted.IsEmpty(), false, "Can't convert the image for JPG encoding");
    converted.BlitImage(view, 0);
    return WriteJPEG(converted, output, quality);
}
