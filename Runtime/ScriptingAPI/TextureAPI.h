#pragma once
// The script side of textures: Texture's sampler settings and size (EngineObjects.h declares it) and Texture2D,
// whose overloads fill in their defaults here and reach the engine through one internal call each.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct Texture2D : Texture {
    TRANSIL_CLASS(Texture2D);
    static constexpr int32_t kFormatARGB32 = 5;

    void Ctor(int32_t width, int32_t height) { Internal_Create(this, width, height, kFormatARGB32, true, false, 0); }
    void Ctor(int32_t width, int32_t height, int32_t format, bool mipmap)
    {
        Internal_Create(this, width, height, format, mipmap, false, 0);
    }
    void Ctor(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear)
    {
        Internal_Create(this, width, height, format, mipmap, linear, 0);
    }
    // Raises VexilException "Failed to create texture because of invalid parameters." and leaves no texture.
    static void Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, intptr_t nativeTex);

    static Texture2D* get_whiteTexture();

    // Pixel access raises VexilException when the texture is not readable.
    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixelBilinear(float u, float v);
    void SetPixels(Transil::Array<Color>* colors) { SetPixels(colors, 0); }
    void SetPixels(Transil::Array<Color>* colors, int32_t miplevel);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Transil::Array<Color>* colors,
                   int32_t miplevel);
    void SetPixels32(Transil::Array<Color32>* colors) { SetPixels32(colors, 0); }
    void SetPixels32(Transil::Array<Color32>* colors, int32_t miplevel);
    Transil::Array<Color>* GetPixels() { return GetPixels(0); }
    Transil::Array<Color>* GetPixels(int32_t miplevel);
    Transil::Array<Color>* GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight)
    {
        return GetPixels(x, y, blockWidth, blockHeight, 0);
    }
    Transil::Array<Color>* GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t miplevel);
    Transil::Array<Color32>* GetPixels32() { return GetPixels32(0); }
    Transil::Array<Color32>* GetPixels32(int32_t miplevel);
    void Apply() { Apply(true, false); }
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    Transil::Array<uint8_t>* EncodeToPNG();
    // PNG or JPEG bytes decoded into the texture (compressed when its format is a DXT one); false when they do not
    // decode.
    bool LoadImage(Transil::Array<uint8_t>* data);
};

struct Texture3D : Texture {
    TRANSIL_CLASS(Texture3D);

    // Raises VexilException "Failed to create texture because of invalid parameters." and leaves no texture.
    void Ctor(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap)
    {
        Internal_Create(this, width, height, depth, format, mipmap);
    }
    static void Internal_Create(Texture3D* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                                bool mipmap);
    void SetPixels(Transil::Array<Color>* colors) { SetPixels(colors, 0); }
    void SetPixels(Transil::Array<Color>* colors, int32_t miplevel);
    void Apply() { Apply(true); }
    void Apply(bool updateMipmaps);
};

}  // namespace VexilEngine
