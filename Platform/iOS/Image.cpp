/*
 * Reads a PNG file's dimensions through libpng and gives views their starting frames. The loader
 * checks the signature by hand, then lets libpng parse the header. A libpng error jumps back into
 * the loader, which frees the reader, closes the file and answers null. A loaded image's size
 * becomes the frame of a view built on it.
 */
#include "Platform/iOS/Image.h"

#include "Platform/iOS/Log.h"

#include <png.h>

#include <cstdio>
#include <string>

namespace iOS {

namespace {

// libpng's own handlers print to stderr; its messages go into the one error logged here instead.
thread_local std::string t_PngMessage;

// libpng requires an error handler that does not return. The message is stored before the jump,
// because the loader logs it on the other side.
void PngError(png_structp png, png_const_charp message)
{
    t_PngMessage = message != nullptr ? message : "";
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

}  // namespace

std::shared_ptr<Image> Image::ImageWithContentsOfFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        LogError("No image file %s", path.c_str());
        return nullptr;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof(signature), file) != sizeof(signature) ||
        png_sig_cmp(signature, 0, sizeof(signature)) != 0) {
        std::fclose(file);
        LogError("Not a PNG image: %s", path.c_str());
        return nullptr;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        LogError("The PNG reader could not start for %s", path.c_str());
        return nullptr;
    }
    // libpng reports a damaged header by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        LogError("A damaged PNG image: %s (%s)", path.c_str(), t_PngMessage.c_str());
        return nullptr;
    }
    png_init_io(png, file);
    // The eight signature bytes are already consumed from the file, so libpng must be told not to
    // look for them again.
    png_set_sig_bytes(png, sizeof(signature));
    png_read_info(png, info);
    auto image = std::make_shared<Image>();
    image->m_Size = Size{double(png_get_image_width(png, info)), double(png_get_image_height(png, info))};
    image->m_Path = path;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

// The base view is built before the member, so the image's size is read while the pointer is still
// set, and the move comes after. A null image gives an empty frame.
ImageView::ImageView(std::shared_ptr<Image> image)
    : View(image ? MakeRect(0, 0, image->GetSize().width, image->GetSize().height) : Rect()), m_Image(std::move(image))
{
}

ActivityIndicatorView::ActivityIndicatorView(int style)
    : View(style == 0 ? MakeRect(0, 0, 37, 37) : MakeRect(0, 0, 20, 20)), m_Style(style)
{
}

Point ActivityIndicatorView::Center() const
{
    Rect frame = Frame();
    return Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

// Keeps the size and moves the origin: centre (100, 50) with a 20 by 20 frame gives origin (90,
// 40).
void ActivityIndicatorView::SetCenter(Point center)
{
    Rect frame = Frame();
    SetFrame(MakeRect(center.x - frame.size.width / 2, center.y - frame.size.height / 2, frame.size.width,
                      frame.size.height));
}

}  // namespace iOS
