/*
 * Decoders ask the target for a place to write once they know the image's size and format, so the
 * texture is shaped in the middle of a decode, by PrepareDecodeTarget. LoadImageIntoTexture adds
 * what the single-decoder functions leave out: the placeholder for data that fails, and the final
 * Apply. After a direct DecodePNGIntoTexture or DecodeJPEGIntoTexture, only level 0 has been
 * written and nothing has been uploaded.
 */
#include "Runtime/TextureObjects/TextureImageLoading.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <cstring>

static_assert(kMaxDecodedImageSide == Texture2D::kMaxTextureSide,
              "a decoder refuses from its header the sides a texture would refuse after the decode began");

namespace {

class TextureDecodeTarget : public ImageDecodeTarget {
public:
    explicit TextureDecodeTarget(Texture2D& texture) : m_Texture(texture) {}
    PixelImageView Prepare(TextureFormat format, int32_t width, int32_t height) override
    {
        PixelImageView view;
        // The result can be dropped: the decoder learns of a failure from the empty view.
        PrepareDecodeTarget(m_Texture, format, width, height, view);
        return view;
    }

private:
    Texture2D& m_Texture;
};

// Bytes of level 0 and, when mipmapped, every smaller level; 64-bit, as the sides are not yet checked.
uint64_t StoreBytes(TextureFormat format, int32_t width, int32_t height, bool mipmapped)
{
    const uint64_t bytesPerPixel = uint64_t(TextureFormatBytesPerPixel(format));
    uint64_t bytes = uint64_t(width) * uint64_t(height) * bytesPerPixel;
    // Each side halves on its own and stops at 1, so the loop ends at 1 x 1. A 3 x 2 ARGB32 image
    // gives 24 bytes, then 4 for the 1 x 1 level: 28.
    while (mipmapped && (width > 1 || height > 1)) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        bytes += uint64_t(width) * uint64_t(height) * bytesPerPixel;
    }
    return bytes;
}

}  // namespace

bool PrepareDecodeTarget(Texture2D& texture, TextureFormat format, int32_t width, int32_t height, PixelImageView& view)
{
    // Cleared first, so that the early returns below leave no stale view with the caller.
    view = PixelImageView();
    // A store that already matches is written in place, skipping both the size check and the
    // re-creation.
    if (texture.GetTexData() == nullptr || texture.GetDataWidth() != width || texture.GetDataHeight() != height ||
        texture.GetTextureFormat() != format) {
        const bool mipmapped = texture.HasMipMap();
        if (!CheckDecodeTargetSize(StoreBytes(format, width, height, mipmapped), width, height))
            return false;
        const uint32_t flags = (mipmapped ? uint32_t(Texture2D::kMipmapFlag) : 0u) | Texture2D::kDontInitializeFlag;
        if (!texture.InitTexture(width, height, format, flags, 1, 0))
            return false;
    }
    return texture.GetWritableImage(view, 0, 0);
}

bool DecodeJPEGIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress)
{
    TextureDecodeTarget target(texture);
    return DecodeJPEGImage(bytes, length, compress, target);
}

bool DecodePNGIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress)
{
    TextureDecodeTarget target(texture);
    return DecodePNGImage(bytes, length, compress, target);
}

bool LoadImageIntoTexture(Texture2D& texture, const void* bytes, size_t length, bool compress, bool markNonReadable)
{
    texture.MakeTextureDataUnique();
    // Without S3TC a PNG therefore decodes to ARGB32, not RGBA32.
    compress = compress && GetGraphicsCaps().hasS3TC;
    TextureDecodeTarget target(texture);
    if (!DecodeImageData(bytes, length, compress, target)) {
        // Flags of 0 drop the mipmaps even if the texture had them. The failed decode may already
        // have changed its size and format, so nothing of the old shape is relied on.
        if (!texture.InitTexture(kImagePlaceholderSize, kImagePlaceholderSize, kTexFormatRGB24, 0, 1, 0))
            return false;
        PixelImageView view;
        if (!texture.GetWritableImage(view, 0, 0))
            return false;
        // RGB24 takes 3 bytes a pixel, so a placeholder row is 8 * 3 = 24 bytes, packed without
        // padding. The destination goes through GetRow, which keeps the copy independent of the
        // view's row spacing.
        const int32_t rowBytes = kImagePlaceholderSize * 3;
        for (int32_t y = 0; y < kImagePlaceholderSize; ++y)
            std::memcpy(view.GetRow(y), GetImagePlaceholderPixels() + y * rowBytes, size_t(rowBytes));
    }
    // Uncompressed in every case: the mipmaps are rebuilt from the new pixels and the texture uploaded.
    texture.Apply(true, markNonReadable);
    return true;
}
