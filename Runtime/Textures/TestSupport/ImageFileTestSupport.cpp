/*
 * Encodes and decodes small PNG and JPEG images in memory through libpng and libjpeg, and gives
 * decoders a buffer to write into. Both libraries treat a fatal error as a call that must not
 * return: MakeTestPNG and DecodeTestJPEG leave by longjmp and report failure, while MakeTestJPEG
 * keeps libjpeg's standard handler, which ends the process.
 */
#include "Runtime/Textures/TestSupport/ImageFileTestSupport.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

void AppendTestPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector needs no flushing, but given a null callback libpng would use its own, which treats the
// io pointer as a FILE.
void FlushTestPNG(png_structp) {}

}  // namespace

std::vector<uint8_t> MakeTestPNG(const TestPNG& image)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = image.colourType == 0 || image.colourType == 3 ? 1
                         : image.colourType == 4                        ? 2
                         : image.colourType == 2                        ? 3
                                                                        : 4;
    // Rows are rounded up to whole bytes: 3 palette pixels of 4 bits are 12 bits, and (12 + 7) / 8
    // = 2.
    const size_t rowBytes = (size_t(image.width) * channels * image.bitDepth + 7) / 8;
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rows.data() + y * rowBytes);
    // An error in the libpng calls below comes back here with a non-zero value, and the caller
    // gets an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendTestPNGBytes, FlushTestPNG);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(image.palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2]};
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, image.paletteAlpha.data(), int(image.paletteAlpha.size()), nullptr);
    if (!image.transparentColour.empty()) {
        png_color_16 colour{};
        // One value means grey; any other non-empty size must bring at least three.
        if (image.transparentColour.size() == 1)
            colour.gray = image.transparentColour[0];
        else {
            colour.red = image.transparentColour[0];
            colour.green = image.transparentColour[1];
            colour.blue = image.transparentColour[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (image.gamma > 0.0)
        png_set_gAMA(png, info, image.gamma);
    png_write_info(png, info);
    // PNG stores the high byte first: 0x1234, held as 34 12 in little-endian memory, goes out as
    // 12 34.
    if (image.bitDepth == 16)
        png_set_swap(png);  // rows hold 16-bit samples in the machine's order
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> MakeTestJPEG(int width, int height, const std::vector<uint8_t>& rgbTopFirst, int quality,
                                  bool progressive)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr error{};
    compressor.err = jpeg_std_error(&error);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory and this function has to free
    // it. Pointer and size are final only after jpeg_finish_compress, hence the copy after that
    // call.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and overwrite quality and scan settings, so this call
    // has to stand between them.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgbTopFirst.data() + size_t(compressor.next_scanline) * width * 3);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return out;
}

namespace {
// library must stay the first member: the error handler receives a pointer to it and casts that
// back to the whole struct.
struct TestJPEGError {
    jpeg_error_mgr library;
    jmp_buf jump;
};
[[noreturn]] void JumpOnTestJPEGError(j_common_ptr info)
{
    longjmp(reinterpret_cast<TestJPEGError*>(info->err)->jump, 1);
}
void SilenceTestJPEGMessage(j_common_ptr) {}
}  // namespace

bool DecodeTestJPEG(const std::vector<uint8_t>& jpeg, int& width, int& height, std::vector<uint8_t>& rgbTopFirst)
{
    jpeg_decompress_struct decompressor{};
    TestJPEGError error{};
    decompressor.err = jpeg_std_error(&error.library);
    error.library.error_exit = JumpOnTestJPEGError;
    error.library.output_message = SilenceTestJPEGMessage;
    // A failure after the size is known returns false with width, height and the rows decoded so
    // far already written to the caller's variables.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, jpeg.data(), (unsigned long)jpeg.size());
    jpeg_read_header(&decompressor, TRUE);
    // jpeg_read_header picks a default output colour space, so RGB is set after it; the output
    // size is read after jpeg_start_decompress, which settles it.
    decompressor.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decompressor);
    width = int(decompressor.output_width);
    height = int(decompressor.output_height);
    rgbTopFirst.assign(size_t(width) * height * 3, 0);
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row = rgbTopFirst.data() + size_t(decompressor.output_scanline) * width * 3;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return true;
}

PixelImageView TestDecodeTarget::Prepare(TextureFormat wanted, int32_t wantedWidth, int32_t wantedHeight)
{
    // Refused requests are counted too, and leave the previous format, size and pixels in place.
    ++prepareCalls;
    if (refuse)
        return PixelImageView();
    format = wanted;
    width = wantedWidth;
    height = wantedHeight;
    const int32_t rowBytes = width * TextureFormatBytesPerPixel(format);
    pixels.assign(size_t(rowBytes) * size_t(height), 0xCD);  // not a value a decoder writes by chance
    // The view points into pixels, so a later Prepare may leave it dangling.
    return PixelImageView(width, height, rowBytes, format, pixels.data());
}

const uint8_t* TestDecodeTarget::Pixel(int x, int y) const
{
    // Relies on the packed rows from Prepare: in a 3-wide RGB24 image, pixel (1, 2) starts at byte
    // (2 * 3 + 1) * 3 = 21.
    return pixels.data() + (size_t(y) * width + x) * BytesPerPixel();
}
