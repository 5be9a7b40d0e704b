#include "Tools/DataBuilder/TextureImage.h"

#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/TextureObjects/Texture2D.h"

namespace {
// The decoder's pixels go straight into the texture's store, made at the image's size.
class TextureImageTarget : public ImageDecodeTarget {
public:
    explicit TextureImageTarget(Texture2D& texture) : m_Texture(texture) {}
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
}  // namespace

bool LoadTextureImage(Object& texture, const std::string& bytes)
{
    TextureImageTarget target(static_cast<Texture2D&>(texture));
    return DecodePNGImage(bytes.data(), bytes.size(), true, target);
}
