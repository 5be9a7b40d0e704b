// Texture2D's file encoding: the top level through the image layer's PNG and JPG encoders.
#include "Runtime/TextureObjects/Texture2D.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Textures/ImageEncoding.h"

bool Texture2D::EncodeTo(dynamic_array<uint8_t>& destination, int kind, int quality)
{
    // Both guards return before an encoder runs, so a refused texture leaves destination as it
    // was.
    VEXIL_FAIL_IF_OBJECT_V(IsCompressedTextureFormat(GetTextureFormat()), GetInstanceID(), false,
                           "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float "
                           "formats");
    PixelImageView view;
    // Asking for a writable view gives the texture a store of its own if another holder shares it,
    // even for encoding.
    VEXIL_FAIL_IF_OBJECT_V(!GetWritableImage(view, 0, 0), GetInstanceID(), false, "Unable to retrieve image reference");
    // A kind other than kEncodeJPG is encoded as PNG, and quality then has no effect.
    const bool jpg = kind == kEncodeJPG;
    const bool encoded = jpg ? EncodeImageToJPG(view, destination, quality) : EncodeImageToPNG(view, destination);
    VEXIL_FAIL_IF_OBJECT_V(!encoded, GetInstanceID(), false,
                           jpg ? "Failed to encode to JPG" : "Failed to encode to PNG");
    return true;
}
