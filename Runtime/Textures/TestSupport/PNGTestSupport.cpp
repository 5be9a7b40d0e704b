/*
 * Decodes a PNG file to RGBA through libpng's simplified API, which converts palette, grey and
 * 16-bit images on the way.
 */
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"

#include <png.h>

#include <cstring>

bool DecodePNGFile(const std::string& path, DecodedPNG& out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, top first.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}
