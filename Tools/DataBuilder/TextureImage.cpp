/*
 * Fills textures from decoded PNG images or from a formula. An ImageDecodeTarget gives the decoder
 * the memory it writes to: either the texture's own store, when the pixels are wanted as they
 * come, or a side buffer, when they must be converted or checked first. Each function then sets up
 * the texture with InitTexture before asking for a writable view of it, and reports failure to its
 * caller by its result.
 */
#include "Tools/DataBuilder/TextureImage.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The decoder's pixels go straight into the texture's store, made at the image's size.
class TextureImageTarget : public ImageDecodeTarget {
public:
    explicit TextureImageTarget(Texture2D& texture) : m_Texture(texture) {}
    // When the texture cannot be set up, the view goes back as default-constructed, without pixels
    // of the texture behind it.
    PixelImageView Prepare(TextureFormat format, int32_t width, int32_t height) override
    {
        PixelImageView view;
        if (m_Texture.InitTexture(width, height, format, 0))
            m_Texture.GetWritableImage(view, 0, 0);
        return view;
    }

private:
    Texture2D& m_Texture;
};

// The decoded pixels kept aside, for a texture of another format made from them.
class TextureImageBuffer : public ImageDecodeTarget {
public:
    PixelImageView Prepare(TextureFormat format, int32_t width, int32_t height) override
    {
        m_Width = width;
        m_Height = height;
        // Four bytes a pixel are reserved whatever the format. The view returned points into
        // m_Pixels, so the buffer must outlive its use, and another Prepare call replaces what it
        // held.
        m_Pixels.assign(size_t(width) * size_t(height) * 4, 0);
        return PixelImageView(width, height, width * 4, format, m_Pixels.data());
    }
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};
}  // namespace

// The casts to Texture2D are unchecked: the caller must pass an object of that class or a derived
// one. With alpha8 the texture is left alone until the whole image has decoded, while the direct
// path sets it up during decoding.
bool LoadTextureImage(Object& texture, const std::string& bytes, bool alpha8)
{
    if (!alpha8) {
        TextureImageTarget target(static_cast<Texture2D&>(texture));
        return DecodePNGImage(bytes.data(), bytes.size(), true, target);
    }
    TextureImageBuffer decoded;
    if (!DecodePNGImage(bytes.data(), bytes.size(), true, decoded))
        return false;
    Texture2D& target = static_cast<Texture2D&>(texture);
    PixelImageView view;
    if (!target.InitTexture(decoded.m_Width, decoded.m_Height, kTexFormatAlpha8, 0) ||
        !target.GetWritableImage(view, 0, 0))
        return false;
    // The image's first channel (a grey image's grey) becomes the alpha.
    for (int32_t y = 0; y < decoded.m_Height; ++y) {
        uint8_t* row = view.GetRow(y);
        // Source rows are tightly packed at 4 bytes a pixel: in an image 3 wide, row 2 starts at
        // byte 24, and x 1 reads byte 28.
        const uint8_t* source = decoded.m_Pixels.data() + size_t(y) * size_t(decoded.m_Width) * 4;
        for (int32_t x = 0; x < decoded.m_Width; ++x)
            row[x] = source[size_t(x) * 4];
    }
    return true;
}

// All six images are decoded and compared before the cubemap is touched, so a bad face leaves it
// as it was. Faces are taken in the order given, the index in the vector being the index in the
// cubemap.
std::string LoadCubemapFaces(Object& cubemap, const std::vector<std::string>& faceBytes)
{
    if (faceBytes.size() != size_t(Cubemap::kFaceCount))
        return "a cubemap takes six faces";
    std::vector<TextureImageBuffer> faces(faceBytes.size());
    for (size_t i = 0; i < faceBytes.size(); ++i) {
        if (!DecodePNGImage(faceBytes[i].data(), faceBytes[i].size(), true, faces[i]))
            return FormatString("face %d is not a PNG image", int(i));
        // Face 0 sets the size for the others; compared with itself, it is tested just for being
        // square.
        if (faces[i].m_Width != faces[i].m_Height || faces[i].m_Width != faces[0].m_Width)
            return FormatString("face %d is %dx%d: the faces are squares of one size", int(i), faces[i].m_Width,
                                faces[i].m_Height);
    }
    Texture2D& target = static_cast<Texture2D&>(cubemap);
    const int32_t size = faces[0].m_Width;
    if (!target.InitTexture(size, size, kTexFormatRGBA32, 0, Cubemap::kFaceCount))
        return FormatString("faces of %d pixels cannot make a cubemap", size);
    for (int face = 0; face < Cubemap::kFaceCount; ++face) {
        PixelImageView view;
        if (!target.GetWritableImage(view, face, 0))
            return "the cubemap cannot take its faces";
        const std::vector<uint8_t>& pixels = faces[size_t(face)].m_Pixels;
        for (int32_t y = 0; y < size; ++y)
            std::memcpy(view.GetRow(y), pixels.data() + size_t(y) * size_t(size) * 4, size_t(size) * 4);
    }
    return "";
}

bool MakeSoftFalloffTexture(Object& texture, int size)
{
    Texture2D& target = static_cast<Texture2D&>(texture);
    PixelImageView view;
    // The range is tested first, so a size out of range never reaches InitTexture and half below
    // cannot be zero.
    if (size < kMinSoftFalloffSize || size > kMaxSoftFalloffSize ||
        !target.InitTexture(size, size, kTexFormatAlpha8, 0) || !target.GetWritableImage(view, 0, 0))
        return false;
    // Texel centres sampled: the four middle texels of an even size sit just off the centre and still round to
    // 255; a texel whose centre lies on or past the rim is 0.
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        uint8_t* row = view.GetRow(y);
        const float dy = (float(y) + 0.5f - half) / half;
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half;
            // The clamp must come before the squaring, or the negative values past the rim would
            // turn positive and light the corners. For size 4, half is 2: texel (0, 1) has dx
            // -0.75 and dy -0.25, so inside is 0.375 and the texel 36; corner (0, 0) gives 1 -
            // 1.125, clamped to 0.
            const float inside = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            row[x] = uint8_t(std::lround(inside * inside * 255.0f));
        }
    }
    return true;
}
